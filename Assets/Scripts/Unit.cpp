#include "Unit.h"

#include <algorithm>
#include <cmath>
#include <typeinfo>

#include "CombatManager.h"
#include "GameManager.h"
#include "GridManager.h"
#include "GridSlot.h"
#include "HPBarManager.h"
#include "ProjectilePool.h"
#include "SoundManager.h"
#include "platform/EntryPoints.h"
#include "platform/anim/Animator.h"
#include "platform/core/Engine.h"
#include "platform/core/Random.h"
#include "platform/core/Registry.h"
#include "platform/input/Input.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/Camera.h"
#include "platform/log/CrashReporter.h"

using namespace platform;

const int Unit::HitFlashID = Shader::PropertyToID("_HitFlash");

namespace {

// Units cover one or two cells and stand within a cell of their place; these bounds leave
// room to spare and keep hostile templates from sizes and offsets that no grid or field has.
constexpr FieldRange kCellsRange{0, 64};
constexpr FieldRange kAdjustRange{-100, 100};

const ComponentType<Unit> kUnitType("Unit", [](auto& t) {
    t.Field("width", &Unit::width, kCellsRange);
    t.Field("height", &Unit::height, kCellsRange);
    t.Field("adjust_x", &Unit::adjust_x, kAdjustRange);
    t.Field("adjust_y", &Unit::adjust_y, kAdjustRange);
    t.Operation("AttackStartSound", &Unit::AttackStartSound);
    t.Operation("AttackStart", &Unit::AttackStart);
    t.Operation("AttackStart_tank", &Unit::AttackStart_tank);
    t.Operation("AttackStart_rifle", &Unit::AttackStart_rifle);
    t.Operation("AttackStart_shotgun", &Unit::AttackStart_shotgun);
    t.Operation("OnAttackEnd", &Unit::OnAttackEnd);
});

// The decision tick's period, in seconds of frame time.
constexpr float kTickPeriod = 0.1f;
// Below this squared length a direction counts as none.
constexpr float kZeroSquared = 9.9999994e-11f;
// An evasion lasts a little over this much physics time.
constexpr float kEvasionTime = 0.3f;
// The tank's shell explodes this long after the shot.
constexpr float kShellDelay = 0.15f;

bool IsZero(Vec2 v) { return v.SqrMagnitude() < kZeroSquared; }

float Squared2D(Vec3 a, Vec3 b) { return (a.xy() - b.xy()).SqrMagnitude(); }

void Report(const std::string& what) { CrashReports::LogException("[Custom Exception] " + what); }

}  // namespace

Unit::TemplateValues Unit::ReadTemplateValues(const Template& unitTemplate) {
    // A template without a unit, or with values that do not fit, gives the defaults here and
    // is reported when a unit is placed from it.
    Unit probe;
    (void)Object::ReadTemplateFields(unitTemplate, probe);
    return {probe.width, probe.height, probe.adjust_x, probe.adjust_y};
}

// ---------------------------------------------------------------- creation and stats

void Unit::Start() {
    if (Object* found = Object::FindWithTag("CombatManager")) combatManager = found->GetComponent<CombatManager>();
    rb = GetComponent<Rigidbody2D>();
    sr = GetComponent<SpriteRenderer>();
    col = GetComponent<Collider2D>();
    // During deployment units do not push each other.
    SetColliderTrigger(true);
    animator = GetComponent<Animator>();
    if (Transform* point = transform().Find("AttackPoint"); point && point->parent() == &transform()) {
        AttackPoint = point;
    } else {
        AttackPoint = &transform();
        Report("the unit '" + object().name + "' has no child 'AttackPoint'; it aims from its own position");
    }
    if (Animator* a = animator.get()) a->SetInteger("status", 0);
    mpb.Clear();
    // Units created in the same frame take their decisions in different frames.
    update_timer = Random::Range(0.0f, 0.09f);
}

void Unit::InitializeIdAndIdentity(const std::string& id, bool ally) {
    unitStat.character_id = id;
    unitStat.is_ally = ally;
    farthestSearch_ = id == "turtle_sniper";
    strikesUpward_ = id == "robot_purple_club";
    if (ally)
        InitializeStat();
    else
        InitializeStat_enemy();
}

void Unit::InitializeStat() { ApplyStats(true); }

