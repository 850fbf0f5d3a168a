// Interface in world space: HP bars placed at world positions, sized in canvas units, seen
// through the world camera, and out of the pointer's way.
#include <gtest/gtest.h>

#include "harness/Harness.h"
#include "platform/input/InputDispatcher.h"
#include "platform/render/Camera.h"
#include "platform/ui/Canvas.h"

using namespace platform;
using vf::testing::Harness;
using vf::testing::HarnessOptions;

namespace {

HarnessOptions WorldSpaceScene(const char* scene = "WorldSpace") {
    HarnessOptions o;
    o.resourcesDir = vf::testing::FixtureResources();
    o.scene = scene;
    return o;  // 1280 x 720; the camera sees 10 units of height: 72 pixels a unit
}

void ExpectRect(Rect actual, Rect expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3);
    EXPECT_NEAR(actual.y, expected.y, 1e-3);
    EXPECT_NEAR(actual.width, expected.width, 1e-3);
    EXPECT_NEAR(actual.height, expected.height, 1e-3);
}

TEST(WorldSpaceCanvas, ChildrenSitAtTheirWorldPositionsSizedInCanvasUnits) {
    Harness h(WorldSpaceScene());
    ASSERT_TRUE(h.booted()) << h.bootError();
    h.Step(2);
    auto* canvas = h.Get<Canvas>("HPBarCanvas");
    ASSERT_TRUE(canvas->isWorldSpace());
    EXPECT_FLOAT_EQ(canvas->worldUnitsPerCanvasUnit, 0.01f) << "the default";
    EXPECT_EQ(canvas->transform().sizeDelta, (Vec2{0, 0})) << "not fitted to the screen";

    // The bar's pivot (left middle) at its world position; 50 x 8 canvas units.
    Object* bar = h.Find("HPBarCanvas/Bar");
    ExpectRect(canvas->WorldRect(bar->transform()), {3, 1.96f, 0.5f, 0.08f});
    ExpectRect(canvas->WorldRect(h.Find("HPBarCanvas/Bar/Inset")->transform()), {3.02f, 1.98f, 0.46f, 0.04f});
    Rect screen;
    ASSERT_TRUE(ScreenRectOf(h.engine(), *bar, screen));
    ExpectRect(screen, {640 + 3 * 72, 360 + 1.96f * 72, 36, 5.76f});

    // Following its unit, and seen through the camera as it moves and zooms.
    bar->transform().SetPosition({-2, 1, 0});
    ExpectRect(canvas->WorldRect(bar->transform()), {-2, 0.96f, 0.5f, 0.08f});
    Camera* cam = Camera::main();
    cam->transform().localPosition = {-2, 1, -10};
    cam->orthographicSize = 2.5f;
    ASSERT_TRUE(ScreenRectOf(h.engine(), *bar, screen));
    ExpectRect(screen, {640, 360 - 0.04f * 144, 72, 11.52f});
    EXPECT_NEAR(canvas->ScaleFactor(h.engine().screenSize()), 1.44f, 1e-5) << "pixels a canvas unit";

    auto* coarse = h.Get<Canvas>("Coarse");
    EXPECT_FLOAT_EQ(coarse->worldUnitsPerCanvasUnit, 0.02f);
    ExpectRect(coarse->WorldRect(h.Find("Coarse/Label")->transform()), {-2, -1.1f, 2, 0.2f});
}

TEST(WorldSpaceCanvas, TakesNoRaycastsSoPressesReachTheUnitBelow) {
    Harness h(WorldSpaceScene());
    ASSERT_TRUE(h.booted()) << h.bootError();
    // The bar's image takes raycasts by its own flag, and lies over the unit's collider.
    Vec2 onBar = h.WorldToScreen({3.1f, 2});
    PointerHit hit = HitTest(h.engine(), onBar);
    EXPECT_EQ(hit.object, h.Find("Unit"));
    EXPECT_FALSE(hit.isUI);
}

TEST(WorldSpaceCanvas, AnUnknownRenderModeIsRefusedByName) {
    Harness h(WorldSpaceScene("BadRenderMode"));
    EXPECT_FALSE(h.booted());
    EXPECT_NE(h.bootError().find("field 'renderMode': expected \"ScreenSpaceOverlay\" or \"WorldSpace\""), std::string::npos)
        << h.bootError();
}

}  // namespace
