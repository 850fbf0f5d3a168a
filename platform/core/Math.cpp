/*
 * Turns six or eight hex digits into a colour with channels 0..1, writing the result only on
 * success.
 */
#include "platform/core/Math.h"

#include <charconv>

namespace platform {

bool ParseHexColor(std::string_view hex, Color& out) {
    if (hex.size() != 6 && hex.size() != 8) return false;
    // Alpha stays 1 for six digits; "80" becomes 128 / 255.
    float parts[4] = {1, 1, 1, 1};
    for (size_t i = 0; i * 2 < hex.size(); ++i) {
        unsigned v = 0;
        auto r = std::from_chars(hex.data() + i * 2, hex.data() + i * 2 + 2, v, 16);
        if (r.ec != std::errc() || r.ptr != hex.data() + i * 2 + 2) return false;
        parts[i] = float(v) / 255.0f;
    }
    out = {parts[0], parts[1], parts[2], parts[3]};
    return true;
}

}  // namespace platform
