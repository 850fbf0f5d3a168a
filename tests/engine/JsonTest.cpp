#include <gtest/gtest.h>

#include "platform/io/Json.h"

using namespace platform;

namespace {

struct Inner {
    int level = 7;
    template <class V>
    void Fields(V&& v) {
        v("level", level);
    }
};

struct Sample {
    int count = 3;
    float ratio = 0.5f;
    bool flag = false;
    std::string name = "default";
    std::vector<int> list{1, 2};
    std::vector<std::string> words;
    Inner inner;
    template <class V>
    void Fields(V&& v) {
        v("count", count);
        v("ratio", ratio);
        v("flag", flag);
        v("name", name);
        v("list", list);
        v("words", words);
        v("inner", inner);
    }
};

TEST(JsonRecords, WritesMembersInDeclarationOrderPrettyPrinted) {
    Sample s;
    s.words = {"a"};
    std::string text = json::ToJson(s);
    EXPECT_EQ(text,
              "{\n    \"count\": 3,\n    \"ratio\": 0.5,\n    \"flag\": false,\n    \"name\": \"default\",\n"
              "    \"list\": [\n        1,\n        2\n    ],\n    \"words\": [\n        \"a\"\n    ],\n"
              "    \"inner\": {\n        \"level\": 7\n    }\n}");
    auto back = json::FromJson<Sample>(text);
    ASSERT_TRUE(back.value);
    EXPECT_EQ(json::ToJson(*back.value), text);
}

struct ReadCase {
    const char* name;
    const char* text;
    bool hasRecord;
    bool isError;
    int count;            // expected `count` when a record comes back
    std::string nameField;
};

class JsonReading : public ::testing::TestWithParam<ReadCase> {};

TEST_P(JsonReading, FollowsTheReadingRules) {
    const ReadCase& c = GetParam();
    auto r = json::FromJson<Sample>(c.text);
    EXPECT_EQ(r.value.has_value(), c.hasRecord) << r.error;
    EXPECT_EQ(!r.ok(), c.isError) << r.error;
    if (r.value) {
        EXPECT_EQ(r.value->count, c.count);
        EXPECT_EQ(r.value->name, c.nameField);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, JsonReading,
    ::testing::Values(
        ReadCase{"AllMembers", R"({"count": 9, "name": "x"})", true, false, 9, "x"},
        ReadCase{"MissingMembersKeepDefaults", R"({})", true, false, 3, "default"},
        ReadCase{"OtherOrder", R"({"name": "y", "count": 4})", true, false, 4, "y"},
        ReadCase{"UnknownMembersIgnored", R"({"count": 5, "extra": [1, {"a": 2}]})", true, false, 5, "default"},
        ReadCase{"NullKeepsDefault", R"({"count": null})", true, false, 3, "default"},
        ReadCase{"WholeFloatForInteger", R"({"count": 6.0})", true, false, 6, "default"},
        ReadCase{"EmptyTextGivesNoRecord", "", false, false, 0, ""},
        ReadCase{"BlankTextGivesNoRecord", "  \n\t", false, false, 0, ""},
        ReadCase{"MalformedText", R"({"count": )", false, true, 0, ""},
        ReadCase{"NotAnObject", R"([1, 2, 3])", false, true, 0, ""},
        ReadCase{"WrongKindOfMember", R"({"count": "many"})", false, true, 0, ""},
        ReadCase{"FractionForInteger", R"({"count": 2.5})", false, true, 0, ""},
        ReadCase{"IntegerOutOfRange", R"({"count": 99999999999})", false, true, 0, ""},
        ReadCase{"WrongKindInNestedRecord", R"({"inner": {"level": true}})", false, true, 0, ""},
        ReadCase{"WrongKindInList", R"({"list": [1, "two"]})", false, true, 0, ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(JsonRecords, NestedAndListMembersReadBack) {
    auto r = json::FromJson<Sample>(R"({"list": [], "words": ["p", "q"], "inner": {"level": 2}, "flag": true, "ratio": 2})");
    ASSERT_TRUE(r.value) << r.error;
    EXPECT_TRUE(r.value->list.empty());
    EXPECT_EQ(r.value->words, (std::vector<std::string>{"p", "q"}));
    EXPECT_EQ(r.value->inner.level, 2);
    EXPECT_TRUE(r.value->flag);
    EXPECT_FLOAT_EQ(r.value->ratio, 2.0f);
}

TEST(JsonRecords, ErrorNamesTheMember) {
    auto r = json::FromJson<Sample>(R"({"inner": {"level": "high"}})");
    EXPECT_NE(r.error.find("inner.level"), std::string::npos) << r.error;
}

}  // namespace
