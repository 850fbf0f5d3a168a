#pragma once
#include <array>
#include <vector>

#include "platform/core/EngineModule.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/input/Input.h"

namespace platform {

class Engine;
class Object;
class Component;

struct PointerHit {
    Object* object = nullptr;  // the object that takes the events
    bool isUI = false;
};

// The engine's input: the state the backend fills and game code reads, and the dispatch of the
// frame's queued pointer events before Update: to the topmost interface element that takes
// raycasts, else to the topmost world object whose collider holds the point, else to the
// scene's pointer catcher.
class InputDispatcher : public EngineModule {
public:
    // The engine's dispatcher; one is installed when there is none.
    static InputDispatcher& Of(Engine& engine);

    InputState& state() { return state_; }
    // The component that takes pointer events nobody else took (the battle camera); none to clear.
    void SetPointerCatcher(Component* catcher) { catcher_ = catcher; }
    void Dispatch(Engine& engine);
    void BeforeUpdate(Engine& engine) override { Dispatch(engine); }

private:
    struct PointerTrack {
        int pointerId = 0;
        Ref<Object> target;
        bool isUI = false;
        Vec2 pressPosition;
        Vec2 lastPosition;
        bool down = false;
    };
    PointerTrack& TrackOf(int pointerId);

    InputState state_;
    std::vector<PointerEvent> events_;  // the frame's events being dispatched
    std::array<PointerTrack, 16> tracks_;
    Ref<Component> catcher_;
};

// The engine's input state (through its dispatcher).
InputState& InputOf(Engine& engine);
// Delivers the queued pointer events now.
void DispatchPointerEvents(Engine& engine);
// What a press at a screen point would reach.
PointerHit HitTest(Engine& engine, Vec2 screen);
// The component that takes pointer events nobody else took (the battle camera); none to clear.
void SetPointerCatcher(Engine& engine, Component* catcher);
// Screen rectangle (pixels, lower-left origin) of an interface object; false if it is not
// under a canvas.
bool ScreenRectOf(Engine& engine, const Object& uiObject, Rect& out);

}  // namespace platform
