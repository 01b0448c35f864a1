// The renderer's frames as pictures: every case draws a small scene, saves or reads the frame
// and checks the pixels where things should (and should not) be.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "engine/Camera.h"
#include "engine/Layers.h"
#include "engine/Material.h"
#include "engine/Mesh.h"
#include "engine/Node.h"
#include "engine/Renderer.h"
#include "engine/Screen.h"
#include "engine/Shader.h"
#include "engine/Texture.h"
#include "engine/UiTemplate.h"
#include "engine/render/FontLibrary.h"
#include "engine/render/ScreenRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "framework/Debug.h"
#include "framework/ErrorDlg.h"
#include "framework/Fade.h"
#include "tests/support/TestWorld.h"

using engine::Color32;
using engine::Node;
using engine::Vec2;
using engine::Vec3;
using engine::Vec4;

namespace {

// Compares red, green and blue one by one and leaves alpha out. The default of 3 steps absorbs the
// rounding of colours that pass through floats; blended pixels are checked with more.
bool Near(Color32 a, Color32 b, int tolerance = 3) {
    auto d = [](int x, int y) { return x > y ? x - y : y - x; };
    return d(a.r, b.r) <= tolerance && d(a.g, b.g) <= tolerance && d(a.b, b.b) <= tolerance;
}

std::string Text(Color32 c) {
    return "(" + std::to_string(c.r) + ", " + std::to_string(c.g) + ", " + std::to_string(c.b) + ")";
}

// An opaque colour from ints. The casts keep the low eight bits, so the values have to be within
// 0..255.
Color32 C(int r, int g, int b) {
    return Color32{static_cast<std::uint8_t>(r), static_cast<std::uint8_t>(g), static_cast<std::uint8_t>(b), 255};
}

// Bytes to the engine's 0..1 range, alpha included: 255 becomes 1, 128 becomes about 0.502.
Vec4 F(Color32 c) { return Vec4(c.r, c.g, c.b, c.a) / 255.0f; }

// A quad of the size centred on its node, its front towards -z (where the cameras stand).
std::shared_ptr<engine::Mesh> QuadMesh(float size) {
    auto m = std::make_shared<engine::Mesh>();
    const float h = size / 2.0f;
    // The order is lower left, lower right, upper left, upper right. The test of vertex colours
    // fills its list in the same order, so the two must change together.
    m->vertices = {{-h, -h, 0.0f}, {h, -h, 0.0f}, {-h, h, 0.0f}, {h, h, 0.0f}};
    m->uv = {{0.0f, 0.0f}, {1.0f, 0.0f}, {0.0f, 1.0f}, {1.0f, 1.0f}};
    // Both triangles run clockwise as seen from -z. A shader that culls back faces shows the quad
    // from that side and not when it is turned by 180 degrees. Texture v grows with y, so a
    // texture's first row is at the bottom.
    m->SetTriangles({0, 2, 3, 0, 3, 1});
    return m;
}

}  // namespace

// Tests draw at the default device size of 750 x 1334 unless they set another, so the screen's
// centre is pixel (375, 667) and many checks are written as offsets from it. The frame is usually
// fetched as a saved file, which puts the PNG writer under test as well.
class RenderFrame : public TestWorld {
protected:
    void SetUp() override {
        TestWorld::SetUp();
        engine::Screen::Reset();
    }
    void TearDown() override {
        // A test may have changed the screen's size; it is reset whether or not the test passed,
        // so the next one starts from the default.
        engine::Screen::Reset();
        TestWorld::TearDown();
        std::error_code ec;
        // With an error code the removal reports trouble there instead of throwing out of the
        // teardown. The code is not checked: a folder left behind does not fail a test.
        for (const std::string& d : m_dirs) std::filesystem::remove_all(d, ec);
    }

    // A fresh folder, removed after the test.
    std::string Dir(const std::string& name) {
        // Remembered for TearDown. The name is returned as a copy, so it stays valid when a later
        // call makes the list grow.
        m_dirs.push_back(TempDir(name));
        return m_dirs.back();
    }

    engine::ScreenRenderer& renderer() { return engine::ScreenRenderer::Get(); }

    // The frame saved as a PNG file and read back, bottom row first.
    std::shared_ptr<engine::Texture> Shot() {
        const std::string path = Dir("shot") + "/frame.png";
        std::string error;
        // A failed save is recorded with the renderer's message but does not stop the test; the
        // file is still read, and the tests look at the returned pointer.
        EXPECT_TRUE(renderer().SaveScreenshot(path, error)) << error;
        return ReadPng(path);
    }
    static std::shared_ptr<engine::Texture> ReadPng(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        // Reads the raw bytes, white space included. The extra parentheses around the first
        // iterator keep the line from being parsed as a function declaration. A file that cannot
        // be opened gives an empty buffer.
        const std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        return engine::Texture::FromImageBytes(bytes);
    }

