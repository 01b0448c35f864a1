#pragma once
// The RIFF/WAVE container of the packaged sound clips: PCM with 8 or 16 bits per sample and one
// or two channels. Decoding never reads outside the given bytes; a data chunk that claims more
// bytes than the file holds is cut to the whole sample frames present.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace engine {

// Interleaved 16-bit samples (left, right, left, ... for two channels).
struct PcmData {
    int sampleRate = 0;
    int channels = 0;
    std::vector<std::int16_t> samples;

    // Sample frames: one sample of every channel.
    std::size_t frames() const { return channels > 0 ? samples.size() / static_cast<std::size_t>(channels) : 0; }
};

class WavCodec {
public:
    static constexpr int kMaxSampleRate = 384000;

    // The samples of a WAVE file, or none with a one-line reason in `error`.
    static std::optional<PcmData> Decode(std::span<const unsigned char> bytes, std::string& error);
    // A 16-bit PCM WAVE file of the samples (a trailing partial frame is left out).
    static std::vector<unsigned char> Encode(const PcmData& pcm);
};

}  // namespace engine
