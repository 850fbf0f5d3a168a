// The battle's target search answers from a grid of aim points during the Update pass. Its
// choices must be exactly those of the plain scan over the list (the closest, the first
// summoned at a tie, a living target in range kept, the farthest for the farthest search), in
// crowded random battles with stacked and mirrored places, dead units and kept targets; and a
// splash must find every living unit within its reach among the places the grid names.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

#include "BattleSupport.h"

namespace {

using namespace platform;
using battle::Battle;

struct Choice {
    Unit* target;
    float distance;
    Vec2 toTarget;
};

// The search written down as plainly as it is described, for comparison.
Choice ReferenceSearch(Unit& me, const std::vector<Ref<Unit>>& list, bool farthest) {
    Choice was{me.target_obj.get(), me.closest_distance, me.ToTarget};
    if (me.unitStat.is_dead) return was;
    Vec2 from = me.AttackPointPosition().xy();
    if (Unit* t = me.target_obj.get(); t && !t->unitStat.is_dead) {
        Vec2 d = t->AttackPointPosition().xy() - from;
        float d2 = d.x * d.x + d.y * d.y;
        if (d2 <= me.unitStat.range * me.unitStat.range) return {t, d2, d.Normalized()};
    }
    Choice best{nullptr, farthest ? 0.0f : std::numeric_limits<float>::max(), {}};
    for (const auto& ref : list) {
        Unit* u = ref.get();
        if (!u || u->unitStat.is_dead) continue;
        Vec2 d = u->AttackPointPosition().xy() - from;
        float d2 = d.x * d.x + d.y * d.y;
        if (farthest ? d2 > best.distance : d2 < best.distance) best = {u, d2, d.Normalized()};
    }
    return best;
}

// Created after every unit, so its Update runs after theirs in the same pass: it asks the
// battle manager for every unit's choice, both ways, and puts each unit back as it was. After
// the frame's updates it scatters units, kills a few and hands out targets for the next frame.
class SearchCheck : public Component {
public:
    CombatManager* cm = nullptr;
    std::mt19937* rng = nullptr;
    float apart = 0;  // own units this far to the left of the origin, enemies to the right
    int checks = 0;
    int splashChecks = 0;
    int splashMisses = 0;
    int mismatches = 0;

    void Update() override {
        for (bool allies : {true, false})
            for (const auto& ref : allies ? cm->combatInfo.allies : cm->combatInfo.enemies) {
                Unit* u = ref.get();
                if (!u) continue;
                const auto& others = allies ? cm->combatInfo.enemies : cm->combatInfo.allies;
                for (bool farthest : {false, true}) {
                    Choice was{u->target_obj.get(), u->closest_distance, u->ToTarget};
                    Choice expected = ReferenceSearch(*u, others, farthest);
                    if (farthest) cm->FindFarthestTarget(u, others);
                    else cm->FindClosestTarget(u, others);
                    Choice got{u->target_obj.get(), u->closest_distance, u->ToTarget};
                    ++checks;
                    if (got.target != expected.target || got.distance != expected.distance ||
                        got.toTarget != expected.toTarget) {
                        if (++mismatches <= 5)
                            ADD_FAILURE() << (farthest ? "farthest" : "closest") << " search of '" << u->object().name
                                          << "' chose " << (got.target ? got.target->object().name.str() : std::string("none")) << " at "
                                          << got.distance << ", the scan "
                                          << (expected.target ? expected.target->object().name.str() : std::string("none")) << " at "
                                          << expected.distance;
                    }
                    u->target_obj = was.target;
                    u->closest_distance = was.distance;
                    u->ToTarget = was.toTarget;
                }
                CheckSplash(others, u->AttackPointPosition().xy());
            }
    }

    // A splash around a place looks at the units the grid names: every living unit within
    // reach must be among them, in list order.
    void CheckSplash(const std::vector<Ref<Unit>>& list, Vec2 centre) {
        const std::vector<uint32_t>* around = nullptr;
        if (!cm->UnitsAround(list, centre, 1, around)) {
            ++splashMisses;
            return;
        }
        ++splashChecks;
        if (!std::is_sorted(around->begin(), around->end())) ++mismatches;
        for (size_t i = 0; i < list.size(); ++i) {
            const Unit* u = list[i].get();
            if (!u || u->unitStat.is_dead) continue;
            Vec2 d = u->AttackPointPosition().xy() - centre;
            if (d.x * d.x + d.y * d.y <= 1 && !std::binary_search(around->begin(), around->end(), uint32_t(i))) {
                if (++mismatches <= 5) ADD_FAILURE() << "a splash around " << centre.x << ", " << centre.y << " misses '" << u->object().name << "'";
            }
        }
    }

