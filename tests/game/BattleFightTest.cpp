// Units in the running battle: the decision tick and its timing, the attack directions, the
// banked attack time, movement and evasion, and the attacks themselves with their effects.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "BattleSupport.h"
#include "platform/physics/Rigidbody2D.h"

using namespace platform;
using battle::Battle;

namespace {

// Stage_1 with own units deployed and the battle running. Every enemy but the first few is
// dead, and no unit decides anything until a test lets it.
class Duel : public ::testing::Test {
protected:
    // Call this first in a test. Buttons name the types to deploy, and their order gives the index
    // for b.Ally. Enemies from index keepEnemies on are killed. It returns void because gtest's
    // fatal assertions need that.
    void Begin(std::initializer_list<const char*> buttons, size_t keepEnemies = 1) {
        ASSERT_TRUE(b.Start("Stage_1", Battle::Rich));
        for (const char* name : buttons) ASSERT_TRUE(b.DeployType(name));
        b.h.Step();
        ASSERT_TRUE(b.Advance());
        for (size_t i = keepEnemies; i < b.cm().combatInfo.enemies.size(); ++i) Battle::Kill(b.Enemy(i));
        for (const auto* list : {&b.cm().combatInfo.allies, &b.cm().combatInfo.enemies})
            for (const auto& u : *list) {
                // Hold sets the decision timer to minus a million seconds, so it cannot climb past
                // 0.1 during a test. SetBattleState writes the whole state at once, which is why
                // the helpers pass the other values back unchanged.
                Hold(u.get());
                Place(u.get(), {-40, 30 + 2.0f * float(parked_++)});  // out of everybody's way
            }
        b.h.Step();
    }
    // No decision for a long while.
    static void Hold(Unit* u) { u->SetBattleState(u->attackTimer(), -1e6f, u->isAttacking(), u->evasion(), u->evasionTimer()); }
    static void Place(Unit* u, Vec2 p) { u->transform().SetPosition({p.x, p.y, 0}); }
    // The next frame runs the unit's decision tick.
    static void TickSoon(Unit* u) { u->SetBattleState(u->attackTimer(), 0.099f, u->isAttacking(), u->evasion(), u->evasionTimer()); }
    // Runs exactly one decision. The timer stands at 0.099, so any frame longer than 0.001 s takes
    // it past 0.1, and Hold then stops the next tick. The step runs the whole world, so bodies and
    // routines move on by a frame as well.
    void TickNow(Unit* u) {
        TickSoon(u);
        b.h.Step();
        Hold(u);
    }
    static Rigidbody2D* Body(Unit* u) { return u->GetComponent<Rigidbody2D>(); }
    // Returns the first ally of that type, or null when none was deployed.
    Unit* AllyOf(const char* id) {
        for (const auto& u : b.cm().combatInfo.allies)
            if (u->unitStat.character_id == id) return u.get();
        return nullptr;
    }
    // Looks only at the pool's children that are switched on, so an effect that has ended and been
    // switched off does not count.
    std::vector<Object*> ActiveEffects(const char* name) {
        std::vector<Object*> out;
        for (Transform* t : ProjectilePool::Instance->transform().children())
            if (t->object().name == name && t->object().activeSelf()) out.push_back(&t->object());
        return out;
    }
    Battle b;
    // Counts on over both armies, so each parked unit gets a spot of its own, 2 units above the
    // last: 30, 32, 34 and so on.
    int parked_ = 0;
};

// ---------------------------------------------------------------- the decision tick

TEST_F(Duel, ATickComesOnlyOnceTheTimerIsPastATenthOfASecond) {
    Begin({"RobotPurpleClubButton"});
    Unit* u = b.Ally(0);
    Unit* e = b.Enemy(0);
    Place(u, {0, 0});
    Place(e, {5, 0});
    u->target_obj = nullptr;
    b.h.SetFrameDelta(0.05f);
    // The first frame brings the timer to 0.05 + 0.05, which is not past the limit; the second
    // brings it to 0.15 and runs the tick.
    u->SetBattleState(u->attackTimer(), 0.05f, false);
    b.h.Step();  // exactly 0.1: no tick yet
    EXPECT_EQ(u->target_obj.get(), nullptr);
    b.h.Step();
    EXPECT_EQ(u->target_obj.get(), e);
    EXPECT_FLOAT_EQ(u->updateTimer(), 0) << "the time above 0.1 is dropped";
    // Before the battle and after it, and for the dead, there are no ticks at all.
    u->target_obj = nullptr;
    Battle::Kill(u);
    // Four frames add 0.2 s to a timer that stood at 0, enough for a living unit to tick and find
    // its target again.
    b.h.Step(4);
    EXPECT_EQ(u->target_obj.get(), nullptr);
}

TEST_F(Duel, AttacksAimSidewaysUpOrDownByTypeAndSide) {
    Begin({"RobotPurpleRifleButton", "RobotPurpleClubButton", "RobotSkyFistButton"});
    struct Case {
        const char* attacker;  // an own type, or "enemy" for the rhino attacking the club
        Vec2 target;           // relative to the attacker
        int status;
    };
    // Status 2 is a sideways attack, 4 up and 6 down. The rifle changes over between the slopes
    // 1.2 / 2 = 0.6 and 1.3 / 2 = 0.65, alike to the left and right. The club has an attack
    // upwards but none downwards here, while the fist and the enemy stay sideways for the same
    // offsets.
    const Case cases[] = {
        {"robot_purple_rifle", {0, 2}, 4},      {"robot_purple_rifle", {0, -2}, 6},
        {"robot_purple_rifle", {0.005f, -1}, 6}, {"robot_purple_rifle", {2, 1.2f}, 2},
        {"robot_purple_rifle", {-2, -1.2f}, 2}, {"robot_purple_rifle", {2, 1.3f}, 4},
        {"robot_purple_rifle", {-2, -1.3f}, 6}, {"robot_purple_rifle", {3, 0.5f}, 2},
        {"robot_purple_club", {0.3f, 0.5f}, 4}, {"robot_purple_club", {0.6f, 0}, 2},
        {"robot_purple_club", {0.3f, -0.5f}, 2}, {"robot_sky_fist", {0.3f, 0.5f}, 2},
        {"enemy", {0.3f, 0.5f}, 2},             {"enemy", {0.3f, -0.5f}, 2},
    };
    Unit* e = b.Enemy(0);
    for (const auto& ref : b.cm().combatInfo.allies) ref->SetColliderTrigger(true);  // nobody pushes anybody
    e->SetColliderTrigger(true);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.attacker) + " at " + std::to_string(c.target.x) + ", " + std::to_string(c.target.y));
        bool enemy = std::string(c.attacker) == "enemy";
        Unit* own = AllyOf(enemy ? "robot_purple_club" : c.attacker);
        Unit* attacker = enemy ? e : own;
        Unit* target = enemy ? own : e;
        // Sending all allies away first leaves the attacker and its target as the only close pair,
        // so the search for a target cannot pick a unit from the case before.
        for (const auto& ref : b.cm().combatInfo.allies) Place(ref.get(), {-40, 10});
        Place(attacker, {0, 0});
        Place(target, c.target);
        attacker->target_obj = nullptr;
        // One full att_spd in the attack timer pays for an attack at this very tick.
        attacker->SetBattleState(attacker->unitStat.att_spd, 0, false);
        TickNow(attacker);
        ASSERT_TRUE(attacker->isAttacking());
        EXPECT_EQ(b.Status(attacker), c.status);
        // Ends the attack by hand, without waiting for the clip, so that the next case starts from
        // idle.
        attacker->OnAttackEnd();
        EXPECT_EQ(b.Status(attacker), 0);
    }
}

