/*
 * Writes small scene and template JSON files, boots a harness on them and checks either the
 * objects that were built or the error that came back. Tests with resources of their own use two
 * harnesses: the first is never booted and only lends its data folder, and the second gets the
 * "res" folder inside it as resourcesDir. The files have to be on disk before the second one
 * boots.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "Probe.h"
#include "harness/Harness.h"
#include "platform/EntryPoints.h"
#include "platform/io/Template.h"
#include "platform/render/SpriteRenderer.h"

using namespace platform;
using vf::testing::Harness;
using vf::testing::HarnessOptions;

namespace {

struct BrokenCase {
    // Becomes the suffix of the test's name, so gtest needs it unique and made of letters, digits
    // or underscores.
    const char* name;
    const char* scene;
    const char* mentions;  // besides the file name
};

class BrokenScene : public ::testing::TestWithParam<BrokenCase> {};

TEST_P(BrokenScene, FailsWithAMessageNamingTheFileAndTheObject) {
    const BrokenCase& c = GetParam();
    Harness scratch;
    auto res = scratch.dataDir() / "res";
    std::filesystem::create_directories(res / "scenes");
    std::filesystem::create_directories(res / "Prefabs");
    // The temporary stream is closed at the end of the statement, so the whole text is on disk
    // before Boot reads it.
    std::ofstream(res / "scenes" / "Broken.json") << c.scene;
    // Written for every case, though only BrokenTemplate refers to it; the other cases show that
    // an unreferenced bad template does no harm to their own message.
    std::ofstream(res / "Prefabs" / "Bad.json") << R"({"name": "Bad", "components": [{"type": "Nope"}]})";

    HarnessOptions o;
    o.resourcesDir = res;
    Harness h(o);
    EXPECT_FALSE(h.Boot("Broken"));
    EXPECT_NE(h.bootError().find(".json"), std::string::npos) << h.bootError();
    // Matched as a part of the message, so a case may pin down as much or as little of the wording
    // as it needs.
    EXPECT_NE(h.bootError().find(c.mentions), std::string::npos) << h.bootError();
    EXPECT_TRUE(h.engine().world().objects().empty()) << "nothing of a broken scene is left behind";
}

// Each case carries one fault. A nested object is named by its path from the root, as in
// 'Canvas/Panel', and a fault inside a template is reported under the template's file instead of
// the scene's.
INSTANTIATE_TEST_SUITE_P(
    Cases, BrokenScene,
    ::testing::Values(
        BrokenCase{"UnknownComponent",
                   R"({"objects": [{"name": "Canvas", "children": [{"name": "Panel", "components": [{"type": "Wobble"}]}]}]})",
                   "object 'Canvas/Panel': unknown component 'Wobble'"},
        BrokenCase{"UnknownField",
                   R"({"objects": [{"name": "Cam", "components": [{"type": "Camera", "zoom": 3}]}]})",
                   "object 'Cam': component 'Camera' has no field 'zoom'"},
        BrokenCase{"FieldOfTheWrongKind",
                   R"({"objects": [{"name": "Cam", "components": [{"type": "Camera", "orthographicSize": "big"}]}]})",
                   "field 'orthographicSize'"},
        BrokenCase{"ReferenceThatDoesNotResolve",
                   R"({"objects": [{"name": "P", "components": [{"type": "Probe", "target": "Canvas/Missing"}]}]})",
                   "object 'P': reference 'Canvas/Missing' does not resolve"},
        BrokenCase{"MissingResource",
                   R"({"objects": [{"name": "S", "components": [{"type": "SpriteRenderer", "sprite": "Sprites/none"}]}]})",
                   "resource 'Sprites/none' does not exist"},
        BrokenCase{"UnknownObjectMember", R"({"objects": [{"name": "X", "colour": 1}]})", "object 'X': unknown member"},
        BrokenCase{"BrokenTemplate", R"({"objects": [{"template": "Prefabs/Bad"}]})", "resources/Prefabs/Bad.json"},
        BrokenCase{"MalformedJson", R"({"objects": [)", "malformed JSON"},
        BrokenCase{"EmptyFile", "", "resources/scenes/Broken.json"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SceneData, MissingSceneLoadedLaterIsReportedAndTheCurrentSceneStays) {
    HarnessOptions o;
    o.resourcesDir = vf::testing::FixtureResources();
    Harness h(o);
    ASSERT_TRUE(h.Boot("First")) << h.bootError();
    // Unlike Boot, this load gives the test no result to check; the failure shows only as a report
    // that names the scene.
    h.LoadScene("Nowhere");
    EXPECT_EQ(h.activeScene(), "First");
    EXPECT_NE(h.Find("Local"), nullptr);
    EXPECT_EQ(h.CountReports("Nowhere"), 1);
}

// Places one template twice: "Left" overrides the name, the position and one field, while the
// second instance keeps the name "Crate" and is only switched off.
TEST(SceneData, TemplateInstanceOverridesAndFieldValues) {
    Harness scratch;
    auto res = scratch.dataDir() / "res";
    std::filesystem::create_directories(res / "scenes");
    std::filesystem::create_directories(res / "Prefabs");
    std::ofstream(res / "Prefabs" / "Crate.json") << R"({"name": "Crate", "tag": "Enemy",
        "components": [{"type": "SpriteRenderer", "sortingOrder": 2, "color": "#FF000080"}],
        "children": [{"name": "AttackPoint", "position": [0, 0.5]}]})";
    std::ofstream(res / "scenes" / "S.json") << R"({"objects": [
        {"template": "Prefabs/Crate", "name": "Left", "position": [-2, 1, 0],
         "components": [{"type": "SpriteRenderer", "sortingOrder": 5}]},
        {"template": "Prefabs/Crate", "active": false}]})";
    HarnessOptions o;
    o.resourcesDir = res;
    Harness h(o);
    ASSERT_TRUE(h.Boot("S")) << h.bootError();
    auto* left = h.Get<SpriteRenderer>("Left");
    ASSERT_NE(left, nullptr);
    // The instance's component entry is merged into the template's component of the same type: 5
    // replaces 2, and the colour, which the instance does not mention, stays.
    EXPECT_EQ(left->sortingOrder, 5);
    // The last two hex digits of #FF000080 are the alpha: 0x80 is 128, so 128 / 255, about 0.502.
    EXPECT_FLOAT_EQ(left->color.a, 128.0f / 255.0f);
    EXPECT_EQ(left->object().tag, "Enemy");
    // The child keeps its local offset under the moved root: (-2, 1, 0) + (0, 0.5, 0) = (-2, 1.5,
    // 0). A position given with two numbers leaves z at 0.
    EXPECT_EQ(h.Find("Left/AttackPoint")->transform().position(), (Vec3{-2, 1.5f, 0}));
    // Find, unlike the tag lookup below, also returns an inactive object.
    ASSERT_NE(h.Find("Crate"), nullptr);
    EXPECT_FALSE(h.Find("Crate")->activeSelf());
    EXPECT_EQ(Object::FindWithTag("Enemy"), &left->object()) << "tag lookups skip inactive objects";
}

// Game code reads a template's set-up values before placing it: the root's component of the
// asked type only, nothing built, a reference left alone, a value of the wrong kind refused.
TEST(SceneData, TemplateFieldsReadWithoutBuilding) {
    Harness scratch;
    auto res = scratch.dataDir() / "res";
    std::filesystem::create_directories(res / "scenes");
    std::filesystem::create_directories(res / "Prefabs");
    // The scene is empty, so an object found at the end could only have come from reading a
    // template.
    std::ofstream(res / "scenes" / "S.json") << R"({"objects": []})";
    std::ofstream(res / "Prefabs" / "Good.json") << R"({"name": "Good", "components": [
        {"type": "SpriteRenderer", "sortingOrder": 2},
        {"type": "Probe", "label": "from data", "keepAcrossLoads": true, "target": "Child"}],
        "children": [{"name": "Child", "components": [{"type": "Probe", "label": "child"}]}]})";
    std::ofstream(res / "Prefabs" / "Bare.json") << R"({"name": "Bare", "children": [
        {"name": "Child", "components": [{"type": "Probe", "label": "child"}]}]})";
    std::ofstream(res / "Prefabs" / "Wrong.json") << R"({"components": [{"type": "Probe", "label": 7}]})";
    HarnessOptions o;
    o.resourcesDir = res;
    Harness h(o);
    ASSERT_TRUE(h.Boot("S")) << h.bootError();
    auto read = [&](const char* path, vf::testing::Probe& into) {
        const Template* t = ResourceLoader::Load<Template>(path);
        // EXPECT_NE does not end the test, so the pointer is tested again before it is
        // dereferenced.
        EXPECT_NE(t, nullptr) << path;
        return t && Object::ReadTemplateFields(*t, into);
    };
    vf::testing::Probe good;
    EXPECT_TRUE(read("Prefabs/Good", good));
    EXPECT_EQ(good.label, "from data");
    EXPECT_TRUE(good.keepAcrossLoads);
    EXPECT_FALSE(good.target) << "no tree, so no reference";
    // Both start with the default label "probe"; finding it unchanged after a refused read shows
    // that nothing was written into them.
    vf::testing::Probe bare, wrong;
    EXPECT_FALSE(read("Prefabs/Bare", bare)) << "a child's component is not the root's";
    EXPECT_EQ(bare.label, "probe");
    EXPECT_FALSE(read("Prefabs/Wrong", wrong));
    EXPECT_EQ(wrong.label, "probe");
    // A frame is run first, so that an object whose creation was put off would show up as well.
    h.Step();
    EXPECT_EQ(h.Find("Good"), nullptr) << "reading builds nothing";
    EXPECT_EQ(h.Find("Child"), nullptr);
}

}  // namespace
