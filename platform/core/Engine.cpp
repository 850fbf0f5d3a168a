/*
 * Carries an engine from set-up through its frames to shutdown. Frame advances one clock, then
 * drives the modules, the world and the routines in a fixed order, so each pass sees the results
 * of the one before. LoadScene only stores a name; the next Frame loads it ahead of RunStarts and
 * the fixed steps. Object trees are built first and enter a scene through PutInWorld afterwards,
 * which is why a failed build leaves the world's scenes as they were.
 */
#include "platform/core/Engine.h"

#include <algorithm>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <set>

#include "platform/core/Registry.h"
#include "platform/io/Files.h"
#include "platform/io/Template.h"

namespace platform {

namespace {
Engine* gCurrent = nullptr;
}  // namespace

Engine::Engine(EngineOptions options)
    : options_(std::move(options)),
      resources_(options_.resourcesDir),
      routines_(time_, crashReporter_),
      world_(*this, routines_),
      builder_(resources_, world_) {
    // Engines nest (a test may start a second one); the newest is the current one.
    previous_ = gCurrent;
    gCurrent = this;
    if (options_.seed) random_.Seed(*options_.seed);
    systemLanguage_ = options_.systemLanguage ? *options_.systemLanguage
                                             : DetectSystemLanguage([](const char* n) { return std::getenv(n); });
    activeScene_ = std::make_unique<Scene>("");
    persistentScene_ = std::make_unique<Scene>("DontDestroyOnLoad");
    crashReporter_.SetClock(&time_.time);
    resources_.SetRefusalReporter([this](const std::string& why) { crashReporter_.LogException(why); });
    // A template mended this way is built for every unit it makes: each mend is told once.
    builder_.SetReporter([this, told = std::make_shared<std::set<std::string>>()](const std::string& what) {
        // Copies of the callback share one set through the shared_ptr. The set stops growing at
        // 1000 different messages; from then on further mends are not logged.
        if (told->size() < 1000 && told->insert(what).second) crashReporter_.LogException("[Custom Exception] " + what);
    });
    if (!options_.dataDir.empty()) {
        std::error_code ec;
        std::filesystem::create_directories(options_.dataDir, ec);
        // The reporter is opened before the clean-up and the preferences, so that what those two
        // report comes after its file has been set.
        crashReporter_.Open(options_.dataDir / "crash-reports.jsonl");
        analytics_.Open(options_.dataDir / "analytics.jsonl");
        if (int n = files::RemoveLeftoverTemporaries(options_.dataDir); n > 0)
            crashReporter_.LogException("removed " + std::to_string(n) + " temporary file" + (n == 1 ? "" : "s") +
                                        " left by interrupted writes in " + options_.dataDir.string());
        if (auto loaded = prefs_.Load(options_.dataDir / "prefs.json"); !loaded) crashReporter_.LogException(loaded.error());
    }
}

Engine::~Engine() {
    // Modules hear of the shutdown while the objects still exist. The world is cleared before the
    // modules are freed, so code that runs as objects go can still reach a module.
    ForEachModule([&](EngineModule& m) { m.OnEngineShutdown(*this); });
    routines_.Clear();
    world_.Clear();
    modules_.clear();
    moduleOrder_.clear();
    if (gCurrent == this) gCurrent = previous_;
}

Engine& Engine::Current() {
    if (!gCurrent) {
        std::cerr << "fatal: no engine is running\n";
        std::abort();
    }
    return *gCurrent;
}

bool Engine::HasCurrent() { return gCurrent != nullptr; }

void Engine::ReportCallbackError(const Component* c, const char* what, const char* message) {
    platform::ReportCallbackError(crashReporter_, c, what, message);
}

// ---------------------------------------------------------------- objects

Object* Engine::CreateObject(std::string name, Transform* parent) {
    Object* o = world_.NewObject(std::move(name));
    // The parent is set before PutInWorld, so the object is already in its place in the tree when
    // the world takes it in. A child joins its parent's scene, which may be the persistent one,
    // not the active one.
    if (parent) o->transform().SetParent(parent, false);
    world_.PutInWorld(*o, parent ? parent->object().scene() : activeScene_.get());
    return o;
}

Result<Object*> Engine::Instantiate(const Template& tmpl, const Vec3* position, Transform* parent) {
    auto built = builder_.BuildTemplate(tmpl);
    if (!built) return built;
    Object* root = *built;
    if (parent) root->transform().SetParent(parent, false);
    // Set after the parent, because attaching comes first and the position asked for must be the
    // last word.
    if (position) root->transform().SetPosition(*position);
    world_.PutInWorld(*root, parent ? parent->object().scene() : activeScene_.get());
    return root;
}

void Engine::DontDestroyOnLoad(Object* obj) {
    if (!obj) return;
    // Whole trees are kept, not single children: a call on a child climbs to its topmost ancestor
    // and moves that.
    Object* root = obj;
    while (root->transform().parent()) root = &root->transform().parent()->object();
    world_.MoveToScene(*root, persistentScene_.get());
}

bool Engine::IsPersistent(const Object* obj) const { return obj && obj->scene() == persistentScene_.get(); }

// ---------------------------------------------------------------- frame loop

void Engine::Frame(float deltaTime) {
    // A negative delta counts as 0, so the clock never runs backwards.
    float dt = std::clamp(deltaTime, 0.0f, TimeState::kMaximumDeltaTime);
    time_.frameCount++;
    time_.deltaTime = dt;
    time_.time += dt;

    ForEachModule([&](EngineModule& m) { m.FrameStart(*this); });
    ProcessPendingSceneLoad();
    world_.RunStarts();

    // Time left over carries into the next frame. With 0.01 left and a delta of 0.05, the sum 0.06
    // gives three steps; a delta of 0.01 alone gives none. The small tolerance lets a step run
    // when rounding leaves the sum a hair short.
    time_.fixedAccumulator += dt;
    while (time_.fixedAccumulator + 1e-9 >= TimeState::kFixedDeltaTime) {
        time_.fixedAccumulator -= TimeState::kFixedDeltaTime;
        time_.inFixedStep = true;
        world_.RunUpdate(&Component::FixedUpdate);
        ForEachModule([&](EngineModule& m) { m.FixedStep(*this, TimeState::kFixedDeltaTime); });
        time_.inFixedStep = false;
    }

    ForEachModule([&](EngineModule& m) { m.BeforeUpdate(*this); });
    time_.inUpdate = true;
    world_.RunUpdate(&Component::Update);
    time_.inUpdate = false;
    routines_.ResumeAll();
    world_.RunUpdate(&Component::LateUpdate);
    ForEachModule([&](EngineModule& m) { m.LateFrame(*this); });
    if (renderHook_) renderHook_(*this);
    world_.EndOfFrame(time_.time);
}

// ---------------------------------------------------------------- scenes

int Engine::AddSceneLoadedHandler(SceneLoadedHandler handler) {
    int id = nextHandlerId_++;
    sceneLoadedHandlers_.emplace_back(id, std::move(handler));
    return id;
}

void Engine::RemoveSceneLoadedHandler(int id) {
    std::erase_if(sceneLoadedHandlers_, [id](const auto& p) { return p.first == id; });
}

void Engine::ProcessPendingSceneLoad() {
    if (!pendingScene_) return;
    std::string name = std::move(*pendingScene_);
    // Cleared before the load, so that a scene-loaded handler calling LoadScene queues the next
    // scene instead of having its request wiped.
    pendingScene_.reset();
    if (auto loaded = LoadSceneNow(name); !loaded)
        crashReporter_.LogException("scene '" + name + "' could not be loaded: " + loaded.error());
}

Status Engine::LoadSceneNow(const std::string& name) {
    // Built before anything is destroyed: on failure the old scene stays active.
    auto built = builder_.BuildScene(name);
    if (!built) return Status::FailAs(built);
    const std::vector<Object*>& roots = *built;
    crashReporter_.ForgetReportedOnce();
    // The old scene goes at once, except what is kept across loads.
    for (Object* root : world_.RootsOf(activeScene_.get())) world_.DestroyNow(root);
    world_.Compact();
    // This frees the old Scene, to which its objects point, so they had to be destroyed first.
    activeScene_ = std::make_unique<Scene>(name);
    for (Object* root : roots) world_.PutInWorld(*root, activeScene_.get());
    // Handlers may add or remove handlers while they run, so the loop walks a copy. One removed
    // during the loop is still called this time.
    auto handlers = sceneLoadedHandlers_;
    for (auto& [id, h] : handlers) {
        try {
            h(*activeScene_, LoadSceneMode::Single);
        } catch (const std::exception& e) {
            ReportCallbackError(nullptr, "scene-loaded handler", e.what());
        }
    }
    return {};
}

}  // namespace platform
