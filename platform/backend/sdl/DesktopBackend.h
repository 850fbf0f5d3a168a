#pragma once
#include <filesystem>
#include <memory>
#include <string>

#include "platform/backend/Backend.h"

namespace platform {

// The smallest window the game allows: below it the interface's texts would be too small to read.
constexpr int kMinWindowWidth = 960, kMinWindowHeight = 540;

struct DesktopOptions {
    // When set, the backend draws screenshotFrames frames, saves the last one there as PNG and
    // ends the run (status 1 when the file cannot be written).
    std::string screenshotPath;
    int screenshotFrames = 3;
    bool vsync = true;
    bool visible = true;  // false keeps the window hidden (benchmarks)
    // The build's baked sprite pictures (tools/spritebake); sprites missing there are rasterized.
    std::filesystem::path spriteCache;
};

// The SDL2 window: draws the world and the interface, feeds mouse, touch and wheel input, and
// plays audio. Open fails with "no display: ..." where no window can be made.
std::unique_ptr<Backend> MakeDesktopBackend(const DesktopOptions& options);
std::unique_ptr<Backend> MakeDesktopBackend(const std::string& screenshotPath, int screenshotFrames = 3);

}  // namespace platform
