/*
 * Turns shader property names into integer ids and keeps float values under such ids in a small
 * array searched from the front.
 */
#include "platform/render/SpriteRenderer.h"

#include <cmath>
#include <map>
#include <string>

namespace platform {

int Shader::PropertyToID(std::string_view name) {
    static std::map<std::string, int, std::less<>> ids;
    auto it = ids.find(name);
    if (it != ids.end()) return it->second;
    // Ids count from 1 in order of first use, so they can differ between runs and must not be
    // saved.
    int id = static_cast<int>(ids.size()) + 1;
    ids.emplace(std::string(name), id);
    return id;
}

void MaterialPropertyBlock::SetFloat(int id, float value) {
    for (int i = 0; i < count_; ++i)
        if (ids_[size_t(i)] == id) {
            values_[size_t(i)] = value;
            return;
        }
    // A full block ignores a new id; ids it already holds were updated above.
    if (count_ == kMax) return;
    ids_[size_t(count_)] = id;
    values_[size_t(count_)] = value;
    ++count_;
}

float MaterialPropertyBlock::GetFloat(int id, float fallback) const {
    for (int i = 0; i < count_; ++i)
        if (ids_[size_t(i)] == id) return values_[size_t(i)];
    return fallback;
}

}  // namespace platform
