#include "platform/backend/sdl/WheelPinch.h"

#include <algorithm>

namespace platform {

void WheelPinch::AddWheel(float steps, Vec2 cursor) {
    pendingSteps_ += steps;
    cursor_ = cursor;
}

void WheelPinch::Emit(std::vector<Touch>& out, TouchPhase phase, float previousDistance) const {
    // The fingers lie on a horizontal line through the centre, so the midpoint never moves and
    // the zoom does not pan the view.
    float half = distance_ / 2, previousHalf = previousDistance / 2;
    Touch a{kFirstFingerId, {center_.x - half, center_.y}, {previousHalf - half, 0}, phase};
    Touch b{kFirstFingerId + 1, {center_.x + half, center_.y}, {half - previousHalf, 0}, phase};
    out.push_back(a);
    out.push_back(b);
}

void WheelPinch::Frame(std::vector<Touch>& out) {
    out.clear();
    switch (stage_) {
        case Stage::Idle:
            if (pendingSteps_ == 0) return;
            stage_ = Stage::Pinching;
            center_ = cursor_;
            distance_ = kStartDistance;
            Emit(out, TouchPhase::Began, distance_);
            return;
        case Stage::Pinching: {
            float previous = distance_;
            if (pendingSteps_ == 0 || (pendingSteps_ < 0 && distance_ <= kMinDistance)) {
                // Done, or the fingers have met: lift them; what is left starts a new gesture.
                Emit(out, TouchPhase::Ended, previous);
                stage_ = Stage::Lifted;
                return;
            }
            float wanted = distance_ + pendingSteps_ * kPixelsPerStep;
            distance_ = std::max(kMinDistance, wanted);
            pendingSteps_ = (wanted - distance_) / kPixelsPerStep;
            Emit(out, TouchPhase::Moved, previous);
            return;
        }
        case Stage::Lifted:
            stage_ = Stage::Idle;
            return;
    }
}

}  // namespace platform
