/*
 * Checks that crash reports and analytics events are kept in memory and also appended to
 * JSON-lines files in the data folder, whatever bytes they carry and whatever stands under the
 * log's name. CrashReports and Analytics are static calls whose results are read back through the
 * harness, so each of these tests creates its harness first. Further tests cover how the frame
 * loop deals with an exception or a quit request, and the repeatable random source, which needs no
 * harness.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <sstream>
#include <sys/stat.h>

#include "harness/Harness.h"
#include "platform/EntryPoints.h"
#include "platform/io/Json.h"

using namespace platform;
using vf::testing::Harness;
using vf::testing::HarnessOptions;

namespace {

// Every line is parsed on its own, so a record spread over two lines would fail. The newline that
// ends the last record adds no empty entry, because getline does not return one for it.
std::vector<Json> JsonLines(const std::string& text) {
    std::vector<Json> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) out.push_back(Json::parse(line));
    return out;
}

TEST(Services, CrashReportsAndAnalyticsEventsAreKeptAndAppendedAsJsonLines) {
    Harness h;
    CrashReports::LogException("[Custom Exception] first");
    Analytics::LogEvent("StageClear", {{"stage", std::string("Stage_3")}, {"kills", int64_t(12)}});
    Analytics::LogEvent("Upgrade");
    ASSERT_EQ(h.crashReports().size(), 1u);
    EXPECT_FALSE(h.crashReports()[0].fatal);
    EXPECT_EQ(h.CountEvents("Upgrade"), 1);

    auto reports = JsonLines(*h.ReadFile("crash-reports.jsonl"));
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0]["message"], "[Custom Exception] first");
    auto events = JsonLines(*h.ReadFile("analytics.jsonl"));
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0]["event"], "StageClear");
    EXPECT_EQ(events[0]["params"]["stage"], "Stage_3");
    EXPECT_EQ(events[0]["params"]["kills"], 12);
}

// A report quoting a damaged file may carry any bytes; the log stays one valid JSON line per
// report and reporting never throws.
TEST(Services, ReportsAreValidJsonLinesWhateverBytesTheyCarry) {
    Harness h;
    // The strings with zero bytes are given their lengths: built from the bare literal, the first
    // would stop after three bytes and the second would be empty.
    const std::string messages[] = {
        std::string("\xff\xfe{\x00\"\x00", 6),
        std::string("\x00\x00\xfe\xff", 4),
        "bad \xc3\x28 sequence and \xed\xa0\x80 a surrogate",
        "controls \x1b[2J\r\n\t",
        std::string(200000, '\x80'),
        "[Custom Exception] plain",
    };
    for (const auto& m : messages) EXPECT_NO_THROW(CrashReports::LogException(m));
    std::vector<Json> lines;
    ASSERT_NO_THROW(lines = JsonLines(*h.ReadFile("crash-reports.jsonl")));
    ASSERT_EQ(lines.size(), std::size(messages));
    for (size_t i = 0; i < lines.size(); ++i) {
        EXPECT_EQ(lines[i]["message"], h.crashReports()[i].message);
        // The bound holds for the escaped text. A bad byte is written as four characters, such as
        // \xC3, so 200000 of them would give 800000 if nothing were cut.
        EXPECT_LT(h.crashReports()[i].message.size(), 20000u) << "a huge message is cut";
    }
    // C3 opens a two-byte sequence, but "(" cannot continue it, so only C3 is escaped and "("
    // stays. ED A0 80 would encode a surrogate, which UTF-8 forbids, so all three bytes are
    // escaped.
    EXPECT_EQ(h.crashReports()[2].message, "bad \\xC3( sequence and \\xED\\xA0\\x80 a surrogate");
    EXPECT_EQ(lines.back()["message"], "[Custom Exception] plain");
}

// The logs are files of their own: a link under their name is not followed (it might lead to
// the save), and a pipe is not waited on.
TEST(Services, TheLogsAreNeverALinkOrAPipe) {
    struct LogCase {
        const char* file;
        std::function<void(const char*)> write;
        std::function<size_t()> kept;
    };
    Harness h;
    const LogCase cases[] = {
        {"crash-reports.jsonl", [](const char* m) { CrashReports::LogException(m); },
         [&] { return h.crashReports().size(); }},
        {"analytics.jsonl", [](const char* m) { Analytics::LogEvent(m, {}); },
         [&] { return h.analyticsEvents().size(); }},
    };
    for (const LogCase& c : cases) {
        SCOPED_TRACE(c.file);
        h.WriteFile("save.json", "{}");
        // The name has to be free, since create_symlink fails on an existing one; remove does not
        // mind if there is no such file.
        std::filesystem::remove(h.dataDir() / c.file);
        std::filesystem::create_symlink(h.dataDir() / "save.json", h.dataDir() / c.file);
        c.write("through_a_link");
        EXPECT_EQ(h.ReadFile("save.json"), "{}");
        std::filesystem::remove(h.dataDir() / c.file);
        // Nothing reads from this pipe, so a plain blocking open for writing would hang the test
        // here.
        ASSERT_EQ(::mkfifo((h.dataDir() / c.file).c_str(), 0644), 0);
        size_t before = c.kept();
        c.write("into_a_pipe");
        EXPECT_EQ(c.kept(), before + 1) << "kept in memory all the same";
        std::filesystem::remove(h.dataDir() / c.file);
    }
}

TEST(Services, ExceptionsEscapingCallbacksAreReportedFatalOnlyWhenSwitchedOn) {
    struct Faulty : Component {
        void Update() override { throw std::runtime_error("bad update"); }
    };
    Harness h;
    Object::Create("Faulty")->AddComponent<Faulty>();
    h.Step(2);
    // Two frames ran with the switch off and one runs with it on, so reports 0 and 1 are not fatal
    // and report 2 is.
    CrashReports::SetReportUncaughtExceptionsAsFatal(true);
    h.Step();
    ASSERT_EQ(h.CountReports("bad update"), 3) << "the frame goes on after each";
    EXPECT_FALSE(h.crashReports()[0].fatal);
    EXPECT_TRUE(h.crashReports()[2].fatal);
}

TEST(Services, QuitRequestEndsTheRun) {
    struct Quitter : Component {
        int frames = 0;
        void Update() override {
            if (++frames == 3) Application::Quit();
        }
    };
    Harness h;
    auto* q = Object::Create("Quitter")->AddComponent<Quitter>();
    // The limit of 10 frames ends the test with a failure, not a hang, if the request is never
    // noticed.
    for (int i = 0; i < 10 && !h.engine().quitRequested(); ++i) h.Step();
    EXPECT_EQ(q->frames, 3);
    EXPECT_EQ(h.engine().exitStatus(), 0);
}

TEST(Random, SeededSourceRepeatsAndStaysInItsRanges) {
    RandomSource a(42), b(42);
    for (int i = 0; i < 1000; ++i) {
        float f = a.Range(0.4f, 0.6f);
        EXPECT_EQ(f, b.Range(0.4f, 0.6f));
        EXPECT_GE(f, 0.4f);
        EXPECT_LE(f, 0.6f);
        int n = a.Range(0, 3);
        // The results of b are dropped here; the draws are made only to keep b at the same place
        // in its sequence as a. Leaving one out would make the next comparison fail.
        b.Range(0, 3);
        EXPECT_GE(n, 0);
        EXPECT_LT(n, 3) << "the upper end of an integer range is excluded";
        Vec2 p = a.InsideUnitCircle();
        b.InsideUnitCircle();
        // The small allowance is for float rounding: a point on the rim can come out a little
        // above 1 when squared.
        EXPECT_LE(p.SqrMagnitude(), 1.0f + 1e-6f);
    }
    // A range with nothing in it gives its lower end.
    EXPECT_EQ(a.Range(5, 5), 5);
}

}  // namespace
