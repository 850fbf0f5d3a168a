/*
 * Keeps one process-wide table of component types, owned by name and indexed by C++ type, so that
 * data can look a type up by its name and a live component by its class.
 */
#include "platform/core/Registry.h"

namespace platform {

ComponentRegistry& ComponentRegistry::Get() {
    static ComponentRegistry registry;
    return registry;
}

ComponentTypeInfo& ComponentRegistry::Add(std::string name, std::type_index type) {
    auto& slot = byName_[name];
    // Registering a name again reuses its entry, so pointers handed out by Find stay valid and
    // fields already described remain.
    if (!slot) slot = std::make_unique<ComponentTypeInfo>();
    slot->name = std::move(name);
    slot->type = type;
    byType_[type] = slot.get();
    return *slot;
}

const ComponentTypeInfo* ComponentRegistry::Find(std::string_view name) const {
    auto it = byName_.find(name);
    return it == byName_.end() ? nullptr : it->second.get();
}

const ComponentTypeInfo* ComponentRegistry::Find(std::type_index type) const {
    auto it = byType_.find(type);
    return it == byType_.end() ? nullptr : it->second;
}

bool ComponentRegistry::Invoke(Component& c, std::string_view operation) const {
    const ComponentTypeInfo* info = FindFor(c);
    if (!info) return false;
    auto it = info->operations.find(operation);
    if (it == info->operations.end()) return false;
    it->second(c);
    return true;
}

}  // namespace platform
