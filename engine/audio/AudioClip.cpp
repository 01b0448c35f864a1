/*
 * Makes clips from WAVE bytes, either looked up as a packaged resource or handed in directly. Both
 * ways decode through WavCodec and move the samples into the clip. They differ in reporting: Load
 * logs a decoding failure, while FromWav leaves the reason to its caller.
 */
#include "engine/audio/AudioClip.h"

#include "engine/Engine.h"
#include "engine/Resources.h"

namespace engine {
namespace {

// "Sound/SE/se_cancel.wav" -> "se_cancel".
std::string ClipName(const std::string& path) {
    // The folder is cut first, so a dot in a folder name is not taken for the extension.
    const auto slash = path.find_last_of('/');
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    const auto dot = name.find_last_of('.');
    // A leading dot is kept, so ".wav" does not become an empty name.
    if (dot != std::string::npos && dot > 0) name.erase(dot);
    return name;
}

}  // namespace

AudioClip::AudioClip(std::string name, std::string resourcePath, PcmData pcm)
    : m_name(std::move(name)), m_resourcePath(std::move(resourcePath)), m_pcm(std::move(pcm)) {}

double AudioClip::length() const {
    // Guards the division below, where for example 22050 frames at 44100 per second give 0.5
    // seconds.
    if (m_pcm.sampleRate <= 0) return 0.0;
    return static_cast<double>(m_pcm.frames()) / m_pcm.sampleRate;
}

std::shared_ptr<AudioClip> AudioClip::Load(const std::string& resourcePath) {
    Engine& e = Engine::Current();
    // A missing clip is not an error: the caller plays silence.
    if (!e.resources().Exists(resourcePath)) return nullptr;
    auto bytes = e.resources().LoadBytes(resourcePath);
    if (!bytes) return nullptr;
    std::string error;
    auto pcm = WavCodec::Decode(*bytes, error);
    if (!pcm) {
        e.log().Warning("Audio clip " + resourcePath + " not loaded: " + error);
        return nullptr;
    }
    return std::make_shared<AudioClip>(ClipName(resourcePath), resourcePath, std::move(*pcm));
}

std::shared_ptr<AudioClip> AudioClip::FromWav(std::span<const unsigned char> bytes, const std::string& name,
                                              std::string& error) {
    auto pcm = WavCodec::Decode(bytes, error);
    if (!pcm) return nullptr;
    // The empty resource path marks a clip that did not come from a packaged resource.
    return std::make_shared<AudioClip>(name, "", std::move(*pcm));
}

}  // namespace engine
