/*
 * Checks the decoding and encoding of WAV bytes, then the clips built on top of them. The codec
 * tests assemble files in memory from small byte builders, which can also produce wrong sizes, odd
 * orders and unsupported formats, and compare the decoded samples or the exact error text. The
 * loading tests go through the engine's resources and listen to its log, because a missing clip, a
 * broken one and a forbidden path all return null and differ in what is logged. Listening has to
 * start before the load under test.
 */
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/Resources.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/WavCodec.h"
#include "tests/support/TestWorld.h"

namespace {

using Bytes = std::vector<unsigned char>;

// Little-endian, low byte first, as RIFF numbers are stored: 0x1234 becomes 0x34, 0x12.
void Put16(Bytes& b, std::uint16_t v) {
    b.push_back(static_cast<unsigned char>(v & 0xFF));
    b.push_back(static_cast<unsigned char>(v >> 8));
}

// Same byte order over four bytes: 100 becomes 0x64, 0, 0, 0.
void Put32(Bytes& b, std::uint32_t v) {
    for (int s = 0; s < 32; s += 8) b.push_back(static_cast<unsigned char>((v >> s) & 0xFF));
}

// Copies exactly four characters and no terminator, so a shorter tag has to be padded, as in "fmt
// " with its space.
void PutTag(Bytes& b, const char* tag) { b.insert(b.end(), tag, tag + 4); }

// Builds a 24-byte chunk: tag, size and 16 bytes of body. Nothing is validated, so the refusal
// cases can ask for zero channels or a rate of 0. The byte rate and frame size are derived: 8000
// Hz, mono, 16 bits gives 16000 bytes a second and 2 bytes a frame.
Bytes FmtChunk(std::uint16_t format, std::uint16_t channels, std::uint32_t rate, std::uint16_t bits) {
    Bytes b;
    PutTag(b, "fmt ");
    Put32(b, 16);
    Put16(b, format);
    Put16(b, channels);
    Put32(b, rate);
    Put32(b, rate * channels * bits / 8);
    Put16(b, static_cast<std::uint16_t>(channels * bits / 8));
    Put16(b, bits);
    return b;
}

// The declared size is written as given, whatever the body holds, so a test can claim more than is
// there. No pad byte is added after an odd body; the caller appends it.
Bytes Chunk(const char* tag, const Bytes& body, std::uint32_t declared) {
    Bytes b;
    PutTag(b, tag);
    Put32(b, declared);
    b.insert(b.end(), body.begin(), body.end());
    return b;
}

Bytes Chunk(const char* tag, const Bytes& body) { return Chunk(tag, body, static_cast<std::uint32_t>(body.size())); }

// The size field counts the "WAVE" tag and the chunks but not its own 8-byte header: with no
// chunks it is 4 and the file has 12 bytes.
Bytes Riff(const std::vector<Bytes>& chunks) {
    Bytes inner;
    PutTag(inner, "WAVE");
    for (const auto& c : chunks) inner.insert(inner.end(), c.begin(), c.end());
    Bytes b;
    PutTag(b, "RIFF");
    Put32(b, static_cast<std::uint32_t>(inner.size()));
    b.insert(b.end(), inner.begin(), inner.end());
    return b;
}

}  // namespace

TEST(WavCodec, EncodedSamplesDecodeToTheSameSamples) {
    engine::PcmData pcm{22050, 2, {0, 1, -1, 32767, -32768, 1234, -4321, 7}};
    const Bytes wav = engine::WavCodec::Encode(pcm);
    // The header is 12 bytes of RIFF/WAVE, 24 of fmt and 8 of data header; eight 16-bit samples
    // add 16.
    EXPECT_EQ(wav.size(), 44u + 16u);
    std::string error;
    auto back = engine::WavCodec::Decode(wav, error);
    ASSERT_TRUE(back) << error;
    EXPECT_EQ(back->sampleRate, 22050);
    EXPECT_EQ(back->channels, 2);
    EXPECT_EQ(back->samples, pcm.samples);
    EXPECT_EQ(back->frames(), 4u);
}

TEST(WavCodec, EncodingLeavesOutATrailingPartialFrame) {
    // Three samples in stereo make one whole frame, {1, 2}; the 3 has no partner.
    const Bytes wav = engine::WavCodec::Encode({8000, 2, {1, 2, 3}});
    std::string error;
    auto back = engine::WavCodec::Decode(wav, error);
    ASSERT_TRUE(back) << error;
    EXPECT_EQ(back->samples, (std::vector<std::int16_t>{1, 2}));
}