    // A canvas over the whole screen in the 750 x 1334 reference space.
    Node* OverlayCanvas(int sortingOrder = 0) {
        // The scaler keeps its default settings. At the default screen size one canvas unit is
        // then one pixel, which lets the tests turn rectangles into pixel coordinates by adding
        // the centre.
        Node* n = Node::Create("Canvas");
        n->SetLayer(engine::Layers::NameToLayer("UI"));
        auto* c = n->AddComponent<engine::Canvas>();
        c->renderMode = engine::Canvas::RenderMode::ScreenSpaceOverlay;
        c->sortingOrder = sortingOrder;
        n->AddComponent<engine::CanvasScaler>();
        return n;
    }
    // A box at a position from the parent's centre.
    engine::Image* Box(Node* parent, const std::string& name, Vec2 pos, Vec2 size, Color32 color) {
        // On a full-screen canvas the box's centre is pixel (375 + x, 667 + y): a position of
        // (-200, 300) gives (175, 967). No sprite is set, so the image is a plain area of its
        // colour.
        Node* n = Node::Create(name, parent);
        auto* rt = n->AddComponent<engine::RectTransform>();
        rt->anchoredPosition = pos;
        rt->sizeDelta = size;
        auto* img = n->AddComponent<engine::Image>();
        img->color = F(color);
        return img;
    }
    // A box filling its parent.
    engine::Image* Fill(Node* parent, const std::string& name, Color32 color) {
        // With the anchors at the parent's corners the size is a difference from the parent's
        // size, so the zero size given to Box now means exactly as large as the parent.
        engine::Image* img = Box(parent, name, Vec2(0.0f), Vec2(0.0f), color);
        auto* rt = engine::RectOf(img->node());
        rt->anchorMin = Vec2(0.0f);
        rt->anchorMax = Vec2(1.0f);
        return img;
    }
    // A text in a box of the size centred on the canvas.
    engine::Text* TextBox(Node* canvas, const std::string& name, Vec2 size, const std::string& text, int fontSize,
                          engine::TextAnchor alignment, Vec4 color) {
        Node* n = Node::Create(name, canvas);
        n->AddComponent<engine::RectTransform>()->sizeDelta = size;
        auto* t = n->AddComponent<engine::Text>();
        t->text = text;
        t->fontSize = fontSize;
        t->alignment = alignment;
        t->color = color;
        return t;
    }
    // Cameras draw in the order of their depth, higher ones over lower ones. The default place is
    // 10 units in front of the origin, looking towards +z, and the solid black background makes a
    // pixel that nothing covers easy to tell.
    engine::Camera* MakeCamera(const std::string& name, float depth, Vec3 position = Vec3(0.0f, 0.0f, -10.0f)) {
        Node* n = Node::Create(name);
        n->SetPosition(position);
        auto* cam = n->AddComponent<engine::Camera>();
        cam->depth = depth;
        cam->clearFlags = engine::CameraClearFlags::SolidColor;
        cam->backgroundColor = Vec4(0.0f, 0.0f, 0.0f, 1.0f);
        return cam;
    }
    engine::MeshRenderer* MeshQuad(const std::string& name, Vec3 position, float size, Color32 color,
                                   const char* shader = "Unlit/Color") {
        Node* n = Node::Create(name);
        n->SetPosition(position);
        auto* mr = n->AddComponent<engine::MeshRenderer>();
        // Mesh and material are made for this one quad, so a test can give it vertex colours or a
        // texture without changing another quad.
        mr->mesh = QuadMesh(size);
        auto m = std::make_shared<engine::Material>(engine::Shader::Find(shader));
        m->SetColor(F(color));
        mr->SetSharedMaterial(m);
        return mr;
    }

    // Coordinates count from the bottom left, as Texture stores its rows. A mismatch is not fatal,
    // so one run reports all wrong pixels of a picture with their colours.
    static void ExpectPixel(const engine::Texture& t, int x, int y, Color32 want, int tolerance = 3) {
        const Color32 got = t.GetPixel32(x, y);
        EXPECT_TRUE(Near(got, want, tolerance))
            << "at (" << x << ", " << y << ") got " << Text(got) << ", want " << Text(want);
    }
    // Pixels of the area (bottom-left origin) that differ from the colour.
    static int CountOther(const engine::Texture& t, int x0, int y0, int x1, int y1, Color32 c) {
        // The upper bounds are exclusive, so neighbouring areas can share a number without
        // counting a pixel twice. The tolerance of 8 is wider than that of ExpectPixel: faint
        // rounding should not pass for ink.
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
                if (!Near(t.GetPixel32(x, y), c, 8)) ++n;
        return n;
    }

    std::vector<std::string> m_dirs;
};

TEST_F(RenderFrame, TemplateScreenshotIsADeviceSizedPngShowingTheImagesColours) {
    engine::UiTemplate::InstantiateText(R"({
      "name": "Test_Render",
      "components": [ { "type": "Canvas", "renderMode": "ScreenSpaceOverlay" },
                      { "type": "CanvasScaler", "referenceResolution": [750, 1334] } ],
      "children": [
        { "name": "Background", "rect": { "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0] },
          "components": [ { "type": "Image", "color": "#102030FF" } ] },
        { "name": "Red", "rect": { "anchoredPosition": [-200, 300], "sizeDelta": [100, 100] },
          "components": [ { "type": "Image", "color": "#FF0000FF" } ] },
        { "name": "Green", "rect": { "anchoredPosition": [200, -300], "sizeDelta": [100, 60] },
          "components": [ { "type": "Image", "color": "#00FF00FF" } ] },
        { "name": "Gauge", "rect": { "anchoredPosition": [0, 0], "sizeDelta": [200, 100] },
          "components": [ { "type": "Image", "color": "#FFFF00FF", "imageType": "Filled",
                            "fillMethod": "Horizontal", "fillAmount": 0.5 } ] },
        { "name": "Hidden", "active": false, "rect": { "anchoredPosition": [200, 300], "sizeDelta": [100, 100] },
          "components": [ { "type": "Image", "color": "#FFFFFFFF" } ] }
      ] })",
                                        "Test_Render.json");
    Step();
    const auto shot = Shot();
    ASSERT_TRUE(shot);
    // No size was set, so the picture has the default device size, which is also the template's
    // reference resolution; one template unit is one pixel.
    EXPECT_EQ(shot->width(), 750);
    EXPECT_EQ(shot->height(), 1334);
    const Color32 bg = C(0x10, 0x20, 0x30);
    ExpectPixel(*shot, 10, 10, bg);
    ExpectPixel(*shot, 375 - 200, 667 + 300, C(255, 0, 0));
    ExpectPixel(*shot, 375 - 200 + 45, 667 + 300 - 45, C(255, 0, 0));
    // The red box is 100 wide, so its edge is 50 from its centre: 45 in both directions is still
    // red, 55 is background again.
    ExpectPixel(*shot, 375 - 200 + 55, 667 + 300, bg);
    ExpectPixel(*shot, 375 + 200, 667 - 300, C(0, 255, 0));
    // The green box is just 60 high and ends 30 above its centre. Together with the check before
    // it this shows that width and height are not exchanged.
    ExpectPixel(*shot, 375 + 200, 667 - 300 + 35, bg);
    // The gauge shows its left half only.
    ExpectPixel(*shot, 375 - 50, 667, C(255, 255, 0));
    // The gauge spans x 275..475 and is filled to 0.5 from the left, so yellow ends at 375 and the
    // background shows through the unfilled part.
    ExpectPixel(*shot, 375 + 50, 667, bg);
    // The inactive node's white box would be here; an inactive child must leave the background
    // untouched.
    ExpectPixel(*shot, 375 + 200, 667 + 300, bg);
}