void Unit::InitializeStat_enemy() { ApplyStats(false); }

void Unit::ApplyStats(bool ally) {
    GameManager* gm = GameManager::Instance.get();
    if (!gm || !gm->saveData) {
        Report("the unit '" + unitStat.character_id + "' has no game manager to take its stats from");
        return;
    }
    auto it = gm->characters.find(unitStat.character_id);
    if (it == gm->characters.end()) {
        Report("the character table has no unit '" + unitStat.character_id + "'");
        return;
    }
    const GameManager::StatTerms t = GameManager::StatTermsOf(it->second, ally, *gm->saveData);
    auto grown = [](const GameManager::StatTerm& s) { return s.base + s.growth * float(s.level); };
    unitStat.att = grown(t.att);
    unitStat.def = grown(t.def);
    unitStat.max_hp = grown(t.hp);
    unitStat.range = grown(t.range);
    unitStat.att_spd = t.att_spd.base - t.att_spd.growth * float(t.att_spd.level);
    unitStat.hp = unitStat.max_hp;
    attack_timer = unitStat.att_spd * Random::Range(0.8f, 1.0f);
}

void Unit::SetColliderTrigger(bool trigger) {
    if (Collider2D* c = col.get()) c->isTrigger = trigger;
}

// ---------------------------------------------------------------- damage and death

void Unit::GetDamage(float damage, Unit* attackingUnit) {
    if (unitStat.is_dead) return;
    float d = damage - unitStat.def;
    // A hit the defence absorbs still does a point half of the time, and never heals.
    if (d < 1) d = float(Random::Range(0, 2));
    unitStat.hp -= d;
    if (unitStat.hp <= 0) {
        unitStat.is_dead = true;
        StartCoroutine(DestroyCharacterCoroutine());
        if (!kill_counted) {
            kill_counted = true;
            if (attackingUnit) attackingUnit->unitStat.kills = SaturatingAdd(attackingUnit->unitStat.kills, 1);
        }
    } else {
        flash = 1;
    }
    if (CombatManager* cm = combatManager.get()) cm->UpdateUnitHP(this);
}

Routine Unit::DestroyCharacterCoroutine() {
    // Living units pass through the dead one from now on.
    SetColliderTrigger(true);
    const float duration = 0.5f;
    float time = 0;
    Color startColor = sr ? sr->color : Color{};
    while (time < duration) {
        time += Time::deltaTime();
        if (SpriteRenderer* renderer = sr.get())
            renderer->color = {startColor.r, startColor.g, startColor.b, 1 - std::clamp(time / duration, 0.0f, 1.0f)};
        co_await NextFrame();
    }
    if (SpriteRenderer* renderer = sr.get()) renderer->color.a = 0;
    if (Collider2D* c = col.get()) c->SetEnabled(false);
}

// ---------------------------------------------------------------- frame

void Unit::Update() {
    // A drag whose pointer was lifted without a release reaching this unit ends as a drop
    // that does not place it: the unit goes back and holds cells again.
    if (this_unit_dragging && !DragPointerHeld()) {
        if (GridManager* grid = GridManager::Instance.get()) grid->ClearAllHighlights();
        ReturnToStart();
        EndDrag();
    }
    CombatManager* cm = combatManager.get();
    if (!cm || !cm->combatInfo.combat_start || unitStat.is_dead) return;
    const float dt = Time::deltaTime();
    update_timer += dt;
    if (first_attack) attack_timer += dt;
    if (update_timer > kTickPeriod) {
        update_timer = 0;
        DecisionTick();
    }
    if (flash > 0) {
        flash -= 10 * dt;
        if (SpriteRenderer* renderer = sr.get()) {
            renderer->GetPropertyBlock(mpb);
            mpb.SetFloat(HitFlashID, flash);
            renderer->SetPropertyBlock(mpb);
        }
    }
}

void Unit::SetStatus(int status) {
    if (Animator* a = animator.get()) a->SetInteger("status", status);
}

void Unit::SetBodyType(RigidbodyType2D type) {
    if (Rigidbody2D* body = rb.get(); body && body->GetBodyType() != type) body->SetBodyType(type);
}

