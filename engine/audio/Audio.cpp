/*
 * Keeps the table of open voices and drives their sources from the engine's unscaled clock. Each
 * frame measures the time since the last one, advances the living sources and releases the voices
 * of dead ones. The constructor installs an output at once, so m_output is never null afterwards.
 */
#include "engine/audio/Audio.h"

#include <cmath>

#include "engine/audio/AudioSource.h"
#include "engine/audio/NullAudioOutput.h"
#include "engine/ui/PerEngine.h"

namespace engine {
namespace {

// The unscaled time of the frame that code runs in. Between two steps the clock already shows
// the next frame, while that code counts as the last frame run: step back by its length.
double FrameTime(const Engine& e) {
    if (e.currentFrame() == e.frameCount()) return e.unscaledTime();
    // Dividing by the time scale undoes the scaling: a delta of 0.008 at scale 0.5 is a frame of
    // 0.016 seconds. At scale 0 nothing is subtracted.
    const double lastFrame = e.timeScale() > 0.0 ? e.deltaTime() / e.timeScale() : 0.0;
    return e.unscaledTime() - lastFrame;
}

}  // namespace

Audio& Audio::Get() { return PerEngine<Audio>::Get(); }

Audio* Audio::Find() { return PerEngine<Audio>::Find(); }

float Audio::ClampVolume(float v) {
    // NaN fails every comparison, so it needs its own test.
    if (std::isnan(v) || v < 0.0f) return 0.0f;
    return v > 1.0f ? 1.0f : v;
}

Audio::Audio() : m_lastTime(FrameTime(Engine::Current())) { SetOutput(nullptr); }

Audio::~Audio() = default;

void Audio::SetOutput(std::unique_ptr<AudioOutput> output) {
    if (!output) {
        auto recording = std::make_unique<NullAudioOutput>();
        m_recording = recording.get();
        output = std::move(recording);
    } else {
        // Keeps recording() right when the caller passes in a recording output itself.
        m_recording = dynamic_cast<NullAudioOutput*>(output.get());
    }
    m_output = std::move(output);
    m_output->SetMasterVolume(m_master);
}

void Audio::SetMasterVolume(float v) {
    m_master = ClampVolume(v);
    m_output->SetMasterVolume(m_master);
}

void Audio::OnFrame() {
    const double now = Engine::Current().unscaledTime();
    const double passed = now - m_lastTime;
    m_lastTime = now;
    for (auto it = m_voices.begin(); it != m_voices.end();) {
        if (AudioSource* s = it->second.get()) {
            s->Advance(passed);
            ++it;
        } else {
            // The voice number is read from the entry, so the release must precede the erase.
            m_output->Release(it->first);
            it = m_voices.erase(it);
        }
    }
}

int Audio::OpenVoice(AudioSource* source) {
    const int voice = m_nextVoice++;
    m_voices[voice] = Ref<AudioSource>(source);
    return voice;
}

void Audio::CloseVoice(int voice) {
    // A voice already dropped by OnFrame is no longer in the table, so it is not released twice.
    if (m_voices.erase(voice) > 0) m_output->Release(voice);
}

}  // namespace engine
