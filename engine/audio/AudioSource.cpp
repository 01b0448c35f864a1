#include "engine/audio/AudioSource.h"

#include <cmath>

#include "engine/audio/Audio.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioOutput.h"

namespace engine {
namespace {

// The output of a voice already open. Only the first play needs the service made; a source that
// plays was heard by it, and while the engine tears down the service may be gone already.
AudioOutput* OpenOutput() {
    Audio* a = Audio::Find();
    return a ? &a->output() : nullptr;
}

}  // namespace

AudioSource::AudioSource(const AudioSource& o)
    : Cloneable<AudioSource>(o), loop(o.loop), playOnAwake(o.playOnAwake), m_clip(o.m_clip), m_volume(o.m_volume) {}

AudioSource::~AudioSource() {
    // While the engine tears down, its audio service may already be gone.
    if (m_voice == 0) return;
    if (Audio* a = Audio::Find()) a->CloseVoice(m_voice);
}

void AudioSource::SetClip(std::shared_ptr<const AudioClip> clip) {
    if (clip == m_clip) return;
    Stop();
    m_clip = std::move(clip);
}

void AudioSource::SetVolume(float v) {
    v = Audio::ClampVolume(v);
    if (v == m_volume) return;
    m_volume = v;
    if (!m_playing) return;
    if (AudioOutput* out = OpenOutput()) out->SetVolume(m_voice, m_volume);
}

int AudioSource::EnsureVoice() {
    if (m_voice == 0) m_voice = Audio::Get().OpenVoice(this);
    return m_voice;
}

void AudioSource::Play() {
    if (!m_clip) {
        Stop();
        return;
    }
    const int v = EnsureVoice();
    m_playing = true;
    m_paused = false;
    m_playingLoop = loop;
    m_time = 0.0;
    Audio::Get().output().Play(v, m_clip, m_playingLoop, m_volume);
}

void AudioSource::Stop() {
    if (m_playing)
        if (AudioOutput* out = OpenOutput()) out->Stop(m_voice);
    m_playing = false;
    m_paused = false;
    m_time = 0.0;
}

void AudioSource::Pause() {
    if (!m_playing || m_paused) return;
    m_paused = true;
    if (AudioOutput* out = OpenOutput()) out->Pause(m_voice);
}

void AudioSource::UnPause() {
    if (!m_playing || !m_paused) return;
    m_paused = false;
    if (AudioOutput* out = OpenOutput()) out->Resume(m_voice);
}

void AudioSource::Start() {
    if (playOnAwake) Play();
}

void AudioSource::OnDisable() { Stop(); }

void AudioSource::Advance(double seconds) {
    if (!m_playing || m_paused || !(seconds > 0.0)) return;
    const double length = m_clip ? m_clip->length() : 0.0;
    m_time += seconds;
    if (m_playingLoop) {
        if (length > 0.0) m_time = std::fmod(m_time, length);
        return;
    }
    if (m_time < length) return;
    m_playing = false;
    m_time = 0.0;
    if (AudioOutput* out = OpenOutput()) out->Ended(m_voice);
}

}  // namespace engine
