#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/Ref.h"

namespace platform {

class Engine;
class RoutineScheduler;
class Scene;

// The objects in the world in the order they entered it (a view that skips the places of
// objects destroyed since the lists were last compacted).
class ObjectRange {
public:
    class iterator {
    public:
        iterator(Object* const* at, Object* const* end) : at_(at), end_(end) { Skip(); }
        Object* operator*() const { return *at_; }
        iterator& operator++() {
            ++at_;
            Skip();
            return *this;
        }
        bool operator==(const iterator& o) const { return at_ == o.at_; }

    private:
        void Skip() {
            while (at_ != end_ && !*at_) ++at_;
        }
        Object* const* at_;
        Object* const* end_;
    };
    ObjectRange(const std::vector<Object*>& slots, size_t count) : slots_(slots), count_(count) {}
    iterator begin() const { return {slots_.data(), slots_.data() + slots_.size()}; }
    iterator end() const { return {slots_.data() + slots_.size(), slots_.data() + slots_.size()}; }
    size_t size() const { return count_; }
    bool empty() const { return count_ == 0; }

private:
    const std::vector<Object*>& slots_;
    size_t count_;
};

// Every object of the engine, built or in the world: the components the frame loop updates,
// creation and activation calls, lookups by tag, name and path, and destruction at the end of
// the frame.
//
// What it costs follows the objects touched, not the size of the world: activation and the
// frame's queues reuse their storage, lookups by tag and name go through indexes kept in world
// order, and a destroyed object leaves its lists through the places it knows; the lists close
// their gaps once they are half empty.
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
    // The name (or the tag) of an object in the world has changed from before.
    void OnRelabeled(Object& o, bool isTag, const std::string& before);

    // ---- destruction
    void Destroy(Object* obj, float delaySeconds, double now);
    void Destroy(Component* component);
    // At once, with the destruction calls (scene changes).
    void DestroyNow(Object* obj);
    // Due delayed destroys, then every queued destroy, then the memory of what went.
    void EndOfFrame(double now);
    // Frees what has been destroyed (later, when a frame pass is going on).
    void Compact();
    // Engine shutdown: everything goes without callbacks.
    void Clear();

    // ---- frame
    void RunStarts();
    void RunUpdate(void (Component::*fn)());

    // ---- lookups
    ObjectRange objects() const { return {objects_, objects_.size() - objectHoles_}; }
    std::vector<Object*> RootsOf(const Scene* scene) const;
    // Active objects only, as a designer expects; the first is the earliest in the world.
    Object* FindWithTag(std::string_view tag) const;
    void FindObjectsWithTag(std::string_view tag, std::vector<Object*>& out) const;
    Object* Find(std::string_view nameOrPath) const;
    Object* FindPath(std::string_view path, bool includeInactive = true) const;
    template <class T>
    void FindObjectsOfType(std::vector<T*>& out, bool includeInactive = false) const {
        for (Component* c : components_)
            if (auto* t = dynamic_cast<T*>(c))
                if (!c->destroyed_ && (includeInactive || c->object().activeInHierarchy())) out.push_back(t);
    }
    template <class T>
    T* FindObjectOfType(bool includeInactive = false) const {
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
            if (!r || !accept(*r) || r->name != first) continue;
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

    // Objects by one label (name or tag), each list in world order. A removed object leaves a
    // gap; a list closes its gaps once half of it is gaps.
    class LabelIndex {
    public:
        explicit LabelIndex(uint32_t Object::*slot) : slot_(slot) {}
        void Add(Object& o, std::string_view label);
        void Remove(Object& o, std::string_view label);
        template <class F>
        void ForEach(std::string_view label, F&& f) const {
            auto it = lists_.find(label);
            if (it == lists_.end()) return;
            for (const Entry& e : it->second.entries)
                if (e.object && !f(*e.object)) return;
        }
        void Clear() { lists_.clear(); }

    private:
        struct Entry {
            uint64_t order;
            Object* object;  // none: removed
        };
        struct List {
            std::vector<Entry> entries;
            size_t gaps = 0;
        };
        struct Hash {
            using is_transparent = void;
            size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
        };
        void Renumber(List& list, size_t from);
        uint32_t Object::*slot_;
        std::unordered_map<std::string, List, Hash, std::equal_to<>> lists_;
    };

    void AwakeObject(Object& o);
    void QueueStart(Component& c);
    void DestroyComponentNow(Component* c);
    static void CollectTree(Object& root, std::vector<Object*>& out);
    static void CollectChanged(Object& o, bool isRoot, std::vector<Object*>& out);
    static void MarkDestroying(Object& o);
    // Destruction calls of every tree in batch, then the trees leave the world together.
    void DestroyBatch(const std::vector<Ref<Object>>& roots);
    void RemoveFromWorld(Object& o);
    void AddComponentToWorld(Component& c);
    void RemoveComponentFromWorld(Component& c);
    void FreeObject(Object* o);

    Engine& engine_;
    RoutineScheduler& routines_;
    std::vector<std::unique_ptr<Object>> owned_;  // every object, built or in the world
    std::vector<Object*> objects_;                // objects in the world in world order, with gaps
    size_t objectHoles_ = 0;
    std::vector<Component*> components_;          // components of objects in the world, with gaps
    size_t componentHoles_ = 0;
    // Per callback (FixedUpdate, Update, LateUpdate) the components that may have it, in world
    // order, with gaps: one leaves when its first call turns out to be the base's.
    struct UpdateList {
        std::vector<Component*> items;
        size_t holes = 0;
    };
    UpdateList updateLists_[3];
    void LeaveUpdateList(Component& c, int list);
    uint64_t nextWorldOrder_ = 1;
    LabelIndex byName_{&Object::nameSlot_};
    LabelIndex byTag_{&Object::tagSlot_};

    // The frame's queues; each has a second buffer so both keep their capacity.
    std::vector<Ref<Component>> pendingStart_, startBatch_;
    std::vector<Ref<Object>> destroyQueue_, destroyBatch_;
    std::vector<Ref<Component>> componentDestroyQueue_, componentBatch_;
    std::vector<DelayedDestroy> delayedDestroy_;
    // Reused lists of the trees being walked; nested walks use the space after the outer ones.
    std::vector<Object*> scratch_;
    std::vector<Object*> freed_;           // destroyed objects whose memory goes at compaction
    std::vector<Object*> componentSweep_;  // live objects with destroyed components
    std::vector<Object*> childSweep_;      // live parents of destroyed objects
    int passDepth_ = 0;                    // frame passes over the components going on
};

}  // namespace platform
