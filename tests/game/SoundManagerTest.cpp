/*
 * Boots a small scene holding the sound manager and checks how it builds its audio sources, fades
 * music, shares pooled effects and survives scene loads. An environment first writes a temporary
 * resources folder, and each test then gets its own harness over that folder. The manager's object
 * carries its sources in a fixed order: music first, the effect pools next, the scene-change click
 * last, and the helpers rely on that order. Tests boot the manager before touching it, then
 * advance frames by hand, so volumes and clips can be checked at exact frames.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "SoundManager.h"
#include "harness/Harness.h"
#include "platform/EntryPoints.h"
#include "platform/audio/AudioSystem.h"

using namespace platform;
using vf::testing::Harness;
using vf::testing::HarnessOptions;
namespace fs = std::filesystem;

namespace {

// The game's sounds with two small scenes: one with the manager as the main scene places it,
// and an empty one to load over it.
class SoundResources : public ::testing::Environment {
public:
    // A function-local static is built on first use, so the path exists whatever order the file's
    // globals are initialised in. It stays empty until SetUp assigns it.
    static fs::path& Dir() {
        static fs::path dir;
        return dir;
    }
    void SetUp() override {
        // The process id keeps test processes running at the same time out of each other's folder.
        Dir() = fs::temp_directory_path() / ("vf-sound-resources-" + std::to_string(::getpid()));
        // Leftovers must go first, because the copy below does not overwrite and would fail on a
        // file that already exists.
        fs::remove_all(Dir());
        fs::create_directories(Dir() / "scenes");
        fs::copy(fs::path(VF_TEST_RESOURCES) / "sound", Dir() / "sound", fs::copy_options::recursive);
        // The AudioSource is listed before the manager, so it is the object's first source, the
        // one music() returns. With playOnAwake off, music heard after boot was started by code
        // and not by the scene.
        std::ofstream(Dir() / "scenes/Sound.json") << R"({"objects": [{"name": "SoundManager", "components": [
            {"type": "AudioSource", "clip": "sound/bgm_main", "loop": true, "volume": 1, "playOnAwake": false},
            {"type": "SoundManager"}]}]})";
        std::ofstream(Dir() / "scenes/Elsewhere.json") << R"({"objects": [{"name": "Floor"}]})";
    }
    void TearDown() override { fs::remove_all(Dir()); }
};
// Registered during static initialisation, before the tests run. The framework takes ownership of
// the object and deletes it.
const auto* const kSoundResources = ::testing::AddGlobalTestEnvironment(new SoundResources);

// The harness is a member, so each test starts with a new engine and with preferences that hold no
// "sound" key.
class SoundManagerTest : public ::testing::Test {
protected:
    static HarnessOptions Options() {
        HarnessOptions o;
        o.resourcesDir = SoundResources::Dir();
        o.frameDelta = 0.125f;  // exact in binary, so fade steps land on round volumes
        return o;
    }
    Harness h{Options()};

    void BootManager() {
        ASSERT_TRUE(h.Boot("Sound")) << h.bootError();
        h.Step();
        ASSERT_TRUE(SoundManager::Instance);
    }
    SoundManager& manager() { return *SoundManager::Instance; }
    const AudioClip* Clip(const std::string& name) { return ResourceLoader::Load<AudioClip>("sound/" + name); }
    std::vector<AudioSource*> SourcesOn(Object& o) {
        std::vector<AudioSource*> all;
        o.GetComponents(all);
        return all;
    }
    AudioSource& music() { return *SourcesOn(manager().object()).front(); }
    // The manager's pooled sources of one clip, in pool order.
    std::vector<AudioSource*> Pool(const std::string& clip) {
        std::vector<AudioSource*> pool;
        auto all = SourcesOn(manager().object());
        for (size_t i = 1; i + 1 < all.size(); ++i)
            if (all[i]->clip == Clip(clip)) pool.push_back(all[i]);
        return pool;
    }
    // Counts through the audio system and not the manager's object, so sources on separate
    // objects, such as UISound, are included. Clips are compared by pointer, which needs the
    // loader to give the same object for the same name.
    int PlayingWithClip(const std::string& clip) {
        auto playing = AudioSystem::Of(h.engine()).playing();
        return int(std::count_if(playing.begin(), playing.end(), [&](AudioSource* s) { return s->clip == Clip(clip); }));
    }
};

TEST_F(SoundManagerTest, FirstRunTurnsSoundOnAndBuildsEverySourceOnce) {
    ASSERT_FALSE(h.prefs().HasKey("sound"));
    BootManager();
    EXPECT_EQ(h.prefs().GetInt("sound"), 1);
    auto saved = h.ReadFile("prefs.json");
    ASSERT_TRUE(saved);
    EXPECT_NE(saved->find("\"sound\""), std::string::npos) << "the new preference is written out at once";
    EXPECT_EQ(AudioListener::volume(), 1.0f);

    EXPECT_TRUE(music().isPlaying());
    EXPECT_EQ(music().clip, Clip("bgm_main"));
    EXPECT_TRUE(music().loop);

    auto all = SourcesOn(manager().object());
    // One music source, 12 + 8 + 12 + 12 + 12 + 6 + 10 = 72 pooled ones, and one for the
    // scene-change click.
    ASSERT_EQ(all.size(), 1u + 72u + 1u);
    AudioSource* sceneChange = all.back();
    EXPECT_EQ(sceneChange->clip, Clip("click"));
    EXPECT_EQ(sceneChange->priority, 10);
    EXPECT_FALSE(sceneChange->isPlaying());

    struct PoolCase {
        const char* clip;
        std::vector<int> priorities;
    };
    // The rows follow the order in which the sources were added, since one running index walks
    // through all of them. A new pool or a changed size must be matched here and in the total
    // above.
    const std::vector<PoolCase> pools = {
        {"robot_purple_club", {40, 40, 40, 40, 40, 40, 120, 120, 120, 120, 120, 120}},
        {"robot_sky_fist", {40, 40, 40, 40, 40, 120, 120, 120}},
        {"robot_purple_rifle", {40, 40, 40, 40, 40, 40, 120, 120, 120, 120, 120, 120}},
        {"tank", {40, 40, 40, 40, 40, 40, 120, 120, 120, 120, 120, 120}},
        {"rhino_close", {40, 40, 80, 80, 80, 80, 160, 160, 160, 160, 160, 160}},
        {"turtle_sniper", {40, 40, 80, 80, 160, 160}},
        {"turtle_king", {40, 40, 40, 40, 40, 80, 80, 80, 160, 160}},
    };
    size_t next = 1;
    for (const auto& pool : pools) {
        SCOPED_TRACE(pool.clip);
        ASSERT_NE(Clip(pool.clip), nullptr);
        for (int priority : pool.priorities) {
            AudioSource* s = all[next++];
            EXPECT_EQ(s->clip, Clip(pool.clip));
            EXPECT_EQ(s->priority, priority);
            EXPECT_FALSE(s->playOnAwake || s->loop || s->isPlaying());
        }
    }
    EXPECT_TRUE(h.crashReports().empty());
}

TEST_F(SoundManagerTest, SoundOffSilencesTheMasterVolumeThroughFades) {
    // Set before the boot, because the manager reads the preference as it starts.
    h.prefs().SetInt("sound", 0);
    BootManager();
    EXPECT_EQ(AudioListener::volume(), 0.0f);
    manager().PlayBGM("bgm_battle");
    // One fade step has already run inside PlayBGM. Seven frames reach silence, the eighth swaps
    // the clip, the fifteenth reaches full volume and the sixteenth ends the routine, so 17 covers
    // the whole change.
    h.Step(17);
    EXPECT_EQ(music().clip, Clip("bgm_battle"));
    EXPECT_EQ(music().volume, 1.0f) << "the fade itself runs as usual";
    EXPECT_EQ(AudioListener::volume(), 0.0f) << "but nothing is heard";
}

TEST_F(SoundManagerTest, ASecondManagerRemovesItselfAndTheFirstKeepsPlayingAcrossLoads) {
    BootManager();
    SoundManager* first = SoundManager::Instance.get();
    // Eight frames put the music about a second in, so a restart during the load would read lower
    // than the saved time.
    h.Step(8);
    float musicTime = music().time();
    h.LoadScene("Sound");
    h.Step();
    EXPECT_EQ(SoundManager::Instance.get(), first);
    std::vector<SoundManager*> managers;
    h.engine().world().FindObjectsOfType(managers, true);
    EXPECT_EQ(managers.size(), 1u);
    EXPECT_TRUE(music().isPlaying());
    EXPECT_GT(music().time(), musicTime) << "the music went on through the load";
    EXPECT_EQ(SourcesOn(first->object()).size(), 74u) << "the start step ran once";
}

TEST_F(SoundManagerTest, MusicNamesIgnoreCaseAndTheClipAlreadyOnDoesNotFade) {
    BootManager();
    EXPECT_EQ(manager().GetClipByName("BGM_Battle_End_Lose"), Clip("bgm_battle_end_lose"));
    EXPECT_EQ(manager().GetClipByName("bgm_nothing"), nullptr);

    // The first two names are the clip already on, in different case, and the third matches no
    // clip. All three must leave the music untouched.
    for (const char* name : {"BGM_MAIN", "bgm_main", "no_such_music"}) {
        SCOPED_TRACE(name);
        manager().PlayBGM(name);
        EXPECT_EQ(h.engine().routines().runningCount(), 0u) << "no fade starts";
        h.Step(3);
        EXPECT_EQ(music().volume, 1.0f);
        EXPECT_EQ(music().clip, Clip("bgm_main"));
    }
}

TEST_F(SoundManagerTest, FadeOutSwapsInTheFrameAfterSilenceThenFadesInToFull) {
    BootManager();
    manager().PlayBGM("Bgm_Battle");
    EXPECT_EQ(music().volume, 0.875f) << "the first step runs at once";
    // A full fade takes one second, so each 0.125 s frame removes 0.125: from 0.875, seven more
    // frames give exactly 0.
    h.Step(7);
    EXPECT_EQ(music().volume, 0.0f);
    EXPECT_EQ(music().clip, Clip("bgm_main")) << "the swap waits a frame after reaching silence";
    h.Step();
    EXPECT_EQ(music().clip, Clip("bgm_battle"));
    EXPECT_TRUE(music().isPlaying());
    EXPECT_EQ(music().time(), 0.0f);
    EXPECT_EQ(music().volume, 0.125f);
    EXPECT_TRUE(music().loop) << "the scene's loop flag is kept";
    h.Step(7);
    EXPECT_EQ(music().volume, 1.0f);
    // The routine is still alive on the frame that reaches full volume and finishes on the next
    // one.
    EXPECT_EQ(h.engine().routines().runningCount(), 1u);
    h.Step();
    EXPECT_EQ(h.engine().routines().runningCount(), 0u);
    EXPECT_EQ(music().volume, 1.0f);
}

TEST_F(SoundManagerTest, ANewTrackMidFadeContinuesFromTheReachedVolume) {
    BootManager();
    manager().PlayBGM("bgm_battle");
    h.Step(3);
    ASSERT_EQ(music().volume, 0.5f);
    manager().PlayBGM("bgm_battle_end_win");
    EXPECT_EQ(h.engine().routines().runningCount(), 1u) << "the first fade is stopped";
    // A fade-out lasts a second whatever its starting volume, so the step scales with it: 0.5 -
    // 0.5 * 0.125 = 0.4375. Silence therefore still comes seven frames later.
    EXPECT_EQ(music().volume, 0.4375f) << "the new fade-out starts from 0.5";
    h.Step(7);
    EXPECT_EQ(music().volume, 0.0f);
    h.Step();
    EXPECT_EQ(music().clip, Clip("bgm_battle_end_win"));
    h.Step(8);
    EXPECT_EQ(music().volume, 1.0f);
    EXPECT_EQ(h.engine().routines().runningCount(), 0u);
}

TEST_F(SoundManagerTest, APoolPlaysAtMostItsSizeAndSharedIdsShareTheLimit) {
    BootManager();
    // The tank pool has 12 sources, so the thirteenth play finds none idle and is dropped. The
    // rhino_big_rifle id draws on the same pool and is dropped too.
    for (int i = 0; i < 13; ++i) manager().PlaySFX("tank_purple");
    manager().PlaySFX("rhino_big_rifle");
    EXPECT_EQ(PlayingWithClip("tank"), 12);
    EXPECT_EQ(manager().GetAvailableSource("tank_sky"), nullptr);
    for (AudioSource* s : Pool("tank")) {
        EXPECT_GE(s->volume, 0.4f);
        EXPECT_LE(s->volume, 0.6f);
        EXPECT_GE(s->pitch, 0.9f);
        EXPECT_LE(s->pitch, 1.1f);
    }
    manager().PlaySFX("robot_sky_fist");
    EXPECT_EQ(PlayingWithClip("robot_sky_fist"), 1) << "another pool is unaffected";
}

TEST_F(SoundManagerTest, PlaysTakeTheLowestIdleSourcesAndUnknownIdsAreDropped) {
    BootManager();
    auto pool = Pool("rhino_close");
    // Asking for a source does not reserve it: the play that follows still takes pool[0], and the
    // next one pool[1].
    EXPECT_EQ(manager().GetAvailableSource("turtle_sword"), pool[0]);
    manager().PlaySFX("turtle_sword");
    manager().PlaySFX("rhino_small");
    for (size_t i = 0; i < pool.size(); ++i) EXPECT_EQ(pool[i]->isPlaying(), i < 2) << "source " << i;
    EXPECT_EQ(pool[0]->priority, 40);
    EXPECT_EQ(pool[1]->priority, 40);

    // Pitch can be as low as 0.9, which stretches playback to length / 0.9, so a 0.9 s clip would
    // last 1 s. The extra 0.2 s is more than one 0.125 s frame.
    h.StepSeconds(Clip("rhino_close")->length / 0.9f + 0.2f);
    EXPECT_EQ(manager().GetAvailableSource("rhino_small_armor"), pool[0]) << "finished sources are reused";

    EXPECT_EQ(manager().GetAvailableSource("dragon"), nullptr);
    manager().PlaySFX("dragon");
    EXPECT_EQ(AudioSystem::Of(h.engine()).playing().size(), 1u) << "only the music plays";
    EXPECT_TRUE(h.crashReports().empty());
}

TEST_F(SoundManagerTest, OnlyTheSceneChangeClickIsHeardAcrossALoad) {
    BootManager();
    h.SetFrameDelta(1.0f / 60);  // the click is shorter than the fade tests' frames
    // The click has to outlast the frames around the load, otherwise a source that simply finished
    // would look like one that was cut off.
    ASSERT_GT(Clip("click")->length, 2 * h.frameDelta());
    manager().PlayUISound("click");
    manager().PlaySceneChangeUI();
    ASSERT_NE(h.Find("UISound"), nullptr);
    // One click plays on the UISound object, which belongs to the scene and goes with it, and the
    // other on the manager's last source, which outlives the load.
    EXPECT_EQ(PlayingWithClip("click"), 2);
    h.LoadScene("Elsewhere");
    EXPECT_EQ(h.Find("UISound"), nullptr);
    EXPECT_EQ(PlayingWithClip("click"), 1);
    EXPECT_TRUE(SourcesOn(manager().object()).back()->isPlaying()) << "the manager's own click goes on";
}

TEST_F(SoundManagerTest, AnInterfaceSoundObjectGoesWhenItsClipEnds) {
    BootManager();
    manager().PlayUISound("resultspanelsound");
    AudioSource* s = h.Get<AudioSource>("UISound");
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->clip, Clip("resultspanelsound"));
    EXPECT_EQ(s->priority, 10);
    EXPECT_TRUE(s->isPlaying());
    h.StepSeconds(Clip("resultspanelsound")->length + 0.2f);
    EXPECT_EQ(h.Find("UISound"), nullptr);

    manager().PlayUISound("fanfare");
    EXPECT_EQ(h.Find("UISound"), nullptr) << "an unknown sound makes nothing";
}

}  // namespace
