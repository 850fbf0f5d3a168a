#include <gtest/gtest.h>

#include <filesystem>
#include <algorithm>
#include <fstream>

#include "harness/Harness.h"
#include "platform/io/Files.h"
#include "platform/io/Resources.h"
#include "platform/io/SystemLanguage.h"

using namespace platform;
using vf::testing::Harness;
using vf::testing::HarnessOptions;

namespace {

TEST(Preferences, SurviveARestartOfTheStore) {
    Harness h;
    PlayerPrefs::SetInt("sound", 1);
    PlayerPrefs::SetString("langCode", "kor");
    PlayerPrefs::Save();
    EXPECT_TRUE(h.FileExists("prefs.json"));
    h.Restart("");
    EXPECT_EQ(PlayerPrefs::GetInt("sound"), 1);
    EXPECT_EQ(PlayerPrefs::GetString("langCode"), "kor");
    EXPECT_FALSE(PlayerPrefs::HasKey("DragDone"));
    EXPECT_EQ(PlayerPrefs::GetInt("DragDone", 7), 7);
    EXPECT_EQ(PlayerPrefs::GetInt("langCode", -1), -1) << "a string is not an integer";
}

TEST(Preferences, UnsavedChangesAreNotWritten) {
    Harness h;
    PlayerPrefs::SetInt("sound", 0);
    h.Restart("");
    EXPECT_FALSE(PlayerPrefs::HasKey("sound"));
}

TEST(Preferences, ADamagedFileIsMovedAsideAndReported) {
    Harness h;
    h.WriteFile("prefs.json", "{not json");
    h.Restart("");
    EXPECT_FALSE(PlayerPrefs::HasKey("sound"));
    EXPECT_TRUE(h.FileExists("prefs.json.damaged-1"));
    EXPECT_EQ(h.CountReports("prefs.json"), 1);
}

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
    EXPECT_EQ(files::ReadAll(file), "second");
    for (const auto& name : FolderEntries(h.dataDir())) EXPECT_EQ(name.find(".tmp"), std::string::npos) << name;
}

TEST(Files, AFailedWriteKeepsThePreviousContentAndNoTemporaryFile) {
    Harness h;
    auto file = h.dataDir() / "save.json";
    ASSERT_TRUE(files::WriteAllAtomic(file, "kept"));
    const auto before = FolderEntries(h.dataDir());
    std::string error;
    {
        vf::testing::ScopedFileSizeLimit diskFull(2);
        EXPECT_FALSE(files::WriteAllAtomic(file, "lost", &error));
    }
    EXPECT_NE(error.find("save.json"), std::string::npos) << error;
    EXPECT_EQ(files::ReadAll(file), "kept");
    EXPECT_EQ(FolderEntries(h.dataDir()), before);
}

TEST(Files, MoveAsideNeverOverwritesAnEarlierCopy) {
    Harness h;
    auto file = h.dataDir() / "save.json";
    files::WriteAllAtomic(file, "one");
    EXPECT_EQ(files::MoveAside(file, "damaged"), h.dataDir() / "save.json.damaged-1");
    files::WriteAllAtomic(file, "two");
    EXPECT_EQ(files::MoveAside(file, "damaged"), h.dataDir() / "save.json.damaged-2");
    EXPECT_EQ(files::ReadAll(h.dataDir() / "save.json.damaged-1"), "one");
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
    EXPECT_EQ(h.CountReports("refused"), 4) << "each escape is reported, a missing resource is not";
}

TEST(Resources, ASymlinkOutOfTheFolderIsRefused) {
    Harness scratch;
    auto root = scratch.dataDir() / "res";
    std::filesystem::create_directories(root);
    std::ofstream(scratch.dataDir() / "secret.json") << "{}";
    std::filesystem::create_symlink(scratch.dataDir() / "secret.json", root / "link.json");
    Resources res(root);
    EXPECT_EQ(res.Load<TextAsset>("link"), nullptr);
    EXPECT_NE(res.lastError().find("outside"), std::string::npos);
}

TEST(SystemLanguage, ComesFromTheEnvironmentInItsOrder) {
    struct Case {
        const char* language;
        const char* lcAll;
        const char* lang;
        SystemLanguage expected;
    };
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
        auto env = [&](const char* n) -> const char* {
            std::string_view v(n);
            if (v == "LANGUAGE") return c.language;
            if (v == "LC_ALL") return c.lcAll;
            if (v == "LANG") return c.lang;
            return nullptr;
        };
        EXPECT_EQ(DetectSystemLanguage(env), c.expected) << (c.lang ? c.lang : "(unset)");
    }
    EXPECT_EQ(SystemLanguageName(SystemLanguage::Korean), "Korean");
}

}  // namespace
