// The main scene in a real window, in several languages: the main screen, the campaign map, the
// upgrades panel and the records panel, reached by clicks and saved as screenshots. The pictures
// stay in the build folder's screenshots/ to be looked at; the test checks that each screen is
// drawn and reached without a fault.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <vector>
#include <memory>
#include <string>
#include <unistd.h>

#include "GameManager.h"
#include "desktop/DesktopTest.h"
#include "desktop/Picture.h"
#include "desktop/XvfbServer.h"
#include "harness/Harness.h"
#include "platform/backend/App.h"
#include "platform/backend/sdl/DesktopBackend.h"
#include "platform/input/InputDispatcher.h"
#include "platform/io/Files.h"
#include "platform/io/Json.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace {

namespace fs = std::filesystem;
using namespace platform;
using SaveData = GameManager::SaveData;

fs::path ShotDir() { return fs::path(VF_SCREENSHOT_DIR); }

// A campaign under way, with one finished campaign in the records.
void WriteProgress(const fs::path& data, const std::string& lang, const std::string& second) {
    fs::create_directories(data);
    std::ofstream(data / "prefs.json") << Json{{"langCode", lang}, {"secondLangCode", second}, {"sound", 1}}.dump();
    SaveData save;
    save.violetCrystal = 1250;
    save.skyCrystal = 80;
    save.difficulty = 1;
    save.difficulty_selected = true;
    save.clearedStages = {"Stage_1", "Stage_2", "Stage_3", "Stage_8"};
    save.upgrade_hp = 2;
    save.upgrade_att = 5;
    save.upgrade_def = 1;
    save.spent_violetCrystal = 2450;
    save.spent_skyCrystal = 1830;
    save.deployed_robot_purple_club = 24;
    save.lost_robot_purple_club = 9;
    save.kills_robot_purple_club = 31;
    save.deployed_tank_sky = 6;
    save.kills_tank_sky = 44;
    (void)files::WriteAllAtomic(data / "save.json", json::ToJson(save));
    SaveData done = save;
    done.difficulty = 2;
    done.clearedStages.push_back("Stage_21");
    done.cleared = "2025-03-14";
    done.deployed_robot_sky_fist = 120;
    done.lost_robot_sky_fist = 87;
    done.kills_robot_sky_fist = 1432;
    (void)files::WriteAllAtomic(data / "cleared_1.json", json::ToJson(done));
}

// The renderer of the game's window, found by the window's id.
SDL_Renderer* GameRenderer() {
    for (Uint32 id = 1; id < 256; ++id)
        if (SDL_Window* w = SDL_GetWindowFromID(id))
            if (SDL_Renderer* r = SDL_GetRenderer(w)) return r;
    return nullptr;
}

class MenuScreens : public vf::testing::DesktopTest {
protected:
    void SetUp() override { StartDisplay("vf-menu-shots"); }
    void TearDown() override {
        app_.reset();
        RemoveDataFolder();
    }

    void Start(const std::string& lang, const std::string& second) {
        WriteProgress(dir_, lang, second);
        EngineOptions options;
        options.dataDir = dir_;
        options.resourcesDir = VF_TEST_RESOURCES;
        options.seed = 1;
        DesktopOptions desktop;
        desktop.vsync = false;
        app_ = std::make_unique<App>(options, MakeDesktopBackend(desktop));
        platform::Status booted = app_->Boot("Main");
        ASSERT_TRUE(booted) << booted.error();
        // Frames of a fixed length; only the ones that are saved are drawn.
        draw_ = engine().renderHook();
        engine().SetRenderHook(nullptr);
        engine().Frame(1.0f / 60);
    }
    Engine& engine() { return app_->engine(); }

    // A press and release on the object, then time for the slide it starts.
    void Click(const std::string& path) {
        Vec2 at;
        ASSERT_NO_FATAL_FAILURE(ClickPointOf(engine(), path, at));
        InputOf(engine()).QueuePointer(PointerEventKind::Down, at);
        InputOf(engine()).QueuePointer(PointerEventKind::Up, at);
        for (int i = 0; i < 8; ++i) engine().Frame(0.1f);  // a slide takes half a second
    }

