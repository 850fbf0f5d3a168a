#pragma once
#include "platform/io/Asset.h"

namespace platform {

// A font asset: resources/Fonts/<name>.json names a font family, which the desktop backend
// resolves through fontconfig.
struct Font : Asset {
    static constexpr std::string_view kExtensions[] = {".json"};
    std::string family;
    std::string style = "Regular";
    // Distance between baselines in ems; 0 keeps the face's own. A tall line lets a text's
    // negative line spacing tighten lines without their glyphs running into each other.
    float lineHeight = 0;
    // Added to every text's character spacing, in hundredths of an em: with lineHeight, it lets
    // two assets of one face set texts alike although their texts' spacings differ.
    float tracking = 0;
    Status LoadFrom();
};

}  // namespace platform
