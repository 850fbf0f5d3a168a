#pragma once
#include "platform/core/Math.h"

namespace platform {

// How a button shows its state on its graphics.
struct ButtonLook {
    // Pressed: the button and everything on it darken.
    static constexpr Color kPressedTint{0.7f, 0.7f, 0.7f, 1};
    // Not interactable: only the button's own image dims, keeping its hue, so colours the game
    // gives it (and whatever lies on it) still read as they are.
    static constexpr Color kDisabledTint{0.55f, 0.55f, 0.55f, 0.85f};
};

}  // namespace platform
