// A world-space canvas in a real window: an HP bar drawn where its world position lies, through
// the world camera, filled from the left, over the world's sprites and under the screen canvases.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>

#include "desktop/Picture.h"
#include "desktop/XvfbServer.h"
#include "harness/Harness.h"
#include "platform/backend/App.h"
#include "platform/backend/sdl/DesktopBackend.h"

namespace {

namespace fs = std::filesystem;
using namespace platform;

using vf::testing::Rgb;

TEST(WorldSpaceDrawing, AFilledBarShowsWhereItsWorldPositionIs) {
    vf::testing::XvfbServer server;
    if (!server.running() && !std::getenv("DISPLAY")) GTEST_SKIP() << "no X server: " << server.error();
    fs::path dir = fs::temp_directory_path() / ("vf-worldspace-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    fs::path shot = dir / "shot.png";
    {
        EngineOptions options;
        options.dataDir = dir / "data";
        options.resourcesDir = vf::testing::FixtureResources() / "desktop";
        DesktopOptions desktop;
        desktop.screenshotPath = shot.string();
        desktop.screenshotFrames = 3;
        desktop.vsync = false;
        App app(options, MakeDesktopBackend(desktop));
        platform::Status booted = app.Boot("WorldSpaceFixture");
        ASSERT_TRUE(booted) << booted.error();
        app.Run(10);
    }
    vf::testing::Picture pic(shot);
    ASSERT_TRUE(pic.ok()) << "no screenshot at " << shot;

    // 72 pixels a world unit, the camera at x = 1: the bar's pivot (-3, -1) is at (352, 288),
    // its 300 x 40 canvas units are 3 x 0.4 world units, and half of it is filled, to x = 460.
    struct Probe {
        const char* what;
        int x, y;
        Rgb expected;
    };
    const Rgb background{0x10, 0x20, 0x30}, green{0, 255, 0}, red{255, 0, 0}, blue{0, 0, 255};
    const Probe probes[] = {
        {"left of the bar's pivot", 348, 276, background},
        {"just right of the pivot", 356, 276, green},
        {"bar over the world sprite", 410, 288, green},
        {"the sprite outside the bar", 410, 262, red},
        {"just inside the fill", 455, 288, green},
        {"past the fill", 466, 288, background},
        {"past the fill, inside the bar's rectangle", 540, 288, background},
        {"above the bar", 368, 306, background},
        {"a screen canvas covers the bar", 356, 290, blue},
    };
    for (const Probe& p : probes) {
        Rgb c = pic.At(p.x, p.y);
        EXPECT_TRUE(vf::testing::Near(c, p.expected)) << p.what << " at (" << p.x << ", " << p.y << "): (" << c.r << ", " << c.g << ", " << c.b << ")";
    }
    fs::remove_all(dir);
}

}  // namespace
