#pragma once

namespace platform {

// Registers the rendering components (SpriteRenderer, Camera) so that scene and template data can name them. App calls it once, before the first scene is built.
void RegisterRenderComponents();

}  // namespace platform
