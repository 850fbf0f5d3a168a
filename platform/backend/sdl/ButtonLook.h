#pragma once
#include "platform/core/Math.h"

namespace platform {

// How a button shows its state on its graphics (and those under it).
struct ButtonLook {
    static constexpr Color kPressedTint{0.7f, 0.7f, 0.7f, 1};
    // Not interactable: most of the colour gone and a little darker, but as opaque as before so
    // that its label stays readable against it.
    static Color Greyed(Color c) {
        float grey = 0.3f * c.r + 0.59f * c.g + 0.11f * c.b;
        auto toward = [grey](float v) { return (v + (grey - v) * 0.85f) * 0.8f; };
        return {toward(c.r), toward(c.g), toward(c.b), c.a};
    }
};

}  // namespace platform