    void LateUpdate() override {
        std::uniform_real_distribution<float> chance(0, 1);
        std::uniform_int_distribution<int> gx(-40, 40), gy(-24, 24);
        auto all = [&](size_t i) -> Unit* {
            size_t na = cm->combatInfo.allies.size();
            return i < na ? cm->combatInfo.allies[i].get() : cm->combatInfo.enemies[i - na].get();
        };
        size_t n = cm->combatInfo.allies.size() + cm->combatInfo.enemies.size();
        std::uniform_int_distribution<size_t> pick(0, n - 1);
        for (size_t i = 0; i < n; ++i) {
            Unit* u = all(i);
            if (!u) continue;
            float c = chance(*rng);
            if (c < 0.15f) {
                // On a quarter-unit lattice: many equal distances.
                float side = u->unitStat.is_ally ? -apart : apart;
                u->transform().SetPosition({side + 0.25f * float(gx(*rng)), 0.25f * float(gy(*rng)), 0});
            } else if (c < 0.25f) {
                // On another unit's place, or mirrored through a third.
                Unit* a = all(pick(*rng));
                Unit* b = all(pick(*rng));
                if (a && b) {
                    Vec3 pa = a->transform().position(), pb = b->transform().position();
                    u->transform().SetPosition(c < 0.2f ? pa : Vec3{2 * pb.x - pa.x, 2 * pb.y - pa.y, 0});
                }
            } else if (c < 0.27f) {
                Unit* t = all(pick(*rng));
                if (t && t->unitStat.is_ally != u->unitStat.is_ally) u->target_obj = t;
            } else if (c < 0.28f) {
                u->unitStat.range = 0.25f * float(gx(*rng) & 31);
            } else if (c < 0.285f) {
                u->unitStat.is_dead = true;
            }
        }
    }
};

TEST(TargetSearchEquivalence, TheGridChoosesAsTheScanInRandomCrowdedBattles) {
    // Mixed crowds, and armies far apart, as at the start of a fight (searches from outside
    // the other side's grid).
    struct Case {
        uint32_t seed;
        float apart;
    };
    for (Case k : {Case{1, 0}, Case{2, 0}, Case{3, 0}, Case{5, 0}, Case{8, 0}, Case{13, 0}, Case{21, 25}, Case{34, 60}}) {
        const uint32_t seed = k.seed;
        SCOPED_TRACE("seed " + std::to_string(seed) + ", apart " + std::to_string(k.apart));
        Battle b;
        ASSERT_TRUE(b.Start("Stage_1", Battle::Rich));
        std::mt19937 rng(seed);
        std::vector<std::string> ids;
        for (const auto& [id, stat] : b.gm().characters) ids.push_back(id);
        std::sort(ids.begin(), ids.end());
        std::uniform_int_distribution<size_t> kind(0, ids.size() - 1);
        std::uniform_real_distribution<float> x(-12, 12), y(-7, 7);
        for (int i = 0; i < 320; ++i) b.cm().SummonCharacter(ids[kind(rng)], {x(rng), y(rng), 0}, nullptr);
        for (auto* list : {&b.cm().combatInfo.allies, &b.cm().combatInfo.enemies})
            for (const auto& ref : *list) {
                Transform& t = ref->transform();
                t.SetPosition(t.position() + Vec3{ref->unitStat.is_ally ? -k.apart : k.apart, 0, 0});
            }
        ASSERT_GE(b.cm().combatInfo.allies.size(), 64u);
        ASSERT_GE(b.cm().combatInfo.enemies.size(), 64u);
        b.h.Step();
        b.cm().CombatStart();
        ASSERT_TRUE(b.cm().combatInfo.combat_start);
        auto* check = Object::Create("SearchCheck")->AddComponent<SearchCheck>();
        check->cm = &b.cm();
        check->rng = &rng;
        check->apart = k.apart;
        b.h.Step(40);
        EXPECT_GT(check->checks, 40 * 2 * 300);
        EXPECT_GT(check->splashChecks, 40 * 300);
        EXPECT_EQ(check->splashMisses, 0);
        EXPECT_EQ(check->mismatches, 0);
    }
}

}  // namespace