TEST_F(Duel, BankedAttackTimeIsSpentOnBackToBackAttacks) {
    Begin({"RobotPurpleClubButton"});
    Unit* u = b.Ally(0);
    Unit* e = b.Enemy(0);
    // Enough health to outlive all the blows, as a dead target would break the series.
    e->unitStat.hp = e->unitStat.max_hp = 1e6f;
    Place(u, {0, 0});
    Place(e, {0.9f, 0});
    const float cd = u->unitStat.att_spd;
    // Two and a half attacks are banked and the first decision is due in the next frame.
    u->SetBattleState(2.5f * cd, 0.099f, false);
    // Attack starts and ends as they happen.
    std::vector<float> starts, ends;
    bool was = false;
    for (float t = 0; t < 3.5f; t += b.h.frameDelta()) {
        b.h.Step();
        // A change to attacking goes into starts, a change back into ends. The two lists
        // alternate, so ends[i - 1] closes the attack before starts[i], and five starts guarantee
        // the four ends read below.
        if (u->isAttacking() != was) (was ? ends : starts).push_back(t);
        was = u->isAttacking();
    }
    ASSERT_GE(starts.size(), 5u);
    EXPECT_LT(starts[0], 0.02f) << "a full bank attacks at the first tick";
    // The longest wait that still counts as back to back: a decision interval, plus one frame for
    // the timer to get past 0.1 and one because the loop samples once a frame.
    const float tick = 0.1f + 2 * b.h.frameDelta();
    for (int i = 1; i <= 3; ++i) EXPECT_LE(starts[i] - ends[i - 1], tick) << "attack " << i + 1;
    EXPECT_GT(starts[4] - ends[3], tick) << "the bank is spent";
    EXPECT_LT(u->attackTimer(), cd);
}