const std::vector<Ref<Unit>>& Unit::Opponents() const {
    static const std::vector<Ref<Unit>> kNone;
    CombatManager* cm = combatManager.get();
    if (!cm) return kNone;
    return unitStat.is_ally ? cm->combatInfo.enemies : cm->combatInfo.allies;
}

bool Unit::TargetInRange() const { return target_obj && closest_distance <= unitStat.range * unitStat.range; }

void Unit::DecisionTick() {
    CombatManager* cm = combatManager.get();
    if (farthestSearch_)
        cm->FindFarthestTarget(this, cm->combatInfo.allies);
    else
        cm->FindClosestTarget(this, Opponents());

    Unit* target = target_obj.get();
    if (!target) {
        SetBodyType(RigidbodyType2D::Kinematic);
        DesiredDirection = {};
        // Leaving an attack clip before its end event would leave the unit attacking for good.
        attacking = false;
        SetStatus(0);
    } else if (attacking) {
        SetBodyType(RigidbodyType2D::Kinematic);
        DesiredDirection = {};
    } else if (closest_distance <= unitStat.range * unitStat.range) {
        SetBodyType(RigidbodyType2D::Kinematic);
        DesiredDirection = {};
        SetStatus(0);
        first_attack = true;
        if (attack_timer >= unitStat.att_spd) {
            attacking = true;
            hoepigidong = {};
            SetStatus(AttackDirection(*target));
            attack_timer -= unitStat.att_spd;
        }
    } else {
        if (attack_timer > unitStat.att_spd) attack_timer = unitStat.att_spd;
        SetBodyType(RigidbodyType2D::Dynamic);
        DesiredDirection = ToTarget.SqrMagnitude() > 0.001f ? ToTarget.Normalized() : Vec2{};
        SetStatus(1);
    }
}

int Unit::AttackDirection(const Unit& target) const {
    Vec3 to = target.AttackPointPosition();
    Vec3 from = transform().position();
    float dx = to.x - from.x, dy = to.y - from.y;
    if (unitStat.is_ally && unitStat.range > 3) {
        if (std::fabs(dx) < 0.01f) return dy > 0 ? 4 : 6;
        float r = std::fabs(dy / dx);
        if (r > 0.6f) return dy >= 0 ? 4 : 6;
        return 2;
    }
    if (unitStat.is_ally && strikesUpward_) return dy > 0 ? 4 : 2;
    return 2;
}

void Unit::FixedUpdate() {
    CombatManager* cm = combatManager.get();
    if (!cm || !cm->combatInfo.combat_start || attacking || unitStat.is_dead) return;
    Rigidbody2D* body = rb.get();
    if (!body) return;
    const float step = Time::fixedDeltaTime();
    if (IsZero(hoepigidong)) {
        body->MovePosition(body->position() + DesiredDirection * (speed * step));
        return;
    }
    hoepi_timer += step;
    Vec2 dir = (DesiredDirection * 0.5f + hoepigidong).Normalized();
    body->MovePosition(body->position() + dir * (speed * step));
    if (hoepi_timer > kEvasionTime) {
        hoepi_timer = 0;
        hoepigidong = {};
    }
}

void Unit::OnCollisionStay2D(const Collision2D& collision) {
    // The cheap tests first: this runs for every touching pair at every step.
    if (attacking || !IsZero(hoepigidong) || IsZero(DesiredDirection)) return;
    Object* other = collision.other;
    if (!other || !other->CompareTag(tag())) return;
    // By exact type: this runs for every pair a crowd presses together, and a search by
    // casting costs more than the rest of the rule. Components known to have no contact
    // handler cannot be a unit and are passed over without asking.
    Unit* unit = nullptr;
    for (const auto& c : other->components())
        if (!c->lacksCollisionStay() && typeid(*c) == typeid(Unit)) {
            unit = static_cast<Unit*>(c.get());
            break;
        }
    if (!unit) return;
    Rigidbody2D* body = unit->rb.get();
    if (!body || body->GetBodyType() != RigidbodyType2D::Kinematic) return;
    // A quarter turn of the course, clockwise or counter-clockwise.
    Vec2 d = DesiredDirection;
    hoepigidong = Random::value() < 0.5f ? Vec2{d.y, -d.x} : Vec2{-d.y, d.x};
}

