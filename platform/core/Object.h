#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/ObjectLabel.h"
#include "platform/core/Ref.h"
#include "platform/core/Transform.h"
#include "platform/io/Result.h"

namespace platform {

class Component;
class Engine;
class Scene;
struct Template;

// An object of a scene: name, tag, active flag, a transform and the components it owns.
class Object : public Handled {
public:
    Object(Engine& engine, std::string name);
    ~Object() override;

    // Assigning either keeps the lookups by name and tag current.
    ObjectLabel tag;  // first: every contact compares it
    ObjectLabel name;

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }
    Engine& engine() const { return engine_; }
    Scene* scene() const { return scene_; }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    // Activation runs the creation, enable and disable calls of the affected components.
    void SetActive(bool active);
    bool CompareTag(std::string_view t) const { return tag == t; }
    bool isDestroying() const { return destroying_; }
    // Goes up whenever any object starts being destroyed: a list that knew none of its objects
    // was, and got no new members, need not look at them again while it holds.
    static uint64_t destroyingMarks() { return destroyingMarks_; }

    template <class T, class... Args>
    T* AddComponent(Args&&... args) {
        auto c = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = c.get();
        raw->template NoteBaseCallbacksOf<T>();
        Attach(std::move(c));
        return raw;
    }
    // Adds a component made elsewhere (the component registry's factories).
    Component* Attach(std::unique_ptr<Component> c);

    template <class T>
    T* GetComponent() const {
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }
    template <class T>
    void GetComponents(std::vector<T*>& out) const {
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    }
    // Depth first, this object first. Inactive descendants only when includeInactive.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_) return nullptr;
        if (auto* t = GetComponent<T>()) return t;
        for (Transform* child : transform_.children())
            if (auto* t = child->object().GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T>
    void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_) return;
        GetComponents(out);
        for (Transform* child : transform_.children()) child->object().GetComponentsInChildren<T>(out, includeInactive);
    }
    template <class T>
    T* GetComponentInParent() const {
        for (const Object* o = this; o; o = o->transform_.parent() ? &o->transform_.parent()->object() : nullptr)
            if (auto* t = o->GetComponent<T>()) return t;
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
    // Changes whenever a component joins or leaves the list, so a component found once can be
    // kept until then.
    uint32_t componentsVersion() const { return componentsVersion_; }

    // Path from the scene root, e.g. "Canvas/MenuPanel/StartBattle".
    std::string Path() const;

    // Engine-wide helpers, the usual entry points of game code.
    static Object* Create(std::string name, Transform* parent = nullptr);
    static Object* Instantiate(const Template& tmpl, Vec3 position, Transform* parent = nullptr);
    static Object* Instantiate(const Template& tmpl, Transform* parent = nullptr);
    // Sets on `into` what the template's root gives its component of that type, without
    // building the template (SceneBuilder::ReadRootComponent); fails when it gives none or a
    // value does not fit.
    static Status ReadTemplateFields(const Template& tmpl, Component& into);
    static void Destroy(Object* obj, float delaySeconds = 0);
    static void Destroy(Component* component);
    static void DontDestroyOnLoad(Object* obj);
    // Active objects only, as a designer expects.
    static Object* FindWithTag(std::string_view tag);
    static void FindObjectsWithTag(std::string_view tag, std::vector<Object*>& out);
    static Object* Find(std::string_view nameOrPath);

private:
    friend class ObjectWorld;
    friend class SceneBuilder;
    friend class Transform;
    friend class ObjectLabel;
    static constexpr uint32_t kNoSlot = 0xffffffffu;
    void UpdateActiveInHierarchy(bool parentActive);

    // What a frame reads of every object comes first, and the transform starts a cache line.
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;
    bool destroying_ = false;
    bool inWorld_ = false;  // false while a scene or template is still being built
    bool freed_ = false;    // destroyed; the memory goes when the world is compacted
    bool removing_ = false;  // in the destroy batch being run
    bool componentSweep_ = false;  // has destroyed components still in its list
    bool childSweep_ = false;      // has destroyed children still in its list
    uint32_t componentsVersion_ = 0;
    Engine& engine_;
    alignas(kCacheLine) Transform transform_;
    std::vector<std::unique_ptr<Component>> components_;
    Scene* scene_ = nullptr;
    inline static uint64_t destroyingMarks_ = 0;
    // Places in the world's lists (see ObjectWorld).
    uint32_t ownedIndex_ = kNoSlot;
    uint32_t worldIndex_ = kNoSlot;
    uint32_t nameSlot_ = kNoSlot;
    uint32_t tagSlot_ = kNoSlot;
    uint64_t worldOrder_ = 0;  // when it entered the world
};

}  // namespace platform