TEST_F(RenderFrame, TheFrameFollowsTheDeviceSize) {
    // Set before the canvas exists. The shape, 2 : 3, differs from the reference space's 750 :
    // 1334, so a fill that reaches both opposite corners shows that the canvas follows the real
    // screen and leaves no bars.
    engine::Screen::SetSize(320, 480);
    Fill(OverlayCanvas(), "Background", C(200, 100, 50));
    Step();
    const auto shot = Shot();
    ASSERT_TRUE(shot);
    EXPECT_EQ(shot->width(), 320);
    EXPECT_EQ(shot->height(), 480);
    ExpectPixel(*shot, 0, 0, C(200, 100, 50));
    ExpectPixel(*shot, 319, 479, C(200, 100, 50));
}

TEST_F(RenderFrame, WithoutCamerasOrCanvasesTheFrameIsBlack) {
    Step();
    const auto shot = Shot();
    ASSERT_TRUE(shot);
    // With no camera to clear it the frame still has to be black, not whatever memory or an
    // earlier frame held.
    ExpectPixel(*shot, 375, 667, C(0, 0, 0));
}

TEST_F(RenderFrame, ACameraClearsItsViewportOnlyAsItsClearFlagsSay) {
    struct Case {
        engine::CameraClearFlags flags;
        Color32 inside;
    };
    // Blue from the camera at the back, red from the one in front: the colour inside the front
    // viewport tells whether its clear wrote colour. Skybox is expected to fall back to the
    // background colour in a scene that sets up no sky.
    const Color32 below = C(0, 0, 255), over = C(255, 0, 0);
    const Case cases[] = {
        {engine::CameraClearFlags::SolidColor, over},
        {engine::CameraClearFlags::Skybox, over},
        {engine::CameraClearFlags::Depth, below},
        {engine::CameraClearFlags::Nothing, below},
    };
    engine::Camera* back = MakeCamera("Back", 0.0f);
    back->backgroundColor = F(below);
    engine::Camera* front = MakeCamera("Front", 5.0f);
    front->backgroundColor = F(over);
    front->rect = engine::Rect{0.25f, 0.5f, 0.5f, 0.25f};  // x 187.5..562.5, y 667..1000.5
    // Both cameras are kept and just the flags change. The back camera has to lay its blue anew in
    // each frame, or the red of the first two cases would still be there for Depth and Nothing.
    for (const Case& c : cases) {
        front->clearFlags = c.flags;
        Step();
        const auto shot = Shot();
        ASSERT_TRUE(shot);
        ExpectPixel(*shot, 375, 800, c.inside);
        // A few pixels inside the viewport's lower left corner at (187.5, 667). The checks after
        // it lie a little outside the left, lower, upper and right edge, so a viewport that is
        // shifted or has the wrong size fails at one of them.
        ExpectPixel(*shot, 190, 670, c.inside);
        ExpectPixel(*shot, 180, 800, below);
        ExpectPixel(*shot, 375, 660, below);
        ExpectPixel(*shot, 375, 1010, below);
        ExpectPixel(*shot, 570, 800, below);
    }
}

TEST_F(RenderFrame, ACameraCanvasDrawsInsideItsCamerasViewport) {
    engine::Camera* cam = MakeCamera("UICamera", 20.0f, Vec3(0.0f, 0.0f, -100.0f));
    cam->orthographic = true;
    // The orthographic size is half the visible height. The viewport is 0.5 * 1334 = 667 pixels
    // high and shows 667 units, so a unit is a pixel here too, and the canvas size set below fills
    // the viewport exactly.
    cam->orthographicSize = 667.0f / 2.0f;
    cam->rect = engine::Rect{0.0f, 0.5f, 1.0f, 0.5f};
    cam->backgroundColor = Vec4(0.0f, 0.0f, 0.0f, 1.0f);
    Node* n = Node::Create("Canvas");
    auto* canvas = n->AddComponent<engine::Canvas>();
    canvas->renderMode = engine::Canvas::RenderMode::ScreenSpaceCamera;
    canvas->worldCamera = engine::Ref<engine::Camera>(cam);
    canvas->rectTransform().sizeDelta = Vec2(750.0f, 667.0f);
    Fill(n, "Background", C(0, 200, 0));
    // A box in the canvas's upper right quarter lands in the upper right of the top half.
    Box(n, "Corner", Vec2(187.5f, 166.75f), Vec2(100.0f, 100.0f), C(255, 255, 255));
    Step();
    const auto shot = Shot();
    ASSERT_TRUE(shot);
    ExpectPixel(*shot, 375, 1000, C(0, 200, 0));
    // The lower half belongs to no camera: neither the canvas nor the clear may spill out of the
    // viewport.
    ExpectPixel(*shot, 375, 300, C(0, 0, 0));
    // The viewport's centre is (375, 1000.5); adding the box's offset of (187.5, 166.75) gives
    // (562.5, 1167.25).
    ExpectPixel(*shot, 562, 1167, C(255, 255, 255));
    // The mirror image of the white box's place stays green, so the canvas is not drawn flipped
    // from left to right.
    ExpectPixel(*shot, 375 - 187, 1167, C(0, 200, 0));
    // Disabling the camera stops the canvas from being drawn by it: it then covers the screen.
    cam->SetEnabled(false);
    Step();
    const auto after = Shot();
    // This pixel was black above, below the viewport. Green here means that the canvas now spans
    // the whole screen.
    ExpectPixel(*after, 375, 300, C(0, 200, 0));
}

