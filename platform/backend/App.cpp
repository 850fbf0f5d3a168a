#include "platform/backend/App.h"

#include "platform/audio/AudioSystem.h"
#include "platform/backend/BuiltinComponents.h"
#include "platform/input/InputDispatcher.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/services/PlatformServices.h"

namespace platform {

App::App(EngineOptions options, std::unique_ptr<Backend> backend, ServiceOutcomes services)
    : engine_(std::move(options)), backend_(std::move(backend)) {
    // The subsystems above the core join here, in frame order: the services' answers are handed
    // to the frame thread at its start, physics steps after the components' FixedUpdate,
    // pointer input is dispatched before Update, and sounds advance after LateUpdate.
    RegisterBuiltinComponents();
    engine_.AddModule(std::make_unique<PlatformServices>(engine_, std::move(services)));
    engine_.AddModule(std::make_unique<PhysicsWorld>());
    engine_.AddModule(std::make_unique<InputDispatcher>());
    engine_.AddModule(std::make_unique<AudioSystem>(engine_.time(), engine_.crashReporter()));
}

bool App::Boot(const std::string& firstScene, std::string& error) {
    if (!backend_->Open(engine_, error)) return false;
    auto loaded = engine_.LoadSceneNow(firstScene);
    if (!loaded) error = loaded.error();
    return loaded.ok();
}

void App::Step() {
    float dt = backend_->BeginFrame(engine_);
    engine_.Frame(dt);
    backend_->EndFrame(engine_);
}

int App::Run(long maxFrames) {
    for (long n = 0; (maxFrames < 0 || n < maxFrames) && !engine_.quitRequested(); ++n) Step();
    return engine_.exitStatus();
}

}  // namespace platform
