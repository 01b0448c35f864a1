#include <cstdint>
#include <string>
#include <vector>

#include "engine/PictureFormat.h"
#include "engine/Texture.h"
#include "tests/support/TestWorld.h"

using Textures = TestWorld;

namespace {

// The bytes of a string literal, its inner zeros included and its terminating one left out.
template <std::size_t N>
std::vector<unsigned char> Literal(const char (&text)[N]) {
    return std::vector<unsigned char>(text, text + N - 1);
}

}  // namespace

TEST_F(Textures, PixelBuffersAreBottomRowFirstAndMustFit) {
    // 2 x 2: bottom row red, green; top row blue, white.
    const std::vector<std::uint8_t> rgba = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 128};
    auto t = engine::Texture::FromPixels(2, 2, rgba);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->GetPixel32(1, 0), (engine::Color32{0, 255, 0, 255}));
    EXPECT_EQ(t->GetPixel32(0, 1), (engine::Color32{0, 0, 255, 255}));
    EXPECT_NEAR(t->GetPixel(1, 1).w, 128.0f / 255.0f, 1e-6f);
    // Outside reads the nearest edge and writes nothing.
    EXPECT_EQ(t->GetPixel32(-3, 9), (engine::Color32{0, 0, 255, 255}));
    t->SetPixel32(5, 5, {1, 2, 3, 4});
    EXPECT_EQ(t->Sample(0.25f, 0.25f), t->GetPixel(0, 0));
    EXPECT_EQ(t->Sample(1.75f, 0.25f), t->GetPixel(1, 0));  // repeats
    t->wrapMode = engine::WrapMode::Clamp;
    EXPECT_EQ(t->Sample(1.75f, -4.0f), t->GetPixel(1, 0));

    EXPECT_EQ(engine::Texture::FromPixels(2, 2, std::vector<std::uint8_t>(15)), nullptr);
    EXPECT_EQ(engine::Texture::FromPixels(0, 2, {}), nullptr);
    EXPECT_FALSE(t->SetPixels32(std::vector<engine::Color32>(3)));

    // Taken-over pixels: the same rows, and the same size rule.
    std::vector<engine::Color32> pixels(6, engine::Color32{9, 9, 9, 255});
    pixels[5] = engine::Color32{1, 2, 3, 4};
    const engine::Color32* storage = pixels.data();
    auto taken = engine::Texture::FromPixels32(3, 2, std::move(pixels));
    ASSERT_NE(taken, nullptr);
    EXPECT_EQ(taken->pixels().data(), storage);
    EXPECT_EQ(taken->GetPixel32(2, 1), (engine::Color32{1, 2, 3, 4}));
    EXPECT_EQ(engine::Texture::FromPixels32(3, 2, std::vector<engine::Color32>(5)), nullptr);
    EXPECT_EQ(engine::Texture::FromPixels32(0, 0, {}), nullptr);
    std::vector<engine::Color32> wrong(4);
    EXPECT_FALSE(taken->SetPixels32(std::move(wrong)));
    EXPECT_EQ(taken->GetPixel32(2, 1), (engine::Color32{1, 2, 3, 4}));
}

TEST_F(Textures, PngBytesRoundTripKeepingRowOrder) {
    engine::Texture t(3, 2, {0, 0, 0, 255});
    t.SetPixel(0, 0, engine::Vec4(1, 0, 0, 1));     // bottom left
    t.SetPixel(2, 1, engine::Vec4(0, 0, 1, 0.5f));  // top right
    const unsigned before = t.version();
    t.Apply();
    EXPECT_EQ(t.version(), before + 1);
    const auto png = t.EncodeToPNG();
    ASSERT_GT(png.size(), 8u);
    EXPECT_EQ(png[1], 'P');
    auto back = engine::Texture::FromImageBytes(png);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->width(), 3);
    EXPECT_EQ(back->height(), 2);
    EXPECT_EQ(back->pixels(), t.pixels());

    engine::Texture other(1, 1);
    EXPECT_TRUE(other.LoadImage(png));
    EXPECT_EQ(other.width(), 3);
    EXPECT_FALSE(other.LoadImage({1, 2, 3, 4}));
    EXPECT_EQ(other.width(), 3);
    EXPECT_EQ(engine::Texture::FromImageBytes({}), nullptr);
}

// A file's header may claim any size; a picture over the limits is refused before its pixels are
// allocated, so a bad device picture cannot take the memory of the run.
TEST_F(Textures, AnImageClaimingAnAbsurdSizeIsRefused) {
    const auto png = engine::Texture(2, 2).EncodeToPNG();
    ASSERT_NE(engine::Texture::FromImageBytes(png), nullptr);
    struct Case { std::uint32_t width, height; };
    for (const Case c : {Case{engine::Texture::kMaxSide + 1u, 1u}, Case{1u, engine::Texture::kMaxSide + 1u},
                         Case{9000u, 9000u}, Case{0x7FFFFFFFu, 0x7FFFFFFFu}}) {
        std::vector<unsigned char> bytes = png;
        // The header chunk follows the 8-byte signature, its length and its type: width, height.
        for (int i = 0; i < 4; ++i) {
            bytes[16 + i] = static_cast<unsigned char>(c.width >> (24 - 8 * i));
            bytes[20 + i] = static_cast<unsigned char>(c.height >> (24 - 8 * i));
        }
        EXPECT_EQ(engine::Texture::FromImageBytes(bytes), nullptr) << c.width << " x " << c.height;
    }
}

