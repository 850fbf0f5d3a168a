#pragma once
#include <string>
#include <string_view>

#include "platform/io/Asset.h"
#include "platform/io/Json.h"

namespace platform {

// An object template ("Prefabs/..."): the data of one object tree, built on instantiation.
struct Template : Asset {
    static constexpr std::string_view kExtensions[] = {".json"};
    Json data;
    bool LoadFrom(std::string& error);
};

}  // namespace platform
