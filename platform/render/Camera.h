#pragma once
#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace platform {

// Orthographic camera looking along +z; it sees orthographicSize world units above and
// below its position, and aspect times that to the sides.
class Camera : public Component {
public:
    float orthographicSize = 5;
    Color backgroundColor{0.1f, 0.1f, 0.15f, 1};
    int depth = 0;

    // Width over height of the screen the camera draws to.
    float aspect() const;
    Vec3 ScreenToWorldPoint(Vec3 screen) const;
    Vec3 WorldToScreenPoint(Vec3 world) const;
    // The visible world rectangle.
    Rect WorldView() const;

    // The scene's main camera: the active one tagged "MainCamera", else the first active one.
    static Camera* main();
};

}  // namespace platform
