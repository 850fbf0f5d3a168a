#pragma once
// Boots the game headless for tests and plays it the way a player would: tap, drag, wait,
// then read back objects, preferences, files, crash reports and analytics events.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/backend/App.h"
#include "platform/backend/HeadlessBackend.h"
#include "platform/EntryPoints.h"
#include "platform/core/Engine.h"
#include "platform/input/InputDispatcher.h"
#include "platform/services/PlatformServices.h"

namespace vf::testing {

struct HarnessOptions {
    std::filesystem::path dataDir;  // empty: a fresh temporary folder, removed afterwards
    platform::SystemLanguage language = platform::SystemLanguage::English;
    uint64_t seed = 1;
    int width = 1280;
    int height = 720;
    float frameDelta = 1.0f / 60.0f;
    std::filesystem::path resourcesDir = VF_TEST_RESOURCES;
    // Scene built at boot; empty boots nothing.
    std::string scene;
    // What the platform-service stand-ins answer (by default: every call succeeds at once).
    platform::ServiceOutcomes services;
};

// The test fixtures' resource folder (tests/fixtures).
std::filesystem::path FixtureResources();

// A private copy of the game's resources with the game fixtures (tests/fixtures/game) laid over
// it, removed when it goes: a test may damage or remove a resource without touching the tree.
class GameResourceCopy {
public:
    explicit GameResourceCopy(const std::string& label);
    ~GameResourceCopy();
    GameResourceCopy(const GameResourceCopy&) = delete;
    GameResourceCopy& operator=(const GameResourceCopy&) = delete;
    const std::filesystem::path& dir() const { return dir_; }
    void Write(const std::string& rel, const std::string& content) const;
    void Remove(const std::string& rel) const;

private:
    std::filesystem::path dir_;
};

// While it lives, writing a file past the given size fails as on a full disk, for root too.
class ScopedFileSizeLimit {
public:
    explicit ScopedFileSizeLimit(uint64_t bytes);
    ~ScopedFileSizeLimit();
    ScopedFileSizeLimit(const ScopedFileSizeLimit&) = delete;
    ScopedFileSizeLimit& operator=(const ScopedFileSizeLimit&) = delete;

private:
    uint64_t previousSoft_ = 0;
    void (*previousHandler_)(int) = nullptr;
};

class Harness {
public:
    explicit Harness(HarnessOptions options = {});
    ~Harness();
    Harness(const Harness&) = delete;
    Harness& operator=(const Harness&) = delete;

    platform::Engine& engine() { return app_->engine(); }
    const std::filesystem::path& dataDir() const { return options_.dataDir; }
    const std::string& bootError() const { return bootError_; }
    bool booted() const { return booted_; }

    // Builds a scene now (as at start-up); false with bootError() set.
    bool Boot(const std::string& scene);
    // Loads a scene the way the game does (next frame) and runs that frame.
    void LoadScene(const std::string& scene);
    // Throws the engine away and starts a new one on the same data folder.
    bool Restart(const std::string& scene);

    void Step(int frames = 1);
    void StepSeconds(float seconds);
    void SetFrameDelta(float dt) { options_.frameDelta = dt; }
    float frameDelta() const { return options_.frameDelta; }

    // ---- finding things
    platform::Object* Find(const std::string& path);  // inactive objects too
    template <class T>
    T* Get(const std::string& path) {
        platform::Object* o = Find(path);
        return o ? o->GetComponent<T>() : nullptr;
    }
    const std::string& activeScene() { return engine().activeScene().name(); }

    // ---- acting
    // Presses and releases the pointer on the centre of an interface object, then runs a frame.
    // False when the object does not exist, is not under a canvas or is not visible, and when
    // the press lands on another object than the one named (or the one that takes its presses).
    bool Click(const std::string& path);
    void PointerDown(platform::Vec2 screen, int pointer = 0);
    void PointerMove(platform::Vec2 screen, int pointer = 0);
    void PointerUp(platform::Vec2 screen, int pointer = 0);
    // Down, moves in steps over several frames, up.
    void Drag(platform::Vec2 from, platform::Vec2 to, int steps = 5);
    void SetTouches(const std::vector<platform::Touch>& touches) { platform::InputOf(engine()).SetTouches(touches); }
    platform::Vec2 WorldToScreen(platform::Vec2 world);
    std::optional<platform::Vec2> ScreenCenterOf(const std::string& uiPath);

    // ---- reading back
    platform::Preferences& prefs() { return engine().prefs(); }
    bool FileExists(const std::string& name) const;
    std::optional<std::string> ReadFile(const std::string& name) const;
    void WriteFile(const std::string& name, const std::string& content) const;
    const std::vector<platform::CrashReport>& crashReports() { return engine().crashReporter().reports(); }
    // The platform-service stand-ins: their call counts, outcomes and worker threads.
    platform::PlatformServices& services() { return platform::PlatformServices::Of(engine()); }
    const std::vector<platform::AnalyticsEvent>& analyticsEvents() { return engine().analytics().events(); }
    int CountEvents(const std::string& name);
    // Crash reports whose message contains the text.
    int CountReports(const std::string& containing);

private:
    void MakeApp();
    HarnessOptions options_;
    bool ownsDataDir_ = false;
    std::unique_ptr<platform::App> app_;
    std::string bootError_;
    bool booted_ = false;
};

}  // namespace vf::testing
