/*
 * Turns WAVE bytes into 16-bit samples and back. Decode walks the chunks in file order, keeps the
 * format from the fmt chunk and returns at the first data chunk, which therefore has to come after
 * fmt; chunks with other tags are skipped. Encode writes a 44-byte header and then the samples.
 * Numbers are put together byte by byte, low byte first, so the host's byte order does not matter.
 * The read helpers check no bounds and leave that to their callers.
 */
#include "engine/audio/WavCodec.h"

#include <algorithm>
#include <cstring>
#include <limits>

namespace engine {
namespace {

constexpr std::uint16_t kFormatPcm = 1;
constexpr std::size_t kRiffHeader = 12;
constexpr std::size_t kChunkHeader = 8;
constexpr std::size_t kFmtMinimum = 16;

std::uint16_t ReadU16(std::span<const unsigned char> b, std::size_t at) {
    return static_cast<std::uint16_t>(b[at] | (b[at + 1] << 8));
}

std::uint32_t ReadU32(std::span<const unsigned char> b, std::size_t at) {
    return static_cast<std::uint32_t>(b[at]) | (static_cast<std::uint32_t>(b[at + 1]) << 8) |
           (static_cast<std::uint32_t>(b[at + 2]) << 16) | (static_cast<std::uint32_t>(b[at + 3]) << 24);
}

bool IsTag(std::span<const unsigned char> b, std::size_t at, const char* tag) {
    return std::memcmp(b.data() + at, tag, 4) == 0;
}

void PutU16(std::vector<unsigned char>& out, std::uint16_t v) {
    out.push_back(static_cast<unsigned char>(v & 0xFF));
    out.push_back(static_cast<unsigned char>(v >> 8));
}

void PutU32(std::vector<unsigned char>& out, std::uint32_t v) {
    for (int shift = 0; shift < 32; shift += 8) out.push_back(static_cast<unsigned char>((v >> shift) & 0xFF));
}

void PutTag(std::vector<unsigned char>& out, const char* tag) { out.insert(out.end(), tag, tag + 4); }

struct Format {
    int channels = 0;
    int sampleRate = 0;
    int bitsPerSample = 0;
};

std::optional<Format> ReadFormat(std::span<const unsigned char> chunk, std::string& error) {
    if (chunk.size() < kFmtMinimum) {
        error = "fmt chunk too short";
        return std::nullopt;
    }
    if (ReadU16(chunk, 0) != kFormatPcm) {
        error = "not PCM";
        return std::nullopt;
    }
    Format f;
    f.channels = ReadU16(chunk, 2);
    const std::uint32_t rate = ReadU32(chunk, 4);
    f.bitsPerSample = ReadU16(chunk, 14);
    if (f.channels < 1 || f.channels > 2) {
        error = "unsupported channel count " + std::to_string(f.channels);
        return std::nullopt;
    }
    // Compared while unsigned, so a rate too large for int is refused before the cast below.
    if (rate < 1 || rate > static_cast<std::uint32_t>(WavCodec::kMaxSampleRate)) {
        error = "unsupported sample rate " + std::to_string(rate);
        return std::nullopt;
    }
    if (f.bitsPerSample != 8 && f.bitsPerSample != 16) {
        error = "unsupported sample size " + std::to_string(f.bitsPerSample);
        return std::nullopt;
    }
    f.sampleRate = static_cast<int>(rate);
    return f;
}

std::vector<std::int16_t> ReadSamples(std::span<const unsigned char> data, const Format& f) {
    const std::size_t bytesPerSample = static_cast<std::size_t>(f.bitsPerSample / 8);
    const std::size_t frameBytes = bytesPerSample * static_cast<std::size_t>(f.channels);
    // Rounds down to whole frames: 7 bytes of 16-bit stereo have 4-byte frames, so 1 frame and 2
    // samples remain. ReadFormat has already refused the sizes and channel counts that would make
    // frameBytes zero.
    const std::size_t count = (data.size() / frameBytes) * static_cast<std::size_t>(f.channels);
    std::vector<std::int16_t> out(count);
    for (std::size_t i = 0; i < count; ++i) {
        // The 8-bit branch maps 0 to -32768, 128 to 0 and 255 to 32512.
        if (bytesPerSample == 1)  // 8-bit PCM is unsigned around 128
            out[i] = static_cast<std::int16_t>((static_cast<int>(data[i]) - 128) * 256);
        else
            out[i] = static_cast<std::int16_t>(ReadU16(data, i * 2));
    }
    return out;
}

}  // namespace

std::optional<PcmData> WavCodec::Decode(std::span<const unsigned char> bytes, std::string& error) {
    if (bytes.size() < kRiffHeader || !IsTag(bytes, 0, "RIFF") || !IsTag(bytes, 8, "WAVE")) {
        error = "not a RIFF/WAVE file";
        return std::nullopt;
    }
    std::optional<Format> format;
    std::size_t at = kRiffHeader;
    // The position never passes the end, which keeps this unsigned subtraction from wrapping: it
    // starts at 12 after the length check, and the break below stops a step beyond the bytes.
    while (bytes.size() - at >= kChunkHeader) {
        const std::size_t declared = ReadU32(bytes, at + 4);
        const std::size_t body = at + kChunkHeader;
        const std::size_t size = std::min(declared, bytes.size() - body);
        const auto chunk = bytes.subspan(body, size);
        if (IsTag(bytes, at, "fmt ")) {
            format = ReadFormat(chunk, error);
            if (!format) return std::nullopt;
        } else if (IsTag(bytes, at, "data")) {
            if (!format) {
                error = "data chunk before fmt chunk";
                return std::nullopt;
            }
            return PcmData{format->sampleRate, format->channels, ReadSamples(chunk, *format)};
        }
        // Chunks are padded to an even size.
        const std::size_t next = declared + (declared & 1u);
        // The step uses the declared size, not the cut one: 5 declared bytes move on by 6, and a
        // size that runs past the end finishes the walk.
        if (next > bytes.size() - body) break;
        at = body + next;
    }
    error = format ? "no data chunk" : "no fmt chunk";
    return std::nullopt;
}

std::vector<unsigned char> WavCodec::Encode(const PcmData& pcm) {
    // At least 1, because the remainders below divide by it.
    const int channels = pcm.channels < 1 ? 1 : pcm.channels;
    // Keeps the 32-bit size fields from wrapping: 2147483615 samples give 4294967230 data bytes,
    // and 36 more still fit. For stereo the limit drops to 2147483614, a whole number of frames.
    const std::size_t maxSamples = (std::numeric_limits<std::uint32_t>::max() - 64) / 2;
    std::size_t count = pcm.samples.size() - pcm.samples.size() % static_cast<std::size_t>(channels);
    if (count > maxSamples) count = maxSamples - maxSamples % static_cast<std::size_t>(channels);
    const auto dataBytes = static_cast<std::uint32_t>(count * 2);
    const auto rate = static_cast<std::uint32_t>(std::clamp(pcm.sampleRate, 1, kMaxSampleRate));

    std::vector<unsigned char> out;
    out.reserve(44 + dataBytes);
    PutTag(out, "RIFF");
    // The bytes after this field: 4 for WAVE, 24 for the fmt chunk, 8 for the data header, then
    // the samples. Six samples give 48.
    PutU32(out, 36 + dataBytes);
    PutTag(out, "WAVE");
    PutTag(out, "fmt ");
    PutU32(out, 16);
    PutU16(out, kFormatPcm);
    PutU16(out, static_cast<std::uint16_t>(channels));
    PutU32(out, rate);
    PutU32(out, rate * static_cast<std::uint32_t>(channels) * 2);  // bytes per second
    PutU16(out, static_cast<std::uint16_t>(channels * 2));         // bytes per frame
    PutU16(out, 16);
    PutTag(out, "data");
    PutU32(out, dataBytes);
    // No padding byte has to follow, since two bytes per sample make the data size even.
    for (std::size_t i = 0; i < count; ++i) PutU16(out, static_cast<std::uint16_t>(pcm.samples[i]));
    return out;
}

}  // namespace engine
