#include "platform/core/Engine.h"

#include <algorithm>
#include <cstdlib>
#include <iostream>

#include "platform/core/FieldCodec.h"
#include "platform/core/Registry.h"
#include "platform/input/InputDispatcher.h"
#include "platform/io/Files.h"

namespace platform {

namespace {
Engine* gCurrent = nullptr;

// "Root/Child/Grandchild" under the first root of that name that has the rest of the path.
template <class Roots, class Accept>
Object* FindUnderRoots(const Roots& roots, std::string_view path, Accept&& accept) {
    std::string_view first = path.substr(0, path.find('/'));
    std::string_view rest = first.size() < path.size() ? path.substr(first.size() + 1) : std::string_view{};
    for (Object* r : roots) {
        if (!accept(*r) || r->name != first) continue;
        Transform* t = rest.empty() ? &r->transform() : r->transform().Find(rest);
        if (t) return &t->object();
    }
    return nullptr;
}

void CollectSubtree(Object& root, std::vector<Object*>& out) {
    out.push_back(&root);
    for (Transform* c : root.transform().children()) CollectSubtree(c->object(), out);
}
}  // namespace

void RegisterBuiltinComponents();

Engine::Engine(EngineOptions options) : options_(std::move(options)), resources(options_.resourcesDir) {
    // Engines nest (a test may start a second one); the newest is the current one.
    previous_ = gCurrent;
    gCurrent = this;
    RegisterBuiltinComponents();
    if (options_.seed) random.Seed(*options_.seed);
    systemLanguage = options_.systemLanguage ? *options_.systemLanguage
                                             : DetectSystemLanguage([](const char* n) { return std::getenv(n); });
    activeScene_ = std::make_unique<Scene>("");
    persistentScene_ = std::make_unique<Scene>("DontDestroyOnLoad");
    crashReporter.SetClock(&time.time);
    if (!options_.dataDir.empty()) {
        std::error_code ec;
        std::filesystem::create_directories(options_.dataDir, ec);
        crashReporter.Open(options_.dataDir / "crash-reports.jsonl");
        analytics.Open(options_.dataDir / "analytics.jsonl");
        std::string error;
        if (!prefs.Load(options_.dataDir / "prefs.json", &error)) crashReporter.LogException(error);
    }
}

Engine::~Engine() {
    for (auto* m : moduleOrder_) m->OnEngineShutdown(*this);
    for (auto& r : routines_)
        if (r.handle) r.handle.destroy();
    routines_.clear();
    for (Component* c : components_) c->destroyed_ = true;
    components_.clear();
    objects_.clear();
    owned_.clear();
    modules_.clear();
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

Object* Engine::NewObject(std::string name) {
    owned_.push_back(std::make_unique<Object>(*this, std::move(name)));
    return owned_.back().get();
}

std::vector<Object*> Engine::RootsOf(const Scene* scene) const {
    std::vector<Object*> roots;
    for (Object* o : objects_)
        if (o->scene_ == scene && !o->transform().parent() && !o->freed_) roots.push_back(o);
    return roots;
}

std::vector<Object*> Scene::GetRootObjects() const { return Engine::Current().RootsOf(this); }

void Engine::PutInWorld(Object& root, Scene* scene) {
    std::vector<Object*> tree;
    CollectSubtree(root, tree);
    Transform* p = root.transform().parent();
    root.activeInHierarchy_ = false;
    root.UpdateActiveInHierarchy(p ? p->object().activeInHierarchy() : true);
    for (Object* o : tree) {
        o->inWorld_ = true;
        o->scene_ = scene;
        objects_.push_back(o);
        for (auto& c : o->components_) components_.push_back(c.get());
    }
    for (Object* o : tree)
        if (o->activeInHierarchy() && !o->destroying_) AwakeObject(*o);
}

void Engine::QueueStart(Component& c) {
    if (c.started_ || c.startQueued_) return;
    c.startQueued_ = true;
    pendingStart_.push_back(&c);
}

// Creation and enable calls of one active object's components.
void Engine::AwakeObject(Object& o) {
    for (size_t i = 0; i < o.components_.size(); ++i) {
        if (o.destroying_ || !o.activeInHierarchy()) return;
        Component* c = o.components_[i].get();
        if (c->destroyed_) continue;
        if (!c->awoken_) {
            c->awoken_ = true;
            SafeCall(c, "Awake", [&] { c->Awake(); });
            if (o.destroying_ || !o.activeInHierarchy()) return;
        }
        if (c->enabled_ && !c->enableCalled_) {
            c->enableCalled_ = true;
            SafeCall(c, "OnEnable", [&] { c->OnEnable(); });
        }
        QueueStart(*c);
    }
}

void Engine::OnAttached(Component* c) {
    components_.push_back(c);
    if (c->object().activeInHierarchy() && !c->object().destroying_) {
        c->awoken_ = true;
        SafeCall(c, "Awake", [&] { c->Awake(); });
        if (c->enabled_ && c->object().activeInHierarchy() && !c->enableCalled_) {
            c->enableCalled_ = true;
            SafeCall(c, "OnEnable", [&] { c->OnEnable(); });
        }
        QueueStart(*c);
    }
}

void Engine::OnActiveChanged(Object& root, bool nowActive) {
    std::vector<Object*> tree;
    // Descendants that are inactive themselves did not change.
    std::vector<Object*> stack{&root};
    while (!stack.empty()) {
        Object* o = stack.back();
        stack.pop_back();
        if (o != &root && !o->activeSelf()) continue;
        tree.push_back(o);
        auto& ch = o->transform().children();
        for (auto it = ch.rbegin(); it != ch.rend(); ++it) stack.push_back(&(*it)->object());
    }
    if (nowActive) {
        for (Object* o : tree)
            if (o->activeInHierarchy() && !o->destroying_) AwakeObject(*o);
        return;
    }
    for (Object* o : tree) {
        for (auto& cp : o->components_) {
            Component* c = cp.get();
            if (c->enableCalled_) {
                c->enableCalled_ = false;
                SafeCall(c, "OnDisable", [&] { c->OnDisable(); });
            }
            StopRoutinesOf(c);
        }
    }
}

void Engine::SetComponentEnabled(Component& c, bool e) {
    c.enabled_ = e;
    Object& o = c.object();
    if (!o.inWorld_ || !o.activeInHierarchy() || !c.awoken_ || c.destroyed_) return;
    if (e && !c.enableCalled_) {
        c.enableCalled_ = true;
        SafeCall(&c, "OnEnable", [&] { c.OnEnable(); });
        QueueStart(c);
    } else if (!e && c.enableCalled_) {
        c.enableCalled_ = false;
        SafeCall(&c, "OnDisable", [&] { c.OnDisable(); });
    }
}

Object* Engine::CreateObject(std::string name, Transform* parent) {
    Object* o = NewObject(std::move(name));
    if (parent) o->transform().SetParent(parent, false);
    PutInWorld(*o, parent ? parent->object().scene() : activeScene_.get());
    return o;
}

void Engine::Destroy(Object* obj, float delaySeconds) {
    if (!obj || obj->freed_) return;
    if (delaySeconds > 0) {
        delayedDestroy_.push_back({obj, time.time + delaySeconds});
        return;
    }
    if (obj->destroying_) return;
    std::vector<Object*> tree;
    CollectSubtree(*obj, tree);
    for (Object* o : tree) o->destroying_ = true;
    destroyQueue_.push_back(obj);
}

void Engine::Destroy(Component* component) {
    if (!component || component->destroyed_) return;
    componentDestroyQueue_.push_back(component);
}

void Engine::DontDestroyOnLoad(Object* obj) {
    if (!obj) return;
    Object* root = obj;
    while (root->transform().parent()) root = &root->transform().parent()->object();
    std::vector<Object*> tree;
    CollectSubtree(*root, tree);
    for (Object* o : tree) o->scene_ = persistentScene_.get();
}

bool Engine::IsPersistent(const Object* obj) const { return obj && obj->scene_ == persistentScene_.get(); }

Object* Engine::FindWithTag(std::string_view tag) const {
    for (Object* o : objects_)
        if (!o->freed_ && o->activeInHierarchy() && o->tag == tag) return o;
    return nullptr;
}

void Engine::FindObjectsWithTag(std::string_view tag, std::vector<Object*>& out) const {
    for (Object* o : objects_)
        if (!o->freed_ && o->activeInHierarchy() && o->tag == tag) out.push_back(o);
}

Object* Engine::FindPath(std::string_view path, bool includeInactive) const {
    Object* found = FindUnderRoots(objects_, path, [](const Object& o) { return !o.freed_ && !o.transform().parent(); });
    return found && (includeInactive || found->activeInHierarchy()) ? found : nullptr;
}

Object* Engine::Find(std::string_view nameOrPath) const {
    if (nameOrPath.find('/') != std::string_view::npos) return FindPath(nameOrPath, false);
    for (Object* o : objects_)
        if (!o->freed_ && o->activeInHierarchy() && o->name == nameOrPath) return o;
    return nullptr;
}

// ---------------------------------------------------------------- destruction

void Engine::DestroyComponentNow(Component* c) {
    if (c->destroyed_) return;
    if (c->enableCalled_) {
        c->enableCalled_ = false;
        SafeCall(c, "OnDisable", [&] { c->OnDisable(); });
    }
    if (c->awoken_) SafeCall(c, "OnDestroy", [&] { c->OnDestroy(); });
    c->destroyed_ = true;
    StopRoutinesOf(c);
    componentsDirty_ = true;
}

void Engine::DestroyNow(Object* obj) {
    if (!obj || obj->freed_) return;
    std::vector<Object*> tree;
    CollectSubtree(*obj, tree);
    for (Object* o : tree) {
        o->destroying_ = true;
        for (size_t i = 0; i < o->components_.size(); ++i) DestroyComponentNow(o->components_[i].get());
    }
    obj->transform().DetachFromParent();
    for (Object* o : tree) {
        o->freed_ = true;
        o->activeInHierarchy_ = false;
    }
    componentsDirty_ = true;
}

void Engine::CompactWorld() {
    if (!componentsDirty_) return;
    componentsDirty_ = false;
    PruneDeadRoutines();
    std::erase_if(components_, [](Component* c) { return c->destroyed_; });
    std::erase_if(objects_, [](Object* o) { return o->freed_; });
    for (auto& up : owned_) {
        if (up->freed_ || !up->inWorld_) continue;
        auto& cs = up->components_;
        std::erase_if(cs, [](const std::unique_ptr<Component>& c) { return c->destroyed_; });
    }
    std::erase_if(owned_, [](const std::unique_ptr<Object>& o) { return o->freed_; });
}

void Engine::DiscardBuilt(Object* root) {
    std::vector<Object*> tree;
    CollectSubtree(*root, tree);
    root->transform().DetachFromParent();
    for (Object* o : tree) o->freed_ = true;
    std::erase_if(owned_, [](const std::unique_ptr<Object>& o) { return o->freed_; });
}

void Engine::EndOfFrameDestruction() {
    if (!delayedDestroy_.empty()) {
        for (auto& d : delayedDestroy_)
            if (d.due <= time.time + 1e-9)
                if (Object* o = d.object.get()) Destroy(o);
        std::erase_if(delayedDestroy_, [&](const DelayedDestroy& d) { return d.due <= time.time + 1e-9 || !d.object; });
    }
    // OnDestroy may destroy more; those go in the same frame end.
    for (int rounds = 0; rounds < 16 && (!destroyQueue_.empty() || !componentDestroyQueue_.empty()); ++rounds) {
        auto comps = std::move(componentDestroyQueue_);
        componentDestroyQueue_.clear();
        for (auto& ref : comps)
            if (Component* c = ref.get()) DestroyComponentNow(c);
        auto objs = std::move(destroyQueue_);
        destroyQueue_.clear();
        for (auto& ref : objs)
            if (Object* o = ref.get()) DestroyNow(o);
    }
    CompactWorld();
}

// ---------------------------------------------------------------- routines

RoutineHandle Engine::StartRoutine(Component& owner, Routine routine) {
    Routine::Handle h = routine.Release();
    if (!h) return {};
    if (owner.destroyed_ || !owner.object().activeInHierarchy()) {
        h.destroy();
        crashReporter.LogException("a routine could not be started because '" + owner.object().Path() +
                                   "' is inactive");
        return {};
    }
    uint64_t id = nextRoutineId_++;
    routines_.push_back({id, &owner, h});
    size_t index = routines_.size() - 1;
    routines_[index].running = true;
    ++routineDepth_;
    h.resume();
    --routineDepth_;
    RoutineEntry& r = routines_[index];  // the vector may have grown meanwhile
    r.running = false;
    if (h.done() || r.dead) {
        ReportRoutineError(&owner, h);
        KillRoutine(r);
    }
    return RoutineHandle(id);
}

void Engine::ReportRoutineError(const Component* owner, Routine::Handle h) {
    if (!h.done() || !h.promise().error) return;
    try {
        std::rethrow_exception(h.promise().error);
    } catch (const std::exception& e) {
        ReportCallbackError(owner, "routine", e.what());
    } catch (...) {
        ReportCallbackError(owner, "routine", "unknown exception");
    }
}

void Engine::KillRoutine(RoutineEntry& r) {
    r.dead = true;
    if (!r.running && r.handle) {
        r.handle.destroy();
        r.handle = {};
    }
}

void Engine::StopRoutine(uint64_t id) {
    for (auto& r : routines_)
        if (r.id == id && !r.dead) KillRoutine(r);
}

bool Engine::IsRoutineRunning(uint64_t id) const {
    for (const auto& r : routines_)
        if (r.id == id) return !r.dead;
    return false;
}

bool RoutineHandle::IsRunning() const { return id_ != 0 && Engine::HasCurrent() && Engine::Current().IsRoutineRunning(id_); }

void Engine::StopRoutinesOf(const Component* owner) {
    for (auto& r : routines_)
        if (r.owner == owner && !r.dead) KillRoutine(r);
}

size_t Engine::runningRoutineCount() const {
    return size_t(std::count_if(routines_.begin(), routines_.end(), [](const RoutineEntry& r) { return !r.dead; }));
}

void Engine::PruneDeadRoutines() {
    if (routineDepth_ > 0) return;
    for (auto& r : routines_)
        if (r.dead && !r.running && r.handle) {
            r.handle.destroy();
            r.handle = {};
        }
    std::erase_if(routines_, [](const RoutineEntry& r) { return r.dead && !r.running; });
}

void Engine::ResumeRoutines() {
    size_t n = routines_.size();
    for (size_t i = 0; i < n; ++i) {
        if (routines_[i].dead) continue;
        Component* owner = routines_[i].owner;
        if (owner->destroyed_ || !owner->object().activeInHierarchy()) {
            KillRoutine(routines_[i]);
            continue;
        }
        Routine::Handle h = routines_[i].handle;
        const RoutineWait& w = h.promise().wait;
        if (w.frame >= time.frameCount) continue;
        if (w.kind == RoutineWait::Kind::Seconds && time.time + 1e-6 < w.until) continue;
        routines_[i].running = true;
        ++routineDepth_;
        h.resume();
        --routineDepth_;
        routines_[i].running = false;
        if (h.done() || routines_[i].dead) {
            ReportRoutineError(owner, h);
            KillRoutine(routines_[i]);
        }
    }
    PruneDeadRoutines();
}

void NextFrameAwaiter::await_suspend(Routine::Handle h) const noexcept {
    h.promise().wait = {RoutineWait::Kind::NextFrame, Engine::Current().time.frameCount, 0};
}

void SecondsAwaiter::await_suspend(Routine::Handle h) const noexcept {
    const auto& t = Engine::Current().time;
    h.promise().wait = {RoutineWait::Kind::Seconds, t.frameCount, t.time + seconds};
}

// ---------------------------------------------------------------- frame loop

void Engine::RunStarts() {
    if (pendingStart_.empty()) return;
    auto batch = std::move(pendingStart_);
    pendingStart_.clear();
    for (auto& ref : batch) {
        Component* c = ref.get();
        if (!c || c->destroyed_ || c->started_) continue;
        if (c->object().destroying_) continue;  // removed itself before it ever ran
        if (!c->isActiveAndEnabled()) {
            pendingStart_.push_back(ref);
            continue;
        }
        c->started_ = true;
        c->startQueued_ = false;
        SafeCall(c, "Start", [&] { c->Start(); });
    }
}

void Engine::RunUpdate(void (Component::*fn)()) {
    size_t n = components_.size();
    for (size_t i = 0; i < n; ++i) {
        Component* c = components_[i];
        if (!c->started_ || !c->enabled_ || c->destroyed_ || !c->object_->activeInHierarchy_) continue;
        SafeCall(c, "update", [&] { (c->*fn)(); });
    }
}

void Engine::Frame(float deltaTime) {
    float dt = std::clamp(deltaTime, 0.0f, TimeState::kMaximumDeltaTime);
    time.frameCount++;
    time.deltaTime = dt;
    time.time += dt;

    for (auto* m : moduleOrder_) m->FrameStart(*this);
    ProcessPendingSceneLoad();
    RunStarts();

    time.fixedAccumulator += dt;
    while (time.fixedAccumulator + 1e-9 >= TimeState::kFixedDeltaTime) {
        time.fixedAccumulator -= TimeState::kFixedDeltaTime;
        time.inFixedStep = true;
        RunUpdate(&Component::FixedUpdate);
        for (auto* m : moduleOrder_) m->FixedStep(*this, TimeState::kFixedDeltaTime);
        time.inFixedStep = false;
    }

    DispatchPointerEvents(*this);
    for (auto* m : moduleOrder_) m->BeforeUpdate(*this);
    RunUpdate(&Component::Update);
    ResumeRoutines();
    RunUpdate(&Component::LateUpdate);
    for (auto* m : moduleOrder_) m->LateFrame(*this);
    if (renderHook) renderHook(*this);
    EndOfFrameDestruction();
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
    if (!BuildScene(name, roots, error)) {
        if (errorOut) *errorOut = error;
        return false;
    }
    // The old scene goes at once, except what is kept across loads.
    for (Object* root : RootsOf(activeScene_.get())) DestroyNow(root);
    CompactWorld();
    activeScene_ = std::make_unique<Scene>(name);
    for (Object* root : roots) PutInWorld(*root, activeScene_.get());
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

bool Engine::BuildScene(const std::string& name, std::vector<Object*>& roots, std::string& error) {
    const std::string path = "scenes/" + name;
    const Template* data = resources.Load<Template>(path);
    if (!data) {
        error = resources.lastError().empty() ? "no scene named '" + name + "' (resources/" + path + ".json)"
                                              : resources.lastError();
        return false;
    }
    std::string file = resources.DisplayPath(data->file);
    if (!data->data.is_object() || !data->data.contains("objects") || !data->data["objects"].is_array()) {
        error = file + ": a scene is an object with an \"objects\" array";
        return false;
    }
    LoadContext ctx(file, resources);
    ctx.findObject = [&roots](std::string_view p) { return FindUnderRoots(roots, p, [](const Object&) { return true; }); };
    bool ok = true;
    for (const Json& obj : data->data["objects"]) {
        Object* o = BuildTree(obj, ctx, nullptr, error, 0);
        if (!o) {
            ok = false;
            break;
        }
        roots.push_back(o);
    }
    if (ok) {
        std::string e = ctx.ResolveDeferred();
        if (!e.empty()) {
            error = file + ": " + e;
            ok = false;
        }
    }
    if (!ok) {
        for (Object* r : roots) DiscardBuilt(r);
        roots.clear();
    }
    return ok;
}

Object* Engine::BuildTemplate(const Template& tmpl, std::string& error, int depth) {
    LoadContext ctx(resources.DisplayPath(tmpl.file), resources);
    Object* root = BuildTree(tmpl.data, ctx, nullptr, error, depth);
    if (!root) return nullptr;
    // References inside a template are paths from its root.
    ctx.findObject = [root](std::string_view p) -> Object* {
        if (p.empty() || p == ".") return root;
        Transform* t = root->transform().Find(p);
        return t ? &t->object() : nullptr;
    };
    if (std::string e = ctx.ResolveDeferred(); !e.empty()) {
        error = ctx.file() + ": " + e;
        DiscardBuilt(root);
        return nullptr;
    }
    return root;
}

Object* Engine::Instantiate(const Template& tmpl, const Vec3* position, Transform* parent, std::string* errorOut) {
    std::string error;
    Object* root = BuildTemplate(tmpl, error, 0);
    if (!root) {
        crashReporter.LogException("template '" + tmpl.path + "' could not be instantiated: " + error);
        if (errorOut) *errorOut = error;
        return nullptr;
    }
    if (parent) root->transform().SetParent(parent, false);
    if (position) root->transform().SetPosition(*position);
    PutInWorld(*root, parent ? parent->object().scene() : activeScene_.get());
    return root;
}

std::string LoadContext::ResolveDeferred() {
    for (auto& p : deferred_) {
        std::string e = p.resolve();
        if (!e.empty()) return "object '" + p.object + "': " + e;
    }
    deferred_.clear();
    return {};
}

namespace {
const char* const kObjectMembers[] = {"name", "tag", "active", "position", "scale", "rect", "components", "children", "template"};
const char* const kRectMembers[] = {"anchorMin", "anchorMax", "pivot", "anchoredPosition", "sizeDelta"};

template <size_t N>
bool Allowed(const std::string& key, const char* const (&names)[N]) {
    for (const char* n : names)
        if (key == n) return true;
    return false;
}
}  // namespace

Object* Engine::BuildTree(const Json& data, LoadContext& ctx, Transform* parent, std::string& error, int depth) {
    if (depth > 32) {
        error = ctx.file() + ": objects nest too deeply (a template that contains itself?)";
        return nullptr;
    }
    if (!data.is_object()) {
        error = ctx.file() + ": an object entry is not a JSON object";
        return nullptr;
    }
    Object* o = nullptr;
    if (auto it = data.find("template"); it != data.end()) {
        if (!it->is_string()) {
            error = ctx.file() + ": \"template\" is not a resource path";
            return nullptr;
        }
        const Template* tmpl = resources.Load<Template>(it->get<std::string>());
        if (!tmpl) {
            error = ctx.file() + ": template '" + it->get<std::string>() + "' " +
                    (resources.lastError().empty() ? "does not exist" : resources.lastError());
            return nullptr;
        }
        o = BuildTemplate(*tmpl, error, depth + 1);
        if (!o) return nullptr;
    } else {
        o = NewObject("Object");
    }
    if (parent) o->transform().SetParent(parent, false);
    if (!ApplyObjectData(*o, data, ctx, error, depth)) {
        DiscardBuilt(o);
        return nullptr;
    }
    return o;
}

bool Engine::ApplyObjectData(Object& o, const Json& data, LoadContext& ctx, std::string& error, int depth) {
    auto fail = [&](const std::string& what) {
        error = ctx.file() + ": object '" + o.Path() + "': " + what;
        return false;
    };
    if (auto it = data.find("name"); it != data.end()) {
        if (!it->is_string()) return fail("\"name\" is not a string");
        o.name = it->get<std::string>();
    }
    ctx.currentObject = o.Path();
    for (auto it = data.begin(); it != data.end(); ++it)
        if (!Allowed(it.key(), kObjectMembers)) return fail("unknown member \"" + it.key() + "\"");
    if (auto it = data.find("tag"); it != data.end()) {
        if (!it->is_string()) return fail("\"tag\" is not a string");
        o.tag = it->get<std::string>();
    }
    if (auto it = data.find("active"); it != data.end()) {
        if (!it->is_boolean()) return fail("\"active\" is not true or false");
        o.activeSelf_ = it->get<bool>();
    }
    Transform& t = o.transform();
    if (auto it = data.find("position"); it != data.end())
        if (auto e = FieldCodec<Vec3>::Read(*it, ctx, t.localPosition); !e.empty()) return fail("position: " + e);
    if (auto it = data.find("scale"); it != data.end())
        if (auto e = FieldCodec<Vec3>::Read(*it, ctx, t.localScale); !e.empty()) return fail("scale: " + e);
    if (auto it = data.find("rect"); it != data.end()) {
        if (!it->is_object()) return fail("\"rect\" is not an object");
        t.isRect = true;
        for (auto r = it->begin(); r != it->end(); ++r) {
            if (!Allowed(r.key(), kRectMembers)) return fail("unknown rect member \"" + r.key() + "\"");
            Vec2* target = r.key() == "anchorMin"          ? &t.anchorMin
                           : r.key() == "anchorMax"        ? &t.anchorMax
                           : r.key() == "pivot"            ? &t.pivot
                           : r.key() == "anchoredPosition" ? &t.anchoredPosition
                                                           : &t.sizeDelta;
            if (auto e = FieldCodec<Vec2>::Read(r.value(), ctx, *target); !e.empty()) return fail(r.key() + ": " + e);
        }
    }
    if (auto it = data.find("components"); it != data.end()) {
        if (!it->is_array()) return fail("\"components\" is not an array");
        for (const Json& cd : *it) {
            if (!cd.is_object() || !cd.contains("type") || !cd["type"].is_string())
                return fail("a component entry needs a \"type\"");
            std::string type = cd["type"].get<std::string>();
            const ComponentTypeInfo* info = ComponentRegistry::Get().Find(type);
            if (!info) return fail("unknown component '" + type + "'");
            // A template instance may set fields of a component its template already has.
            Component* c = nullptr;
            for (auto& existing : o.components_)
                if (std::type_index(typeid(*existing)) == info->type) {
                    c = existing.get();
                    break;
                }
            if (!c) c = o.Attach(info->create());
            for (auto f = cd.begin(); f != cd.end(); ++f) {
                if (f.key() == "type") continue;
                if (f.key() == "enabled") {
                    if (!f->is_boolean()) return fail("component '" + type + "': \"enabled\" is not true or false");
                    c->enabled_ = f->get<bool>();
                    continue;
                }
                auto setter = info->fields.find(f.key());
                if (setter == info->fields.end()) return fail("component '" + type + "' has no field '" + f.key() + "'");
                if (auto e = setter->second(*c, f.value(), ctx); !e.empty())
                    return fail("component '" + type + "' field '" + f.key() + "': " + e);
            }
        }
    }
    if (auto it = data.find("children"); it != data.end()) {
        if (!it->is_array()) return fail("\"children\" is not an array");
        for (const Json& cd : *it) {
            if (!BuildTree(cd, ctx, &t, error, depth + 1)) return false;
            ctx.currentObject = o.Path();
        }
    }
    return true;
}

}  // namespace platform
