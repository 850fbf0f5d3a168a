#pragma once
#include <cstdint>

#include "platform/audio/AudioClip.h"
#include "platform/core/Component.h"

namespace platform {

class AudioSystem;

// Plays one clip. Many sources may play at once, but only the most important ones hold one of
// the engine's real voices; the others are silenced and keep running (see AudioSystem).
class AudioSource : public Component {
public:
    static constexpr int kMostImportant = 0;
    static constexpr int kLeastImportant = 256;

    const AudioClip* clip = nullptr;
    float volume = 1;          // 0..1
    float pitch = 1;           // playback speed; 2 plays an octave up in half the time
    bool loop = false;
    bool playOnAwake = true;   // plays whenever the source is enabled
    int priority = 128;        // 0 (most important) .. 256

    ~AudioSource() override;

    // From the start of the clip, also when it is already playing. Nothing without a clip or
    // while the source is disabled.
    void Play();
    void Stop();
    bool isPlaying() const { return playing_; }
    // Holds a real voice: playing and among the most important playing sources.
    bool isAudible() const;
    // Seconds into the clip.
    float time() const { return time_; }

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    friend class AudioSystem;
    friend struct VoiceOrder;
    AudioSystem* system_ = nullptr;
    uint64_t startSerial_ = 0;  // order of the last Play; breaks priority ties
    int64_t startFrame_ = -1;   // the frame of the last Play: its time starts counting after it
    float time_ = 0;
    int voice_ = -1;            // device voice, when one is assigned
    bool playing_ = false;
    bool audible_ = false;
    bool restart_ = false;      // the device voice has to start over
};

}  // namespace platform
