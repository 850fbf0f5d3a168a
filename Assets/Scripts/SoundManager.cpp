/*
 * Loads the clips and builds fixed pools of audio sources once in Start, then answers play
 * requests by name. An attack sound goes from unit id through TotalDict to a pool and its first
 * idle source, while an interface sound gets a short-lived object of its own. Music runs on a
 * single source that FadeBGM fades out, switches and fades in, with bgm_change holding the running
 * fade so that a new request can replace it. Names without a match and clips that failed to load
 * produce no interface sound and no music change.
 */
#include "SoundManager.h"

#include <algorithm>
#include <cctype>

#include "OwnUnits.h"
#include "platform/EntryPoints.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Engine.h"
#include "platform/core/Registry.h"
#include "platform/io/Preferences.h"
#include "platform/log/CrashReporter.h"
#include "platform/core/CustomException.h"

using platform::AudioClip;
using platform::AudioSource;

platform::Ref<SoundManager> SoundManager::Instance;

static const platform::ComponentType<SoundManager> kSoundManagerType("SoundManager");

void SoundManager::Awake() { platform::KeepSingleInstance(Instance, *this); }

// A failed load is reported once here and gives null, which the callers store as it is;
// PlayUISound and PlayBGM test for it later.
const AudioClip* SoundManager::LoadClip(const char* path) {
    auto clip = platform::ResourceLoader::TryLoad<AudioClip>(path);
    if (!clip) platform::ReportCustomException(std::string("SoundManager: the sound '") + path + "' cannot be loaded",
                                               clip.error());
    return clip.valueOr(nullptr);
}

// priorityUpToIndex: (last index, priority) pairs in index order.
void SoundManager::BuildPool(SourceList& pool, const AudioClip* clip, int count,
                             std::initializer_list<std::pair<int, int>> priorityUpToIndex) {
    pool.clear();
    pool.reserve(size_t(count));
    for (int i = 0; i < count; ++i) {
        // The sources are components of the manager's own object, so they live as long as it does.
        auto* source = object().AddComponent<AudioSource>();
        source->playOnAwake = false;
        source->loop = false;
        source->clip = clip;
        // The first pair whose last index reaches i wins, so the pairs must ascend. With {1, 40},
        // {5, 80}, {11, 160}, source 3 passes over the first pair and gets 80. An index beyond the
        // last pair would keep the source's default priority.
        for (auto [lastIndex, priority] : priorityUpToIndex)
            if (i <= lastIndex) {
                source->priority = priority;
                break;
            }
        pool.push_back(source);
    }
}