TEST(WavCodec, EightBitSamplesAreCentredOn128) {
    // Eight-bit WAV samples are unsigned, so each is shifted down by 128 and scaled by 256: 255
    // gives 32512, 0 gives -32768 and 129 gives 256.
    const Bytes wav = Riff({FmtChunk(1, 1, 8000, 8), Chunk("data", {128, 255, 0, 129})});
    std::string error;
    auto pcm = engine::WavCodec::Decode(wav, error);
    ASSERT_TRUE(pcm) << error;
    EXPECT_EQ(pcm->samples, (std::vector<std::int16_t>{0, 127 * 256, -128 * 256, 256}));
}

TEST(WavCodec, SkipsUnknownChunksWithTheirPadByte) {
    // An odd-sized chunk is followed by one pad byte before the next chunk.
    Bytes list = Chunk("LIST", {'a', 'b', 'c'});
    // Added after the chunk is built, so the declared size stays 3. A walk that stepped by 3 alone
    // would start reading the next tag at this zero and miss the data chunk.
    list.push_back(0);
    const Bytes wav = Riff({FmtChunk(1, 1, 8000, 16), list, Chunk("data", {0x10, 0x00, 0xFF, 0xFF})});
    std::string error;
    auto pcm = engine::WavCodec::Decode(wav, error);
    ASSERT_TRUE(pcm) << error;
    EXPECT_EQ(pcm->samples, (std::vector<std::int16_t>{16, -1}));
}

TEST(WavCodec, ADataChunkLongerThanTheFileIsCutToWholeFrames) {
    // Claims 100 bytes, holds 5: two whole 16-bit mono frames.
    const Bytes wav = Riff({FmtChunk(1, 1, 8000, 16), Chunk("data", {1, 0, 2, 0, 3}, 100)});
    std::string error;
    auto pcm = engine::WavCodec::Decode(wav, error);
    ASSERT_TRUE(pcm) << error;
    // The bytes pair up as 1,0 and 2,0; the lone 3 is half a sample and is dropped.
    EXPECT_EQ(pcm->samples, (std::vector<std::int16_t>{1, 2}));
}

