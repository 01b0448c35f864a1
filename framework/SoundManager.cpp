/*
 * Plays one music track and a set of effects through audio sources that Start creates on the
 * component's node. Music shares a single source whose clip is loaded at each start, while every
 * effect has its own source with its clip loaded in advance. The static calls change shared volume
 * factors and then write the new product to the sources. A fade is only requested by a call;
 * Update carries it out step by step and starts the waiting track at its end. Before Start there
 * are no sources, so play and stop calls return without effect.
 */
#include "framework/SoundManager.h"

#include "engine/Engine.h"
#include "engine/Node.h"
#include "engine/audio/Audio.h"
#include "engine/audio/AudioClip.h"
#include "model/SettingsSaves.h"

namespace {

// The player's volume setting, the stored value behind the record's `volume`; v2 when nothing
// is stored.
Volume PlayerVolume() { return SettingsSaves::VOLUME(); }

// The kind's value is the index into the table. NONE is -1 and so gives null, as does a value past
// the end.
template <class Kind>
const SoundManager::AudioClipData* Entry(const std::vector<SoundManager::AudioClipData>& table, Kind kind) {
    const int i = static_cast<int>(kind);
    if (i < 0 || i >= static_cast<int>(table.size())) return nullptr;
    return &table[static_cast<std::size_t>(i)];
}

}  // namespace

const SoundManager::AudioClipData* SoundManager::EntryOf(BGM_KIND kind) { return Entry(m_BGMArray, kind); }

const SoundManager::AudioClipData* SoundManager::EntryOf(SE_KIND kind) { return Entry(m_SEArray, kind); }

// Effect sources have the same index as their table entries. The list is empty until Start, so
// null also covers an early call.
engine::AudioSource* SoundManager::SourceOf(SE_KIND kind) {
    const int i = static_cast<int>(kind);
    if (i < 0 || i >= static_cast<int>(m_SECompList.size())) return nullptr;
    return m_SECompList[static_cast<std::size_t>(i)].get();
}

void SoundManager::ResetState() {
    m_masterVolume = 1.0f;
    m_BGMConfigVolume = 1.0f;
    m_SEConfigVolume = 1.0f;
    m_BGMConfigFlag = true;
    m_SEConfigFlag = true;
    m_BGMMuteVolume = 1.0f;
    m_SEMuteVolume = 1.0f;
    m_BGMPlayVolume = 1.0f;
    m_fadeBGMVolume = 1.0f;
    m_fadeBGMMode = 0;
    m_silentModeFlag = false;
    m_silentModeVol = 1.0f;
    m_nowPlayngBGM = BGM_KIND::NONE;
    m_NextPlayngBGM = BGM_KIND::NONE;
    m_BGMPauseFlag = false;
}

void SoundManager::Reset() {
    ResetState();
    // ResetState leaves the master volume at 1, but its value at process start is 0.5.
    m_masterVolume = 0.5f;
    m_BGMComp = {};
    m_SECompList.clear();
}

engine::AudioSource* SoundManager::MakeSource(engine::Node* node) {
    auto* s = node->AddComponent<engine::AudioSource>();
    s->playOnAwake = false;
    s->loop = false;
    return s;
}

void SoundManager::Start() {
    ResetState();
    m_BGMComp = MakeSource(node());
    m_SECompList.clear();
    for (const AudioClipData& entry : m_SEArray) {
        engine::AudioSource* s = MakeSource(node());
        // Effects are loaded once; a missing one stays without a clip and plays silence.
        s->SetClip(engine::AudioClip::Load(m_SEPath + entry.filename));
        // Added even when the clip is missing: skipping an entry would shift the later sources
        // away from their kinds.
        m_SECompList.emplace_back(s);
    }
    // Start puts the master volume at 0.5 whatever was set before, so SetAppVolume has to come
    // after it for the player's setting to hold.
    SetMasterVolume(0.5f);
    // Must come before the next two calls, since both products read the silent factor it sets.
    UpdateSilentVolume();
    UpdateBGMVolume();
    UpdateSEVolume();
}

