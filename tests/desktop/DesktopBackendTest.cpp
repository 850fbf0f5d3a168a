// The desktop backend in a real window on a private X server: what a frame shows, and that a
// click in the window reaches a button.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "desktop/Picture.h"
#include "desktop/XvfbServer.h"
#include "harness/Harness.h"
#include "platform/backend/App.h"
#include "platform/backend/sdl/DesktopBackend.h"
#include "platform/input/InputDispatcher.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"

namespace {

namespace fs = std::filesystem;
using namespace platform;

using vf::testing::Near;
using vf::testing::Picture;
using vf::testing::Rgb;

std::string Describe(Rgb c) {
    return "(" + std::to_string(c.r) + ", " + std::to_string(c.g) + ", " + std::to_string(c.b) + ")";
}

// What the picture shows where nothing is drawn; the probes also use it to prove that a fill or a
// mask cuts its content off.
constexpr Rgb kBackground{0x10, 0x20, 0x30};

// Each test gets its own App and data folder, while the X server is started once and shared by the
// whole suite.
class DesktopWindow : public ::testing::Test {
protected:
    static void SetUpTestSuite() { server_ = new vf::testing::XvfbServer(); }
    static void TearDownTestSuite() {
        delete server_;
        server_ = nullptr;
    }

    // A skip here leaves out the test body, but TearDown still runs, with dir_ empty and no App.
    // That is why TearDown checks dir_ before removing anything.
    void SetUp() override {
        if (!server_->running() && !std::getenv("DISPLAY")) GTEST_SKIP() << "no X server: " << server_->error();
        dir_ = fs::temp_directory_path() / ("vf-desktop-" + std::to_string(::getpid()) + "-" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override {
        // The App goes first, so that it is no longer using the folder when that is deleted.
        app_.reset();
        if (!dir_.empty()) fs::remove_all(dir_);
    }

    // Boots the fixture scene in a window; screenshotFrame > 0 saves that frame to shot().
    void Boot(int screenshotFrame) {
        EngineOptions options;
        options.dataDir = dir_ / "data";
        options.resourcesDir = vf::testing::FixtureResources() / "desktop";
        options.seed = 1;
        options.systemLanguage = SystemLanguage::English;
        DesktopOptions desktop;
        // With 0 the path stays empty and no picture is asked for.
        if (screenshotFrame > 0) desktop.screenshotPath = shot().string();
        desktop.screenshotFrames = screenshotFrame;
        desktop.vsync = false;
        app_ = std::make_unique<App>(options, MakeDesktopBackend(desktop));
        platform::Status booted = app_->Boot("DesktopFixture");
        ASSERT_TRUE(booted) << booted.error();
    }
    Object* Find(const std::string& path) { return app_->engine().world().FindPath(path); }
    fs::path shot() const { return dir_ / "shot.png"; }

    // Sends a mouse button event to the window, at a point with a lower-left origin.
    static void PushMouse(Uint32 type, float x, float y) {
        SDL_Event e{};
        e.type = type;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
        e.button.clicks = 1;
        e.button.x = int(x);
        // SDL counts y from the top, the tests from the bottom: 140 becomes 720 - 1 - 140 = 579.
        // The height is fixed, so this holds only while the window is 720 pixels high.
        e.button.y = 720 - 1 - int(y);
        // SDL copies the event into its queue, so the local may go out of scope. The tests call
        // Step afterwards to have it handled.
        SDL_PushEvent(&e);
    }

    static vf::testing::XvfbServer* server_;
    fs::path dir_;
    std::unique_ptr<App> app_;
};

vf::testing::XvfbServer* DesktopWindow::server_ = nullptr;

TEST_F(DesktopWindow, FrameShowsSpritesAndInterfaceWhereTheyBelong) {
    Boot(3);
    MaterialPropertyBlock flash;
    // Set before the first frame runs, so the saved picture shows the flash; the probe at (496,
    // 504) expects white for it.
    flash.SetFloat(Shader::PropertyToID("_HitFlash"), 1);
    Find("Flash")->GetComponent<SpriteRenderer>()->SetPropertyBlock(flash);
    // Ten is just an upper limit: the saved third frame ends the run, and the checks below confirm
    // that it stopped there.
    EXPECT_EQ(app_->Run(10), 0);
    EXPECT_TRUE(app_->engine().quitRequested());  // the screenshot ends the run
    EXPECT_EQ(app_->engine().time().frameCount, 3);
    Picture pic(shot());
    ASSERT_TRUE(pic.ok()) << "no screenshot at " << shot();
    ASSERT_EQ(pic.width(), 1280);
    ASSERT_EQ(pic.height(), 720);

    // The camera sees 10 units of height: 72 pixels per unit, world (0, 0) at (640, 360).
    struct Probe {
        const char* what;
        int x, y;
        Rgb expected;
    };
    // The sprite probes follow from the camera's scale: x = 352 is (352 - 640) / 72 = -4 and y =
    // 504 is (504 - 360) / 72 = 2, so the red sprite is sought at world (-4, 2). Probes at 196 and
    // 204 close in on the edge of the filled image from both sides.
    const Probe probes[] = {
        {"background", 20, 20, kBackground},
        {"red sprite", 352, 504, {255, 0, 0}},
        {"hit flash turns the blue sprite white", 496, 504, {255, 255, 255}},
        {"flipped sprite: green half on the left", 640 - 18, 504, {0, 255, 0}},
        {"flipped sprite: red half on the right", 640 + 18, 504, {255, 0, 0}},
        {"higher sorting order drawn on top", 784, 504, {255, 0, 255}},
        {"scaled to half: the sprite behind shows around it", 784 + 27, 504, {0, 255, 255}},
        {"filled image, inside the fill", 150, 120, {0, 255, 0}},
        {"filled image, just inside the fill", 196, 120, {0, 255, 0}},
        {"filled image, past the fill", 204, 120, kBackground},
        {"button", 800, 140, {255, 255, 0}},
        // Nine slices keep the 20-pixel border; stretched, it would be 60 pixels wide at the sides.
        {"sliced image, left border", 960, 350, {0, 0, 255}},
        {"sliced image, middle near the left", 1000, 350, {255, 255, 255}},
        {"sliced image, right border", 1240, 350, {0, 0, 255}},
        {"sliced image, bottom border", 1100, 310, {0, 0, 255}},
        {"masked content inside the viewport", 200, 630, {255, 128, 0}},
        {"masked content right of the viewport", 400, 630, kBackground},
        {"masked content below the viewport", 75, 560, kBackground},
    };
    for (const Probe& p : probes)
        EXPECT_TRUE(Near(pic.At(p.x, p.y), p.expected))
            << p.what << " at (" << p.x << ", " << p.y << "): " << Describe(pic.At(p.x, p.y)) << ", expected "
            << Describe(p.expected);

    // The non-interactable button dims its own image, whose colour still shows through; what
    // lies on it keeps its own colour.
    Rgb dimmed = pic.At(1000, 140);
    // Four checks together: clearly away from full yellow, yet not black, with red and green
    // nearly equal and hardly any blue. The exact strength of the dimming is left open.
    EXPECT_FALSE(Near(dimmed, {255, 255, 0}, 60)) << Describe(dimmed);
    EXPECT_GT(dimmed.r, 60) << Describe(dimmed);
    EXPECT_LT(std::abs(dimmed.r - dimmed.g), 20) << "still yellow: " << Describe(dimmed);
    EXPECT_LT(dimmed.b, 30) << "still yellow: " << Describe(dimmed);
    Rgb badge = pic.At(1105, 140);
    EXPECT_TRUE(Near(badge, {0, 255, 255}, 10)) << "the badge on the button: " << Describe(badge);

    // The label: red glyphs in its first half, white ones in its second, nothing red there.
    auto count = [&](int x0, int x1, Rgb colour) {
        int n = 0;
        for (int y = 200; y < 280; ++y)
            for (int x = x0; x < x1; ++x) n += Near(pic.At(x, y), colour, 30);
        return n;
    };
    // Columns 260 to 319 belong to neither half, so the change of colour may fall anywhere in that
    // gap. The zero counts below show that neither colour spills over into the other's half.
    int redLeft = count(100, 260, {255, 0, 0}), whiteLeft = count(100, 260, {255, 255, 255});
    int redRight = count(320, 900, {255, 0, 0}), whiteRight = count(320, 900, {255, 255, 255});
    EXPECT_GT(redLeft, 500);
    EXPECT_EQ(whiteLeft, 0);
    EXPECT_GT(whiteRight, 500);
    EXPECT_EQ(redRight, 0);

    // The long text wraps inside its 300-pixel rectangle, on lines from its top down.
    auto whiteRows = [&](int y0, int y1, int x0, int x1) {
        int rows = 0;
        for (int y = y0; y < y1; ++y) {
            bool any = false;
            for (int x = x0; x < x1 && !any; ++x) any = Near(pic.At(x, y), {255, 255, 255}, 60);
            rows += any;
        }
        return rows;
    };
    EXPECT_GT(whiteRows(665, 700, 950, 1250), 10);  // first line
    EXPECT_GT(whiteRows(600, 660, 950, 1250), 10);  // a second line
    // The rectangle ends at 950 + 300 = 1250; the search starts two pixels further on.
    EXPECT_EQ(whiteRows(500, 700, 1252, 1280), 0);  // nothing past the right edge
}

TEST_F(DesktopWindow, ClickInTheWindowReachesTheButtonAndShowsItPressed) {
    // The second frame is the one saved, so exactly one Step may come before the press for the
    // picture to show the button held down.
    Boot(2);
    int clicks = 0;
    Button* button = Find("Canvas/Button")->GetComponent<Button>();
    button->onClick.AddListener([&] { ++clicks; });
    app_->Step();
    PushMouse(SDL_MOUSEBUTTONDOWN, 800, 140);
    app_->Step();  // drawn pressed, and saved
    EXPECT_TRUE(button->isPressed());
    // The press alone must not count; the click comes with the release.
    EXPECT_EQ(clicks, 0);

    PushMouse(SDL_MOUSEBUTTONUP, 800, 140);
    app_->Step();
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(button->isPressed());

    Picture pic(shot());
    ASSERT_TRUE(pic.ok());
    Rgb pressed = pic.At(800, 140);
    // 178 is about 70 per cent of 255: the pressed button keeps its yellow hue but is darker.
    EXPECT_TRUE(Near(pressed, {178, 178, 0}, 30)) << "pressed button: " << Describe(pressed);

    // A press that leaves the button before the release is no click.
    PushMouse(SDL_MOUSEBUTTONDOWN, 800, 140);
    app_->Step();
    PushMouse(SDL_MOUSEBUTTONUP, 600, 400);
    app_->Step();
    EXPECT_EQ(clicks, 1);
}

TEST_F(DesktopWindow, ResizingRescalesTheCanvasToTheNewWindow) {
    Boot(0);
    app_->Step();
    // Looks the window up by SDL's id 1; the assert ends the test if no window has it.
    SDL_Window* window = SDL_GetWindowFromID(1);
    ASSERT_NE(window, nullptr);
    SDL_SetWindowSize(window, 1920, 1080);
    // The new size reaches the engine through the window system and may take a few frames, so up
    // to five tries are made with 20 milliseconds before each.
    for (int i = 0; i < 5 && app_->engine().screenSize().x != 1920; ++i) {
        SDL_Delay(20);
        app_->Step();
    }
    EXPECT_EQ(app_->engine().screenSize(), (Vec2{1920, 1080}));
    Rect r;
    ASSERT_TRUE(ScreenRectOf(app_->engine(), *Find("Canvas/Button"), r));
    // Divided by 1.5 this is a button of 200 by 80 at (700, 100), whose centre, (800, 140), is the
    // point the click test presses.
    EXPECT_EQ(r, (Rect{1050, 150, 300, 120}));  // one and a half times the reference size
}

TEST(DesktopBackend, WithoutADisplayOpenFailsAndSaysSo) {
    // Copied into strings because the pointer from getenv may not outlive the unsetenv calls. Both
    // variables are cleared, since SDL could otherwise open a window through the one that is left.
    std::string saved = std::getenv("DISPLAY") ? std::getenv("DISPLAY") : "";
    std::string savedWayland = std::getenv("WAYLAND_DISPLAY") ? std::getenv("WAYLAND_DISPLAY") : "";
    unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
    fs::path data = fs::temp_directory_path() / ("vf-desktop-nodisplay-" + std::to_string(::getpid()));
    {
        EngineOptions options;
        options.dataDir = data;
        options.resourcesDir = vf::testing::FixtureResources() / "desktop";
        App app(options, MakeDesktopBackend(""));
        platform::Status booted = app.Boot("DesktopFixture");
        EXPECT_FALSE(booted);
        // Matches at the start only, so the reason after the prefix may vary from machine to
        // machine.
        EXPECT_EQ(booted.error().rfind("no display: ", 0), 0u) << booted.error();
    }
    fs::remove_all(data);
    // The environment belongs to the whole process, so it is put back for the tests that run
    // later. A variable that was unset before stays unset.
    if (!saved.empty()) setenv("DISPLAY", saved.c_str(), 1);
    if (!savedWayland.empty()) setenv("WAYLAND_DISPLAY", savedWayland.c_str(), 1);
}

}  // namespace