void SoundManager::Start() {
    // A value of another kind ("1" as text, say) reads as missing, rather than as 0 for silence.
    if (!platform::Prefs::HasInt("sound")) {
        if (platform::Prefs::HasKey("sound"))
            platform::ReportCustomException("SoundManager: the preference 'sound' is not a number",
                                            "sound is switched on");
        platform::Prefs::SetInt("sound", 1);
        platform::Prefs::Save();
    }
    // The stored number is used directly as the listener's volume, so 0 mutes everything and 1 is
    // full volume.
    platform::AudioListener::SetVolume(float(platform::Prefs::GetInt("sound")));

    // This lookup has to come before the pools are built: they add more sources to the same
    // object, and one of those could then be taken for the music source.
    audioSource_BGM = GetComponent<AudioSource>();
    if (audioSource_BGM)
        audioSource_BGM->Play();
    else
        platform::ReportCustomException("SoundManager: '" + object().Path() + "' has no music source");

    BGM_main = LoadClip("sound/bgm_main");
    BGM_battle = LoadClip("sound/bgm_battle");
    BGM_battle_end_win = LoadClip("sound/bgm_battle_end_win");
    BGM_battle_end_lose = LoadClip("sound/bgm_battle_end_lose");
    // One pool of sources per attack sound; when voices run short the first of a pool are
    // silenced first. (last index, priority) pairs in index order.
    using SM = SoundManager;
    struct AttackPool {
        const char* sound;
        // Pointers to members let one static table name the clip and pool fields, which the loops
        // below resolve on this manager.
        const AudioClip* SM::*clip;
        SourceList SM::*pool;
        int count;
        std::initializer_list<std::pair<int, int>> priorities;
    };
    static const AttackPool kPools[] = {
        {"robot_purple_club", &SM::SFX_robot_purple_club, &SM::SFX_List_robot_purple_club, 12, {{5, 40}, {11, 120}}},
        {"robot_sky_fist", &SM::SFX_robot_sky_fist, &SM::SFX_List_robot_sky_fist, 8, {{4, 40}, {7, 120}}},
        {"robot_purple_rifle", &SM::SFX_robot_purple_rifle, &SM::SFX_List_robot_purple_rifle, 12, {{5, 40}, {11, 120}}},
        {"tank", &SM::SFX_tank, &SM::SFX_List_tank, 12, {{5, 40}, {11, 120}}},
        {"rhino_close", &SM::SFX_rhino_close, &SM::SFX_List_rhino_close, 12, {{1, 40}, {5, 80}, {11, 160}}},
        {"turtle_sniper", &SM::SFX_turtle_sniper, &SM::SFX_List_turtle_sniper, 6, {{1, 40}, {3, 80}, {5, 160}}},
        {"turtle_king", &SM::SFX_turtle_king, &SM::SFX_List_turtle_king, 10, {{4, 40}, {7, 80}, {9, 160}}},
    };
    // The own types name their sound in OwnUnits.h; the enemies' are these.
    static const std::pair<const char*, const char*> kEnemySounds[] = {
        {"rhino_small", "rhino_close"},  {"rhino_small_armor", "rhino_close"}, {"rhino_big_armor", "rhino_close"},
        {"rhino_big_rifle", "tank"},     {"turtle_sword", "rhino_close"},      {"turtle_sniper", "turtle_sniper"},
        {"turtle_king", "turtle_king"},  {"turtle_general", "turtle_king"},
    };
    // Clips are loaded before any pool is built, because BuildPool hands the clip pointer to each
    // source as it creates it.
    for (const AttackPool& p : kPools) this->*p.clip = LoadClip((std::string("sound/") + p.sound).c_str());
    for (const AttackPool& p : kPools) BuildPool(this->*p.pool, this->*p.clip, p.count, p.priorities);
    auto serve = [this](const char* id, std::string_view sound) {
        // The map keeps the address of a pool member, so ids with the same sound compete for the
        // same sources: rhino_big_rifle maps to tank and shares its 12. A sound that matches no
        // pool leaves the id without an entry, and PlaySFX stays silent for it.
        for (const AttackPool& p : kPools)
            if (sound == p.sound) TotalDict[id] = &(this->*p.pool);
    };
    for (const units::OwnUnitType& own : units::kOwnUnits) serve(own.id, own.sound);
    for (auto [id, sound] : kEnemySounds) serve(id, sound);

    const AudioClip* click = LoadClip("sound/click");
    UISFXDict["resultspanelsound"] = LoadClip("sound/resultspanelsound");
    UISFXDict["click"] = click;

    auto* sceneChange = object().AddComponent<AudioSource>();
    sceneChange->clip = click;
    sceneChange->playOnAwake = false;
    sceneChange->loop = false;
    sceneChange->volume = 1;
    sceneChange->priority = 10;
    SceneChangeSFX_source = sceneChange;
}

// Returns null for an unknown id and also when the whole pool is busy. A thirteenth tank shot
// while 12 are sounding is therefore dropped instead of cutting one off.
AudioSource* SoundManager::GetAvailableSource(std::string_view character_id) {
    auto entry = TotalDict.find(character_id);
    if (entry == TotalDict.end()) return nullptr;
    for (const auto& ref : *entry->second)
        if (AudioSource* source = ref.get(); source && !source->isPlaying()) return source;
    return nullptr;
}

