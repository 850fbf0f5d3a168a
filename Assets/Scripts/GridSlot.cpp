/*
 * Passes pointer and mouse presses on a cell through Tap to the shared grid manager, and shows or
 * hides the cell's highlight on the renderer found in Awake.
 */
#include "GridSlot.h"

#include "GridManager.h"
#include "Unit.h"
#include "platform/EntryPoints.h"
#include "platform/core/Registry.h"

using namespace platform;

namespace {
const ComponentType<GridSlot> kGridSlotType("GridSlot");
}

void GridSlot::Awake() { sr = GetComponent<SpriteRenderer>(); }

void GridSlot::SetHighlight(const Sprite* grid_color) {
    // Before Awake has run, or without a renderer on the object, the call changes nothing.
    SpriteRenderer* renderer = sr.get();
    if (!renderer) return;
    if (grid_color) {
        if (!renderer->enabled()) renderer->SetEnabled(true);
        renderer->sprite = grid_color;
    } else if (renderer->enabled()) {
        renderer->SetEnabled(false);
    }
}

void GridSlot::OnPointerDown(const PointerEventData&) { Tap(); }

void GridSlot::OnMouseDown() { Tap(); }

void GridSlot::Tap() {
    GridManager* grid = GridManager::Instance.get();
    // While a unit is dragged its former cells are free but promised back to it.
    if (!grid || grid->isUnitDragging) return;
    grid->SetSpawnSpot(x, y);
}