void Unit::LateUpdate() {
    // Units lower on the screen are drawn over higher ones, in bands 0.1 high.
    Vec3 pos = transform().position();
    if (std::isfinite(pos.y) && std::fabs(pos.y) < 1e6f) {
        int32_t bucket = FloorToInt(pos.y / 0.1f);
        if (bucket != last_bucket) {
            last_bucket = bucket;
            if (SpriteRenderer* renderer = sr.get()) renderer->sortingOrder = -bucket;
        }
    }
    // Own sprites face right at scale x 1, enemy sprites face left.
    Unit* target = target_obj.get();
    if (!target) return;
    float tx = target->transform().position().x;
    if (!(std::fabs(pos.x - tx) > 0.1f)) return;
    float& sx = transform().localScale.x;
    bool right = tx > pos.x;
    if (unitStat.is_ally) {
        if (right && sx == -1)
            sx = 1;
        else if (!right && sx == 1)
            sx = -1;
    } else {
        if (right && sx == 1)
            sx = -1;
        else if (!right && sx == -1)
            sx = 1;
    }
}

// ---------------------------------------------------------------- attacks

// A unit that has died still plays out its attack clip; its blows and shots land nowhere.
void Unit::AttackStartSound() {
    if (unitStat.is_dead || !target_obj) return;
    if (SoundManager* sound = SoundManager::Instance.get()) sound->PlaySFX(unitStat.character_id);
}

void Unit::AttackStart() {
    if (unitStat.is_dead || !TargetInRange()) return;
    target_obj->GetDamage(unitStat.att, this);
}

void Unit::AttackStart_tank() {
    if (unitStat.is_dead || !TargetInRange()) return;
    if (SoundManager* sound = SoundManager::Instance.get()) sound->PlaySFX(unitStat.character_id);
    StartCoroutine(TankAttackCoroutine());
}

float Unit::SplashDamage(float dist) const {
    float att = unitStat.att;
    float k = std::min(dist, 1.0f);
    return att + k * (0.2f * att - att);
}

Routine Unit::TankAttackCoroutine() {
    co_await Seconds(kShellDelay);
    // The target of this moment: a tick during the wait may have changed it, or it may have died.
    Unit* target = target_obj.get();
    if (!target) co_return;
    Vec3 aim = target->AttackPointPosition();
    Vec2 p = Random::insideUnitCircle();
    float v = Random::value();
    Vec3 centre{aim.x + p.x * v * 0.4f, aim.y + p.y * v * 0.4f, aim.z};
    if (ProjectilePool* pool = ProjectilePool::Instance.get()) pool->UsePotan(centre);
    // Measured to each unit's own position, not its aim point.
    for (const auto& ref : Opponents()) {
        Unit* u = ref.get();
        if (!u || u->unitStat.is_dead) continue;
        float d2 = Squared2D(u->transform().position(), centre);
        if (d2 <= 1) u->GetDamage(SplashDamage(std::sqrt(d2)), this);
    }
}

void Unit::AttackStart_rifle() {
    if (unitStat.is_dead || !TargetInRange()) return;
    Unit* target = target_obj.get();
    if (SoundManager* sound = SoundManager::Instance.get()) sound->PlaySFX(unitStat.character_id);
    Vec3 aim = target->AttackPointPosition();
    Vec2 p = Random::insideUnitCircle();
    float v = Random::value();
    const float side = unitStat.is_ally ? -0.3f : 0.3f;
    Vec3 at{aim.x + side + p.x * v * 0.2f, aim.y + p.y * v * 0.2f, aim.z};
    if (ProjectilePool* pool = ProjectilePool::Instance.get()) pool->UseBullet(at, unitStat.is_ally);
    target->GetDamage(unitStat.att, this);
}

