#pragma once
// A sound loaded into memory: 16-bit samples at a sample rate, one or two channels. Clips are
// shared between the sources that play them and never change once made.
#include <memory>
#include <span>
#include <string>

#include "engine/audio/WavCodec.h"

namespace engine {

class AudioClip {
public:
    AudioClip(std::string name, std::string resourcePath, PcmData pcm);

    // The file name without folder and extension ("se_cancel").
    const std::string& name() const { return m_name; }
    // The resource path it was loaded from ("Sound/SE/se_cancel"); empty for a made clip.
    const std::string& resourcePath() const { return m_resourcePath; }
    int frequency() const { return m_pcm.sampleRate; }
    int channels() const { return m_pcm.channels; }
    // Sample frames per channel.
    std::size_t samples() const { return m_pcm.frames(); }
    // Seconds of sound; 0 for an empty clip.
    double length() const;
    const PcmData& pcm() const { return m_pcm; }

    // The clip of a packaged resource ("Sound/BGM/bgm_main"; the extension may be left out), or
    // null when there is none. A resource that is no readable WAVE file writes a warning line
    // and gives null as well, so the caller plays silence either way.
    static std::shared_ptr<AudioClip> Load(const std::string& resourcePath);
    // A clip of WAVE bytes, or null with the reason in `error`.
    static std::shared_ptr<AudioClip> FromWav(std::span<const unsigned char> bytes, const std::string& name,
                                              std::string& error);

private:
    std::string m_name;
    std::string m_resourcePath;
    PcmData m_pcm;
};

}  // namespace engine
