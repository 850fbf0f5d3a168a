#pragma once
#include "platform/core/Component.h"
#include "platform/core/Engine.h"
#include "platform/core/Math.h"

namespace platform {

// Root of an interface tree. Its rectangle follows the screen: the reference resolution is
// scaled to the window, blending width and height matching by matchWidthOrHeight.
//
// A world-space canvas (renderMode WorldSpace) lays its tree out in the world instead, for
// things that float over the battle field such as HP bars: the transform position of each of
// its children is where that child's rectangle pivot sits (world units), rectangle sizes are
// canvas units of worldUnitsPerCanvasUnit world units, and deeper descendants are anchored
// inside their parents as usual. It is drawn with the world through the main camera, under
// every screen canvas, and takes no pointer raycasts.
class Canvas : public Component {
public:
    enum class RenderMode { ScreenSpaceOverlay, WorldSpace };

    Vec2 referenceResolution{1920, 1080};
    float matchWidthOrHeight = 0.5f;
    // The interface keeps the reference resolution's shape whatever the window: scaled to fit
    // inside it and centred (matchWidthOrHeight is then unused). A layout made for the reference
    // rectangle can then be neither cut off nor squeezed; the world around it fills the window.
    bool keepAspect = false;
    int sortingOrder = 0;
    RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
    float worldUnitsPerCanvasUnit = 0.01f;

    bool isWorldSpace() const { return renderMode == RenderMode::WorldSpace; }

    // Canvas units to screen pixels (through the main camera for a world-space canvas).
    float ScaleFactor(Vec2 screen) const;
    // Where the canvas rectangle lies on the screen (pixels, lower-left origin).
    Rect ScreenArea(Vec2 screen) const;
    // Sizes the canvas rectangle to the screen; the engine calls it before layout use. A
    // world-space canvas keeps its own rectangle.
    void FitToScreen(Vec2 screen);
    // Screen rectangle (pixels, lower-left origin) of a transform under this canvas.
    Rect ScreenRect(const Transform& t, Vec2 screen);
    // Whether t is a layer over the whole window rather than the canvas's rectangle: on a
    // canvas of fixed shape, a child stretched over the canvas whose image is a backdrop
    // picture (Envelope) or a plain colour (a dialog's dimming cover). Such a layer is drawn,
    // measured and hit over the whole window, margins included.
    bool FillsWindow(const Transform& t) const;
    // World rectangle (world units, lower-left corner) of a transform under this world-space canvas.
    Rect WorldRect(const Transform& t) const;

    // The canvas follows the screen from its creation on, so layout code that reads
    // rectangles sees the real sizes.
    void Awake() override { FitToScreen(engine().screenSize()); }
    void Update() override { FitToScreen(engine().screenSize()); }
};

// Registers the canvas's "renderMode" and "worldUnitsPerCanvasUnit" data fields. App calls it
// before the first scene is built; calling it again does nothing.

}  // namespace platform
