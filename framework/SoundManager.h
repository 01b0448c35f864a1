#pragma once
// The background music (one track at a time) and the short sound effects. Every output volume is
// a product of independent factors: the player's setting (as the listener's master volume), the
// configured music and effect volumes, the on/off flags, the volume the caller asked for and the
// per-frame fade of the music. The component sits on a node that lives for the whole run and
// makes the sources when it starts; everything else is static, so callers need no reference.
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/audio/AudioSource.h"
#include "model/Volume.h"
#include "util/EnumInfo.h"

#define SOUNDMANAGER_BGM_KIND_VALUES(X) X(NONE, -1) X(TITLE, 0) X(MAIN, 1) X(SHOP, 2) X(ALBUM, 3) X(TUTORIAL, 4)
// KOHAMKITA_２ is written with a full-width two, as the system names it.
#define SOUNDMANAGER_SE_KIND_VALUES(X)                                                                  \
    X(NONE, -1)                                                                                         \
    X(ENTER_L, 0) X(ENTER_S, 1) X(CANCEL, 2) X(REPORT, 3) X(MATCH_1, 4) X(MATCH_2, 5) X(KOHAMKITA_1, 6) \
        X(KOHAMKITA_２, 7) X(KOHAMAPPRS, 8)

class SoundManager : public engine::Component {
public:
    ENUM_CLASS(BGM_KIND, SOUNDMANAGER_BGM_KIND_VALUES);
    ENUM_CLASS(SE_KIND, SOUNDMANAGER_SE_KIND_VALUES);

    // One clip entry: the resource name without folder and the clip's own volume factor.
    struct AudioClipData {
        std::string filename;
        float volume = 1.0f;
    };

    // The clip tables, indexed by the kind's value.
    static inline const std::vector<AudioClipData> m_BGMArray = {
        {"bgm_title", 1.0f}, {"bgm_main", 1.0f}, {"bgm_shop", 1.0f}, {"bgm_album", 1.0f}, {"VOLIMEK", 1.0f},
    };
    static inline const std::vector<AudioClipData> m_SEArray = {
        {"se_enter_l", 1.0f},    {"se_enter_s", 1.0f},    {"se_cancel", 1.0f},
        {"1_showReport", 1.0f},  {"2_matching1", 1.0f},   {"3_matching2", 1.0f},
        {"4_koham_kita1", 1.0f}, {"5_koham_kita2", 1.0f}, {"6_koham_hakusyu", 1.0f},
    };
    static inline const std::string m_BGMPath = "Sound/BGM/";
    static inline const std::string m_SEPath = "Sound/SE/";
    static constexpr float DEFAULT_BGM_VOLUME = 1.0f;

    // The listener's master volume, set together with it.
    static inline float m_masterVolume = 0.5f;
    static inline float m_BGMConfigVolume = 1.0f;
    static inline float m_SEConfigVolume = 1.0f;
    static inline bool m_BGMConfigFlag = true;
    static inline bool m_SEConfigFlag = true;
    // 1 while the matching flag is on, 0 while it is off.
    static inline float m_BGMMuteVolume = 1.0f;
    static inline float m_SEMuteVolume = 1.0f;
    // The volume the caller asked for when the track started.
    static inline float m_BGMPlayVolume = 1.0f;
    // The music fade factor; a 32-bit float, so ten steps of 0.1 from 1 end at or below 0.
    static inline float m_fadeBGMVolume = 1.0f;
    // 0 no fade; -2 fading out towards a stop.
    static inline int m_fadeBGMMode = 0;
    // The device's silent mode; nothing in the system sets it.
    static inline bool m_silentModeFlag = false;
    static inline float m_silentModeVol = 1.0f;
    // The track now loaded in the music source.
    static inline BGM_KIND m_nowPlayngBGM = BGM_KIND::NONE;
    // The track to start when the running fade ends.
    static inline BGM_KIND m_NextPlayngBGM = BGM_KIND::NONE;
    static inline bool m_BGMPauseFlag = false;
    static inline engine::Ref<engine::AudioSource> m_BGMComp;
    // One source per effect entry, in table order.
    static inline std::vector<engine::Ref<engine::AudioSource>> m_SECompList;

    // Stops the music and starts the track's clip, loaded anew; nothing for NONE or without the
    // music source.
    static void PlayBGM(BGM_KIND i_index, bool i_loopFlag, float i_volume);
    static void StopBGM();
    // Fades the music out over the next frames and stops it.
    static void FadeStopBGM();
    // Fades the music out, stops it, then starts the track looping at play volume 1.
    static void FadeStopAndPlayBGM(BGM_KIND i_index);
    static bool IsBGMPlaying();
    static void PauseBGM(bool i_bFlag);

    // Plays the effect from its start. NONE, a kind without an entry and a call before the
    // sources exist do nothing.
    static void PlaySE(SE_KIND i_index, float i_volume);
    static void StopSE();
    static void StopSE(SE_KIND i_index);
    static bool IsSEPlaying();
    // False for NONE, a kind without an entry and before the sources exist.
    static bool IsSEPlaying(SE_KIND i_index);

    static void SetMasterVolume(float i_volume);
    static float GetMasterVolume() { return m_masterVolume; }
    // The master volume from the player's volume setting.
    static void SetAppVolume();
    // The master volume of a volume setting: v0 0, v1 0.2, v2 0.5, v3 1.0.
    static float MasterVolumeOf(Volume v);
    static void SetBGMVolume(float i_volume);
    static void SetSEVolume(float i_volume);
    static void SetBGMConfigFlag(bool i_bool);
    static void SetSEConfigFlag(bool i_bool);
    static void UpdateBGMVolume();
    static void UpdateSEVolume();
    static void UpdateSilentVolume();
    static float GetCalculateBGMVolume();
    static float GetCalculateSEVolume();
    static float GetCalculateMasterVolume() { return m_silentModeVol; }

    void Start() override;
    // The music fade, once a frame.
    void Update() override;
    // The application's life cycle: on the return from the background the volumes are applied
    // again; going to the background changes nothing.
    void OnApplicationPause(bool pause);

    // Every setting and the music state back to their values at process start, without sources.
    static void Reset();

private:
    static void ResetState();
    static engine::AudioSource* MakeSource(engine::Node* node);
    static const AudioClipData* EntryOf(BGM_KIND kind);
    static const AudioClipData* EntryOf(SE_KIND kind);
    static engine::AudioSource* SourceOf(SE_KIND kind);
    static void StepFade();
};

ENUM_INFO(SoundManager::BGM_KIND, SOUNDMANAGER_BGM_KIND_VALUES)
ENUM_INFO(SoundManager::SE_KIND, SOUNDMANAGER_SE_KIND_VALUES)
