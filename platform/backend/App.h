#pragma once
#include <memory>
#include <string>

#include "platform/backend/Backend.h"
#include "platform/core/Engine.h"
#include "platform/services/ServiceOutcomes.h"

namespace platform {

// The engine on a backend, with the subsystems above the core: has each subsystem register its
// components, installs every engine module in frame order, boots the first scene and runs
// frames until the game quits.
class App {
public:
    // The platform-service stand-ins answer as `services` says.
    App(EngineOptions options, std::unique_ptr<Backend> backend, ServiceOutcomes services = {});
    Engine& engine() { return engine_; }
    Backend& backend() { return *backend_; }
    // Opens the backend and builds the first scene; a failure says the fatal fault.
    Status Boot(const std::string& firstScene);
    // Runs frames (all of them when maxFrames < 0) and returns the exit status.
    int Run(long maxFrames = -1);
    // One frame through the backend.
    void Step();

private:
    Engine engine_;
    std::unique_ptr<Backend> backend_;
};

}  // namespace platform
