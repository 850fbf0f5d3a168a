#pragma once
#include <cstdint>
#include <vector>

#include "platform/core/Events.h"
#include "platform/core/Math.h"

namespace platform {

class Object;

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;
    Vec2 position;       // screen pixels, origin lower left
    Vec2 deltaPosition;  // since the previous frame
    TouchPhase phase = TouchPhase::Began;
};

enum class PointerEventKind { Down, Move, Up };

struct PointerEvent {
    PointerEventKind kind;
    int pointerId = 0;
    Vec2 position;  // screen pixels, origin lower left
};

// Input as the backend delivers it and the game reads it. The backend queues pointer events
// and sets the touch list before each frame; the input dispatch (InputDispatcher, an engine
// module) delivers the events before Update.
class InputState {
public:
    InputState();

    // ---- backend side
    void QueuePointer(PointerEventKind kind, Vec2 screen, int pointerId = 0) { queue_.push_back({kind, pointerId, screen}); }
    void SetTouches(const std::vector<Touch>& touches) { touches_ = touches; }
    std::vector<PointerEvent>& queue() { return queue_; }

    // ---- game side
    // Whether the press of pointer 0 (the mouse, the first finger) is held, after this frame's events.
    bool GetMouseButton(int button) const { return button == 0 && IsPointerHeld(0); }
    // Whether a pointer's press is held, after this frame's events: a drag by a second finger
    // learns here when that finger lifts.
    bool IsPointerHeld(int pointerId) const;
    Vec2 mousePosition() const { return pointerPosition_; }
    // Active touches are tracked only while the switch is on; off, only the first is reported.
    bool multiTouchEnabled = false;
    int touchCount() const {
        int n = static_cast<int>(touches_.size());
        return multiTouchEnabled ? n : (n > 0 ? 1 : 0);
    }
    const Touch& GetTouch(int index) const { return touches_.at(static_cast<size_t>(index)); }

    // ---- dispatcher side
    void SetPointerHeld(int pointerId, bool held);
    void SetPointerPosition(Vec2 p) { pointerPosition_ = p; }
    // Swaps the queued events out for dispatch; both lists keep their capacity.
    void TakeQueue(std::vector<PointerEvent>& into) {
        into.clear();
        into.swap(queue_);
    }

private:
    std::vector<PointerEvent> queue_;
    std::vector<Touch> touches_;
    std::vector<int> held_;  // ids of the pointers pressed now
    Vec2 pointerPosition_;
};

// Game-facing entry points.
struct Input {
    static bool GetMouseButton(int button);
    static bool IsPointerHeld(int pointerId);
    static Vec2 mousePosition();
    static int touchCount();
    static Touch GetTouch(int index);
    static void SetMultiTouchEnabled(bool on);
};

}  // namespace platform
