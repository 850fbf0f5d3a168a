#pragma once
#include "platform/io/Asset.h"

namespace platform {

// A font asset: resources/Fonts/<name>.json names a font family, which the desktop backend
// resolves through fontconfig.
struct Font : Asset {
    static constexpr std::string_view kExtensions[] = {".json"};
    std::string family;
    std::string style = "Regular";
    bool LoadFrom(std::string& error);
};

}  // namespace platform
