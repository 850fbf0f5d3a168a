#pragma once
// The battle camera: a one-finger drag on the field pans it, a two-finger pinch zooms and pans
// it, and the view stays inside the stage's bounds. The first long drag hides the instruction
// for good.
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/render/Camera.h"

class CameraController : public platform::Component {
public:
    // ---- set on the stage scene
    platform::Ref<platform::Camera> cam;

    CameraController();

    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void Update() override;

    void ClampCamera();
    platform::Vec3 ClampCamera(platform::Vec3 pos) const;
    // World units per screen pixel at the current zoom.
    float dragSpeed() const;

    bool ReceivesPointerEvents() const override { return true; }
    void OnPointerDown(const platform::PointerEventData& eventData) override;
    void OnDrag(const platform::PointerEventData& eventData) override;
    void OnPointerUp(const platform::PointerEventData& eventData) override;

    float MinZoom() const { return minZoom; }
    float MaxZoom() const { return maxZoom; }
    platform::Vec2 MinBounds() const { return minBounds; }
    platform::Vec2 MaxBounds() const { return maxBounds; }
    bool IsPinching() const { return isPinching; }
    bool IsDragDone() const { return DragDone; }

private:
    platform::Vec2 dragStartWorld;  // a screen position in pixels, despite the name
    platform::Vec3 camStartPos;
    platform::Ref<platform::Object> DragInstructionPanel;
    bool DragDone = false;
    float dragThreshold;
    float minZoom = 5;
    float maxZoom = 10;
    float zoomSpeed = 0.01f;
    platform::Vec2 minBounds{-24, -12};
    platform::Vec2 maxBounds{24, 12};
    float previousDistance = 0;
    bool isPinching = false;
    platform::Vec2 previousCenter;
    bool pressAccepted_ = false;
};
