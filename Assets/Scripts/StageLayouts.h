#pragma once
// The stages as plain data: how many there are, the map's graph, and the enemy layouts, which
// CombatManager::PlaceEnemies plays in order and tools/stagegen reads to keep each grid clear of
// the nearest enemy. No engine header: the generators include this file too.
#include <algorithm>
#include <array>
#include <initializer_list>
#include <span>
#include <string_view>

namespace stages {

inline constexpr int kStageCount = 21;

// Entry n - 1 lists the stages that clearing Stage_n opens on the map (0 ends a list).
inline constexpr std::array<int, 4> kNextStages[kStageCount] = {
    {2},        {3, 8},      {4},          {3, 5},     {4, 6, 14},  {5, 7, 19},  {},
    {9, 11},    {10},        {},           {8, 12, 17}, {11, 13, 15}, {12, 14},  {5, 13},
    {12, 16},   {15, 18, 20, 21}, {11, 18}, {17, 16},  {6, 20},     {16, 19},    {},
};

// count units of one type in columns: unit k stands at
// (x + columnStep * (k / perColumn), y + rowStep * (k % perColumn)); perColumn 0 is one column.
struct EnemyLine {
    const char* id;
    int count;
    float x, y;
    float rowStep = 0;
    int perColumn = 0;
    float columnStep = 0;
};

// The six-line squad of the last stage around (x, y), led by a boss (CombatManager::MakeSquad_Six).
struct EnemySquad {
    float x, y;
    const char* boss;  // "king" or "general"
};

// One stage's enemies in summoning order: its squads first, then its lines.
struct EnemyLayout {
    std::span<const EnemySquad> squads;
    std::span<const EnemyLine> lines;
};

// The lines of one squad, relative to its corner; the boss stands at (6.5, 2.5).
inline constexpr EnemyLine kSquadLines[] = {
    {"rhino_big_armor", 3, 0.5f, 0, 2},
    {"rhino_small_armor", 3, 0, 1, 2},
    {"rhino_small", 3, 1, 1, 2},
    {"rhino_small_armor", 6, 2, 0, 1},
    {"rhino_small", 6, 3, 0, 1},
    {"turtle_sword", 12, 4, 0, 1, 6, 1},
};

namespace detail {
using L = EnemyLine;
inline constexpr L k1[] = {{"rhino_small", 10, 8.5f, 2, -1, 5, 1}};
inline constexpr L k2[] = {{"rhino_small", 16, 8.5f, 3.5f, -1, 8, 1}};
inline constexpr L k3[] = {{"rhino_small_armor", 8, 8.5f, -3.5f, 1}, {"rhino_small", 8, 9.5f, -3.5f, 1}};
inline constexpr L k4[] = {{"rhino_small_armor", 10, 8.5f, -4.5f, 1},
                           {"rhino_small_armor", 5, 9.5f, -4.5f, 2},
                           {"rhino_small", 5, 9.5f, -3.5f, 2},
                           {"rhino_small", 10, 10.5f, -4.5f, 1}};
inline constexpr L k5[] = {{"rhino_small_armor", 12, 8.5f, 5.5f, -1},
                           {"rhino_small", 12, 9.5f, 5.5f, -1},
                           {"rhino_big_armor", 6, 11, 4.5f, -2}};
inline constexpr L k6[] = {{"rhino_small_armor", 10, 8.5f, -4.5f, 1},
                           {"rhino_big_rifle", 3, 10, -2.5f, 2},
                           {"rhino_big_armor", 3, 10, -1.5f, 2}};
inline constexpr L k7[] = {{"rhino_big_armor", 4, 8, -3, 2}, {"rhino_big_rifle", 4, 10, -3, 2}};
inline constexpr L k8[] = {{"rhino_small_armor", 10, 8.5f, -4.5f, 1},
                           {"turtle_sword", 10, 9.5f, -4.5f, 1},
                           {"rhino_big_rifle", 2, 11, -4, 8}};
inline constexpr L k9[] = {{"rhino_big_armor", 5, 8, -3.5f, 2},
                           {"turtle_sword", 5, 9.5f, -4.5f, 2},
                           {"turtle_sword", 5, 10.5f, -3.5f, 2}};
inline constexpr L k10[] = {{"turtle_sword", 5, 8.5f, -4.5f, 2},
                            {"turtle_sword", 5, 9.5f, -3.5f, 2},
                            {"rhino_small", 5, 10.5f, -4.5f, 2},
                            {"rhino_small", 5, 11.5f, -3.5f, 2}};
inline constexpr L k11[] = {{"rhino_big_armor", 1, 8, 5.5f},    {"rhino_big_armor", 1, 8.5f, 3.5f},
                            {"rhino_big_armor", 1, 8, -5.5f},   {"rhino_big_armor", 1, 8.5f, -3.5f},
                            {"rhino_small_armor", 2, 9, 4.5f, -2}, {"rhino_small_armor", 2, 9, -2.5f, -2},
                            {"turtle_sword", 6, 10, -1, 1, 3, 1}};
inline constexpr L k12[] = {{"rhino_big_armor", 6, 8, -5.5f, 2},
                            {"rhino_small_armor", 12, 9.5f, -5.5f, 1},
                            {"turtle_sword", 5, 10.5f, -4.5f, 2},
                            {"rhino_small", 5, 10.5f, -3.5f, 2},
                            {"rhino_big_rifle", 2, 11, -5.5f, 11}};
inline constexpr L k13[] = {{"turtle_sword", 6, 8.5f, 3.5f, -1, 2, 1},
                            {"rhino_big_rifle", 1, 11, 5.5f},      {"rhino_big_rifle", 1, 12, 4.5f},
                            {"rhino_big_rifle", 2, 13, 3.5f, -1},  {"rhino_big_rifle", 2, 12.5f, 1.5f, -1},
                            {"rhino_big_rifle", 2, 12, -0.5f, -1}, {"rhino_big_rifle", 1, 11.5f, -2.5f},
                            {"rhino_big_rifle", 1, 11, -3.5f}};
inline constexpr L k14[] = {{"rhino_small", 10, 8.5f, -4.5f, 1}, {"turtle_sword", 5, 9.5f, -4.5f, 2}};
inline constexpr L k15[] = {{"rhino_big_armor", 7, 9, -5.5f, 2},   {"rhino_small_armor", 7, 8.5f, -6.5f, 2},
                            {"rhino_small", 7, 9.5f, -6.5f, 2},    {"turtle_sword", 14, 10.5f, -6.5f, 1},
                            {"turtle_king", 1, 12, 0},             {"rhino_big_rifle", 6, 12, -5, 2}};
inline constexpr L k16[] = {{"turtle_sword", 6, 8.5f, -4.5f, 2},  {"rhino_small", 6, 8.5f, -5.5f, 2},
                            {"rhino_big_armor", 10, 10, -4.5f, 1}, {"rhino_big_rifle", 6, 12, -5.5f, 2},
                            {"turtle_sniper", 6, 14, -5, 2}};
inline constexpr L k17[] = {{"rhino_small", 10, 8.5f, -4.5f, 1},
                            {"rhino_small", 5, 9.5f, -4.5f, 2},
                            {"rhino_small", 5, 10.5f, -3.5f, 2},
                            {"rhino_big_rifle", 1, 11, -4.5f},
                            {"rhino_big_rifle", 4, 12, -3.5f, 1}};
inline constexpr L k18[] = {{"rhino_big_armor", 6, 7, -3.5f, 1, 3, 2}, {"rhino_big_armor", 6, 7, 3.5f, -1, 3, 2},
                            {"turtle_sword", 4, 9, -5.5f, 1, 2, 1},    {"turtle_sword", 4, 9, -0.5f, 1, 2, 1},
                            {"turtle_sword", 4, 9, 4.5f, 1, 2, 1},     {"turtle_sniper", 2, 11.5f, 3.5f, -1},
                            {"turtle_sniper", 2, 11.5f, -3.5f, 1}};
// The sword lines have gaps at y -5, 0 and 5, the sniper line at -5.
inline constexpr L k19[] = {{"rhino_big_armor", 2, 7, -9, 2},      {"rhino_big_armor", 2, 7, -4, 2},
                            {"rhino_big_armor", 2, 7, 1, 2},       {"rhino_big_armor", 2, 7, 6, 2},
                            {"rhino_small_armor", 2, 6.5f, -8, 2}, {"rhino_small_armor", 2, 6.5f, -3, 2},
                            {"rhino_small_armor", 2, 6.5f, 2, 2},  {"rhino_small_armor", 2, 6.5f, 7, 2},
                            {"rhino_small_armor", 2, 7.5f, -8, 2}, {"rhino_small_armor", 2, 7.5f, -3, 2},
                            {"rhino_small_armor", 2, 7.5f, 2, 2},  {"rhino_small_armor", 2, 7.5f, 7, 2},
                            {"turtle_sword", 4, 8.5f, -9, 1},      {"turtle_sword", 4, 8.5f, -4, 1},
                            {"turtle_sword", 4, 8.5f, 1, 1},       {"turtle_sword", 4, 8.5f, 6, 1},
                            {"turtle_sword", 4, 9.5f, -9, 1},      {"turtle_sword", 4, 9.5f, -4, 1},
                            {"turtle_sword", 4, 9.5f, 1, 1},       {"turtle_sword", 4, 9.5f, 6, 1},
                            {"turtle_sniper", 4, 14, -9, 1},       {"turtle_sniper", 4, 14, -4, 1}};
inline constexpr L k20[] = {
    // an arc of small rhinos from the bottom up, big rhinos and swords behind its halves
    {"rhino_small", 1, 5.5f, -6.5f},        {"rhino_small", 2, 6.5f, -5.5f, 1},
    {"rhino_small", 2, 7.5f, -3.5f, 1},     {"rhino_small", 4, 8.5f, -1.5f, 1},
    {"rhino_small", 2, 7.5f, 2.5f, 1},      {"rhino_small", 2, 6.5f, 4.5f, 1},
    {"rhino_small", 1, 5.5f, 6.5f},         {"rhino_big_armor", 1, 7, -6.5f},
    {"rhino_big_armor", 2, 8, -5.5f, 1},    {"rhino_big_armor", 2, 9, -3.5f, 1},
    {"rhino_big_armor", 2, 10, -1.5f, 1},   {"turtle_sword", 1, 6.5f, 6.5f},
    {"turtle_sword", 2, 7.5f, 6.5f, -1},    {"turtle_sword", 1, 8.5f, 5.5f},
    {"turtle_sword", 1, 7.5f, 4.5f},        {"turtle_sword", 2, 8.5f, 4.5f, -1},
    {"turtle_sword", 1, 9.5f, 3.5f},        {"turtle_sword", 1, 8.5f, 2.5f},
    {"turtle_sword", 2, 9.5f, 2.5f, -1},    {"turtle_sword", 1, 10.5f, 1.5f},
    {"turtle_sword", 1, 9.5f, 0.5f},        {"turtle_sword", 1, 10.5f, 0.5f},
    {"rhino_big_rifle", 7, 12, -6.5f, 1},   {"turtle_sniper", 4, 12, 6.5f, -1}};
inline constexpr L k21[] = {{"rhino_big_rifle", 3, 15, 13, -1},  {"rhino_big_rifle", 3, 15, -13, 1},
                            {"turtle_sniper", 3, 17, 13, -1},    {"turtle_sniper", 3, 17, -13, 1}};
inline constexpr EnemySquad kSquads21[] = {{6.5f, -13, "king"},   {6.5f, -6, "king"},    {6.5f, 1, "king"},
                                           {6.5f, 8, "king"},     {14.5f, -9.5f, "general"},
                                           {14.5f, -2.5f, "general"}, {14.5f, 4.5f, "general"}};
}  // namespace detail

// Entry n - 1 is the layout of Stage_n.
inline constexpr EnemyLayout kLayouts[kStageCount] = {
    {{}, detail::k1},  {{}, detail::k2},  {{}, detail::k3},  {{}, detail::k4},  {{}, detail::k5},
    {{}, detail::k6},  {{}, detail::k7},  {{}, detail::k8},  {{}, detail::k9},  {{}, detail::k10},
    {{}, detail::k11}, {{}, detail::k12}, {{}, detail::k13}, {{}, detail::k14}, {{}, detail::k15},
    {{}, detail::k16}, {{}, detail::k17}, {{}, detail::k18}, {{}, detail::k19}, {{}, detail::k20},
    {detail::kSquads21, detail::k21},
};

// Calls place(id, x, y) for each unit of the line, in order, from the point (dx, dy).
template <class Place>
void PlayLine(const EnemyLine& line, float dx, float dy, Place&& place) {
    const int per = line.perColumn > 0 ? line.perColumn : line.count;
    for (int k = 0; k < line.count; ++k)
        place(line.id, dx + line.x + line.columnStep * float(k / per), dy + line.y + line.rowStep * float(k % per));
}

// The boss of a squad, "king" or "general"; none for another word.
constexpr const char* SquadBoss(std::string_view boss) {
    return boss == "king" ? "turtle_king" : boss == "general" ? "turtle_general" : nullptr;
}

// Calls place(id, x, y) for each unit of the squad with its corner at (x, y), the boss last.
template <class Place>
void PlaySquad(float x, float y, std::string_view boss, Place&& place) {
    for (const EnemyLine& line : kSquadLines) PlayLine(line, x, y, place);
    if (const char* id = SquadBoss(boss)) place(id, x + 6.5f, y + 2.5f);
}

// A layout in summoning order: squad(s) for each of its squads, then place(id, x, y) for each
// unit of its lines.
template <class Squad, class Place>
void PlayLayout(const EnemyLayout& layout, Squad&& squad, Place&& place) {
    for (const EnemySquad& s : layout.squads) squad(s);
    for (const EnemyLine& line : layout.lines) PlayLine(line, 0, 0, place);
}

// The x of the leftmost enemy of a layout: each grid ends two cells or more left of it.
constexpr float NearestEnemyX(const EnemyLayout& layout) {
    float nearest = 1e9f;
    for (const EnemySquad& s : layout.squads) nearest = std::min(nearest, s.x);
    for (const EnemyLine& l : layout.lines)
        if (l.count > 0) nearest = std::min(nearest, l.x + std::min(0.0f, l.columnStep));
    return nearest;
}

}  // namespace stages
