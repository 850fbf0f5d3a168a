#pragma once
#include <string>
#include <vector>

#include "platform/ui/Font.h"
#include "platform/ui/Graphic.h"

namespace platform {

enum class TextAlignment { TopLeft, Top, TopRight, Left, Center, Right, BottomLeft, Bottom, BottomRight };

// A rich-text label: <color=#RRGGBB>..</color> tags colour parts of the text.
class Text : public Graphic {
public:
    Text() { raycastTarget = false; }
    std::string text;
    const Font* font = nullptr;
    float fontSize = 36;
    float lineSpacing = 0;       // adjustment, in hundredths of the font size
    float characterSpacing = 0;  // adjustment, in hundredths of an em
    TextAlignment alignment = TextAlignment::Center;
    bool richText = true;
    bool wordWrap = true;

    struct Run {
        std::string text;
        Color color;
    };
    // The text split into runs of one colour, tags removed.
    std::vector<Run> Runs() const;
    // The text without its tags.
    std::string PlainText() const;
};

}  // namespace platform
