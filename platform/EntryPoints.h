#pragma once
// The static entry points of game code, each on the current engine: frame time, scenes, the
// application, the screen, resources, randomness, preferences, crash reports and analytics.
// They sit above the core and its services so that neither needs to know the Engine; the
// subsystems' own entry points live with them (Input in input/Input.h, AudioListener in
// audio/AudioSystem.h).
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "platform/core/Engine.h"

namespace platform {

struct Time {
    static float deltaTime() { return Engine::Current().time().deltaTime; }
    static float time() { return float(Engine::Current().time().time); }
    static float fixedDeltaTime() { return TimeState::kFixedDeltaTime; }
    static int64_t frameCount() { return Engine::Current().time().frameCount; }
    static bool inUpdate() { return Engine::Current().time().inUpdate; }
};

struct SceneManager {
    static void LoadScene(const std::string& name) { Engine::Current().LoadScene(name); }
    static const Scene& GetActiveScene() { return Engine::Current().activeScene(); }
    static int AddSceneLoaded(Engine::SceneLoadedHandler h) { return Engine::Current().AddSceneLoadedHandler(std::move(h)); }
    static void RemoveSceneLoaded(int id) { Engine::Current().RemoveSceneLoadedHandler(id); }
};

struct Application {
    static void Quit() { Engine::Current().RequestQuit(); }
    static std::filesystem::path persistentDataPath() { return Engine::Current().dataPath(); }
    static SystemLanguage systemLanguage() { return Engine::Current().systemLanguage(); }
};

struct Screen {
    static int width() { return Engine::Current().options().screenWidth; }
    static int height() { return Engine::Current().options().screenHeight; }
};

// Assets by resource path from the current engine's resources (see Resources::Load).
struct ResourceLoader {
    // None when the asset cannot be had (a refused path is reported).
    template <class T>
    static const T* Load(std::string_view path) {
        return Engine::Current().resources().Load<T>(path).valueOr(nullptr);
    }
    // The asset, or why there is none.
    template <class T>
    static Result<const T*> TryLoad(std::string_view path) {
        return Engine::Current().resources().Load<T>(path);
    }
};

// The current engine's source of randomness.
struct Random {
    static float Range(float min, float max);
    static int Range(int min, int max);
    static float value();
    static Vec2 insideUnitCircle();
};

// The current engine's preferences store.
struct Prefs {
    static bool HasKey(std::string_view key);
    static bool HasInt(std::string_view key);
    static bool HasString(std::string_view key);
    static int GetInt(std::string_view key, int defaultValue = 0);
    static std::string GetString(std::string_view key, const std::string& defaultValue = "");
    static void SetInt(std::string_view key, int value);
    static void SetString(std::string_view key, const std::string& value);
    static void DeleteKey(std::string_view key);
    // Writes the store to disk; a failure is reported to the crash reporter.
    static void Save();
};

// The current engine's crash reporter.
struct CrashReports {
    static void LogException(const std::string& message);
    // "[Custom Exception] <what>: <why>" as a non-fatal report (see CustomException.h).
    static void Report(std::string_view what, std::string_view why = {});
    // The same, the first time it comes since the last scene load.
    static void ReportOnce(std::string_view what, std::string_view why = {});
    static void SetReportUncaughtExceptionsAsFatal(bool v);
};

// The current engine's analytics log.
struct Analytics {
    static void LogEvent(const std::string& name, AnalyticsParams params = {});
};

}  // namespace platform
