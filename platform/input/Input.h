#pragma once
#include <cstdint>
#include <vector>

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

// What a pointer handler is told.
struct PointerEventData {
    int pointerId = 0;
    Vec2 position;
    Vec2 delta;
    Vec2 pressPosition;
    Object* pressed = nullptr;   // the object that took the press
    Object* hovered = nullptr;   // the object under the pointer now (UI or world)
};

// Input as the backend delivers it and the game reads it. The backend queues pointer events
// and sets the touch list before each frame; the frame loop dispatches the events.
class InputState {
public:
    // ---- backend side
    void QueuePointer(PointerEventKind kind, Vec2 screen, int pointerId = 0) { queue_.push_back({kind, pointerId, screen}); }
    void SetTouches(const std::vector<Touch>& touches) { touches_ = touches; }
    std::vector<PointerEvent>& queue() { return queue_; }

    // ---- game side
    // Whether the current pointer's press is held (after this frame's events).
    bool GetMouseButton(int button) const { return button == 0 && pressed_; }
    Vec2 mousePosition() const { return pointerPosition_; }
    // Active touches are tracked only while the switch is on; off, only the first is reported.
    bool multiTouchEnabled = false;
    int touchCount() const {
        int n = static_cast<int>(touches_.size());
        return multiTouchEnabled ? n : (n > 0 ? 1 : 0);
    }
    const Touch& GetTouch(int index) const { return touches_.at(static_cast<size_t>(index)); }

    // ---- dispatcher side
    void SetPressed(bool p) { pressed_ = p; }
    void SetPointerPosition(Vec2 p) { pointerPosition_ = p; }

private:
    std::vector<PointerEvent> queue_;
    std::vector<Touch> touches_;
    bool pressed_ = false;
    Vec2 pointerPosition_;
};

// Game-facing entry points.
struct Input {
    static bool GetMouseButton(int button);
    static Vec2 mousePosition();
    static int touchCount();
    static Touch GetTouch(int index);
    static void SetMultiTouchEnabled(bool on);
};

}  // namespace platform
