/*
 * Checks how records are written to JSON and read back, and how the parser refuses bad text. A
 * record lists its members in one visitor method, which serves writing and reading alike. Reading
 * has three outcomes: a record, nothing found for blank text, or an error. The parser tests go
 * below the records and hold it to a nesting limit and to error messages that can themselves be
 * written as JSON.
 */
#include <gtest/gtest.h>

#include "platform/io/Json.h"

using namespace platform;

namespace {

// The default of 7 is not zero, so a member left alone by reading can be told from one set to
// zero.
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
    // The order of these calls is the order of the members in the written text, and the names
    // given here are the keys. A new member has to be listed here to be written or read.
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
    // Sample has no equality operator, so the round trip is judged by writing the copy again and
    // comparing texts.
    auto back = json::FromJson<Sample>(text);
    ASSERT_TRUE(back);
    EXPECT_EQ(json::ToJson(*back), text);
}

// hasRecord and isError are both false for empty or blank text, which is neither a result nor a
// failure. count and nameField matter only when a record comes back.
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
    EXPECT_EQ(r.ok(), c.hasRecord) << r.error();
    // A failed read counts as an error only if it is not the case of nothing being found.
    EXPECT_EQ(!r.ok() && !r.notFound(), c.isError) << r.error();
    if (r) {
        EXPECT_EQ(r->count, c.count);
        EXPECT_EQ(r->name, c.nameField);
    }
}

// The integer cases sit on the edges of a 32-bit int. 18446744073709551615 is 2^64 - 1 and would
// turn into -1 if simply narrowed, and 2147483648.0 is whole but one past the maximum. Whole
// floats and exponents are accepted, so 1e3 reads as 1000, while 2.5 is refused and not rounded.
// The minimum is spelled -2147483647 - 1 because 2147483648 does not fit an int literal. The
// lambda makes each case's name part of its test name.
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
        ReadCase{"LargestUnsignedIsNotMinusOne", R"({"count": 18446744073709551615})", false, true, 0, ""},
        ReadCase{"NegativeOutOfRange", R"({"count": -2147483649})", false, true, 0, ""},
        ReadCase{"EdgesOfTheRange", R"({"count": -2147483648, "list": [2147483647]})", true, false, -2147483647 - 1,
                 "default"},
        ReadCase{"WholeFloatJustPastTheRange", R"({"count": 2147483648.0})", false, true, 0, ""},
        ReadCase{"ExponentForInteger", R"({"count": 1e3})", true, false, 1000, "default"},
        ReadCase{"HugeExponentForInteger", R"({"count": 1e30})", false, true, 0, ""},
        ReadCase{"FloatOutOfFloatRange", R"({"ratio": 1e300})", false, true, 0, ""},
        ReadCase{"WrongKindInNestedRecord", R"({"inner": {"level": true}})", false, true, 0, ""},
        ReadCase{"WrongKindInList", R"({"list": [1, "two"]})", false, true, 0, ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(JsonRecords, NestedAndListMembersReadBack) {
    // An empty list must replace the default {1, 2} and not be taken as missing, and the integer 2
    // must be accepted for a float.
    auto r = json::FromJson<Sample>(R"({"list": [], "words": ["p", "q"], "inner": {"level": 2}, "flag": true, "ratio": 2})");
    ASSERT_TRUE(r) << r.error();
    EXPECT_TRUE(r->list.empty());
    EXPECT_EQ(r->words, (std::vector<std::string>{"p", "q"}));
    EXPECT_EQ(r->inner.level, 2);
    EXPECT_TRUE(r->flag);
    EXPECT_FLOAT_EQ(r->ratio, 2.0f);
}

// Deeper nesting than the limit is refused before any value is built; brackets in strings do
// not count.
TEST(JsonParse, NestingIsLimited) {
    // Builds balanced brackets: depth 3 gives [[[]]].
    auto nested = [](int depth) { return std::string(size_t(depth), '[') + std::string(size_t(depth), ']'); };
    struct Case {
        std::string text;
        bool parses;
    };
    // The limit itself passes and one more level fails. In the last case the object counts as one
    // level, so kMaxDepth - 1 arrays inside it just reach the limit. Its key holds an escaped
    // quote followed by a bracket: a scan that took that quote for the end of the string would
    // count one level too many.
    const Case cases[] = {
        {nested(json::kMaxDepth), true},
        {nested(json::kMaxDepth + 1), false},
        {nested(100000), false},
        {"{\"a\": \"" + std::string(100000, '[') + "\"}", true},
        {"{\"a\\\"[\": " + nested(json::kMaxDepth - 1) + "}", true},
    };
    for (const auto& c : cases) {
        Json j;
        Status parsed = json::Parse(c.text, j);
        const std::string& error = parsed.error();
        EXPECT_EQ(parsed.ok(), c.parses) << c.text.substr(0, 40) << " " << error;
        if (!c.parses) {
            // The message is checked as well, so that a refusal for some other reason does not
            // pass for the limit.
            EXPECT_NE(error.find("nested deeper"), std::string::npos) << error;
        }
    }
}

// Whatever bytes the text held, the error is valid UTF-8 of bounded length, so it can be
// reported and written out as JSON.
TEST(JsonParse, ErrorsArePrintableWhateverTheBytes) {
    // The first two give their lengths explicitly because they contain zero bytes, at which
    // construction from a plain literal would stop.
    const std::string cases[] = {
        std::string("\xff\xfe\x7b\x00\x7d\x00", 6),              // UTF-16 byte-order mark
        std::string("\xff\xfe\x00\x00\x7b\x00\x00\x00", 8),      // UTF-32 byte-order mark
        "{\"name\": \"\xc3\x28\"}",                               // ill-formed sequence in a string
        "{\"\xed\xa0\x80\": 1}",                                  // an encoded surrogate
        "\x80\xbf\x01\x1b[31m",                                    // stray bytes and control characters
        "{\"long\": \"" + std::string(100000, 'x') + "\xff\"}",   // a long token
    };
    for (const auto& text : cases) {
        Json j;
        Status parsed = json::Parse(text, j);
        ASSERT_FALSE(parsed);
        const std::string& error = parsed.error();
        // dump throws on ill-formed UTF-8, so getting through it shows that the message is valid.
        EXPECT_NO_THROW((void)Json(error).dump()) << json::Printable(error);
        // The last case has a token of 100000 characters, so an error quoting its input in full
        // would break this bound.
        EXPECT_LT(error.size(), 1000u);
    }
    // The two-byte é stays as it is, while the stray byte and the newline are written as hex
    // escapes.
    EXPECT_EQ(json::Printable("ok \xc3\xa9 \xff\n"), "ok \xc3\xa9 \\xFF\\x0A");
    // The limit of 3 bytes falls inside the second two-byte character, so the cut moves back to 2.
    // The dots do not count towards the limit.
    EXPECT_EQ(json::Printable("\xc3\xa9\xc3\xa9", 3), "\xc3\xa9...") << "cut between characters, not inside one";
}

TEST(JsonRecords, ErrorNamesTheMember) {
    // The path joins the outer and inner names with a dot, so an error deep in a record can be
    // located.
    auto r = json::FromJson<Sample>(R"({"inner": {"level": "high"}})");
    EXPECT_NE(r.error().find("inner.level"), std::string::npos) << r.error();
}

}  // namespace