TEST_F(Duel, OutOfRangeTheUnitWalksAndItsBankIsCutInRangeItStands) {
    Begin({"RobotPurpleClubButton"});
    Unit* u = b.Ally(0);
    Unit* e = b.Enemy(0);
    Place(u, {0, 0});
    Place(e, {3, 4});
    const float cd = u->unitStat.att_spd;
    u->SetBattleState(2 * cd, 0, false);
    TickNow(u);
    EXPECT_EQ(u->target_obj.get(), e);
    // The bank of two attacks is cut to one when the target is out of range, so a long walk does
    // not store up a burst of blows.
    EXPECT_FLOAT_EQ(u->attackTimer(), cd);
    EXPECT_EQ(b.Status(u), 1);
    EXPECT_EQ(Body(u)->GetBodyType(), RigidbodyType2D::Dynamic);
    // The enemy is 5 away at (3, 4), which gives the unit vector (0.6, 0.8).
    EXPECT_NEAR(u->desiredDirection().x, 0.6f, 1e-5);
    EXPECT_NEAR(u->desiredDirection().y, 0.8f, 1e-5);
    // One fixed step a frame: speed 1 along the direction.
    b.h.SetFrameDelta(0.02f);
    b.h.Step();
    Vec3 from = u->transform().position();
    b.h.Step(10);
    Vec3 to = u->transform().position();
    // Ten frames of 0.02 s at speed 1 cover 0.2 units: 0.12 along x and 0.16 along y.
    EXPECT_NEAR(to.x - from.x, 0.12f, 1e-4);
    EXPECT_NEAR(to.y - from.y, 0.16f, 1e-4);

    Place(e, {to.x + 1, to.y});
    // An empty timer keeps the unit from attacking at this tick, so the checks see it standing:
    // idle, Kinematic and without a direction.
    u->SetBattleState(0, 0, false);  // nothing banked: it waits
    TickNow(u);
    EXPECT_EQ(b.Status(u), 0);
    EXPECT_EQ(Body(u)->GetBodyType(), RigidbodyType2D::Kinematic);
    EXPECT_EQ(u->desiredDirection(), (Vec2{}));
    EXPECT_TRUE(u->firstAttack());
    from = u->transform().position();
    b.h.Step(5);
    EXPECT_EQ(u->transform().position(), from) << "a unit in range holds its place";
}

