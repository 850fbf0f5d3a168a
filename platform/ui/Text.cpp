/*
 * Splits marked-up text into one-colour runs with a stack of colours, closing the run collected so
 * far before each push or pop, while PlainText joins those same runs so that both agree on what
 * counts as a tag.
 */
#include "platform/ui/Text.h"

namespace platform {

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
                    // The label's alpha scales the tag's: 0.5 inside a label at 0.5 gives 0.25.
                    c.a *= color.a;
                    stack.push_back(c);
                    i = end + 1;
                    continue;
                }
                // The bottom entry is the label's own colour and must stay, since flush reads
                // stack.back(). A stray closing tag therefore falls through and is kept as
                // ordinary text.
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
