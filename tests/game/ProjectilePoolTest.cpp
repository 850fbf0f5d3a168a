// The pooled hit effects and explosions: made when the stage starts, handed out in the order
// they came back, grown only when none is idle, mirrored for enemy shooters, restarted from their
// first frame each time they show.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <vector>

#include <unistd.h>

#include "BattleSupport.h"

using namespace platform;
using battle::Battle;

namespace {

class PoolTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(b.Start("Stage_1"));
        ASSERT_TRUE(ProjectilePool::Instance);
    }
    ProjectilePool& pool() { return *ProjectilePool::Instance; }
    std::vector<Object*> Children(const char* name, bool active) {
        std::vector<Object*> out;
        for (Transform* t : pool().transform().children())
            if (t->object().name == name && t->object().activeSelf() == active) out.push_back(&t->object());
        return out;
    }
    // The effect that UseBullet has just shown (the only active one).
    Object* Shown(const char* name) {
        auto shown = Children(name, true);
        return shown.size() == 1 ? shown[0] : nullptr;
    }
    Battle b;
};

TEST_F(PoolTest, ThirtyOfEachWaitIdleAndAThirtyFirstAtOnceIsMadeAndKept) {
    EXPECT_EQ(Children("potan", false).size(), 30u);
    EXPECT_EQ(Children("bullet", false).size(), 30u);
    EXPECT_TRUE(Children("potan", true).empty() && Children("bullet", true).empty());
    for (int i = 0; i < 31; ++i) pool().UsePotan({float(i), 1, 0});
    EXPECT_EQ(Children("potan", true).size(), 31u);
    EXPECT_EQ(pool().potanObjects(), 31u);
    EXPECT_EQ(pool().pool_potan.size(), 0u);
    // Each shows where it was asked for, over the units.
    for (Object* o : Children("potan", true)) {
        EXPECT_EQ(o->transform().position().y, 1);
        EXPECT_GE(o->GetComponent<SpriteRenderer>()->sortingOrder, 10000);
    }
    b.h.StepSeconds(0.6f);  // the explosion lasts half a second
    EXPECT_EQ(Children("potan", false).size(), 31u);
    EXPECT_EQ(pool().pool_potan.size(), 31u);
    EXPECT_EQ(pool().potanObjects(), 31u) << "the pool never shrinks";
    EXPECT_TRUE(b.h.crashReports().empty()) << battle::Describe(b.h.crashReports());
}

TEST_F(PoolTest, AReturnedEffectComesBackAfterEveryOneIdleBeforeIt) {
    pool().UseBullet({0, 0, 0}, true);
    Object* first = Shown("bullet");
    ASSERT_TRUE(first);
    b.h.StepSeconds(0.25f);  // back in the queue, last
    ASSERT_FALSE(first->activeSelf());
    for (int i = 0; i < 29; ++i) {
        pool().UseBullet({0, 0, 0}, true);
        EXPECT_TRUE(!first->activeSelf()) << "use " << i + 2;
    }
    pool().UseBullet({0, 0, 0}, true);
    EXPECT_TRUE(first->activeSelf()) << "the 31st use takes the one returned first";
    EXPECT_EQ(pool().bulletObjects(), 30u);
    // A second release of one object does not queue it twice.
    b.h.StepSeconds(0.25f);
    size_t idle = pool().pool_bullet.size();
    pool().ReleaseBullet(first);
    EXPECT_EQ(pool().pool_bullet.size(), idle);
}

TEST_F(PoolTest, HitsAreMirroredForEnemyShootersAtEveryUse) {
    pool().UseBullet({1, 2, 0}, false);
    Object* o = Shown("bullet");
    ASSERT_TRUE(o);
    EXPECT_TRUE(o->GetComponent<SpriteRenderer>()->flipX);
    EXPECT_EQ(o->transform().position(), (Vec3{1, 2, 0}));
    pool().ReleaseBullet(o);  // behind the 29 others
    for (int i = 0; i < 29; ++i) {
        pool().UseBullet({0, 0, 0}, false);
        pool().ReleaseBullet(Shown("bullet"));
    }
    pool().UseBullet({3, 4, 0}, true);
    ASSERT_EQ(Shown("bullet"), o);
    EXPECT_FALSE(o->GetComponent<SpriteRenderer>()->flipX);
}

TEST_F(PoolTest, EveryShowingStartsFromTheFirstFrame) {
    pool().UsePotan({0, 0, 0});
    Object* o = Shown("potan");
    ASSERT_TRUE(o);
    auto* sr = o->GetComponent<SpriteRenderer>();
    auto* anim = o->GetComponent<Animator>();
    const Sprite* first = ResourceLoader::Load<Sprite>("Sprites/Effects/explosion_0");
    EXPECT_EQ(sr->sprite, first);
    b.h.Step(15);
    ASSERT_TRUE(o->activeSelf());
    EXPECT_NE(sr->sprite, first);
    EXPECT_GT(anim->normalizedTime(), 0.3f);
    // Cut short by a deactivation, then shown again: from the start.
    o->SetActive(false);
    o->SetActive(true);
    EXPECT_EQ(sr->sprite, first);
    EXPECT_FLOAT_EQ(anim->normalizedTime(), 0);
    b.h.StepSeconds(0.6f);
    EXPECT_FALSE(o->activeSelf()) << "its end event handed it back";
}

TEST(PoolWithoutTemplates, ReportsOnceAndShowsNothing) {
    // A resources folder with a scene that holds only the pool, and no effect templates.
    namespace fs = std::filesystem;
    fs::path dir = fs::temp_directory_path() / ("vf-pool-res-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir / "scenes");
    std::ofstream(dir / "scenes" / "Pool.json")
        << R"({ "objects": [ { "name": "ProjectilePool", "components": [ { "type": "ProjectilePool" } ] } ] })";
    {
        vf::testing::HarnessOptions o;
        o.resourcesDir = dir;
        vf::testing::Harness h(o);
        ASSERT_TRUE(h.Boot("Pool")) << h.bootError();
        h.Step();
        ProjectilePool* pool = ProjectilePool::Instance.get();
        ASSERT_TRUE(pool);
        pool->UsePotan({0, 0, 0});
        pool->UseBullet({0, 0, 0}, false);
        h.Step();
        EXPECT_EQ(pool->potanObjects() + pool->bulletObjects(), 0u);
        EXPECT_TRUE(pool->transform().children().empty());
        EXPECT_EQ(h.CountReports("[Custom Exception] the explosion template 'Prefabs/potan_prefab' cannot be loaded"), 1);
        EXPECT_EQ(h.CountReports("[Custom Exception] the hit-effect template 'Prefabs/bullet_prefab' cannot be loaded"), 1);
    }
    fs::remove_all(dir);
}

}  // namespace
