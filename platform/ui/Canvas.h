#pragma once
#include "platform/core/Component.h"
#include "platform/core/Engine.h"
#include "platform/core/Math.h"

namespace platform {

// Root of an interface tree. Its rectangle follows the screen: the reference resolution is
// scaled to the window, blending width and height matching by matchWidthOrHeight.
class Canvas : public Component {
public:
    Vec2 referenceResolution{1920, 1080};
    float matchWidthOrHeight = 0.5f;
    int sortingOrder = 0;

    // Canvas units to screen pixels.
    float ScaleFactor(Vec2 screen) const;
    // Sizes the canvas rectangle to the screen; the engine calls it before layout use.
    void FitToScreen(Vec2 screen);
    // Screen rectangle (pixels, lower-left origin) of a transform under this canvas.
    Rect ScreenRect(const Transform& t, Vec2 screen);

    // The canvas follows the screen from its creation on, so layout code that reads
    // rectangles sees the real sizes.
    void Awake() override { FitToScreen(engine().screenSize()); }
    void Update() override { FitToScreen(engine().screenSize()); }
};

}  // namespace platform
