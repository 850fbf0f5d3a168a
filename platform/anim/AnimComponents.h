#pragma once

namespace platform {

// Registers the animation components ("Animator", with its data field "controller") so that
// scene and template data can name them. App calls it once, before the first scene is built.
void RegisterAnimComponents();

}  // namespace platform
