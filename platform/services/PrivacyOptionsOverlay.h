#pragma once
#include <functional>

namespace platform {

class Engine;
class Object;

// The consent service's privacy options form on this machine: a small overlay on its own canvas,
// drawn above every other canvas and kept across scene loads, with a cover that keeps clicks
// from the screens below and a close button ("PrivacyOptionsForm/Panel/Close"). Nothing leaves
// the machine, so there is nothing to choose; the form tells so and closes.
struct PrivacyOptionsOverlay {
    static constexpr const char* kRootName = "PrivacyOptionsForm";
    static constexpr int kSortingOrder = 30000;

    // Builds the overlay; onClosed runs once, when the close button is clicked, after which
    // the overlay goes at the end of the frame.
    static Object* Open(Engine& engine, std::function<void()> onClosed);
};

}  // namespace platform
