#pragma once
#include <vector>

#include "platform/core/Math.h"
#include "platform/input/Input.h"

namespace platform {

// Turns mouse-wheel steps into a two-finger pinch centred on the cursor, so that code written
// for touch screens zooms on the desktop too. A gesture is Began (fingers placed, nothing moves)
// → Moved (the distance changes by the steps gathered since) → Ended, one frame each; steps that
// arrive while it runs extend it with further Moved frames; a frame without touches separates
// two gestures. Wheel up spreads the fingers (zoom
// in), wheel down brings them together (zoom out).
class WheelPinch {
public:
    static constexpr float kStartDistance = 400;   // pixels between the fingers at Began
    static constexpr float kPixelsPerStep = 50;    // change of distance per wheel notch
    static constexpr float kMinDistance = 20;      // the fingers never meet
    static constexpr int kFirstFingerId = 0;

    // steps > 0: wheel turned away from the player.
    void AddWheel(float steps, Vec2 cursor);
    // The synthesized touches of the next frame (none when idle); advances the gesture.
    void Frame(std::vector<Touch>& out);
    bool active() const { return stage_ != Stage::Idle || pendingSteps_ != 0; }

private:
    // Lifted: one frame without touches after Ended, so that a reader never takes the next
    // gesture's Began for a jump of the previous one.
    enum class Stage { Idle, Pinching, Lifted };
    void Emit(std::vector<Touch>& out, TouchPhase phase, float previousDistance) const;

    Stage stage_ = Stage::Idle;
    float pendingSteps_ = 0;
    Vec2 cursor_;
    Vec2 center_;
    float distance_ = kStartDistance;
};

}  // namespace platform
