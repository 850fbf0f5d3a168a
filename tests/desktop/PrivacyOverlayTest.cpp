// The privacy options form in a real window: drawn above the scene's interface, and closed by a
// mouse click on its button.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <filesystem>
#include <memory>
#include <unistd.h>

#include "desktop/XvfbServer.h"
#include "harness/Harness.h"
#include "platform/backend/App.h"
#include "platform/backend/sdl/DesktopBackend.h"
#include "platform/services/PlatformServices.h"
#include "platform/services/PrivacyOptionsOverlay.h"

namespace {

namespace fs = std::filesystem;
using namespace platform;

// The colour at a pixel of a PNG, lower-left origin.
SDL_Color PixelAt(const fs::path& file, int x, int y) {
    // An unreadable file gives black with alpha 0, which is too far from the panel and button
    // colours to match them. The coordinates are not checked, so callers must stay inside the
    // picture.
    SDL_Color c{0, 0, 0, 0};
    SDL_Surface* loaded = IMG_Load(file.string().c_str());
    if (!loaded) return c;
    SDL_Surface* s = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(loaded);
    if (!s) return c;
    // SDL stores the top row first, so y = 0 reads row h - 1. The pitch counts bytes, hence the
    // step through a byte pointer before the cast to whole pixels.
    auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(s->pixels) + (s->h - 1 - y) * s->pitch);
    uint32_t v = row[x];
    SDL_FreeSurface(s);
    return {Uint8(v >> 16), Uint8(v >> 8), Uint8(v), 255};
}

// Each channel may differ by at most 29; alpha is not compared.
bool Near(SDL_Color c, int r, int g, int b) { return std::abs(c.r - r) < 30 && std::abs(c.g - g) < 30 && std::abs(c.b - b) < 30; }

// Takes a lower-left origin like PixelAt, so one pair of coordinates serves both the colour check
// and the click. SDL counts y from the top: in the 720 pixel high window, 253 becomes 466.
void PushMouse(Uint32 type, int x, int y) {
    SDL_Event e{};
    e.type = type;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.button.clicks = 1;
    e.button.x = x;
    e.button.y = 720 - 1 - y;
    SDL_PushEvent(&e);
}

}  // namespace

TEST(DesktopPrivacyOverlay, DrawnOnTopOfTheSceneAndClosedByAClickOnItsButton) {
    vf::testing::XvfbServer server;
    // An already set DISPLAY is enough when the private server did not start.
    if (!server.running() && !std::getenv("DISPLAY")) GTEST_SKIP() << "no X server: " << server.error();
    // The process id keeps runs at the same time out of each other's folder.
    fs::path dir = fs::temp_directory_path() / ("vf-desktop-privacy-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    int answers = 0;
    {
        EngineOptions options;
        options.dataDir = dir / "data";
        options.resourcesDir = vf::testing::FixtureResources() / "desktop";
        DesktopOptions desktop;
        desktop.screenshotPath = (dir / "shot.png").string();
        desktop.screenshotFrames = 2;
        desktop.vsync = false;
        App app(options, MakeDesktopBackend(desktop));
        platform::Status booted = app.Boot("DesktopFixture");
        ASSERT_TRUE(booted) << booted.error();
        // A plain answer adds 1 and an error adds 100, so a final 1 means exactly one call,
        // without an error.
        Services::Consent().OpenPrivacyOptionsForm([&](std::optional<ServiceError> e) { answers += e ? 100 : 1; });
        app.Step();
        app.Step();  // drawn and saved

        // 1280 x 720 shows the 1920 x 1080 form at two thirds: the panel in the middle, its
        // close button 107 pixels below the centre, and the dimmed scene around them.
        const fs::path shot = dir / "shot.png";
        EXPECT_TRUE(Near(PixelAt(shot, 640 - 250, 360 + 40), 43, 36, 69)) << "the panel";
        EXPECT_TRUE(Near(PixelAt(shot, 640 - 95, 253), 107, 92, 232)) << "the close button";
        SDL_Color dimmed = PixelAt(shot, 20, 20);
        // The channels together must stay below 16 + 32 + 48 = 96.
        EXPECT_LT(dimmed.r + dimmed.g + dimmed.b, 0x10 + 0x20 + 0x30) << "the scene below is covered";

        PushMouse(SDL_MOUSEBUTTONDOWN, 640 - 95, 253);
        app.Step();
        // The release gets its own step, so the press has been handled in an earlier frame.
        PushMouse(SDL_MOUSEBUTTONUP, 640 - 95, 253);
        app.Step();
        EXPECT_EQ(answers, 1);
        EXPECT_FALSE(Services::Consent().privacyOptionsFormOpen());
        EXPECT_EQ(app.engine().world().FindPath(PrivacyOptionsOverlay::kRootName), nullptr);
    }
    // The app's scope has ended by now, so it is destroyed before its data folder goes.
    fs::remove_all(dir);
}