TEST(WavCodec, RefusesWhatItCannotPlay) {
    const Bytes data = Chunk("data", {0, 0});
    struct Case {
        const char* what;
        Bytes bytes;
        const char* error;
    };
    // Apart from the empty and text entries, each case departs from a playable file in one
    // respect, so the message shows which check refused it. The text is 12 bytes, long enough for
    // a RIFF header, and so has to fail on its tags; the cut header is one byte short of that
    // length.
    const std::vector<Case> cases = {
        {"empty", {}, "not a RIFF/WAVE file"},
        {"text", Bytes{'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd', '!'}, "not a RIFF/WAVE file"},
        {"no chunks", Riff({}), "no fmt chunk"},
        {"data first", Riff({data, FmtChunk(1, 1, 8000, 16)}), "data chunk before fmt chunk"},
        {"no data", Riff({FmtChunk(1, 1, 8000, 16)}), "no data chunk"},
        {"float samples", Riff({FmtChunk(3, 1, 8000, 32), data}), "not PCM"},
        {"three channels", Riff({FmtChunk(1, 3, 8000, 16), data}), "unsupported channel count 3"},
        {"no channels", Riff({FmtChunk(1, 0, 8000, 16), data}), "unsupported channel count 0"},
        {"24-bit", Riff({FmtChunk(1, 1, 8000, 24), data}), "unsupported sample size 24"},
        {"rate 0", Riff({FmtChunk(1, 1, 0, 16), data}), "unsupported sample rate 0"},
        {"short fmt", Riff({Chunk("fmt ", {1, 0, 1, 0}), data}), "fmt chunk too short"},
        {"cut header", Bytes{'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'A', 'V'}, "not a RIFF/WAVE file"},
    };
    for (const auto& c : cases) {
        // Fresh for each case, so a message left by the one before can't satisfy the comparison.
        std::string error;
        EXPECT_FALSE(engine::WavCodec::Decode(c.bytes, error)) << c.what;
        EXPECT_EQ(error, c.error) << c.what;
    }
}

TEST(WavCodec, AChunkSizePastTheEndStopsTheWalkSafely) {
    // A chunk that claims 4 GiB: nothing after it can be read, and nothing outside is touched.
    const Bytes wav = Riff({FmtChunk(1, 1, 8000, 16), Chunk("junk", {1, 2}, 0xFFFFFFFFu)});
    // The size is the largest 32-bit value and odd: adding its pad byte in 32 bits would wrap to
    // 0, and the walk would carry on from a wrong place.
    std::string error;
    EXPECT_FALSE(engine::WavCodec::Decode(wav, error));
    EXPECT_EQ(error, "no data chunk");
}

class AudioClipLoad : public TestWorld {
protected:
    // Picks the recorded messages of one type, in the order they were logged.
    std::vector<std::string> Lines(engine::LogType type) {
        std::vector<std::string> out;
        for (const auto& [t, m] : m_lines)
            if (t == type) out.push_back(m);
        return out;
    }
    // Records from this call on, so earlier messages are not seen. Each call subscribes again, and
    // a second one in the same test would record every line twice.
    void Listen() {
        engine().log().Subscribe(
            [this](const std::string& m, const std::string&, engine::LogType t) { m_lines.emplace_back(t, m); });
    }
    std::vector<std::pair<engine::LogType, std::string>> m_lines;
};

TEST_F(AudioClipLoad, APackagedClipLoadsByPathWithoutExtension) {
    auto clip = engine::AudioClip::Load("Sound/SE/se_cancel");
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->name(), "se_cancel");
    EXPECT_EQ(clip->resourcePath(), "Sound/SE/se_cancel");
    // The expected rate and channel count belong to the packaged sound itself, so replacing that
    // asset with a different recording format breaks this test.
    EXPECT_EQ(clip->frequency(), 11025);
    EXPECT_EQ(clip->channels(), 1);
    EXPECT_GT(clip->samples(), 0u);
    EXPECT_DOUBLE_EQ(clip->length(), static_cast<double>(clip->samples()) / 11025.0);
}

TEST_F(AudioClipLoad, AMissingClipIsNullWithoutALogLine) {
    Listen();
    // One path misses the file in a folder that exists, the other misses the folder too; both have
    // to stay silent.
    EXPECT_EQ(engine::AudioClip::Load("Sound/SE/no_such_effect"), nullptr);
    EXPECT_EQ(engine::AudioClip::Load("Sound/Nowhere/x"), nullptr);
    EXPECT_TRUE(m_lines.empty());
}

TEST_F(AudioClipLoad, AResourceThatIsNoWaveFileIsNullWithAWarning) {
    const std::string root = TempDir("res");
    std::filesystem::create_directories(root + "/Sound/SE");
    std::ofstream(root + "/Sound/SE/broken.wav") << "not a sound";
    // The root has to change before the load, which looks the path up under it. Listening starts
    // afterwards, so the list compared below holds just what the load logs.
    engine().resources().SetRoot(root);
    Listen();
    EXPECT_EQ(engine::AudioClip::Load("Sound/SE/broken"), nullptr);
    EXPECT_EQ(Lines(engine::LogType::Warning),
              (std::vector<std::string>{"Audio clip Sound/SE/broken not loaded: not a RIFF/WAVE file"}));
}

TEST_F(AudioClipLoad, APathOutsideTheResourcesIsRefused) {
    Listen();
    EXPECT_EQ(engine::AudioClip::Load("../Sound/SE/se_cancel"), nullptr);
    // Unlike a merely missing clip, a path that climbs out of the root is reported as an error.
    EXPECT_FALSE(Lines(engine::LogType::Error).empty());
}

TEST(AudioClip, AMadeClipHasItsNameAndLength) {
    std::string error;
    // 250 silent mono samples at 1000 Hz last 0.25 s. A clip made from bytes has no resource path,
    // and no engine world is needed to build it.
    auto clip =
        engine::AudioClip::FromWav(engine::WavCodec::Encode({1000, 1, std::vector<std::int16_t>(250)}), "beep", error);
    ASSERT_NE(clip, nullptr) << error;
    EXPECT_EQ(clip->name(), "beep");
    EXPECT_EQ(clip->resourcePath(), "");
    EXPECT_DOUBLE_EQ(clip->length(), 0.25);
    EXPECT_EQ(engine::AudioClip::FromWav(Bytes{1, 2, 3}, "x", error), nullptr);
    EXPECT_EQ(error, "not a RIFF/WAVE file");
}
