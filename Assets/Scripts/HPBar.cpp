/*
 * Turns a unit's hit points into the bar's fill and the camera's zoom into its width, both
 * measured against the maximum and standard size that InitSettings stores beforehand.
 */
#include "HPBar.h"

#include "Unit.h"
#include "platform/EntryPoints.h"
#include "platform/core/Registry.h"

using namespace platform;

namespace {
const ComponentType<HPBar> kHPBarType("HPBar");
}

void HPBar::Awake() {
    fillImage = GetComponent<Image>();
    rt = &transform();
}

void HPBar::InitSettings(Vec3 unit_offset, Transform* unit_target, float length) {
    target = unit_target ? &unit_target->object() : nullptr;
    offset = unit_offset;
    if (!rt) rt = &transform();
    StandardHPBarSize = {length, rt->sizeDelta.y};
    rt->sizeDelta = StandardHPBarSize;
    unit_script = unit_target ? unit_target->object().GetComponent<Unit>() : nullptr;
    if (Unit* u = unit_script.get()) {
        // The hit points at this moment become the full bar, so the unit's stats must be set
        // before this call.
        max_hp = u->unitStat.hp;
        if (u->width == 2)
            min_ratio = 0.03f;
        else if (u->width == 1)
            min_ratio = 0.05f;
    }
    // Hidden until the manager registers it.
    object().SetActive(false);
}

void HPBar::SetHP() {
    Unit* u = unit_script.get();
    if (!u) return;
    // For a unit of width 2 with 50 of 100 left, the fill is 0.03 + 0.97 * 0.5 = 0.515.
    float hp = u->unitStat.hp < 0 ? 0 : u->unitStat.hp;
    // A living unit's bar never looks empty; a unit without hit points at creation shows none.
    float fill = hp > 0 && max_hp > 0 ? min_ratio + (1 - min_ratio) * hp / max_hp : 0;
    if (Image* image = fillImage.get()) image->fillAmount = fill;
}

void HPBar::AdjustSize(float orthographicSize) {
    // Size 4 gives 1.6, 10 gives 0.8, and 15 or more about 0.53; scaling the stored standard width
    // keeps repeated calls from compounding.
    float factor = orthographicSize < 5 ? 1.6f : 8 / std::min(orthographicSize, 15.0f);
    if (rt) rt->sizeDelta = {StandardHPBarSize.x * factor, StandardHPBarSize.y};
}
