// The desktop's input mappings, without a window: wheel steps as a two-finger pinch, and a
// touch screen's finger events as the frame's touch list.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/backend/sdl/FingerTracker.h"
#include "platform/backend/sdl/WheelPinch.h"

namespace {

using platform::FingerTracker;
using platform::Touch;
using platform::TouchPhase;
using platform::Vec2;
using platform::WheelPinch;

float Distance(const std::vector<Touch>& t) { return (t[1].position - t[0].position).Magnitude(); }
Vec2 Midpoint(const std::vector<Touch>& t) { return (t[0].position + t[1].position) * 0.5f; }

// What a pinch-zoom reads from the touches: the change of finger distance over the frames in
// which two touches are down, after the first (which only records).
struct PinchReader {
    bool pinching = false;
    float previous = 0;
    float totalChange = 0;
    void Frame(const std::vector<Touch>& t) {
        if (t.size() != 2) {
            pinching = false;
            return;
        }
        float d = Distance(t);
        if (pinching) totalChange += d - previous;
        previous = d;
        pinching = true;
    }
};

TEST(WheelPinch, StepsBecomeAPinchAboutTheCursor) {
    struct Case {
        std::vector<float> stepsPerFrame;  // wheel input before each frame
        float expectedChange;              // total change of finger distance the reader sees
    };
    const float k = WheelPinch::kPixelsPerStep;
    const Case cases[] = {
        {{1}, k},                 // wheel up: fingers spread, zoom in
        {{-1}, -k},               // wheel down: fingers close, zoom out
        {{2}, 2 * k},             // two notches in one frame
        {{1, 1, 1}, 3 * k},       // steps during the gesture extend it
        {{0.25f}, 0.25f * k},     // a precise (touchpad) wheel
        {{1, -1}, 0},             // back and forth
        // Far more than the fingers can close in one gesture: nothing is lost, it continues
        // in new gestures.
        {{-20}, -20 * k},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "first steps " << c.stepsPerFrame.front() << ", frames " << c.stepsPerFrame.size());
        WheelPinch pinch;
        PinchReader reader;
        std::vector<Touch> touches;
        const Vec2 cursor{300, 200};
        bool sawBegan = false, sawEnded = false;
        for (size_t frame = 0; frame < 200; ++frame) {
            if (frame < c.stepsPerFrame.size()) pinch.AddWheel(c.stepsPerFrame[frame], cursor);
            pinch.Frame(touches);
            reader.Frame(touches);
            if (touches.empty()) {
                if (!pinch.active() && frame >= c.stepsPerFrame.size()) break;
                continue;
            }
            ASSERT_EQ(touches.size(), 2u);
            EXPECT_EQ(touches[0].phase, touches[1].phase);
            EXPECT_NE(touches[0].fingerId, touches[1].fingerId);
            // The midpoint stays on the cursor, so zooming does not pan the view.
            EXPECT_NEAR(Midpoint(touches).x, cursor.x, 1e-3);
            EXPECT_NEAR(Midpoint(touches).y, cursor.y, 1e-3);
            EXPECT_GE(Distance(touches), WheelPinch::kMinDistance - 1e-3);
            sawBegan |= touches[0].phase == TouchPhase::Began;
            sawEnded |= touches[0].phase == TouchPhase::Ended;
        }
        EXPECT_TRUE(sawBegan);
        EXPECT_TRUE(sawEnded);
        EXPECT_FALSE(pinch.active());
        EXPECT_NEAR(reader.totalChange, c.expectedChange, 1e-2);
    }
}

TEST(WheelPinch, OneNotchRunsBeganMovedEndedOnSuccessiveFrames) {
    WheelPinch pinch;
    std::vector<Touch> t;
    pinch.Frame(t);
    EXPECT_TRUE(t.empty());  // idle without wheel input
    pinch.AddWheel(1, {640, 360});
    std::vector<TouchPhase> phases;
    std::vector<float> distances;
    for (int i = 0; i < 4; ++i) {
        pinch.Frame(t);
        if (t.empty()) break;
        phases.push_back(t[0].phase);
        distances.push_back(Distance(t));
        if (t[0].phase == TouchPhase::Moved) {  // the delta is the movement since the last frame
            EXPECT_NEAR(t[1].deltaPosition.x - t[0].deltaPosition.x, WheelPinch::kPixelsPerStep, 1e-3);
        }
    }
    EXPECT_EQ(phases, (std::vector<TouchPhase>{TouchPhase::Began, TouchPhase::Moved, TouchPhase::Ended}));
    EXPECT_FLOAT_EQ(distances[1] - distances[0], WheelPinch::kPixelsPerStep);
    EXPECT_FLOAT_EQ(distances[2], distances[1]);  // lifting does not move the fingers
}

TEST(FingerTracker, ReportsPhasesDeltasAndSmallIds) {
    FingerTracker f;
    std::vector<Touch> t;
    f.Down(9001, {10, 10});
    f.Down(42, {100, 100});
    f.Frame(t);
    ASSERT_EQ(t.size(), 2u);
    EXPECT_EQ(t[0].fingerId, 0);
    EXPECT_EQ(t[1].fingerId, 1);
    EXPECT_EQ(t[0].phase, TouchPhase::Began);

    f.Move(9001, {15, 30});
    f.Frame(t);
    EXPECT_EQ(t[0].phase, TouchPhase::Moved);
    EXPECT_EQ(t[0].deltaPosition, (Vec2{5, 20}));
    EXPECT_EQ(t[1].phase, TouchPhase::Stationary);
    EXPECT_EQ(t[1].deltaPosition, (Vec2{0, 0}));

    f.Up(9001, {20, 30});
    f.Frame(t);
    ASSERT_EQ(t.size(), 2u);
    EXPECT_EQ(t[0].phase, TouchPhase::Ended);
    EXPECT_EQ(t[0].position, (Vec2{20, 30}));
    f.Frame(t);
    ASSERT_EQ(t.size(), 1u);  // the lifted finger is gone; the other keeps its id
    EXPECT_EQ(t[0].fingerId, 1);

    // A quick tap within one frame is still seen: Began, then Ended. It takes the free id 0.
    f.Down(7, {50, 50});
    f.Up(7, {50, 50});
    f.Frame(t);
    ASSERT_EQ(t.size(), 2u);
    EXPECT_EQ(t[1].fingerId, 0);
    EXPECT_EQ(t[1].phase, TouchPhase::Began);
    f.Frame(t);
    EXPECT_EQ(t[1].phase, TouchPhase::Ended);

    f.CancelAll();
    f.Frame(t);
    ASSERT_EQ(t.size(), 1u);
    EXPECT_EQ(t[0].phase, TouchPhase::Canceled);
    f.Frame(t);
    EXPECT_TRUE(t.empty());
    EXPECT_TRUE(f.empty());
}

}  // namespace