void SoundManager::Update() {
    if (m_fadeBGMMode == -2) StepFade();
}

void SoundManager::StepFade() {
    // One step per frame: 0.9 after the first, about 0.1 after the ninth, and the tenth ends the
    // fade.
    m_fadeBGMVolume -= 0.1f;
    if (m_fadeBGMVolume > 0.0f) {
        UpdateBGMVolume();
        return;
    }
    StopBGM();
    // Back to 1 before the next track starts, because PlayBGM multiplies by this factor and would
    // otherwise start the track without sound.
    m_fadeBGMVolume = 1.0f;
    m_fadeBGMMode = 0;
    if (m_NextPlayngBGM != BGM_KIND::NONE) {
        PlayBGM(m_NextPlayngBGM, true, 1.0f);
        m_NextPlayngBGM = BGM_KIND::NONE;
    }
    UpdateBGMVolume();
}

void SoundManager::OnApplicationPause(bool pause) {
    if (pause) return;
    UpdateSilentVolume();
    UpdateBGMVolume();
    UpdateSEVolume();
}

void SoundManager::PlayBGM(BGM_KIND i_index, bool i_loopFlag, float i_volume) {
    engine::AudioSource* s = m_BGMComp.get();
    const AudioClipData* entry = EntryOf(i_index);
    // Checked before anything is touched, so an unknown kind leaves the running track playing.
    if (!entry || !s) return;
    s->Stop();
    s->SetClip(engine::AudioClip::Load(m_BGMPath + entry->filename));
    // The track and its play volume are stored before the volume is computed, because
    // GetCalculateBGMVolume reads both.
    m_nowPlayngBGM = i_index;
    s->loop = i_loopFlag;
    m_BGMPlayVolume = i_volume;
    s->SetVolume(GetCalculateBGMVolume());
    s->Play();
}

void SoundManager::StopBGM() {
    engine::AudioSource* s = m_BGMComp.get();
    if (!s) return;
    s->Stop();
    // With NONE the clip's own factor counts as 1 in the music volume.
    m_nowPlayngBGM = BGM_KIND::NONE;
}

void SoundManager::FadeStopBGM() { m_fadeBGMMode = -2; }

// During a running fade this only replaces the waiting track; the fade goes on from its present
// level.
void SoundManager::FadeStopAndPlayBGM(BGM_KIND i_index) {
    m_NextPlayngBGM = i_index;
    m_fadeBGMMode = -2;
}

bool SoundManager::IsBGMPlaying() {
    const engine::AudioSource* s = m_BGMComp.get();
    return s && s->isPlaying();
}

// The flag makes repeated calls harmless: a second pause, or a resume without a pause, does not
// reach the source.
void SoundManager::PauseBGM(bool i_bFlag) {
    engine::AudioSource* s = m_BGMComp.get();
    if (!s) return;
    if (i_bFlag) {
        if (m_BGMPauseFlag) return;
        s->Pause();
        m_BGMPauseFlag = true;
    } else {
        if (!m_BGMPauseFlag) return;
        s->UnPause();
        m_BGMPauseFlag = false;
    }
}

void SoundManager::PlaySE(SE_KIND i_index, float i_volume) {
    engine::AudioSource* s = SourceOf(i_index);
    const AudioClipData* entry = EntryOf(i_index);
    if (!s || !entry) return;
    // Each effect has one source, so playing it again cuts off its own earlier sound, while
    // different effects can overlap.
    s->Stop();
    s->loop = false;
    // With an effect volume of 0.5, a requested volume of 0.8 and an entry factor of 1, the source
    // gets 0.4.
    s->SetVolume(GetCalculateSEVolume() * i_volume * entry->volume);
    s->Play();
}