TEST_F(RenderFrame, ATextDrawsSomePixelsInsideItsRectangleOnly) {
    // Latin, kana, hangul and han letters, a tag and a mixture: a font without a script's glyphs,
    // or a text dropped while decoding, leaves too little ink.
    const char* texts[] = {"Hello", "こんにちは", "안녕하세요", "你好世界", "<b>Bold</b> text", "Ab 漢字 mixed"};
    for (const char* s : texts) {
        Node* canvas = OverlayCanvas();
        Fill(canvas, "Background", C(255, 255, 255));
        // x 225..525, y 607..727
        TextBox(canvas, "Text_Test", Vec2(300.0f, 120.0f), s, 36, engine::TextAnchor::MiddleCenter,
                Vec4(0.0f, 0.0f, 0.0f, 1.0f));
        Step();
        const auto shot = Shot();
        ASSERT_TRUE(shot);
        // Black on white, so any pixel that is not nearly white is ink. The number is low on
        // purpose: it asks for visible letters, not for a certain font.
        EXPECT_GT(CountOther(*shot, 225, 607, 525, 727, C(255, 255, 255)), 40) << s;
        // The areas outside stop a few pixels short of the box's edges at 225, 607 and 727, which
        // leaves room for the soft edge of a glyph.
        EXPECT_EQ(CountOther(*shot, 0, 0, 750, 600, C(255, 255, 255)), 0) << s;
        EXPECT_EQ(CountOther(*shot, 0, 734, 750, 1334, C(255, 255, 255)), 0) << s;
        EXPECT_EQ(CountOther(*shot, 0, 600, 220, 734, C(255, 255, 255)), 0) << s;
        // Destroyed at once instead of at the end of a frame, so the next text is not drawn over
        // this canvas.
        Node::DestroyImmediate(canvas);
    }
}

TEST_F(RenderFrame, AnUprightTextShowsItsGlyphsPixelForPixelAndASpaceNothing) {
    // White on black, upper left in a box whose top left corner is the pixel corner (275, 717):
    // the glyph's cell starts there, and each pixel shows the alpha that the font renders at
    // that place of the cell, neither moved nor blurred.
    constexpr int kLeft = 275, kTop = 717, kSize = 40;
    const char32_t glyph = U'\u3042';
    // The second text is three spaces, which have widths but no picture: the frame must stay black
    // all over.
    for (const char* shown : {"\u3042", "   "}) {
        Node* canvas = OverlayCanvas();
        Fill(canvas, "Background", C(0, 0, 0));
        // x 275..475, y 617..717
        engine::Text* t = TextBox(canvas, "Text_Glyph", Vec2(200.0f, 100.0f), shown, kSize,
                                  engine::TextAnchor::UpperLeft, Vec4(1.0f));
        Step();
        const auto shot = Shot();
        ASSERT_TRUE(shot);
        if (std::string(shown) == "   ") {
            EXPECT_EQ(CountOther(*shot, 0, 0, 750, 1334, C(0, 0, 0)), 0);
            Node::DestroyImmediate(canvas);
            continue;
        }
        engine::FontLibrary fonts;
        // The reference glyph comes from the same font and style as the text component, at the
        // same size in pixels, since the canvas is drawn at scale 1.
        TTF_Font* font = fonts.Get(t->font, t->fontStyle, kSize).font;
        ASSERT_NE(font, nullptr);
        SDL_Surface* rendered = TTF_RenderGlyph32_Blended(font, static_cast<Uint32>(glyph), SDL_Color{255, 255, 255, 255});
        ASSERT_NE(rendered, nullptr);
        // In this format the bytes lie in memory as red, green, blue, alpha, so alpha is the
        // fourth byte of a pixel. The conversion makes a new surface, which is why the rendered
        // one can be freed right after it.
        SDL_Surface* cell = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_RGBA32, 0);
        SDL_FreeSurface(rendered);
        ASSERT_NE(cell, nullptr);
        int wrong = 0, inked = 0;
        SDL_LockSurface(cell);
        for (int j = 0; j < cell->h; ++j)
            for (int i = 0; i < cell->w; ++i) {
                // Rows are found by the pitch in bytes, which may be larger than the width times
                // 4.
                const int alpha = static_cast<const Uint8*>(cell->pixels)[j * cell->pitch + i * 4 + 3];
                inked += alpha > 0;
                // The surface runs from the top down and the frame from the bottom up: row j of
                // the cell is kTop - 1 - j, so row 0 is pixel row 716 just below the box's top.
                // White with an alpha of a over black gives (a, a, a).
                if (!Near(shot->GetPixel32(kLeft + i, kTop - 1 - j), C(alpha, alpha, alpha), 2)) ++wrong;
            }
        SDL_UnlockSurface(cell);
        // An empty cell would match a black frame without proving anything; the glyph has to have
        // real ink for the comparison to count.
        EXPECT_GT(inked, 100);
        EXPECT_EQ(wrong, 0);
        // Nothing around the cell.
        EXPECT_EQ(CountOther(*shot, 0, 0, 750, kTop - cell->h, C(0, 0, 0)), 0);
        // Right of the cell and, before it, below it: the single glyph may leave no marks from its
        // neighbours in the atlas.
        EXPECT_EQ(CountOther(*shot, kLeft + cell->w, 0, 750, 1334, C(0, 0, 0)), 0);
        SDL_FreeSurface(cell);
        Node::DestroyImmediate(canvas);
    }
}

