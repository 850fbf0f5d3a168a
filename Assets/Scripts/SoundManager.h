#pragma once
// All the sound of a run: the music with its fades, the pooled attack sounds of the units, the
// interface sounds and the click that carries across a scene load. One manager lives across
// scene loads; every class reaches it through SoundManager::Instance.
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"

class SoundManager : public platform::Component {
public:
    static platform::Ref<SoundManager> Instance;

    void Awake() override;
    void Start() override;

    void PlayBGM(std::string_view bgmName);
    void PlaySFX(std::string_view id);
    void PlayUISound(std::string_view sound_name);
    void PlaySceneChangeUI();
    platform::AudioSource* GetAvailableSource(std::string_view character_id);
    const platform::AudioClip* GetClipByName(std::string_view name);
    platform::Routine FadeBGM(const platform::AudioClip* nextClip);

private:
    using SourceList = std::vector<platform::Ref<platform::AudioSource>>;

    const platform::AudioClip* LoadClip(const char* path);
    void BuildPool(SourceList& pool, const platform::AudioClip* clip, int count,
                   std::initializer_list<std::pair<int, int>> priorityUpToIndex);

    platform::Ref<platform::AudioSource> audioSource_BGM;
    const platform::AudioClip* BGM_main = nullptr;
    const platform::AudioClip* BGM_battle = nullptr;
    const platform::AudioClip* BGM_battle_end_win = nullptr;
    const platform::AudioClip* BGM_battle_end_lose = nullptr;
    const platform::AudioClip* SFX_robot_purple_club = nullptr;
    const platform::AudioClip* SFX_robot_sky_fist = nullptr;
    const platform::AudioClip* SFX_robot_purple_rifle = nullptr;
    const platform::AudioClip* SFX_tank = nullptr;
    const platform::AudioClip* SFX_rhino_close = nullptr;
    const platform::AudioClip* SFX_turtle_sniper = nullptr;
    const platform::AudioClip* SFX_turtle_king = nullptr;
    SourceList SFX_List_robot_purple_club;
    SourceList SFX_List_robot_purple_rifle;
    SourceList SFX_List_robot_sky_fist;
    SourceList SFX_List_tank;
    SourceList SFX_List_rhino_close;
    SourceList SFX_List_turtle_sniper;
    SourceList SFX_List_turtle_king;
    // Character id to the pool that plays its attack; several ids share a pool.
    std::map<std::string, SourceList*, std::less<>> TotalDict;
    std::map<std::string, const platform::AudioClip*, std::less<>> UISFXDict;
    platform::Ref<platform::AudioSource> SceneChangeSFX_source;
    platform::RoutineHandle bgm_change;
};
