#pragma once
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/EngineModule.h"
#include "platform/core/Object.h"
#include "platform/core/Random.h"
#include "platform/core/Routine.h"
#include "platform/core/Scene.h"
#include "platform/input/Input.h"
#include "platform/io/Preferences.h"
#include "platform/io/Resources.h"
#include "platform/io/SystemLanguage.h"
#include "platform/services/Analytics.h"
#include "platform/services/CrashReporter.h"
#include "platform/services/ServiceOutcomes.h"

namespace platform {

struct EngineOptions {
    std::filesystem::path dataDir;       // persistent data folder (created when missing)
    std::filesystem::path resourcesDir;  // the resources/ folder
    std::optional<uint64_t> seed;        // none: unseeded randomness
    std::optional<SystemLanguage> systemLanguage;  // none: from the environment
    int screenWidth = 1280;
    int screenHeight = 720;
    ServiceOutcomes services;  // what the local platform-service stand-ins answer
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
};

class Engine {
    EngineOptions options_;

public:
    explicit Engine(EngineOptions options);
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    static Engine& Current();
    static bool HasCurrent();

    const EngineOptions& options() const { return options_; }
    const std::filesystem::path& dataPath() const { return options_.dataDir; }
    SystemLanguage systemLanguage = SystemLanguage::English;
    Vec2 screenSize() const { return {float(options_.screenWidth), float(options_.screenHeight)}; }
    void SetScreenSize(int w, int h) { options_.screenWidth = w, options_.screenHeight = h; }

    TimeState time;
    RandomSource random;
    Preferences prefs;
    Resources resources;
    CrashReporter crashReporter;
    AnalyticsLogger analytics;
    InputState input;

    // ---- scenes
    // Takes effect at the start of the next frame.
    void LoadScene(std::string name) { pendingScene_ = std::move(name); }
    // Builds and activates a scene now (boot); false with a message naming the file and object.
    bool LoadSceneNow(const std::string& name, std::string* error = nullptr);
    const Scene& activeScene() const { return *activeScene_; }
    bool hasPendingSceneLoad() const { return pendingScene_.has_value(); }
    using SceneLoadedHandler = std::function<void(const Scene&, LoadSceneMode)>;
    int AddSceneLoadedHandler(SceneLoadedHandler handler);
    void RemoveSceneLoadedHandler(int id);

    // ---- objects
    Object* CreateObject(std::string name, Transform* parent = nullptr);
    // Builds a template's object tree under parent (at position, when given) and runs the
    // creation calls of its active objects before returning. None with a report on bad data.
    Object* Instantiate(const Template& tmpl, const Vec3* position, Transform* parent, std::string* error = nullptr);
    // The object goes at the end of the frame (or the first frame end after delay seconds).
    void Destroy(Object* obj, float delaySeconds = 0);
    void Destroy(Component* component);
    void DontDestroyOnLoad(Object* obj);
    bool IsPersistent(const Object* obj) const;
    const std::vector<Object*>& objects() const { return objects_; }
    Object* FindWithTag(std::string_view tag) const;
    void FindObjectsWithTag(std::string_view tag, std::vector<Object*>& out) const;
    Object* Find(std::string_view nameOrPath) const;
    Object* FindPath(std::string_view path, bool includeInactive = true) const;
    // Every component of a kind in all loaded scenes, active or inactive when asked.
    template <class T>
    void FindObjectsOfType(std::vector<T*>& out, bool includeInactive = false) const {
        for (Component* c : components_)
            if (auto* t = dynamic_cast<T*>(c))
                if (!c->destroyed_ && (includeInactive || c->object().activeInHierarchy())) out.push_back(t);
    }
    template <class T>
    T* FindObjectOfType(bool includeInactive = false) const {
        std::vector<T*> all;
        FindObjectsOfType(all, includeInactive);
        return all.empty() ? nullptr : all.front();
    }

    // ---- routines
    RoutineHandle StartRoutine(Component& owner, Routine routine);
    void StopRoutine(uint64_t id);
    bool IsRoutineRunning(uint64_t id) const;
    void StopRoutinesOf(const Component* owner);
    size_t runningRoutineCount() const;