    // A drag across an object, in steps, as a finger scrolls a list.
    void Drag(const std::string& path, Vec2 by) {
        Object* target = engine().world().FindPath(path);
        ASSERT_TRUE(target) << path;
        Rect r;
        ASSERT_TRUE(ScreenRectOf(engine(), *target, r)) << path;
        Vec2 from = r.center();
        InputOf(engine()).QueuePointer(PointerEventKind::Down, from);
        engine().Frame(1.0f / 60);
        for (int i = 1; i <= 10; ++i) {
            InputOf(engine()).QueuePointer(PointerEventKind::Move, from + by * (float(i) / 10));
            engine().Frame(1.0f / 60);
        }
        InputOf(engine()).QueuePointer(PointerEventKind::Up, from + by);
        engine().Frame(1.0f / 60);
    }

    // Draws one frame and reads it back (none when it cannot be read).
    SDL_Surface* Draw() {
        engine().SetRenderHook(draw_);
        engine().Frame(1.0f / 60);
        engine().SetRenderHook(nullptr);
        return vf::testing::ReadBack(GameRenderer());
    }

    // Draws one frame and saves it as screenshots/menu_<lang>_<screen>.png.
    void Shoot(const std::string& screen) {
        const std::string lang = GameManager::Instance->GetLangCode();
        const fs::path shot = ShotDir() / ("menu_" + lang + "_" + screen + ".png");
        SDL_Surface* pixels = Draw();
        ASSERT_TRUE(pixels);
        EXPECT_EQ(IMG_SavePNG(pixels, shot.string().c_str()), 0) << shot;
        SDL_FreeSurface(pixels);
    }

    std::unique_ptr<App> app_;
    std::function<void(Engine&)> draw_;
};

// Every language in one run: the developer language button steps through all six.
TEST_F(MenuScreens, MainMapUpgradesRecordsSettingsAndStoryInEveryLanguage) {
    Start("kor", "eng");
    ASSERT_FALSE(HasFatalFailure());
    for (const char* lang : {"kor", "eng", "ger", "spa", "fra", "ita"}) {
        SCOPED_TRACE(lang);
        ASSERT_EQ(GameManager::Instance->GetLangCode(), lang);
        Shoot("main");
        Click("Canvas/MenuPanel/StartBattle");
        Click("Canvas/MapPanel/Scroll View/Viewport/Content/Map/Stage_2");  // cleared: a press that does nothing
        Click("Canvas/MapPanel/Scroll View/Viewport/Content/Map/Stage_11");
        Shoot("map");
        Click("Canvas/MapPanel/CloseButton");
        Click("Canvas/CurrentStatePanel/Upgrades");
        Shoot("upgrades");
        Click("Canvas/UpgradesPanel/CloseButton");
        Click("Canvas/MenuPanel/Records");
        Shoot("records");
        Click("Canvas/RecordsPanel/CloseButton");
        Click("Canvas/MenuPanel/Settings");
        Shoot("settings");
        Click("Canvas/SettingsPanel/ClearProgress");
        Shoot("confirm");
        Click("Canvas/ConfirmPanel/NoButton");
        Click("Canvas/SettingsPanel/CloseButton");
        // The longest text of the menus: the ending of a finished campaign, as the main screen
        // shows it on a return from the last stage.
        GameManager& gm = *GameManager::Instance;
        gm.OpenNotificationPanel(gm.GetLocalizedText("EndingStory") + "\n\n" + gm.GetLocalizedText("Difficulty") +
                                     " " + gm.GetLocalizedText("Normal") + "\n" + gm.GetLocalizedText("End"),
                                 false);
        Shoot("ending");
        Click("Canvas/NotificationPanel/OkayButton");
        gm.OpenDifficultyPanel();
        Shoot("difficulty");
        Click("Canvas/DifficultyPanel/Normal");
        Click("Canvas/MenuPanel/Story");
        Shoot("story");
        for (int i = 0; i < 4; ++i) Drag("Canvas/StoryPanel/Scroll View/Viewport", {0, 600});
        Shoot("story_end");
        Click("Canvas/StoryPanel/CloseButton");
        // The developer button is shown only for this press.
        Object* dev = engine().world().FindPath("Canvas/DevButton_language");
        dev->SetActive(true);
        Click("Canvas/DevButton_language");
        dev->SetActive(false);
    }
    for (const CrashReport& report : engine().crashReporter().reports())
        EXPECT_EQ(report.message.rfind("audio:", 0), 0u) << report.message;
}

