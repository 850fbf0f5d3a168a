#pragma once
#include <string_view>
#include <vector>

#include "platform/core/Math.h"

namespace platform {

class Object;

// Position in the hierarchy plus placement. Objects of the world use local position and
// scale; interface objects also use the rectangle fields (anchors, pivot, anchored position,
// size), which the UI layout turns into screen rectangles.
class Transform {
public:
    explicit Transform(Object& owner) : owner_(owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    Object& object() const { return owner_; }
    Transform* parent() const { return parent_; }
    const std::vector<Transform*>& children() const { return children_; }
    int childCount() const { return static_cast<int>(children_.size()); }
    Transform* GetChild(int index) const;
    int GetSiblingIndex() const;

    // Re-parents this transform; with worldPositionStays the world position is kept.
    void SetParent(Transform* newParent, bool worldPositionStays = true);
    bool IsChildOf(const Transform* other) const;

    // Finds a descendant by a path of child names separated by '/' ("Scroll View/Viewport/Content").
    // Inactive children are found too.
    Transform* Find(std::string_view path) const;

    Vec3 localPosition;
    Vec3 localScale{1, 1, 1};

    // Most objects of a battle sit at the root: their answer needs no walk up the hierarchy.
    Vec3 position() const { return parent_ ? ParentedPosition() : localPosition; }
    void SetPosition(Vec3 world);
    Vec3 lossyScale() const { return parent_ ? ParentedScale() : localScale; }

private:
    // Read with the position by every position(): kept in its cache line.
    Transform* parent_ = nullptr;
    Object& owner_;

public:
    // Rectangle data, meaningful for interface objects.
    bool isRect = false;
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 anchoredPosition;
    Vec2 sizeDelta{100, 100};

    // The rectangle in this transform's own space (relative to its pivot), as the parent's
    // rectangle and the anchors give it.
    Rect rect() const;
    // The rectangle in the coordinates of the root canvas (lower-left origin, canvas units).
    Rect canvasRect() const;

private:
    friend class Object;
    friend class ObjectWorld;
    void DetachFromParent();
    Vec3 ParentedPosition() const;
    Vec3 ParentedScale() const;

    std::vector<Transform*> children_;
};

using RectTransform = Transform;

}  // namespace platform
