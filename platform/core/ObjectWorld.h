#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/Ref.h"

namespace platform {

class Engine;
class RoutineScheduler;
class Scene;

// Every object of the engine, built or in the world: the components the frame loop updates,
// creation and activation calls, lookups by tag, name and path, and destruction at the end of
// the frame.
class ObjectWorld {
public:
    ObjectWorld(Engine& engine, RoutineScheduler& routines);
    ObjectWorld(const ObjectWorld&) = delete;
    ObjectWorld& operator=(const ObjectWorld&) = delete;

    // ---- building
    // A new object owned by the world but not in it yet (scene and template building).
    Object* NewObject(std::string name);
    // A tree enters the world in a scene; its active objects get their creation calls.
    void PutInWorld(Object& root, Scene* scene);
    // A built tree that never entered the world goes at once.
    void DiscardBuilt(Object* root);
    // The whole tree of root moves to another scene.
    void MoveToScene(Object& root, Scene* scene);

    // ---- activation (Object, Component and Transform call these)
    void OnAttached(Component* c);
    void OnActiveChanged(Object& root, bool nowActive);
    void SetComponentEnabled(Component& c, bool enabled);

    // ---- destruction
    void Destroy(Object* obj, float delaySeconds, double now);
    void Destroy(Component* component);
    // At once, with the destruction calls (scene changes).
    void DestroyNow(Object* obj);
    // Due delayed destroys, then every queued destroy, then the memory of what went.
    void EndOfFrame(double now);
    // Frees what has been destroyed.
    void Compact();
    // Engine shutdown: everything goes without callbacks.
    void Clear();

    // ---- frame
    void RunStarts();
    void RunUpdate(void (Component::*fn)());

    // ---- lookups
    // Objects in the world in the order they entered it.
    const std::vector<Object*>& objects() const { return objects_; }
    std::vector<Object*> RootsOf(const Scene* scene) const;
    // Active objects only, as a designer expects.
    Object* FindWithTag(std::string_view tag) const;
    void FindObjectsWithTag(std::string_view tag, std::vector<Object*>& out) const;
    Object* Find(std::string_view nameOrPath) const;
    Object* FindPath(std::string_view path, bool includeInactive) const;
    template <class T>
    void FindObjectsOfType(std::vector<T*>& out, bool includeInactive) const {
        for (Component* c : components_)
            if (auto* t = dynamic_cast<T*>(c))
                if (!c->destroyed_ && (includeInactive || c->object().activeInHierarchy())) out.push_back(t);
    }
    template <class T>
    T* FindObjectOfType(bool includeInactive) const {
        for (Component* c : components_)
            if (auto* t = dynamic_cast<T*>(c))
                if (!c->destroyed_ && (includeInactive || c->object().activeInHierarchy())) return t;
        return nullptr;
    }

    // "Root/Child/Grandchild" under the first root of that name that has the rest of the path.
    template <class Roots, class Accept>
    static Object* FindUnderRoots(const Roots& roots, std::string_view path, Accept&& accept) {
        std::string_view first = path.substr(0, path.find('/'));
        std::string_view rest = first.size() < path.size() ? path.substr(first.size() + 1) : std::string_view{};
        for (Object* r : roots) {
            if (!accept(*r) || r->name != first) continue;
            Transform* t = rest.empty() ? &r->transform() : r->transform().Find(rest);
            if (t) return &t->object();
        }
        return nullptr;
    }

private:
    struct DelayedDestroy {
        Ref<Object> object;
        double due;
    };
    void AwakeObject(Object& o);
    void QueueStart(Component& c);
    void DestroyComponentNow(Component* c);

    Engine& engine_;
    RoutineScheduler& routines_;
    std::vector<std::unique_ptr<Object>> owned_;  // every object, built or in the world
    std::vector<Object*> objects_;                // objects in the world, creation order
    std::vector<Component*> components_;          // components of objects in the world
    std::vector<Ref<Component>> pendingStart_;
    std::vector<Ref<Object>> destroyQueue_;
    std::vector<Ref<Component>> componentDestroyQueue_;
    std::vector<DelayedDestroy> delayedDestroy_;
    bool dirty_ = false;
};

}  // namespace platform
