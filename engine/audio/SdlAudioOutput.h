#pragma once
// The sound device, through SDL2_mixer: every voice is a mixer channel, every clip a chunk
// converted to the device's format once per voice and kept while the voice plays it again.
// One output can be open at a time (the mixer is one per process).
#include <memory>
#include <string>

#include "engine/audio/AudioOutput.h"

namespace engine {

class SdlAudioOutput : public AudioOutput {
public:
    // The default sound device, or null with a one-line reason when it cannot be opened (no
    // device, no driver, or an output already open).
    static std::unique_ptr<SdlAudioOutput> Open(std::string& error);
    ~SdlAudioOutput() override;
    SdlAudioOutput(const SdlAudioOutput&) = delete;
    SdlAudioOutput& operator=(const SdlAudioOutput&) = delete;

    void Play(int voice, const std::shared_ptr<const AudioClip>& clip, bool loop, float volume) override;
    void Stop(int voice) override;
    void Pause(int voice) override;
    void Resume(int voice) override;
    void SetVolume(int voice, float volume) override;
    void Ended(int voice) override {}
    void Release(int voice) override;
    void SetMasterVolume(float volume) override;

    // Whether the device is playing (or holding paused) a sound on the voice now.
    bool IsSounding(int voice) const;
    // Whether the voice's channel is held by Pause.
    bool IsPaused(int voice) const;
    // The mixer's channel volume of the voice, 0 to 128; -1 for a voice without a channel.
    int ChannelVolume(int voice) const;
    // The driver and format in use, as "dummy 44100 Hz 2 ch".
    const std::string& description() const;

private:
    SdlAudioOutput();
    struct Impl;
    std::unique_ptr<Impl> m;
};

}  // namespace engine
