/*
 * Turns a component's enable, disable and destroy events into starts and removals in AudioSystem,
 * which updates the source's private play state. The system is looked up on the first Play and
 * remembered.
 */
#include "platform/audio/AudioSource.h"

#include <algorithm>

#include "platform/audio/AudioSystem.h"
#include "platform/core/Engine.h"

namespace platform {

AudioSource::~AudioSource() {
    if (system_) system_->Remove(*this);
}

void AudioSource::Play() {
    if (!clip || !isActiveAndEnabled() || object().isDestroying()) return;
    if (!system_) system_ = &AudioSystem::Of(engine());
    system_->Start(*this);
}

void AudioSource::Stop() {
    if (system_) system_->Remove(*this);
    time_ = 0;
}

bool AudioSource::isAudible() const {
    if (!playing_ || !system_) return false;
    // A priority may have changed since the last sort, which would leave audible_ out of date.
    system_->Reorder();
    return audible_;
}

void AudioSource::OnEnable() {
    if (playOnAwake) Play();
}

void AudioSource::OnDisable() { Stop(); }

void AudioSource::OnDestroy() { Stop(); }

}  // namespace platform
