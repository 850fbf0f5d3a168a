/*
 * Runs the game inside a test process on a headless backend, in temporary folders that are removed
 * afterwards. MakeApp builds the App from the stored options, Boot puts a scene in it, and from
 * then on time passes only through Step, which the scene loading, click and drag helpers also use.
 * Pointer calls merely queue input, so a test sees their effect after the next Step. Two further
 * classes let a test alter a copy of the resources or make large writes fail, and both undo this
 * in their destructors.
 */
#include "harness/Harness.h"

#include <atomic>
#include <csignal>
#include <fstream>
#include <sys/resource.h>
#include <unistd.h>

#include "platform/anim/AnimComponents.h"
#include "platform/input/InputDispatcher.h"
#include "platform/io/Files.h"
#include "platform/render/Camera.h"
#include "platform/ui/Canvas.h"

namespace vf::testing {

namespace fs = std::filesystem;

std::filesystem::path FixtureResources() { return VF_TEST_FIXTURES; }

GameResourceCopy::GameResourceCopy(const std::string& label) {
    static std::atomic<int> counter{0};
    // The process id separates test processes running at once, the counter separates copies within
    // one process.
    dir_ = fs::temp_directory_path() /
           ("vf-" + label + "-res-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    // An ended process with the same id may have left this folder behind, and the plain copy below
    // fails on files that already exist.
    fs::remove_all(dir_);
    fs::copy(VF_TEST_RESOURCES, dir_, fs::copy_options::recursive);
    // Must come second: overwrite_existing lets a fixture replace the resource of the same name,
    // while the other resources stay.
    fs::copy(FixtureResources() / "game", dir_, fs::copy_options::recursive | fs::copy_options::overwrite_existing);
}

GameResourceCopy::~GameResourceCopy() {
    // With an error code remove_all reports failure without throwing; an exception leaving a
    // destructor would end the test program.
    std::error_code ec;
    fs::remove_all(dir_, ec);
}

void GameResourceCopy::Write(const std::string& rel, const std::string& content) const {
    std::ofstream(dir_ / rel, std::ios::binary | std::ios::trunc) << content;
}

void GameResourceCopy::Remove(const std::string& rel) const { fs::remove(dir_ / rel); }

ScopedFileSizeLimit::ScopedFileSizeLimit(uint64_t bytes) {
    // Past the limit the kernel also sends SIGXFSZ, which would end the test.
    previousHandler_ = std::signal(SIGXFSZ, SIG_IGN);
    rlimit r{};
    ::getrlimit(RLIMIT_FSIZE, &r);
    // Only the soft limit is changed. The hard limit stays, so the destructor may raise the soft
    // one again without privileges. The limit holds for the whole process, so nested objects must
    // go in reverse order.
    previousSoft_ = r.rlim_cur;
    r.rlim_cur = rlim_t(bytes);
    ::setrlimit(RLIMIT_FSIZE, &r);
}

ScopedFileSizeLimit::~ScopedFileSizeLimit() {
    rlimit r{};
    ::getrlimit(RLIMIT_FSIZE, &r);
    r.rlim_cur = rlim_t(previousSoft_);
    ::setrlimit(RLIMIT_FSIZE, &r);
    // Restored after the limit, so that no write in between can meet the low limit with the signal
    // active again.
    std::signal(SIGXFSZ, previousHandler_);
}

Harness::Harness(HarnessOptions options) : options_(std::move(options)) {
    if (options_.dataDir.empty()) {
        static std::atomic<int> counter{0};
        options_.dataDir = fs::temp_directory_path() /
                           ("vf-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        fs::remove_all(options_.dataDir);
        ownsDataDir_ = true;
    }
    MakeApp();
    // The result is not returned here; booted() and bootError() hold it.
    if (!options_.scene.empty()) Boot(options_.scene);
}

Harness::~Harness() {
    // The app goes before the data folder it was given; left to the member destructors, it would
    // outlive the folder.
    app_.reset();
    if (ownsDataDir_) {
        std::error_code ec;
        fs::remove_all(options_.dataDir, ec);
    }
}

void Harness::MakeApp() {
    // Ends the old app first; assigning alone would build the new one while the old still has the
    // same data folder. Pointers into the old engine are invalid from here on.
    app_.reset();
    platform::EngineOptions eo;
    eo.dataDir = options_.dataDir;
    eo.resourcesDir = options_.resourcesDir;
    eo.seed = options_.seed;
    eo.systemLanguage = options_.language;
    eo.screenWidth = options_.width;
    eo.screenHeight = options_.height;
    app_ = std::make_unique<platform::App>(eo, std::make_unique<platform::HeadlessBackend>(options_.frameDelta),
                                           options_.services);
}

bool Harness::Boot(const std::string& scene) {
    platform::Status booted = app_->Boot(scene);
    bootError_ = booted.error();
    booted_ = booted.ok();
    return booted_;
}

bool Harness::Restart(const std::string& scene) {
    MakeApp();
    return Boot(scene);
}

void Harness::LoadScene(const std::string& scene) {
    engine().LoadScene(scene);
    Step();
}

void Harness::Step(int frames) {
    auto& backend = static_cast<platform::HeadlessBackend&>(app_->backend());
    // SetFrameDelta changes only the options, so the value reaches the backend here, at the next
    // Step.
    backend.SetFrameDelta(options_.frameDelta);
    for (int i = 0; i < frames; ++i) app_->Step();
}

void Harness::StepSeconds(float seconds) {
    // Rounds to the nearest frame: at 1/60 s, 0.11 s is 6.6 frames and gives 7. A time that rounds
    // to 0 still runs one frame.
    int frames = int(seconds / options_.frameDelta + 0.5f);
    Step(frames < 1 ? 1 : frames);
}

platform::Object* Harness::Find(const std::string& path) { return engine().world().FindPath(path, true); }

std::optional<platform::Vec2> Harness::ScreenCenterOf(const std::string& uiPath) {
    platform::Object* o = Find(uiPath);
    platform::Rect r;
    if (!o || !o->activeInHierarchy() || !platform::ScreenRectOf(engine(), *o, r)) return std::nullopt;
    return r.center();
}

namespace {
// The object that takes the presses on an object: itself or its nearest ancestor with a
// component that receives pointer events.
platform::Object* PressTaker(platform::Object* o) {
    // Climbs from the object to the root, so a label inside a button yields the button. Disabled
    // components don't count.
    for (; o; o = o->transform().parent() ? &o->transform().parent()->object() : nullptr)
        for (auto& c : o->components())
            if (c->ReceivesPointerEvents() && c->isActiveAndEnabled()) return o;
    return nullptr;
}
}  // namespace

bool Harness::Click(const std::string& path) {
    auto c = ScreenCenterOf(path);
    if (!c) return false;
    // The press goes wherever the pointer lands; the click counts only when that is the object
    // named (a cover or another panel above it takes it instead).
    platform::Object* taker = PressTaker(Find(path));
    // Tested before the frame runs, since the click itself may hide or destroy the target.
    bool lands = taker && platform::HitTest(engine(), *c).object == taker;
    PointerDown(*c);
    PointerUp(*c);
    Step();
    return lands;
}

void Harness::PointerDown(platform::Vec2 p, int pointer) {
    platform::InputOf(engine()).QueuePointer(platform::PointerEventKind::Down, p, pointer);
}
void Harness::PointerMove(platform::Vec2 p, int pointer) {
    platform::InputOf(engine()).QueuePointer(platform::PointerEventKind::Move, p, pointer);
}
void Harness::PointerUp(platform::Vec2 p, int pointer) {
    platform::InputOf(engine()).QueuePointer(platform::PointerEventKind::Up, p, pointer);
}

void Harness::Drag(platform::Vec2 from, platform::Vec2 to, int steps) {
    PointerDown(from);
    Step();
    // With 5 steps from x 0 to 100 the moves go to 20, 40, 60, 80 and 100, one per frame, so the
    // release happens where the last move ended. With 0 steps there is no move and no division.
    for (int i = 1; i <= steps; ++i) {
        PointerMove(from + (to - from) * (float(i) / float(steps)));
        Step();
    }
    PointerUp(to);
    Step();
}

platform::Vec2 Harness::WorldToScreen(platform::Vec2 world) {
    platform::Camera* cam = platform::Camera::main();
    // Without a main camera the point comes back unchanged.
    return cam ? cam->WorldToScreenPoint(world).xy() : world;
}

bool Harness::FileExists(const std::string& name) const { return platform::files::Exists(options_.dataDir / name); }

std::optional<std::string> Harness::ReadFile(const std::string& name) const {
    auto text = platform::files::ReadAll(options_.dataDir / name);
    if (!text) return std::nullopt;
    return std::move(*text);
}

void Harness::WriteFile(const std::string& name, const std::string& content) const {
    // Lets a test put a file in place even when the data folder does not exist yet; an existing
    // folder is no error.
    fs::create_directories(options_.dataDir);
    (void)platform::files::WriteAllAtomic(options_.dataDir / name, content);
}

int Harness::CountEvents(const std::string& name) {
    int n = 0;
    // The comparison adds 1 or 0. The name must match in full, unlike the text in CountReports,
    // which may stand anywhere in the message.
    for (const auto& e : analyticsEvents()) n += e.name == name;
    return n;
}

int Harness::CountReports(const std::string& containing) {
    int n = 0;
    for (const auto& r : crashReports()) n += r.message.find(containing) != std::string::npos;
    return n;
}

}  // namespace vf::testing
