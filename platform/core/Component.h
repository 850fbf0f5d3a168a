#pragma once
#include <cstdint>
#include <string>
#include <type_traits>

#include "platform/core/Object.h"
#include "platform/core/Routine.h"

namespace platform {

class CrashReporter;
struct PointerEventData;
struct Collision2D;

// The one instance of a manager that lives across scene loads, set in its Awake: true when
// `self` is it; a copy that a later scene brings is destroyed and false returned.
template <class T>
bool KeepSingleInstance(Ref<T>& instance, T& self) {
    if (instance && instance.get() != &self) {
        Object::Destroy(&self.object());
        return false;
    }
    instance = &self;
    Object::DontDestroyOnLoad(&self.object());
    return true;
}

// Base of every component. The engine calls the lifecycle methods with the usual meaning:
// Awake when the object is first active, OnEnable/OnDisable with activation, Start once before
// the first frame in which the component is active, then Update, FixedUpdate and LateUpdate.
class Component : public Handled {
public:
    Component() = default;
    ~Component() override = default;

    Object& object() const { return *object_; }
    Transform& transform() const { return object_->transform(); }
    Engine& engine() const { return object_->engine(); }
    const std::string& tag() const { return object_->tag; }

    bool enabled() const { return enabled_; }
    void SetEnabled(bool e);
    bool isActiveAndEnabled() const { return enabled_ && object_ && object_->activeInHierarchy(); }
    bool hasStarted() const { return started_; }
    bool hasAwoken() const { return awoken_; }

    template <class T>
    T* GetComponent() const { return object_->GetComponent<T>(); }

    // Starts a routine owned by this component: it runs up to its first wait at once and ends
    // when this object is destroyed or deactivated.
    RoutineHandle StartCoroutine(Routine routine);
    void StopCoroutine(RoutineHandle& handle);

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    // The base versions tell the engine the type has none: it leaves the update list for good.
    virtual void Update() { lacks_ |= kLacksUpdate; }
    virtual void FixedUpdate() { lacks_ |= kLacksFixedUpdate; }
    virtual void LateUpdate() { lacks_ |= kLacksLateUpdate; }
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

    // Pointer events reach the topmost object under the pointer that takes them.
    virtual bool ReceivesPointerEvents() const { return false; }
    virtual void OnPointerDown(const PointerEventData&) {}
    virtual void OnDrag(const PointerEventData&) {}
    virtual void OnPointerUp(const PointerEventData&) {}
    virtual void OnPointerClick(const PointerEventData&) {}
    // A press on this object's collider.
    virtual void OnMouseDown() {}

    // Contacts between solid colliders, reported at each physics step while they touch.
    // The base version tells the physics that nobody listens here.
    virtual void OnCollisionStay2D(const Collision2D&) { lacks_ |= kLacksCollisionStay; }
    bool lacksCollisionStay() const { return lacks_ & kLacksCollisionStay; }

private:
    friend class Object;
    friend class Engine;
    friend class ObjectWorld;
    friend class RoutineScheduler;
    friend void ReportCallbackError(CrashReporter&, const Component*, const char*, const char*);
    friend class SceneBuilder;
    template <class T>
    friend class ComponentType;
    // Whoever makes a component of type T (AddComponent, the registry's factory) notes the
    // callbacks T leaves to the base, known from the type itself: the component never enters
    // those update lists, not even while its object sleeps before their first call.
    template <class T>
    void NoteBaseCallbacksOf();
    Object* object_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool enableCalled_ = false;  // OnEnable ran without a matching OnDisable
    bool started_ = false;
    bool startQueued_ = false;
    bool destroyed_ = false;
    static constexpr uint8_t kLacksFixedUpdate = 1, kLacksUpdate = 2, kLacksLateUpdate = 4, kLacksCollisionStay = 8;
    uint8_t lacks_ = 0;                    // callbacks found to be the base's (do nothing)
    uint32_t worldIndex_ = 0xffffffffu;    // place in the world's list of components
    uint32_t updateIndex_[3] = {0xffffffffu, 0xffffffffu, 0xffffffffu};  // places in its update lists
    uint32_t firstRoutine_ = 0xffffffffu;  // the scheduler's list of this component's routines
};

template <class T>
void Component::NoteBaseCallbacksOf() {
    // A callback named through T that is still the base's member was not declared below it. A
    // name T hides or keeps out of reach counts as its own, to be found at its first call.
    if constexpr (requires { &T::Update; })
        if constexpr (std::is_same_v<decltype(&T::Update), void (Component::*)()>) lacks_ |= kLacksUpdate;
    if constexpr (requires { &T::FixedUpdate; })
        if constexpr (std::is_same_v<decltype(&T::FixedUpdate), void (Component::*)()>) lacks_ |= kLacksFixedUpdate;
    if constexpr (requires { &T::LateUpdate; })
        if constexpr (std::is_same_v<decltype(&T::LateUpdate), void (Component::*)()>) lacks_ |= kLacksLateUpdate;
    if constexpr (requires { &T::OnCollisionStay2D; })
        if constexpr (std::is_same_v<decltype(&T::OnCollisionStay2D), void (Component::*)(const Collision2D&)>)
            lacks_ |= kLacksCollisionStay;
}

// Reports an exception that escaped a callback of c (none: of the engine itself), naming the
// component and its object; fatal when the reporter says uncaught exceptions are.
void ReportCallbackError(CrashReporter& reports, const Component* c, const char* what, const char* message);

}  // namespace platform
