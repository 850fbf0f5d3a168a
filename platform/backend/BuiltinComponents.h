#pragma once

namespace platform {

// Registers the components of the engine's subsystems (interface, rendering, audio, physics)
// with the component registry. App calls it; calling it again does nothing.
void RegisterBuiltinComponents();

}  // namespace platform
