/*
 * Checks the 2D physics by running small scenes in a real engine and comparing what objects were
 * told with what geometry and body kinds predict. The fixture starts a harness whose frame lasts
 * one physics step, so after h->Step(n) a lasting contact should have been logged n times by each
 * side. Tests build objects with Make, change them between steps or from inside callbacks, then
 * read the ContactLog, the body position or a point query. Parameterised suites run one scenario
 * over body kinds, ways of leaving the world and bad values. The data tests at the end write scene
 * files and boot their own harness from them.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>

#include "harness/Harness.h"
#include "platform/input/InputDispatcher.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/Camera.h"

using namespace platform;
using vf::testing::Harness;
using vf::testing::HarnessOptions;

namespace {

// Writes down every contact its object is told about, and counts the fixed steps.
class ContactLog : public Component {
public:
    int steps = 0;
    std::vector<std::string> others;
    // Runs after steps has been raised, so a callback that compares steps with 3 acts during the
    // third step, not after it.
    std::function<void()> onFixedUpdate;
    std::function<void(const Collision2D&)> onContact;
    void FixedUpdate() override {
        ++steps;
        if (onFixedUpdate) onFixedUpdate();
    }
    void OnCollisionStay2D(const Collision2D& c) override {
        // The null test comes first, so a missing collider is logged as inconsistent instead of
        // being dereferenced.
        bool consistent = c.otherCollider && &c.otherCollider->object() == c.other;
        // A mismatch changes the logged name, so the plain name comparisons in the tests also
        // verify the collider. The entry is added before onContact runs, so the contact is counted
        // even if the handler deactivates an object.
        others.push_back(c.other->name + (consistent ? "" : " (wrong collider)"));
        if (onContact) onContact(c);
    }
};

// Moves its body by a fixed offset at every physics step, as units walk.
class Walker : public Component {
public:
    Vec2 perStep;
    void FixedUpdate() override {
        // Looked up at each step and used without a null test, so a Walker needs a Rigidbody2D on
        // the same object.
        auto* rb = GetComponent<Rigidbody2D>();
        // The target is relative to where the body is now, so distance lost to a push is not made
        // up later.
        rb->MovePosition(rb->position() + perStep);
    }
};

// Static is not a body type here: Make leaves the Rigidbody2D out for it, so Body() must not be
// called on such an object.
enum class Kind { Dynamic, Kinematic, Static };

// Also used in generated test names, which GoogleTest limits to letters, digits and underscores.
const char* Name(Kind k) { return k == Kind::Dynamic ? "dynamic" : k == Kind::Kinematic ? "kinematic" : "static"; }

// GoogleTest builds a new fixture for each test, so engine, world and logs start fresh and step
// counts begin at zero.
class Physics : public ::testing::Test {
protected:
    Physics() {
        HarnessOptions o;
        o.frameDelta = 0.02f;  // one physics step a frame
        h = std::make_unique<Harness>(o);
        world = h->engine().GetModule<PhysicsWorld>();
    }

    // A unit-sized circle (or box) with a body of the given kind; static means no rigidbody.
    Object* Make(const std::string& name, Vec2 at, Kind kind, bool box = false) {
        // Collider sizes are left at their defaults. The tests count on a radius of 0.5 and a box
        // side of 1, so two shapes less than 1 apart along x overlap.
        Object* o = Object::Create(name);
        o->transform().localPosition = {at.x, at.y, 0};
        if (kind != Kind::Static)
            o->AddComponent<Rigidbody2D>()->SetBodyType(kind == Kind::Dynamic ? RigidbodyType2D::Dynamic
                                                                                 : RigidbodyType2D::Kinematic);
        if (box) o->AddComponent<BoxCollider2D>();
        else o->AddComponent<CircleCollider2D>();
        // Added to each object, so either side of a pair can be checked through Log().
        o->AddComponent<ContactLog>();
        return o;
    }
    static ContactLog& Log(Object* o) { return *o->GetComponent<ContactLog>(); }
    static Rigidbody2D& Body(Object* o) { return *o->GetComponent<Rigidbody2D>(); }
    // Asks for the base type, so it works for circle and box alike; the object must have a
    // collider, as the result is dereferenced directly.
    static Collider2D& Shape(Object* o) { return *o->GetComponent<Collider2D>(); }
    std::vector<Collider2D*> HitsAt(Vec2 p) {
        std::vector<Collider2D*> out;
        // Returns the colliders in the order the world gives them, and the tests compare that
        // order exactly.
        world->OverlapPointAll(p, out);
        return out;
    }
    // Builds the log expected after n steps of contact with one object: Times(3, "B") is B, B, B.
    static std::vector<std::string> Times(int n, const std::string& name) { return std::vector<std::string>(size_t(n), name); }

    std::unique_ptr<Harness> h;
    // Borrowed from the engine that h owns, so it must not be used once h is gone.
    PhysicsWorld* world = nullptr;
};

// ---------------------------------------------------------------- contacts

struct PairCase {
    Kind a, b;
    // True when at least one of the two is dynamic; kinematic against kinematic or static reports
    // nothing.
    bool touch;
};

class TouchingPair : public Physics, public ::testing::WithParamInterface<PairCase> {};

// The circle reaches x 0.5 and the box begins at 0.4, so they overlap by 0.1 from the start. A
// frame of 0.05 s holds two and a half steps of 0.02 s, which shows that contacts are counted per
// physics step and not per frame.
TEST_P(TouchingPair, ReportsToBothObjectsAtEveryStep) {
    const PairCase& c = GetParam();
    Object* a = Make("A", {0, 0}, c.a);
    Object* b = Make("B", {0.9f, 0}, c.b, /*box=*/true);
    h->SetFrameDelta(0.05f);  // two or three steps a frame
    h->Step(10);
    int steps = Log(a).steps;
    // Ten frames make 0.5 s, about 25 steps; 24 leaves room for rounding. Without this check, a
    // run with no steps would pass the comparisons below with empty logs.
    ASSERT_GE(steps, 24);
    EXPECT_EQ(Log(a).others, c.touch ? Times(steps, "B") : std::vector<std::string>{});
    EXPECT_EQ(Log(b).others, c.touch ? Times(steps, "A") : std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(Kinds, TouchingPair,
                         ::testing::Values(PairCase{Kind::Dynamic, Kind::Kinematic, true},
                                           PairCase{Kind::Kinematic, Kind::Dynamic, true},
                                           PairCase{Kind::Dynamic, Kind::Dynamic, true},
                                           PairCase{Kind::Dynamic, Kind::Static, true},
                                           PairCase{Kind::Kinematic, Kind::Kinematic, false},
                                           PairCase{Kind::Kinematic, Kind::Static, false}),
                         [](const auto& info) {
                             // Gives names such as dynamic_kinematic, which must differ between
                             // cases because GoogleTest rejects duplicates.
                             return std::string(Name(info.param.a)) + "_" + Name(info.param.b);
                         });

TEST_F(Physics, TriggersReportNoContactsAndPushNothingButTheirFlagCanChangeAtAnyTime) {
    Object* unit = Make("Unit", {0, 0}, Kind::Dynamic);
    Object* other = Make("Other", {0.5f, 0}, Kind::Kinematic);
    Shape(unit).isTrigger = true;
    h->Step(5);
    EXPECT_TRUE(Log(unit).others.empty());
    EXPECT_TRUE(Log(other).others.empty());
    EXPECT_EQ(Body(unit).position(), (Vec2{0, 0})) << "a trigger is not pushed out";
    // The unit covers x -0.5 to 0.5 and the other 0 to 1, so -0.3 lies in the unit alone.
    EXPECT_EQ(HitsAt({-0.3f, 0}), (std::vector<Collider2D*>{&Shape(unit)})) << "the pointer still hits it";

    Shape(unit).isTrigger = false;  // the battle starts
    h->Step(3);
    // Exactly three entries for three steps: the cleared flag has to count from the very first
    // step, although the shapes overlapped all along.
    EXPECT_EQ(Log(unit).others, Times(3, "Other"));
    EXPECT_EQ(Log(other).others, Times(3, "Unit"));
    EXPECT_LT(Body(unit).position().x, -0.1f) << "now it is pushed out of the kinematic body";

    Shape(other).isTrigger = true;  // either side being a trigger is enough
    h->Step(3);
    // Still the three from before, so setting the flag also ends a contact that was already under
    // way.
    EXPECT_EQ(Log(unit).others.size(), 3u);
    EXPECT_EQ(Log(other).others.size(), 3u);
}

TEST_F(Physics, HandlersMayTakeAnObjectOutWhileContactsAreDelivered) {
    Object* a = Make("A", {0, 0}, Kind::Dynamic);
    Object* b = Make("B", {0.9f, 0}, Kind::Kinematic);
    // Each handler removes the opposite object, so the test holds whichever side is told first.
    Log(a).onContact = [b](const Collision2D&) { b->SetActive(false); };
    Log(b).onContact = [a](const Collision2D&) { a->SetActive(false); };
    h->Step(3);
    // Whichever hears of the pair first takes the other out; the other hears nothing.
    EXPECT_EQ(Log(a).others.size() + Log(b).others.size(), 1u);
}

// Which components of an object hear of a contact, and in which order, as its list changes
// between and during deliveries: the physics keeps the handlers it found, and must notice.
TEST_F(Physics, EveryActiveHandlerOfAnObjectHearsInItsOrderAsTheComponentsChange) {
    Object* a = Make("A", {0, 0}, Kind::Dynamic);
    Make("B", {0.9f, 0}, Kind::Kinematic);
    std::vector<std::string> heard;
    // The name is copied into the handler because the handler runs after this call has returned;
    // the shared list is captured by reference.
    auto listen = [&](ContactLog& log, std::string name) {
        log.onContact = [&heard, name](const Collision2D&) { heard.push_back(name); };
    };
    listen(Log(a), "first");
    a->AddComponent<Walker>();  // no handler of its own
    ContactLog* second = a->AddComponent<ContactLog>();
    listen(*second, "second");
    // One frame is one step here, so the list holds the deliveries of a single step, in order.
    auto stepHeard = [&] {
        heard.clear();
        h->Step();
        return heard;
    };
    using Names = std::vector<std::string>;
    EXPECT_EQ(stepHeard(), (Names{"first", "second"}));
    // Asked twice because the second step meets an unchanged component list, where handlers kept
    // from the first may be reused.
    EXPECT_EQ(stepHeard(), (Names{"first", "second"}));

    second->SetEnabled(false);
    EXPECT_EQ(stepHeard(), (Names{"first"}));
    second->SetEnabled(true);

    // One added by a handler hears of the same contact, after those before it.
    Log(a).onContact = [&, added = false](const Collision2D&) mutable {
        heard.push_back("first");
        // The flag lives in the stored closure and lasts between calls; without it each step would
        // add another listener.
        if (added) return;
        added = true;
        listen(*a->AddComponent<ContactLog>(), "added");
    };
    // The new listener must be heard in the very step that added it, and the next line shows it is
    // not heard twice afterwards.
    EXPECT_EQ(stepHeard(), (Names{"first", "second", "added"}));
    EXPECT_EQ(stepHeard(), (Names{"first", "second", "added"}));

    // More handlers than the physics keeps at hand.
    for (const char* name : {"4", "5", "6"}) listen(*a->AddComponent<ContactLog>(), name);
    EXPECT_EQ(stepHeard(), (Names{"first", "second", "added", "4", "5", "6"}));
    Object::Destroy(second);
    // What is heard in the step right after Destroy is left open; the check applies to the
    // following one.
    h->Step();
    EXPECT_EQ(stepHeard(), (Names{"first", "added", "4", "5", "6"}));
}

// ---------------------------------------------------------------- kinds

enum class Travel { Held, Slowed, Full };

struct PushCase {
    Kind mover, wall;
    bool wallMoves;
    // Held means stopped at the wall, Slowed means past that point but short of the whole way,
    // Full means as if nothing were there.
    Travel travel;  // of the mover
};

class Push : public Physics, public ::testing::WithParamInterface<PushCase> {};

TEST_P(Push, KindsDecideWhoGivesWay) {
    const PushCase& c = GetParam();
    // Both start dynamic and are switched at run time, as units are.
    Object* mover = Make("Mover", {-1.5f, 0}, Kind::Dynamic);
    Object* wall = Make("Wall", {0, 0}, Kind::Dynamic);
    // One step runs with both bodies dynamic, so the calls below change the kind of bodies that
    // have already been simulated.
    h->Step();
    Body(mover).SetBodyType(c.mover == Kind::Dynamic ? RigidbodyType2D::Dynamic : RigidbodyType2D::Kinematic);
    Body(wall).SetBodyType(c.wall == Kind::Dynamic ? RigidbodyType2D::Dynamic : RigidbodyType2D::Kinematic);
    mover->AddComponent<Walker>()->perStep = {0.05f, 0};  // 2.5 units a second
    // 30 steps of 0.05 lead from -1.5 to 0. Unit shapes touch when their centres are 1 apart, so a
    // held mover ends near -1.
    h->Step(30);  // 1.5 units of travel
    float wallX = Body(wall).position().x, moverX = Body(mover).position().x;
    // Only a dynamic wall gives way. A kinematic one is compared with exactly 0, so even a tiny
    // drift fails.
    if (c.wallMoves) EXPECT_GT(wallX, 0.2f);
    else EXPECT_EQ(wallX, 0.0f);
    switch (c.travel) {
        case Travel::Held: EXPECT_NEAR(moverX, -1.0f, 0.02f); break;  // stopped where they touch
        case Travel::Slowed: EXPECT_TRUE(moverX > -0.9f && moverX < -0.01f) << moverX; break;
        case Travel::Full: EXPECT_NEAR(moverX, 0.0f, 1e-4f); break;
    }
}

INSTANTIATE_TEST_SUITE_P(Kinds, Push,
                         ::testing::Values(PushCase{Kind::Dynamic, Kind::Kinematic, false, Travel::Held},
                                           PushCase{Kind::Dynamic, Kind::Dynamic, true, Travel::Slowed},
                                           PushCase{Kind::Kinematic, Kind::Dynamic, true, Travel::Full},
                                           PushCase{Kind::Kinematic, Kind::Kinematic, false, Travel::Full}),
                         [](const auto& info) {
                             return std::string(Name(info.param.mover)) + "_into_" + Name(info.param.wall);
                         });

TEST_F(Physics, ADynamicBodyKeepsItsMassThroughKindChanges) {
    Object* a = Make("A", {-2, 0}, Kind::Dynamic);
    Object* b = Make("B", {0, 0}, Kind::Dynamic);
    // Set before the first step and never again, so the result below depends on the mass surviving
    // both changes of kind.
    Body(b).mass = 3;
    h->Step();
    Body(b).SetBodyType(RigidbodyType2D::Kinematic);
    Body(b).SetBodyType(RigidbodyType2D::Dynamic);
    EXPECT_EQ(Body(b).GetBodyType(), RigidbodyType2D::Dynamic);
    Body(a).SetVelocity({1, 0});
    // A gap of 1 at 1 unit a second takes 50 steps of 0.02 s, leaving about 25 to settle. Momentum
    // 1 x 1 is then carried by mass 1 + 3, which gives 0.25.
    h->Step(75);  // they meet after about 50 steps and move on together
    EXPECT_NEAR(Body(b).velocity().x, 0.25f, 0.01f) << "1 x 1 shared with a body of mass 3";
    EXPECT_NEAR(Body(a).velocity().x, 0.25f, 0.01f);
}

TEST_F(Physics, ChangingKindsKeepsTheContactsReportedAtEveryStep) {
    Object* a = Make("A", {0, 0}, Kind::Dynamic);
    Object* b = Make("B", {0.95f, 0}, Kind::Kinematic);
    // A unit decides ten times a second: the same kind most of the time, sometimes the other.
    const RigidbodyType2D kinds[] = {RigidbodyType2D::Kinematic, RigidbodyType2D::Kinematic, RigidbodyType2D::Dynamic,
                                     RigidbodyType2D::Dynamic,   RigidbodyType2D::Kinematic, RigidbodyType2D::Dynamic};
    for (RigidbodyType2D kind : kinds) {
        Body(a).SetBodyType(RigidbodyType2D::Dynamic);
        // The list repeats some kinds, so both setting the same kind again and a real change are
        // covered; neither may drop or double a contact.
        Body(b).SetBodyType(kind);
        EXPECT_EQ(Body(b).GetBodyType(), kind);
        h->Step();
    }
    EXPECT_EQ(Log(a).others, Times(6, "B"));
    EXPECT_EQ(Log(b).others, Times(6, "A"));
    // Two kinematic bodies do not touch, from the very next step on.
    Body(a).SetBodyType(RigidbodyType2D::Kinematic);
    Body(b).SetBodyType(RigidbodyType2D::Kinematic);
    h->Step(2);
    EXPECT_EQ(Log(a).others.size(), 6u);
}

// ---------------------------------------------------------------- leaving the world

struct LeaveCase {
    const char* name;
    // Called from inside a FixedUpdate, so it must be something the engine allows in the middle of
    // a step.
    std::function<void(Object&)> leave;
    std::function<void(Object&)> back;  // none: it does not come back
};

class Leave : public Physics, public ::testing::WithParamInterface<LeaveCase> {};

TEST_P(Leave, AnObjectLeavesTheWorldAtOnce) {
    const LeaveCase& c = GetParam();
    Object* a = Make("A", {0, 0}, Kind::Dynamic);
    Object* b = Make("B", {0.9f, 0}, Kind::Kinematic);
    // It goes during the third step's FixedUpdate, before that step is simulated.
    std::vector<Collider2D*> hitsRightAfter{nullptr};
    // Both results start with values that the checks below reject, so the test fails if the
    // callback never gets to run.
    bool inWorldRightAfter = true;
    Log(a).onFixedUpdate = [&] {
        if (Log(a).steps != 3) return;
        c.leave(*b);
        // B covers x 0.4 to 1.4 and A ends at 0.5, so 1.3 can hit nothing but B.
        hitsRightAfter = HitsAt({1.3f, 0});
        inWorldRightAfter = Shape(b).inWorld();
    };
    h->Step(2);
    ASSERT_EQ(Log(a).others, Times(2, "B"));
    h->Step();
    EXPECT_FALSE(inWorldRightAfter);
    EXPECT_TRUE(hitsRightAfter.empty()) << "the pointer no longer finds it";
    h->Step(3);
    // Still two after four more steps: neither the step in which B left nor the three after it may
    // report a contact.
    EXPECT_EQ(Log(a).others, Times(2, "B"));
    if (!c.back) {
        // The destroyed object's body must be gone as well, leaving A's.
        EXPECT_EQ(world->bodyCount(), 1);
        return;
    }
    Log(a).onFixedUpdate = nullptr;
    c.back(*b);
    EXPECT_EQ(HitsAt({1.3f, 0}), (std::vector<Collider2D*>{&Shape(b)})) << "back at once";
    h->Step(2);
    // Two contacts from before and two from the steps since the return; the time away adds
    // nothing.
    EXPECT_EQ(Log(a).others, Times(4, "B"));
    EXPECT_EQ(Log(b).others, Times(4, "A"));
}

INSTANTIATE_TEST_SUITE_P(
    Ways, Leave,
    ::testing::Values(LeaveCase{"Deactivated", [](Object& o) { o.SetActive(false); }, [](Object& o) { o.SetActive(true); }},
                      LeaveCase{"ColliderDisabled", [](Object& o) { o.GetComponent<Collider2D>()->SetEnabled(false); },
                                [](Object& o) { o.GetComponent<Collider2D>()->SetEnabled(true); }},
                      LeaveCase{"RigidbodyDisabled", [](Object& o) { o.GetComponent<Rigidbody2D>()->SetEnabled(false); },
                                [](Object& o) { o.GetComponent<Rigidbody2D>()->SetEnabled(true); }},
                      LeaveCase{"ParentDeactivated",
                                [](Object& o) {
                                    // Only the new parent is switched off, so the object has to
                                    // leave the world through its parent's state. The way back
                                    // finds this holder through the transform.
                                    Object* holder = Object::Create("Holder");
                                    o.transform().SetParent(&holder->transform());
                                    holder->SetActive(false);
                                },
                                [](Object& o) { o.transform().parent()->object().SetActive(true); }},
                      LeaveCase{"Destroyed", [](Object& o) { Object::Destroy(&o); }, nullptr}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Physics, ACollidersShapeOutlivesItsDestroyedRigidbody) {
    Object* a = Make("A", {0, 0}, Kind::Dynamic);
    Object* b = Make("B", {0.9f, 0}, Kind::Kinematic);
    h->Step();
    // Destroys the component and not the object, so the collider stays behind without a body.
    Object::Destroy(&Body(b));
    h->Step(2);
    EXPECT_TRUE(Shape(b).inWorld()) << "it stands where its object is";
    // One contact with the body and two without it, so the change costs no step.
    EXPECT_EQ(Log(a).others.size(), 3u);
}

// ---------------------------------------------------------------- transforms

TEST_F(Physics, AnObjectMovedByCodeIsWhereItsBodyIsAtTheNextStep) {
    Object* unit = Make("Unit", {0, 0}, Kind::Dynamic);
    unit->transform().localPosition = {5, 2, 0};  // moved right after it was made (a placement offset)
    Make("Here", {0.9f, 0}, Kind::Kinematic);
    Make("There", {5.9f, 2}, Kind::Kinematic);
    h->Step();
    // An exact match: one entry for There and none for Here, which the unit would touch at the
    // place where it was made.
    EXPECT_EQ(Log(unit).others, std::vector<std::string>{"There"});
    EXPECT_NEAR(Body(unit).position().x, 5, 0.1f);

    // Dragged by the player: the pointer finds it at its new place before any step.
    unit->transform().localPosition = {-3, -3, 0};
    EXPECT_EQ(Body(unit).position(), (Vec2{-3, -3}));
    EXPECT_EQ(HitsAt({-3.2f, -3}), (std::vector<Collider2D*>{&Shape(unit)}));
    // This point lay inside the unit before the move and lies outside There, whose circle starts
    // at x 5.4.
    EXPECT_TRUE(HitsAt({5.2f, 2}).empty());
    h->Step(2);
    EXPECT_EQ(Log(unit).others.size(), 1u);
    EXPECT_EQ(unit->transform().position(), (Vec3{-3, -3, 0}));
}

TEST_F(Physics, MovePositionArrivesAtTheNextStepForBothKindsAndKeepsTheVelocity) {
    for (Kind kind : {Kind::Dynamic, Kind::Kinematic}) {
        SCOPED_TRACE(Name(kind));
        Object* o = Make(std::string("Unit ") + Name(kind), {kind == Kind::Dynamic ? -20.0f : 20.0f, 0}, kind);
        // A depth other than zero shows that writing the body's position back leaves z alone.
        o->transform().localPosition.z = 2;
        h->Step();
        Vec2 start = Body(o).position();
        Body(o).linearDrag = 3;  // a move is not slowed by drag
        // Each step is added to where the last one ended: the dynamic body goes from x -20 to
        // -19.95, stays there, then jumps to -11.95.
        for (Vec2 step : {Vec2{0.05f, -0.02f}, Vec2{0, 0}, Vec2{8, 1}}) {  // a walk, a stand, a jump
            Vec2 target = start + step;
            Body(o).MovePosition(target);
            EXPECT_EQ(Body(o).position(), start) << "not before the step";
            h->Step();
            EXPECT_NEAR(o->transform().position().x, target.x, 1e-4f);
            EXPECT_NEAR(o->transform().position().y, target.y, 1e-4f);
            EXPECT_EQ(o->transform().position().z, 2);
            // The distance covered must not remain as velocity, or the body would drift on during
            // the stand.
            EXPECT_EQ(Body(o).velocity(), (Vec2{0, 0}));
            start = Body(o).position();
        }
        Object::Destroy(o);
    }
}

TEST_F(Physics, ShapesFollowScaleAndOffsetWithoutLosingTheirContacts) {
    Object* unit = Make("Unit", {0, 0}, Kind::Kinematic, /*box=*/true);
    // The cast is valid because Make was asked for a box.
    auto& box = static_cast<BoxCollider2D&>(Shape(unit));
    box.offset = {0.5f, 0};  // covers x 0 .. 1
    Object* left = Make("Left", {-1.4f, 0}, Kind::Dynamic);  // circle over x -1.9 .. -0.9
    h->Step();
    EXPECT_TRUE(Log(unit).others.empty());
    EXPECT_EQ(HitsAt({0.8f, 0}), (std::vector<Collider2D*>{&box}));

    // A negative scale mirrors the offset too, so the centre moves from 0.5 to -0.5. The box then
    // overlaps the circle, which ends at -0.9, by 0.1.
    unit->transform().localScale.x = -1;  // turns to face left: now over x -1 .. 0
    EXPECT_TRUE(HitsAt({0.8f, 0}).empty());
    EXPECT_EQ(HitsAt({-0.8f, 0}), (std::vector<Collider2D*>{&box}));
    h->Step(3);
    EXPECT_EQ(Log(unit).others, Times(3, "Left"));

    // Only the height shrinks, so the box still meets the circle, whose centre is at the same y.
    box.size = {1, 0.5f};  // a smaller box keeps the contact from one step to the next
    h->Step(2);
    // Three and two make five: replacing the shape must neither skip a report nor add one.
    EXPECT_EQ(Log(unit).others, Times(5, "Left"));
    EXPECT_EQ(Log(left).others, Times(5, "Unit"));
}

TEST_F(Physics, PointerPressesFindWorldObjectsThroughThePhysicsWorld) {
    Object* cam = Object::Create("Main Camera");
    cam->tag = "MainCamera";
    cam->transform().localPosition = {0, 0, -10};
    cam->AddComponent<Camera>();
    Object* unit = Make("Unit", {1, 1}, Kind::Dynamic);
    Shape(unit).isTrigger = true;  // units are triggers while they are placed
    Object* below = Make("Below", {1.5f, 1}, Kind::Static, /*box=*/true);
    // The unit covers x 0.5 to 1.5 and the box 1 to 2, so 0.7 belongs to the unit alone while 1.2
    // lies in both. No step runs in this test, so each hit test must see the changes made just
    // before it.
    EXPECT_EQ(HitTest(h->engine(), h->WorldToScreen({0.7f, 1})).object, unit);
    EXPECT_EQ(HitTest(h->engine(), h->WorldToScreen({1.2f, 1})).object, unit) << "the older of two equal shapes";
    unit->transform().localPosition = {-2, 0, 0};
    EXPECT_EQ(HitTest(h->engine(), h->WorldToScreen({-2, 0.3f})).object, unit);
    EXPECT_EQ(HitTest(h->engine(), h->WorldToScreen({1.2f, 1})).object, below);
    Shape(below).SetEnabled(false);
    EXPECT_EQ(HitTest(h->engine(), h->WorldToScreen({1.2f, 1})).object, nullptr);
}

// ---------------------------------------------------------------- data and faults

TEST(PhysicsData, SceneDataSetsTheFieldsOfBodiesAndColliders) {
    // This harness only lends its data directory. The files have to exist before the one under
    // test is created with that directory as its resources.
    Harness scratch;
    auto res = scratch.dataDir() / "res";
    std::filesystem::create_directories(res / "scenes");
    std::ofstream(res / "scenes" / "Field.json") << R"({"objects": [
        {"name": "Unit", "position": [2, 1],
         "components": [
           {"type": "Rigidbody2D", "bodyType": "Kinematic", "freezeRotation": false, "mass": 2.5, "linearDrag": 0.5},
           {"type": "BoxCollider2D", "size": [2, 1], "offset": [0.5, 0.25], "isTrigger": true},
           {"type": "CircleCollider2D", "radius": 0.25, "offset": [-1, 0], "enabled": false}]},
        {"name": "Post", "position": [-3, 0], "components": [{"type": "CircleCollider2D", "radius": 0.75}]}]})";
    // Static is refused as a body type; an object that should stand still has a collider and no
    // Rigidbody2D, like Post above.
    std::ofstream(res / "scenes" / "BadKind.json")
        << R"({"objects": [{"name": "Rock", "components": [{"type": "Rigidbody2D", "bodyType": "Static"}]}]})";

    HarnessOptions o;
    o.resourcesDir = res;
    Harness h(o);
    ASSERT_TRUE(h.Boot("Field")) << h.bootError();
    auto* rb = h.Get<Rigidbody2D>("Unit");
    ASSERT_NE(rb, nullptr);
    EXPECT_EQ(rb->GetBodyType(), RigidbodyType2D::Kinematic);
    EXPECT_FALSE(rb->freezeRotation);
    EXPECT_EQ(rb->mass, 2.5f);
    EXPECT_EQ(rb->linearDrag, 0.5f);
    auto* box = h.Get<BoxCollider2D>("Unit");
    EXPECT_EQ(box->size, (Vec2{2, 1}));
    EXPECT_EQ(box->offset, (Vec2{0.5f, 0.25f}));
    EXPECT_TRUE(box->isTrigger);
    auto* circle = h.Get<CircleCollider2D>("Unit");
    EXPECT_EQ(circle->radius, 0.25f);
    EXPECT_FALSE(circle->enabled());

    auto* world = h.engine().GetModule<PhysicsWorld>();
    std::vector<Collider2D*> hits;
    // The box is centred at (2.5, 1.25), position plus offset, and covers x 1.5 to 3.5 and y 0.75
    // to 1.75.
    world->OverlapPointAll({3.4f, 1.7f}, hits);  // inside the box's far corner
    world->OverlapPointAll({1, 1}, hits);        // where the disabled circle would be
    world->OverlapPointAll({-2.3f, 0}, hits);    // the post, a collider without a body
    // The three queries share one list, so this also relies on OverlapPointAll adding to the list
    // rather than clearing it.
    EXPECT_EQ(hits, (std::vector<Collider2D*>{box, h.Get<Collider2D>("Post")}));

    EXPECT_FALSE(h.Boot("BadKind"));
    EXPECT_NE(h.bootError().find("field 'bodyType': expected \"Dynamic\" or \"Kinematic\""), std::string::npos)
        << h.bootError();
}

