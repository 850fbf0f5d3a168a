#pragma once
// The engine: owns the object world, the routine scheduler and the scene builder, keeps the
// frame order, and holds the services every part reaches (time, randomness, preferences,
// resources, crash reports, analytics). Subsystems above the core (input, physics, audio, ...)
// take part in the frame as EngineModules. Game code reaches all this through the static entry
// points of platform/EntryPoints.h.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/EngineModule.h"
#include "platform/core/Guard.h"
#include "platform/core/Object.h"
#include "platform/core/ObjectWorld.h"
#include "platform/core/Random.h"
#include "platform/core/Routine.h"
#include "platform/core/RoutineScheduler.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneBuilder.h"
#include "platform/io/Preferences.h"
#include "platform/io/Resources.h"
#include "platform/io/SystemLanguage.h"
#include "platform/log/Analytics.h"
#include "platform/log/CrashReporter.h"

namespace platform {

struct EngineOptions {
    std::filesystem::path dataDir;       // persistent data folder (created when missing)
    std::filesystem::path resourcesDir;  // the resources/ folder
    std::optional<uint64_t> seed;        // none: unseeded randomness
    std::optional<SystemLanguage> systemLanguage;  // none: from the environment
    int screenWidth = 1280;
    int screenHeight = 720;
};

struct TimeState {
    float deltaTime = 0;
    double time = 0;
    static constexpr float kFixedDeltaTime = 0.02f;
    // A long stall (a debugger, a slow disk) is not allowed to turn into a burst of physics steps.
    static constexpr float kMaximumDeltaTime = 1.0f / 3.0f;
    int64_t frameCount = 0;
    double fixedAccumulator = 0;
    bool inFixedStep = false;
    // During the Update pass: objects moved by physics hold still until the next fixed step.
    bool inUpdate = false;
};

class Engine {
public:
    explicit Engine(EngineOptions options);
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    static Engine& Current();
    static bool HasCurrent();

    const EngineOptions& options() const { return options_; }
    const std::filesystem::path& dataPath() const { return options_.dataDir; }
    SystemLanguage systemLanguage() const { return systemLanguage_; }
    Vec2 screenSize() const { return {float(options_.screenWidth), float(options_.screenHeight)}; }
    void SetScreenSize(int w, int h) { options_.screenWidth = w, options_.screenHeight = h; }

    // ---- the services every part reaches
    // The frame clock (the engine advances it).
    const TimeState& time() const { return time_; }
    // The same clock, writable: tests and benchmarks that drive one part by hand set it here.
    TimeState& testClock() { return time_; }
    RandomSource& random() { return random_; }
    Preferences& prefs() { return prefs_; }
    Resources& resources() { return resources_; }
    CrashReporter& crashReporter() { return crashReporter_; }
    AnalyticsLogger& analytics() { return analytics_; }

    // ---- the parts: objects and their lookups, routines, object trees from data
    ObjectWorld& world() { return world_; }
    const ObjectWorld& world() const { return world_; }
    RoutineScheduler& routines() { return routines_; }
    SceneBuilder& sceneBuilder() { return builder_; }

    // ---- scenes
    // Takes effect at the start of the next frame.
    void LoadScene(std::string name) { pendingScene_ = std::move(name); }
    // Builds and activates a scene now (boot); a failure names the file and object.
    Status LoadSceneNow(const std::string& name);
    const Scene& activeScene() const { return *activeScene_; }
    bool hasPendingSceneLoad() const { return pendingScene_.has_value(); }
    using SceneLoadedHandler = std::function<void(const Scene&, LoadSceneMode)>;
    int AddSceneLoadedHandler(SceneLoadedHandler handler);
    void RemoveSceneLoadedHandler(int id);

