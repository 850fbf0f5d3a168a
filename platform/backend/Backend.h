#pragma once
#include <string>

#include "platform/io/Result.h"

namespace platform {

class Engine;

// What runs the frame loop: where frame deltas and input come from and where frames go.
class Backend {
public:
    virtual ~Backend() = default;
    // Opens what the backend needs (a window, the audio output, ...), or says why it cannot.
    virtual Status Open(Engine& engine) = 0;
    // Queues the input of the next frame and returns its delta time in seconds.
    virtual float BeginFrame(Engine& engine) = 0;
    // Shows the frame that has just been run.
    virtual void EndFrame(Engine&) {}
    virtual const char* name() const = 0;
};

}  // namespace platform
