#pragma once
#include "platform/core/Math.h"

namespace platform {

class Engine;
class Object;
class Component;

struct PointerHit {
    Object* object = nullptr;  // the object that takes the events
    bool isUI = false;
};

// Delivers the frame's queued pointer events: to the topmost interface element that takes
// raycasts, else to the topmost world object whose collider holds the point, else to the
// scene's pointer catcher.
void DispatchPointerEvents(Engine& engine);
// What a press at a screen point would reach.
PointerHit HitTest(Engine& engine, Vec2 screen);
// The component that takes pointer events nobody else took (the battle camera); none to clear.
void SetPointerCatcher(Engine& engine, Component* catcher);
// Screen rectangle (pixels, lower-left origin) of an interface object; false if it is not
// under a canvas.
bool ScreenRectOf(Engine& engine, const Object& uiObject, Rect& out);

}  // namespace platform