struct FaultCase {
    const char* name;
    std::function<void(Object&)> spoil;
    // Text expected in the report; it has to be specific enough to tell this fault from the
    // others.
    const char* reported;
};

class Fault : public Physics, public ::testing::WithParamInterface<FaultCase> {};

// Box2D aborts the program on such values; the world refuses them, says so once, and goes on.
TEST_P(Fault, BadValuesAreReportedOnceAndTheWorldGoesOn) {
    const FaultCase& c = GetParam();
    Object* unit = Make("Unit", {0, 0}, Kind::Dynamic, /*box=*/true);
    Object* other = Make("Other", {0.9f, 0}, Kind::Kinematic);
    h->Step();
    c.spoil(*unit);
    h->Step(5);
    // The same fault again, after five steps of living with it, must not produce a second report.
    c.spoil(*unit);
    h->Step(5);
    EXPECT_EQ(h->CountReports(c.reported), 1) << (h->crashReports().empty() ? "" : h->crashReports().back().message);
    // Counts by object name as well, so a second report about the unit in different words would be
    // noticed.
    EXPECT_EQ(h->CountReports("'Unit'"), 1);
    // 1 + 5 + 5 steps: no step was lost to the fault.
    EXPECT_EQ(Log(other).steps, 11) << "the game went on";
}

