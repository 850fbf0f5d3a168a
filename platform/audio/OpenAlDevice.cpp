/*
 * Plays clips through OpenAL: it opens the default output with a fixed number of sources, decodes
 * a clip when it is first started and keeps the buffer for later starts. Voice numbers are chosen
 * by the caller and index sources_ directly, so they must lie below the count given to Open. Start
 * attaches a clip and sets it running, while Update changes only the settings of a voice. Without
 * VF_HAVE_OPENAL, Open fails and the other methods have empty bodies.
 */
#include "platform/audio/OpenAlDevice.h"

#include "platform/audio/AudioClip.h"
#include "platform/log/CrashReporter.h"

#ifdef VF_HAVE_OPENAL
#include <AL/al.h>
#include <AL/alc.h>
#include <sndfile.h>
#include <unistd.h>

#include <cstdlib>
#endif
#ifdef VF_HAVE_ALSA
#include <alsa/asoundlib.h>
#endif

namespace platform {

#ifdef VF_HAVE_OPENAL

namespace {

#ifdef VF_HAVE_ALSA
void QuietAlsa(const char*, int, const char*, int, const char*, ...) {}
#endif

// A machine without a sound device is told so once, by us: the audio libraries' own reports of
// each output they tried stay off the console (a player's own ALSOFT_LOGLEVEL still wins).
void QuietAudioLibraries() {
    setenv("ALSOFT_LOGLEVEL", "0", 0);
#ifdef VF_HAVE_ALSA
    snd_lib_error_set_handler(QuietAlsa);
#endif
}

}  // namespace

Result<std::unique_ptr<OpenAlDevice>> OpenAlDevice::Open(int voices, CrashReporter& reporter) {
    using Opened = Result<std::unique_ptr<OpenAlDevice>>;
    // Has to come before alcOpenDevice, since the libraries report on the outputs while trying
    // them.
    QuietAudioLibraries();
    ALCdevice* device = alcOpenDevice(nullptr);
    if (!device) return Opened::Fail("no audio output device could be opened");
    ALCcontext* context = alcCreateContext(device, nullptr);
    // No owning object exists yet, so this path cleans up by hand: the context goes before the
    // device it belongs to.
    if (!context || !alcMakeContextCurrent(context)) {
        if (context) alcDestroyContext(context);
        alcCloseDevice(device);
        return Opened::Fail("the audio device refused an OpenAL context");
    }
    // From here on the destructor does the cleanup on any early return.
    std::unique_ptr<OpenAlDevice> d(new OpenAlDevice(reporter));
    d->device_ = device;
    d->context_ = context;
    d->sources_.assign(size_t(voices), 0);
    // alGetError returns the stored error and clears it, so the check below sees only what
    // alGenSources caused.
    alGetError();
    alGenSources(voices, d->sources_.data());
    if (alGetError() != AL_NO_ERROR) {
        // A failed alGenSources creates no sources, so the list is emptied to keep the destructor
        // from deleting names that do not exist.
        d->sources_.clear();
        // d's destructor closes the device
        return Opened::Fail("the audio device has fewer than " + std::to_string(voices) + " voices");
    }
    d->buffers_.reserve(32);
    return Opened(std::move(d));
}

// The order matters: a buffer cannot be deleted while a source still holds it, and the context
// must stay current until both are gone. Only then are the context and the device released.
OpenAlDevice::~OpenAlDevice() {
    if (!sources_.empty()) {
        for (unsigned s : sources_) alSourceStop(s);
        alDeleteSources(ALsizei(sources_.size()), sources_.data());
    }
    for (auto& [clip, buffer] : buffers_)
        if (buffer) alDeleteBuffers(1, &buffer);
    alcMakeContextCurrent(nullptr);
    if (context_) alcDestroyContext(static_cast<ALCcontext*>(context_));
    if (device_) alcCloseDevice(static_cast<ALCdevice*>(device_));
}

void OpenAlDevice::SetListenerGain(float gain) { alListenerf(AL_GAIN, gain); }

unsigned OpenAlDevice::BufferFor(const AudioClip& clip) {
    if (auto it = buffers_.find(&clip); it != buffers_.end()) return it->second;
    unsigned buffer = 0;
    SF_INFO info{};
    // Decoded from the file that was loaded, not from whatever the name leads to now.
    auto opened = clip.Reopen();
    // SF_TRUE lets libsndfile close the descriptor it is given, so it gets a duplicate and the
    // reopened file keeps its own.
    int fd = opened ? ::dup(opened->fd()) : -1;
    SNDFILE* file = fd >= 0 ? sf_open_fd(fd, SFM_READ, &info, SF_TRUE) : nullptr;
    if (!file) {
        reporter_.LogException("audio: cannot decode " + clip.file.string() + ": " +
                               (opened ? std::string(sf_strerror(nullptr)) : opened.error()));
    } else if (info.channels < 1 || info.channels > 2 || info.frames <= 0) {
        reporter_.LogException("audio: " + clip.file.string() + " is neither mono nor stereo, or empty");
        sf_close(file);
    } else {
        // A frame holds one sample per channel: 1000 stereo frames need 2000 shorts, or 4000
        // bytes.
        std::vector<short> samples(size_t(info.frames) * size_t(info.channels));
        sf_count_t frames = sf_readf_short(file, samples.data(), info.frames);
        sf_close(file);
        alGetError();
        alGenBuffers(1, &buffer);
        // The size uses the frames actually read, which can be fewer than the file header
        // announced.
        alBufferData(buffer, info.channels == 1 ? AL_FORMAT_MONO16 : AL_FORMAT_STEREO16, samples.data(),
                     ALsizei(frames * info.channels * sf_count_t(sizeof(short))), info.samplerate);
        if (alGetError() != AL_NO_ERROR) {
            alDeleteBuffers(1, &buffer);
            buffer = 0;
            reporter_.LogException("audio: the device refused the samples of " + clip.file.string());
        }
    }
    // Failures are stored as 0 too, so a clip that cannot be decoded is not tried again at each
    // start. The key is the clip's address, so an entry holds only while that clip exists.
    buffers_.emplace(&clip, buffer);
    return buffer;
}

void OpenAlDevice::Start(int voice, const AudioClip& clip, float offsetSeconds, float gain, float pitch, bool loop) {
    unsigned s = sources_[size_t(voice)];
    // OpenAL does not allow a new buffer on a playing source, so the voice is stopped first.
    alSourceStop(s);
    unsigned buffer = BufferFor(clip);
    // The voice stays silent for a clip without a buffer, while the caller's play state runs on.
    if (!buffer) return;
    alSourcei(s, AL_BUFFER, ALint(buffer));
    Update(voice, gain, pitch, loop);
    // The offset refers to the attached buffer, so it is set after the buffer and before playback.
    alSourcef(s, AL_SEC_OFFSET, offsetSeconds);
    alSourcePlay(s);
}

void OpenAlDevice::Update(int voice, float gain, float pitch, bool loop) {
    unsigned s = sources_[size_t(voice)];
    alSourcef(s, AL_GAIN, gain);
    // OpenAL accepts only positive pitches, so 0 or less becomes a very slow 0.01.
    alSourcef(s, AL_PITCH, pitch > 0 ? pitch : 0.01f);
    alSourcei(s, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
}

void OpenAlDevice::Stop(int voice) {
    unsigned s = sources_[size_t(voice)];
    alSourceStop(s);
    // Detaching the buffer leaves it free to be deleted; it stays in buffers_ for the next start.
    alSourcei(s, AL_BUFFER, 0);
}

#else  // built without OpenAL: always silent

// Failing here leaves AudioSystem without a device, so it simulates play state and makes no sound.
Result<std::unique_ptr<OpenAlDevice>> OpenAlDevice::Open(int, CrashReporter&) {
    return Result<std::unique_ptr<OpenAlDevice>>::Fail("this build has no audio output");
}
OpenAlDevice::~OpenAlDevice() = default;
void OpenAlDevice::SetListenerGain(float) {}
unsigned OpenAlDevice::BufferFor(const AudioClip&) { return 0; }
void OpenAlDevice::Start(int, const AudioClip&, float, float, float, bool) {}
void OpenAlDevice::Update(int, float, float, bool) {}
void OpenAlDevice::Stop(int) {}

#endif

}  // namespace platform
