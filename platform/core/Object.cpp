/*
 * Objects change their own flags, labels and component list here, and an object that is in the
 * world then tells the world, so that lifecycle calls and lookups follow. While inWorld_ is false
 * the same changes stay within the tree, so one still being built runs no callbacks. The static
 * helpers go through Engine::Current(), so game code needs no engine at hand.
 */
#include "platform/core/Object.h"

#include <ostream>

#include "platform/core/Component.h"
#include "platform/core/Engine.h"
#include "platform/io/Template.h"

namespace platform {

Object::Object(Engine& engine, std::string n)
    : tag(*this, {}), name(*this, std::move(n)), engine_(engine), transform_(*this) {}

Object::~Object() {
    // Handles read as none before anything of the object goes away.
    Invalidate();
    // With the back pointers cleared first, a component destructor sees a null object_ instead of
    // an object half taken down.
    for (auto& c : components_) c->object_ = nullptr;
    components_.clear();
}

void Object::UpdateActiveInHierarchy(bool parentActive) {
    bool now = parentActive && activeSelf_;
    // An unchanged flag means nothing below changes either, so the walk stops: a child switched
    // off itself keeps its whole subtree as it was.
    if (now == activeInHierarchy_) return;
    activeInHierarchy_ = now;
    for (Transform* c : transform_.children()) c->object().UpdateActiveInHierarchy(now);
}

void Object::SetActive(bool active) {
    if (activeSelf_ == active) return;
    bool before = activeInHierarchy_;
    activeSelf_ = active;
    Transform* p = transform_.parent();
    UpdateActiveInHierarchy(p ? p->object().activeInHierarchy() : true);
    // Under an inactive parent only activeSelf_ flips; the effective flag stays false and no
    // lifecycle call is made.
    if (inWorld_ && before != activeInHierarchy_) engine_.world().OnActiveChanged(*this, activeInHierarchy_);
}

Component* Object::Attach(std::unique_ptr<Component> c) {
    Component* raw = c.get();
    raw->object_ = this;
    components_.push_back(std::move(c));
    ++componentsVersion_;
    // Comes after the push, since Awake may run inside this call and look the component up on its
    // object.
    if (inWorld_) engine_.world().OnAttached(raw);
    return raw;
}

ObjectLabel& ObjectLabel::Assign(std::string value) {
    if (value == str()) return *this;
    if (owner_ && owner_->inWorld_ && !owner_->freed_) {
        // The old text is kept because the world files objects by label and needs it to find the
        // entry to remove.
        std::string before = std::move(static_cast<std::string&>(*this));
        static_cast<std::string&>(*this) = std::move(value);
        owner_->engine_.world().OnRelabeled(*owner_, this == &owner_->tag, before);
    } else {
        static_cast<std::string&>(*this) = std::move(value);
    }
    return *this;
}

void PrintTo(const ObjectLabel& label, std::ostream* out) { *out << '"' << label.str() << '"'; }

std::string Object::Path() const {
    std::string p = name;
    // Ancestors are put in front, so the walk upwards still reads root first.
    for (const Transform* t = transform_.parent(); t; t = t->parent()) p = t->object().name + "/" + p;
    return p;
}

Object* Object::Create(std::string n, Transform* parent) { return Engine::Current().CreateObject(std::move(n), parent); }
namespace {
// Game code places templates it loaded itself: a broken one is reported here, and it gets none.
Object* InstantiateOrReport(const Template& tmpl, const Vec3* position, Transform* parent) {
    Engine& engine = Engine::Current();
    auto built = engine.Instantiate(tmpl, position, parent);
    if (built) return *built;
    engine.crashReporter().LogException("template '" + tmpl.path + "' could not be instantiated: " + built.error());
    return nullptr;
}
}  // namespace

Object* Object::Instantiate(const Template& tmpl, Vec3 position, Transform* parent) {
    return InstantiateOrReport(tmpl, &position, parent);
}
Object* Object::Instantiate(const Template& tmpl, Transform* parent) { return InstantiateOrReport(tmpl, nullptr, parent); }
Status Object::ReadTemplateFields(const Template& tmpl, Component& into) {
    return Engine::Current().sceneBuilder().ReadRootComponent(tmpl, into);
}
void Object::Destroy(Object* obj, float delay) { Engine::Current().Destroy(obj, delay); }
void Object::Destroy(Component* component) { Engine::Current().Destroy(component); }
void Object::DontDestroyOnLoad(Object* obj) { Engine::Current().DontDestroyOnLoad(obj); }
Object* Object::FindWithTag(std::string_view t) { return Engine::Current().world().FindWithTag(t); }
void Object::FindObjectsWithTag(std::string_view t, std::vector<Object*>& out) {
    Engine::Current().world().FindObjectsWithTag(t, out);
}
Object* Object::Find(std::string_view nameOrPath) { return Engine::Current().world().Find(nameOrPath); }

}  // namespace platform
