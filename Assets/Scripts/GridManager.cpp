/*
 * Keeps a grid of cell objects on which the player's units are placed, and the one or two cells
 * where the next unit will appear. Start loads the templates and sprites, builds the cells and
 * puts the spawn spot on the last column and row. SpawnUnit summons a unit there through the
 * CombatManager, then MoveSpawnSpotDown searches on for the next free place. The searches share
 * Walk, and the placement tests go through CanPlace and Cell, which accept coordinates outside the
 * grid. Highlights are repainted by first turning the free cells white.
 */
#include "GridManager.h"

#include <algorithm>
#include <cmath>

#include "CombatManager.h"
#include "GridSlot.h"
#include "OwnUnits.h"
#include "SoundManager.h"
#include "platform/EntryPoints.h"
#include "platform/core/Engine.h"
#include "platform/core/Registry.h"
#include "platform/io/Template.h"
#include "platform/log/CrashReporter.h"

using namespace platform;

platform::Ref<GridManager> GridManager::Instance;

namespace {

// The largest stage has 8 x 20 cells; a grid past 64 x 64 is no stage of ours and would
// cost seconds to build.
constexpr FieldRange kGridSizeRange{0, 64};
constexpr FieldRange kGridCornerRange{-1e4, 1e4};

const ComponentType<GridManager> kGridManagerType("GridManager", [](auto& t) {
    t.Field("gridWidth", &GridManager::gridWidth, kGridSizeRange);
    t.Field("gridHeight", &GridManager::gridHeight, kGridSizeRange);
    t.Field("start_x", &GridManager::start_x, kGridCornerRange);
    t.Field("start_y", &GridManager::start_y, kGridCornerRange);
});


}  // namespace

// Replaces an instance left from another scene, while a second grid in the same scene turns itself
// off and leaves Instance alone.
void GridManager::Awake() {
    // One grid per stage: a second one would lay its cells over the first. It stays off.
    if (GridManager* first = Instance.get(); first && first != this && first->object().scene() == object().scene()) {
        CrashReports::ReportOnce("the scene '" + SceneManager::GetActiveScene().name() + "' has more than one grid manager; '" +
               object().Path() + "' does nothing");
        SetEnabled(false);
        return;
    }
    Instance = this;
}

// Instance is cleared only by its holder, so a disabled duplicate, or an old grid destroyed after
// a new one took over, does not wipe the valid reference.
void GridManager::OnDestroy() {
    if (Instance.get() == this) Instance = nullptr;
}

const Sprite* GridManager::LoadSprite(const char* path) {
    const Sprite* sprite = ResourceLoader::Load<Sprite>(path);
    if (!sprite) CrashReports::ReportOnce(std::string("the grid sprite '") + path + "' is missing");
    return sprite;
}

void GridManager::Start() {
    selected_unit_id = "robot_purple_club";
    if (Object* found = Object::FindWithTag("CombatManager")) combatManager = found->GetComponent<CombatManager>();

    UnitPrefabsDict.clear();
    templateValues_.clear();
    // Both maps are filled together or not at all for a type, so a type found in UnitPrefabsDict
    // has its values in templateValues_ too.
    for (const units::OwnUnitType& type : units::kOwnUnits) {
        const char* id = type.id;
        std::string path = std::string("Prefabs/") + id + "_prefab";
        const Template* tmpl = ResourceLoader::Load<Template>(path);
        if (!tmpl) {
            CrashReports::ReportOnce("the unit template '" + path + "' cannot be loaded; that type cannot be deployed");
            continue;
        }
        UnitPrefabsDict[id] = tmpl;
        templateValues_[id] = Unit::ReadTemplateValues(*tmpl);
    }

    grid_white = LoadSprite("Sprites/ETC/grid_white");
    grid_green = LoadSprite("Sprites/ETC/grid_green");
    grid_red = LoadSprite("Sprites/ETC/grid_red");
    grid_yellow = LoadSprite("Sprites/ETC/grid_yellow");

    GridPrefab = ResourceLoader::Load<Template>("Prefabs/EmptyGrid");
    if (!GridPrefab) CrashReports::ReportOnce("the cell template 'Prefabs/EmptyGrid' cannot be loaded");
    if (gridWidth < 2 || gridHeight < 1)
        CrashReports::ReportOnce("the grid of '" + SceneManager::GetActiveScene().name() + "' has " + std::to_string(gridWidth) +
               " x " + std::to_string(gridHeight) + " cells; it needs at least 2 columns and 1 row");

    // The order matters: SetSpawnSpot needs the cells built here, the widths read into
    // templateValues_ and the white and yellow sprites.
    InitialGridSetting();
    TrashBinSetting();
    SetSpawnSpot(gridWidth - 1, gridHeight - 1);
}

