// The UI sprite atlas made by the build: found with no option, read by the sprite registry at
// both scales, drawn nine-sliced without stretching its corners, and not made again by a build
// that changes no source.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/Layers.h"
#include "engine/Node.h"
#include "engine/Resources.h"
#include "engine/Screen.h"
#include "engine/Texture.h"
#include "engine/render/ScreenRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Sprite.h"
#include "tests/support/TestWorld.h"

using engine::Color32;
using engine::Node;
using engine::Vec2;

namespace {

namespace fs = std::filesystem;

const Color32 kBackground{60, 90, 120, 255};

std::shared_ptr<engine::Texture> ReadPng(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    const std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return bytes.empty() ? nullptr : engine::Texture::FromImageBytes(bytes);
}

// The picture's pixel laid over the background, as an opaque frame shows it.
Color32 Over(Color32 c, Color32 bg) {
    const float a = c.a / 255.0f;
    auto mix = [a](int f, int b) { return static_cast<unsigned char>(std::lround(f * a + b * (1.0f - a))); };
    return Color32{mix(c.r, bg.r), mix(c.g, bg.g), mix(c.b, bg.b), 255};
}

int Distance(Color32 a, Color32 b) {
    return std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)});
}

class UiAtlas : public TestWorld {
protected:
    void SetUp() override {
        TestWorld::SetUp();
        engine::Screen::Reset();
    }
    void TearDown() override {
        engine::Screen::Reset();
        TestWorld::TearDown();
    }

    // A canvas over the whole screen in the 750 x 1334 reference space, one unit a pixel.
    Node* Canvas() {
        Node* n = Node::Create("Canvas");
        n->SetLayer(engine::Layers::NameToLayer("UI"));
        n->AddComponent<engine::Canvas>()->renderMode = engine::Canvas::RenderMode::ScreenSpaceOverlay;
        n->AddComponent<engine::CanvasScaler>();
        Node* bg = Node::Create("Background", n);
        auto* rt = bg->AddComponent<engine::RectTransform>();
        rt->anchorMin = Vec2(0.0f);
        rt->anchorMax = Vec2(1.0f);
        rt->sizeDelta = Vec2(0.0f);
        bg->AddComponent<engine::Image>()->color = engine::Vec4(kBackground.r, kBackground.g, kBackground.b, 255) / 255.0f;
        return n;
    }
    // A sliced image of the sprite with its lower-left corner at the pixel (x, y) of the screen.
    engine::Image* Sliced(Node* canvas, const std::string& sprite, int x, int y, int w, int h) {
        Node* n = Node::Create(sprite, canvas);
        auto* rt = n->AddComponent<engine::RectTransform>();
        rt->anchorMin = rt->anchorMax = Vec2(0.0f);
        rt->pivot = Vec2(0.0f);
        rt->anchoredPosition = Vec2(static_cast<float>(x), static_cast<float>(y));
        rt->sizeDelta = Vec2(static_cast<float>(w), static_cast<float>(h));
        auto* img = n->AddComponent<engine::Image>();
        img->SetSprite(sprite);
        img->type = engine::Image::Type::Sliced;
        return img;
    }
};

struct SliceSize {
    int x, y, width, height;
};
// Small, medium and nearly full-width frames; the smallest is barely larger than its corners.
constexpr std::array<SliceSize, 3> kSizes{{{40, 1100, 96, 96}, {40, 760, 360, 200}, {30, 120, 690, 560}}};

} // namespace

TEST_F(UiAtlas, TheBuildsAtlasIsFoundWithNoOptionAndRegisteredAtBothScales) {
    ASSERT_FALSE(engine::Engine::Current().resources().builtRoot().empty());
    for (int scale : {1, 2}) {
        SCOPED_TRACE(scale);
        engine::SpriteRegistry registry;  // a second registry reads the sheet of the scale
        const int loaded = registry.LoadSheet(engine::SpriteRegistry::AtlasSheet(scale));
        EXPECT_GT(loaded, 0);
        const engine::SpriteRef frame = registry.Find("window_frame");
        ASSERT_NE(frame, nullptr);
        EXPECT_FLOAT_EQ(frame->rect.width, 128.0f * scale);
        EXPECT_FLOAT_EQ(frame->border.x, 40.0f * scale);
        EXPECT_FLOAT_EQ(frame->pixelsPerUnit, 100.0f * scale);
        const auto picture = engine::Texture::Load(frame->texturePath);
        ASSERT_NE(picture, nullptr) << frame->texturePath;
        for (const std::string& name : registry.names()) {
            const engine::SpriteRef s = registry.Find(name);
            EXPECT_LE(s->rect.x + s->rect.width, picture->width()) << name;
            EXPECT_LE(s->rect.y + s->rect.height, picture->height()) << name;
        }
    }
    // The registry of the engine starts with the atlas of the screen's size.
    EXPECT_FALSE(engine::SpriteRegistry::Get().Find("window_frame")->texturePath.empty());
}

TEST_F(UiAtlas, TheAtlasScaleFollowsTheScreenSize) {
    struct Case {
        int w, h, scale;
    };
    for (const Case& c : {Case{750, 1334, 1}, Case{1080, 1920, 1}, Case{1500, 2668, 2}, Case{2048, 2732, 2}, Case{320, 480, 1}})
        EXPECT_EQ(engine::SpriteRegistry::AtlasScaleFor(c.w, c.h), c.scale) << c.w << "x" << c.h;
}