void Unit::AttackStart_shotgun() {
    if (unitStat.is_dead || !TargetInRange()) return;
    if (SoundManager* sound = SoundManager::Instance.get()) sound->PlaySFX(unitStat.character_id);
    Vec3 centre = target_obj->AttackPointPosition();
    const float side = unitStat.is_ally ? -0.3f : 0.3f;
    ProjectilePool* pool = ProjectilePool::Instance.get();
    // Measured from aim point to aim point.
    auto hit = [&](const Ref<Unit>& ref) {
        Unit* u = ref.get();
        if (!u || u->unitStat.is_dead) return;
        Vec3 aim = u->AttackPointPosition();
        float d2 = Squared2D(aim, centre);
        if (d2 > 1) return;
        Vec2 p = Random::insideUnitCircle();
        if (pool) pool->UseBullet({aim.x + side + p.x * 0.2f, aim.y + p.y * 0.2f, aim.z}, unitStat.is_ally);
        u->GetDamage(SplashDamage(std::sqrt(d2)), this);
    };
    const std::vector<Ref<Unit>>& opponents = Opponents();
    // Only the units around the centre, still in list order: the order of the hits decides
    // the random draws and who is credited with a kill.
    const std::vector<uint32_t>* around = nullptr;
    CombatManager* cm = combatManager.get();
    if (cm && cm->UnitsAround(opponents, centre.xy(), 1, around)) {
        for (uint32_t i : *around) hit(opponents[i]);
    } else {
        for (const auto& ref : opponents) hit(ref);
    }
}

void Unit::OnAttackEnd() {
    attacking = false;
    SetStatus(0);
}

// ---------------------------------------------------------------- grid and drag

void Unit::SetOccupiedSlots(const std::vector<Ref<GridSlot>>& slots) {
    std::vector<Ref<GridSlot>> copy = slots;  // the caller's list may be one of our own
    currentSlots.clear();
    for (const auto& ref : copy) {
        GridSlot* cell = ref.get();
        if (!cell) continue;
        currentSlots.push_back(cell);
        cell->SetHighlight(nullptr);
        cell->occupiedUnit = this;
    }
}

bool Unit::DragPointerHeld() const { return Input::IsPointerHeld(dragPointerId_); }

bool Unit::PointerWorld(Vec2 screen, Vec2& world) const {
    Camera* cam = Camera::main();
    if (!cam || Screen::height() <= 0) return false;
    Vec3 w = cam->ScreenToWorldPoint({screen.x, screen.y, 0});
    // Far outside any battle field, and never a number the cell lookup cannot take.
    if (!std::isfinite(w.x) || !std::isfinite(w.y) || std::fabs(w.x) > 1e6f || std::fabs(w.y) > 1e6f) return false;
    world = w.xy();
    return true;
}

void Unit::OnPointerDown(const PointerEventData& eventData) {
    GridManager* grid = GridManager::Instance.get();
    if (grid && grid->isCameraMoving) return;
    CombatManager* cm = combatManager.get();
    if (!cm) return;
    if (!unitStat.is_ally) {
        StartCoroutine(cm->UnitInfoPanelControl(true, this));
        return;
    }
    if (!cm->combatInfo.deploying()) {
        StartCoroutine(cm->UnitInfoPanelControl_Allies(true, this));
        return;
    }
    if (!grid || grid->isUnitDragging || this_unit_dragging) return;
    grid->isUnitDragging = true;
    this_unit_dragging = true;
    dragPointerId_ = eventData.pointerId;
    old_slots.clear();
    startPos = transform().position();
    // From here on the unit's cells count as free: it may be dropped back onto them.
    for (const auto& ref : currentSlots) {
        GridSlot* cell = ref.get();
        if (!cell) continue;
        cell->occupiedUnit = nullptr;
        cell->SetHighlight(grid->grid_white);
        old_slots.push_back(cell);
    }
    currentSlots.clear();
    grid->TrashBinActivation(false);
}

void Unit::OnDrag(const PointerEventData& eventData) {
    GridManager* grid = GridManager::Instance.get();
    CombatManager* cm = combatManager.get();
    if (!grid || !cm || cm->combatInfo.combat_start || !this_unit_dragging || !grid->isUnitDragging) return;
    if (eventData.pointerId != dragPointerId_) return;  // another finger that pressed on this unit
    Vec2 p;
    if (!PointerWorld(eventData.position, p)) return;
    transform().SetPosition({p.x, p.y, 0});
    if (GridSlot* slot = grid->GetSlotAtMouse(int(std::floor(p.x)), int(std::floor(p.y)), width)) {
        grid->TrashBinActivation(false);
        grid->HighlightArea(slot->x, slot->y, width);
    } else {
        grid->TrashBinActivation(true);
        grid->ClearAllHighlights();
    }
}

