#pragma once
// The placement grid of a stage: its cells, the spawn spot where the deploy button places the
// next unit, the trash bin shown while a placed unit is dragged, and the two flags that keep a
// unit drag and a camera drag out of each other's way.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/io/Asset.h"
#include "platform/render/Sprite.h"
#include "platform/render/SpriteRenderer.h"
#include "Unit.h"

class CombatManager;
class GridSlot;

class GridManager : public platform::Component {
public:
    static platform::Ref<GridManager> Instance;

    // gridWidth × gridHeight cells, column by column: cell (x, y) at x * gridHeight + y.
    // Read cells through Cell(), which answers none outside the grid.
    std::vector<platform::Ref<GridSlot>> grid;
    // ---- set on the stage scene
    int32_t gridWidth = 0;
    int32_t gridHeight = 0;

    // Empty, one cell, or [chosen cell, its neighbour] of one row.
    std::vector<platform::Ref<GridSlot>> currentSpawnSpots;
    const platform::Template* GridPrefab = nullptr;
    std::map<std::string, const platform::Template*, std::less<>> UnitPrefabsDict;
    const platform::Sprite* grid_white = nullptr;
    const platform::Sprite* grid_red = nullptr;
    const platform::Sprite* grid_yellow = nullptr;
    const platform::Sprite* grid_green = nullptr;
    std::string selected_unit_id = "robot_purple_club";
    // ---- set on the stage scene: the grid's lower-left corner
    float start_x = 0;
    float start_y = 0;

    platform::Ref<CombatManager> combatManager;
    platform::Ref<platform::Object> TrashBin;
    platform::Ref<platform::SpriteRenderer> sr_trash_bin;
    bool isUnitDragging = false;
    bool isCameraMoving = false;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    GridSlot* Cell(int x, int y) const;
    // World position of a cell's centre.
    platform::Vec3 CellPosition(int x, int y) const;

    void InitialGridSetting();
    void TrashBinSetting();
    void SetSpawnSpot(int x, int y);
    bool CanPlace(int x, int y) const;
    void ClearAllHighlights();
    void UpdateSpawnVisual();
    void SpawnUnit();
    void MoveSpawnSpotDown(bool unit_change);
    GridSlot* GetSlotAtMouse(int x, int y, int width) const;
    void HighlightArea(int startX, int startY, int unitWidth);
    void TrashBinActivation(bool activate);
    void TrashBinDeactivation();
    // The first free place for a unit of the given width, searched like the spawn spot from
    // the cell (fromX, fromY): its cells in the order [reference cell, left neighbour]; empty
    // when the grid has no room.
    std::vector<platform::Ref<GridSlot>> FindFreePlace(int width, int fromX, int fromY) const;

    bool IsDragging() const { return isUnitDragging; }
    void UpdateDragging(bool dragging) { isUnitDragging = dragging; }
    bool IsCameraMoving() const { return isCameraMoving; }
    void UpdateCameraMoving(bool moving) { isCameraMoving = moving; }

    // Width of the selected unit type: 1 or 2 cells (0 when the type has no template).
    int SelectedWidth() const;

private:
    const platform::Sprite* LoadSprite(const char* path);
    // The walk of the spawn-spot search from (c0, r0): every cell once, downward, then column
    // by column to the left, wrapping to the right-hand column.
    template <class Fits>
    bool Walk(int c0, int r0, Fits&& fits, int& outX, int& outY) const;

    // The template values of the five own types, read once at start.
    std::map<std::string, Unit::TemplateValues, std::less<>> templateValues_;
};
