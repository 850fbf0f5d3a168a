/*
 * Moves an orthographic camera from two sources of input: pointer events drive the drag, while
 * Update polls the touches for the pinch. OnPointerDown records where the press and the camera
 * were, OnDrag derives each new position from those two, and OnPointerUp ends the drag. The two
 * meet in isPinching and in the grid manager's flags: a unit drag stops the pinch and refuses new
 * presses, and a pinch cancels a drag.
 */
#include "CameraController.h"

#include <cmath>

#include "GridManager.h"
#include "platform/EntryPoints.h"
#include "platform/core/Engine.h"
#include "platform/core/Registry.h"
#include "platform/input/Input.h"
#include "platform/input/InputDispatcher.h"
#include "platform/io/Preferences.h"

using namespace platform;

namespace {

const ComponentType<CameraController> kCameraControllerType("CameraController",
                                                            [](auto& t) { t.Field("cam", &CameraController::cam); });

bool Finite(Vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

}  // namespace

// A drag counts as long from 2% of the screen height, 21.6 pixels at a height of 1080; without a
// current engine there is no screen to measure.
CameraController::CameraController()
    : dragThreshold(Engine::HasCurrent() ? float(Screen::height()) * 0.02f : 0.0f) {}

void CameraController::OnEnable() {
    Input::SetMultiTouchEnabled(true);
    // Presses on the field itself, not on a unit, a cell or the interface, come here.
    SetPointerCatcher(engine(), this);
}

void CameraController::OnDisable() { SetPointerCatcher(engine(), nullptr); }

void CameraController::Start() {
    if (SceneManager::GetActiveScene().name() == "Stage_21") {
        maxZoom = 15;
        minBounds = {-40, -24};
        maxBounds = {40, 24};
    }
    if (Object* canvas = Object::FindWithTag("Canvas"))
        if (Transform* panel = canvas->transform().Find("DragInstruction")) DragInstructionPanel = &panel->object();
    if (!Prefs::HasKey("DragDone")) {
        Prefs::SetInt("DragDone", 0);
        Prefs::Save();
    }
    int v = Prefs::GetInt("DragDone");
    if (Object* panel = DragInstructionPanel.get()) panel->SetActive(v != 1);
    DragDone = v == 1;
}

// The view is twice orthographicSize tall, so size 5 on a 1000-pixel screen gives 0.01 units per
// pixel. A result of 0 makes OnDrag leave the camera alone.
float CameraController::dragSpeed() const {
    int h = Screen::height();
    return cam && h > 0 ? 2 * cam->orthographicSize / float(h) : 0.0f;
}

// The centre must stay half a view inside the bounds: at size 5 and aspect 2 the default bounds
// leave x from -14 to 14 and y from -7 to 7.
Vec3 CameraController::ClampCamera(Vec3 pos) const {
    Camera* c = cam.get();
    if (!c) return pos;
    float s = c->orthographicSize;
    Vec2 half{s * c->aspect(), s};
    Vec2 lo = minBounds + half, hi = maxBounds - half;
    // When the view is wider or taller than the bounds, the lower limit is tested first.
    if (pos.x < lo.x)
        pos.x = lo.x;
    else if (pos.x > hi.x)
        pos.x = hi.x;
    if (pos.y < lo.y)
        pos.y = lo.y;
    else if (pos.y > hi.y)
        pos.y = hi.y;
    return pos;
}

void CameraController::ClampCamera() {
    if (Camera* c = cam.get()) c->transform().SetPosition(ClampCamera(c->transform().position()));
}

void CameraController::Update() {
    GridManager* grid = GridManager::Instance.get();
    if (grid && grid->isUnitDragging) return;
    if (Input::touchCount() != 2) {
        isPinching = false;
        return;
    }
    Camera* c = cam.get();
    // A minimised window has no height to measure the fingers against.
    if (!c || Screen::height() <= 0) return;
    Vec2 a = Input::GetTouch(0).position, b = Input::GetTouch(1).position;
    float d = (a - b).Magnitude();
    Vec2 m = (a + b) * 0.5f;
    if (!std::isfinite(d) || !std::isfinite(m.x) || !std::isfinite(m.y)) return;
    // The first frame with two fingers only records distance and centre; measuring against an
    // earlier pinch would make the view jump.
    if (!isPinching) {
        previousDistance = d;
        previousCenter = m;
        isPinching = true;
        return;
    }
    // Fingers moving apart zoom in: 100 pixels more at a speed of 0.01 lower the size by 1.
    float size = c->orthographicSize - (d - previousDistance) * zoomSpeed;
    if (size < minZoom)
        size = minZoom;
    else if (size > maxZoom)
        size = maxZoom;
    c->orthographicSize = size;
    previousDistance = d;
    // Both centres are converted after the zoom, so their difference is the fingers' shift at the
    // new size.
    Vec3 w1 = c->ScreenToWorldPoint({previousCenter.x, previousCenter.y, 0});
    Vec3 w2 = c->ScreenToWorldPoint({m.x, m.y, 0});
    Vec3 moved = c->transform().position() + (w1 - w2);
    if (Finite(moved)) c->transform().SetPosition(moved);
    previousCenter = m;
    ClampCamera();
}

void CameraController::OnPointerDown(const PointerEventData& eventData) {
    GridManager* grid = GridManager::Instance.get();
    if ((grid && grid->isUnitDragging) || !cam) return;
    if (grid) grid->isCameraMoving = true;
    pressAccepted_ = true;
    dragStartWorld = eventData.position;
    camStartPos = cam->transform().position();
}

void CameraController::OnDrag(const PointerEventData& eventData) {
    GridManager* grid = GridManager::Instance.get();
    if (!grid || !grid->isCameraMoving) return;
    if (isPinching) {
        // A pinch takes over; the one-finger drag resumes only with a new press.
        grid->isCameraMoving = false;
        return;
    }
    Camera* c = cam.get();
    float k = dragSpeed();
    if (!c || k <= 0) return;
    // Measured from the press and not from the previous event, so clamping at an edge does not
    // accumulate. The camera moves against the finger.
    Vec3 pos{camStartPos.x + (dragStartWorld.x - eventData.position.x) * k,
             camStartPos.y + (dragStartWorld.y - eventData.position.y) * k, camStartPos.z};
    if (Finite(pos)) c->transform().SetPosition(ClampCamera(pos));
}

void CameraController::OnPointerUp(const PointerEventData& eventData) {
    if (GridManager* grid = GridManager::Instance.get()) grid->isCameraMoving = false;
    // A press ignored during a unit drag measures nothing.
    bool accepted = pressAccepted_;
    pressAccepted_ = false;
    if (DragDone || !accepted) return;
    // Only the straight distance from press to release counts, so a long path that ends near its
    // start leaves the instruction up.
    if ((eventData.position - dragStartWorld).Magnitude() >= dragThreshold) {
        Prefs::SetInt("DragDone", 1);
        Prefs::Save();
        DragDone = true;
        if (Object* panel = DragInstructionPanel.get()) panel->SetActive(false);
    }
}
