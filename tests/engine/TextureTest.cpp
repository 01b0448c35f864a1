#include <cstdint>
#include <vector>

#include "engine/Texture.h"
#include "tests/support/TestWorld.h"

using Textures = TestWorld;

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
