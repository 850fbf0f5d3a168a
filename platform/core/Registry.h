#pragma once
// The component registry: each component class registers its type name, the fields that
// scene and template data may set, and its named operations (animation events call them).
//
//   static const platform::ComponentType<Unit> kUnitType("Unit", [](auto& t) {
//       t.Field("width", &Unit::width);
//       t.Operation("AttackHit", &Unit::AttackHit);
//   });
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/FieldCodec.h"

namespace platform {

struct ComponentTypeInfo {
    std::string name;
    std::type_index type = typeid(void);
    std::function<std::unique_ptr<Component>()> create;
    // Sets one field from data; returns an error text, empty on success.
    std::map<std::string, std::function<Status(Component&, const Json&, LoadContext&)>, std::less<>> fields;
    std::map<std::string, std::function<void(Component&)>, std::less<>> operations;
};

class ComponentRegistry {
public:
    static ComponentRegistry& Get();
    ComponentTypeInfo& Add(std::string name, std::type_index type);
    const ComponentTypeInfo* Find(std::string_view name) const;
    const ComponentTypeInfo* Find(std::type_index type) const;
    const ComponentTypeInfo* FindFor(const Component& c) const { return Find(std::type_index(typeid(c))); }
    // Runs a named operation of a component; false when its type has no such operation.
    bool Invoke(Component& c, std::string_view operation) const;

private:
    std::map<std::string, std::unique_ptr<ComponentTypeInfo>, std::less<>> byName_;
    std::map<std::type_index, ComponentTypeInfo*> byType_;
};

template <class T>
class ComponentTypeBuilder {
public:
    explicit ComponentTypeBuilder(ComponentTypeInfo& info) : info_(info) {}
    template <class F, class B>
    ComponentTypeBuilder& Field(const std::string& name, F B::*member) {
        static_assert(std::is_base_of_v<B, T>);
        info_.fields[name] = [member](Component& c, const Json& j, LoadContext& ctx) {
            return FieldCodec<F>::Read(j, ctx, static_cast<B&>(static_cast<T&>(c)).*member);
        };
        return *this;
    }
    // A number or vector field whose data is clamped into the range (see ReadInRange).
    template <class F, class B>
    ComponentTypeBuilder& Field(const std::string& name, F B::*member, FieldRange range) {
        static_assert(std::is_base_of_v<B, T>);
        info_.fields[name] = [member, range, field = "component '" + info_.name + "' field '" + name + "'"](
                                 Component& c, const Json& j, LoadContext& ctx) {
            return ReadInRange(j, ctx, static_cast<B&>(static_cast<T&>(c)).*member, range, field);
        };
        return *this;
    }
    ComponentTypeBuilder& Operation(const std::string& name, void (T::*fn)()) {
        info_.operations[name] = [fn](Component& c) { (static_cast<T&>(c).*fn)(); };
        return *this;
    }

private:
    ComponentTypeInfo& info_;
};

template <class T>
class ComponentType {
public:
    explicit ComponentType(std::string name, std::function<void(ComponentTypeBuilder<T>&)> describe = {}) {
        auto& info = ComponentRegistry::Get().Add(std::move(name), std::type_index(typeid(T)));
        info.create = [] {
            auto c = std::make_unique<T>();
            c->template NoteBaseCallbacksOf<T>();
            return std::unique_ptr<Component>(std::move(c));
        };
        ComponentTypeBuilder<T> builder(info);
        if (describe) describe(builder);
    }
};

}  // namespace platform
