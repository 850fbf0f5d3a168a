/*
 * Keeps the two sides of each hierarchy link in step and works out world placement and interface
 * rectangles from them. Nothing derived is stored: positions, scales and rectangles are computed
 * by walking up the parents at each call, so a changed local value shows at the next read.
 * SetParent edits the links, then passes the new parent's active state on to the owner.
 */
#include "platform/core/Transform.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/core/Object.h"

namespace platform {

Transform* Transform::GetChild(int index) const {
    if (index < 0 || index >= childCount()) return nullptr;
    return children_[static_cast<size_t>(index)];
}

// A root answers 0, the same as a first child.
int Transform::GetSiblingIndex() const {
    if (!parent_) return 0;
    auto& s = parent_->children_;
    return static_cast<int>(std::find(s.begin(), s.end(), this) - s.begin());
}

void Transform::DetachFromParent() {
    if (!parent_) return;
    auto& s = parent_->children_;
    s.erase(std::remove(s.begin(), s.end(), this), s.end());
    parent_ = nullptr;
}

bool Transform::IsChildOf(const Transform* other) const {
    for (const Transform* t = this; t; t = t->parent_)
        if (t == other) return true;
    return false;
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    if (newParent == parent_) return;
    // IsChildOf counts the transform itself, so making it its own parent is refused here too.
    if (newParent && newParent->IsChildOf(this)) return;  // would make a cycle
    // Read while the old parent is still linked, because position() goes through parent_.
    Vec3 world = position();
    DetachFromParent();
    parent_ = newParent;
    if (newParent) newParent->children_.push_back(this);
    if (worldPositionStays) SetPosition(world);
    bool before = owner_.activeInHierarchy();
    // A root counts as having an active parent. The world is told below only if the object is in
    // it and its state really flipped.
    owner_.UpdateActiveInHierarchy(newParent ? newParent->object().activeInHierarchy() : true);
    if (owner_.inWorld_ && before != owner_.activeInHierarchy()) owner_.engine().world().OnActiveChanged(owner_, owner_.activeInHierarchy());
}

// An empty path gives this transform. Among children of equal name only the first is followed,
// with no return to the others if the rest of the path fails there.
Transform* Transform::Find(std::string_view path) const {
    const Transform* t = this;
    while (!path.empty()) {
        size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        const Transform* next = nullptr;
        for (Transform* c : t->children_)
            if (c->object().name == part) {
                next = c;
                break;
            }
        if (!next) return nullptr;
        t = next;
        if (slash == std::string_view::npos) break;
        path.remove_prefix(slash + 1);
    }
    return const_cast<Transform*>(t);
}

Vec3 Transform::ParentedScale() const {
    Vec3 s = localScale;
    for (const Transform* p = parent_; p; p = p->parent_) s = Vec3::Scale(s, p->localScale);
    return s;
}

// Needs a parent; position() checks that. Parent at x 10 with scale 2 and local x 3 give 16.
Vec3 Transform::ParentedPosition() const {
    return parent_->position() + Vec3::Scale(localPosition, parent_->lossyScale());
}

// The inverse of ParentedPosition: world x 16 under that parent gives (16 - 10) / 2 = 3. An axis
// with zero scale can't be inverted and gets 0.
void Transform::SetPosition(Vec3 world) {
    if (!parent_) {
        localPosition = world;
        return;
    }
    Vec3 s = parent_->lossyScale();
    Vec3 rel = world - parent_->position();
    localPosition = {s.x != 0 ? rel.x / s.x : 0, s.y != 0 ? rel.y / s.y : 0, s.z != 0 ? rel.z / s.z : 0};
}

// Anchors 0 to 1 in a parent 800 wide with sizeDelta.x -20 give width 780, and pivot 0.5 puts x at
// -390. With equal anchors the size is sizeDelta alone.
Rect Transform::rect() const {
    Vec2 parentSize{0, 0};
    if (parent_ && parent_->isRect) {
        Rect pr = parent_->rect();
        parentSize = {pr.width, pr.height};
    }
    float w = (anchorMax.x - anchorMin.x) * parentSize.x + sizeDelta.x;
    float h = (anchorMax.y - anchorMin.y) * parentSize.y + sizeDelta.y;
    return {-pivot.x * w, -pivot.y * h, w, h};
}

Rect Transform::canvasRect() const {
    Rect own = rect();
    if (!parent_ || !parent_->isRect) {
        // A root rectangle (the canvas) starts at the origin.
        return {0, 0, own.width, own.height};
    }
    Rect pr = parent_->canvasRect();
    // The anchor reference point inside the parent, then the pivot offset.
    float ax = pr.x + pr.width * (anchorMin.x + (anchorMax.x - anchorMin.x) * pivot.x);
    float ay = pr.y + pr.height * (anchorMin.y + (anchorMax.y - anchorMin.y) * pivot.y);
    float px = ax + anchoredPosition.x;
    float py = ay + anchoredPosition.y;
    // Scaling happens about the pivot: with px 500, width 200 and pivot 0.5, scale 0.5 gives x 450
    // and width 100.
    Vec3 s = localScale;
    return {px + own.x * s.x, py + own.y * s.y, own.width * s.x, own.height * s.y};
}

}  // namespace platform
