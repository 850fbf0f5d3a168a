#pragma once

namespace platform {

// Registers the audio component (AudioSource, with its operations "Play" and "Stop") so that scene and template data can name them. App calls it once, before the first scene is built.
void RegisterAudioComponents();

}  // namespace platform