TEST_F(Duel, AUnitWhoseTargetIsGoneMidAttackIsFreeToAttackAgain) {
    Begin({"RobotPurpleClubButton"});
    Unit* u = b.Ally(0);
    Unit* e = b.Enemy(0);
    Place(u, {0, 0});
    Place(e, {1, 0});
    u->SetBattleState(u->unitStat.att_spd, 0, false);
    TickNow(u);
    ASSERT_TRUE(u->isAttacking());
    // This was the only enemy left alive, so the next tick finds nobody to turn to.
    Battle::Kill(e);
    TickNow(u);  // no target: back to idle, and no longer attacking
    EXPECT_FALSE(u->isAttacking());
    EXPECT_EQ(b.Status(u), 0);
    EXPECT_EQ(u->GetComponent<Animator>()->currentStateName(), "Idle");
    // The newcomer is not held and may decide for itself during the tick; the checks look only at
    // the club's choice.
    Unit* next = b.cm().SummonCharacter("rhino_small", {1, 0, 0}, nullptr);
    ASSERT_TRUE(next);
    u->SetBattleState(u->unitStat.att_spd, 0, false);
    TickNow(u);
    EXPECT_EQ(u->target_obj.get(), next);
    EXPECT_TRUE(u->isAttacking());
}

// ---------------------------------------------------------------- evasion

