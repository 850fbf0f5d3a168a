// The object world's bookkeeping: lookups that follow renames and destroys, sibling order after
// many destroys, routines that end with their own object only, handles of reused slots, and
// objects and components that start on a cache line.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "harness/Harness.h"

using namespace platform;
using vf::testing::Harness;

namespace {

std::vector<std::string> Names(const std::vector<Object*>& objects) {
    std::vector<std::string> names;
    for (Object* o : objects) names.push_back(o->name);
    return names;
}

TEST(World, LookupsByTagAndNameFollowChangesInWorldOrder) {
    Harness h;
    Object* a = Object::Create("A");
    Object* b = Object::Create("B");
    Object* c = Object::Create("C");
    a->tag = "Enemy";
    b->tag = "Enemy";
    EXPECT_EQ(Object::FindWithTag("Enemy"), a);

    a->tag = "Ally";
    EXPECT_EQ(Object::FindWithTag("Enemy"), b);
    EXPECT_EQ(Object::FindWithTag("Ally"), a);
    c->tag = "Enemy";
    a->tag = "Enemy";  // back again: it still counts from when it entered the world
    std::vector<Object*> enemies;
    Object::FindObjectsWithTag("Enemy", enemies);
    EXPECT_EQ(Names(enemies), (std::vector<std::string>{"A", "B", "C"}));

    b->name = "Renamed";
    EXPECT_EQ(Object::Find("B"), nullptr);
    EXPECT_EQ(Object::Find("Renamed"), b);
    EXPECT_EQ(b->name + "/x", "Renamed/x") << "a name reads as a string";

    b->SetActive(false);
    EXPECT_EQ(Object::Find("Renamed"), nullptr) << "inactive objects are not found";
    EXPECT_EQ(h.engine().world().FindPath("Renamed"), b) << "unless asked by path with inactive ones";
    Object::Destroy(a);
    EXPECT_EQ(Object::FindWithTag("Enemy"), a) << "destruction waits for the end of the frame";
    h.Step();
    EXPECT_EQ(Object::FindWithTag("Enemy"), c);
    EXPECT_EQ(Object::Find("A"), nullptr);
}

TEST(World, ManyChildrenDestroyedAtOnceLeaveTheOthersInOrder) {
    Harness h;
    Object* parent = Object::Create("List");
    std::vector<Object*> rows;
    for (int i = 0; i < 8; ++i) rows.push_back(Object::Create("Row" + std::to_string(i), &parent->transform()));
    for (int i : {0, 2, 3, 7}) Object::Destroy(rows[size_t(i)]);
    h.Step();
    std::vector<std::string> left;
    for (Transform* t : parent->transform().children()) left.push_back(t->object().name);
    EXPECT_EQ(left, (std::vector<std::string>{"Row1", "Row4", "Row5", "Row6"}));
    EXPECT_EQ(rows[4]->transform().GetSiblingIndex(), 1);
    EXPECT_EQ(h.engine().world().FindPath("List/Row5"), rows[5]);
    EXPECT_EQ(h.engine().world().FindPath("List/Row2"), nullptr);
    EXPECT_EQ(h.engine().world().objects().size(), 5u);
}

// The classes keep what a frame reads of them in their first lines and an object's transform in
// a line of its own: that holds only while every object and component starts on a line, also
// after the world has reused the memory of destroyed ones.
TEST(World, ObjectsAndComponentsStartOnACacheLine) {
    Harness h;
    auto onLine = [](const void* p) { return reinterpret_cast<uintptr_t>(p) % Handled::kCacheLine == 0; };
    for (int round = 0; round < 3; ++round) {
        std::vector<Object*> made;
        for (int i = 0; i < 300; ++i) {
            Object* o = Object::Create("O" + std::to_string(i));
            o->AddComponent<Component>();
            made.push_back(o);
        }
        for (Object* o : made) {
            ASSERT_TRUE(onLine(o)) << "round " << round;
            ASSERT_TRUE(onLine(&o->transform())) << "round " << round;
            ASSERT_TRUE(onLine(o->components().front().get())) << "round " << round;
        }
        for (Object* o : made) Object::Destroy(o);
        h.Step();
    }
}

TEST(World, ListsStayInOrderWhileMostOfTheWorldComesAndGoes) {
    Harness h;
    std::vector<Object*> all;
    for (int i = 0; i < 300; ++i) {
        Object* o = Object::Create("Unit" + std::to_string(i));
        o->tag = i % 2 ? "Odd" : "Even";
        o->AddComponent<Component>();
        all.push_back(o);
    }
    h.Step();
    // Destroy all but every tenth, over several frames, creating a few new ones between.
    for (int i = 0; i < 300; ++i) {
        if (i % 10 != 0) Object::Destroy(all[size_t(i)]);
        if (i % 50 == 49) {
            Object::Create("Late")->tag = "Even";
            h.Step();
        }
    }
    h.Step();
    std::vector<Object*> even;
    Object::FindObjectsWithTag("Even", even);
    std::vector<std::string> expected;
    for (int i = 0; i < 300; i += 10) expected.push_back("Unit" + std::to_string(i));
    for (int i = 0; i < 6; ++i) expected.push_back("Late");
    EXPECT_EQ(Names(even), expected);
    EXPECT_EQ(Object::FindWithTag("Odd"), nullptr);
    EXPECT_EQ(Object::Find("Unit290"), all[290]);
    EXPECT_EQ(h.engine().world().objects().size(), 36u);
    std::vector<Component*> components;
    h.engine().world().FindObjectsOfType(components);
    EXPECT_EQ(components.size(), 30u);
}

class Counter : public Component {
public:
    int ticks = 0;
    Routine Tick() {
        for (;;) {
            co_await NextFrame();
            ++ticks;
        }
    }
    Routine Once() { co_await NextFrame(); }
};

TEST(World, RoutinesEndWithTheirOwnObjectOnly) {
    Harness h;
    std::vector<Counter*> counters;
    for (int i = 0; i < 3; ++i) counters.push_back(Object::Create("Counter")->AddComponent<Counter>());
    h.Step();
    std::vector<RoutineHandle> handles;
    for (Counter* c : counters) handles.push_back(c->StartCoroutine(c->Tick()));
    h.Step();
    counters[0]->object().SetActive(false);
    Object::Destroy(&counters[2]->object());
    h.Step(2);
    EXPECT_FALSE(handles[0].IsRunning());
    EXPECT_TRUE(handles[1].IsRunning());
    EXPECT_FALSE(handles[2].IsRunning());
    EXPECT_EQ(counters[1]->ticks, 3);
    EXPECT_EQ(h.engine().routines().runningCount(), 1u);
}

TEST(World, AHandleOfAnEndedRoutineNeverNamesALaterOne) {
    Harness h;
    auto* c = Object::Create("Counter")->AddComponent<Counter>();
    h.Step();
    RoutineHandle first = c->StartCoroutine(c->Once());
    h.Step(2);
    EXPECT_FALSE(first.IsRunning());
    RoutineHandle second = c->StartCoroutine(c->Tick());  // may take the first one's place
    EXPECT_FALSE(first.IsRunning());
    EXPECT_TRUE(second.IsRunning());
    RoutineHandle stale = first;
    c->StopCoroutine(stale);
    EXPECT_TRUE(second.IsRunning()) << "stopping through an old handle stops nothing else";
}

}  // namespace
