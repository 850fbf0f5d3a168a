/*
 * Builds small interfaces and a camera inside a headless-style Harness and compares the layout,
 * text and coordinate results with numbers worked out by hand. The tests set anchors, pivots and
 * sizes straight on transforms, then read back rectangles in screen pixels or canvas units. Screen
 * and canvas y grow upwards, so a rectangle's y is its bottom edge.
 */
#include <gtest/gtest.h>

#include "harness/Harness.h"
#include "platform/input/InputDispatcher.h"
#include "platform/render/Camera.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Text.h"

using namespace platform;
using vf::testing::Harness;
using vf::testing::HarnessOptions;

namespace {

// The isRect flag comes first in meaning: anchors, offset and sizeDelta describe a rectangle
// relative to the parent. With equal anchors sizeDelta is the size itself; with anchors 0 to 1 it
// is added to the parent's size.
Object* RectChild(const char* name, Transform* parent, Vec2 anchorMin, Vec2 anchorMax, Vec2 pos, Vec2 size) {
    Object* o = Object::Create(name, parent);
    Transform& t = o->transform();
    t.isRect = true;
    t.anchorMin = anchorMin;
    t.anchorMax = anchorMax;
    t.anchoredPosition = pos;
    t.sizeDelta = size;
    return o;
}

TEST(UiLayout, CanvasScalesFromItsReferenceResolutionAndAnchorsPlaceRectangles) {
    HarnessOptions o;
    o.width = 960;
    o.height = 540;  // half of the reference size
    Harness h(o);
    Object* canvasObj = Object::Create("Canvas");
    auto* canvas = canvasObj->AddComponent<Canvas>();
    canvas->referenceResolution = {1920, 1080};
    EXPECT_FLOAT_EQ(canvas->ScaleFactor(h.engine().screenSize()), 0.5f);
    // A 200x100 panel in the top-right corner, 20 units in from both edges.
    Object* panel = RectChild("Panel", &canvasObj->transform(), {1, 1}, {1, 1}, {-20, -20}, {200, 100});
    panel->transform().pivot = {1, 1};
    Object* fill = RectChild("Fill", &panel->transform(), {0, 0}, {1, 1}, {0, 0}, {-20, -20});
    Rect r;
    ASSERT_TRUE(ScreenRectOf(h.engine(), *panel, r));
    // Canvas units are halved on the way to pixels: the offset of 20 becomes 10 and the size
    // 200x100 becomes 100x50, which puts the lower left corner at (850, 480).
    EXPECT_EQ(r, (Rect{960 - 10 - 100, 540 - 10 - 50, 100, 50}));
    ASSERT_TRUE(ScreenRectOf(h.engine(), *fill, r));
    // Stretched anchors with a sizeDelta of -20 give 200 - 20 = 180 by 80 units, centred in the
    // panel, so 5 pixels are left free on every side.
    EXPECT_EQ(r, (Rect{960 - 10 - 100 + 5, 540 - 10 - 50 + 5, 90, 40}));
    // The transform's own rect stays in canvas units, before the scale of 0.5.
    EXPECT_EQ(fill->transform().rect().width, 180);
}

TEST(UiLayout, ScrollViewNormalizedPositionsMoveTheContent) {
    Harness h;
    Object* canvasObj = Object::Create("Canvas");
    canvasObj->AddComponent<Canvas>()->referenceResolution = {1280, 720};
    Object* view = RectChild("Scroll View", &canvasObj->transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {}, {400, 300});
    Object* content = RectChild("Content", &view->transform(), {0, 1}, {0, 1}, {}, {400, 900});
    content->transform().pivot = {0, 1};
    auto* scroll = view->AddComponent<ScrollRect>();
    scroll->content = content;
    EXPECT_FLOAT_EQ(scroll->verticalNormalizedPosition(), 1) << "starts at the top";
    scroll->SetVerticalNormalizedPosition(0);
    // The content is 900 tall in a view of 300, so 600 units can be scrolled. Position 1 is the
    // top with offset 0, and position 0 shifts the content up by all 600.
    EXPECT_FLOAT_EQ(content->transform().anchoredPosition.y, 600);
    scroll->SetVerticalNormalizedPosition(0.5f);
    EXPECT_FLOAT_EQ(scroll->verticalNormalizedPosition(), 0.5f);
    EXPECT_FLOAT_EQ(scroll->horizontalNormalizedPosition(), 0) << "content no wider than the view";
}

TEST(UiText, RichTextColourTagsSplitTheTextIntoRuns) {
    Text t;
    t.color = {1, 1, 1, 1};
    // The runs are "Cost ", "120" and " / 80"; only the middle one takes the tag's colour.
    t.text = "Cost <color=#FF6767>120</color> / 80";
    auto runs = t.Runs();
    ASSERT_EQ(runs.size(), 3u);
    EXPECT_EQ(runs[1].text, "120");
    EXPECT_NEAR(runs[1].color.g, 0x67 / 255.0f, 1e-6);
    EXPECT_EQ(t.PlainText(), "Cost 120 / 80");
    // A colour that does not parse keeps its closing tag visible too.
    t.text = "<color=#nothex>x</color> <b>";
    EXPECT_EQ(t.PlainText(), "<color=#nothex>x</color> <b>") << "unknown tags are shown as they are";
}

TEST(Camera, ScreenAndWorldPointsRoundTrip) {
    HarnessOptions o;
    o.width = 1000;
    o.height = 500;
    Harness h(o);
    Object* camObj = Object::Create("Main Camera");
    camObj->tag = "MainCamera";
    camObj->transform().localPosition = {2, 1, -10};
    auto* cam = camObj->AddComponent<Camera>();
    cam->orthographicSize = 5;
    EXPECT_EQ(Camera::main(), cam);
    EXPECT_FLOAT_EQ(cam->aspect(), 2);
    // An orthographicSize of 5 is half the visible height, and the aspect of 2 makes half the
    // width 10, so the top right pixel lies at (2 + 10, 1 + 5).
    Vec3 w = cam->ScreenToWorldPoint({1000, 500, 10});
    EXPECT_FLOAT_EQ(w.x, 2 + 10);
    EXPECT_FLOAT_EQ(w.y, 1 + 5);
    EXPECT_FLOAT_EQ(w.z, 0) << "depth 10 in front of a camera at z -10";
    Vec3 s = cam->WorldToScreenPoint({2, 1, 0});
    EXPECT_FLOAT_EQ(s.x, 500);
    EXPECT_FLOAT_EQ(s.y, 250);
}

}  // namespace

namespace {

TEST(UiLayout, ACanvasHasTheScreenSizeFromItsCreationAndFollowsResizes) {
    HarnessOptions o;
    o.width = 1920;
    o.height = 1080;
    Harness h(o);
    Object* canvasObj = Object::Create("Canvas");
    auto* canvas = canvasObj->AddComponent<Canvas>();
    canvas->referenceResolution = {1920, 1080};
    EXPECT_EQ(canvasObj->transform().rect().width, 1920) << "before any frame";
    h.engine().SetScreenSize(960, 1080);
    h.Step(2);
    Rect r = canvasObj->transform().rect();
    // Comparing the ratio of the sides leaves the canvas's scale factor out of the check, since it
    // divides both.
    EXPECT_NEAR(r.width / r.height, 960.0f / 1080.0f, 1e-4);
}

}  // namespace
