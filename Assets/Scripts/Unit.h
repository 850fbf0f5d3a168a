#pragma once
// One robot, tank, turtle or rhino on the battle field: its live stats, damage and death, its
// decisions, movement and attacks in the battle, its place on the grid, and the player's drag of
// a placed own unit before the battle.
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "platform/anim/Animator.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"
#include "platform/io/Asset.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/SpriteRenderer.h"

class CombatManager;
class GridSlot;

namespace platform {
struct Collision2D;
}

class Unit : public platform::Component {
public:
    struct UnitStat {
        bool is_ally = false;
        bool is_dead = false;
        int32_t kills = 0;
        float att = 0;
        float def = 0;
        float att_spd = 0;
        float hp = 0;
        float max_hp = 0;
        float range = 0;
        std::string character_id;
    };

    // The values a unit template sets, read without building the unit.
    struct TemplateValues {
        int32_t width = 1;
        int32_t height = 1;
        float adjust_x = 0;
        float adjust_y = 0;
    };
    static TemplateValues ReadTemplateValues(const platform::Template& unitTemplate);

    // The battle reads these of every unit in every frame: they come first, together.
    UnitStat unitStat;
    platform::Ref<Unit> target_obj;
    bool this_unit_dragging = false;
    // The child "AttackPoint": where this unit aims from and is aimed at. The unit's own
    // transform when the template has no such child.
    platform::Transform* AttackPoint = nullptr;
    float closest_distance = std::numeric_limits<float>::max();
    platform::Vec2 ToTarget;

    void Start() override;
    void Update() override;
    void FixedUpdate() override;
    void OnCollisionStay2D(const platform::Collision2D& collision) override;
    void LateUpdate() override;

    void InitializeIdAndIdentity(const std::string& id, bool ally);
    void InitializeStat();
    void InitializeStat_enemy();
    void GetDamage(float damage, Unit* attackingUnit);
    platform::Routine DestroyCharacterCoroutine();

    // ---- attacks, called by the attack animations' events
    void AttackStartSound();
    void AttackStart();
    void AttackStart_tank();
    void AttackStart_rifle();
    void AttackStart_shotgun();
    void OnAttackEnd();
    platform::Routine TankAttackCoroutine();

    void SetOccupiedSlots(const std::vector<platform::Ref<GridSlot>>& slots);

    // The target search asks this of every candidate at every tick: a unit at the root of
    // the scene with its aim point as a direct child is worked out here, without the walk up
    // the transforms.
    platform::Vec3 AttackPointPosition() const {
        const platform::Transform& own = transform();
        if (AttackPoint && AttackPoint->parent() == &own && !own.parent())
            return own.localPosition + platform::Vec3::Scale(AttackPoint->localPosition, own.localScale);
        return AttackPoint ? AttackPoint->position() : own.position();
    }
    // A trigger during deployment and after death, solid in battle.
    void SetColliderTrigger(bool trigger);
    float attackTimer() const { return attack_timer; }
    float flashValue() const { return flash; }
    bool isAttacking() const { return attacking; }
    platform::Vec2 desiredDirection() const { return DesiredDirection; }
    platform::Vec2 evasion() const { return hoepigidong; }
    float evasionTimer() const { return hoepi_timer; }
    float updateTimer() const { return update_timer; }
    bool firstAttack() const { return first_attack; }
    // For tests that set up one moment of a battle.
    void SetBattleState(float attackTimer, float updateTimer, bool isAttacking, platform::Vec2 evasionDirection = {},
                        float evasionTimer = 0) {
        attack_timer = attackTimer;
        update_timer = updateTimer;
        attacking = isAttacking;
        hoepigidong = evasionDirection;
        hoepi_timer = evasionTimer;
    }
    CombatManager* manager() const { return combatManager.get(); }

    bool ReceivesPointerEvents() const override { return true; }
    void OnPointerDown(const platform::PointerEventData& eventData) override;
    void OnDrag(const platform::PointerEventData& eventData) override;
    void OnPointerUp(const platform::PointerEventData& eventData) override;

private:
    // Also read in every frame; the animator and the flash's block only at ticks and hits.
    platform::Ref<CombatManager> combatManager;
    platform::Ref<platform::Rigidbody2D> rb;
    platform::Ref<platform::SpriteRenderer> sr;
    float speed = 1;
    float attack_timer = 0;
    float update_timer = 0;
    bool attacking = false;
    bool first_attack = false;
    bool kill_counted = false;
    int32_t last_bucket = 0;
    platform::Vec2 DesiredDirection;
    platform::Vec2 hoepigidong;
    float hoepi_timer = 0;
    float flash = 0;
    static const int HitFlashID;
    platform::Ref<platform::Animator> animator;
    platform::MaterialPropertyBlock mpb;

    // The decision of the running battle, every 0.1 s.
    void DecisionTick();
    // The "status" of an attack toward the target: 2 to the side, 4 upward, 6 downward.
    int AttackDirection(const Unit& target) const;
    void SetStatus(int status);
    void SetBodyType(platform::RigidbodyType2D type);
    bool TargetInRange() const;
    // The opposite side's list; empty without a battle manager.
    const std::vector<platform::Ref<Unit>>& Opponents() const;
    float SplashDamage(float dist) const;
    // The stats of its type at the save's upgrades (an own unit) or difficulty (an enemy).
    void ApplyStats(bool ally);
    // The pointer's world point at depth 0; false for a screen without height or a point that
    // is not finite (a minimised window).
    bool PointerWorld(platform::Vec2 screen, platform::Vec2& world) const;
    // Drop that does not place the unit: back where it stood, onto its former cells if they
    // are all still free, else onto the next free place; taken off the battle as a last resort.
    void ReturnToStart();
    void RemoveFromBattle();
    void EndDrag();
    bool DragPointerHeld() const;

    int dragPointerId_ = 0;
    // From the character id, set once: the sniper aims at the farthest, the club also strikes upward.
    bool farthestSearch_ = false;
    bool strikesUpward_ = false;

public:
    // Deployment: the collider, the template's footprint and the cells the unit holds.
    platform::Ref<platform::Collider2D> col;
    // ---- set on the template
    int32_t width = 1;
    int32_t height = 1;
    float adjust_x = 0;
    float adjust_y = 0;

    std::vector<platform::Ref<GridSlot>> currentSlots;
    platform::Vec3 startPos;
    std::vector<platform::Ref<GridSlot>> old_slots;
};
