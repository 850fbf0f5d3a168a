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
      resources(options_.resourcesDir),
      routines_(*this),
      world_(*this, routines_),
      builder_(resources, world_) {
    // Engines nest (a test may start a second one); the newest is the current one.
    previous_ = gCurrent;
    gCurrent = this;
    if (options_.seed) random.Seed(*options_.seed);
    systemLanguage = options_.systemLanguage ? *options_.systemLanguage
                                             : DetectSystemLanguage([](const char* n) { return std::getenv(n); });
    activeScene_ = std::make_unique<Scene>("");
    persistentScene_ = std::make_unique<Scene>("DontDestroyOnLoad");
    crashReporter.SetClock(&time.time);
    resources.SetRefusalReporter([this](const std::string& why) { crashReporter.LogException(why); });
    // A template mended this way is built for every unit it makes: each mend is told once.
    builder_.SetReporter([this, told = std::make_shared<std::set<std::string>>()](const std::string& what) {
        if (told->size() < 1000 && told->insert(what).second) crashReporter.LogException("[Custom Exception] " + what);
    });
    if (!options_.dataDir.empty()) {
        std::error_code ec;
        std::filesystem::create_directories(options_.dataDir, ec);
        crashReporter.Open(options_.dataDir / "crash-reports.jsonl");
        analytics.Open(options_.dataDir / "analytics.jsonl");
        if (int n = files::RemoveLeftoverTemporaries(options_.dataDir); n > 0)
            crashReporter.LogException("removed " + std::to_string(n) + " temporary file" + (n == 1 ? "" : "s") +
                                       " left by interrupted writes in " + options_.dataDir.string());
        std::string error;
        if (!prefs.Load(options_.dataDir / "prefs.json", &error)) crashReporter.LogException(error);
    }
}

Engine::~Engine() {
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
    std::string where;
    if (c && c->object_) {
        const auto* info = ComponentRegistry::Get().FindFor(*c);
        where = " in " + (info ? info->name : std::string("component")) + " of '" + c->object_->Path() + "'";
    }
    crashReporter.Report(std::string(what) + where + ": " + message, crashReporter.uncaughtExceptionsFatal());
}

// ---------------------------------------------------------------- objects

Object* Engine::CreateObject(std::string name, Transform* parent) {
    Object* o = world_.NewObject(std::move(name));
    if (parent) o->transform().SetParent(parent, false);
    world_.PutInWorld(*o, parent ? parent->object().scene() : activeScene_.get());
    return o;
}

Object* Engine::Instantiate(const Template& tmpl, const Vec3* position, Transform* parent, std::string* errorOut) {
    std::string error;
    Object* root = builder_.BuildTemplate(tmpl, error);
    if (!root) {
        crashReporter.LogException("template '" + tmpl.path + "' could not be instantiated: " + error);
        if (errorOut) *errorOut = error;
        return nullptr;
    }
    if (parent) root->transform().SetParent(parent, false);
    if (position) root->transform().SetPosition(*position);
    world_.PutInWorld(*root, parent ? parent->object().scene() : activeScene_.get());
    return root;
}

void Engine::DontDestroyOnLoad(Object* obj) {
    if (!obj) return;
    Object* root = obj;
    while (root->transform().parent()) root = &root->transform().parent()->object();
    world_.MoveToScene(*root, persistentScene_.get());
}

bool Engine::IsPersistent(const Object* obj) const { return obj && obj->scene() == persistentScene_.get(); }

std::vector<Object*> Scene::GetRootObjects() const { return Engine::Current().RootsOf(this); }

// ---------------------------------------------------------------- frame loop

void Engine::Frame(float deltaTime) {
    float dt = std::clamp(deltaTime, 0.0f, TimeState::kMaximumDeltaTime);
    time.frameCount++;
    time.deltaTime = dt;
    time.time += dt;

    ForEachModule([&](EngineModule& m) { m.FrameStart(*this); });
    ProcessPendingSceneLoad();
    world_.RunStarts();

    time.fixedAccumulator += dt;
    while (time.fixedAccumulator + 1e-9 >= TimeState::kFixedDeltaTime) {
        time.fixedAccumulator -= TimeState::kFixedDeltaTime;
        time.inFixedStep = true;
        world_.RunUpdate(&Component::FixedUpdate);
        ForEachModule([&](EngineModule& m) { m.FixedStep(*this, TimeState::kFixedDeltaTime); });
        time.inFixedStep = false;
    }

    ForEachModule([&](EngineModule& m) { m.BeforeUpdate(*this); });
    time.inUpdate = true;
    world_.RunUpdate(&Component::Update);
    time.inUpdate = false;
    routines_.ResumeAll();
    world_.RunUpdate(&Component::LateUpdate);
    ForEachModule([&](EngineModule& m) { m.LateFrame(*this); });
    if (renderHook) renderHook(*this);
    world_.EndOfFrame(time.time);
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
    pendingScene_.reset();
    std::string error;
    if (!LoadSceneNow(name, &error)) crashReporter.LogException("scene '" + name + "' could not be loaded: " + error);
}

bool Engine::LoadSceneNow(const std::string& name, std::string* errorOut) {
    std::vector<Object*> roots;
    std::string error;
    if (!builder_.BuildScene(name, roots, error)) {
        if (errorOut) *errorOut = error;
        return false;
    }
    crashReporter.ForgetReportedOnce();
    // The old scene goes at once, except what is kept across loads.
    for (Object* root : RootsOf(activeScene_.get())) world_.DestroyNow(root);
    world_.Compact();
    activeScene_ = std::make_unique<Scene>(name);
    for (Object* root : roots) world_.PutInWorld(*root, activeScene_.get());
    auto handlers = sceneLoadedHandlers_;
    for (auto& [id, h] : handlers) {
        try {
            h(*activeScene_, LoadSceneMode::Single);
        } catch (const std::exception& e) {
            ReportCallbackError(nullptr, "scene-loaded handler", e.what());
        }
    }
    return true;
}

}  // namespace platform
