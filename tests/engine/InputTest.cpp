/*
 * Feeds pointer and touch input into a harness and checks which object receives it. Most tests
 * boot a fixture scene whose buttons append their names to a shared list, while logging components
 * on world objects record the events they get. Presses and releases are handed to the harness
 * first and take effect when a frame is stepped, ahead of that frame's updates. The last test
 * covers how many touches are reported.
 */
#include <gtest/gtest.h>

#include "harness/Harness.h"
#include "platform/input/InputDispatcher.h"
#include "platform/ui/Button.h"

using namespace platform;
using vf::testing::Harness;
using vf::testing::HarnessOptions;

namespace {

// Records events in order of arrival, so a test can compare the whole sequence at once. Drag
// entries carry the horizontal movement cut to a whole number.
class PointerLog : public Component {
public:
    std::vector<std::string> seen;
    void OnPointerDown(const PointerEventData&) override { seen.push_back("down"); }
    void OnDrag(const PointerEventData& e) override { seen.push_back("drag " + std::to_string(int(e.delta.x))); }
    void OnPointerUp(const PointerEventData&) override { seen.push_back("up"); }
    void OnMouseDown() override { seen.push_back("mouse"); }
};

class ButtonScene : public ::testing::Test {
protected:
    void SetUp() override {
        HarnessOptions o;
        o.resourcesDir = vf::testing::FixtureResources();
        h = std::make_unique<Harness>(o);
        // A failed assertion here keeps the test body from running on a scene that did not load.
        ASSERT_TRUE(h->Boot("Buttons")) << h->bootError();
        h->Step();
        for (const char* name : {"Open", "Locked", "Covered", "Gone"}) {
            Button* b = h->Get<Button>(std::string("Canvas/") + name);
            ASSERT_NE(b, nullptr) << name;
            // Capturing the bare pointer is fine because the names are string literals, which live
            // as long as the program.
            b->onClick.AddListener([this, name] { clicks.push_back(name); });
        }
    }
    // Dereferences the result unchecked, so the object must have a screen position. The inactive
    // Gone button has one too, which a test below relies on.
    Vec2 Center(const char* name) { return *h->ScreenCenterOf(std::string("Canvas/") + name); }
    std::unique_ptr<Harness> h;
    std::vector<std::string> clicks;
};

TEST_F(ButtonScene, AClickReachesOnlyAnInteractableButtonUnderThePointer) {
    EXPECT_EQ(Center("Open").x, 640 - 400);
    // The return value tells whether there was something on the screen to click, not whether a
    // listener ran: Locked and Covered give true and yet add nothing to the list.
    EXPECT_TRUE(h->Click("Canvas/Open"));
    EXPECT_TRUE(h->Click("Canvas/Open/Label")) << "a label that takes no raycasts lets the click through";
    EXPECT_TRUE(h->Click("Canvas/Locked"));
    EXPECT_TRUE(h->Click("Canvas/Covered")) << "the cover image above it takes the press";
    EXPECT_FALSE(h->Click("Canvas/Gone")) << "an inactive object is not on the screen";
    // Presses at the raw position, since Click refuses an inactive object before it gets that far.
    h->PointerDown(Center("Gone"));
    h->PointerUp(Center("Gone"));
    h->Step();
    // One entry is from the button itself, the other from the click on its label.
    EXPECT_EQ(clicks, (std::vector<std::string>{"Open", "Open"}));
}

TEST_F(ButtonScene, PressAndReleaseMustBeOnTheSameButton) {
    h->PointerDown(Center("Open"));
    // Stepping between press and release makes the held state visible for one frame.
    h->Step();
    EXPECT_TRUE(InputOf(h->engine()).GetMouseButton(0));
    EXPECT_TRUE(h->Get<Button>("Canvas/Open")->isPressed());
    h->PointerUp(Center("Locked"));
    h->Step();
    EXPECT_FALSE(InputOf(h->engine()).GetMouseButton(0));
    EXPECT_TRUE(clicks.empty());
}

TEST_F(ButtonScene, RebindingRemovesEveryEarlierListener) {
    Button* b = h->Get<Button>("Canvas/Open");
    // Drops the listener that SetUp added, which is why the shared list stays empty below.
    b->onClick.RemoveAllListeners();
    int n = 0;
    b->onClick.AddListener([&] { ++n; });
    h->Click("Canvas/Open");
    EXPECT_EQ(n, 1);
    EXPECT_TRUE(clicks.empty());
}

TEST_F(ButtonScene, WorldObjectsTakePressesOnTheirColliderElseTheCatcher) {
    auto* crate = h->Find("Crate")->AddComponent<PointerLog>();
    auto* catcher = Object::Create("Catcher")->AddComponent<PointerLog>();
    // Gets the presses that land on no collider, such as the one at (0, -4) below.
    SetPointerCatcher(h->engine(), catcher);
    Vec2 onCrate = h->WorldToScreen({3.2f, 0.3f});
    h->PointerDown(onCrate);
    h->PointerMove(onCrate + Vec2{10, 0});
    h->PointerUp(onCrate + Vec2{10, 0});
    // Press, move and release fall in a single frame, and still all of them must arrive in order.
    h->Step();
    EXPECT_EQ(crate->seen, (std::vector<std::string>{"down", "mouse", "drag 10", "up"}));
    EXPECT_TRUE(catcher->seen.empty());

    Vec2 empty = h->WorldToScreen({0, -4});
    // 30 pixels in 3 moves make three drags of 10, each reporting the change since the last and
    // not since the press.
    h->Drag(empty, empty + Vec2{30, 0}, 3);
    EXPECT_EQ(catcher->seen, (std::vector<std::string>{"down", "drag 10", "drag 10", "drag 10", "up"}));
}

TEST_F(ButtonScene, EachPointerIsPressedDraggedAndLiftedOnItsOwn) {
    auto* crate = h->Find("Crate")->AddComponent<PointerLog>();
    auto* catcher = Object::Create("Catcher")->AddComponent<PointerLog>();
    SetPointerCatcher(h->engine(), catcher);
    const InputState& input = InputOf(h->engine());
    Vec2 onCrate = h->WorldToScreen({3.2f, 0.3f});
    Vec2 empty = h->WorldToScreen({0, -4});
    // Finger ids as a touch screen may give them: large and close together.
    h->PointerDown(onCrate, 20);
    h->PointerDown(empty, 21);
    h->Step();
    EXPECT_TRUE(input.IsPointerHeld(20));
    EXPECT_TRUE(input.IsPointerHeld(21));
    // Fingers 20 and 21 are both down, yet neither counts as mouse button 0.
    EXPECT_FALSE(input.GetMouseButton(0));

    h->PointerMove(empty + Vec2{10, 0}, 21);
    h->PointerUp(empty + Vec2{10, 0}, 21);
    h->Step();
    EXPECT_TRUE(input.IsPointerHeld(20)) << "the first finger is still down";
    EXPECT_FALSE(input.IsPointerHeld(21));
    // The static access must agree with the engine's own input state.
    EXPECT_TRUE(Input::IsPointerHeld(20));

    // Movement is measured from this finger's own last position, so the drag is 5 whatever finger
    // 21 did in the meantime.
    h->PointerMove(onCrate + Vec2{5, 0}, 20);
    h->PointerUp(onCrate + Vec2{5, 0}, 20);
    h->Step();
    EXPECT_FALSE(input.IsPointerHeld(20));
    EXPECT_EQ(crate->seen, (std::vector<std::string>{"down", "mouse", "drag 5", "up"}));
    EXPECT_EQ(catcher->seen, (std::vector<std::string>{"down", "drag 10", "up"}));
}

TEST_F(ButtonScene, PointerEventsComeBeforeUpdate) {
    struct PressWatcher : Component {
        bool heldInUpdate = true;
        void Update() override { heldInUpdate = Input::GetMouseButton(0); }
    };
    auto* w = Object::Create("Watcher")->AddComponent<PressWatcher>();
    // This frame's Update overwrites the initial true, so the value expected after the press has
    // to come from the press.
    h->Step();
    h->PointerDown(Center("Open"));
    h->Step();
    EXPECT_TRUE(w->heldInUpdate);
    h->PointerUp(Center("Open"));
    h->Step();
    EXPECT_FALSE(w->heldInUpdate) << "the release is handled before the frame's updates look";
}

TEST(Touches, OnlyTheFirstIsReportedUntilTrackingIsSwitchedOn) {
    Harness h;
    h.SetTouches({{0, {100, 100}, {}, TouchPhase::Began}, {1, {300, 100}, {}, TouchPhase::Began}});
    EXPECT_EQ(Input::touchCount(), 1);
    // The second touch was already delivered; switching tracking on reveals it without new input.
    Input::SetMultiTouchEnabled(true);
    EXPECT_EQ(Input::touchCount(), 2);
    EXPECT_EQ(Input::GetTouch(1).position, (Vec2{300, 100}));
}

}  // namespace