INSTANTIATE_TEST_SUITE_P(
    Values, Fault,
    ::testing::Values(
        FaultCase{"PositionNotANumber", [](Object& o) { o.transform().localPosition.x = std::nanf(""); }, "not a number"},
        FaultCase{"BoxWithoutArea", [](Object& o) { o.GetComponent<BoxCollider2D>()->size = {0, 1}; }, "no area"},
        FaultCase{"FlattenedByScale", [](Object& o) { o.transform().localScale = {1, 0, 1}; }, "no area"},
        FaultCase{"MoveToNotANumber", [](Object& o) { o.GetComponent<Rigidbody2D>()->MovePosition({INFINITY, 0}); },
                  "MovePosition"},
        FaultCase{"VelocityNotANumber", [](Object& o) { o.GetComponent<Rigidbody2D>()->SetVelocity({0, std::nanf("")}); },
                  "velocity"},
        FaultCase{"MassOfZero", [](Object& o) { o.GetComponent<Rigidbody2D>()->mass = 0; }, "mass"},
        FaultCase{"NegativeDrag", [](Object& o) { o.GetComponent<Rigidbody2D>()->linearDrag = -1; }, "drag"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PhysicsData, AColliderWithoutAreaInDataIsReportedAndTheSceneStillLoads) {
    Harness scratch;
    auto res = scratch.dataDir() / "res";
    std::filesystem::create_directories(res / "scenes");
    std::ofstream(res / "scenes" / "Flat.json")
        << R"({"objects": [{"name": "Flat", "components": [{"type": "CircleCollider2D", "radius": 0}]}]})";
    HarnessOptions o;
    o.resourcesDir = res;
    Harness h(o);
    ASSERT_TRUE(h.Boot("Flat")) << h.bootError();
    h.Step(3);
    // Three steps with the same bad radius give a single report, which names the component, the
    // object, the value and the scale.
    EXPECT_EQ(h.CountReports("CircleCollider2D of 'Flat': radius 0 at scale 1 x 1 has no area"), 1);
    EXPECT_FALSE(h.Get<Collider2D>("Flat")->inWorld());
    // No other call is needed: the changed radius is picked up at the next step, so the earlier
    // refusal is not final.
    h.Get<CircleCollider2D>("Flat")->radius = 1;  // mended at run time
    h.Step();
    EXPECT_TRUE(h.Get<Collider2D>("Flat")->inWorld());
}

}  // namespace
