// Violet Front: boots "Main" on the desktop backend, or headless for smoke checks.
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <memory>
#include <string>

#include "platform/backend/App.h"
#include "platform/backend/HeadlessBackend.h"
#include "platform/io/DataPaths.h"
#ifdef VF_HAVE_DESKTOP
#include "platform/backend/sdl/DesktopBackend.h"
#endif

namespace {

// Hands back the exit status 2, so a bad option can be reported and main left in one return
// statement.
int Usage(const char* argv0, const std::string& why) {
    std::cerr << "violet-front: " << why << "\n"
              << "usage: " << argv0 << " [--headless] [--frames N] [--data-dir DIR] [--screenshot FILE.png]\n";
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    bool headless = false;
    // Stays -1 unless --frames is given; the parser refuses negative numbers, so below zero can
    // only mean that no count was asked for.
    long frames = -1;
    std::string dataDir, screenshot;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        // Moves i onto the value it takes, so the loop does not read that value as an option next.
        // When the option is the last argument, it returns false and leaves out unchanged.
        auto value = [&](std::string& out) {
            if (i + 1 >= argc) return false;
            out = argv[++i];
            return true;
        };
        std::string v;
        if (a == "--headless") {
            headless = true;
        } else if (a == "--frames") {
            if (!value(v)) return Usage(argv[0], "--frames needs a number");
            char* end = nullptr;
            frames = std::strtol(v.c_str(), &end, 10);
            // strtol stops at the first character it cannot use, so a leftover character refuses
            // the whole value: "12x" leaves end at "x".
            if (!end || *end || frames < 0) return Usage(argv[0], "--frames needs a number");
        } else if (a == "--data-dir") {
            if (!value(dataDir)) return Usage(argv[0], "--data-dir needs a folder");
        } else if (a == "--screenshot") {
            if (!value(screenshot)) return Usage(argv[0], "--screenshot needs a file name");
        } else if (a == "--help" || a == "-h") {
            // The 2 from Usage is dropped here, because asking for help is a success and exits
            // with 0.
            Usage(argv[0], "a campaign strategy game");
            return 0;
        } else {
            return Usage(argv[0], "unknown option " + a);
        }
    }

    platform::EngineOptions options;
    options.dataDir = dataDir.empty() ? platform::DefaultDataDir() : std::filesystem::path(dataDir);
    options.resourcesDir = platform::DefaultResourcesDir(argv[0]);

    std::unique_ptr<platform::Backend> backend;
#ifdef VF_HAVE_DESKTOP
    // With --screenshot, --frames says which frame is saved (the third by default).
    if (!headless) {
        platform::DesktopOptions desktop;
        desktop.screenshotPath = screenshot;
        // Both a missing --frames (-1) and --frames 0 give 3 here, while --frames 5 gives 5.
        desktop.screenshotFrames = frames > 0 ? int(frames) : 3;
        // The build bakes the sprites next to the binary; elsewhere they are rasterized as drawn.
        std::error_code ec;
        std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
        // Without a readable /proc link, the path is worked out from argv[0], relative to the
        // current folder if it is not absolute. The ec overloads report failure through ec instead
        // of throwing a filesystem error.
        if (ec) exe = std::filesystem::weakly_canonical(argv[0], ec);
        desktop.spriteCache = exe.parent_path() / "sprite-cache";
        backend = platform::MakeDesktopBackend(desktop);
    }
#else
    if (!headless) {
        // A screenshot request ends the run with 1 here, while a plain start only prints a notice
        // and goes on without a window.
        if (!screenshot.empty()) {
            std::cerr << "violet-front: this build has no desktop backend, so it cannot take screenshots\n";
            return 1;
        }
        std::cerr << "violet-front: this build has no desktop backend; running headless (no window)\n";
    }
#endif
    // Still null after --headless or in a build without the desktop backend, so App gets a backend
    // on each of these paths.
    if (!backend) backend = std::make_unique<platform::HeadlessBackend>();

    platform::App app(options, std::move(backend));
    if (platform::Status booted = app.Boot("Main"); !booted) {
        std::cerr << "violet-front: cannot start: " << booted.error() << '\n';
        app.engine().crashReporter().Report("start-up failed: " + booted.error(), true);
        return 1;
    }
    // The count goes in unchanged, -1 included, and the result becomes the exit status of the
    // process.
    int status = app.Run(frames);
    if (status != 0) std::cerr << "violet-front: stopped after a fatal fault (status " << status << ")\n";
    return status;
}
