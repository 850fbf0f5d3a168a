#pragma once
#include <functional>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace platform {

class Text;

// Sizes a dialog to the text it shows: the panel becomes as wide as the text's longest line
// and as tall as its lines, plus what surrounds the text in the panel (title, buttons,
// margins), kept within the given bounds. The text's rectangle is expected to stretch with
// the panel, its neighbours to be anchored to the panel's edges. Without a backend that
// measures texts (headless), the panel keeps its size from the scene.
class FitToText : public Component {
public:
    std::string text;  // name of the child whose text is fitted
    float minWidth = 0, maxWidth = 1e6f;
    float minHeight = 0, maxHeight = 1e6f;

    // The size of a text laid out in a rectangle of that width, in pixels at that canvas
    // scale (width in pixels too); set by a backend that draws texts.
    using Measure = std::function<Vec2(const Text&, float width, float scale)>;
    static Measure measure;

    // Resizes the panel now; also done when it is shown and after every frame's updates.
    void Fit();
    void OnEnable() override { Fit(); }
    void LateUpdate() override { Fit(); }
};

}  // namespace platform
