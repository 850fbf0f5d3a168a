/*
 * Checks what reaches the disk and what may be read from it: preferences, atomic writes, leftover
 * temporary files, log appends and resources. The file tests work in the harness's data folder,
 * and Restart("") acts as the next start of the program on that same folder. Most resource tests
 * build a Resources directly on a "res" folder inside it, so that a file beside "res" counts as
 * outside. Kills, threads and a file size limit are used because the promises concern interrupted,
 * competing and failing writes. The last test covers the choice of the system language.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <algorithm>
#include <atomic>
#include <fcntl.h>
#include <fstream>
#include <functional>
#include <signal.h>
#include <sstream>
#include <sys/wait.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

#include "harness/Harness.h"
#include "platform/EntryPoints.h"
#include "platform/io/Files.h"
#include "platform/io/Json.h"
#include "platform/io/Resources.h"
#include "platform/io/SystemLanguage.h"
#include "platform/io/Template.h"

using namespace platform;
using vf::testing::Harness;
using vf::testing::HarnessOptions;

namespace {

TEST(Preferences, SurviveARestartOfTheStore) {
    Harness h;
    Prefs::SetInt("sound", 1);
    Prefs::SetString("langCode", "kor");
    // Only this call puts the values on disk; the next test shows that Restart does not do it by
    // itself.
    Prefs::Save();
    EXPECT_TRUE(h.FileExists("prefs.json"));
    h.Restart("");
    EXPECT_EQ(Prefs::GetInt("sound"), 1);
    EXPECT_EQ(Prefs::GetString("langCode"), "kor");
    EXPECT_FALSE(Prefs::HasKey("DragDone"));
    // The fallback is returned for a missing key and, as the next check shows, also for a value of
    // another type.
    EXPECT_EQ(Prefs::GetInt("DragDone", 7), 7);
    EXPECT_EQ(Prefs::GetInt("langCode", -1), -1) << "a string is not an integer";
}

TEST(Preferences, UnsavedChangesAreNotWritten) {
    Harness h;
    Prefs::SetInt("sound", 0);
    h.Restart("");
    EXPECT_FALSE(Prefs::HasKey("sound"));
}

TEST(Preferences, ADamagedFileIsMovedAsideAndReported) {
    Harness h;
    h.WriteFile("prefs.json", "{not json");
    h.Restart("");
    // The store starts out empty after the damage instead of failing.
    EXPECT_FALSE(Prefs::HasKey("sound"));
    EXPECT_TRUE(h.FileExists("prefs.json.damaged-1"));
    EXPECT_EQ(h.CountReports("prefs.json"), 1);
}

// Sorted, because a directory iterator has no defined order and callers compare the result with
// fixed lists.
std::vector<std::string> FolderEntries(const std::filesystem::path& dir) {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(dir)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

TEST(Files, AtomicWriteReplacesWholeAndLeavesNoTemporaryFile) {
    Harness h;
    auto file = h.dataDir() / "save.json";
    ASSERT_TRUE(files::WriteAllAtomic(file, "first"));
    ASSERT_TRUE(files::WriteAllAtomic(file, "second"));
    EXPECT_EQ(files::ReadAll(file).valueOr(""), "second");
    for (const auto& name : FolderEntries(h.dataDir())) EXPECT_EQ(name.find(".tmp"), std::string::npos) << name;
}

TEST(Files, AFailedWriteKeepsThePreviousContentAndNoTemporaryFile) {
    Harness h;
    auto file = h.dataDir() / "save.json";
    ASSERT_TRUE(files::WriteAllAtomic(file, "kept"));
    const auto before = FolderEntries(h.dataDir());
    // Declared outside the block so that the error can be read once the size limit is lifted.
    Status written;
    {
        // Leaves too little room for the four bytes of "lost", so the write fails. The limit ends
        // with the block, before the checks that follow.
        vf::testing::ScopedFileSizeLimit diskFull(2);
        written = files::WriteAllAtomic(file, "lost");
        EXPECT_FALSE(written);
    }
    const std::string& error = written.error();
    EXPECT_NE(error.find("save.json"), std::string::npos) << error;
    EXPECT_EQ(files::ReadAll(file).valueOr(""), "kept");
    EXPECT_EQ(FolderEntries(h.dataDir()), before);
}

// Several writers on one file (two game processes on one data folder): every read sees one
// whole version, never an empty or half-written file, and nothing is left behind.
TEST(Files, ConcurrentWritersAlwaysInstallWholeFiles) {
    Harness h;
    auto file = h.dataDir() / "save.json";
    // The two versions differ in both length and letter, so a mixture or a cut copy equals
    // neither.
    const std::string versions[] = {std::string(20000, 'a'), std::string(30000, 'b')};
    ASSERT_TRUE(files::WriteAllAtomic(file, versions[0]));
    // One for each entry of versions, set before the threads start so that the reading loop cannot
    // end before they have begun.
    std::atomic<int> writersLeft{2};
    std::atomic<int> failedWrites{0};
    std::vector<std::thread> writers;
    for (const auto& v : versions)
        writers.emplace_back([&, v] {
            // The negated result adds 1 for each write that failed.
            for (int i = 0; i < 150; ++i) failedWrites += !files::WriteAllAtomic(file, v);
            --writersLeft;
        });
    int reads = 0, torn = 0;
    while (writersLeft > 0) {
        auto text = files::ReadAll(file);
        ++reads;
        // A read that fails counts as torn too: the file must be there at every moment, even while
        // it is being replaced. The test of text comes first so that an empty result is not
        // dereferenced.
        torn += !text || (*text != versions[0] && *text != versions[1]);
    }
    for (auto& t : writers) t.join();
    EXPECT_EQ(failedWrites, 0);
    EXPECT_EQ(torn, 0) << "of " << reads << " reads";
    EXPECT_EQ(FolderEntries(h.dataDir()), (std::vector<std::string>{"save.json"}));
}

// A write killed part-way leaves its temporary file; the next start removes what no live
// writer holds, says how many, and leaves everything else alone.
TEST(Files, KilledWritesLeaveNoTemporaryFileAfterARestart) {
    namespace fs = std::filesystem;
    Harness h;
    const auto save = h.dataDir() / "save.json";
    // 1 MiB, large enough for a kill to have a fair chance of landing in the middle of a write.
    const std::string content(1 << 20, 's');
    ASSERT_TRUE(files::WriteAllAtomic(save, content));
    int kills = 0;
    // The pause before each kill runs from 200 to 200 + 300 * 6 = 2000 microseconds in seven
    // steps, so the kills hit different points of a write.
    for (int i = 0; i < 40; ++i) {
        pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            // The child must not leave this loop, or it would go on with the rest of the test as a
            // second process.
            for (;;) (void)files::WriteAllAtomic(save, content);
        }
        ::usleep(useconds_t(200 + 300 * (i % 7)));
        ::kill(pid, SIGKILL);
        ::waitpid(pid, nullptr, 0);
        ++kills;
    }
    auto temporaries = [&] {
        int n = 0;
        for (const auto& name : FolderEntries(h.dataDir())) n += name.find(".tmp-") != std::string::npos;
        return n;
    };
    // Some kills surely land mid-write; plant one more from a writer long gone for certain.
    h.WriteFile("cleared_1.json.tmp-999999999-3", "cut");
    // Counted before the files below are planted, because "notes.tmp-keep" also contains ".tmp-"
    // and would be taken for a leftover.
    const int left = temporaries();
    ASSERT_GE(left, 1);
    // Held by a live writer (this process, just now): kept. Not ours by name or kind: kept.
    const std::string live = "prefs.json.tmp-" + std::to_string(::getpid()) + "-1";
    // The part after ".tmp-" starts with the writer's process id. This id is alive and the file is
    // new, so the clean-up has to leave it.
    h.WriteFile(live, "being written");
    h.WriteFile("notes.tmp-keep", "x");
    h.WriteFile("save.json.damaged-1", "x");
    // The name fits and its process id is not that of this process, but a link is not a regular
    // file, so it is kept.
    fs::create_symlink("/nonexistent", h.dataDir() / "save.json.tmp-999999998-1");
    // An old one with a live id (the id was reused since): removed.
    const std::string stale = "save.json.tmp-" + std::to_string(::getpid()) + "-2";
    h.WriteFile(stale, "old");
    // Only the age sets this file apart from the live one above, as both carry the id of this
    // process.
    fs::last_write_time(h.dataDir() / stale, fs::file_time_type::clock::now() - std::chrono::hours(2));

    h.Restart("");
    // The leftovers counted earlier, including the planted "cleared_1" file, plus the stale one:
    // with left = 5 the report says 6.
    EXPECT_EQ(h.CountReports("removed " + std::to_string(left + 1) + " temporary files"), 1) << kills << " kills";
    // The crash log is in the list because the removal was itself reported.
    EXPECT_EQ(FolderEntries(h.dataDir()), (std::vector<std::string>{"crash-reports.jsonl", "notes.tmp-keep", live, "save.json",
                                                                    "save.json.damaged-1",
                                                                    "save.json.tmp-999999998-1"}));
    EXPECT_EQ(files::ReadAll(save).valueOr(""), content) << "every kill left the whole previous save";
    h.Restart("");
    // The count covers only reports since the latest restart; otherwise the one about the first
    // clean-up would match here. The singular form of the text matches both "file" and "files".
    EXPECT_EQ(h.CountReports("temporary file"), 0) << "nothing left to remove";
}

// A log that ends in a cut line (a kill mid-append) gets the next line on a line of its own:
// the cut line stays as it was and every later one is whole JSON.
TEST(Files, ALogAppendStartsOnAFreshLineAfterACutOne) {
    struct Log {
        const char* name;
        std::function<void()> append;
    };
    Harness h;
    const Log logs[] = {
        {"crash-reports.jsonl", [] { CrashReports::LogException("after the cut"); }},
        {"analytics.jsonl", [] { Analytics::LogEvent("after_the_cut"); }},
    };
    for (const auto& log : logs) {
        SCOPED_TRACE(log.name);
        // The second line has no closing newline, as after a kill in the middle of an append.
        h.WriteFile(log.name, "{\"whole\": 1}\n{\"cut\": \"hal");
        log.append();
        // The second append follows a line that was ended properly, so it must not put an empty
        // line in between.
        log.append();
        auto text = h.ReadFile(log.name);
        ASSERT_TRUE(text);
        std::vector<std::string> lines;
        std::istringstream in(*text);
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        // The whole line, the cut line and the two appended ones.
        ASSERT_EQ(lines.size(), 4u) << *text;
        EXPECT_EQ(lines[1], "{\"cut\": \"hal");
        for (size_t i : {size_t(0), size_t(2), size_t(3)}) {
            Json j;
            EXPECT_TRUE(json::Parse(lines[i], j).ok() && j.is_object()) << lines[i];
        }
        // With a closing newline the next append can start straight away on a fresh line.
        EXPECT_TRUE(text->ends_with("\n"));
    }
}

// A link planted where a temporary file might go is never written through.
TEST(Files, AtomicWriteNeverFollowsALink) {
    Harness h;
    auto record = h.dataDir() / "cleared_1.json";
    auto save = h.dataDir() / "save.json";
    ASSERT_TRUE(files::WriteAllAtomic(record, "record"));
    // The link has the target's own name plus ".tmp". A write that opened this name and followed
    // it would overwrite the record.
    std::filesystem::create_symlink(record, h.dataDir() / "save.json.tmp");
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(files::WriteAllAtomic(save, "save " + std::to_string(i)));
    EXPECT_EQ(files::ReadAll(record).valueOr(""), "record");
    EXPECT_EQ(files::ReadAll(save).valueOr(""), "save 2");
    // The target itself has to be a real file, which rules out the planted link having been
    // renamed into its place.
    EXPECT_FALSE(std::filesystem::is_symlink(save));
}

// Reading refuses what is not a regular file at once (a pipe is not waited on), and a file
// over the limit before reading any of it.
TEST(Files, ReadsRefuseWhatIsNotAFileAndWhatIsTooLarge) {
    Harness h;
    namespace fs = std::filesystem;
    const fs::path dir = h.dataDir();
    fs::create_directory(dir / "folder");
    ASSERT_EQ(::mkfifo((dir / "pipe").c_str(), 0644), 0);
    fs::create_symlink(dir / "nowhere", dir / "dangling");
    {
        int fd = ::open((dir / "huge").c_str(), O_WRONLY | O_CREAT, 0644);
        ASSERT_GE(fd, 0);
        // The cast comes before the shift because 3 << 30 does not fit into a 32-bit int; the size
        // is 3 GiB.
        ASSERT_EQ(::ftruncate(fd, off_t(3) << 30), 0);  // sparse: costs no disk
        ::close(fd);
    }
    struct Case {
        const char* name;
        bool taken;
        const char* why;
    };
    const Case cases[] = {
        {"folder", true, "a folder"}, {"pipe", true, "a pipe"},   {"dangling", true, "No such file"},
        {"huge", true, "too large"},  {"absent", false, "No such file"},
    };
    for (const auto& c : cases) {
        // The question is whether the name is in use, by whatever kind of entry. A dangling link
        // therefore counts as taken, although reading follows it and finds no file.
        EXPECT_EQ(files::NameTaken(dir / c.name), c.taken) << c.name;
        auto read = files::ReadAll(dir / c.name, files::kMaxDataFileBytes);
        EXPECT_FALSE(read) << c.name;
        const std::string& error = read.error();
        EXPECT_NE(error.find(c.why), std::string::npos) << c.name << ": " << error;
    }
    // Exists asks for a file, so the folder that NameTaken reports as taken does not count here.
    EXPECT_FALSE(files::Exists(dir / "folder"));
}

TEST(Files, MoveAsideNeverOverwritesAnEarlierCopy) {
    Harness h;
    auto file = h.dataDir() / "save.json";
    ASSERT_TRUE(files::WriteAllAtomic(file, "one"));
    // On failure valueOr gives an empty path, which then shows up as a plain mismatch.
    EXPECT_EQ(files::MoveAside(file, "damaged").valueOr({}), h.dataDir() / "save.json.damaged-1");
    ASSERT_TRUE(files::WriteAllAtomic(file, "two"));
    // The name ending in -1 is in use by now, so the next number is taken.
    EXPECT_EQ(files::MoveAside(file, "damaged").valueOr({}), h.dataDir() / "save.json.damaged-2");
    EXPECT_EQ(files::ReadAll(h.dataDir() / "save.json.damaged-1").valueOr(""), "one");
    EXPECT_FALSE(files::Exists(file));
}

TEST(Resources, PathsThatLeaveTheResourceFolderAreRefused) {
    Harness h;
    struct Case {
        const char* path;
        bool loads;
    };
    const Case cases[] = {
        {"Languages/eng", true},
        {"scenes/Main", true},
        {"../README", false},
        {"Languages/../../README", false},
        {"/etc/passwd", false},
        {"Languages\\eng", false},
        {"Languages/nope", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ResourceLoader::Load<TextAsset>(c.path) != nullptr, c.loads) << c.path;
    // These are the two paths with "..", the absolute path and the one with a backslash.
    // "Languages/../../README" goes down one folder and up two, which ends outside.
    EXPECT_EQ(h.CountReports("refused"), 4) << "each escape is reported, a missing resource is not";
}

TEST(Resources, ASymlinkOutOfTheFolderIsRefused) {
    Harness scratch;
    auto root = scratch.dataDir() / "res";
    std::filesystem::create_directories(root);
    std::ofstream(scratch.dataDir() / "secret.json") << "{}";
    std::filesystem::create_symlink(scratch.dataDir() / "secret.json", root / "link.json");
    // Built directly on the folder, so that the error can be read from the result of Load.
    Resources res(root);
    auto link = res.Load<TextAsset>("link");
    EXPECT_FALSE(link);
    EXPECT_NE(link.error().find("outside"), std::string::npos);
}

// A broken resource is read once a run: every later request gets the same answer at once
// (a pool asking again and again for a template of megabytes would stall the frame).
TEST(Resources, ABrokenResourceIsNotReadAgainUntilTheCacheIsCleared) {
    Harness scratch;
    auto root = scratch.dataDir() / "res";
    std::filesystem::create_directories(root);
    std::ofstream(root / "bad.json") << "{\"a\": ";
    Resources res(root);
    auto first = res.Load<Template>("bad");
    ASSERT_FALSE(first);
    // The content is valid from here on, so a second failure can only come from the remembered
    // answer.
    std::ofstream(root / "bad.json", std::ios::trunc) << "{}";
    auto again = res.Load<Template>("bad");
    EXPECT_FALSE(again);
    EXPECT_EQ(again.error(), first.error());
    res.ClearCache();
    EXPECT_TRUE(res.Load<Template>("bad"));
}

TEST(Resources, MissingRefusedAndBrokenAreToldApart) {
    Harness scratch;
    namespace fs = std::filesystem;
    auto root = scratch.dataDir() / "res";
    // A folder that bears a resource's file name; it is expected to count as missing, not as
    // broken.
    fs::create_directories(root / "dir.json");
    std::ofstream(scratch.dataDir() / "outside.json") << "{}";
    std::ofstream(root / "good.json") << "{}";
    std::ofstream(root / "bad.json") << "{\"a\": ";
    fs::create_symlink(scratch.dataDir() / "outside.json", root / "out.json");
    // This link stays inside the root and is allowed, so it is the place a link leads to that
    // decides, not its being a link.
    fs::create_symlink(root / "good.json", root / "alias.json");
    enum class Problem { None, Missing, Refused, Broken };
    struct Case {
        const char* path;
        Problem problem;
        const char* reason;
    };
    const Case cases[] = {
        {"good", Problem::None, ""},
        {"alias", Problem::None, ""},
        {"absent", Problem::Missing, "resources/absent.json does not exist"},
        {"dir", Problem::Missing, "resources/dir.json does not exist"},
        {"../outside", Problem::Refused, "leaves the resource folder"},
        {"out", Problem::Refused, "outside"},
        {"bad", Problem::Broken, "resources/bad.json: malformed JSON"},
    };
    Resources res(root);
    for (const auto& c : cases) {
        auto loaded = res.Load<Template>(c.path);
        EXPECT_EQ(loaded.ok(), c.problem == Problem::None) << c.path;
        EXPECT_EQ(loaded.notFound(), c.problem == Problem::Missing) << c.path;
        // Also evaluated for the cases that load, whose error text must not start with these
        // words.
        EXPECT_EQ(loaded.error().starts_with("resource path refused"), c.problem == Problem::Refused) << c.path;
        // An empty reason is found at position 0 of any text, so the cases that load pass this
        // check.
        EXPECT_NE(loaded.error().find(c.reason), std::string::npos) << c.path << ": " << loaded.error();
    }
}

// A link swapped in after the name was checked is never read: the opened file is checked.
// Two threads race the swap against loads; not one load may return the outside file.
TEST(Resources, ALinkSwappedInAfterTheCheckIsNeverRead) {
    Harness scratch;
    namespace fs = std::filesystem;
    auto root = scratch.dataDir() / "res";
    fs::create_directories(root);
    std::ofstream(scratch.dataDir() / "secret.json") << "secret";
    std::ofstream(root / "inside.txt") << "inside";
    std::atomic<bool> stop{false};
    std::thread swapper([&] {
        // Switches between the inside and the outside file on every round, beginning with the
        // inside one.
        for (bool out = false; !stop; out = !out) {
            fs::path tmp = root / "swap.tmp";
            // With an error code these calls do not throw on a failed file operation; an exception
            // that left the thread would end the whole test program.
            std::error_code ec;
            fs::remove(tmp, ec);
            fs::create_symlink(out ? scratch.dataDir() / "secret.json" : root / "inside.txt", tmp, ec);
            // The link is made under another name and then renamed over file.txt, so once the
            // first round is done the name leads to one of the two files at any moment.
            fs::rename(tmp, root / "file.txt", ec);
        }
    });
    Resources res(root);
    int leaked = 0;
    for (int i = 0; i < 3000; ++i) {
        // Without this the first answer would come back from the cache and the other loads would
        // not race at all.
        res.ClearCache();
        // A load may well fail during a swap, and that is accepted; only outside content that gets
        // through is counted.
        if (auto t = res.Load<TextAsset>("file")) leaked += t->text == "secret";
    }
    stop = true;
    swapper.join();
    EXPECT_EQ(leaked, 0);

    // The same holds for a reader that opens the file again later (audio, images).
    std::ofstream(root / "later.txt") << "inside";
    const TextAsset* later = res.Load<TextAsset>("later").valueOr(nullptr);
    ASSERT_TRUE(later);
    fs::remove(root / "later.txt");
    fs::create_symlink(scratch.dataDir() / "secret.json", root / "later.txt");
    // The path is opened a second time here, and by now the same name leads to the outside file.
    auto reopened = later->Reopen();
    EXPECT_FALSE(reopened);
    EXPECT_NE(reopened.error().find("no longer the file that was loaded"), std::string::npos) << reopened.error();
}

TEST(SystemLanguage, ComesFromTheEnvironmentInItsOrder) {
    struct Case {
        const char* language;
        const char* lcAll;
        const char* lang;
        SystemLanguage expected;
    };
    // LANGUAGE is asked before LC_ALL and LC_ALL before LANG. Of a list such as "de_DE:en" the
    // first entry decides, "C" in LC_ALL is passed over in favour of LANG, and English remains
    // when no variable names a language.
    const Case cases[] = {
        {nullptr, nullptr, "es_ES.UTF-8", SystemLanguage::Spanish},
        {nullptr, nullptr, "ko_KR.UTF-8", SystemLanguage::Korean},
        {"de_DE:en", nullptr, "fr_FR.UTF-8", SystemLanguage::German},
        {nullptr, "it_IT", "fr_FR", SystemLanguage::Italian},
        {nullptr, "C", "fr_FR", SystemLanguage::French},
        {nullptr, nullptr, "ja_JP.UTF-8", SystemLanguage::Japanese},
        {nullptr, nullptr, "C.UTF-8", SystemLanguage::English},
        {nullptr, nullptr, nullptr, SystemLanguage::English},
    };
    for (const Case& c : cases) {
        // Answers like getenv, with null for an unset name, so the test need not change the
        // environment of the process.
        auto env = [&](const char* n) -> const char* {
            std::string_view v(n);
            if (v == "LANGUAGE") return c.language;
            if (v == "LC_ALL") return c.lcAll;
            if (v == "LANG") return c.lang;
            return nullptr;
        };
        // Streaming a null char pointer is undefined, so an unset LANG is printed as text.
        EXPECT_EQ(DetectSystemLanguage(env), c.expected) << (c.lang ? c.lang : "(unset)");
    }
    EXPECT_EQ(SystemLanguageName(SystemLanguage::Korean), "Korean");
}

}  // namespace
