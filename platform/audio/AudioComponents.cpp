/*
 * Binds names to the fields and operations of AudioSource; scene and template data refer to these
 * strings, so renaming one breaks the data that uses it.
 */
#include "platform/audio/AudioComponents.h"

#include "platform/audio/AudioSource.h"
#include "platform/core/Registry.h"

namespace platform {

void RegisterAudioComponents() {
    ComponentType<AudioSource>("AudioSource", [](auto& t) {
        t.Field("clip", &AudioSource::clip);
        t.Field("volume", &AudioSource::volume);
        t.Field("pitch", &AudioSource::pitch);
        t.Field("loop", &AudioSource::loop);
        t.Field("playOnAwake", &AudioSource::playOnAwake);
        t.Field("priority", &AudioSource::priority);
        t.Operation("Play", &AudioSource::Play);
        t.Operation("Stop", &AudioSource::Stop);
    });
}

}  // namespace platform
