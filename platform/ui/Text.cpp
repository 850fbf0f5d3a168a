#include "platform/ui/Text.h"

#include <charconv>

namespace platform {

namespace {
bool ParseHexColor(std::string_view hex, Color& out) {
    if (hex.size() != 6 && hex.size() != 8) return false;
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
}  // namespace

std::vector<Text::Run> Text::Runs() const {
    std::vector<Run> runs;
    std::vector<Color> stack{color};
    std::string current;
    auto flush = [&] {
        if (!current.empty()) runs.push_back({current, stack.back()});
        current.clear();
    };
    std::string_view s(text);
    size_t i = 0;
    while (i < s.size()) {
        if (richText && s[i] == '<') {
            size_t end = s.find('>', i);
            if (end != std::string_view::npos) {
                std::string_view tag = s.substr(i + 1, end - i - 1);
                Color c;
                if (tag.starts_with("color=#") && ParseHexColor(tag.substr(7), c)) {
                    flush();
                    c.a *= color.a;
                    stack.push_back(c);
                    i = end + 1;
                    continue;
                }
                if (tag == "/color" && stack.size() > 1) {
                    flush();
                    stack.pop_back();
                    i = end + 1;
                    continue;
                }
            }
        }
        current += s[i++];
    }
    flush();
    return runs;
}

std::string Text::PlainText() const {
    std::string out;
    for (const auto& r : Runs()) out += r.text;
    return out;
}

}  // namespace platform
