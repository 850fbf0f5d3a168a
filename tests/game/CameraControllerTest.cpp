// The battle camera: one-finger pan, two-finger pinch, the bounds, the instruction that the
// first long drag hides for good, and its truce with the unit drag.
#include <gtest/gtest.h>

#include <cmath>

#include "BattleSupport.h"
#include "CameraController.h"
#include "platform/render/Camera.h"

using namespace platform;
using battle::Battle;

namespace {

// Plays scripted pointers and touches into a running stage, then reads back the camera's position
// and zoom and the drag flags on the grid. Begin has to run first in a test, since it fills cam
// and controller. A gesture is a change of input followed by a frame, because the controller
// reacts only when a frame runs. One-finger pans use the pointer calls and pinches use Touches,
// and both reach the same controller.
class CameraTest : public ::testing::Test {
protected:
    // Starts with plenty of crystals so that a test can deploy. A failed assertion leaves only
    // this helper, not the calling test. The two pointers are looked up for this stage only, so
    // fetch them again after loading another scene.
    void Begin(const std::string& stage = "Stage_1") {
        ASSERT_TRUE(b.Start(stage, Battle::Rich));
        cam = Camera::main();
        controller = b.h.Get<CameraController>("Main Camera");
        ASSERT_TRUE(cam && controller);
    }
    Object* Instruction() { return b.h.Find("Canvas/DragInstruction"); }
    Vec3 Pos() { return cam->transform().position(); }
    // A point of the field with nothing on it, between the grid and the enemies.
    Vec2 Field() { return b.Screen(b.h.activeScene() == "Stage_21" ? Vec2{4.5f, -11.5f} : Vec2{7, -4.5f}); }
    // Replaces the whole set of touches and runs one frame. Ids count from 0 in list order, so a
    // finger stays the same finger between calls only if it keeps its place in the list.
    void Touches(std::initializer_list<Vec2> points) {
        std::vector<Touch> t;
        int id = 0;
        for (Vec2 p : points) t.push_back({id++, p, {}, TouchPhase::Moved});
        b.h.SetTouches(t);
        b.h.Step();
    }
    Battle b;
    Camera* cam = nullptr;
    CameraController* controller = nullptr;
};

TEST_F(CameraTest, TheFirstLongDragHidesTheInstructionForGood) {
    Begin();
    EXPECT_TRUE(Instruction()->activeSelf());
    // The default of -1 tells a stored 0 from a key that was never written.
    EXPECT_EQ(b.h.prefs().GetInt("DragDone", -1), 0);
    auto prefs = b.h.ReadFile("prefs.json");
    ASSERT_TRUE(prefs);
    EXPECT_NE(prefs->find("\"DragDone\": 0"), std::string::npos) << *prefs;
    // 2 % of 720 pixels is 14.4: a press and release 14 apart is no drag, however far the
    // finger went in between.
    Vec2 from = Field();
    b.h.PointerDown(from);
    b.h.Step();
    b.h.PointerMove(from + Vec2{200, 0});
    b.h.Step();
    b.h.PointerUp(from + Vec2{14, 0});
    b.h.Step();
    EXPECT_TRUE(Instruction()->activeSelf());
    EXPECT_FALSE(b.grid().isCameraMoving);
    // 15 pixels from press to release is just over the 14.4 limit.
    b.h.Drag(Field(), Field() + Vec2{0, 15});
    EXPECT_FALSE(Instruction()->activeSelf());
    EXPECT_TRUE(controller->IsDragDone());
    EXPECT_EQ(b.h.prefs().GetInt("DragDone"), 1);

    // A new run, and another stage: hidden from the start.
    ASSERT_TRUE(b.h.Restart("Main"));
    b.h.Step();
    b.h.LoadScene("Stage_7");
    b.h.Step();
    EXPECT_FALSE(b.h.Find("Canvas/DragInstruction")->activeSelf());
}

TEST_F(CameraTest, TheGroundFollowsTheFingerWithinTheBounds) {
    Begin();
    Vec3 start = Pos();
    float k = controller->dragSpeed();
    // World units per pixel: the view is twice orthographicSize high, spread over 720 pixels. At
    // size 5 that is 10 / 720, about 0.014.
    EXPECT_FLOAT_EQ(k, 2 * cam->orthographicSize / 720);
    Vec2 from = Field();
    b.h.PointerDown(from);
    b.h.Step();
    EXPECT_TRUE(b.grid().isCameraMoving);
    b.h.PointerMove(from + Vec2{-90, 45});
    b.h.Step();
    // The camera moves against the finger on both axes, which keeps the same ground under it.
    EXPECT_NEAR(Pos().x, start.x + 90 * k, 1e-4);
    EXPECT_NEAR(Pos().y, start.y - 45 * k, 1e-4);
    EXPECT_EQ(Pos().z, start.z);
    // Far beyond the bounds: the view's edge stops at them.
    b.h.PointerMove(from + Vec2{-5000, -5000});
    b.h.Step();
    Rect view = cam->WorldView();
    EXPECT_NEAR(view.xMax(), 24, 1e-3);
    EXPECT_NEAR(view.yMax(), 12, 1e-3);
    b.h.PointerUp(from);
    b.h.Step();
    EXPECT_FALSE(b.grid().isCameraMoving);
}

TEST_F(CameraTest, PinchZoomsBetweenItsLimitsAndPansWithTheMidpoint) {
    Begin();
    Vec2 c{640, 360};
    Touches({c - Vec2{50, 0}, c + Vec2{50, 0}});  // first frame only records
    float size = cam->orthographicSize;
    EXPECT_TRUE(controller->IsPinching());
    Touches({c - Vec2{100, 0}, c + Vec2{100, 0}});  // 100 pixels wider: 1 unit smaller
    EXPECT_NEAR(cam->orthographicSize, size - 1, 1e-4);
    // Going from 200 to 4000 pixels apart would take 38 units off at that rate, so the size stops
    // at its lower limit.
    Touches({c - Vec2{2000, 0}, c + Vec2{2000, 0}});
    EXPECT_FLOAT_EQ(cam->orthographicSize, 5);
    Touches({c - Vec2{1, 0}, c + Vec2{1, 0}});
    EXPECT_FLOAT_EQ(cam->orthographicSize, 10);
    // Both fingers together: a pan without zoom, the ground under the midpoint.
    Vec3 before = Pos();
    // The spacing stays at 2 pixels while the midpoint moves by 36. At size 10 a pixel is 20 / 720
    // units, so the camera shifts by 1 unit.
    Touches({c + Vec2{-1, 36}, c + Vec2{1, 36}});
    EXPECT_FLOAT_EQ(cam->orthographicSize, 10);
    EXPECT_NEAR(Pos().y, before.y - 36 * 2 * 10.0f / 720, 1e-3);
    EXPECT_NEAR(Pos().x, before.x, 1e-4);
    // Three fingers: nothing.
    before = Pos();
    Touches({c, c + Vec2{300, 0}, c - Vec2{300, 0}});
    EXPECT_FALSE(controller->IsPinching());
    EXPECT_EQ(Pos(), before);
    EXPECT_FLOAT_EQ(cam->orthographicSize, 10);
    Touches({});
}

TEST_F(CameraTest, TheLastStageZoomsFartherAndRoamsWider) {
    Begin("Stage_21");
    EXPECT_EQ(controller->MaxZoom(), 15);
    EXPECT_EQ(controller->MinBounds(), (Vec2{-40, -24}));
    EXPECT_EQ(controller->MaxBounds(), (Vec2{40, 24}));
    Vec2 c{640, 360};
    Touches({c - Vec2{300, 0}, c + Vec2{300, 0}});
    Touches({c - Vec2{1, 0}, c + Vec2{1, 0}});
    EXPECT_FLOAT_EQ(cam->orthographicSize, 15);
    Touches({});
    b.h.Drag(Field(), Field() + Vec2{5000, -5000});
    Rect view = cam->WorldView();
    EXPECT_NEAR(view.x, -40, 1e-3);
    EXPECT_NEAR(view.yMax(), 24, 1e-3);
}

TEST_F(CameraTest, AUnitDragKeepsTheCameraStill) {
    Begin();
    ASSERT_TRUE(b.Deploy());
    b.h.Step();
    Unit* u = b.Ally(0);
    b.h.PointerDown(b.Screen(u->AttackPointPosition().xy()), 0);
    b.h.Step();
    ASSERT_TRUE(b.grid().isUnitDragging);
    Vec3 pos = Pos();
    float size = cam->orthographicSize;
    // A second finger on empty ground, which would start a pan if no unit were held.
    b.h.PointerDown(Field(), 1);
    b.h.Step();
    EXPECT_FALSE(b.grid().isCameraMoving);
    b.h.PointerMove(Field() + Vec2{100, 100}, 1);
    b.h.Step();
    b.h.PointerUp(Field() + Vec2{100, 100}, 1);
    b.h.Step();
    EXPECT_EQ(Pos(), pos);
    EXPECT_TRUE(Instruction()->activeSelf()) << "a press the camera ignored is no drag";
    Touches({{500, 300}, {700, 300}});
    Touches({{300, 300}, {900, 300}});
    EXPECT_EQ(cam->orthographicSize, size);
    Touches({});
    b.h.PointerUp(b.Screen(u->AttackPointPosition().xy()), 0);
    b.h.Step();
    EXPECT_FALSE(b.grid().isUnitDragging);
}

TEST_F(CameraTest, ADragTurnedPinchStopsFollowingTheFirstFinger) {
    Begin();
    b.h.PointerDown(Field());
    b.h.Step();
    Touches({Field(), Field() + Vec2{100, 0}});
    b.h.PointerMove(Field() + Vec2{-300, 0});
    b.h.Step();
    EXPECT_FALSE(b.grid().isCameraMoving);
    // Taken once the pinch has ended the pan; another 100 pixels of the first finger must not
    // change it.
    Vec3 pos = Pos();
    b.h.PointerMove(Field() + Vec2{-400, 0});
    b.h.Step();
    EXPECT_EQ(Pos(), pos);
    Touches({});
    b.h.PointerUp(Field());
    b.h.Step();
}

TEST_F(CameraTest, AMinimisedWindowNeitherPansNorZooms) {
    Begin();
    const Vec3 pos = Pos();
    float size = cam->orthographicSize;
    Vec2 from = Field();
    b.h.PointerDown(from);
    b.h.Step();
    ASSERT_TRUE(b.grid().isCameraMoving);
    // With a height of 0, units per pixel would be a division by zero, and a pan or pinch still
    // using it could leave an infinite or NaN position.
    b.h.engine().SetScreenSize(1280, 0);
    Touches({{500, 0}, {700, 0}});
    Touches({{300, 0}, {900, 0}});
    b.h.PointerMove({900, 0});
    b.h.Step();
    b.h.PointerUp({900, 0});
    b.h.Step();
    Touches({});
    EXPECT_TRUE(std::isfinite(Pos().x) && std::isfinite(Pos().y));
    EXPECT_EQ(cam->orthographicSize, size);
    EXPECT_EQ(Pos(), pos);
    b.h.engine().SetScreenSize(1280, 720);
}

TEST_F(CameraTest, AViewWiderThanTheBoundsTakesTheLowerLimitFirst) {
    Begin();
    b.h.engine().SetScreenSize(4000, 720);
    float half = cam->orthographicSize * cam->aspect();
    ASSERT_GT(half, 24);
    // Here the limits cross. At size 5 the half width is about 27.8, so the lower limit is 3.8 and
    // the upper one -3.8. 0 is below the lower limit and becomes 3.8; 100 is not, so the upper
    // limit applies and gives -3.8. Applying both limits in turn would give the same result for
    // both inputs.
    EXPECT_FLOAT_EQ(controller->ClampCamera(Vec3{0, 0, -10}).x, -24 + half);
    EXPECT_FLOAT_EQ(controller->ClampCamera(Vec3{100, 0, -10}).x, 24 - half);
    EXPECT_FLOAT_EQ(controller->ClampCamera(Vec3{0, 0, -10}).z, -10);
    b.h.engine().SetScreenSize(1280, 720);
}

}  // namespace