TEST_F(Textures, PackagedMaskLoadsByPathWithoutExtension) {
    auto mask = engine::Texture::Load("FadeM/masks/all");
    ASSERT_NE(mask, nullptr);
    EXPECT_EQ(mask->name, "all");
    EXPECT_EQ(mask->GetPixel32(0, 0), (engine::Color32{255, 255, 255, 255}));
    EXPECT_EQ(engine::Texture::Load("FadeM/masks/none"), nullptr);
    EXPECT_EQ(engine::Texture::Load("../etc/passwd"), nullptr);
}

// Only the content's formats reach the image library, and only with the bytes their header needs:
// the library's other decoders read past the buffer (a 16-bit PNM header with too little data).
TEST_F(Textures, OnlyPngAndTgaHoldingTheirPixelsDecode) {
    using Bytes = std::vector<unsigned char>;
    // An uncompressed 2 x 1 true-colour TGA, and a run-length one: one packet of two equal pixels.
    const Bytes tga = {0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2, 0, 1, 0, 24, 0, 255, 0, 0, 0, 255, 0};
    const Bytes rleTga = {0, 0, 10, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2, 0, 1, 0, 24, 0, 0x81, 0, 0, 255};
    // A 2 x 2 PNG whose header claims 4000 x 4000: no deflate stream packs that into these bytes.
    Bytes tallPng = engine::Texture(2, 2).EncodeToPNG();
    for (int i = 0; i < 4; ++i) tallPng[16 + i] = tallPng[20 + i] = static_cast<unsigned char>(4000u >> (24 - 8 * i));
    // A whole PNG with one more data chunk behind its first, claiming a gigabyte (the decoder would
    // grow its buffer to the claim before reading).
    Bytes longChunkPng = engine::Texture(2, 2).EncodeToPNG();
    const Bytes hugeChunk = {0x40, 0x10, 0x00, 0x16, 'I', 'D', 'A', 'T', 0, 0, 0, 0, 0, 0, 0, 0};
    longChunkPng.insert(longChunkPng.end() - 12, hugeChunk.begin(), hugeChunk.end());
    struct Case {
        const char* name;
        Bytes bytes;
        int width;  // 0: refused
    };
    const Case cases[] = {
        {"PNG", engine::Texture(3, 2).EncodeToPNG(), 3},
        {"TGA", tga, 2},
        {"run-length TGA", rleTga, 2},
        {"TGA short of its pixels", Bytes(tga.begin(), tga.end() - 1), 0},
        {"PNG claiming more than its data", tallPng, 0},
        {"PNG with a chunk longer than the file", longChunkPng, 0},
        {"PNG cut inside its header", Bytes(tallPng.begin(), tallPng.begin() + 20), 0},
        {"16-bit PNM with too little data", Literal("P6\n4 4\n65535\n\x01\x02\x03\x04"), 0},
        // Whole pictures the library decodes, in formats the content never uses.
        {"8-bit PNM", Literal("P5\n1 1\n255\n\x80"), 0},
        {"BMP",
         Literal("BM\x3a\0\0\0\0\0\0\0\x36\0\0\0\x28\0\0\0\1\0\0\0\1\0\0\0\1\0\x18\0\0\0\0\0\4\0\0\0"
                 "\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\xff\0\0\0"),
         0},
        {"GIF", Literal("GIF89a\1\0\1\0\x80\0\0\xff\xff\xff\0\0\0!\xf9\4\1\0\0\0\0,\0\0\0\0\1\0\1\0\0\2\2D\1\0;"), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto picture = engine::Texture::FromImageBytes(c.bytes);
        if (c.width == 0) {
            EXPECT_EQ(picture, nullptr);
            engine::Texture kept(1, 1);
            EXPECT_FALSE(kept.LoadImage(c.bytes));
            continue;
        }
        ASSERT_NE(picture, nullptr);
        EXPECT_EQ(picture->width(), c.width);
    }
    // The long chunk is refused before the library sees it, not by the library running out of data.
    EXPECT_TRUE(engine::PictureFormat::Read(engine::Texture(2, 2).EncodeToPNG()).has_value());
    EXPECT_FALSE(engine::PictureFormat::Read(longChunkPng).has_value());
    // So is the same claim on the file's last bytes, with no room left for its check sum.
    Bytes cutPng = engine::Texture(2, 2).EncodeToPNG();
    cutPng.resize(cutPng.size() - 12);
    cutPng.insert(cutPng.end(), hugeChunk.begin(), hugeChunk.begin() + 8);
    EXPECT_FALSE(engine::PictureFormat::Read(cutPng).has_value());
    // The run-length TGA's two pixels are the one packed pixel (red, stored B G R).
    const auto rle = engine::Texture::FromImageBytes(rleTga);
    ASSERT_NE(rle, nullptr);
    EXPECT_EQ(rle->GetPixel32(0, 0), (engine::Color32{255, 0, 0, 255}));
    EXPECT_EQ(rle->GetPixel32(1, 0), (engine::Color32{255, 0, 0, 255}));
}
