// HP bars: they follow their units, fill with the hit points, size themselves for the zoom once
// it has changed, and go with a unit thrown away.
#include <gtest/gtest.h>

#include "BattleSupport.h"
#include "platform/render/Camera.h"

using namespace platform;
using battle::Battle;

namespace {

// Two deployments give two allies with fixed places in the list: Ally(0) is the first unit and
// Ally(1) the tank chosen by TankSkyButton. Each test relies on that order.
class HPBarTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(b.Start("Stage_1", Battle::Rich));
        ASSERT_TRUE(b.Deploy());
        ASSERT_TRUE(b.Select("TankSkyButton"));
        ASSERT_TRUE(b.Deploy());
        b.h.Step();
    }
    // Returns a plain pointer that owns nothing, or nullptr when the unit has no bar.
    HPBar* BarOf(Unit* u) {
        for (const auto& bar : b.bars().bars)
            if (bar->unit_script.get() == u) return bar.get();
        return nullptr;
    }
    Battle b;
};

TEST_F(HPBarTest, OwnUnitsGetGreenBarsOfTheirWidthAboveTheirCell) {
    Unit* club = b.Ally(0);
    Unit* tank = b.Ally(1);
    HPBar* small = BarOf(club);
    HPBar* wide = BarOf(tank);
    ASSERT_TRUE(small && wide);
    EXPECT_EQ(small->object().name, "HPBar_green");
    EXPECT_EQ(small->size().x, 50);
    EXPECT_EQ(wide->size().x, 90);
    // 0.7 above the point the unit was placed for.
    Vec3 p = small->transform().position();
    Vec2 cell = Battle::PlacedAt(*club);
    EXPECT_NEAR(p.x, cell.x, 1e-5);
    EXPECT_NEAR(p.y, cell.y + 0.7f, 1e-5);
    // The bar follows its unit.
    club->transform().SetPosition({-3, 2, 0});
    b.h.Step();
    EXPECT_NEAR(small->transform().position().x, -3 + small->offset.x, 1e-5);
    EXPECT_NEAR(small->transform().position().y, 2 + small->offset.y, 1e-5);
}

TEST_F(HPBarTest, TheFillKeepsALivingUnitVisibleAndEmptiesAtDeath) {
    Unit* club = b.Ally(0);
    Unit* tank = b.Ally(1);
    struct Case {
        Unit* unit;
        float hp;
        float fill;
    };
    ASSERT_EQ(club->unitStat.max_hp, 100);
    const float tankMax = tank->unitStat.max_hp;
    // A living unit's fill starts from a floor: 0.05 for the narrow bar and 0.03 for the wide one.
    // The club with 1 of 100 points gets 0.05 + 0.95 * 0.01 = 0.0595. At zero or below the floor
    // no longer applies and the fill is 0.
    for (Case c : {Case{club, 100, 1.0f}, Case{club, 1, 0.0595f}, Case{club, 0, 0}, Case{tank, tankMax, 1.0f},
                   Case{tank, 0.01f, 0.03f + 0.97f * 0.01f / tankMax}, Case{tank, -5, 0}}) {
        c.unit->unitStat.hp = c.hp;
        b.h.Step();
        EXPECT_NEAR(BarOf(c.unit)->fillAmount(), c.fill, 1e-6) << c.hp;
    }
}

TEST_F(HPBarTest, BarsResizeForTheZoomOnlyOnceItHasChanged) {
    Camera* cam = Camera::main();
    const float start = cam->orthographicSize;
    HPBar* small = BarOf(b.Ally(0));
    HPBar* wide = BarOf(b.Ally(1));
    b.h.Step(3);
    EXPECT_EQ(small->size(), (Vec2{50, 10}));
    struct Case {
        float size, width;
    };
    // The widths follow 400 / size, with size held to 5..15: 10 gives 40, 20 counts as 15 and
    // gives 26.67, and 4 counts as 5 and gives 80. The order matters, since the check after the
    // loop expects the width left by the last case.
    for (Case c : {Case{10, 40}, Case{15, 26.666666f}, Case{20, 26.666666f}, Case{5, 80}, Case{4, 80}}) {
        cam->orthographicSize = c.size;
        b.h.Step();
        EXPECT_NEAR(small->size().x, c.width, 1e-3) << c.size;
        // The wide bar keeps its ratio of 90 to 50, so 80 for the small bar means 144 here; the
        // height does not scale.
        EXPECT_NEAR(wide->size().x, c.width * 90 / 50, 1e-3) << c.size;
        EXPECT_EQ(small->size().y, 10);
    }
    // Back to the starting size: the bars keep the size of the last other zoom.
    cam->orthographicSize = start;
    b.h.Step();
    EXPECT_NEAR(small->size().x, 80, 1e-3);
}

TEST_F(HPBarTest, ABarBehindTheCameraPlaneHidesForGood) {
    Unit* club = b.Ally(0);
    HPBar* bar = BarOf(club);
    club->transform().SetPosition({0, 0, -1});
    b.h.Step();
    EXPECT_FALSE(bar->object().activeSelf());
    // The unit comes back to the plane it left, and the bar must still stay hidden.
    club->transform().SetPosition({0, 0, 0});
    b.h.Step(2);
    EXPECT_FALSE(bar->object().activeSelf());
}

TEST_F(HPBarTest, RemovingAUnitsBarsLeavesTheOthers) {
    size_t n = b.bars().bars.size();
    b.bars().FindAndRemoveHPBarByUnitScript(nullptr);
    Unit* stray = b.cm().SummonCharacter("rhino_small", {0, 0, 0}, ResourceLoader::Load<Template>("Prefabs/neutral_prefab"));
    b.bars().FindAndRemoveHPBarByUnitScript(stray);  // a unit without a bar
    EXPECT_EQ(b.bars().bars.size(), n);
    // A Ref can still be tested once the bar is destroyed, which a plain pointer could not.
    Ref<HPBar> bar = BarOf(b.Ally(0));
    b.bars().FindAndRemoveHPBarByUnitScript(b.Ally(0));
    b.h.Step();
    EXPECT_EQ(b.bars().bars.size(), n - 1);
    EXPECT_FALSE(bar);
    EXPECT_TRUE(BarOf(b.Ally(1)));
}

}  // namespace
