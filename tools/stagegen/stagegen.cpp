// Writes the battle's scenes and templates from the tables below: the 21 stage scenes, the
// shared battle screen, the unit templates, the HP bars, the grid cell, the trash bin and the
// two pooled effects.
// (The units' animations are tools/animgen's.)
//
//   cmake --build BUILD --target stagegen_regenerate   rewrite the committed files
//   ctest -R stagegen_output_is_current               fail when they differ from the tables
// (both through tools/generated_files.py, which runs `stagegen OUTPUT_DIR` into a scratch folder)
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "OwnUnits.h"
#include "StageLayouts.h"

namespace {

using J = nlohmann::ordered_json;
namespace fs = std::filesystem;

// ---------------------------------------------------------------- the stage table

// Camera bounds are fixed by the battle camera: these two boxes, the second for Stage_21.
struct Bounds {
    double minX, minY, maxX, maxY;
};
constexpr Bounds kBounds{-24, -12, 24, 12};
constexpr Bounds kBoundsLast{-40, -24, 40, 24};

struct Stage {
    int number;
    int gridWidth, gridHeight;
    int startX, startY;  // the grid's lower-left corner
    int rewardViolet, rewardSky;
    double camX, camY, camSize;  // the camera's starting view
};

// Grids: 6 x 12 for stages 1-18, 7 x 16 for 19-20, 8 x 20 for 21; the right edge three cells
// left of the nearest enemy leaves room for the trash bin. Rewards: docs/balance.md.
const Stage kStages[] = {
    {1, 6, 12, -1, -6, 530, 490, 4, 0, 8},
    {2, 6, 12, -1, -6, 540, 500, 4, 0, 8},
    {3, 6, 12, -1, -6, 800, 740, 4, 0, 8},
    {4, 6, 12, -1, -6, 1200, 1100, 4, 0, 8},
    {5, 6, 12, -1, -6, 1300, 1200, 4, 0, 8},
    {6, 6, 12, -1, -6, 1530, 1410, 4, 0, 8},
    {7, 6, 12, -1, -6, 1560, 1440, 4, 0, 8},
    {8, 6, 12, -1, -6, 1590, 1460, 4, 0, 8},
    {9, 6, 12, -1, -6, 1620, 1490, 4, 0, 8},
    {10, 6, 12, -1, -6, 1650, 1520, 4, 0, 8},
    {11, 6, 12, -1, -6, 1680, 1550, 4, 0, 8},
    {12, 6, 12, -1, -6, 1710, 1570, 4, 0, 8},
    {13, 6, 12, -1, -6, 1740, 1600, 4, 0, 8},
    {14, 6, 12, -1, -6, 2270, 2090, 4, 0, 8},
    {15, 6, 12, -1, -6, 2320, 2130, 4, 0, 8},
    {16, 6, 12, -1, -6, 2370, 2180, 4, 0, 8},
    {17, 6, 12, -1, -6, 2420, 2230, 4, 0, 8},
    {18, 6, 12, -2, -6, 2470, 2270, 3, 0, 8},
    {19, 7, 16, -4, -8, 2520, 2320, 2, 0, 9.5},
    {20, 7, 16, -5, -8, 5360, 4930, 1, 0, 9.5},
    {21, 8, 20, -5, -10, 5470, 5030, 3, 0, 12},
};
static_assert(std::size(kStages) == stages::kStageCount, "one row per stage of StageLayouts.h");

bool IsLast(const Stage& s) { return s.number == stages::kStageCount; }
const Bounds& BoundsOf(const Stage& s) { return IsLast(s) ? kBoundsLast : kBounds; }

// ---------------------------------------------------------------- the unit table

struct UnitType {
    const char* id;
    bool ally;
    int width, height;
    double adjustX, adjustY;  // sprite centre from the cell or layout point
    double radius;            // circle collider; 0: the box below
    double boxW, boxH;
};

// Sprites are 100 pixels per world unit, centred on the body. A body stands on its cell or
// layout point; the big rhinos and the sniper stand a little lower, so that their bars (0.7
// above the point, plus a per-type lift) clear their heads. The collider and the aim point
// sit on the point itself, small enough for the layouts' 1.0 spacing.
constexpr UnitType kUnits[] = {
    {"robot_purple_club", true, 1, 1, 0, 0, 0.42, 0, 0},
    {"robot_sky_fist", true, 1, 1, 0, 0, 0.42, 0, 0},
    {"robot_purple_rifle", true, 1, 1, 0, 0, 0.42, 0, 0},
    {"tank_purple", true, 2, 1, 0, 0, 0, 1.5, 0.8},
    {"tank_sky", true, 2, 1, 0, 0, 0, 1.5, 0.8},
    {"rhino_small", false, 1, 1, 0, 0, 0.42, 0, 0},
    {"rhino_small_armor", false, 1, 1, 0, 0, 0.42, 0, 0},
    {"turtle_sword", false, 1, 1, 0, 0, 0.42, 0, 0},
    {"turtle_sniper", false, 1, 1, 0, -0.25, 0.42, 0, 0},
    {"rhino_big_armor", false, 2, 2, 0, -0.1, 0.46, 0, 0},
    {"rhino_big_rifle", false, 2, 2, 0, 0, 0.46, 0, 0},
    {"turtle_king", false, 2, 2, 0, 0, 0.52, 0, 0},
    {"turtle_general", false, 2, 2, 0, 0, 0.52, 0, 0},
};

// The own rows are the own unit types of OwnUnits.h, each once.
constexpr bool AlliesAreOwnUnits() {
    int allies = 0;
    for (const UnitType& u : kUnits) {
        if (!u.ally) continue;
        ++allies;
        int found = 0;
        for (const units::OwnUnitType& own : units::kOwnUnits) found += std::string_view(u.id) == own.id;
        if (found != 1) return false;
    }
    return allies == units::kOwnUnitCount;
}
static_assert(AlliesAreOwnUnits(), "the own rows of the unit table are the types of OwnUnits.h");


// Drawing order: cells and the bin far below every unit (units take -250..250 by height).
constexpr int kCellOrder = -10000;
constexpr int kTrashBinOrder = -9000;
constexpr int kGroundOrder = -20000;
// Effects show over every unit; an explosion over the hits it covers.
constexpr int kHitEffectOrder = 10000;
constexpr int kExplosionOrder = 10001;


// ---------------------------------------------------------------- building blocks

J Vec(double x, double y) { return J::array({x, y}); }

J RectAt(double ax, double ay, double x, double y, double w, double h, double px = 0.5, double py = 0.5) {
    J r;
    r["anchorMin"] = Vec(ax, ay);
    r["anchorMax"] = Vec(ax, ay);
    r["pivot"] = Vec(px, py);
    r["anchoredPosition"] = Vec(x, y);
    r["sizeDelta"] = Vec(w, h);
    return r;
}
// Centred in the parent.
J Centre(double x, double y, double w, double h) { return RectAt(0.5, 0.5, x, y, w, h); }
J Stretch(double inset = 0) {
    J r;
    r["anchorMin"] = Vec(0, 0);
    r["anchorMax"] = Vec(1, 1);
    r["pivot"] = Vec(0.5, 0.5);
    r["anchoredPosition"] = Vec(0, 0);
    r["sizeDelta"] = Vec(-2 * inset, -2 * inset);
    return r;
}

J Node(const std::string& name, J rect, J components = J::array(), J children = J::array()) {
    J o;
    o["name"] = name;
    if (!rect.is_null()) o["rect"] = std::move(rect);
    if (!components.empty()) o["components"] = std::move(components);
    if (!children.empty()) o["children"] = std::move(children);
    return o;
}

J Image(const std::string& sprite, bool raycast = true, double slice = 0, const char* colour = nullptr) {
    J c{{"type", "Image"}, {"sprite", "Sprites/" + sprite}};
    if (slice > 0) {
        c["imageType"] = "Sliced";
        c["sliceBorder"] = slice;
    }
    if (colour) c["color"] = colour;
    if (!raycast) c["raycastTarget"] = false;
    return c;
}

J TextC(const std::string& text, double size, const char* align = "Center", const char* colour = "#FFFFFF") {
    return J{{"type", "Text"}, {"text", text}, {"fontSize", size}, {"color", colour}, {"alignment", align}};
}

J Label(const std::string& name, J rect, const std::string& text, double size, const char* align = "Center",
        const char* colour = "#FFFFFF") {
    return Node(name, std::move(rect), J::array({TextC(text, size, align, colour)}));
}

// A button with its label child; the scene text is replaced by the language's at start.
J ButtonNode(const std::string& name, J rect, const std::string& sprite, const std::string& text,
             double fontSize = 44) {
    return Node(name, std::move(rect), J::array({Image(sprite, true, 26), J{{"type", "Button"}}}),
                J::array({Label("Text", Stretch(8), text, fontSize)}));
}

J Icon(const std::string& name, double x, double y, double size, const std::string& sprite) {
    return Node(name, Centre(x, y, size, size), J::array({Image(sprite, false)}));
}

// ---------------------------------------------------------------- the battle screen

J UnitsPanel() {
    J children = J::array();
    const double buttonPos[][2] = {{-180, 410}, {0, 410}, {180, 410}, {-90, 250}, {90, 250}};
    for (int i = 0; i < units::kOwnUnitCount; ++i) {
        // The ring is the button's own image: opaque on the chosen type, clear on the others.
        const char* alpha = i == 0 ? "#FFFFFFFF" : "#FFFFFF00";
        children.push_back(Node(units::kOwnUnits[i].button, Centre(buttonPos[i][0], buttonPos[i][1], 176, 176),
                                J::array({Image("Battle/unit_button_selected", true, 0, alpha), J{{"type", "Button"}}}),
                                J::array({Icon("Icon", 0, 0, 150, std::string("Battle/unit_button_") + units::kOwnUnits[i].id)})));
    }

    J stat = J::array();
    stat.push_back(Label("UnitNameText", Centre(0, 225, 480, 64), "Club Bot", 46));
    const char* rows[] = {"HPText", "AttackText", "DefenseText", "RangeText", "CooldownText"};
    const char* names[] = {"HP", "Attack", "Defense", "Range", "Cooldown"};
    for (int i = 0; i < 5; ++i) {
        double y = 150 - 60.0 * i;
        stat.push_back(Label(rows[i], Centre(-115, y, 230, 54), names[i], 34, "Left", "#C9BEEA"));
        stat.push_back(Label(std::string(rows[i]) + "_number", Centre(110, y, 260, 54), "0", 34, "Right"));
    }
    stat.push_back(Icon("VioletCrystalIcon", -215, -160, 52, "Battle/crystal_violet"));
    stat.push_back(Label("VioletCrystalText", Centre(-105, -160, 150, 54), "0", 36, "Left"));
    stat.push_back(Icon("SkyCrystalIcon", 35, -160, 52, "Battle/crystal_sky"));
    stat.push_back(Label("SkyCrystalText", Centre(145, -160, 150, 54), "0", 36, "Left"));
    stat.push_back(Label("CostText", Centre(-165, -235, 130, 54), "Cost", 32, "Left", "#C9BEEA"));
    stat.push_back(Icon("VioletCostIcon", -70, -235, 44, "Battle/crystal_violet"));
    stat.push_back(Label("VioletCrystalCost", Centre(15, -235, 110, 54), "0", 34, "Left"));
    stat.push_back(Icon("SkyCostIcon", 90, -235, 44, "Battle/crystal_sky"));
    stat.push_back(Label("SkyCrystalCost", Centre(175, -235, 110, 54), "0", 34, "Left"));
    children.push_back(Node("StatPanel", Centre(0, -110, 520, 560), J::array({Image("UI/panel_sky", true, 32)}), stat));
    children.push_back(ButtonNode("DeployButton", Centre(0, -455, 420, 90), "UI/ui_button_violet", "Deploy"));

    // Slides off to the left (x mirrored) when the battle starts.
    return Node("UnitsPanel", RectAt(0, 0.5, 290, 0, 560, 1040), J::array({Image("UI/panel_dark", true, 32)}), children);
}

J MenuPanel() {
    J children = J::array({ButtonNode("AdvanceButton", Centre(-140, 0, 290, 104), "UI/ui_button_red", "Advance"),
                           ButtonNode("RetreatButton", Centre(160, 0, 250, 104), "UI/ui_button_grey", "Retreat")});
    // Shown below the top edge; its mirror above the edge is the hidden place.
    return Node("MenuPanel", RectAt(1, 1, -320, -95, 600, 150), J::array({Image("UI/panel_dark", true, 32)}), children);
}

// An information panel: closed above the top edge, open at its mirror below it. The picture
// sits left for enemies and right for own units; the stats fill the rest.
J InfoPanel(const std::string& name, bool ally) {
    const double shift = ally ? -165 : 0;
    J children = J::array();
    children.push_back(Node("UnitImage", Centre(ally ? 290 : -290, 0, 100, 100),
                            J::array({Image(std::string("UnitImages/") + (ally ? "robot_purple_club" : "rhino_small"), false)})));
    struct Cell {
        const char* label;
        const char* text;
        double labelX, y, numberX, numberWidth;
    };
    const Cell cells[] = {{"HPText", "HP", -125, 70, 92, 260},
                          {"AttackText", "Attack", -125, 10, 12, 100},
                          {"DefenseText", "Defense", 135, 10, 272, 100},
                          {"RangeText", "Range", -125, -50, 12, 100},
                          {"CooldownText", "Cooldown", 135, -50, 272, 100}};
    for (const Cell& c : cells) {
        children.push_back(Label(c.label, Centre(c.labelX + shift, c.y, 150, 50), c.text, 24, "Right", "#C9BEEA"));
        children.push_back(Label(std::string(c.label) + "_number", Centre(c.numberX + shift, c.y, c.numberWidth, 60), "0",
                                 36, "Left"));
    }
    children.push_back(Node("CloseButton", Centre(ally ? 352 : 350, ally ? 102 : 100, ally ? 52 : 56, ally ? 52 : 56),
                            J::array({Image("UI/icon_close"), J{{"type", "Button"}}})));
    double x = ally ? 400 : -400, y = 145;
    return Node(name, RectAt(ally ? 0 : 1, 1, x, y, 760, 250), J::array({Image("UI/panel_sky", true, 32)}), children);
}

J ConfirmPanel() {
    // It takes the size of its text (FitToText): the title hangs from the top edge, the buttons
    // stand on the bottom edge and the text fills what lies between.
    J content = Node("ConfirmContent", Stretch(), J::array({TextC("", 38)}));
    content["rect"]["anchoredPosition"] = Vec(0, 30);  // 170 below, 110 above
    content["rect"]["sizeDelta"] = Vec(-80, -280);
    J children = J::array({Label("ConfirmTitle", RectAt(0.5, 1, 0, -30, 840, 70, 0.5, 1), "", 48), content,
                           ButtonNode("YesButton", RectAt(0.5, 0, -170, 80, 280, 100), "UI/ui_button_violet", "Yes"),
                           ButtonNode("NoButton", RectAt(0.5, 0, 170, 80, 280, 100), "UI/ui_button_grey", "No")});
    J fit{{"type", "FitToText"}, {"text", "ConfirmContent"}, {"minWidth", 700}, {"maxWidth", 1300},
          {"minHeight", 340}, {"maxHeight", 900}};
    J panel = Node("ConfirmPanel", Centre(0, 0, 900, 460), J::array({Image("UI/panel_dark", true, 32), fit}), children);
    panel["active"] = false;
    return panel;
}

J ResultsPanel() {
    J children = J::array({Label("ResultsTitle", Centre(0, 255, 900, 100), "", 72, "Center", "#FFD23A"),
                           Label("Spent", Centre(-240, 150, 360, 60), "Spent", 40, "Center", "#C9BEEA"),
                           Label("Earned", Centre(240, 150, 360, 60), "Earned", 40, "Center", "#C9BEEA"),
                           Icon("SpentVioletIcon", -330, 70, 60, "Battle/crystal_violet"),
                           Label("SpentViolet", Centre(-190, 70, 200, 64), "0", 44, "Left"),
                           Icon("SpentSkyIcon", -330, -15, 60, "Battle/crystal_sky"),
                           Label("SpentSky", Centre(-190, -15, 200, 64), "0", 44, "Left"),
                           Icon("EarnedVioletIcon", 150, 70, 60, "Battle/crystal_violet"),
                           Label("EarnedViolet", Centre(290, 70, 200, 64), "0", 44, "Left"),
                           Icon("EarnedSkyIcon", 150, -15, 60, "Battle/crystal_sky"),
                           Label("EarnedSky", Centre(290, -15, 200, 64), "0", 44, "Left"),
                           ButtonNode("HomeButton_victory", Centre(0, -200, 360, 104), "UI/ui_button_violet", "Home"),
                           ButtonNode("HomeButton_defeat", Centre(-210, -200, 340, 104), "UI/ui_button_violet", "Home"),
                           ButtonNode("RewardAdButton", Centre(210, -200, 400, 104), "UI/ui_button_sky", "Recover", 38)});
    // The developer replay exists on the panel but is never shown in a shipped scene.
    J dev = ButtonNode("DevButton", Centre(400, 270, 140, 64), "UI/ui_button_grey", "Dev", 28);
    dev["active"] = false;
    children.push_back(dev);
    J panel = Node("ResultsPanel", Centre(0, 0, 1000, 680), J::array({Image("UI/panel_dark", true, 32)}), children);
    panel["active"] = false;
    return panel;
}

J BattleScreen() {
    J children = J::array();
    // The instruction takes no presses: they belong to the field under it.
    children.push_back(Node("DragInstruction", RectAt(0.5, 0, 290, 30, 1200, 96, 0.5, 0),
                            J::array({Image("UI/panel_dark", false, 32, "#FFFFFFD9")}),
                            J::array({Node("Text", Stretch(16), J::array({J{{"type", "Text"},
                                                                              {"text", ""},
                                                                              {"fontSize", 36},
                                                                              {"color", "#FFFFFF"},
                                                                              {"alignment", "Center"},
                                                                              {"raycastTarget", false}}}))})));
    children.push_back(UnitsPanel());
    // The information panels and the menu change places at the top right; the menu is drawn
    // over them, so a card sliding in or out never hides Advance and Retreat.
    children.push_back(InfoPanel("UnitInfoPanel", false));
    children.push_back(InfoPanel("UnitInfoPanel_Ally", true));
    children.push_back(MenuPanel());
    // A plain colour over the whole window, margins beside the interface included.
    J cover = Node("CoverPanel", Stretch(), J::array({J{{"type", "Image"}, {"color", "#0D0820B8"}}}));
    cover["active"] = false;
    children.push_back(cover);
    children.push_back(ConfirmPanel());
    children.push_back(ResultsPanel());
    J root;
    root["name"] = "Canvas";
    root["tag"] = "Canvas";
    root["rect"] = J::object();
    root["components"] = J::array({J{{"type", "Canvas"}, {"referenceResolution", Vec(1920, 1080)}, {"matchWidthOrHeight", 0.5}, {"keepAspect", true}}});
    root["children"] = children;
    return root;
}

// ---------------------------------------------------------------- templates

J UnitTemplate(const UnitType& u) {
    J components = J::array();
    components.push_back(J{{"type", "SpriteRenderer"}, {"sprite", std::string("Sprites/Units/") + u.id + "/idle_0"}});
    // The collider and the aim point stand on the cell or layout point, below the sprite's centre.
    J offset = Vec(-u.adjustX, -u.adjustY);
    if (u.radius > 0)
        components.push_back(J{{"type", "CircleCollider2D"}, {"radius", u.radius}, {"offset", offset}, {"isTrigger", true}});
    else
        components.push_back(
            J{{"type", "BoxCollider2D"}, {"size", Vec(u.boxW, u.boxH)}, {"offset", offset}, {"isTrigger", true}});
    components.push_back(J{{"type", "Rigidbody2D"}, {"bodyType", "Kinematic"}, {"freezeRotation", true}});
    // The controllers and clips are written by tools/animgen.
    components.push_back(J{{"type", "Animator"}, {"controller", std::string("Animations/") + u.id}});
    components.push_back(J{{"type", "Unit"},
                           {"width", u.width},
                           {"height", u.height},
                           {"adjust_x", u.adjustX},
                           {"adjust_y", u.adjustY}});
    J root;
    root["name"] = u.id;
    root["tag"] = u.ally ? "Ally" : "Enemy";
    root["components"] = components;
    root["children"] = J::array({J{{"name", "AttackPoint"}, {"position", Vec(-u.adjustX, -u.adjustY)}}});
    return root;
}

J HPBarTemplate(const char* name, const char* fill) {
    J root;
    root["name"] = name;
    root["rect"] = J{{"sizeDelta", Vec(50, 10)}};
    // The bar takes no presses, so taps reach the units under it.
    root["components"] = J::array({J{{"type", "Image"},
                                     {"sprite", std::string("Sprites/Battle/") + fill},
                                     {"imageType", "Filled"},
                                     {"fillAmount", 1},
                                     {"raycastTarget", false}},
                                   J{{"type", "HPBar"}}});
    root["children"] = J::array({Node("Frame", Stretch(-1), J::array({Image("Battle/hpbar_frame", false, 6)}))});
    return root;
}

J CellTemplate() {
    J root;
    root["name"] = "EmptyGrid";
    root["components"] = J::array({J{{"type", "SpriteRenderer"}, {"sprite", "Sprites/ETC/grid_white"}, {"sortingOrder", kCellOrder}},
                                   J{{"type", "BoxCollider2D"}, {"size", Vec(1, 1)}, {"isTrigger", true}},
                                   J{{"type", "GridSlot"}}});
    return root;
}

J TrashBinTemplate() {
    J root;
    root["name"] = "TrashBin";
    root["components"] = J::array({J{{"type", "SpriteRenderer"},
                                     {"sprite", "Sprites/Battle/trash_bin"},
                                     {"color", "#FFFFFF80"},
                                     {"sortingOrder", kTrashBinOrder}}});
    return root;
}

// A pooled effect: its sprite, its one-shot animation (tools/animgen) and its component.
J EffectTemplate(const char* name, const char* firstFrame, const char* controller, const char* component, int order) {
    J root;
    root["name"] = name;
    root["components"] = J::array({J{{"type", "SpriteRenderer"}, {"sprite", std::string("Sprites/Effects/") + firstFrame},
                                     {"sortingOrder", order}},
                                   J{{"type", "Animator"}, {"controller", std::string("Animations/") + controller}},
                                   J{{"type", component}}});
    return root;
}

// ---------------------------------------------------------------- scenes

J StageScene(const Stage& s) {
    J objects = J::array();
    objects.push_back(J{{"name", "Main Camera"},
                        {"tag", "MainCamera"},
                        {"position", J::array({s.camX, s.camY, -10})},
                        {"components", J::array({J{{"type", "Camera"}, {"orthographicSize", s.camSize}, {"backgroundColor", "#5E7A45"}},
                                                 J{{"type", "CameraController"}, {"cam", "Main Camera"}}})}});
    // The field: a few large ground tiles over the camera's whole reach.
    const Bounds& b = BoundsOf(s);
    const double tile = 10.24;  // a 256-pixel tile drawn four times its size
    J tiles = J::array();
    int n = 0;
    const int columns = int(std::ceil((b.maxX - b.minX) / tile)), rows = int(std::ceil((b.maxY - b.minY) / tile));
    for (int row = 0; row < rows; ++row)
        for (int column = 0; column < columns; ++column)
            tiles.push_back(J{{"name", "Tile" + std::to_string(n++)},
                              {"position", Vec(b.minX + tile * (column + 0.5), b.minY + tile * (row + 0.5))},
                              {"scale", J::array({4, 4, 1})},
                              {"components", J::array({J{{"type", "SpriteRenderer"},
                                                         {"sprite", "Sprites/Battle/ground_tile"},
                                                         {"sortingOrder", kGroundOrder}}})}});
    objects.push_back(J{{"name", "Ground"}, {"children", tiles}});
    objects.push_back(J{{"name", "Canvas"}, {"template", "Prefabs/BattleScreen"}});
    // Bars float over the field in world units and take no presses.
    J barCanvas{{"type", "Canvas"}, {"renderMode", "WorldSpace"}, {"worldUnitsPerCanvasUnit", 0.01}};
    objects.push_back(J{{"name", "HPBarCanvas"}, {"rect", J::object()}, {"components", J::array({barCanvas})}});
    objects.push_back(J{{"name", "CombatManager"},
                        {"tag", "CombatManager"},
                        {"components", J::array({J{{"type", "CombatManager"},
                                                   {"reward_violet", s.rewardViolet},
                                                   {"reward_sky", s.rewardSky},
                                                   {"HPBarCanvas", "HPBarCanvas"}}})}});
    objects.push_back(J{{"name", "GridManager"},
                        {"components", J::array({J{{"type", "GridManager"},
                                                   {"gridWidth", s.gridWidth},
                                                   {"gridHeight", s.gridHeight},
                                                   {"start_x", s.startX},
                                                   {"start_y", s.startY}}})}});
    objects.push_back(J{{"name", "HPBarManager"}, {"components", J::array({J{{"type", "HPBarManager"}}})}});
    // Its hit effects and explosions become its children when the scene starts.
    objects.push_back(J{{"name", "ProjectilePool"}, {"components", J::array({J{{"type", "ProjectilePool"}}})}});
    return J{{"objects", objects}};
}

// The table's promises, checked before anything is written.
bool CheckStage(const Stage& s, std::string& why) {
    const Bounds& b = BoundsOf(s);
    const double aspect = 16.0 / 9.0;
    double halfW = s.camSize * aspect, halfH = s.camSize;
    std::ostringstream out;
    if (s.startX + s.gridWidth > stages::NearestEnemyX(stages::kLayouts[s.number - 1]) - 2)
        out << "the grid's right edge is less than two cells left of the nearest enemy; ";
    if (s.camX - halfW < b.minX || s.camX + halfW > b.maxX || s.camY - halfH < b.minY || s.camY + halfH > b.maxY)
        out << "the starting view leaves the camera bounds; ";
    if (s.camSize < 5 || s.camSize > (IsLast(s) ? 15 : 10)) out << "the starting zoom is outside 5..max; ";
    if (s.gridWidth < 2 || s.gridHeight < 1) out << "the grid is too small; ";
    why = out.str();
    return why.empty();
}

// ---------------------------------------------------------------- output

bool IsScalar(const J& j) { return !j.is_object() && !j.is_array(); }

bool IsFlat(const J& j) {
    if (IsScalar(j)) return true;
    for (const auto& e : j)
        if (!IsScalar(e) && !(e.is_array() && std::all_of(e.begin(), e.end(), IsScalar))) return false;
    return true;
}

std::string Inline(const J& j) {
    if (IsScalar(j)) return j.dump();
    std::string s = j.is_object() ? "{ " : "[";
    bool first = true;
    for (auto it = j.begin(); it != j.end(); ++it) {
        if (!first) s += ", ";
        first = false;
        if (j.is_object()) s += J(it.key()).dump() + ": ";
        s += Inline(*it);
    }
    s += j.is_object() ? (j.empty() ? "}" : " }") : "]";
    return j.empty() ? (j.is_object() ? "{}" : "[]") : s;
}

// Two-space indentation; short flat objects and scalar arrays stay on one line.
void Pretty(const J& j, int indent, std::string& out) {
    std::string pad(size_t(indent), ' ');
    if (IsFlat(j)) {
        std::string line = Inline(j);
        if (line.size() + size_t(indent) <= 110 || j.is_array()) {
            out += line;
            return;
        }
    }
    bool object = j.is_object();
    out += object ? "{\n" : "[\n";
    bool first = true;
    for (auto it = j.begin(); it != j.end(); ++it) {
        if (!first) out += ",\n";
        first = false;
        out += pad + "  ";
        if (object) out += J(it.key()).dump() + ": ";
        Pretty(*it, indent + 2, out);
    }
    out += "\n" + pad + (object ? "}" : "]");
}

// Whole numbers as integers, others to six decimals: stable text whatever the arithmetic.
void Normalize(J& j) {
    if (j.is_number_float()) {
        double v = j.get<double>();
        double r = std::round(v * 1e6) / 1e6;
        if (r == std::round(r))
            j = static_cast<long long>(std::llround(r));
        else
            j = r;
        return;
    }
    if (j.is_structured())
        for (auto& e : j) Normalize(e);
}

std::string Text(J j) {
    Normalize(j);
    std::string s;
    Pretty(j, 0, s);
    return s + "\n";
}

struct File {
    std::string path;  // under the resources folder
    std::string text;
};

std::vector<File> Generate() {
    std::vector<File> files;
    files.push_back({"Prefabs/BattleScreen.json", Text(BattleScreen())});
    files.push_back({"Prefabs/HPBar_green.json", Text(HPBarTemplate("HPBar_green", "hpbar_fill_green"))});
    files.push_back({"Prefabs/HPBar_red.json", Text(HPBarTemplate("HPBar_red", "hpbar_fill_red"))});
    files.push_back({"Prefabs/EmptyGrid.json", Text(CellTemplate())});
    files.push_back({"Prefabs/TrashBin.json", Text(TrashBinTemplate())});
    files.push_back({"Prefabs/bullet_prefab.json",
                     Text(EffectTemplate("bullet", "bullet_hit_0", "bullet_hit", "Bullet", kHitEffectOrder))});
    files.push_back({"Prefabs/potan_prefab.json",
                     Text(EffectTemplate("potan", "explosion_0", "explosion", "Potan", kExplosionOrder))});
    for (const UnitType& u : kUnits) files.push_back({std::string("Prefabs/") + u.id + "_prefab.json", Text(UnitTemplate(u))});
    for (const Stage& s : kStages)
        files.push_back({"scenes/Stage_" + std::to_string(s.number) + ".json", Text(StageScene(s))});
    return files;
}

// The members of scene data that the scene generators share (tools/scene_vocabulary.json):
// an empty text when the data keeps to them, else the first one that does not.
std::string OutsideVocabulary(const J& data, const J& vocabulary) {
    auto known = [&](const char* list, const std::string& key) {
        for (const auto& k : vocabulary[list])
            if (k == key) return true;
        return false;
    };
    std::string component = vocabulary["component"];
    std::function<std::string(const J&, const std::string&)> object = [&](const J& o, const std::string& path) {
        for (const auto& [key, value] : o.items()) {
            if (!known("object", key)) return path + ": unknown object member '" + key + "'";
            if (key == "rect")
                for (const auto& [r, _] : value.items())
                    if (!known("rect", r)) return path + ": unknown rect member '" + r + "'";
            if (key == "components")
                for (const auto& c : value)
                    if (!c.contains(component)) return path + ": a component without '" + component + "'";
            if (key == "children")
                for (const auto& child : value)
                    if (auto e = object(child, path + "/" + child.value("name", "?")); !e.empty()) return e;
        }
        return std::string();
    };
    if (!data.contains("objects")) return object(data, data.value("name", "?"));
    for (const auto& [key, _] : data.items())
        if (!known("scene", key)) return "unknown scene member '" + key + "'";
    for (const auto& o : data["objects"])
        if (auto e = object(o, o.value("name", "?")); !e.empty()) return e;
    return {};
}

}  // namespace

// Writes every file under the folder given (tools/generated_files.py runs it into a scratch
// folder and writes or checks the committed files from there).
int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: stagegen OUTPUT_DIR\n";
        return 2;
    }
    fs::path root = argv[1];
    bool ok = true;
    for (const Stage& s : kStages) {
        std::string why;
        if (!CheckStage(s, why)) {
            std::cerr << "Stage_" << s.number << ": " << why << "\n";
            ok = false;
        }
    }
    if (!ok) return 1;
    std::ifstream vocabularyFile(VF_SCENE_VOCABULARY);
    J vocabulary = J::parse(vocabularyFile, nullptr, false);
    if (vocabulary.is_discarded()) {
        std::cerr << "cannot read " << VF_SCENE_VOCABULARY << "\n";
        return 1;
    }
    for (const File& f : Generate()) {
        if (auto e = OutsideVocabulary(J::parse(f.text), vocabulary); !e.empty()) {
            std::cerr << f.path << ": " << e << "\n";
            return 1;
        }
        fs::path file = root / f.path;
        fs::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary | std::ios::trunc) << f.text;
    }
    return 0;
}
