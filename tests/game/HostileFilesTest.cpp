// Every reader of the game against hostile files: one table per reader, each case checking what
// the game promises — it goes on (or stops with status 1 where it must), the report reaches
// crash-reports.jsonl as valid JSON, the file is kept or moved aside, the other files stay as
// they were.
#include <gtest/gtest.h>

#include <atomic>
#include <fcntl.h>
#include <fstream>
#include <map>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

#include "GameManager.h"
#include "harness/Harness.h"
#include "platform/audio/AudioSystem.h"
#include "platform/io/Files.h"
#include "platform/io/Json.h"

using namespace platform;
using vf::testing::Harness;
using vf::testing::HarnessOptions;

namespace fs = std::filesystem;
using SaveData = GameManager::SaveData;

namespace {

// ---------------------------------------------------------------- the hostile inputs

enum class Hostile {
    RandomBytes,      // not text at all
    Utf16,            // the content as UTF-16 with its byte-order mark
    Utf32,            // the content as UTF-32 with its byte-order mark
    BadUtf8InString,  // an ill-formed sequence inside a string
    Truncated,        // cut off half-way, as by a crash in the old writer
    DeepNesting,      // a member 100,000 arrays deep
    HugeFile,         // 3 GB (sparse), starting like the real file
    HugeNumber,       // 18446744073709551615 in a 32-bit field (text given by the case)
    WrongType,        // a member of the wrong kind (text given by the case)
    Folder,           // a folder under the name
    DanglingLink,     // a link to nothing
    Pipe,             // a named pipe: reading it naively blocks for ever
    LinkOutside,      // a link to a readable file outside the resource folder
};

// The switch has no default, so a compiler with switch warnings on can point out a new kind that
// has no name yet.
const char* Name(Hostile h) {
    switch (h) {
        case Hostile::RandomBytes: return "random bytes";
        case Hostile::Utf16: return "UTF-16";
        case Hostile::Utf32: return "UTF-32";
        case Hostile::BadUtf8InString: return "bad UTF-8 in a string";
        case Hostile::Truncated: return "truncated";
        case Hostile::DeepNesting: return "deep nesting";
        case Hostile::HugeFile: return "huge file";
        case Hostile::HugeNumber: return "huge number";
        case Hostile::WrongType: return "wrong type";
        case Hostile::Folder: return "folder";
        case Hostile::DanglingLink: return "dangling link";
        case Hostile::Pipe: return "pipe";
        case Hostile::LinkOutside: return "link outside";
    }
    return "?";
}

// Widens each character to a little-endian unit: 'A' becomes 41 00 in UTF-16 and 41 00 00 00 in
// UTF-32. That is right only for ASCII text, where a character is a single byte.
std::string Wide(const std::string& ascii, bool utf32) {
    // The length 4 is given because the UTF-32 mark contains NUL bytes, at which a plain C string
    // would end.
    std::string out = utf32 ? std::string("\xff\xfe\0\0", 4) : std::string("\xff\xfe");
    for (char c : ascii) {
        out += c;
        out.append(utf32 ? 3 : 1, '\0');
    }
    return out;
}

// Inserts a member right after the opening brace of a JSON object text.
std::string WithFirstMember(const std::string& object, const std::string& member) {
    // The text needs a brace and at least one member, because a comma is always added: {"a": 1}
    // with "x": 2 becomes {"x": 2,"a": 1}.
    size_t brace = object.find('{');
    return object.substr(0, brace + 1) + member + "," + object.substr(brace + 1);
}

void WriteBytes(const fs::path& file, const std::string& bytes) {
    std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

// Puts the hostile form of a reader's file in place; `seed` is a valid file of that reader,
// `text` the whole content for the kinds that need a reader's own field.
void Plant(Hostile h, const fs::path& file, const std::string& seed, const std::string& text = "") {
    std::error_code ec;
    // The name has to be free first: mkfifo, create_symlink and create_directory don't replace an
    // existing entry. A link is removed itself, not what it points to.
    fs::remove_all(file, ec);
    switch (h) {
        // The length is passed because the bytes include a NUL, which would otherwise cut the
        // string short.
        case Hostile::RandomBytes: WriteBytes(file, std::string("\x80\xbf\xfe\xff\x00{\x1b\xc0\xaf", 10)); break;
        case Hostile::Utf16: WriteBytes(file, Wide(seed, false)); break;
        case Hostile::Utf32: WriteBytes(file, Wide(seed, true)); break;
        // Everything around the bad sequence stays well-formed JSON, so only a check of the
        // encoding can turn the file down.
        case Hostile::BadUtf8InString: WriteBytes(file, WithFirstMember(seed, "\"x\": \"\xc3\x28\xed\xa0\x80\"")); break;
        case Hostile::Truncated: WriteBytes(file, seed.substr(0, seed.size() / 2)); break;
        case Hostile::DeepNesting:
            // The brackets balance, so the text is valid JSON and its depth is the only thing
            // wrong. A parser that recurses without a limit could run out of stack here.
            WriteBytes(file, WithFirstMember(seed, "\"deep\": " + std::string(100000, '[') + std::string(100000, ']')));
            break;
        case Hostile::HugeFile: {
            // The added string is opened and then swallows part of the seed, so the start looks
            // like a real object while the size does the harm.
            WriteBytes(file, WithFirstMember(seed, "\"pad\": \""));
            int fd = ::open(file.c_str(), O_WRONLY);
            // The ASSERT macros return from the current function, so Plant must return void, and a
            // failure here ends Plant but not the test that called it.
            ASSERT_GE(fd, 0);
            // Extending the file fills it with zeros that take no disk space on a file system with
            // sparse files. The cast comes before the shift because 3 << 30 is 3221225472, too
            // much for a 32-bit int.
            ASSERT_EQ(::ftruncate(fd, off_t(3) << 30), 0);
            ::close(fd);
            break;
        }
        case Hostile::HugeNumber:
        case Hostile::WrongType: WriteBytes(file, text); break;
        case Hostile::Folder:
            fs::create_directory(file);
            // With a file inside, the folder can't be removed as an empty one; it has to be moved
            // as a whole or left alone.
            WriteBytes(file / "inside", "x");
            break;
        case Hostile::DanglingLink: fs::create_symlink(file.parent_path() / "nowhere", file); break;
        case Hostile::Pipe: ASSERT_EQ(::mkfifo(file.c_str(), 0644), 0); break;
        case Hostile::LinkOutside: {
            // The process number keeps test programs running side by side apart. World's
            // destructor builds the same name to delete the file, so the two must change together.
            fs::path outside = fs::temp_directory_path() / ("vf-outside-" + std::to_string(::getpid()) + ".json");
            WriteBytes(outside, seed);
            fs::create_symlink(outside, file);
            break;
        }
    }
}

// What is under a name, enough to tell whether it was kept as it was: its kind, its size and
// its first bytes (or where a link leads).
std::string Fingerprint(const fs::path& file) {
    std::error_code ec;
    // symlink_status looks at the link itself. Following it would make a dangling link look like
    // nothing at all.
    auto st = fs::symlink_status(file, ec);
    if (!fs::exists(st)) return "(nothing)";
    if (fs::is_symlink(st)) return "link to " + fs::read_symlink(file, ec).string();
    if (fs::is_directory(st)) return "folder";
    // This has to come before the file is opened: opening a pipe for reading waits for a writer,
    // and there is none.
    if (fs::is_fifo(st)) return "pipe";
    std::ifstream in(file, std::ios::binary);
    // At most 4096 bytes are read, so even the 3 GB file costs little; gcount then trims the
    // buffer for shorter files.
    std::string head(4096, '\0');
    in.read(head.data(), std::streamsize(head.size()));
    head.resize(size_t(in.gcount()));
    return std::to_string(fs::file_size(file, ec)) + " bytes: " + json::Printable(head);
}

// ---------------------------------------------------------------- the world around a reader

const std::string kPrefs = R"({"langCode": "eng", "secondLangCode": "spa", "sound": 1})";

// The crystal count doubles as a label: a test can tell by it which file a loaded save or record
// came from.
std::string SaveText(int violet) {
    SaveData d;
    d.violetCrystal = violet;
    d.difficulty_selected = true;
    d.clearedStages = {"Stage_1"};
    return json::ToJson(d);
}

// A data folder holding a save, a record and the preferences, and a private copy of the
// game's resources with the game fixtures over it.
class World {
public:
    // The resource copy is a member declared before the harness, so its folder already exists when
    // the options are filled in, and it goes only after the harness.
    World() {
        HarnessOptions o;
        o.language = SystemLanguage::English;
        o.resourcesDir = res_.dir();
        harness_ = std::make_unique<Harness>(o);
        for (const auto& [name, text] : std::map<std::string, std::string>{
                 {"save.json", SaveText(123)}, {"cleared_1.json", SaveText(1)}, {"prefs.json", kPrefs}})
            WriteBytes(data() / name, text);
        // The engine read the preferences when it started; start again on the folder as it is now.
        harness_->Restart("");
    }
    ~World() {
        // The engine is stopped first, so nothing is running when the target of a planted outside
        // link is deleted. The error code keeps a missing file, the usual case, from throwing.
        harness_.reset();
        std::error_code ec;
        fs::remove(fs::temp_directory_path() / ("vf-outside-" + std::to_string(::getpid()) + ".json"), ec);
    }
    Harness& h() { return *harness_; }
    fs::path data() const { return harness_->dataDir(); }
    const fs::path& resources() const { return res_.dir(); }
    std::string Resource(const std::string& rel) const { return files::ReadAll(res_.dir() / rel).valueOr(""); }

    // Fingerprints of the data folder's files, to show which ones a run changed.
    std::map<std::string, std::string> Snapshot() const {
        // The report log is left out because runs add to it, and a planned report would then count
        // as a change. Entries are keyed by file name, so a file moved aside shows up under its
        // new name.
        std::map<std::string, std::string> s;
        for (const auto& e : fs::directory_iterator(data()))
            if (e.path().filename() != "crash-reports.jsonl") s[e.path().filename().string()] = Fingerprint(e.path());
        return s;
    }
    // Planted after the engine started: it starts again so the files are read as at a start.
    void Boot() {
        harness_->Restart("");
        // A failed start is recorded here and ends only Boot; the calling test goes on with its
        // own checks.
        ASSERT_TRUE(harness_->Boot("Main")) << harness_->bootError();
        harness_->Step();
    }
    // The reports as written to crash-reports.jsonl; every line must be valid JSON.
    std::vector<std::string> LoggedReports() {
        std::vector<std::string> messages;
        // A log that doesn't exist reads as empty text and gives no messages.
        std::istringstream in(files::ReadAll(data() / "crash-reports.jsonl").valueOr(""));
        for (std::string line; std::getline(in, line);) {
            Json j;
            EXPECT_TRUE(json::Parse(line, j)) << "not JSON: " << json::Printable(line, 200);
            if (j.is_object() && j.contains("message") && j["message"].is_string()) messages.push_back(j["message"]);
        }
        // Comparing with the reports held by the harness catches one that was lost on its way to
        // the file, or one without a text message.
        EXPECT_EQ(messages.size(), harness_->crashReports().size());
        return messages;
    }
    // Counts messages, not occurrences: a message holding the text twice adds 1.
    int Logged(const std::string& containing) {
        int n = 0;
        for (const auto& m : LoggedReports()) n += m.find(containing) != std::string::npos;
        return n;
    }

private:
    vf::testing::GameResourceCopy res_{"hostile"};
    std::unique_ptr<Harness> harness_;
};

std::string Describe(World& w) {
    std::string s;
    for (const auto& m : w.LoggedReports()) s += "\n  " + m;
    return s;
}

// The names must be in both snapshots. The first one missing ends the comparison, so later names
// are not checked after that failure.
void ExpectUnchanged(const std::map<std::string, std::string>& before, const std::map<std::string, std::string>& after,
                     std::initializer_list<const char*> names) {
    for (const char* n : names) {
        auto b = before.find(n), a = after.find(n);
        ASSERT_NE(b, before.end()) << n;
        ASSERT_NE(a, after.end()) << n << " is gone";
        EXPECT_EQ(a->second, b->second) << n << " was changed";
    }
}

// The text has a default, so kinds built from the seed can be written with the kind alone.
struct Case {
    Hostile kind;
    std::string text = {};  // the content for HugeNumber and WrongType
};

// A macro and not a function, because the trace lasts until the end of the scope it stands in;
// inside a function it would be gone on return. Long texts are cut to 80 characters.
#define CASE_TRACE(c) SCOPED_TRACE(std::string(Name(c.kind)) + (c.text.empty() ? "" : ": " + c.text.substr(0, 80)))

// ---------------------------------------------------------------- save.json

TEST(HostileFiles, SaveIsReportedMovedAsideAndTheGameSavesAgain) {
    // 18446744073709551615 is 2^64 - 1. The second number case hides 4294967296, or 2^32, in an
    // array; cut to 32 bits it would quietly become 0, so elements need the range check as much as
    // plain fields.
    const Case cases[] = {
        {Hostile::RandomBytes}, {Hostile::Utf16}, {Hostile::Utf32}, {Hostile::BadUtf8InString}, {Hostile::Truncated},
        {Hostile::DeepNesting}, {Hostile::HugeFile},
        {Hostile::HugeNumber, R"({"violetCrystal": 18446744073709551615, "difficulty_selected": true})"},
        {Hostile::HugeNumber, R"({"retry_count": [3, 3, 4294967296]})"},
        {Hostile::WrongType, R"({"clearedStages": "Stage_1"})"},
        {Hostile::Folder}, {Hostile::DanglingLink}, {Hostile::Pipe},
    };
    for (const auto& c : cases) {
        CASE_TRACE(c);
        World w;
        Plant(c.kind, w.data() / "save.json", SaveText(123), c.text);
        // Taken before the boot, since the boot is what moves the file aside; the fingerprint
        // under the old name is later compared with the one under the new name.
        const auto before = w.Snapshot();
        w.Boot();
        const auto after = w.Snapshot();

        EXPECT_FALSE(w.h().engine().quitRequested());
        // The number is 1 in every case because each World starts with a new data folder.
        EXPECT_EQ(w.Logged("[Custom Exception] save.json cannot be read and is kept as save.json.damaged-1"), 1)
            << Describe(w);
        EXPECT_EQ(after.count("save.json"), 0u);
        ASSERT_EQ(after.count("save.json.damaged-1"), 1u);
        EXPECT_EQ(after.at("save.json.damaged-1"), before.at("save.json")) << "kept exactly as it was";
        ExpectUnchanged(before, after, {"cleared_1.json", "prefs.json"});

        ASSERT_TRUE(GameManager::Instance && GameManager::Instance->saveData);
        // Comparing the JSON texts covers each stored field at once: the game must go on with a
        // default save, not with half of the damaged one.
        EXPECT_EQ(json::ToJson(*GameManager::Instance->saveData), json::ToJson(SaveData{}));
        EXPECT_EQ(GameManager::Instance->characters.size(), 13u) << "the rest of the start ran";
        GameManager::Instance->saveData->violetCrystal = 77;
        // The name is free again, so saving must create a normal file there, even where a pipe or
        // a folder stood before.
        GameManager::Instance->SaveProgress();
        auto again = json::FromJson<SaveData>(w.h().ReadFile("save.json").value_or(""));
        ASSERT_TRUE(again);
        EXPECT_EQ(again->violetCrystal, 77);
    }
}

// ---------------------------------------------------------------- cleared_N.json

// Records carry their number in violetCrystal.
std::vector<int> Numbers(const std::vector<SaveData>& records) {
    std::vector<int> n;
    for (const auto& r : records) n.push_back(r.violetCrystal);
    return n;
}

TEST(HostileFiles, RecordIsReportedLeftInPlaceAndSkipped) {
    const Case cases[] = {
        {Hostile::RandomBytes}, {Hostile::Utf16}, {Hostile::Utf32}, {Hostile::BadUtf8InString}, {Hostile::Truncated},
        {Hostile::DeepNesting}, {Hostile::HugeFile},
        {Hostile::HugeNumber, R"({"skyCrystal": 18446744073709551615})"},
        {Hostile::WrongType, R"({"difficulty": [2]})"},
        {Hostile::Folder}, {Hostile::DanglingLink}, {Hostile::Pipe},
    };
    for (const auto& c : cases) {
        CASE_TRACE(c);
        World w;
        Plant(c.kind, w.data() / "cleared_2.json", SaveText(2), c.text);
        // A good record after the hostile one shows whether the listing goes on: stopping at
        // number 2 would give {1} and not {1, 3}.
        WriteBytes(w.data() / "cleared_3.json", SaveText(3));
        w.Boot();
        // Unlike in the save test, this comes after the boot, so the comparison covers just the
        // listing and saving of records.
        const auto before = w.Snapshot();
        GameManager& gm = *GameManager::Instance;

        EXPECT_EQ(Numbers(gm.LoadClearedRecords()), (std::vector<int>{1, 3})) << "the listing goes on past it";
        // Checked before the second listing below, so the count of 1 belongs to a single listing.
        EXPECT_EQ(w.Logged("[Custom Exception] record cleared_2.json cannot be read"), 1) << Describe(w);
        gm.saveData->violetCrystal = 4;
        // The new record has to take number 4. Written over number 2 it would be listed as {1, 4,
        // 3}, and the fingerprint of cleared_2.json would differ.
        gm.SaveNewRecords();
        EXPECT_EQ(Numbers(gm.LoadClearedRecords()), (std::vector<int>{1, 3, 4})) << "number 2 stays taken";
        const auto after = w.Snapshot();
        ExpectUnchanged(before, after, {"cleared_1.json", "cleared_2.json", "cleared_3.json", "save.json", "prefs.json"});
        EXPECT_FALSE(w.h().engine().quitRequested());
    }
}

// ---------------------------------------------------------------- prefs.json

TEST(HostileFiles, PreferencesAreMovedAsideOrTheirBadEntriesReadAsMissing) {
    // The outcome depends on how much is readable: a file that can't be read as a whole is moved
    // aside, while valid JSON with one bad value stays and loses just that entry.
    enum Outcome { MovedAside, EntryReadAsMissing };
    struct PrefsCase {
        Case c;
        Outcome outcome;
    };
    const PrefsCase cases[] = {
        {{Hostile::RandomBytes}, MovedAside},
        {{Hostile::Utf16}, MovedAside},
        {{Hostile::Utf32}, MovedAside},
        {{Hostile::BadUtf8InString}, MovedAside},
        {{Hostile::Truncated}, MovedAside},
        {{Hostile::DeepNesting}, MovedAside},
        {{Hostile::HugeFile}, MovedAside},
        {{Hostile::Folder}, MovedAside},
        {{Hostile::DanglingLink}, MovedAside},
        {{Hostile::Pipe}, MovedAside},
        {{Hostile::HugeNumber, R"({"langCode": "eng", "secondLangCode": "spa", "sound": 18446744073709551615})"},
         EntryReadAsMissing},
        {{Hostile::WrongType, R"({"langCode": "eng", "secondLangCode": "spa", "sound": "1"})"}, EntryReadAsMissing},
        {{Hostile::WrongType, R"({"langCode": "eng", "secondLangCode": "spa", "sound": [0]})"}, EntryReadAsMissing},
    };
    for (const auto& [c, outcome] : cases) {
        CASE_TRACE(c);
        World w;
        Plant(c.kind, w.data() / "prefs.json", kPrefs, c.text);
        const auto before = w.Snapshot();
        w.Boot();
        const auto after = w.Snapshot();

        EXPECT_FALSE(w.h().engine().quitRequested());
        // The planted sound values must not leak through: "sound": [0] still ends with the sound
        // on, the same as having no entry.
        EXPECT_EQ(AudioListener::volume(), 1.0f) << "sound is on, as on a first run";
        EXPECT_EQ(w.h().prefs().GetInt("sound"), 1);
        EXPECT_EQ(GameManager::Instance->GetLangCode(), "eng");
        if (outcome == MovedAside) {
            EXPECT_EQ(w.Logged("prefs.json is damaged"), 1) << Describe(w);
            ASSERT_EQ(after.count("prefs.json.damaged-1"), 1u);
            EXPECT_EQ(after.at("prefs.json.damaged-1"), before.at("prefs.json"));
        } else {
            // Either wording will do, as the bad value may be reported by its field name or in a
            // list of entries read as missing.
            EXPECT_GE(w.Logged("'sound'") + w.Logged("read as missing: sound"), 1) << Describe(w);
            EXPECT_EQ(after.count("prefs.json.damaged-1"), 0u);
        }
        // Reading the file back also proves that a folder, pipe or dead link no longer holds the
        // name.
        auto stored = files::ReadAll(w.data() / "prefs.json");
        ASSERT_TRUE(stored) << "written again, as a file";
        Json j;
        Status parsed = json::Parse(*stored, j);
        ASSERT_TRUE(parsed) << parsed.error();
        EXPECT_EQ(j.value("sound", 0), 1);
        ExpectUnchanged(before, after, {"save.json", "cleared_1.json"});
        EXPECT_EQ(GameManager::Instance->saveData->violetCrystal, 123);
    }
}

// ---------------------------------------------------------------- resources/characters.json

TEST(HostileFiles, CharacterTableStopsTheGameWithStatusOneAndAFatalReport) {
    // The seed is a valid table, so in the outside-link case the content is fine and the refusal
    // can only come from where the link leads.
    const std::string seed = R"({"characters": [{"id": "tank_sky", "stat": {"att": 1, "price_violet": 10}}]})";
    // 1e300 is an ordinary number for a double but far beyond a float, so it tests the range of a
    // fractional field next to that of a whole one.
    const Case cases[] = {
        {Hostile::RandomBytes}, {Hostile::Utf16}, {Hostile::Utf32}, {Hostile::BadUtf8InString}, {Hostile::Truncated},
        {Hostile::DeepNesting}, {Hostile::HugeFile},
        {Hostile::HugeNumber, R"({"characters": [{"id": "tank_sky", "stat": {"price_violet": 18446744073709551615}}]})"},
        {Hostile::HugeNumber, R"({"characters": [{"id": "tank_sky", "stat": {"att": 1e300}}]})"},
        {Hostile::WrongType, R"({"characters": [{"id": 7, "stat": {}}]})"},
        {Hostile::Folder}, {Hostile::DanglingLink}, {Hostile::Pipe}, {Hostile::LinkOutside},
    };
    for (const auto& c : cases) {
        CASE_TRACE(c);
        World w;
        Plant(c.kind, w.resources() / "characters.json", seed, c.text);
        const auto before = w.Snapshot();
        w.Boot();

        // Boot itself succeeds even here: the stop arrives as a quit request with a status, not as
        // a failed start.
        EXPECT_TRUE(w.h().engine().quitRequested());
        EXPECT_EQ(w.h().engine().exitStatus(), 1);
        EXPECT_EQ(w.Logged("[Custom Exception] the character table (resources/characters.json) cannot be read"), 1)
            << Describe(w);
        // Adding the flags counts the fatal reports: other reports may come with it, but exactly
        // one may be fatal.
        int fatal = 0;
        for (const auto& r : w.h().crashReports()) fatal += r.fatal;
        EXPECT_EQ(fatal, 1);
        if (c.kind == Hostile::LinkOutside) {
            // Logged counts each message once, so 2 means two separate reports mention the
            // refusal.
            EXPECT_EQ(w.Logged("refused"), 2) << Describe(w);
        }
        ExpectUnchanged(before, w.Snapshot(), {"save.json", "cleared_1.json", "prefs.json"});
    }
}

// ---------------------------------------------------------------- resources/Languages/<code>.json

TEST(HostileFiles, LanguageFileCountsAsMissingAndTheStartGoesOn) {
    const std::string seed = R"({"items": [{"key": "Yes", "value": "Yes"}]})";
    const Case cases[] = {
        {Hostile::RandomBytes}, {Hostile::Utf16}, {Hostile::Utf32}, {Hostile::BadUtf8InString}, {Hostile::Truncated},
        {Hostile::DeepNesting}, {Hostile::HugeFile},
        {Hostile::HugeNumber, R"({"items": 18446744073709551615})"},
        {Hostile::WrongType, R"({"items": [{"key": "Yes", "value": 5}]})"},
        {Hostile::Folder}, {Hostile::DanglingLink}, {Hostile::Pipe}, {Hostile::LinkOutside},
    };
    for (const auto& c : cases) {
        CASE_TRACE(c);
        World w;
        Plant(c.kind, w.resources() / "Languages" / "eng.json", seed, c.text);
        const auto before = w.Snapshot();
        w.Boot();

        EXPECT_FALSE(w.h().engine().quitRequested());
        GameManager& gm = *GameManager::Instance;
        // The space after the name is part of the search, so a longer name that begins the same
        // way doesn't match.
        EXPECT_EQ(w.Logged("[Custom Exception] Languages/eng "), 1) << Describe(w);
        // A key without a text comes back in square brackets, which shows that no entry of the
        // damaged file was used.
        EXPECT_EQ(gm.GetLocalizedText("Yes"), "[Yes]") << "no texts, as for a missing language";
        EXPECT_EQ(gm.characters.size(), 13u);
        ASSERT_TRUE(gm.saveData);
        EXPECT_EQ(gm.saveData->violetCrystal, 123) << "the save was read";
        ExpectUnchanged(before, w.Snapshot(), {"save.json", "cleared_1.json", "prefs.json"});
        // A language that works is still taken when switched to.
        gm.ChangeLanguage();
        // The preferences name eng and spa, and only eng.json was damaged, so the switch must load
        // the Spanish text.
        EXPECT_EQ(gm.GetLocalizedText("Yes"), "Sí");
    }
}

// ---------------------------------------------------------------- resources/scenes/<name>.json

TEST(HostileFiles, SceneIsReportedAndTheGameStaysWhereItIs) {
    const Case cases[] = {
        {Hostile::RandomBytes}, {Hostile::Utf16}, {Hostile::Utf32}, {Hostile::BadUtf8InString}, {Hostile::Truncated},
        {Hostile::DeepNesting}, {Hostile::HugeFile},
        {Hostile::HugeNumber,
         R"({"objects": [{"name": "Music", "components": [{"type": "AudioSource", "priority": 18446744073709551615}]}]})"},
        {Hostile::WrongType, R"({"objects": [{"name": 5}]})"},
        {Hostile::Folder}, {Hostile::DanglingLink}, {Hostile::Pipe}, {Hostile::LinkOutside},
    };
    for (const auto& c : cases) {
        CASE_TRACE(c);
        World w;
        // Read before Plant replaces the file, because the hostile forms are built from the real
        // stage.
        const std::string stage = w.Resource("scenes/Stage_1.json");
        Plant(c.kind, w.resources() / "scenes" / "Stage_1.json", stage, c.text);
        w.Boot();
        const auto before = w.Snapshot();
        w.h().LoadScene("Stage_1");
        // The load gets two frames to be tried before the active scene is checked.
        w.h().Step(2);

        EXPECT_EQ(w.h().activeScene(), "Main");
        EXPECT_FALSE(w.h().engine().quitRequested());
        EXPECT_EQ(w.Logged("scene 'Stage_1' could not be loaded"), 1) << Describe(w);
        ExpectUnchanged(before, w.Snapshot(), {"save.json", "cleared_1.json", "prefs.json"});

        // The first scene the same way: the start fails with a message, which the game
        // reports as fatal before it ends with status 1.
        Plant(c.kind, w.resources() / "scenes" / "Main.json", stage, c.text);
        // Restart takes the scene to open, so the failure shows in its result and in bootError,
        // with no running scene to fall back on as there was above.
        EXPECT_FALSE(w.h().Restart("Main"));
        EXPECT_NE(w.h().bootError().find("Main"), std::string::npos) << json::Printable(w.h().bootError());
        // Writing a string with ill-formed UTF-8 as JSON throws, so this fails if raw bytes of the
        // hostile file got into the message.
        EXPECT_NO_THROW((void)Json(w.h().bootError()).dump()) << "valid UTF-8, fit for a report";
    }
}

}  // namespace
