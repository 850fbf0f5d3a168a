#pragma once
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/io/Result.h"

namespace platform {

struct AudioClip;
class CrashReporter;

// Output through OpenAL Soft: a fixed set of AL sources (the voices) on the default device,
// clips decoded with libsndfile into AL buffers the first time they are heard.
class OpenAlDevice {
public:
    // Fails when the build has no OpenAL or there is no device.
    static Result<std::unique_ptr<OpenAlDevice>> Open(int voices, CrashReporter& reporter);
    ~OpenAlDevice();
    OpenAlDevice(const OpenAlDevice&) = delete;
    OpenAlDevice& operator=(const OpenAlDevice&) = delete;

    void SetListenerGain(float gain);
    void Start(int voice, const AudioClip& clip, float offsetSeconds, float gain, float pitch, bool loop);
    void Update(int voice, float gain, float pitch, bool loop);
    void Stop(int voice);

private:
    explicit OpenAlDevice(CrashReporter& reporter) : reporter_(reporter) {}
    // The clip's AL buffer, 0 when it cannot be decoded (reported once).
    unsigned BufferFor(const AudioClip& clip);

    CrashReporter& reporter_;
    void* device_ = nullptr;   // ALCdevice*
    void* context_ = nullptr;  // ALCcontext*
    std::vector<unsigned> sources_;
    std::unordered_map<const AudioClip*, unsigned> buffers_;
};

}  // namespace platform