void GridManager::InitialGridSetting() {
    grid.clear();
    if (gridWidth <= 0 || gridHeight <= 0) return;
    // Starts with null references. A cell that cannot be built stays null, and Cell then reports
    // it as absent, so later code treats it as a place where nothing fits.
    grid.resize(size_t(gridWidth) * size_t(gridHeight));
    if (!GridPrefab) return;
    for (int x = 0; x < gridWidth; ++x)
        for (int y = 0; y < gridHeight; ++y) {
            Object* cell = Object::Instantiate(*GridPrefab, CellPosition(x, y));
            GridSlot* slot = cell ? cell->GetComponent<GridSlot>() : nullptr;
            if (!slot) {
                CrashReports::ReportOnce("the cell template 'Prefabs/EmptyGrid' has no GridSlot");
                if (cell) Object::Destroy(cell);
                continue;
            }
            // The slot carries its own coordinates because SpawnUnit and MoveSpawnSpotDown work
            // back from a slot to its column and row.
            slot->x = x;
            slot->y = y;
            grid[size_t(x) * size_t(gridHeight) + size_t(y)] = slot;
        }
}

// Puts the bin two units past the right edge at mid height: with start_x -10, start_y -4 and 20
// columns by 8 rows it stands at (12, 0). It stays hidden until TrashBinActivation.
void GridManager::TrashBinSetting() {
    const Template* tmpl = ResourceLoader::Load<Template>("Prefabs/TrashBin");
    Object* bin = tmpl ? Object::Instantiate(*tmpl, Vec3{start_x + float(gridWidth) + 2, start_y + float(gridHeight) * 0.5f, 0})
                       : nullptr;
    if (!bin) {
        CrashReports::ReportOnce("the trash bin template 'Prefabs/TrashBin' cannot be loaded");
        return;
    }
    TrashBin = bin;
    bin->SetActive(false);
    sr_trash_bin = bin->GetComponent<SpriteRenderer>();
}

// Cells are stored column by column: with 8 rows, cell (2, 3) has index 2 * 8 + 3 = 19. The size
// check covers calls made while the grid is still empty although its width and height are set.
GridSlot* GridManager::Cell(int x, int y) const {
    if (x < 0 || y < 0 || x >= gridWidth || y >= gridHeight) return nullptr;
    size_t index = size_t(x) * size_t(gridHeight) + size_t(y);
    return index < grid.size() ? grid[index].get() : nullptr;
}

// The half unit gives the centre of the cell; start_x and start_y are the grid's lower corner.
Vec3 GridManager::CellPosition(int x, int y) const {
    return {start_x + 0.5f + float(x), start_y + 0.5f + float(y), 0};
}

// An unknown type gives 0, a width for which SetSpawnSpot finds no spot.
int GridManager::SelectedWidth() const {
    auto it = templateValues_.find(selected_unit_id);
    return it == templateValues_.end() ? 0 : it->second.width;
}

bool GridManager::CanPlace(int x, int y) const {
    GridSlot* cell = Cell(x, y);
    return cell && !cell->isOccupied();
}

// The given cell comes first in the spot. A two-cell unit takes the left neighbour if that is
// free, otherwise the right one; if neither is free the spot is removed.
void GridManager::SetSpawnSpot(int x, int y) {
    if (!selected_unit_id.empty() && CanPlace(x, y)) {
        int width = SelectedWidth();
        std::vector<Ref<GridSlot>> spot;
        if (width == 2) {
            if (CanPlace(x - 1, y))
                spot = {Cell(x, y), Cell(x - 1, y)};
            else if (CanPlace(x + 1, y))
                spot = {Cell(x, y), Cell(x + 1, y)};
        } else if (width == 1) {
            spot = {Cell(x, y)};
        }
        if (!spot.empty()) {
            currentSpawnSpots = std::move(spot);
            // Clearing must come first, since it would paint the yellow cells white again.
            ClearAllHighlights();
            UpdateSpawnVisual();
            return;
        }
    }
    // A tap on an occupied cell removes the spot rather than keeping the old one.
    currentSpawnSpots.clear();
    ClearAllHighlights();
}

// Occupied cells are skipped so that no cell sprite is drawn back under a placed unit. The yellow
// of the spawn spot is lost too, until UpdateSpawnVisual runs.
void GridManager::ClearAllHighlights() {
    for (const auto& ref : grid)
        if (GridSlot* cell = ref.get(); cell && !cell->isOccupied()) cell->SetHighlight(grid_white);
}

