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
#include <memory>
#include <string>
#include <unistd.h>

#include "GameManager.h"
#include "desktop/XvfbServer.h"
#include "harness/Harness.h"
#include "platform/backend/App.h"
#include "platform/backend/sdl/DesktopBackend.h"
#include "platform/input/InputDispatcher.h"
#include "platform/io/Files.h"
#include "platform/io/Json.h"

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
    files::WriteAllAtomic(data / "save.json", json::ToJson(save));
    SaveData done = save;
    done.difficulty = 2;
    done.clearedStages.push_back("Stage_21");
    done.cleared = "2025-03-14";
    done.deployed_robot_sky_fist = 120;
    done.lost_robot_sky_fist = 87;
    done.kills_robot_sky_fist = 1432;
    files::WriteAllAtomic(data / "cleared_1.json", json::ToJson(done));
}

// The renderer of the game's window, found by the window's id.
SDL_Renderer* GameRenderer() {
    for (Uint32 id = 1; id < 256; ++id)
        if (SDL_Window* w = SDL_GetWindowFromID(id))
            if (SDL_Renderer* r = SDL_GetRenderer(w)) return r;
    return nullptr;
}

class MenuScreens : public ::testing::Test {
protected:
    void SetUp() override {
        server_ = std::make_unique<vf::testing::XvfbServer>();
        if (!server_->running() && !std::getenv("DISPLAY")) GTEST_SKIP() << "no X server: " << server_->error();
        dir_ = fs::temp_directory_path() / ("vf-menu-shots-" + std::to_string(::getpid()));
        fs::remove_all(dir_);
        fs::create_directories(ShotDir());
    }
    void TearDown() override {
        app_.reset();
        fs::remove_all(dir_);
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
        std::string error;
        ASSERT_TRUE(app_->Boot("Main", error)) << error;
        // Frames of a fixed length; only the ones that are saved are drawn.
        draw_ = std::move(engine().renderHook);
        engine().renderHook = nullptr;
        engine().Frame(1.0f / 60);
    }
    Engine& engine() { return app_->engine(); }

    // A press and release on the object, then time for the slide it starts.
    void Click(const std::string& path) {
        Object* target = engine().FindPath(path);
        ASSERT_TRUE(target && target->activeInHierarchy()) << path;
        Rect r;
        ASSERT_TRUE(ScreenRectOf(engine(), *target, r)) << path;
        ASSERT_EQ(HitTest(engine(), r.center()).object, target) << "the click on " << path << " lands elsewhere";
        InputOf(engine()).QueuePointer(PointerEventKind::Down, r.center());
        InputOf(engine()).QueuePointer(PointerEventKind::Up, r.center());
        for (int i = 0; i < 8; ++i) engine().Frame(0.1f);  // a slide takes half a second
    }

    // A drag across an object, in steps, as a finger scrolls a list.
    void Drag(const std::string& path, Vec2 by) {
        Object* target = engine().FindPath(path);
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

    // Draws one frame and saves it as screenshots/menu_<lang>_<screen>.png.
    void Shoot(const std::string& screen) {
        const std::string lang = GameManager::Instance->GetLangCode();
        const fs::path shot = ShotDir() / ("menu_" + lang + "_" + screen + ".png");
        engine().renderHook = draw_;
        engine().Frame(1.0f / 60);
        engine().renderHook = nullptr;
        SDL_Renderer* renderer = GameRenderer();
        ASSERT_TRUE(renderer);
        int w = 0, h = 0;
        SDL_GetRendererOutputSize(renderer, &w, &h);
        SDL_Surface* pixels = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
        ASSERT_TRUE(pixels);
        EXPECT_EQ(SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, pixels->pixels, pixels->pitch), 0);
        EXPECT_EQ(IMG_SavePNG(pixels, shot.string().c_str()), 0) << shot;
        SDL_FreeSurface(pixels);
    }

    std::unique_ptr<vf::testing::XvfbServer> server_;
    fs::path dir_;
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
        Object* dev = engine().FindPath("Canvas/DevButton_language");
        dev->SetActive(true);
        Click("Canvas/DevButton_language");
        dev->SetActive(false);
    }
    for (const CrashReport& report : engine().crashReporter.reports())
        EXPECT_EQ(report.message.rfind("audio:", 0), 0u) << report.message;
}

}  // namespace