TEST_F(RenderFrame, AWrappingTextBreaksIntoLinesWithinItsWidth) {
    // The same words in a narrow box: wrapped they stack inside its width, unwrapped they run
    // on one line past its sides.
    struct Case {
        bool wrap;
        bool beyondSides;
        bool severalLines;
    };
    // Each case turns one setting and expects two opposite outcomes, so a layout that ignored the
    // wrap flag would fail one of the cases.
    for (const Case c : {Case{true, false, true}, Case{false, true, false}}) {
        Node* canvas = OverlayCanvas();
        Fill(canvas, "Background", C(255, 255, 255));
        Node* n = Node::Create("Text_Wrap", canvas);
        auto* rt = n->AddComponent<engine::RectTransform>();
        rt->sizeDelta = Vec2(200.0f, 300.0f);  // x 275..475, y 517..817
        auto* t = n->AddComponent<engine::Text>();
        t->text = "one two three four five six seven";
        t->fontSize = 30;
        t->wrap = c.wrap;
        t->color = Vec4(0.0f, 0.0f, 0.0f, 1.0f);
        Step();
        const auto shot = Shot();
        ASSERT_TRUE(shot);
        const Color32 white = C(255, 255, 255);
        // Ink left of 270 or right of 480 is past the box's sides at 275 and 475, with five pixels
        // allowed for soft edges. The sum over both sides keeps the check independent of which
        // side an overlong line runs out on.
        EXPECT_EQ(CountOther(*shot, 0, 0, 270, 1334, white) + CountOther(*shot, 480, 0, 750, 1334, white) > 0,
                  c.beyondSides);
        // Ink more than two line heights below the top: a third line at least.
        EXPECT_EQ(CountOther(*shot, 0, 517, 750, 817 - 80, white) > 0, c.severalLines);
        Node::DestroyImmediate(canvas);
    }
}

TEST_F(RenderFrame, TextColourAndCanvasGroupAlphaTintWhatIsDrawn) {
    Node* canvas = OverlayCanvas();
    Fill(canvas, "Background", C(0, 0, 0));
    Node* group = Node::Create("Group", canvas);
    auto* grt = group->AddComponent<engine::RectTransform>();
    // The group is stretched over the canvas, so its children's positions still count from the
    // screen's centre.
    grt->anchorMin = Vec2(0.0f);
    grt->anchorMax = Vec2(1.0f);
    grt->sizeDelta = Vec2(0.0f);
    group->AddComponent<engine::CanvasGroup>()->alpha = 0.5f;
    Box(group, "Half", Vec2(0.0f, 200.0f), Vec2(100.0f, 100.0f), C(255, 255, 255));
    engine::Image* quarter = Box(group, "Quarter", Vec2(0.0f, -200.0f), Vec2(100.0f, 100.0f), C(255, 255, 255));
    quarter->color.w = 0.5f;
    Step();
    const auto shot = Shot();
    ASSERT_TRUE(shot);
    // White at the group's alpha of 0.5 over black: 255 * 0.5 = 127.5.
    ExpectPixel(*shot, 375, 867, C(128, 128, 128), 4);
    // The image's own alpha multiplies with the group's: 0.5 * 0.5 = 0.25, and 255 * 0.25 is about
    // 64. Had one replaced the other, this box would look like the first.
    ExpectPixel(*shot, 375, 467, C(64, 64, 64), 4);
}

TEST_F(RenderFrame, ASpriteWithoutPictureDrawsAsALabelledBox) {
    Node* canvas = OverlayCanvas();
    Fill(canvas, "Background", C(0, 0, 0));
    engine::Image* img = Box(canvas, "Image_Missing", Vec2(0.0f), Vec2(300.0f, 150.0f), C(255, 255, 255));
    // No sprite of this name is registered. The box has to stay visible and recognisable in the
    // picture instead of vanishing.
    img->SetSprite("no_such_picture");
    Step();
    const auto shot = Shot();
    ASSERT_TRUE(shot);
    // Filled with its colour, framed, with its name written inside.
    ExpectPixel(*shot, 375 - 140, 667 - 60, C(255, 255, 255));
    ExpectPixel(*shot, 375, 667, C(255, 255, 255));
    // The area is drawn in by 4 pixels from the box's edges, so the frame is not counted and what
    // differs from white is the label.
    EXPECT_GT(CountOther(*shot, 375 - 146, 667 - 71, 375 + 146, 667 + 71, C(255, 255, 255)), 40);
    // The two lowest rows of the box, 300 * 2 = 600 pixels, of which a frame line must colour a
    // good part.
    EXPECT_GT(CountOther(*shot, 375 - 150, 667 - 75, 375 + 150, 667 - 73, C(255, 255, 255)), 200);  // frame
    // The box ends at y 592. Neither frame nor label may reach below it.
    EXPECT_EQ(CountOther(*shot, 0, 0, 750, 667 - 76, C(0, 0, 0)), 0);
}

TEST_F(RenderFrame, SpritePicturesKeepTheirOrientationAndPart) {
    // A 4 x 2 picture: the sprite takes its right half, whose bottom row is red and top blue.
    auto picture = std::make_shared<engine::Texture>(4, 2, C(0, 255, 0));
    picture->SetPixel32(2, 0, C(255, 0, 0));
    picture->SetPixel32(3, 0, C(255, 0, 0));
    picture->SetPixel32(2, 1, C(0, 0, 255));
    picture->SetPixel32(3, 1, C(0, 0, 255));
    // Without blending between texels the two rows stay pure red and pure blue. With it, both
    // checks would see mixtures.
    picture->filterMode = engine::FilterMode::Point;
    picture->Apply();
    engine::Sprite s;
    s.name = "halves";
    s.texture = picture;
    // The rectangle is in texels from the bottom left: x 2 to 4, both rows. The left half stays
    // green, a colour that appears in no check, so taking the wrong part of the picture shows at
    // once.
    s.rect = engine::Rect{2.0f, 0.0f, 2.0f, 2.0f};
    engine::SpriteRegistry::Get().Add(s);
    Node* canvas = OverlayCanvas();
    Box(canvas, "Image_Halves", Vec2(0.0f), Vec2(200.0f, 200.0f), C(255, 255, 255))->SetSprite("halves");
    Step();
    const auto shot = Shot();
    ASSERT_TRUE(shot);
    ExpectPixel(*shot, 375, 667 - 50, C(255, 0, 0), 8);
    ExpectPixel(*shot, 375, 667 + 50, C(0, 0, 255), 8);
    // Close to the upper left corner, where a sprite cut a texel too far to the left would show
    // green.
    ExpectPixel(*shot, 375 - 90, 667 + 90, C(0, 0, 255), 8);
}

