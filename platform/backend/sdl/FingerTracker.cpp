/*
 * Turns finger events into one touch list per frame. Down, Move and Up only change the stored
 * fingers; Frame reports each one with a phase derived from its flags. A lifted finger stays
 * stored until its end has been reported, so a quick tap spans two frames.
 */
#include "platform/backend/sdl/FingerTracker.h"

#include <algorithm>

namespace platform {

// Lifted fingers are passed over, so a device finger that returns within the same frame starts a
// new touch.
FingerTracker::Finger* FingerTracker::FindFinger(int64_t deviceFinger) {
    for (Finger& f : fingers_)
        if (f.deviceFinger == deviceFinger && !f.lifted) return &f;
    return nullptr;
}

void FingerTracker::Down(int64_t deviceFinger, Vec2 position) {
    if (FindFinger(deviceFinger)) {  // a missed up: treat as a move
        Move(deviceFinger, position);
        return;
    }
    // With ids 0 and 2 in use the new finger gets 1.
    int id = 0;
    while (std::any_of(fingers_.begin(), fingers_.end(), [id](const Finger& f) { return f.fingerId == id; })) ++id;
    fingers_.push_back({deviceFinger, id, position, position});
}

void FingerTracker::Move(int64_t deviceFinger, Vec2 position) {
    if (Finger* f = FindFinger(deviceFinger)) {
        f->position = position;
        f->moved = true;
    }
}

void FingerTracker::Up(int64_t deviceFinger, Vec2 position) {
    if (Finger* f = FindFinger(deviceFinger)) {
        f->position = position;
        f->lifted = true;
    }
}

void FingerTracker::CancelAll() {
    for (Finger& f : fingers_) f.lifted = f.canceled = true;
}

void FingerTracker::Frame(std::vector<Touch>& out) {
    out.clear();
    for (Finger& f : fingers_) {
        TouchPhase phase;
        if (!f.reportedBegan) phase = TouchPhase::Began;
        else if (f.lifted) phase = f.canceled ? TouchPhase::Canceled : TouchPhase::Ended;
        else phase = f.moved ? TouchPhase::Moved : TouchPhase::Stationary;
        Vec2 delta = f.reportedBegan ? f.position - f.reported : Vec2{};
        out.push_back({f.fingerId, f.position, delta, phase});
        f.reported = f.position;
        f.moved = false;
        // On the Began frame a lift is left for the next call.
        if (!f.reportedBegan) f.reportedBegan = true;
        else if (f.lifted) f.fingerId = -1;  // reported as ended: forget it
    }
    std::erase_if(fingers_, [](const Finger& f) { return f.fingerId < 0; });
}

}  // namespace platform
