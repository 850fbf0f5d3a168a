/*
 * Finds a sprite's pixel size without decoding the picture: a PNG has it at fixed header offsets,
 * an SVG in attributes found by text search.
 */
#include "platform/render/Sprite.h"

#include <cstdlib>
#include <regex>

#include "platform/io/Files.h"

namespace platform {

namespace {
// The caller makes sure that four bytes exist from at. The cast to uint8_t keeps bytes of 0x80 and
// up from sign-extending where char is signed; 00 00 01 02 gives 258.
uint32_t BigEndian32(const std::string& s, size_t at) {
    return (uint32_t(uint8_t(s[at])) << 24) | (uint32_t(uint8_t(s[at + 1])) << 16) | (uint32_t(uint8_t(s[at + 2])) << 8) |
           uint32_t(uint8_t(s[at + 3]));
}
}  // namespace

Status Sprite::LoadFrom() {
    auto bytes = ReadContent();
    if (!bytes) return Status::FailAs(bytes);
    if (file.extension() == ".png") {
        // 24 bytes reach just past the width at 16 and the height at 20.
        if (bytes->size() < 24 || bytes->compare(1, 3, "PNG") != 0) return Status::Fail("not a PNG file");
        pixelWidth = float(BigEndian32(*bytes, 16));
        pixelHeight = float(BigEndian32(*bytes, 20));
        return {};
    }
    // SVG: the root element's width and height, else its viewBox.
    std::smatch m;
    static const std::regex kWidth(R"(<svg[^>]*?\swidth\s*=\s*["']([0-9.]+))");
    static const std::regex kHeight(R"(<svg[^>]*?\sheight\s*=\s*["']([0-9.]+))");
    static const std::regex kViewBox(R"(viewBox\s*=\s*["']\s*[-0-9.]+[\s,]+[-0-9.]+[\s,]+([0-9.]+)[\s,]+([0-9.]+))");
    if (std::regex_search(*bytes, m, kWidth)) pixelWidth = std::strtof(m[1].str().c_str(), nullptr);
    if (std::regex_search(*bytes, m, kHeight)) pixelHeight = std::strtof(m[1].str().c_str(), nullptr);
    // One missing side is enough to take both from the viewBox: width 50 without a height and a
    // viewBox of 0 0 100 80 gives 100 by 80.
    if ((pixelWidth <= 0 || pixelHeight <= 0) && std::regex_search(*bytes, m, kViewBox)) {
        pixelWidth = std::strtof(m[1].str().c_str(), nullptr);
        pixelHeight = std::strtof(m[2].str().c_str(), nullptr);
    }
    if (pixelWidth <= 0 || pixelHeight <= 0) return Status::Fail("SVG without a size");
    return {};
}

}  // namespace platform
