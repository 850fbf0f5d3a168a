#include "platform/core/Registry.h"

namespace platform {

ComponentRegistry& ComponentRegistry::Get() {
    static ComponentRegistry registry;
    return registry;
}

ComponentTypeInfo& ComponentRegistry::Add(std::string name, std::type_index type) {
    auto& slot = byName_[name];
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

std::string FieldCodec<Color>::Read(const Json& j, LoadContext&, Color& out) {
    if (j.is_string()) {
        std::string s = j.get<std::string>();
        if (s.empty() || s[0] != '#' || !ParseHexColor(std::string_view(s).substr(1), out))
            return "expected \"#RRGGBB\" or \"#RRGGBBAA\", not \"" + s + "\"";
        return {};
    }
    if (j.is_array() && (j.size() == 3 || j.size() == 4)) {
        float parts[4] = {1, 1, 1, 1};
        for (size_t i = 0; i < j.size(); ++i) {
            if (!j[i].is_number()) return "expected numbers";
            parts[i] = j[i].get<float>();
        }
        out = {parts[0], parts[1], parts[2], parts[3]};
        return {};
    }
    return "expected a colour";
}

}  // namespace platform
