#include "platform/core/ObjectWorld.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/core/RoutineScheduler.h"

namespace platform {

namespace {
void CollectSubtree(Object& root, std::vector<Object*>& out) {
    out.push_back(&root);
    for (Transform* c : root.transform().children()) CollectSubtree(c->object(), out);
}
}  // namespace

ObjectWorld::ObjectWorld(Engine& engine, RoutineScheduler& routines) : engine_(engine), routines_(routines) {}

void ObjectWorld::Clear() {
    for (Component* c : components_) c->destroyed_ = true;
    components_.clear();
    objects_.clear();
    owned_.clear();
}

// ---------------------------------------------------------------- building

Object* ObjectWorld::NewObject(std::string name) {
    owned_.push_back(std::make_unique<Object>(engine_, std::move(name)));
    return owned_.back().get();
}

void ObjectWorld::PutInWorld(Object& root, Scene* scene) {
    std::vector<Object*> tree;
    CollectSubtree(root, tree);
    Transform* p = root.transform().parent();
    root.activeInHierarchy_ = false;
    root.UpdateActiveInHierarchy(p ? p->object().activeInHierarchy() : true);
    for (Object* o : tree) {
        o->inWorld_ = true;
        o->scene_ = scene;
        objects_.push_back(o);
        for (auto& c : o->components_) components_.push_back(c.get());
    }
    for (Object* o : tree)
        if (o->activeInHierarchy() && !o->destroying_) AwakeObject(*o);
}

void ObjectWorld::DiscardBuilt(Object* root) {
    std::vector<Object*> tree;
    CollectSubtree(*root, tree);
    root->transform().DetachFromParent();
    for (Object* o : tree) o->freed_ = true;
    std::erase_if(owned_, [](const std::unique_ptr<Object>& o) { return o->freed_; });
}

void ObjectWorld::MoveToScene(Object& root, Scene* scene) {
    std::vector<Object*> tree;
    CollectSubtree(root, tree);
    for (Object* o : tree) o->scene_ = scene;
}

// ---------------------------------------------------------------- activation

void ObjectWorld::QueueStart(Component& c) {
    if (c.started_ || c.startQueued_) return;
    c.startQueued_ = true;
    pendingStart_.push_back(&c);
}

// Creation and enable calls of one active object's components.
void ObjectWorld::AwakeObject(Object& o) {
    for (size_t i = 0; i < o.components_.size(); ++i) {
        if (o.destroying_ || !o.activeInHierarchy()) return;
        Component* c = o.components_[i].get();
        if (c->destroyed_) continue;
        if (!c->awoken_) {
            c->awoken_ = true;
            engine_.SafeCall(c, "Awake", [&] { c->Awake(); });
            if (o.destroying_ || !o.activeInHierarchy()) return;
        }
        if (c->enabled_ && !c->enableCalled_) {
            c->enableCalled_ = true;
            engine_.SafeCall(c, "OnEnable", [&] { c->OnEnable(); });
        }
        QueueStart(*c);
    }
}

void ObjectWorld::OnAttached(Component* c) {
    components_.push_back(c);
    if (c->object().activeInHierarchy() && !c->object().destroying_) {
        c->awoken_ = true;
        engine_.SafeCall(c, "Awake", [&] { c->Awake(); });
        if (c->enabled_ && c->object().activeInHierarchy() && !c->enableCalled_) {
            c->enableCalled_ = true;
            engine_.SafeCall(c, "OnEnable", [&] { c->OnEnable(); });
        }
        QueueStart(*c);
    }
}

void ObjectWorld::OnActiveChanged(Object& root, bool nowActive) {
    std::vector<Object*> tree;
    // Descendants that are inactive themselves did not change.
    std::vector<Object*> stack{&root};
    while (!stack.empty()) {
        Object* o = stack.back();
        stack.pop_back();
        if (o != &root && !o->activeSelf()) continue;
        tree.push_back(o);
        auto& ch = o->transform().children();
        for (auto it = ch.rbegin(); it != ch.rend(); ++it) stack.push_back(&(*it)->object());
    }
    if (nowActive) {
        for (Object* o : tree)
            if (o->activeInHierarchy() && !o->destroying_) AwakeObject(*o);
        return;
    }
    for (Object* o : tree) {
        for (auto& cp : o->components_) {
            Component* c = cp.get();
            if (c->enableCalled_) {
                c->enableCalled_ = false;
                engine_.SafeCall(c, "OnDisable", [&] { c->OnDisable(); });
            }
            routines_.StopAllOf(c);
        }
    }
}

void ObjectWorld::SetComponentEnabled(Component& c, bool e) {
    c.enabled_ = e;
    Object& o = c.object();
    if (!o.inWorld_ || !o.activeInHierarchy() || !c.awoken_ || c.destroyed_) return;
    if (e && !c.enableCalled_) {
        c.enableCalled_ = true;
        engine_.SafeCall(&c, "OnEnable", [&] { c.OnEnable(); });
        QueueStart(c);
    } else if (!e && c.enableCalled_) {
        c.enableCalled_ = false;
        engine_.SafeCall(&c, "OnDisable", [&] { c.OnDisable(); });
    }
}

// ---------------------------------------------------------------- destruction

void ObjectWorld::Destroy(Object* obj, float delaySeconds, double now) {
    if (!obj || obj->freed_) return;
    if (delaySeconds > 0) {
        delayedDestroy_.push_back({obj, now + delaySeconds});
        return;
    }
    if (obj->destroying_) return;
    std::vector<Object*> tree;
    CollectSubtree(*obj, tree);
    for (Object* o : tree) o->destroying_ = true;
    destroyQueue_.push_back(obj);
}

void ObjectWorld::Destroy(Component* component) {
    if (!component || component->destroyed_) return;
    componentDestroyQueue_.push_back(component);
}

void ObjectWorld::DestroyComponentNow(Component* c) {
    if (c->destroyed_) return;
    if (c->enableCalled_) {
        c->enableCalled_ = false;
        engine_.SafeCall(c, "OnDisable", [&] { c->OnDisable(); });
    }
    if (c->awoken_) engine_.SafeCall(c, "OnDestroy", [&] { c->OnDestroy(); });
    c->destroyed_ = true;
    routines_.StopAllOf(c);
    dirty_ = true;
}

void ObjectWorld::DestroyNow(Object* obj) {
    if (!obj || obj->freed_) return;
    std::vector<Object*> tree;
    CollectSubtree(*obj, tree);
    for (Object* o : tree) {
        o->destroying_ = true;
        for (size_t i = 0; i < o->components_.size(); ++i) DestroyComponentNow(o->components_[i].get());
    }
    obj->transform().DetachFromParent();
    for (Object* o : tree) {
        o->freed_ = true;
        o->activeInHierarchy_ = false;
    }
    dirty_ = true;
}

void ObjectWorld::Compact() {
    if (!dirty_) return;
    dirty_ = false;
    routines_.Prune();
    std::erase_if(components_, [](Component* c) { return c->destroyed_; });
    std::erase_if(objects_, [](Object* o) { return o->freed_; });
    for (auto& up : owned_) {
        if (up->freed_ || !up->inWorld_) continue;
        auto& cs = up->components_;
        std::erase_if(cs, [](const std::unique_ptr<Component>& c) { return c->destroyed_; });
    }
    std::erase_if(owned_, [](const std::unique_ptr<Object>& o) { return o->freed_; });
}

void ObjectWorld::EndOfFrame(double now) {
    if (!delayedDestroy_.empty()) {
        for (auto& d : delayedDestroy_)
            if (d.due <= now + 1e-9)
                if (Object* o = d.object.get()) Destroy(o, 0, now);
        std::erase_if(delayedDestroy_, [&](const DelayedDestroy& d) { return d.due <= now + 1e-9 || !d.object; });
    }
    // OnDestroy may destroy more; those go in the same frame end.
    for (int rounds = 0; rounds < 16 && (!destroyQueue_.empty() || !componentDestroyQueue_.empty()); ++rounds) {
        auto comps = std::move(componentDestroyQueue_);
        componentDestroyQueue_.clear();
        for (auto& ref : comps)
            if (Component* c = ref.get()) DestroyComponentNow(c);
        auto objs = std::move(destroyQueue_);
        destroyQueue_.clear();
        for (auto& ref : objs)
            if (Object* o = ref.get()) DestroyNow(o);
    }
    Compact();
}

// ---------------------------------------------------------------- frame

void ObjectWorld::RunStarts() {
    if (pendingStart_.empty()) return;
    auto batch = std::move(pendingStart_);
    pendingStart_.clear();
    for (auto& ref : batch) {
        Component* c = ref.get();
        if (!c || c->destroyed_ || c->started_) continue;
        if (c->object().destroying_) continue;  // removed itself before it ever ran
        if (!c->isActiveAndEnabled()) {
            pendingStart_.push_back(ref);
            continue;
        }
        c->started_ = true;
        c->startQueued_ = false;
        engine_.SafeCall(c, "Start", [&] { c->Start(); });
    }
}

void ObjectWorld::RunUpdate(void (Component::*fn)()) {
    size_t n = components_.size();
    for (size_t i = 0; i < n; ++i) {
        Component* c = components_[i];
        if (!c->started_ || !c->enabled_ || c->destroyed_ || !c->object_->activeInHierarchy_) continue;
        engine_.SafeCall(c, "update", [&] { (c->*fn)(); });
    }
}

// ---------------------------------------------------------------- lookups

std::vector<Object*> ObjectWorld::RootsOf(const Scene* scene) const {
    std::vector<Object*> roots;
    for (Object* o : objects_)
        if (o->scene_ == scene && !o->transform().parent() && !o->freed_) roots.push_back(o);
    return roots;
}

Object* ObjectWorld::FindWithTag(std::string_view tag) const {
    for (Object* o : objects_)
        if (!o->freed_ && o->activeInHierarchy() && o->tag == tag) return o;
    return nullptr;
}

void ObjectWorld::FindObjectsWithTag(std::string_view tag, std::vector<Object*>& out) const {
    for (Object* o : objects_)
        if (!o->freed_ && o->activeInHierarchy() && o->tag == tag) out.push_back(o);
}

Object* ObjectWorld::FindPath(std::string_view path, bool includeInactive) const {
    Object* found = FindUnderRoots(objects_, path, [](const Object& o) { return !o.freed_ && !o.transform().parent(); });
    return found && (includeInactive || found->activeInHierarchy()) ? found : nullptr;
}

Object* ObjectWorld::Find(std::string_view nameOrPath) const {
    if (nameOrPath.find('/') != std::string_view::npos) return FindPath(nameOrPath, false);
    for (Object* o : objects_)
        if (!o->freed_ && o->activeInHierarchy() && o->name == nameOrPath) return o;
    return nullptr;
}

}  // namespace platform
