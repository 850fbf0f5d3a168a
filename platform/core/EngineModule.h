#pragma once

namespace platform {

class Engine;

// A subsystem of the engine (audio, physics, input, services, ...) that takes part in the frame
// loop. Modules are called in the order they were added.
//
// Frame order: FrameStart → pending scene load → Start → fixed steps (components' FixedUpdate,
// then FixedStep of every module) → BeforeUpdate → Update → routines → LateUpdate → LateFrame →
// drawing → end-of-frame destruction.
class EngineModule {
public:
    virtual ~EngineModule() = default;
    // First thing of every frame (work handed over from other threads is run here).
    virtual void FrameStart(Engine&) {}
    // After the fixed-step callbacks of the components, once per fixed step.
    virtual void FixedStep(Engine&, float /*dt*/) {}
    // After the fixed steps, before the components' Update (pointer and touch dispatch).
    virtual void BeforeUpdate(Engine&) {}
    // After LateUpdate, before drawing.
    virtual void LateFrame(Engine&) {}
    // When the engine goes, before any object is destroyed.
    virtual void OnEngineShutdown(Engine&) {}
};

}  // namespace platform
