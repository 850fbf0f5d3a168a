#include "platform/backend/App.h"

#include "platform/anim/AnimComponents.h"
#include "platform/physics/PhysicsComponents.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/ui/Canvas.h"

namespace platform {

App::App(EngineOptions options, std::unique_ptr<Backend> backend)
    : engine_(std::move(options)), backend_(std::move(backend)) {
    RegisterAnimComponents();
    RegisterCanvasWorldSpaceFields();
    // Every engine the game runs on has physics.
    RegisterPhysicsComponents();
    engine_.AddModule(std::make_unique<PhysicsWorld>());
}

bool App::Boot(const std::string& firstScene, std::string& error) {
    if (!backend_->Open(engine_, error)) return false;
    return engine_.LoadSceneNow(firstScene, &error);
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
