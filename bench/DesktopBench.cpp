// CPU cost of a frame on the desktop backend: an empty scene (camera and canvas), and the
// small fixture scene with sprites, images and texts. Vsync is off so the figure is the work
// of the frame, not the wait for the display. Runs on a private Xvfb server; skips without one.
#ifdef VF_HAVE_DESKTOP
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>

#include "desktop/XvfbServer.h"
#include "harness/Harness.h"
#include "platform/backend/App.h"
#include "platform/backend/sdl/DesktopBackend.h"

namespace {

namespace fs = std::filesystem;

// Started on first use, stopped when the run exits.
vf::testing::XvfbServer* Display() {
    static std::unique_ptr<vf::testing::XvfbServer> server;
    if (!server && !std::getenv("DISPLAY")) server = std::make_unique<vf::testing::XvfbServer>();
    return server.get();
}

void DesktopFrame(benchmark::State& state, const char* scene) {
    vf::testing::XvfbServer* server = Display();
    if (server && !server->running()) {
        state.SkipWithError(("no X server: " + server->error()).c_str());
        return;
    }
    fs::path data = fs::temp_directory_path() / ("vf-desktop-bench-" + std::to_string(::getpid()));
    {
        platform::EngineOptions options;
        options.dataDir = data;
        options.resourcesDir = vf::testing::FixtureResources() / "desktop";
        options.seed = 1;
        platform::DesktopOptions desktop;
        desktop.vsync = false;
        platform::App app(options, platform::MakeDesktopBackend(desktop));
        if (platform::Status booted = app.Boot(scene); !booted) {
            state.SkipWithError(booted.error().c_str());
            return;
        }
        for (int i = 0; i < 10; ++i) app.Step();  // caches filled
        for (auto _ : state) app.Step();
    }
    fs::remove_all(data);
}

void BM_DesktopEmptySceneFrame(benchmark::State& state) { DesktopFrame(state, "Empty"); }
void BM_DesktopFixtureSceneFrame(benchmark::State& state) { DesktopFrame(state, "DesktopFixture"); }
BENCHMARK(BM_DesktopEmptySceneFrame)->Unit(benchmark::kMicrosecond)->MeasureProcessCPUTime();
BENCHMARK(BM_DesktopFixtureSceneFrame)->Unit(benchmark::kMicrosecond)->MeasureProcessCPUTime();

}  // namespace
#endif
