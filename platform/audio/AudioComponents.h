#pragma once

namespace platform {

// Registers the audio component (AudioSource, with its operations "Play" and "Stop") so that scene and template data can name them. App calls it before the
// first scene is built; calling it again does nothing.
void RegisterAudioComponents();

}  // namespace platform
