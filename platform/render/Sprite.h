#pragma once
#include "platform/core/Math.h"
#include "platform/io/Asset.h"

namespace platform {

// A sprite image (SVG or PNG). Headless, only its size is known; the desktop backend decodes it.
struct Sprite : Asset {
    static constexpr std::string_view kExtensions[] = {".svg", ".png"};
    float pixelWidth = 0;
    float pixelHeight = 0;
    float pixelsPerUnit = 100;
    Vec2 worldSize() const { return {pixelWidth / pixelsPerUnit, pixelHeight / pixelsPerUnit}; }
    Status LoadFrom();
};

}  // namespace platform
