#pragma once
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "platform/core/EngineModule.h"

namespace platform {

class AudioSource;
class CrashReporter;
class Engine;
class OpenAlDevice;
struct TimeState;

// The engine's sound: every playing source, the master volume and the real voices.
//
// At most kMaxVoices sources are heard at once. The playing sources are kept in voice order:
// lower priority number first and, at equal priority, the one started earlier first (a new
// sound does not steal a voice from an equal one already playing). The first kMaxVoices are
// audible; the rest are silenced but still count as playing and keep advancing their time.
//
// Play state is simulated on frame time with or without a device, so it is the same in tests
// and in the game: a source stops after its clip's length divided by its pitch unless it loops.
class AudioSystem : public EngineModule {
public:
    static constexpr int kMaxVoices = 32;

    // Silent until OpenDevice; play state follows the clock's frames either way.
    AudioSystem(const TimeState& clock, CrashReporter& reports);
    ~AudioSystem() override;

    // The engine's audio system (the App installs it).
    static AudioSystem& Of(Engine& engine);

    // Sends the output to the default OpenAL device (the desktop backend does). Only the first
    // call tries; when there is no device the game runs silent after one crash report.
    void OpenDevice();

    float masterVolume() const { return masterVolume_; }
    void SetMasterVolume(float volume);
    bool hasDevice() const { return device_ != nullptr; }

    // Playing sources in voice order; the first audibleCount() are heard.
    std::span<AudioSource* const> playing();
    int audibleCount();

    void LateFrame(Engine& engine) override;
    void OnEngineShutdown(Engine& engine) override;

private:
    friend class AudioSource;
    void Start(AudioSource& source);
    void Remove(AudioSource& source);
    // Restores voice order after a priority was changed on a playing source.
    void Reorder();
    void MarkAudible(size_t from);
    void SyncDevice();
    void ReleaseVoice(AudioSource& source);

    const TimeState& clock_;
    CrashReporter& reports_;
    bool deviceTried_ = false;
    std::vector<AudioSource*> playing_;
    std::unique_ptr<OpenAlDevice> device_;
    AudioSource* voices_[kMaxVoices] = {};
    uint64_t nextSerial_ = 1;
    float masterVolume_ = 1;
};

// The master output volume of the current engine, 0..1.
struct AudioListener {
    static float volume();
    static void SetVolume(float volume);
};

}  // namespace platform