TEST_F(RenderFrame, ARectMaskClipsWhatLiesBelowIt) {
    Node* canvas = OverlayCanvas();
    Fill(canvas, "Background", C(0, 0, 0));
    engine::Image* view = Box(canvas, "Viewport", Vec2(0.0f), Vec2(200.0f, 200.0f), C(0, 0, 255));
    // The mask sits on the node that also has the blue image: it clips the children, while the
    // image itself is still drawn.
    view->node()->AddComponent<engine::RectMask>();
    // The content spans y 617..1017 and the viewport y 567..767, so they share y 617..767.
    Box(view->node(), "Content", Vec2(0.0f, 150.0f), Vec2(100.0f, 400.0f), C(255, 255, 0));
    Step();
    const auto shot = Shot();
    ASSERT_TRUE(shot);
    ExpectPixel(*shot, 375, 667 + 90, C(255, 255, 0));
    // At y 577, inside the viewport but below the content, the mask's own blue is visible.
    ExpectPixel(*shot, 375, 667 - 90, C(0, 0, 255));
    // At y 777, ten pixels above the viewport: the content reaches this far and is cut.
    ExpectPixel(*shot, 375, 667 + 110, C(0, 0, 0));
    ExpectPixel(*shot, 375, 667 + 300, C(0, 0, 0));
}

TEST_F(RenderFrame, ACaptureIsWrittenAtTheEndOfTheFrameAndReportsFailures) {
    Fill(OverlayCanvas(), "Background", C(10, 20, 30));
    const std::string folder = Dir("capture");
    const std::string good = folder + "/image.png";
    const std::string bad = folder + "/missing/folder/image.png";
    std::vector<std::pair<bool, std::string>> reports;
    renderer().CaptureScreenshot(good, [&](bool ok, const std::string& e) { reports.push_back({ok, e}); });
    renderer().CaptureScreenshot(bad, [&](bool ok, const std::string& e) { reports.push_back({ok, e}); });
    // Asking for a capture writes nothing yet. The picture is that of the frame which the
    // following step runs, with all that happens in it.
    EXPECT_FALSE(std::filesystem::exists(good));
    Step();
    // Both requests are answered within one step, in the order they were made, and the one that
    // fails does not keep the other from being written. The callbacks hold a reference to the
    // list, so it must outlive that step.
    ASSERT_EQ(reports.size(), 2u);
    EXPECT_TRUE(reports[0].first) << reports[0].second;
    EXPECT_FALSE(reports[1].first);
    // The message names the path, so a failure can be traced to its request when several are made.
    EXPECT_NE(reports[1].second.find(bad), std::string::npos) << reports[1].second;
    const auto shot = ReadPng(good);
    ASSERT_TRUE(shot);
    ExpectPixel(*shot, 375, 667, C(10, 20, 30));
    Step();
    EXPECT_EQ(reports.size(), 2u);  // each request is answered once
}

TEST_F(RenderFrame, OffScreenFramesCanBeDrawnOnlyWhenAsked) {
    Fill(OverlayCanvas(), "Background", C(10, 20, 30));
    renderer().SetDrawEveryFrame(false);
    Step(3);
    // -1 is the value before a first drawing: three steps have run the world without drawing.
    EXPECT_EQ(renderer().drawnFrame(), -1);
    const std::string path = Dir("capture") + "/image.png";
    renderer().CaptureScreenshot(path);
    Step();
    // A waiting capture makes its frame be drawn although drawing each frame is switched off.
    EXPECT_EQ(renderer().drawnFrame(), engine().currentFrame());
    EXPECT_TRUE(std::filesystem::exists(path));
    // Saving between frames draws the frame first when it was not drawn.
    Step();
    // The step before this had no request and drew nothing, so reading the screen has to draw the
    // current frame itself. Returning the older picture would leave drawnFrame behind
    // currentFrame.
    const auto screen = renderer().ReadScreen();
    ASSERT_TRUE(screen);
    EXPECT_EQ(renderer().drawnFrame(), engine().currentFrame());
    ExpectPixel(*screen, 0, 0, C(10, 20, 30));
}

TEST_F(RenderFrame, MeshesDrawWithTheirMaterialWhereTheCameraSeesThem) {
    struct Case {
        const char* what;
        const char* shader;
        bool turned;      // shows its back to the camera
        bool otherLayer;  // on a layer the camera does not draw
        bool seen;
    };
    const Case cases[] = {
        {"front face", "Unlit/Color", false, false, true},
        {"back face of a culled shader", "Unlit/Color", true, false, false},
        {"back face of a two-sided shader", "Sprites/Default", true, false, true},
        {"lit material", "Diffuse", false, false, true},
        {"layer outside the mask", "Unlit/Color", false, true, false},
    };
    engine::Camera* cam = MakeCamera("Main", 0.0f);
    // All layers but number 5, the one that the last case moves its quad to.
    cam->cullingMask = ~(1 << 5);
    for (const Case& c : cases) {
        engine::MeshRenderer* q = MeshQuad("Quad", Vec3(0.0f), 2.0f, C(255, 0, 0), c.shader);
        // Half a turn about the upright axis shows the camera the other side of the quad, at the
        // same place and size, so what changes is its facing alone.
        if (c.turned) q->node()->SetLocalEulerAngles(Vec3(0.0f, 180.0f, 0.0f));
        if (c.otherLayer) q->node()->SetLayer(5);
        Step();
        const auto shot = Shot();
        ASSERT_TRUE(shot);
        const Color32 centre = shot->GetPixel32(375, 667);
        // The threshold is 100 and not 255 because the lit material is darkened by the light's
        // angle; what matters is whether red is there at all.
        EXPECT_EQ(centre.r > 100, c.seen) << c.what << ": " << Text(centre);
        EXPECT_LT(centre.g + centre.b, 20) << c.what;
        ExpectPixel(*shot, 10, 10, C(0, 0, 0));
        // Removed before the next case, or a quad that was seen would hide that the next one is
        // not.
        Node::DestroyImmediate(q->node());
    }
}

