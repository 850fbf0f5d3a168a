/*
 * Runs audio sources inside a test harness that advances the engine by fixed frames, so playback
 * is judged by simulated time and not by what is heard. Sources are started, ranked for a limited
 * set of voices, and silenced or ended through their own calls, while the audio system reports who
 * plays and who is audible. The output tests steer OpenAL through environment variables, which
 * must be set before the device is opened. One of them records to a WAV file and measures the
 * loudest sample in it.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <vector>

#include "harness/Harness.h"
#include "platform/EntryPoints.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/io/Files.h"

using namespace platform;
using vf::testing::Harness;
using vf::testing::HarnessOptions;

namespace {

HarnessOptions Frames(float dt) {
    HarnessOptions o;
    o.frameDelta = dt;
    return o;
}

// Clears playOnAwake so that a test's own Play call starts the sound. A path that loads nothing
// leaves the clip null, which one test uses on purpose. Callers construct their Harness first.
AudioSource* MakeSource(const char* clipPath, int priority = 128, bool loop = false) {
    Object* o = Object::Create("Speaker");
    auto* s = o->AddComponent<AudioSource>();
    s->playOnAwake = false;
    s->clip = ResourceLoader::Load<AudioClip>(clipPath);
    s->priority = priority;
    s->loop = loop;
    return s;
}

}  // namespace

TEST(AudioPlayState, EndsAfterTheClipLengthDividedByPitchUnlessLooping) {
    struct Case {
        float pitch;
        bool loop;
    };
    for (Case c : {Case{1, false}, Case{2, false}, Case{0.5f, false}, Case{1, true}}) {
        SCOPED_TRACE(testing::Message() << "pitch " << c.pitch << (c.loop ? " looping" : ""));
        // 1/64 is a power of two, so adding it up frame by frame brings in no rounding error.
        const float dt = 1.0f / 64;
        Harness h(Frames(dt));
        AudioSource* s = MakeSource("sound/tank", 128, c.loop);
        ASSERT_NE(s->clip, nullptr);
        s->pitch = c.pitch;
        const float duration = s->clip->length / c.pitch;
        s->Play();
        // Stops one frame short of the end. A 1 s clip at pitch 2 lasts 0.5 s, or 32 frames: after
        // 31 it still plays, at clip time 31/64 * 2 = 0.97. The two further steps reach frame 33
        // and pass the end, even when the length is not a whole number of frames.
        h.Step(int(duration / dt) - 1);
        EXPECT_TRUE(s->isPlaying());
        // time() counts seconds of the clip, not of the game, hence the factor of pitch.
        EXPECT_NEAR(s->time(), (int(duration / dt) - 1) * dt * c.pitch, 1e-3);
        h.Step(2);
        EXPECT_EQ(s->isPlaying(), c.loop);
        if (c.loop) EXPECT_LT(s->time(), 3 * dt) << "a loop starts over";
        else EXPECT_EQ(s->time(), 0);
    }
}

TEST(AudioPlayState, PlayRestartsAndStopDisableAndDestroyEndIt) {
    Harness h;
    AudioSource* s = MakeSource("sound/bgm_main");
    s->Play();
    // Needs a default frame delta above 0.4 / 30, about 0.0134 s.
    h.Step(30);
    EXPECT_GT(s->time(), 0.4f);
    s->Play();
    EXPECT_EQ(s->time(), 0) << "Play starts over from the beginning";
    s->Stop();
    EXPECT_FALSE(s->isPlaying());

    // The flag acts at the moment of enabling, so it is set before the source is switched off and
    // on.
    s->playOnAwake = true;
    s->SetEnabled(false);
    s->SetEnabled(true);
    EXPECT_TRUE(s->isPlaying()) << "automatic play starts with each enable";
    s->object().SetActive(false);
    EXPECT_FALSE(s->isPlaying());
    s->Play();
    EXPECT_FALSE(s->isPlaying()) << "an inactive source does not play";

    // playOnAwake is still set, so activating the object starts the sound without a Play call.
    s->object().SetActive(true);
    ASSERT_TRUE(s->isPlaying());
    AudioSystem& audio = AudioSystem::Of(h.engine());
    ASSERT_EQ(audio.playing().size(), 1u);
    Object::Destroy(&s->object());
    // Destroy takes effect at the end of a frame, so the mixer is looked at after a step.
    h.Step();
    EXPECT_TRUE(audio.playing().empty()) << "a destroyed source leaves the mixer";

    AudioSource* silent = MakeSource("sound/none-such");
    silent->Play();
    EXPECT_FALSE(silent->isPlaying()) << "nothing to play without a clip";
}

TEST(AudioVoices, TheLeastImportantAndAmongEqualsTheNewestAreSilencedFirst) {
    Harness h;
    AudioSystem& audio = AudioSystem::Of(h.engine());
    std::vector<AudioSource*> crowd;
    // Takes up all voices with sounds of one priority, so that the next one to play has to
    // compete. A lower number is more important.
    for (int i = 0; i < AudioSystem::kMaxVoices; ++i) {
        crowd.push_back(MakeSource("sound/bgm_main", 100, true));
        crowd.back()->Play();
    }
    for (AudioSource* s : crowd) EXPECT_TRUE(s->isAudible());

    AudioSource* late = MakeSource("sound/bgm_main", 100, true);
    late->Play();
    EXPECT_TRUE(late->isPlaying());
    EXPECT_FALSE(late->isAudible()) << "at equal priority the newest sound waits";

    AudioSource* urgent = MakeSource("sound/bgm_main", 10, true);
    urgent->Play();
    EXPECT_TRUE(urgent->isAudible());
    EXPECT_FALSE(crowd.back()->isAudible()) << "the newest of the least important gives up its voice";
    EXPECT_TRUE(crowd.front()->isAudible());
    EXPECT_EQ(audio.audibleCount(), AudioSystem::kMaxVoices);

    // No frame has passed since the sources were started, so audible and silenced ones must show
    // the same time after these ten.
    h.Step(10);
    EXPECT_TRUE(crowd.back()->isPlaying());
    EXPECT_NEAR(crowd.back()->time(), urgent->time(), 1e-5) << "a silenced source keeps its time running";

    // The last of the crowd started before the late source at the same priority, so it is first to
    // get the voice back.
    urgent->Stop();
    EXPECT_TRUE(crowd.back()->isAudible()) << "a freed voice goes to the next in line";
    EXPECT_FALSE(late->isAudible());

    // Only the field is written, with no Play and no step in between: the ranking has to take in
    // the new value by the next query.
    late->priority = 0;  // raised while playing
    EXPECT_TRUE(late->isAudible());
    EXPECT_FALSE(crowd.back()->isAudible());
    EXPECT_EQ(audio.playing().front(), late);
}

TEST(AudioOutput, WithoutADeviceTheGameRunsSilentAfterOneReport) {
    // Makes OpenAL find no output on any machine, not just on those without a sound card.
    setenv("ALSOFT_DRIVERS", "vf-no-such-driver", 1);
    Harness h;
    AudioSystem::Of(h.engine()).OpenDevice();
    AudioSystem& audio = AudioSystem::Of(h.engine());
    EXPECT_FALSE(audio.hasDevice());
    ASSERT_EQ(h.CountReports("audio"), 1);
    EXPECT_EQ(h.crashReports().size(), 1u);
    EXPECT_FALSE(h.crashReports()[0].fatal);

    // A second attempt fails as well but must not add a report; the count is checked again at the
    // end.
    AudioSystem::Of(h.engine()).OpenDevice();
    // Volume is held to at most 1, so 1.5 reads back as 1.
    AudioListener::SetVolume(1.5f);
    EXPECT_EQ(AudioListener::volume(), 1.0f);
    AudioSource* s = MakeSource("sound/click");
    s->Play();
    // Audible means holding a voice, which does not depend on a device being there.
    EXPECT_TRUE(s->isAudible());
    h.StepSeconds(s->clip->length + 0.1f);
    EXPECT_FALSE(s->isPlaying());
    EXPECT_EQ(h.crashReports().size(), 1u);
}

namespace {

// Peak of a 16-bit or float WAV file's samples, 0..1; -1 when the file cannot be read.
float WavPeak(const std::filesystem::path& file) {
    auto bytes = files::ReadAll(file);
    // 44 bytes is the length of the plain WAV header: 12 for RIFF, 24 for the format chunk and 8
    // for the data chunk's head.
    if (!bytes || bytes->size() < 44) return -1;
    const std::string& b = *bytes;
    // Reads little-endian: bytes 34 12 give 0x1234. Without the uint8_t cast a signed char such as
    // 0xFF would widen to a negative number and spoil the upper bits.
    auto u16 = [&](size_t at) { return unsigned(uint8_t(b[at])) | (unsigned(uint8_t(b[at + 1])) << 8); };
    auto u32 = [&](size_t at) { return u16(at) | (u16(at + 2) << 16); };
    unsigned format = 0, bits = 0;
    // Chunks follow the 12-byte RIFF header, each led by a 4-byte name and a 4-byte size. Walking
    // them finds the samples even when other chunks lie in between.
    for (size_t at = 12; at + 8 <= b.size();) {
        unsigned size = u32(at + 4);
        if (b.compare(at, 4, "fmt ") == 0) {
            format = u16(at + 8);
            bits = u16(at + 22);
            if (format == 0xFFFE) format = u16(at + 32);  // the extensible form names its format later
        } else if (b.compare(at, 4, "data") == 0) {
            float peak = 0;
            // The stated size may run past the end of the file, so the range is cut to the bytes
            // present.
            size_t end = std::min(b.size(), at + 8 + size);
            for (size_t s = at + 8; s + bits / 8 <= end; s += bits / 8) {
                float v = 0;
                // Dividing by 32768 maps the lowest sample, -32768, to exactly -1.
                if (format == 1 && bits == 16) v = float(int16_t(u16(s))) / 32768.0f;
                else if (format == 3 && bits == 32) std::memcpy(&v, b.data() + s, 4);
                peak = std::max(peak, std::fabs(v));
            }
            return peak;
        }
        // Chunks are padded to an even length: one of size 5 takes 8 + 5 + 1 = 14 bytes.
        at += 8 + size + (size & 1);
    }
    return -1;
}

}  // namespace

// Plays the main music for a moment through OpenAL's wave-file driver, which stands in for a
// sound card, and returns the peak of what reached it (-1: no such driver here).
float PeakHeardAtMasterVolume(float masterVolume) {
    // Outlives the player below, because its data directory holds both the configuration and the
    // recording that is read at the end.
    Harness scratch;
    auto out = scratch.dataDir() / "out.wav";
    auto conf = scratch.dataDir() / "alsoft.conf";
    (void)files::WriteAllAtomic(conf, "[general]\ndrivers = wave\n[wave]\nfile = " + out.string() + "\n");
    setenv("ALSOFT_CONF", conf.c_str(), 1);
    setenv("ALSOFT_DRIVERS", "wave", 1);
    bool opened = false;
    {
        // The inner scope ends this harness before the recording is read.
        Harness player;
        AudioSystem::Of(player.engine()).OpenDevice();
        opened = AudioSystem::Of(player.engine()).hasDevice();
        AudioListener::SetVolume(masterVolume);
        AudioSource* music = MakeSource("sound/bgm_main", 0, true);
        music->Play();
        // Thirty frames with 10 ms pauses give the driver about 0.3 s of real time; without a
        // device there is nothing to wait for.
        for (int i = 0; opened && i < 30; ++i) {
            player.Step();
            usleep(10000);  // the driver writes at the pace of a real device
        }
    }
    // Later tests in the same process must not inherit these settings.
    unsetenv("ALSOFT_CONF");
    unsetenv("ALSOFT_DRIVERS");
    return opened ? WavPeak(out) : -1;
}

TEST(AudioOutput, WithADeviceTheMusicIsHeardUnlessTheMasterVolumeIsZero) {
    float loud = PeakHeardAtMasterVolume(1);
    // OpenAL reads its drivers once per process: run alone (as ctest does) to reach the file.
    if (loud < 0) GTEST_SKIP() << "OpenAL's wave-file driver could not be opened in this process";
    EXPECT_GT(loud, 0.05f) << "the music reached the device";
    EXPECT_LT(PeakHeardAtMasterVolume(0), 0.001f) << "sound off silences the device";
}
