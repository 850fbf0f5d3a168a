#pragma once

namespace platform {

class Engine;

// A subsystem of the engine (audio, physics, ...) that takes part in the frame loop.
class EngineModule {
public:
    virtual ~EngineModule() = default;
    // After the fixed-step callbacks of the components, once per fixed step.
    virtual void FixedStep(Engine&, float /*dt*/) {}
    // After LateUpdate, before drawing.
    virtual void LateFrame(Engine&) {}
    // Called when an object is about to be destroyed, before its components go.
    virtual void OnEngineShutdown(Engine&) {}
};

}  // namespace platform
