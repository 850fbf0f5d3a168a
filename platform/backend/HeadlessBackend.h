#pragma once
#include "platform/backend/Backend.h"

namespace platform {

// No window, no device: chosen frame deltas and scripted input. Tests and benchmarks run on it.
class HeadlessBackend : public Backend {
public:
    explicit HeadlessBackend(float frameDelta = 1.0f / 60.0f) : frameDelta_(frameDelta) {}
    Status Open(Engine& engine) override;
    float BeginFrame(Engine&) override { return frameDelta_; }
    const char* name() const override { return "headless"; }
    void SetFrameDelta(float d) { frameDelta_ = d; }

private:
    float frameDelta_;
};

}  // namespace platform