TEST_F(Duel, AWalkerTouchingAStandingComradeStepsAsideForAWhile) {
    Begin({"RobotPurpleClubButton", "RobotPurpleRifleButton", "RobotPurpleClubButton"});
    Unit* walker = b.Ally(0);
    Unit* rifle = b.Ally(1);
    Unit* other = b.Ally(2);
    Unit* e = b.Enemy(0);
    // The rifle stands with the enemy in range; the club walks into it from behind.
    Place(e, {4, 0});
    Place(rifle, {1, 0});
    Place(walker, {0.2f, 0});
    // Both must decide in the same frame: the rifle to stand and the club to walk. TickNow on each
    // in turn would let the first run a frame ahead.
    TickSoon(rifle);
    TickSoon(walker);
    b.h.SetFrameDelta(0.02f);
    b.h.Step();
    Hold(rifle);
    Hold(walker);
    ASSERT_EQ(Body(rifle)->GetBodyType(), RigidbodyType2D::Kinematic);
    ASSERT_EQ(Body(walker)->GetBodyType(), RigidbodyType2D::Dynamic);
    b.h.Step();
    // Either side is allowed, so the test checks the size of y and not its sign.
    Vec2 side = walker->evasion();
    ASSERT_NE(side, (Vec2{})) << "no evasion started";
    EXPECT_NEAR(std::fabs(side.y), 1, 1e-5) << "a quarter turn of the course (1, 0)";
    EXPECT_NEAR(side.x, 0, 1e-5);
    b.h.Step(12);
    EXPECT_NE(walker->evasion(), (Vec2{})) << "still evading after 0.26 s";

    // In the open: full speed along a course turned about 63 degrees, for a little over 0.3 s.
    Place(rifle, {-40, 10});
    Place(walker, {0, 5});
    // Starts an evasion directly, with its time at 0 and no contact needed. The course is still
    // (1, 0) from the last tick, although the walker has been moved, because no decision has run
    // since.
    walker->SetBattleState(0, -1e6f, false, {0, 1}, 0);
    b.h.Step();
    Vec3 a = walker->transform().position();
    b.h.Step();
    Vec3 d = walker->transform().position() - a;
    EXPECT_NEAR(std::hypot(d.x, d.y), 0.02f, 1e-4);
    // The course turned towards the side (0, 1) has a slope of 2, about 63.4 degrees. The step is
    // still 0.02 long, so the turn changes the direction and not the speed.
    EXPECT_NEAR(std::atan2(d.y, d.x), std::atan(2.0f), 1e-3);
    b.h.Step(12);
    // Fourteen frames have passed, 0.28 s, and the evasion still runs; two more make 0.32 s and
    // end it.
    EXPECT_EQ(walker->evasion(), (Vec2{0, 1}));
    b.h.Step(2);
    EXPECT_EQ(walker->evasion(), (Vec2{}));
    EXPECT_EQ(walker->evasionTimer(), 0);
    a = walker->transform().position();
    b.h.Step();
    d = walker->transform().position() - a;
    // Back on the plain course: a whole step of 0.02 along x.
    EXPECT_NEAR(d.x, 0.02f, 1e-4);
    EXPECT_NEAR(d.y, 0, 1e-4);

    // An attack ends an evasion but leaves its time (one step on: 0.22).
    walker->SetBattleState(walker->unitStat.att_spd, 0, false, {0, 1}, 0.2f);
    // Measured from where the enemy is now, so the walker is 1 away and within range.
    Place(walker, {e->transform().position().x - 1, 0});
    TickNow(walker);
    ASSERT_TRUE(walker->isAttacking());
    EXPECT_EQ(walker->evasion(), (Vec2{}));
    EXPECT_NEAR(walker->evasionTimer(), 0.22f, 1e-6);

    // Two walkers touching, or a walker against a standing enemy: no evasion.
    walker->OnAttackEnd();
    walker->SetBattleState(0, 0, false);
    Place(e, {12, 0});
    Place(rifle, {-40, 10});
    Place(walker, {0, 0});
    // The two are 0.8 apart and both head for the enemy at x 12, so neither of them is standing.
    Place(other, {0.8f, 0});
    TickSoon(walker);
    TickSoon(other);
    b.h.Step();
    Hold(walker);
    Hold(other);
    b.h.Step(5);
    EXPECT_EQ(walker->evasion(), (Vec2{}));
    EXPECT_EQ(other->evasion(), (Vec2{}));

    Place(other, {-40, 10});
    Place(e, {3, 0});
    // A reach of 100 makes the enemy stand, while a reach of 0.3 keeps the walker going although
    // the enemy is only 0.8 away. That gives a walker pressed against a standing unit of the other
    // side.
    e->unitStat.range = 100;
    walker->unitStat.range = 0.3f;
    Place(walker, {2.2f, 0});
    TickSoon(e);
    TickSoon(walker);
    b.h.Step();
    Hold(e);
    Hold(walker);
    ASSERT_EQ(Body(e)->GetBodyType(), RigidbodyType2D::Kinematic);
    b.h.Step(5);
    EXPECT_EQ(walker->evasion(), (Vec2{}));
}

// ---------------------------------------------------------------- attacks

