#pragma once
// One cell of the placement grid: its column and row, the unit standing on it, and the
// highlight its renderer shows. A tap on a free cell moves the spawn spot there.
#include <cstdint>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/render/Sprite.h"
#include "platform/render/SpriteRenderer.h"

class Unit;

class GridSlot : public platform::Component {
public:
    int32_t x = 0;
    int32_t y = 0;
    platform::Ref<Unit> occupiedUnit;
    platform::Ref<platform::SpriteRenderer> sr;

    // A destroyed unit counts as none.
    bool isOccupied() const { return bool(occupiedUnit); }
    // A sprite switches the renderer on and shows it; none switches it off.
    void SetHighlight(const platform::Sprite* grid_color);

    void Awake() override;
    bool ReceivesPointerEvents() const override { return true; }
    void OnPointerDown(const platform::PointerEventData&) override;
    void OnMouseDown() override;

private:
    void Tap();
};
