#pragma once
#include <cstdint>
#include <vector>

#include "platform/core/Math.h"
#include "platform/input/Input.h"

namespace platform {

// Gathers a touch screen's finger events between frames into the frame's touch list, the way a
// phone reports them: small finger ids (the lowest free one), a phase per finger and the
// movement since the previous frame. A finger lifted within the frame it touched down is
// reported Began, then Ended on the next frame, so no press goes unseen.
class FingerTracker {
public:
    void Down(int64_t deviceFinger, Vec2 position);
    void Move(int64_t deviceFinger, Vec2 position);
    void Up(int64_t deviceFinger, Vec2 position);
    // Every finger ends, e.g. when the window loses focus.
    void CancelAll();
    // The touches of the next frame; fingers reported Ended are forgotten afterwards.
    void Frame(std::vector<Touch>& out);
    bool empty() const { return fingers_.empty(); }

private:
    struct Finger {
        int64_t deviceFinger;
        int fingerId;
        Vec2 position;
        Vec2 reported;  // position at the last frame
        bool reportedBegan = false;
        bool moved = false;
        bool lifted = false;
        bool canceled = false;
    };
    Finger* FindFinger(int64_t deviceFinger);
    std::vector<Finger> fingers_;
};

}  // namespace platform