TEST_F(RenderFrame, VertexColoursTintTheMaterialOnlyWhereTheMeshHasThem) {
    struct Case {
        const char* what;
        const char* shader;
        bool coloured;  // the mesh carries a colour per vertex: blue to the left, green to the right
    };
    const Case cases[] = {
        {"unlit, coloured mesh", "Unlit/Color", true},
        {"unlit, plain mesh", "Unlit/Color", false},
        {"lit, coloured mesh", "Diffuse", true},
        {"lit, plain mesh", "Diffuse", false},
    };
    MakeCamera("Main", 0.0f);
    for (const Case& c : cases) {
        engine::MeshRenderer* q = MeshQuad("Quad", Vec3(0.0f), 2.0f, C(255, 255, 255), c.shader);
        // In the corner order of QuadMesh: the two left corners are blue and the two right ones
        // green, so the colour changes from left to right and is the same from bottom to top.
        if (c.coloured) q->mesh->colors = {Vec4(0, 0, 1, 1), Vec4(0, 1, 0, 1), Vec4(0, 0, 1, 1), Vec4(0, 1, 0, 1)};
        Step();
        const auto shot = Shot();
        ASSERT_TRUE(shot);
        // Near the quad's sides, where the blend between the corners is almost the colour of the
        // nearer pair.
        const Color32 left = shot->GetPixel32(375 - 100, 667), right = shot->GetPixel32(375 + 100, 667);
        if (c.coloured) {
            EXPECT_LT(left.r + left.g, 40) << c.what << ": " << Text(left);
            EXPECT_GT(left.b, 100) << c.what << ": " << Text(left);
            EXPECT_LT(right.r + right.b, 40) << c.what << ": " << Text(right);
            EXPECT_GT(right.g, 100) << c.what << ": " << Text(right);
        } else {
            // A mesh without colours must count as white. Missing colours taken as zero would turn
            // the quad black, and those left from the coloured mesh drawn before it would tint it.
            EXPECT_GT(std::min({left.r, left.g, left.b}), 100) << c.what << ": " << Text(left);
            // Both sides are alike as well, so nothing of the earlier run from blue to green
            // remains.
            EXPECT_TRUE(Near(left, right)) << c.what << ": " << Text(left) << " and " << Text(right);
        }
        Node::DestroyImmediate(q->node());
    }
}

TEST_F(RenderFrame, NearerMeshesCoverFartherOnesWhateverTheirOrder) {
    MakeCamera("Main", 0.0f);
    // Made first and nearer: 8 units from the camera against 12 for the red one. Drawing in the
    // order of creation would paint red over it unless depth is compared.
    MeshQuad("Near", Vec3(0.0f, 0.0f, -2.0f), 1.0f, C(0, 255, 0));
    MeshQuad("Far", Vec3(0.0f, 0.0f, 2.0f), 6.0f, C(255, 0, 0));
    Step();
    const auto shot = Shot();
    ASSERT_TRUE(shot);
    ExpectPixel(*shot, 375, 667, C(0, 255, 0));
    // Above the small green quad but within the large red one, which shows that the farther mesh
    // was drawn and not dropped altogether.
    ExpectPixel(*shot, 375, 667 + 200, C(255, 0, 0));
}

TEST_F(RenderFrame, AMeshBehindTheCameraIsNotDrawnAndOneCrossingItIsCut) {
    MakeCamera("Main", 0.0f);
    // It stands 10 units behind the camera. Projected without clipping, its negative w would turn
    // it over into the picture, right across the centre.
    MeshQuad("Behind", Vec3(0.0f, 0.0f, -20.0f), 4.0f, C(255, 0, 0));
    // A floor under the camera reaching from behind it to far in front.
    engine::MeshRenderer* floor = MeshQuad("Floor", Vec3(0.0f, -1.0f, 0.0f), 60.0f, C(0, 0, 255));
    // Laid flat, the quad faces upwards and reaches from z = -30 to 30, with the camera above its
    // middle at z = -10. Its triangles have corners on both sides of the near plane and must be
    // cut there, not dropped.
    floor->node()->SetLocalEulerAngles(Vec3(90.0f, 0.0f, 0.0f));
    Step();
    const auto shot = Shot();
    ASSERT_TRUE(shot);
    // Near the top the camera looks over the horizon, so neither the red quad nor a wrongly
    // projected piece of floor may appear.
    ExpectPixel(*shot, 375, 1300, C(0, 0, 0));
    // Near the bottom it looks at the floor just in front of it, the part that is lost when a
    // triangle with a corner behind the camera is thrown away whole.
    ExpectPixel(*shot, 375, 20, C(0, 0, 255));
}

TEST_F(RenderFrame, AMeshShowsItsMainTextureTheRightWayUp) {
    MakeCamera("Main", 0.0f);
    // White leaves the texture's colours as they are.
    engine::MeshRenderer* q = MeshQuad("Quad", Vec3(0.0f), 4.0f, C(255, 255, 255), "Unlit/Texture");
    auto tex = std::make_shared<engine::Texture>(1, 2, C(255, 0, 0));
    // Row 1 is the upper one: blue belongs at the top of the quad and red at the bottom, which the
    // checks 60 pixels above and below the centre compare.
    tex->SetPixel32(0, 1, C(0, 0, 255));
    tex->filterMode = engine::FilterMode::Point;
    tex->Apply();
    q->sharedMaterial()->SetMainTexture(tex);
    Step();
    const auto shot = Shot();
    ASSERT_TRUE(shot);
    ExpectPixel(*shot, 375, 667 - 60, C(255, 0, 0), 8);
    ExpectPixel(*shot, 375, 667 + 60, C(0, 0, 255), 8);
}

TEST_F(RenderFrame, ACameraWithATargetTextureDrawsIntoItNotTheScreen) {
    engine::Camera* cam = MakeCamera("Offscreen", 0.0f);
    cam->backgroundColor = Vec4(0.0f, 1.0f, 0.0f, 1.0f);
    // Starts out black, so green in its corner can only come from the camera's clear.
    cam->targetTexture = std::make_shared<engine::Texture>(64, 32, C(0, 0, 0));
    MeshQuad("Quad", Vec3(0.0f), 1.0f, C(255, 0, 0));
    Step();
    const auto shot = Shot();
    ASSERT_TRUE(shot);
    // The screen has no camera of its own here and stays black; seeing green or red would mean
    // that the target was ignored.
    ExpectPixel(*shot, 375, 667, C(0, 0, 0));
    ExpectPixel(*cam->targetTexture, 1, 1, C(0, 255, 0));
    // The middle of the 64 x 32 texture. The quad at the origin is in front of the camera, so it
    // has to be centred in the target's own size and not in the screen's.
    ExpectPixel(*cam->targetTexture, 32, 16, C(255, 0, 0));
}

