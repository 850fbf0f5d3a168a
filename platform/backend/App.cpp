#include "platform/backend/App.h"

#include "platform/anim/AnimComponents.h"
#include "platform/audio/AudioComponents.h"
#include "platform/audio/AudioSystem.h"
#include "platform/input/InputDispatcher.h"
#include "platform/physics/PhysicsComponents.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/RenderComponents.h"
#include "platform/services/PlatformServices.h"
#include "platform/ui/UiComponents.h"

namespace platform {

App::App(EngineOptions options, std::unique_ptr<Backend> backend, ServiceOutcomes services)
    : engine_(std::move(options)), backend_(std::move(backend)) {
    // Each subsystem registers its own components, so that scene data can name them (once:
    // the registry outlives the engines of a test run).
    static const bool registered = [] {
        RegisterUiComponents();
        RegisterRenderComponents();
        RegisterAudioComponents();
        RegisterPhysicsComponents();
        RegisterAnimComponents();
        return true;
    }();
    (void)registered;
    // The subsystems' modules join the frame here, in frame order: the services' answers are
    // handed to the frame thread at its start, physics steps after the components'
    // FixedUpdate, pointer input is dispatched before Update, sounds advance after LateUpdate.
    engine_.AddModule(std::make_unique<PlatformServices>(engine_, std::move(services)));
    engine_.AddModule(std::make_unique<PhysicsWorld>());
    engine_.AddModule(std::make_unique<InputDispatcher>());
    engine_.AddModule(std::make_unique<AudioSystem>(engine_.time(), engine_.crashReporter()));
}

Status App::Boot(const std::string& firstScene) {
    if (Status opened = backend_->Open(engine_); !opened) return opened;
    return engine_.LoadSceneNow(firstScene);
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
