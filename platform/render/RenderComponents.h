#pragma once

namespace platform {

// Registers the rendering components (SpriteRenderer, Camera) so that scene and template data can name them. App calls it before the
// first scene is built; calling it again does nothing.
void RegisterRenderComponents();

}  // namespace platform
