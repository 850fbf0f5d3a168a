/*
 * Keeps the objects and components of the running world, drives their lifecycle calls and looks
 * objects up by name, tag or path. A tree made with NewObject joins through PutInWorld, gets Awake
 * and OnEnable at once if active, and later Start and the update passes. Queued destruction is run
 * by EndOfFrame, and Compact frees the memory once no pass or routine is running. Removal from the
 * object and component lists leaves a null gap until Compact closes it, and each member remembers
 * its index there. scratch_ serves nested calls as a stack: each user starts at the current size
 * and cuts back to it.
 */
#include "platform/core/ObjectWorld.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/core/RoutineScheduler.h"

namespace platform {

namespace {
constexpr uint32_t kNoSlot = 0xffffffffu;

// Gaps are closed once they are half of a list (and the list is not tiny), so removal stays
// constant time on average and iteration stays proportional to the live entries.
bool WorthClosing(size_t gaps, size_t size) { return gaps > 32 && gaps * 2 > size; }
}  // namespace

ObjectWorld::ObjectWorld(Engine& engine, RoutineScheduler& routines) : engine_(engine), routines_(routines) {
    // Room for the usual frame, so that a steady frame does not grow them.
    scratch_.reserve(256);
    pendingStart_.reserve(64);
    startBatch_.reserve(64);
}

void ObjectWorld::Clear() {
    // No OnDisable or OnDestroy runs here; components are only marked. The owning list is emptied
    // last because the other lists hold plain pointers into it.
    for (Component* c : components_)
        if (c) c->destroyed_ = true;
    components_.clear();
    for (UpdateList& list : updateLists_) {
        list.items.clear();
        list.holes = 0;
    }
    objects_.clear();
    objectHoles_ = componentHoles_ = 0;
    byName_.Clear();
    byTag_.Clear();
    freed_.clear();
    componentSweep_.clear();
    childSweep_.clear();
    owned_.clear();
}

// ---------------------------------------------------------------- label indexes

void ObjectWorld::LabelIndex::Renumber(List& list, size_t from) {
    // Entries from here on have moved, so each object's stored slot must follow, or Remove would
    // not find it. Gaps have no object to tell.
    for (size_t i = from; i < list.entries.size(); ++i)
        if (Object* o = list.entries[i].object) o->*slot_ = uint32_t(i);
}

void ObjectWorld::LabelIndex::Add(Object& o, std::string_view label) {
    auto it = lists_.find(label);
    if (it == lists_.end()) it = lists_.emplace(std::string(label), List{}).first;
    auto& entries = it->second.entries;
    // The usual case: an object just entering has the highest order so far and goes to the end. A
    // gap keeps its order value, so comparing with one still works.
    if (entries.empty() || entries.back().order < o.worldOrder_) {
        o.*slot_ = uint32_t(entries.size());
        entries.push_back({o.worldOrder_, &o});
        return;
    }
    // Relabelled later than others joined: its place is by when it entered the world.
    auto at = std::lower_bound(entries.begin(), entries.end(), o.worldOrder_,
                               [](const Entry& e, uint64_t order) { return e.order < order; });
    // With orders 3 and 8 in the list, an object of order 5 goes in at index 1, and the entry of
    // order 8 is renumbered to slot 2.
    size_t index = size_t(at - entries.begin());
    entries.insert(at, {o.worldOrder_, &o});
    Renumber(it->second, index);
}

void ObjectWorld::LabelIndex::Remove(Object& o, std::string_view label) {
    uint32_t slot = o.*slot_;
    o.*slot_ = kNoSlot;
    auto it = lists_.find(label);
    // The slot counts only if the entry there really is this object, so removing one that is not
    // filed under the label does nothing.
    if (it == lists_.end() || slot >= it->second.entries.size() || it->second.entries[slot].object != &o) return;
    List& list = it->second;
    list.entries[slot].object = nullptr;
    // A list with nothing but gaps goes together with its key, so labels no longer used do not
    // pile up.
    if (++list.gaps == list.entries.size()) {
        lists_.erase(it);
        return;
    }
    // 33 gaps among 65 entries are closed, as 66 > 65; 33 among 66 are left for now.
    if (WorthClosing(list.gaps, list.entries.size())) {
        std::erase_if(list.entries, [](const Entry& e) { return !e.object; });
        list.gaps = 0;
        Renumber(list, 0);
    }
}

void ObjectWorld::OnRelabeled(Object& o, bool isTag, const std::string& before) {
    LabelIndex& index = isTag ? byTag_ : byName_;
    // The label already holds its new text here, so the old list can be found only through the
    // text passed in. worldOrder_ does not change, which keeps lookup order independent of when an
    // object was renamed.
    index.Remove(o, before);
    index.Add(o, isTag ? o.tag.str() : o.name.str());
}

// ---------------------------------------------------------------- building

Object* ObjectWorld::NewObject(std::string name) {
    owned_.push_back(std::make_unique<Object>(engine_, std::move(name)));
    Object* o = owned_.back().get();
    o->ownedIndex_ = uint32_t(owned_.size() - 1);
    return o;
}

void ObjectWorld::FreeObject(Object* o) {
    // Swap-remove: the order of ownership does not matter.
    size_t i = o->ownedIndex_;
    // An index that no longer leads to this object means it is not owned here, and nothing is
    // freed.
    if (i >= owned_.size() || owned_[i].get() != o) return;
    if (i + 1 != owned_.size()) {
        std::swap(owned_[i], owned_.back());
        // Freeing index 1 of 5 moves the last object from 4 to 1, so its stored index must change
        // too. The pop then destroys the object that was asked for.
        owned_[i]->ownedIndex_ = uint32_t(i);
    }
    owned_.pop_back();
}

void ObjectWorld::CollectTree(Object& root, std::vector<Object*>& out) {
    // Parents come before their children, which is also the order in which Awake and the
    // destruction calls reach them.
    out.push_back(&root);
    for (Transform* c : root.transform().children()) CollectTree(c->object(), out);
}

namespace {
constexpr uint8_t kLacks[3] = {1, 2, 4};  // Component::kLacksFixedUpdate, kLacksUpdate, kLacksLateUpdate
}  // namespace

void ObjectWorld::AddComponentToWorld(Component& c) {
    c.worldIndex_ = uint32_t(components_.size());
    components_.push_back(&c);
    for (int k = 0; k < 3; ++k) {
        // A set bit means the component has no callback for that pass, so it never takes a place
        // in that list and costs the pass nothing.
        if (c.lacks_ & kLacks[k]) continue;
        c.updateIndex_[k] = uint32_t(updateLists_[k].items.size());
        updateLists_[k].items.push_back(&c);
    }
}

void ObjectWorld::LeaveUpdateList(Component& c, int k) {
    UpdateList& list = updateLists_[k];
    uint32_t i = c.updateIndex_[k];
    // A component that has left already, or never joined, fails this test, so leaving twice does
    // not count a hole twice.
    if (i >= list.items.size() || list.items[i] != &c) return;
    // The place is emptied, not erased: RunUpdate may be walking this list by index, and shifting
    // it would skip a component.
    list.items[i] = nullptr;
    c.updateIndex_[k] = kNoSlot;
    ++list.holes;
}

void ObjectWorld::RemoveComponentFromWorld(Component& c) {
    // Destroying a whole object comes here twice for each component, from DestroyComponentNow and
    // from RemoveFromWorld; the second time stops here.
    if (c.worldIndex_ >= components_.size() || components_[c.worldIndex_] != &c) return;
    components_[c.worldIndex_] = nullptr;
    c.worldIndex_ = kNoSlot;
    ++componentHoles_;
    for (int k = 0; k < 3; ++k) LeaveUpdateList(c, k);
}

void ObjectWorld::PutInWorld(Object& root, Scene* scene) {
    size_t base = scratch_.size();
    CollectTree(root, scratch_);
    size_t end = scratch_.size();
    Transform* p = root.transform().parent();
    // Starting from false makes a root that ends up active count as a change, so the flag is
    // carried down to its children.
    root.activeInHierarchy_ = false;
    root.UpdateActiveInHierarchy(p ? p->object().activeInHierarchy() : true);
    // The whole tree is registered before the first Awake, so that call can already find any
    // object of the tree by name or tag.
    for (size_t i = base; i < end; ++i) {
        Object* o = scratch_[i];
        o->inWorld_ = true;
        o->scene_ = scene;
        o->worldOrder_ = nextWorldOrder_++;
        o->worldIndex_ = uint32_t(objects_.size());
        objects_.push_back(o);
        byName_.Add(*o, o->name.str());
        byTag_.Add(*o, o->tag.str());
        for (auto& c : o->components_) AddComponentToWorld(*c);
    }
    // The creation calls may walk trees of their own: they use the space after this one.
    for (size_t i = base; i < end; ++i) {
        Object* o = scratch_[i];
        // Checked again for each object, because an earlier Awake may have switched off or
        // destroyed a later one.
        if (o->activeInHierarchy() && !o->destroying_) AwakeObject(*o);
    }
    scratch_.resize(base);
}

void ObjectWorld::DiscardBuilt(Object* root) {
    size_t base = scratch_.size();
    // Only for trees that never entered the world: the objects are freed at once, without
    // lifecycle calls and without leaving the lists or label indexes, which would otherwise keep
    // dead pointers. The tree is collected first, while its links are still whole.
    CollectTree(*root, scratch_);
    root->transform().DetachFromParent();
    for (size_t i = base; i < scratch_.size(); ++i) FreeObject(scratch_[i]);
    scratch_.resize(base);
}

void ObjectWorld::MoveToScene(Object& root, Scene* scene) {
    root.scene_ = scene;
    for (Transform* c : root.transform().children()) MoveToScene(c->object(), scene);
}

// ---------------------------------------------------------------- activation

void ObjectWorld::QueueStart(Component& c) {
    // Start runs once in a component's life, and the queued flag keeps repeated activation from
    // adding a second entry.
    if (c.started_ || c.startQueued_) return;
    c.startQueued_ = true;
    pendingStart_.push_back(&c);
}

// Creation and enable calls of one active object's components.
void ObjectWorld::AwakeObject(Object& o) {
    // Walked by index because Awake may attach components and move the list's storage. One
    // attached that way was already woken by OnAttached, so its flags make this loop pass over its
    // calls.
    for (size_t i = 0; i < o.components_.size(); ++i) {
        if (o.destroying_ || !o.activeInHierarchy()) return;
        Component* c = o.components_[i].get();
        if (c->destroyed_) continue;
        if (!c->awoken_) {
            // Set before the call, so that switching the object off and on inside Awake does not
            // wake the component a second time.
            c->awoken_ = true;
            engine_.SafeCall(c, "Awake", [&] { c->Awake(); });
            if (o.destroying_ || !o.activeInHierarchy()) return;
        }
        if (c->enabled_ && !c->enableCalled_) {
            c->enableCalled_ = true;
            engine_.SafeCall(c, "OnEnable", [&] { c->OnEnable(); });
        }
        // Queued even when the component is disabled; RunStarts then drops it, and enabling it
        // later queues it again.
        QueueStart(*c);
    }
}

void ObjectWorld::OnAttached(Component* c) {
    AddComponentToWorld(*c);
    if (c->object().activeInHierarchy() && !c->object().destroying_) {
        c->awoken_ = true;
        engine_.SafeCall(c, "Awake", [&] { c->Awake(); });
        // Awake may have switched the object or component off, or already caused OnEnable through
        // SetComponentEnabled, so all three are looked at again.
        if (c->enabled_ && c->object().activeInHierarchy() && !c->enableCalled_) {
            c->enableCalled_ = true;
            engine_.SafeCall(c, "OnEnable", [&] { c->OnEnable(); });
        }
        QueueStart(*c);
    }
}

// The objects whose activity changed with root's: descendants inactive themselves did not.
void ObjectWorld::CollectChanged(Object& o, bool isRoot, std::vector<Object*>& out) {
    // If a root is switched and its child is off by its own flag, that child was inactive before
    // and stays so; neither it nor anything below it gets a call.
    if (!isRoot && !o.activeSelf()) return;
    out.push_back(&o);
    for (Transform* c : o.transform().children()) CollectChanged(c->object(), false, out);
}

void ObjectWorld::OnActiveChanged(Object& root, bool nowActive) {
    size_t base = scratch_.size();
    CollectChanged(root, true, scratch_);
    size_t end = scratch_.size();
    for (size_t i = base; i < end; ++i) {
        Object* o = scratch_[i];
        if (nowActive) {
            if (o->activeInHierarchy() && !o->destroying_) AwakeObject(*o);
            continue;
        }
        for (size_t k = 0; k < o->components_.size(); ++k) {
            Component* c = o->components_[k].get();
            // OnDisable answers an earlier OnEnable, so a component that was never enabled gets
            // none. Its routines are stopped all the same.
            if (c->enableCalled_) {
                c->enableCalled_ = false;
                engine_.SafeCall(c, "OnDisable", [&] { c->OnDisable(); });
            }
            routines_.StopAllOf(c);
        }
    }
    scratch_.resize(base);
}

void ObjectWorld::SetComponentEnabled(Component& c, bool e) {
    c.enabled_ = e;
    Object& o = c.object();
    // The flag is stored in any case, but the calls wait: for an inactive object or one not yet
    // woken, AwakeObject reads enabled_ when its time comes.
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

void ObjectWorld::MarkDestroying(Object& o) {
    // The whole subtree is marked right away, though the calls run at the frame's end, so a child
    // reads as being destroyed together with its parent.
    o.destroying_ = true;
    ++Object::destroyingMarks_;
    for (Transform* c : o.transform().children()) MarkDestroying(c->object());
}

void ObjectWorld::Destroy(Object* obj, float delaySeconds, double now) {
    if (!obj || obj->freed_) return;
    if (delaySeconds > 0) {
        // Nothing is marked yet: until the time is due the object lives on normally, and a
        // destruction without delay may still overtake this one.
        delayedDestroy_.push_back({obj, now + delaySeconds});
        return;
    }
    // Marked already means it was queued itself or lies under an object that was, so it needs no
    // second entry.
    if (obj->destroying_) return;
    MarkDestroying(*obj);
    destroyQueue_.push_back(obj);
}

void ObjectWorld::Destroy(Component* component) {
    if (!component || component->destroyed_) return;
    // The component is not marked here, so it can be queued twice; DestroyComponentNow turns the
    // second entry away by destroyed_.
    componentDestroyQueue_.push_back(component);
}

void ObjectWorld::DestroyComponentNow(Component* c) {
    if (c->destroyed_) return;
    if (c->enableCalled_) {
        c->enableCalled_ = false;
        engine_.SafeCall(c, "OnDisable", [&] { c->OnDisable(); });
    }
    // A component that never woke, such as one on an object that was never active, goes without
    // OnDestroy.
    if (c->awoken_) engine_.SafeCall(c, "OnDestroy", [&] { c->OnDestroy(); });
    c->destroyed_ = true;
    routines_.StopAllOf(c);
    RemoveComponentFromWorld(*c);
    Object& o = c->object();
    // A surviving object is listed once, so Compact drops its dead components in one pass. An
    // object being removed itself is left out.
    if (!o.componentSweep_ && !o.removing_) {
        o.componentSweep_ = true;
        componentSweep_.push_back(&o);
    }
}

void ObjectWorld::RemoveFromWorld(Object& o) {
    if (o.worldIndex_ < objects_.size() && objects_[o.worldIndex_] == &o) {
        objects_[o.worldIndex_] = nullptr;
        ++objectHoles_;
    }
    o.worldIndex_ = kNoSlot;
    if (o.inWorld_) {
        // The current labels name the right lists, since every relabelling in the world has
        // refiled the object.
        byName_.Remove(o, o.name.str());
        byTag_.Remove(o, o.tag.str());
    }
    for (auto& c : o.components_) RemoveComponentFromWorld(*c);
}

void ObjectWorld::DestroyBatch(const std::vector<Ref<Object>>& roots) {
    size_t base = scratch_.size();
    for (const Ref<Object>& ref : roots) {
        Object* root = ref.get();
        // For a parent listed before its child, the child is collected once. Listed the other way
        // round it is collected twice, and destroyed_ and freed_ make the second visit harmless.
        if (!root || root->freed_ || root->removing_) continue;  // gone, or inside a tree already here
        size_t from = scratch_.size();
        CollectTree(*root, scratch_);
        for (size_t i = from; i < scratch_.size(); ++i) scratch_[i]->removing_ = true;
    }
    size_t end = scratch_.size();
    // The destruction calls first, tree by tree; they see the world as it was.
    for (size_t i = base; i < end; ++i) {
        Object* o = scratch_[i];
        // Repeated here because DestroyNow does not go through MarkDestroying, and children may
        // have joined the tree since it was queued.
        o->destroying_ = true;
        ++Object::destroyingMarks_;
        for (size_t k = 0; k < o->components_.size(); ++k) DestroyComponentNow(o->components_[k].get());
    }
    // Then everything leaves at once. A parent that stays loses all its destroyed children in
    // one pass over its child list, so emptying a long list is not quadratic.
    for (size_t i = base; i < end; ++i) {
        Object* o = scratch_[i];
        Transform* parent = o->transform().parent();
        if (parent && !parent->object().removing_) {
            Object& p = parent->object();
            // A parent losing 500 children is listed once and its child list is gone through once.
            if (!p.childSweep_) {
                p.childSweep_ = true;
                childSweep_.push_back(&p);
            }
        }
    }
    for (Object* p : childSweep_) {
        auto& children = p->transform().children_;
        // Only the links to surviving parents are cut. Links inside a dying tree stay, as both
        // ends go together.
        std::erase_if(children, [](Transform* t) {
            if (!t->object().removing_) return false;
            t->parent_ = nullptr;
            return true;
        });
        p->childSweep_ = false;
    }
    childSweep_.clear();
    for (size_t i = base; i < end; ++i) {
        Object* o = scratch_[i];
        if (o->freed_) continue;  // a destruction call destroyed it at once already
        // A child given to a dying object during its destruction calls stays, as a root.
        for (Transform* t : o->transform().children_)
            if (!t->object().removing_ && !t->object().freed_) t->parent_ = nullptr;
        RemoveFromWorld(*o);
        o->removing_ = false;
        // From here on the object is dead to the world, but its memory stays until Compact, as
        // code further up the call stack may still use it.
        o->freed_ = true;
        o->activeInHierarchy_ = false;
        freed_.push_back(o);
    }
    scratch_.resize(base);
}

void ObjectWorld::DestroyNow(Object* obj) {
    if (!obj || obj->freed_) return;
    destroyBatch_.clear();
    destroyBatch_.push_back(obj);
    DestroyBatch(destroyBatch_);
    destroyBatch_.clear();
}

void ObjectWorld::Compact() {
    // A component or routine may still be running: its memory stays until the frame's end.
    if (passDepth_ > 0 || routines_.resuming()) return;
    for (Object* o : componentSweep_) {
        o->componentSweep_ = false;
        if (o->freed_) continue;  // its components go with it
        std::erase_if(o->components_, [](const std::unique_ptr<Component>& c) { return c->destroyed_; });
        // Tells holders of a component found earlier that the list has changed and their pointer
        // must be looked up again.
        ++o->componentsVersion_;
    }
    componentSweep_.clear();
    for (Object* o : freed_) FreeObject(o);
    freed_.clear();
    if (WorthClosing(objectHoles_, objects_.size())) {
        std::erase(objects_, nullptr);
        // Closing gaps shifts the entries but keeps their order, so every stored index must be
        // rewritten before the next removal relies on it.
        for (size_t i = 0; i < objects_.size(); ++i) objects_[i]->worldIndex_ = uint32_t(i);
        objectHoles_ = 0;
    }
    if (WorthClosing(componentHoles_, components_.size())) {
        std::erase(components_, nullptr);
        for (size_t i = 0; i < components_.size(); ++i) components_[i]->worldIndex_ = uint32_t(i);
        componentHoles_ = 0;
    }
    for (int k = 0; k < 3; ++k) {
        UpdateList& list = updateLists_[k];
        if (!WorthClosing(list.holes, list.items.size())) continue;
        std::erase(list.items, nullptr);
        for (size_t i = 0; i < list.items.size(); ++i) list.items[i]->updateIndex_[k] = uint32_t(i);
        list.holes = 0;
    }
}

void ObjectWorld::EndOfFrame(double now) {
    if (!delayedDestroy_.empty()) {
        // Destroy with no delay adds to destroyQueue_, not to the list walked here. The small
        // tolerance absorbs rounding: an object due at 2.0 also goes when now is 1.9999999995.
        for (auto& d : delayedDestroy_)
            if (d.due <= now + 1e-9)
                if (Object* o = d.object.get()) Destroy(o, 0, now);
        // Entries whose object has gone in the meantime are dropped too, even if their time has
        // not come.
        std::erase_if(delayedDestroy_, [&](const DelayedDestroy& d) { return d.due <= now + 1e-9 || !d.object; });
    }
    // OnDestroy may destroy more; those go in the same frame end.
    for (int rounds = 0; rounds < 16 && (!destroyQueue_.empty() || !componentDestroyQueue_.empty()); ++rounds) {
        // Swapping leaves an empty queue for components destroyed by these calls; the next round
        // takes them. After 16 rounds whatever is left stays queued for the next frame's end, so
        // calls that keep destroying more cannot hold up the frame forever.
        componentBatch_.swap(componentDestroyQueue_);
        for (auto& ref : componentBatch_)
            if (Component* c = ref.get()) DestroyComponentNow(c);
        componentBatch_.clear();
        destroyBatch_.swap(destroyQueue_);
        DestroyBatch(destroyBatch_);
        destroyBatch_.clear();
    }
    Compact();
}

// ---------------------------------------------------------------- frame

void ObjectWorld::RunStarts() {
    if (pendingStart_.empty()) return;
    // While this is above zero Compact returns early, so a component destroyed in its own Start
    // keeps its memory until the call is over.
    ++passDepth_;
    // Components queued by a Start go into the other list and get theirs the next time this runs.
    startBatch_.swap(pendingStart_);
    for (auto& ref : startBatch_) {
        Component* c = ref.get();
        if (!c || c->destroyed_ || c->started_) continue;
        if (c->object().destroying_) continue;  // removed itself before it ever ran
        if (!c->isActiveAndEnabled()) {
            // Asleep (a pooled object, a switched-off component): it queues again when it is
            // activated or enabled, instead of being looked at in every frame until then.
            c->startQueued_ = false;
            continue;
        }
        c->started_ = true;
        c->startQueued_ = false;
        engine_.SafeCall(c, "Start", [&] { c->Start(); });
    }
    startBatch_.clear();
    --passDepth_;
}

void ObjectWorld::RunUpdate(void (Component::*fn)()) {
    // The callback picks the list: 0 for FixedUpdate, 1 for Update and 2 for whatever else is
    // passed.
    const int k = fn == &Component::FixedUpdate ? 0 : fn == &Component::Update ? 1 : 2;
    ++passDepth_;
    // Components that join during the pass wait for the next one.
    const size_t n = updateLists_[k].items.size();
    const std::vector<Component*>& items = updateLists_[k].items;  // may grow during the pass
    for (size_t i = 0; i < n; ++i) {
        // The components lie all over the heap: ask for the next ones' memory while this one runs.
        if (i + 4 < n && items[i + 4]) PrefetchMemory(items[i + 4]);
        // This component's own memory was asked for two turns ago, so reading object_ from it
        // should seldom have to wait.
        if (i + 2 < n && items[i + 2]) PrefetchMemory(&items[i + 2]->object_->activeInHierarchy_);
        Component* c = updateLists_[k].items[i];
        // The entry may be a gap left earlier in this same pass. Requiring started_ keeps updates
        // from running before Start.
        if (!c || !c->started_ || !c->enabled_ || c->destroyed_ || !c->object_->activeInHierarchy_) continue;
        engine_.SafeCall(c, "update", [&] { (c->*fn)(); });
        // The bit is read again after the call: if it has been set by then, the component gives up
        // its place and later passes no longer visit it.
        if (c->lacks_ & kLacks[k]) LeaveUpdateList(*c, k);
    }
    --passDepth_;
}

// ---------------------------------------------------------------- lookups

std::vector<Object*> ObjectWorld::RootsOf(const Scene* scene) const {
    std::vector<Object*> roots;
    for (Object* o : objects_)
        if (o && o->scene_ == scene && !o->transform().parent()) roots.push_back(o);
    return roots;
}

Object* ObjectWorld::FindWithTag(std::string_view tag) const {
    Object* found = nullptr;
    byTag_.ForEach(tag, [&](Object& o) {
        // Returning true goes on to the next entry, false ends the walk. Entries are in the order
        // of entering the world, so the earliest active object wins.
        if (!o.activeInHierarchy()) return true;
        found = &o;
        return false;
    });
    return found;
}

void ObjectWorld::FindObjectsWithTag(std::string_view tag, std::vector<Object*>& out) const {
    byTag_.ForEach(tag, [&](Object& o) {
        if (o.activeInHierarchy()) out.push_back(&o);
        return true;
    });
}

Object* ObjectWorld::FindPath(std::string_view path, bool includeInactive) const {
    // "Canvas/MenuPanel/StartBattle" splits into "Canvas" and "MenuPanel/StartBattle". Without a
    // slash the rest is empty and the root itself is the answer.
    std::string_view first = path.substr(0, path.find('/'));
    std::string_view rest = first.size() < path.size() ? path.substr(first.size() + 1) : std::string_view{};
    Object* found = nullptr;
    byName_.ForEach(first, [&](Object& r) {
        // Only roots may begin a path. When several share the name, one that lacks the rest is
        // passed over and the next is tried.
        if (r.transform().parent()) return true;
        Transform* t = rest.empty() ? &r.transform() : r.transform().Find(rest);
        if (!t) return true;
        found = &t->object();
        return false;
    });
    // Activity is judged after the search, on the object found: if the first match is inactive,
    // the result is null.
    return found && (includeInactive || found->activeInHierarchy()) ? found : nullptr;
}

Object* ObjectWorld::Find(std::string_view nameOrPath) const {
    // With a slash the path must start at a root; a plain name matches an active object at any
    // depth.
    if (nameOrPath.find('/') != std::string_view::npos) return FindPath(nameOrPath, false);
    Object* found = nullptr;
    byName_.ForEach(nameOrPath, [&](Object& o) {
        if (!o.activeInHierarchy()) return true;
        found = &o;
        return false;
    });
    return found;
}

}  // namespace platform
