/*
 * Keeps the playing sources in one sorted list, advances their time each frame and maps the front
 * of the list onto device voices. Starting a source changes only the list and the source's state;
 * the device hears of it in SyncDevice, at the end of LateFrame. Removing a source frees its voice
 * at once. A voice is recorded on both sides, in voices_ and in the source's voice_, and the two
 * have to change together.
 */
#include "platform/audio/AudioSystem.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/audio/AudioSource.h"
#include "platform/audio/OpenAlDevice.h"
#include "platform/core/Engine.h"

namespace platform {

namespace {
// Priorities outside the range count as its nearest end: 300 ranks like 256 and -5 like 0.
int Rank(const AudioSource* s) { return std::clamp(s->priority, AudioSource::kMostImportant, AudioSource::kLeastImportant); }
}  // namespace

// Voice order: more important first, then earlier started first.
struct VoiceOrder {
    bool operator()(const AudioSource* a, const AudioSource* b) const {
        int ra = Rank(a), rb = Rank(b);
        return ra != rb ? ra < rb : a->startSerial_ < b->startSerial_;
    }
};

AudioSystem::AudioSystem(const TimeState& clock, CrashReporter& reports) : clock_(clock), reports_(reports) {
    // Room for a busy battle, so that starting a sound does not reallocate.
    playing_.reserve(256);
}

void AudioSystem::OpenDevice() {
    if (deviceTried_) return;
    // Set before the attempt, so a failed open is not tried or reported again.
    deviceTried_ = true;
    auto opened = OpenAlDevice::Open(kMaxVoices, reports_);
    if (!opened) {
        reports_.LogException("audio: " + opened.error() + "; the game runs without sound");
        return;
    }
    device_ = std::move(*opened);
    // The volume may have been set before there was a device to receive it.
    device_->SetListenerGain(masterVolume_);
}

AudioSystem::~AudioSystem() {
    // Sources that outlive the system must not reach back into it.
    for (AudioSource* s : playing_) {
        s->playing_ = s->audible_ = false;
        s->voice_ = -1;
    }
}

AudioSystem& AudioSystem::Of(Engine& engine) { return engine.Module<AudioSystem>(); }

void AudioSystem::SetMasterVolume(float volume) {
    masterVolume_ = std::clamp(volume, 0.0f, 1.0f);
    if (device_) device_->SetListenerGain(masterVolume_);
}

// The span views playing_ itself, so starting or stopping a source while walking it can invalidate
// it.
std::span<AudioSource* const> AudioSystem::playing() {
    Reorder();
    return {playing_.data(), playing_.size()};
}

int AudioSystem::audibleCount() { return int(std::min(playing_.size(), size_t(kMaxVoices))); }

void AudioSystem::MarkAudible(size_t from) {
    // Inserting or removing one entry moves at most the entry at the voice boundary.
    size_t end = std::min(playing_.size(), size_t(kMaxVoices) + 1);
    for (size_t i = from; i < end; ++i) playing_[i]->audible_ = i < size_t(kMaxVoices);
}

void AudioSystem::Reorder() {
    // Checking the order takes one linear pass and spares the sort when no priority has changed.
    // After a sort any entry may have crossed the voice boundary, so the whole list is marked
    // again.
    if (std::is_sorted(playing_.begin(), playing_.end(), VoiceOrder{})) return;
    std::sort(playing_.begin(), playing_.end(), VoiceOrder{});
    for (size_t i = 0; i < playing_.size(); ++i) playing_[i]->audible_ = i < size_t(kMaxVoices);
}

void AudioSystem::Start(AudioSource& source) {
    // The binary search below needs a sorted list.
    Reorder();
    size_t changedFrom = playing_.size();
    // A restarted source leaves the list before its serial changes, because the serial is part of
    // the sort key.
    if (source.playing_) {
        auto it = std::find(playing_.begin(), playing_.end(), &source);
        changedFrom = size_t(it - playing_.begin());
        playing_.erase(it);
    }
    source.startSerial_ = nextSerial_++;
    source.startFrame_ = clock_.frameCount;
    source.time_ = 0;
    source.playing_ = true;
    source.restart_ = true;
    // The newest source goes after every one of equal priority.
    auto at = std::upper_bound(playing_.begin(), playing_.end(), &source, VoiceOrder{});
    // Marking starts at the lower of the two positions: a source taken from index 3 and put back
    // at 7 shifts the entries from 3 on.
    changedFrom = std::min(changedFrom, size_t(at - playing_.begin()));
    playing_.insert(at, &source);
    MarkAudible(changedFrom);
}

void AudioSystem::Remove(AudioSource& source) {
    if (!source.playing_) return;
    auto it = std::find(playing_.begin(), playing_.end(), &source);
    // Computed before the erase invalidates the iterator; afterwards this index belongs to the
    // entry that moved up.
    size_t index = size_t(it - playing_.begin());
    if (it != playing_.end()) playing_.erase(it);
    source.playing_ = source.audible_ = false;
    ReleaseVoice(source);
    MarkAudible(index);
}

void AudioSystem::ReleaseVoice(AudioSource& source) {
    if (source.voice_ < 0) return;
    if (device_) device_->Stop(source.voice_);
    voices_[source.voice_] = nullptr;
    source.voice_ = -1;
}

void AudioSystem::LateFrame(Engine&) {
    Reorder();
    const int64_t frame = clock_.frameCount;
    const float dt = clock_.deltaTime;
    size_t changedFrom = playing_.size();
    // The index advances only when the entry stays, since an erase slides the next source into the
    // same place.
    for (size_t i = 0; i < playing_.size();) {
        AudioSource* s = playing_[i];
        // A sound started this frame begins counting with the next one.
        if (s->startFrame_ != frame) {
            float length = s->clip ? s->clip->length : 0;
            // At pitch 2 a frame of 0.02 seconds advances the clip by 0.04. A negative pitch
            // counts as 0, so time stands still.
            s->time_ += dt * std::max(s->pitch, 0.0f);
            if (s->time_ >= length) {
                // A length of 0 ends the sound even when it loops, as fmod by zero gives no
                // number. Otherwise the overshoot is kept: 2.5 seconds into a 2 second loop
                // becomes 0.5.
                if (s->loop && length > 0) {
                    s->time_ = std::fmod(s->time_, length);
                } else {
                    playing_.erase(playing_.begin() + std::ptrdiff_t(i));
                    s->playing_ = s->audible_ = false;
                    s->time_ = 0;
                    ReleaseVoice(*s);
                    changedFrom = std::min(changedFrom, i);
                    continue;
                }
            }
        }
        ++i;
    }
    if (changedFrom < playing_.size()) {
        // Several sources can end in one frame, so more than one entry may cross the voice
        // boundary and the whole tail is marked.
        for (size_t i = changedFrom; i < playing_.size(); ++i) playing_[i]->audible_ = i < size_t(kMaxVoices);
    }
    SyncDevice();
}

// Gives the audible sources real voices and takes them from the silenced ones.
void AudioSystem::SyncDevice() {
    if (!device_) return;
    // Voices are freed first, so that the sources that have just become audible can find a slot
    // below.
    for (int v = 0; v < kMaxVoices; ++v) {
        AudioSource* s = voices_[v];
        if (s && (!s->audible_ || !s->clip)) ReleaseVoice(*s);
    }
    size_t audible = std::min(playing_.size(), size_t(kMaxVoices));
    for (size_t i = 0; i < audible; ++i) {
        AudioSource* s = playing_[i];
        if (!s->clip) continue;
        float gain = std::clamp(s->volume, 0.0f, 1.0f);
        if (s->voice_ < 0) {
            int v = 0;
            while (v < kMaxVoices && voices_[v]) ++v;
            if (v == kMaxVoices) break;
            voices_[v] = s;
            s->voice_ = v;
            // A source that gets a voice midway is started at its current time_, so it comes in
            // where it would have been, not at the beginning.
            s->restart_ = true;
        }
        if (s->restart_) {
            device_->Start(s->voice_, *s->clip, s->time_, gain, s->pitch, s->loop);
            s->restart_ = false;
        } else {
            device_->Update(s->voice_, gain, s->pitch, s->loop);
        }
    }
}

// Voices are forgotten without separate Stop calls, because destroying the device stops all its
// sources.
void AudioSystem::OnEngineShutdown(Engine&) {
    for (AudioSource*& s : voices_) {
        if (s) s->voice_ = -1;
        s = nullptr;
    }
    device_.reset();
}

float AudioListener::volume() { return AudioSystem::Of(Engine::Current()).masterVolume(); }
void AudioListener::SetVolume(float volume) { AudioSystem::Of(Engine::Current()).SetMasterVolume(volume); }

}  // namespace platform