TEST_F(RenderFrame, AnOverlayCoversThePictureByItsValueInItsColour) {
    // The screens' picture: a 3D view (grey) under a UI camera (depth 20) with one green box.
    MakeCamera("Stage", 0.0f)->backgroundColor = Vec4(0.5f, 0.5f, 0.5f, 1.0f);
    engine::Camera* ui = MakeCamera("UICamera", 20.0f, Vec3(0.0f, 0.0f, -100.0f));
    ui->orthographic = true;
    ui->orthographicSize = 667.0f;
    // Clears the depth alone, so the grey view drawn before it stays visible around the green box.
    ui->clearFlags = engine::CameraClearFlags::Depth;
    ui->cullingMask = 0;
    Node* n = Node::Create("Canvas");
    auto* canvas = n->AddComponent<engine::Canvas>();
    canvas->worldCamera = engine::Ref<engine::Camera>(ui);
    canvas->rectTransform().sizeDelta = Vec2(750.0f, 1334.0f);
    Box(n, "Green", Vec2(0.0f), Vec2(100.0f, 100.0f), C(0, 255, 0));
    Fade::Create();
    // The values 10 and 9 lie between the Stage camera's depth of 0 and the UICamera's of 20: the
    // cases expect these two to cover the grey view and leave the green box in front, while Fade
    // covers both.
    Fade3D::Create("Fade3D", 10.0f);
    Fade3Db::Create("Fade3Db", 9.0f);
    // The half-covered pictures are those of the render phase, before the fades' end-of-frame
    // steps: draw every frame there instead of when the picture is read.
    renderer().SetDrawEveryFrame(true);

    struct Case {
        const char* overlay;
        float cover;
        Color32 view, box;
    };
    // Half of white over grey gives (128 + 255) / 2 = 191, over green (128, 255, 128); half of
    // black over grey gives 64. Looking at the view and the box in the same frame tells on which
    // side of the UI an overlay is drawn.
    const Case cases[] = {
        {"Fade", 0.0f, C(128, 128, 128), C(0, 255, 0)},     {"Fade", 1.0f, C(255, 255, 255), C(255, 255, 255)},
        {"Fade", 0.5f, C(191, 191, 191), C(128, 255, 128)}, {"Fade3D", 1.0f, C(255, 255, 255), C(0, 255, 0)},
        {"Fade3Db", 1.0f, C(0, 0, 0), C(0, 255, 0)},        {"Fade3Db", 0.5f, C(64, 64, 64), C(0, 255, 0)},
    };
    for (const Case& c : cases) {
        // Brings all three overlays back to uncovered with no duration, so that none is left over
        // from the case before.
        for (const char* name : {"Fade", "Fade3D", "Fade3Db"}) Fade::FadeIn(0.0f, std::string(name));
        if (c.cover == 1.0f) {
            Fade::FadeOut(0.0f, std::string(c.overlay));
            Step();
        } else if (c.cover == 0.5f) {
            // Two steps of a half each: the second frame draws the half-covered picture.
            Fade::FadeOut(0.05f, std::string(c.overlay));
            Step(2);
        } else {
            Step();
        }
        // The frame was already drawn during the step, so saving it takes that picture and not one
        // drawn after the fades have moved on.
        const auto shot = Shot();
        ASSERT_TRUE(shot);
        ExpectPixel(*shot, 100, 100, c.view, 4);
        ExpectPixel(*shot, 375, 667, c.box, 4);
    }
    // With its renderer off the black overlay draws nothing, even at full cover.
    for (const char* name : {"Fade", "Fade3D"}) Fade::ShowImmediate(std::string(name));
    // Fade and Fade3D are out of the way, and the next line turns the black overlay's renderer
    // off; the plain grey expected below holds only if none of the three tints the view.
    Fade::HideImmediate(std::string("Fade3Db"));
    Fade3Db::RenderOnOff(false);
    Step();
    ExpectPixel(*Shot(), 100, 100, C(128, 128, 128), 4);
}

TEST_F(RenderFrame, TheErrorDialogsBoxShowsOverADimmedScreen) {
    Fill(OverlayCanvas(), "Background", C(255, 255, 255));
    // The dialog is made before anything goes wrong and given one step to start. Its box comes up
    // because an error is logged; the test itself never opens it.
    ErrorDlg::CreateWithSceneData(Node::Create("Static"));
    Step();
    Debug::LogError("Unexpected!{00000000-0000-0000-0000-000000000000}");
    Step();
    const auto shot = Shot();
    // The white canvas lies behind the dialog, so the backdrop's half black gives 255 / 2, about
    // 128, and the box's colours are easy to tell from it.
    ASSERT_TRUE(shot);
    // The backdrop halves the white screen around the box (600 x 400 at the centre).
    ExpectPixel(*shot, 20, 20, C(128, 128, 128), 4);
    // The box ends 200 above the centre; 400 above it is backdrop again, so the dimming goes all
    // around and not just along the bottom.
    ExpectPixel(*shot, 375, 667 + 400, C(128, 128, 128), 4);
    // The box is the style's cream window frame.
    ExpectPixel(*shot, 375 - 250, 667 + 150, C(255, 248, 236), 4);
    // Its message and its OK button (the positive colour) are drawn inside the box.
    EXPECT_GT(CountOther(*shot, 375 - 280, 667 - 100, 375 + 280, 667 + 180, C(255, 248, 236)), 100);
    // Taken 60 pixels to the left of the centre, on the button's surface beside its label.
    ExpectPixel(*shot, 375 - 60, 667 - 135, C(180, 80, 31), 6);
    EXPECT_GT(CountOther(*shot, 375 - 100, 667 - 180, 375 + 100, 667 - 100, C(180, 80, 31)), 40);
}