TEST_F(Duel, MeleeHitsByTheCachedDistanceAndOnlyWhileTheAttackerLives) {
    Begin({"RobotPurpleClubButton"});
    Unit* u = b.Ally(0);
    Unit* e = b.Enemy(0);
    e->unitStat.hp = e->unitStat.max_hp = 1000;
    e->unitStat.def = 4;
    // Damage is the attack less the defence, here 4.
    const float hit = u->unitStat.att - 4;
    u->target_obj = e;
    // The cached distance is squared. The club's limit lies between 1.2, which still hits, and
    // 1.21, which misses below.
    u->closest_distance = 1.2f * 1.2f;
    u->AttackStart();
    EXPECT_FLOAT_EQ(e->unitStat.hp, 1000 - hit);
    EXPECT_EQ(b.Playing("robot_purple_club"), 0) << "a blow's sound comes from its own event";
    u->AttackStartSound();
    EXPECT_EQ(b.Playing("robot_purple_club"), 1);
    Place(e, {30, 30});  // moved away since the last search: still hit
    u->AttackStart();
    EXPECT_FLOAT_EQ(e->unitStat.hp, 1000 - 2 * hit);
    u->closest_distance = 1.21f * 1.21f;
    u->AttackStart();
    EXPECT_FLOAT_EQ(e->unitStat.hp, 1000 - 2 * hit) << "out of range by the cached distance";
    u->closest_distance = 1;
    // Without a target both events do nothing: no damage, and the count of playing sounds stays at
    // 1.
    u->target_obj = nullptr;
    u->AttackStart();
    u->AttackStartSound();
    EXPECT_EQ(b.Playing("robot_purple_club"), 1);
    // A dying unit's clip plays on; its blow lands nowhere.
    u->target_obj = e;
    Battle::Kill(u);
    u->AttackStart();
    u->AttackStartSound();
    EXPECT_FLOAT_EQ(e->unitStat.hp, 1000 - 2 * hit);
    EXPECT_EQ(b.Playing("robot_purple_club"), 1);
}

TEST_F(Duel, RifleShotsShowAHitBesideTheAimPointFacingTheShooter) {
    Begin({"RobotPurpleRifleButton"});
    Unit* rifle = b.Ally(0);
    Unit* e = b.Enemy(0);
    Unit* enemyRifle = b.cm().SummonCharacter("rhino_big_rifle", {-10, 0, 0}, nullptr);
    ASSERT_TRUE(enemyRifle);
    b.h.Step();
    Place(e, {2, 1});
    e->unitStat.hp = e->unitStat.max_hp = 1000;
    e->unitStat.def = 0;
    rifle->target_obj = e;
    // The rifle is still parked far away; the range check goes by this value and not by the
    // positions.
    rifle->closest_distance = 1;
    rifle->AttackStart_rifle();
    EXPECT_FLOAT_EQ(e->unitStat.hp, 1000 - rifle->unitStat.att);
    EXPECT_EQ(b.Playing("robot_purple_rifle"), 1);
    auto hits = ActiveEffects("bullet");
    ASSERT_EQ(hits.size(), 1u);
    Vec3 at = hits[0]->transform().position();
    // The hit is scattered by up to 0.2 around a point 0.3 to the left of the target, on the side
    // an own unit shoots from.
    EXPECT_LE(std::hypot(at.x - (2 - 0.3f), at.y - 1), 0.2f + 1e-5);
    EXPECT_FALSE(hits[0]->GetComponent<SpriteRenderer>()->flipX);
    EXPECT_GE(hits[0]->GetComponent<SpriteRenderer>()->sortingOrder, 10000);

    Unit* own = rifle;
    Place(own, {-3, 0});
    own->unitStat.hp = own->unitStat.max_hp = 1000;
    own->unitStat.def = 0;
    Hold(enemyRifle);
    b.h.StepSeconds(0.3f);  // the first hit has ended
    ASSERT_TRUE(ActiveEffects("bullet").empty());
    enemyRifle->target_obj = own;
    enemyRifle->closest_distance = 1;
    enemyRifle->AttackStart_rifle();
    EXPECT_FLOAT_EQ(own->unitStat.hp, 1000 - enemyRifle->unitStat.att);
    hits = ActiveEffects("bullet");
    ASSERT_EQ(hits.size(), 1u);
    at = hits[0]->transform().position();
    // This shooter stands near x -10, left of its target, yet the hit is on the right and flipped.
    // The side therefore does not come from where the two stand.
    EXPECT_LE(std::hypot(at.x - (-3 + 0.3f), at.y), 0.2f + 1e-5);
    EXPECT_TRUE(hits[0]->GetComponent<SpriteRenderer>()->flipX);

    // A target that died since the search still shows the hit; out of range nothing at all.
    Battle::Kill(e);
    // No frame has run since the enemy's shot, so its hit is still showing; the checks count from
    // there.
    int before = int(ActiveEffects("bullet").size());
    rifle->target_obj = e;
    rifle->AttackStart_rifle();
    EXPECT_EQ(int(ActiveEffects("bullet").size()), before + 1);
    rifle->closest_distance = 100;
    rifle->AttackStart_rifle();
    EXPECT_EQ(int(ActiveEffects("bullet").size()), before + 1);
}