// Rows of a screen rectangle (pixels, lower-left origin), top down, that hold a light pixel.
std::vector<bool> InkedRows(SDL_Surface* s, Rect area) {
    const int top = s->h - int(area.yMax()), bottom = s->h - int(area.y);
    std::vector<bool> rows;
    for (int y = std::max(0, top + 2); y < std::min(s->h, bottom - 2); ++y) {
        auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(s->pixels) + y * s->pitch);
        bool inked = false;
        for (int x = std::max(0, int(area.x) + 2); x < std::min(s->w, int(area.xMax()) - 2) && !inked; ++x)
            inked = ((row[x] >> 8) & 255) > 100;
        rows.push_back(inked);
    }
    return rows;
}

// First and last inked row of a surface between two columns; none when nothing is drawn there.
std::optional<std::pair<int, int>> InkBand(const std::vector<bool>& rows) {
    int first = -1, last = -1;
    for (int y = 0; y < int(rows.size()); ++y)
        if (rows[size_t(y)]) {
            if (first < 0) first = y;
            last = y;
        }
    if (first < 0) return std::nullopt;
    return std::make_pair(first, last);
}

// With the font rule of each language, the lines of a label keep a gap between them: the
// distance from one line to the next is more than a line's ink, from the highest accent to
// the lowest descender.
TEST_F(MenuScreens, LinesOfALabelNeverRunIntoEachOther) {
    Start("fra", "eng");
    ASSERT_FALSE(HasFatalFailure());
    GameManager& gm = *GameManager::Instance;
    Object* board = Object::Create("LineProbe", &engine().world().FindPath("Canvas")->transform());
    board->transform().isRect = true;
    board->transform().sizeDelta = {1200, 600};
    board->AddComponent<Image>()->color = {0, 0, 0, 1};
    Object* label = Object::Create("Text", &board->transform());
    label->transform().isRect = true;
    label->transform().anchorMin = {0, 0};
    label->transform().anchorMax = {1, 1};
    label->transform().sizeDelta = {0, 0};
    Text* text = label->AddComponent<Text>();
    text->fontSize = 44;
    text->alignment = TextAlignment::TopLeft;
    auto band = [&](const char* content) {
        text->text = content;
        SDL_Surface* frame = Draw();
        Rect area;
        ScreenRectOf(engine(), *board, area);
        std::vector<bool> rows = frame ? InkedRows(frame, area) : std::vector<bool>{};
        if (frame) SDL_FreeSurface(frame);
        return rows;
    };
    const struct {
        const char* rule;
        const Font* font;
        float line, character;
    } rules[] = {{"other languages", gm.globalFont, -50, -5}, {"Korean and English", gm.koreanFont, 0, 0}};
    for (const auto& r : rules) {
        SCOPED_TRACE(r.rule);
        text->font = r.font;
        text->lineSpacing = r.line;
        text->characterSpacing = r.character;
        auto ink = InkBand(band("ÅÉÇgypjÖ"));
        ASSERT_TRUE(ink);
        // Two lines of one short glyph: the step from one line to the next.
        std::vector<bool> two = band("x\nx");
        std::vector<int> tops;
        for (int y = 0; y < int(two.size()); ++y)
            if (two[size_t(y)] && (y == 0 || !two[size_t(y - 1)])) tops.push_back(y);
        ASSERT_EQ(tops.size(), 2u);
        const int pitch = tops[1] - tops[0], height = ink->second - ink->first + 1;
        EXPECT_GT(pitch, height) << "lines " << pitch << " px apart, a line's ink " << height << " px tall";
    }
}

}  // namespace