void SoundManager::PlaySFX(std::string_view id) {
    AudioSource* source = GetAvailableSource(id);
    if (!source) return;
    // Volume and pitch are drawn anew for each play, since a pooled source still carries the
    // values of its last use.
    source->volume = platform::Random::Range(0.4f, 0.6f);
    source->pitch = platform::Random::Range(0.9f, 1.1f);
    source->Play();
}

void SoundManager::PlayUISound(std::string_view sound_name) {
    auto entry = UISFXDict.find(sound_name);
    if (entry == UISFXDict.end() || !entry->second) return;
    const AudioClip* clip = entry->second;
    platform::Object* obj = platform::Object::Create("UISound");
    auto* source = obj->AddComponent<AudioSource>();
    source->clip = clip;
    source->volume = 1;
    source->playOnAwake = false;
    source->loop = false;
    source->priority = 10;
    source->Play();
    // The object removes itself once the clip has had time to finish, so calls may overlap freely
    // and nothing is returned to a pool.
    platform::Object::Destroy(obj, clip->length);
}

void SoundManager::PlaySceneChangeUI() {
    if (SceneChangeSFX_source) SceneChangeSFX_source->Play();
}

const AudioClip* SoundManager::GetClipByName(std::string_view name) {
    // Longer than any music name: no match, and no need to lower-case it.
    char lower[24];
    if (name.size() > sizeof lower) return nullptr;
    // The cast to unsigned char matters because tolower is undefined for negative values, which a
    // plain char can hold. The view built afterwards carries its length, so the buffer needs no
    // terminator.
    std::transform(name.begin(), name.end(), lower,
                   [](char c) { return char(std::tolower(static_cast<unsigned char>(c))); });
    std::string_view key(lower, name.size());
    if (key == "bgm_main") return BGM_main;
    if (key == "bgm_battle") return BGM_battle;
    if (key == "bgm_battle_end_win") return BGM_battle_end_win;
    if (key == "bgm_battle_end_lose") return BGM_battle_end_lose;
    return nullptr;
}

void SoundManager::PlayBGM(std::string_view bgmName) {
    const AudioClip* next = GetClipByName(bgmName);
    // Asking for the clip the source already holds leaves the music running without a restart.
    if (!next || !audioSource_BGM || next == audioSource_BGM->clip) return;
    // Two fades at once would both write the volume of the one music source in each frame, so the
    // old one is stopped first.
    if (bgm_change.IsRunning()) {
        StopCoroutine(bgm_change);
        bgm_change.Clear();
    }
    bgm_change = StartCoroutine(FadeBGM(next));
}

platform::Routine SoundManager::FadeBGM(const AudioClip* nextClip) {
    const float fadeTime = 1.0f;
    // Fading from the present volume avoids a jump when an earlier fade was cut short: from 0.4,
    // half a second in gives 0.2.
    float startVolume = audioSource_BGM->volume;
    float t = 0;
    while (t < fadeTime) {
        t += platform::Time::deltaTime();
        audioSource_BGM->volume = startVolume + (0 - startVolume) * std::clamp(t / fadeTime, 0.0f, 1.0f);
        co_await platform::NextFrame();
    }
    // The clamp has brought the volume to exactly 0 by now, so the switch is inaudible. A full
    // change takes about two seconds, one for each loop.
    audioSource_BGM->clip = nextClip;
    audioSource_BGM->Play();
    t = 0;
    while (t < fadeTime) {
        t += platform::Time::deltaTime();
        audioSource_BGM->volume = std::clamp(t / fadeTime, 0.0f, 1.0f);
        co_await platform::NextFrame();
    }
    audioSource_BGM->volume = 1;
    // The finished fade drops its own handle, so the next PlayBGM finds nothing to stop.
    bgm_change.Clear();
}