    // ---- modules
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
    // One frame: pending scene load, starts, fixed steps, input, Update, routines, LateUpdate,
    // drawing (through the render hook), end-of-frame destruction.
    void Frame(float deltaTime);
    std::function<void(Engine&)> renderHook;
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
        try {
            f();
        } catch (const std::exception& e) {
            ReportCallbackError(c, what, e.what());
        } catch (...) {
            ReportCallbackError(c, what, "unknown exception");
        }
    }

    // Internal: used by Object and Component.
    void OnAttached(Component* c);
    void OnActiveChanged(Object& root, bool nowActive);
    void SetComponentEnabled(Component& c, bool enabled);

private:
    struct RoutineEntry {
        uint64_t id;
        Component* owner;
        Routine::Handle handle;
        bool dead = false;
        bool running = false;
    };
    struct DelayedDestroy {
        Ref<Object> object;
        double due;
    };

    void ReportCallbackError(const Component* c, const char* what, const char* message);
    void ProcessPendingSceneLoad();
    void RunStarts();
    void RunUpdate(void (Component::*fn)());
    void ResumeRoutines();
    void EndOfFrameDestruction();
    void DestroyNow(Object* obj);
    void DestroyComponentNow(Component* c);
    void CompactWorld();
    void DiscardBuilt(Object* root);
    void AwakeObject(Object& o);
    void QueueStart(Component& c);
    void PutInWorld(Object& root, Scene* scene);
    void ReportRoutineError(const Component* owner, Routine::Handle h);
    void KillRoutine(RoutineEntry& r);
    void PruneDeadRoutines();
    Object* NewObject(std::string name);
    Object* BuildTree(const Json& data, class LoadContext& ctx, Transform* parent, std::string& error, int depth);
    // A template's object tree with its references resolved; none (error says why) on bad data.
    Object* BuildTemplate(const Template& tmpl, std::string& error, int depth);
    bool ApplyObjectData(Object& o, const Json& data, LoadContext& ctx, std::string& error, int depth);
    bool BuildScene(const std::string& name, std::vector<Object*>& roots, std::string& error);

    std::unique_ptr<Scene> activeScene_;
    std::unique_ptr<Scene> persistentScene_;
    std::optional<std::string> pendingScene_;
    std::vector<std::pair<int, SceneLoadedHandler>> sceneLoadedHandlers_;
    int nextHandlerId_ = 1;

    std::vector<std::unique_ptr<Object>> owned_;  // every object, built or in the world
    std::vector<Object*> objects_;                // objects in the world, creation order
  public:
    // Root objects of a scene, in scene order.
    std::vector<Object*> RootsOf(const Scene* scene) const;
  private:
    std::vector<Component*> components_;          // components of objects in the world
    std::vector<Ref<Component>> pendingStart_;
    std::vector<Ref<Object>> destroyQueue_;
    std::vector<Ref<Component>> componentDestroyQueue_;
    std::vector<DelayedDestroy> delayedDestroy_;
    bool componentsDirty_ = false;

    std::vector<RoutineEntry> routines_;
    uint64_t nextRoutineId_ = 1;
    int routineDepth_ = 0;

    std::unordered_map<std::type_index, std::unique_ptr<EngineModule>> modules_;
    std::vector<EngineModule*> moduleOrder_;
    bool quitRequested_ = false;
    int exitStatus_ = 0;
    Engine* previous_ = nullptr;
};

// ---- game-facing entry points on the current engine

struct Time {
    static float deltaTime() { return Engine::Current().time.deltaTime; }
    static float time() { return float(Engine::Current().time.time); }
    static float fixedDeltaTime() { return TimeState::kFixedDeltaTime; }
    static int64_t frameCount() { return Engine::Current().time.frameCount; }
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
    static SystemLanguage systemLanguage() { return Engine::Current().systemLanguage; }
};

struct Screen {
    static int width() { return Engine::Current().options().screenWidth; }
    static int height() { return Engine::Current().options().screenHeight; }
};

template <class T>
const T* ResourceLoader::Load(std::string_view path) {
    return Engine::Current().resources.Load<T>(path);
}

}  // namespace platform