TEST_F(UiAtlas, NineSlicedFramesKeepTheirCornersAtThreeSizes) {
    Node* canvas = Canvas();
    for (const SliceSize& s : kSizes) Sliced(canvas, "window_frame", s.x, s.y, s.width, s.height);
    const auto shot = engine::ScreenRenderer::Get().ReadScreen();
    ASSERT_NE(shot, nullptr);
    const engine::SpriteRef sprite = engine::SpriteRegistry::Get().Find("window_frame");
    const auto atlas = engine::Texture::Load(sprite->texturePath);
    ASSERT_NE(atlas, nullptr);
    const int b = static_cast<int>(sprite->border.x);
    const int sw = static_cast<int>(sprite->rect.width), sh = static_cast<int>(sprite->rect.height);
    const int sx = static_cast<int>(sprite->rect.x), sy = static_cast<int>(sprite->rect.y);
    for (const SliceSize& s : kSizes) {
        SCOPED_TRACE(std::to_string(s.width) + "x" + std::to_string(s.height));
        // Each corner square is the sprite's own corner at its own size (bottom-left origins): a
        // stretched corner moves its curve by many pixels.
        int worst = 0;
        for (int corner = 0; corner < 4; ++corner) {
            const bool right = corner & 1, top = corner & 2;
            for (int dy = 0; dy < b; ++dy)
                for (int dx = 0; dx < b; ++dx) {
                    const int px = right ? s.x + s.width - b + dx : s.x + dx;
                    const int py = top ? s.y + s.height - b + dy : s.y + dy;
                    const int ax = right ? sx + sw - b + dx : sx + dx;
                    const int ay = top ? sy + sh - b + dy : sy + dy;
                    // Renderers may place an edge half a pixel apart: the nearest of the
                    // sprite's pixels around the spot counts.
                    int d = 255;
                    for (int oy = -1; oy <= 1; ++oy)
                        for (int ox = -1; ox <= 1; ++ox)
                            d = std::min(d, Distance(shot->GetPixel32(px, py), Over(atlas->GetPixel32(ax + ox, ay + oy), kBackground)));
                    worst = std::max(worst, d);
                }
        }
        EXPECT_LE(worst, 24) << "a corner is stretched or displaced";
        // The middle stretches the body's single colour.
        const Color32 middle = shot->GetPixel32(s.x + s.width / 2, s.y + s.height / 2);
        EXPECT_LE(Distance(middle, Over(atlas->GetPixel32(sx + sw / 2, sy + sh / 2), kBackground)), 4);
    }
}

TEST_F(UiAtlas, NineSlicedFramesMatchTheReferencePicture) {
    Node* canvas = Canvas();
    for (const SliceSize& s : kSizes) Sliced(canvas, "window_frame", s.x, s.y, s.width, s.height);
    Sliced(canvas, "btn_positive", 420, 1100, 280, 96);
    Sliced(canvas, "balloon_guide", 430, 760, 280, 200);
    const auto shot = engine::ScreenRenderer::Get().ReadScreen();
    ASSERT_NE(shot, nullptr);
    const std::string reference = std::string(HAMSTER_TEST_SOURCE_DIR) + "/engine/reference/nine_slice_three_sizes.png";
    // Made again on request only, after a deliberate change of the look.
    if (std::getenv("HAMSTER_UPDATE_REFERENCES")) {
        const std::vector<unsigned char> png = shot->EncodeToPNG();
        std::ofstream(reference, std::ios::binary).write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    }
    const auto want = ReadPng(reference);
    ASSERT_NE(want, nullptr) << reference;
    ASSERT_EQ(want->width(), shot->width());
    ASSERT_EQ(want->height(), shot->height());
    // Renderers may differ in filtering and place an edge up to a pixel apart: a pixel counts
    // as differing when none of the reference's pixels around it is close.
    long long differing = 0;
    for (int y = 0; y < shot->height(); ++y)
        for (int x = 0; x < shot->width(); ++x) {
            int d = 255;
            for (int oy = -1; oy <= 1 && d > 40; ++oy)
                for (int ox = -1; ox <= 1 && d > 40; ++ox) d = std::min(d, Distance(shot->GetPixel32(x, y), want->GetPixel32(x + ox, y + oy)));
            if (d > 40) ++differing;
        }
    EXPECT_LE(differing, shot->width() * shot->height() / 200) << "pixels far from the reference";
}

TEST(UiAtlasBuild, ABuildWithNoChangedSourceDoesNotRasterizeAgain) {
    const fs::path png = fs::path(HAMSTER_BUILT_RESOURCES_DIR) / "UI/Textures/ui_atlas.png";
    const fs::path sheet = fs::path(HAMSTER_BUILT_RESOURCES_DIR) / "UI/Sprites/ui_sprites.json";
    ASSERT_TRUE(fs::exists(png));
    const auto pngTime = fs::last_write_time(png), sheetTime = fs::last_write_time(sheet);
    const std::string command = "cmake --build \"" + std::string(HAMSTER_BUILD_DIR) + "\" --target ui_atlas 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string output;
    char buf[256];
    while (size_t n = fread(buf, 1, sizeof buf, pipe)) output.append(buf, n);
    EXPECT_EQ(pclose(pipe), 0) << output;
    EXPECT_EQ(output.find("Rasterizing"), std::string::npos) << output;
    EXPECT_EQ(fs::last_write_time(png), pngTime);
    EXPECT_EQ(fs::last_write_time(sheet), sheetTime);
}