void GridManager::UpdateSpawnVisual() {
    for (const auto& ref : currentSpawnSpots)
        if (GridSlot* cell = ref.get()) cell->SetHighlight(grid_yellow);
}

void GridManager::SpawnUnit() {
    if (currentSpawnSpots.empty()) return;
    CombatManager* cm = combatManager.get();
    // Nothing is placed once the battle has begun, while a placed unit is in the player's
    // hand, or when the temporary balance does not cover the type.
    if (!cm || !cm->combatInfo.deploying() || isUnitDragging) return;
    auto tmpl = UnitPrefabsDict.find(selected_unit_id);
    if (tmpl == UnitPrefabsDict.end()) {
        CrashReports::ReportOnce("no template for the unit type '" + selected_unit_id + "'");
        return;
    }
    if (!cm->IsAffordable(selected_unit_id)) return;
    // Cells are checked before the sound and the summoning, because the slots are dereferenced
    // below.
    for (const auto& ref : currentSpawnSpots)
        if (!ref) return;

    if (SoundManager* sound = cm->Sound()) sound->PlayUISound("click");
    const Unit::TemplateValues& values = templateValues_[selected_unit_id];
    std::vector<Ref<GridSlot>> spot = currentSpawnSpots;
    Vec3 first = CellPosition(spot[0]->x, spot[0]->y);
    float refX = first.x;
    // A two-cell unit stands on the border between its cells: centres at 6.5 and 7.5 give 6.5 +
    // 0.5 = 7. The template's adjustment is added to that.
    if (spot.size() == 2) refX = std::min(first.x, CellPosition(spot[1]->x, spot[1]->y).x) + 0.5f;
    Unit* unit = cm->SummonCharacter(selected_unit_id, Vec3{refX + values.adjust_x, first.y + values.adjust_y, 0},
                                     tmpl->second);
    // On failure the spot stays where it is, so the player can try again.
    if (!unit) return;
    unit->SetOccupiedSlots(spot);
    // ClearAllHighlights passes over occupied cells, so their sprite has to be removed here.
    for (const auto& ref : spot)
        if (GridSlot* cell = ref.get()) cell->SetHighlight(nullptr);
    // The search begins on the spot just used, so it must follow SetOccupiedSlots; while those
    // cells still counted as free it would stop there at once.
    MoveSpawnSpotDown(false);
}

// Goes down the column from the start, then on from the top of the column to its left, wrapping
// from column 0 to the last, until fits accepts a cell or the start comes round again. On a grid
// of 3 columns and 2 rows, a start at (2, 1) gives (2, 1), (2, 0), (2, -1), (1, 1) and so on, so
// fits must accept row -1. The outputs are written only on success.
template <class Fits>
bool GridManager::Walk(int c0, int r0, Fits&& fits, int& outX, int& outY) const {
    int i = c0, j = r0;
    // Every cell is probed once, plus one probe below each column; the cap only guards
    // against a start outside the grid.
    const long cap = long(gridWidth + 1) * long(gridHeight + 2) + 2;
    for (long n = 0; n < cap; ++n) {
        if (fits(i, j)) {
            outX = i;
            outY = j;
            return true;
        }
        if (j < 0) {
            i = i <= 0 ? gridWidth - 1 : i - 1;
            // One above the top row, because the decrement below brings it to gridHeight - 1.
            j = gridHeight;
        }
        --j;
        if (i == c0 && j == r0) break;
    }
    return false;
}

