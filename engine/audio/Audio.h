#pragma once
// The audio service of the running engine: the output that sources sound through, the
// listener's master volume, and the voices of the sources. It advances every playing source
// once a frame, in the input phase, by the unscaled time since the last frame.
//
// The output is the recording NullAudioOutput until the program puts a device in its place:
//   engine::Audio::Get().SetOutput(engine::SdlAudioOutput::Open(error));
#include <map>
#include <memory>

#include "engine/Engine.h"
#include "engine/Object.h"

namespace engine {

class AudioOutput;
class AudioSource;
class NullAudioOutput;

class Audio {
public:
    static constexpr Engine::Phase kPhase = Engine::Phase::Input;

    // The service of the running engine, made on first use.
    static Audio& Get();
    // The service when one exists for the running engine; never makes one.
    static Audio* Find();
    // A volume held to 0..1 (NaN: 0).
    static float ClampVolume(float v);

    Audio();
    ~Audio();
    Audio(const Audio&) = delete;
    Audio& operator=(const Audio&) = delete;

    AudioOutput& output() { return *m_output; }
    // Puts the output in place of the current one (null: a fresh recording output) and gives it
    // the master volume. Sounds already started stay with the old output, which is closed: set
    // the output before anything plays.
    void SetOutput(std::unique_ptr<AudioOutput> output);
    // The recording output when it is the one in use, else null.
    NullAudioOutput* recording() const { return m_recording; }

    float masterVolume() const { return m_master; }
    void SetMasterVolume(float v);

    // The input phase: advances the playing sources and releases the voices of dead ones.
    void OnFrame();

    // A voice for the source; the source releases it when it goes.
    int OpenVoice(AudioSource* source);
    void CloseVoice(int voice);

private:
    std::unique_ptr<AudioOutput> m_output;
    NullAudioOutput* m_recording = nullptr;
    float m_master = 1.0f;
    int m_nextVoice = 1;
    std::map<int, Ref<AudioSource>> m_voices;
    double m_lastTime = 0.0;
};

// The listener's master volume over every source, 0 to 1.
class AudioListener {
public:
    static float volume() { return Audio::Get().masterVolume(); }
    static void SetVolume(float v) { Audio::Get().SetMasterVolume(v); }
};

}  // namespace engine