void Unit::OnPointerUp(const PointerEventData& eventData) {
    GridManager* grid = GridManager::Instance.get();
    CombatManager* cm = combatManager.get();
    if (!grid || !cm || cm->combatInfo.combat_start || !this_unit_dragging || !grid->isUnitDragging) return;
    if (eventData.pointerId != dragPointerId_) return;
    grid->ClearAllHighlights();
    Vec2 p;
    if (!PointerWorld(eventData.position, p)) {
        ReturnToStart();
        EndDrag();
        return;
    }
    transform().SetPosition({p.x, p.y, 0});
    GridSlot* slot = grid->GetSlotAtMouse(int(std::floor(p.x)), int(std::floor(p.y)), width);
    if (!slot) {
        RemoveFromBattle();
    } else if (width == 1 && grid->CanPlace(slot->x, slot->y)) {
        Vec3 c = grid->CellPosition(slot->x, slot->y);
        transform().SetPosition({c.x + adjust_x, c.y + adjust_y, 0});
        SetOccupiedSlots({slot});
    } else if (width == 2 && slot->x > 0 && grid->CanPlace(slot->x, slot->y) && grid->CanPlace(slot->x - 1, slot->y)) {
        Vec3 c = grid->CellPosition(slot->x, slot->y);
        transform().SetPosition({c.x - 0.5f + adjust_x, c.y + adjust_y, 0});
        SetOccupiedSlots({slot, grid->Cell(slot->x - 1, slot->y)});
    } else {
        ReturnToStart();
    }
    EndDrag();
}

void Unit::ReturnToStart() {
    GridManager* grid = GridManager::Instance.get();
    bool allFree = true;
    for (const auto& ref : old_slots)
        if (!ref || ref->isOccupied()) allFree = false;
    if (allFree || !grid) {
        transform().SetPosition(startPos);
        if (allFree) SetOccupiedSlots(old_slots);
        return;
    }
    // Its former cells were taken meanwhile: the next free place from where it stood.
    int fromX = old_slots.empty() || !old_slots[0] ? grid->gridWidth - 1 : old_slots[0]->x;
    int fromY = old_slots.empty() || !old_slots[0] ? grid->gridHeight - 1 : old_slots[0]->y;
    std::vector<Ref<GridSlot>> place = grid->FindFreePlace(width, fromX, fromY);
    if (place.empty()) {
        RemoveFromBattle();
        return;
    }
    Vec3 c = grid->CellPosition(place[0]->x, place[0]->y);
    float x = width == 2 ? c.x - 0.5f : c.x;
    transform().SetPosition({x + adjust_x, c.y + adjust_y, 0});
    SetOccupiedSlots(place);
}

void Unit::RemoveFromBattle() {
    CombatManager* cm = combatManager.get();
    GridManager* grid = GridManager::Instance.get();
    if (cm) {
        CombatManager::CombatInfo& info = cm->combatInfo;
        cm->ManageDeployedUnit(unitStat.character_id, false);
        if (GameManager* gm = cm->Game()) {
            auto it = gm->characters.find(unitStat.character_id);
            if (it != gm->characters.end()) {
                // The cost is given back in full.
                info.spent_violet = SaturatingAdd(info.spent_violet, -int64_t(it->second.price_violet));
                info.spent_sky = SaturatingAdd(info.spent_sky, -int64_t(it->second.price_sky));
            }
        }
        if (grid) cm->StatPanelUpdate(grid->selected_unit_id);
        cm->UpdateTemporaryCrystal();
        std::erase_if(info.allies, [this](const Ref<Unit>& u) { return u.get() == this; });
        if (info.allies.empty()) cm->DisableAdvanceButton();
    }
    if (HPBarManager* bars = HPBarManager::Instance.get()) bars->FindAndRemoveHPBarByUnitScript(this);
    for (const auto& ref : currentSlots)
        if (GridSlot* cell = ref.get(); cell && cell->occupiedUnit.get() == this) cell->occupiedUnit = nullptr;
    currentSlots.clear();
    Object::Destroy(&object());
}

void Unit::EndDrag() {
    if (GridManager* grid = GridManager::Instance.get()) {
        // The spot leaves cells that the drop has just filled.
        grid->MoveSpawnSpotDown(false);
        grid->TrashBinDeactivation();
        grid->isUnitDragging = false;
    }
    this_unit_dragging = false;
}