// With unit_change the spot is first fitted to the new type's width; without it the width is
// unchanged and the search simply goes on from the old spot.
void GridManager::MoveSpawnSpotDown(bool unit_change) {
    int width = SelectedWidth();
    if (unit_change) {
        size_t n = currentSpawnSpots.size();
        if (n == 1 && width == 2) {
            GridSlot* cell = currentSpawnSpots[0].get();
            // The left neighbour is taken, except in column 0, where only the right one exists. It
            // may be occupied, as the search below tests the pair again.
            GridSlot* neighbour = cell ? Cell(cell->x == 0 ? cell->x + 1 : cell->x - 1, cell->y) : nullptr;
            // A grid one column wide has no neighbour: no pair fits anywhere.
            if (neighbour)
                currentSpawnSpots.push_back(neighbour);
            else
                currentSpawnSpots.clear();
        } else if (n == 2 && width == 1) {
            GridSlot* a = currentSpawnSpots[0].get();
            GridSlot* b = currentSpawnSpots[1].get();
            // Keeps the right cell of the pair, the one from which a pair search starts as well.
            if (a && b && a->x < b->x)
                currentSpawnSpots.erase(currentSpawnSpots.begin());
            else
                currentSpawnSpots.erase(currentSpawnSpots.begin() + 1);
        } else if (n == 0 && width == 1) {
            if (GridSlot* corner = Cell(gridWidth - 1, gridHeight - 1)) currentSpawnSpots = {corner};
        }
    }

    int x = 0, y = 0;
    bool found = false;
    if (currentSpawnSpots.size() == 2 && currentSpawnSpots[0] && currentSpawnSpots[1]) {
        // Pairs are tested as a cell and its left neighbour, so the search starts from the right
        // cell. SetSpawnSpot then picks the same left neighbour.
        int c0 = std::max(currentSpawnSpots[0]->x, currentSpawnSpots[1]->x);
        int r0 = currentSpawnSpots[0]->y;
        found = Walk(c0, r0, [this](int i, int j) { return CanPlace(i, j) && CanPlace(i - 1, j); }, x, y);
    } else if (currentSpawnSpots.size() == 1 && currentSpawnSpots[0]) {
        found = Walk(currentSpawnSpots[0]->x, currentSpawnSpots[0]->y,
                     [this](int i, int j) { return CanPlace(i, j); }, x, y);
    }
    if (found) {
        SetSpawnSpot(x, y);
        return;
    }
    currentSpawnSpots.clear();
    ClearAllHighlights();
}

// Searches like MoveSpawnSpotDown but leaves the spawn spot alone. A pair is returned right cell
// first; the result is empty if nothing fits or the width is neither 1 nor 2.
std::vector<Ref<GridSlot>> GridManager::FindFreePlace(int width, int fromX, int fromY) const {
    int x = 0, y = 0;
    if (width == 2) {
        // The inner max keeps the upper bound from falling below the lower one, which std::clamp
        // requires. On a one-column grid the start is column 1, outside the grid, and the cap in
        // Walk ends the search.
        fromX = std::clamp(fromX, 1, std::max(1, gridWidth - 1));
        if (Walk(fromX, std::clamp(fromY, 0, std::max(0, gridHeight - 1)),
                 [this](int i, int j) { return CanPlace(i, j) && CanPlace(i - 1, j); }, x, y))
            return {Cell(x, y), Cell(x - 1, y)};
    } else if (width == 1) {
        if (Walk(std::clamp(fromX, 0, std::max(0, gridWidth - 1)), std::clamp(fromY, 0, std::max(0, gridHeight - 1)),
                 [this](int i, int j) { return CanPlace(i, j); }, x, y))
            return {Cell(x, y)};
    }
    return {};
}

// Snaps a position to the nearest cell, with one spare column on the right before the removal
// zone. With start_x -10 and 20 columns, x = 10 gives column 20, which is cut to 19, while x = 11
// gives 21 and returns null.
GridSlot* GridManager::GetSlotAtMouse(int x, int y, int width) const {
    int col = x - int(start_x);
    if (col < 0)
        col = 0;
    else if (col > gridWidth)
        return nullptr;  // the removal zone
    else
        col = std::min(col, gridWidth - 1);
    int row = y - int(start_y);
    row = row < 0 ? 0 : std::min(row, gridHeight - 1);
    // A pair extends to the left, so its right cell cannot be in column 0.
    if (width == 2 && col <= 0) col = 1;
    return Cell(col, row);
}

// Colours the cells from startX leftwards, green only if the whole unit fits. A pair at column 0
// shows one red cell, as column -1 has none, and occupied cells keep their look.
void GridManager::HighlightArea(int startX, int startY, int unitWidth) {
    ClearAllHighlights();
    if (unitWidth <= 0) return;
    const Sprite* colour = grid_red;
    if (unitWidth == 1 && CanPlace(startX, startY)) colour = grid_green;
    if (unitWidth == 2 && startX >= 1 && CanPlace(startX, startY) && CanPlace(startX - 1, startY)) colour = grid_green;
    for (int k = 0; k < unitWidth; ++k)
        if (GridSlot* cell = Cell(startX - k, startY); cell && !cell->isOccupied()) cell->SetHighlight(colour);
}

// Shows the bin in both cases: opaque for true, half transparent for false. Hiding it is left to
// TrashBinDeactivation.
void GridManager::TrashBinActivation(bool activate) {
    if (SpriteRenderer* renderer = sr_trash_bin.get()) renderer->color.a = activate ? 1.0f : 0.5f;
    if (Object* bin = TrashBin.get(); bin && !bin->activeSelf()) bin->SetActive(true);
}

void GridManager::TrashBinDeactivation() {
    if (Object* bin = TrashBin.get()) bin->SetActive(false);
}
