/*
 * Checks how a VerticalLayout stacks the rows of a scrolling list and resizes the list to fit
 * them. Each test creates a Harness first, because the objects go into its world, and then builds
 * the shared List and adds rows to it. The layout runs either during a frame step or at once
 * through Arrange, and the expected numbers follow from the paddings, the spacing and the row
 * heights.
 */
#include <gtest/gtest.h>

#include "harness/Harness.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/VerticalLayout.h"

using namespace platform;
using vf::testing::Harness;

namespace {

// Inside this namespace the name means this function and hides the platform's Rect type, so the
// tests read rectangles through auto or through members.
Object* Rect(const char* name, Transform* parent, Vec2 size) {
    Object* o = Object::Create(name, parent);
    o->transform().isRect = true;
    o->transform().sizeDelta = size;
    return o;
}

// A list in a scroll view: its content anchored to the top of the viewport, stretched across.
struct List {
    Object* canvas;
    Object* viewport;
    Object* content;
    VerticalLayout* layout;
    explicit List() {
        canvas = Object::Create("Canvas");
        canvas->AddComponent<Canvas>()->referenceResolution = {1280, 720};
        viewport = Rect("Viewport", &canvas->transform(), {600, 400});
        content = Rect("Content", &viewport->transform(), {0, 50});
        Transform& t = content->transform();
        t.anchorMin = {0, 1};
        t.anchorMax = {1, 1};
        t.pivot = {0.5f, 1};
        layout = content->AddComponent<VerticalLayout>();
        layout->spacing = 10;
        layout->paddingTop = 5;
        layout->paddingBottom = 15;
    }
    // The row is stretched across the list and 20 units narrower than it. Its vertical anchors
    // start in the middle, so the layout has to move them to the top before the offsets below can
    // hold.
    Object* Row(const char* name, float height, float pivotY = 0.5f) {
        Object* r = Rect(name, &content->transform(), {-20, height});
        r->transform().anchorMin = {0, 0.5f};
        r->transform().anchorMax = {1, 0.5f};
        r->transform().pivot = {0.5f, pivotY};
        return r;
    }
};

TEST(VerticalLayout, StacksActiveRowsFromTheTopAndMakesTheListAsTallAsThem) {
    Harness h;
    List list;
    Object* a = list.Row("A", 100);
    Object* hidden = list.Row("Hidden", 500);
    hidden->SetActive(false);
    Object* b = list.Row("B", 40, 1);
    Object* c = list.Row("C", 60, 0);
    h.Step();
    // Tops at 5, 115 and 165 below the list's top, whatever each row's pivot.
    EXPECT_FLOAT_EQ(a->transform().anchoredPosition.y, -55);
    // An offset is the row's top plus its height times (1 - pivot.y). A: 5 + 100 * 0.5 = 55. B has
    // its pivot on top: 115 + 0. C has it at the bottom: 165 + 60 = 225.
    EXPECT_FLOAT_EQ(b->transform().anchoredPosition.y, -115);
    EXPECT_FLOAT_EQ(c->transform().anchoredPosition.y, -225);
    EXPECT_EQ(a->transform().anchorMin.y, 1) << "rows hang from the top";
    EXPECT_EQ(a->transform().anchorMin.x, 0) << "their horizontal anchors stay";
    // The inactive row adds neither its 500 nor a gap, so three rows have two gaps and the height
    // is 240.
    EXPECT_FLOAT_EQ(list.content->transform().rect().height, 5 + 100 + 10 + 40 + 10 + 60 + 15);
    EXPECT_FLOAT_EQ(list.content->transform().rect().width, 600);
    // A row's screen rectangle lies right under the one before it.
    const auto top = [](Object* o) { return o->transform().canvasRect().yMax(); };
    const auto bottom = [](Object* o) { return o->transform().canvasRect().y; };
    EXPECT_FLOAT_EQ(top(list.content) - top(a), 5);
    EXPECT_FLOAT_EQ(bottom(a) - top(b), 10);
    EXPECT_FLOAT_EQ(bottom(b) - top(c), 10);
}

TEST(VerticalLayout, RowsBeingDestroyedNoLongerCountInTheFrameTheListIsRebuilt) {
    Harness h;
    List list;
    for (const char* name : {"Old1", "Old2", "Old3"}) list.Row(name, 100);
    h.Step();
    // Destroy only marks the rows until the frame ends, so the children can be walked meanwhile
    // and are still there when Arrange runs.
    for (Transform* row : list.content->transform().children()) Object::Destroy(&row->object());
    Object* fresh = list.Row("New", 80);
    list.layout->Arrange();  // as a list rebuilt in the middle of a frame sees it
    // The new row is placed as if it were alone: 5 + 80 / 2 = 45.
    EXPECT_FLOAT_EQ(fresh->transform().anchoredPosition.y, -45);
    EXPECT_FLOAT_EQ(list.content->transform().rect().height, 5 + 80 + 15);
    h.Step();
    EXPECT_EQ(list.content->transform().childCount(), 1);
    EXPECT_FLOAT_EQ(list.content->transform().rect().height, 100);

    // An empty list keeps its paddings, and a scroll view over it stays at its top.
    Object::Destroy(fresh);
    h.Step(2);
    EXPECT_FLOAT_EQ(list.content->transform().rect().height, 20);
    auto* scroll = list.viewport->AddComponent<ScrollRect>();
    scroll->content = list.content;
    scroll->viewport = list.viewport;
    // At 20 units the content is shorter than the viewport of 400, so there is nothing to scroll.
    EXPECT_EQ(scroll->verticalNormalizedPosition(), 1);
}

}  // namespace