TEST_F(Duel, TheShotgunSplashesFromAimPointToAimPoint) {
    Begin({"TankSkyButton"}, 5);
    Unit* tank = b.Ally(0);
    tank->unitStat.att = 100;
    // The target at the centre, the others at 0.5, exactly 1 and just beyond 1.
    const Vec2 at[] = {{2, 0}, {2.5f, 0}, {2, 1}, {3.01f, 0}, {2, -0.8f}};
    // Damage is att * (1 - 0.8 * d) up to and including a distance of 1, and nothing beyond. With
    // att 100, 0.5 gives 60, 1 gives 20 and 1.01 gives 0. The last unit, 0.8 away, would take 36
    // but is marked dead.
    const float expected[] = {100, 60, 20, 0, 36};
    for (int i = 0; i < 5; ++i) {
        Unit* e = b.Enemy(size_t(i));
        e->SetColliderTrigger(true);
        Place(e, at[i]);
        e->unitStat.hp = e->unitStat.max_hp = 1000;
        e->unitStat.def = 0;
    }
    // Sets only the flag and leaves the health at 1000, so any damage to it would show.
    b.Enemy(4)->unitStat.is_dead = true;  // dead units are skipped
    b.h.StepSeconds(0.3f);
    tank->target_obj = b.Enemy(0);
    // Squared, so the target counts as 2 units away, wherever the tank is parked.
    tank->closest_distance = 4;
    tank->AttackStart_shotgun();
    for (int i = 0; i < 4; ++i) EXPECT_NEAR(1000 - b.Enemy(size_t(i))->unitStat.hp, expected[i], 1e-3) << "enemy " << i;
    EXPECT_FLOAT_EQ(b.Enemy(4)->unitStat.hp, 1000);
    EXPECT_EQ(ActiveEffects("bullet").size(), 3u) << "one hit on each unit hit";
    EXPECT_EQ(b.Playing("tank"), 1);
    // A dead target is skipped and the units around its aim point are still hit.
    b.Enemy(0)->unitStat.is_dead = true;
    float near = b.Enemy(1)->unitStat.hp;
    tank->AttackStart_shotgun();
    EXPECT_FLOAT_EQ(b.Enemy(0)->unitStat.hp, 900);
    // Enemy 1 takes its 60 a second time, so the dead unit's position is still the centre of the
    // splash.
    EXPECT_NEAR(near - b.Enemy(1)->unitStat.hp, 60, 1e-3);
}