    // ---- objects in scenes (look them up in world(), run routines through routines())
    Object* CreateObject(std::string name, Transform* parent = nullptr);
    // Builds a template's object tree under parent (at position, when given) and runs the
    // creation calls of its active objects before returning; the reason on bad data (reporting
    // it is the caller's: Object::Instantiate does).
    Result<Object*> Instantiate(const Template& tmpl, const Vec3* position, Transform* parent);
    // The object goes at the end of the frame (or the first frame end after delay seconds).
    void Destroy(Object* obj, float delaySeconds = 0) { world_.Destroy(obj, delaySeconds, time_.time); }
    void Destroy(Component* component) { world_.Destroy(component); }
    void DontDestroyOnLoad(Object* obj);
    bool IsPersistent(const Object* obj) const;

    // ---- modules
    // A module the App has installed (a missing one is a fault of the set-up, not of data).
    template <class M>
    M& Module() const {
        M* m = GetModule<M>();
        if (!m) throw std::logic_error(std::string("engine module not installed: ") + typeid(M).name());
        return *m;
    }
    template <class M>
    M* GetModule() const {
        auto it = modules_.find(std::type_index(typeid(M)));
        return it == modules_.end() ? nullptr : static_cast<M*>(it->second.get());
    }
    template <class M>
    M* AddModule(std::unique_ptr<M> m) {
        M* raw = m.get();
        moduleOrder_.push_back(raw);
        modules_[std::type_index(typeid(M))] = std::move(m);
        return raw;
    }

    // ---- frame loop
    // One frame: module frame start, pending scene load, starts, fixed steps, the modules'
    // before-update (pointer input), Update, routines, LateUpdate, drawing (through the render
    // hook), end-of-frame destruction.
    void Frame(float deltaTime);
    // Draws the frame, after LateUpdate and before its destructions (the desktop backend's).
    using RenderHook = std::function<void(Engine&)>;
    void SetRenderHook(RenderHook hook) { renderHook_ = std::move(hook); }
    const RenderHook& renderHook() const { return renderHook_; }
    // Ends the run after this frame; a non-zero status marks a fatal fault.
    void RequestQuit(int exitStatus = 0) {
        quitRequested_ = true;
        if (exitStatus != 0) exitStatus_ = exitStatus;
    }
    bool quitRequested() const { return quitRequested_; }
    int exitStatus() const { return exitStatus_; }

    // Runs a callback of game code; an exception is reported and the frame goes on.
    template <class F>
    void SafeCall(const Component* c, const char* what, F&& f) {
        Guard(f, [&](const char* message) { ReportCallbackError(c, what, message ? message : "unknown exception"); });
    }
    // Reports an exception that escaped a callback of c (none: of the engine itself).
    void ReportCallbackError(const Component* c, const char* what, const char* message);

private:
    void ProcessPendingSceneLoad();
    template <class F>
    void ForEachModule(F&& f) {
        // By index: a module may add another one from a hook.
        for (size_t i = 0; i < moduleOrder_.size(); ++i) f(*moduleOrder_[i]);
    }

    // Declared in the order they are built: the resources take the options' folder.
    EngineOptions options_;
    SystemLanguage systemLanguage_ = SystemLanguage::English;
    TimeState time_;
    RandomSource random_;
    Preferences prefs_;
    Resources resources_;
    CrashReporter crashReporter_;
    AnalyticsLogger analytics_;
    RenderHook renderHook_;

    RoutineScheduler routines_;
    ObjectWorld world_;
    SceneBuilder builder_;

    std::unique_ptr<Scene> activeScene_;
    std::unique_ptr<Scene> persistentScene_;
    std::optional<std::string> pendingScene_;
    std::vector<std::pair<int, SceneLoadedHandler>> sceneLoadedHandlers_;
    int nextHandlerId_ = 1;

    std::unordered_map<std::type_index, std::unique_ptr<EngineModule>> modules_;
    std::vector<EngineModule*> moduleOrder_;
    bool quitRequested_ = false;
    int exitStatus_ = 0;
    Engine* previous_ = nullptr;
};

}  // namespace platform