void SoundManager::StopSE() {
    for (const auto& ref : m_SECompList)
        if (engine::AudioSource* s = ref.get()) s->Stop();
}

void SoundManager::StopSE(SE_KIND i_index) {
    if (engine::AudioSource* s = SourceOf(i_index)) s->Stop();
}

bool SoundManager::IsSEPlaying() {
    for (const auto& ref : m_SECompList)
        if (const engine::AudioSource* s = ref.get(); s && s->isPlaying()) return true;
    return false;
}

bool SoundManager::IsSEPlaying(SE_KIND i_index) {
    const engine::AudioSource* s = SourceOf(i_index);
    return s && s->isPlaying();
}

void SoundManager::SetMasterVolume(float i_volume) {
    m_masterVolume = i_volume;
    // The value is stored even without a running engine; only the listener needs one.
    if (engine::Engine::HasCurrent()) engine::AudioListener::SetVolume(i_volume);
}

float SoundManager::MasterVolumeOf(Volume v) {
    switch (v) {
        case Volume::v0:
            return 0.0f;
        case Volume::v1:
            return 0.2f;
        case Volume::v2:
            return 0.5f;
        case Volume::v3:
            return 1.0f;
    }
    return 0.5f;  // the level of an unset setting
}

void SoundManager::SetAppVolume() { SetMasterVolume(MasterVolumeOf(PlayerVolume())); }

void SoundManager::SetBGMVolume(float i_volume) {
    m_BGMConfigVolume = i_volume;
    UpdateBGMVolume();
}

void SoundManager::SetSEVolume(float i_volume) {
    m_SEConfigVolume = i_volume;
    const float v = GetCalculateSEVolume();
    // Bounded by both lengths: before Start the table is full but the source list is empty.
    for (std::size_t i = 0; i < m_SECompList.size() && i < m_SEArray.size(); ++i)
        if (engine::AudioSource* s = m_SECompList[i].get()) s->SetVolume(v * m_SEArray[i].volume);
}

void SoundManager::SetBGMConfigFlag(bool i_bool) {
    m_BGMConfigFlag = i_bool;
    // Muting is a factor of its own, so the configured volume survives it: 0.6 gives 0 while off
    // and counts as 0.6 again when switched on.
    m_BGMMuteVolume = i_bool ? 1.0f : 0.0f;
    UpdateBGMVolume();
}

void SoundManager::SetSEConfigFlag(bool i_bool) {
    m_SEConfigFlag = i_bool;
    m_SEMuteVolume = i_bool ? 1.0f : 0.0f;
    UpdateSEVolume();
}

void SoundManager::UpdateBGMVolume() {
    if (engine::AudioSource* s = m_BGMComp.get()) s->SetVolume(GetCalculateBGMVolume());
}

void SoundManager::UpdateSEVolume() {
    const float v = GetCalculateSEVolume();
    for (const auto& ref : m_SECompList)
        if (engine::AudioSource* s = ref.get()) s->SetVolume(v);
}

void SoundManager::UpdateSilentVolume() { m_silentModeVol = m_silentModeFlag ? 0.0f : 1.0f; }

float SoundManager::GetCalculateBGMVolume() {
    const AudioClipData* entry = EntryOf(m_nowPlayngBGM);
    const float clip = entry ? entry->volume : 1.0f;
    // The master volume is missing here because the listener applies it. With a configured volume
    // of 0.8, a play volume of 0.5, a fade at 0.5 and the others at 1, the result is 0.2.
    return clip * m_silentModeVol * m_BGMConfigVolume * m_BGMPlayVolume * m_BGMMuteVolume * m_fadeBGMVolume;
}

// Holds only what all effects share; PlaySE multiplies in the requested volume and the entry's own
// factor.
float SoundManager::GetCalculateSEVolume() { return m_silentModeVol * m_SEConfigVolume * m_SEMuteVolume; }