TEST_F(Duel, TheShellExplodesLaterAtWhatIsThenTheTargetAndCreditsTheTank) {
    Begin({"TankPurpleButton"}, 4);
    Unit* tank = b.Ally(0);
    tank->unitStat.att = 100;
    for (int i = 0; i < 4; ++i) {
        Unit* e = b.Enemy(size_t(i));
        e->SetColliderTrigger(true);
        e->unitStat.hp = e->unitStat.max_hp = 1000;
        e->unitStat.def = 0;
    }
    Place(b.Enemy(0), {3, 0});
    Place(b.Enemy(1), {3.4f, 0.3f});
    Place(b.Enemy(2), {3, -2});
    Place(b.Enemy(3), {6, 6});
    b.h.StepSeconds(0.6f);
    // Only launches the shell. Its damage and effect come in a later frame, so callers must step
    // the world before they look.
    auto fire = [&](Unit* target) {
        tank->target_obj = target;
        tank->closest_distance = 4;
        tank->AttackStart_tank();
    };
    // Expects exactly one explosion on show. A lambda that returns a value cannot use ASSERT, so
    // an empty list yields the origin and the test goes on.
    auto explosion = [&]() -> Vec3 {
        auto shown = ActiveEffects("potan");
        EXPECT_EQ(shown.size(), 1u);
        return shown.empty() ? Vec3{} : shown[0]->transform().position();
    };
    // The centre is scattered, so the expected damage is worked out from where the explosion
    // really appeared. The array is taken by reference to keep its length of 4 in the type.
    auto expectSplash = [&](Vec3 centre, const float (&before)[4]) {
        for (int i = 0; i < 4; ++i) {
            Unit* e = b.Enemy(size_t(i));
            float d = std::hypot(e->transform().position().x - centre.x, e->transform().position().y - centre.y);
            float want = d <= 1 ? 100 * (1 - 0.8f * d) : 0;
            EXPECT_NEAR(before[i] - e->unitStat.hp, want, 1e-3) << "enemy " << i;
        }
    };
    // Health before a shot: snapshot fills it and expectSplash reads it, so take it before firing.
    float hp[4];
    auto snapshot = [&] {
        for (int i = 0; i < 4; ++i) hp[i] = b.Enemy(size_t(i))->unitStat.hp;
    };

    snapshot();
    fire(b.Enemy(0));
    EXPECT_EQ(b.Playing("tank"), 1);
    EXPECT_TRUE(ActiveEffects("potan").empty());
    EXPECT_FLOAT_EQ(b.Enemy(0)->unitStat.hp, 1000) << "nothing before the shell lands";
    b.h.StepSeconds(0.17f);
    Vec3 c = explosion();
    EXPECT_LE(std::hypot(c.x - 3, c.y), 0.4f + 1e-5);
    expectSplash(c, hp);
    // Certain in spite of the scatter: this enemy is 0.5 from the aim point and the centre at most
    // 0.4 off, so the distance stays within 0.9 and the damage is at least 28.
    EXPECT_LT(b.Enemy(1)->unitStat.hp, 1000) << "its neighbour is in the splash";
    EXPECT_FLOAT_EQ(b.Enemy(2)->unitStat.hp, 1000);
    // Lets the explosion end, so that the next search of the pool finds only the new one.
    b.h.StepSeconds(0.6f);

    // A new target during the wait: the shell lands there.
    snapshot();
    fire(b.Enemy(0));
    // Changed after firing but before the landing: the shell reads the target when its wait is
    // over.
    tank->target_obj = b.Enemy(2);
    b.h.StepSeconds(0.17f);
    c = explosion();
    EXPECT_LE(std::hypot(c.x - 3, c.y + 2), 0.4f + 1e-5);
    expectSplash(c, hp);
    b.h.StepSeconds(0.6f);

    // No target when the wait is over: no explosion.
    fire(b.Enemy(2));
    tank->target_obj = nullptr;
    b.h.StepSeconds(0.17f);
    EXPECT_TRUE(ActiveEffects("potan").empty());

    // The target dies and the tank too: the shell still lands at the dead aim point, and its
    // kill is the tank's.
    b.Enemy(1)->unitStat.hp = 1;
    snapshot();
    fire(b.Enemy(0));
    Battle::Kill(b.Enemy(0));
    Battle::Kill(tank);
    // Read after both kills made by hand, so the difference is the shell's work alone. Enemy 0 is
    // already dead and the other two are out of the splash, which leaves exactly one.
    int kills = tank->unitStat.kills;
    b.h.StepSeconds(0.17f);
    c = explosion();
    EXPECT_LE(std::hypot(c.x - 3, c.y), 0.4f + 1e-5);
    EXPECT_TRUE(b.Enemy(1)->unitStat.is_dead);
    EXPECT_EQ(tank->unitStat.kills, kills + 1);
    b.h.StepSeconds(0.6f);

}

}  // namespace
