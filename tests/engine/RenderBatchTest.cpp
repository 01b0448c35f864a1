// The canvas geometry batch: collected triangles drawn in their order, each cut at its clip,
// with one upload and as few draws as textures and clips allow.
#include <gtest/gtest.h>

#include <epoxy/gl.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/Texture.h"
#include "engine/render/FrameBuffer.h"
#include "engine/render/GeometryBatch.h"
#include "engine/render/GlContext.h"
#include "engine/render/ProgramLibrary.h"
#include "engine/render/TextureCache.h"

using engine::Color32;
using engine::GeometryBatch;
using engine::PixelRect;

namespace {

constexpr int kSize = 64;

// Each test gets its own headless context and a cleared 64 by 64 frame. Quads are collected into
// the batch, Draw flushes them and reads the frame back, and the tests probe single pixels and the
// number of draw calls.
class RenderBatch : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        m_gl = engine::GlContext::CreateHeadless(error);
        ASSERT_TRUE(m_gl) << error;
        // GL calls act on the current context, so this comes before the objects and calls below.
        ASSERT_TRUE(m_gl->MakeCurrent());
        m_programs = std::make_unique<engine::ProgramLibrary>();
        m_textures = std::make_unique<engine::TextureCache>();
        m_frame = std::make_unique<engine::FrameBuffer>();
        ASSERT_TRUE(m_frame->Ensure(kSize, kSize));
        glBindFramebuffer(GL_FRAMEBUFFER, m_frame->id());
        glViewport(0, 0, kSize, kSize);
        // A scissor left on would confine the clear to its rectangle, and the black the tests
        // expect around their quads would not be assured.
        glDisable(GL_SCISSOR_TEST);
        glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        m_batch = std::make_unique<GeometryBatch>();
        m_batch->Begin(*m_programs, kSize, kSize, white(), sampler(), PixelRect{0, 0, kSize, kSize});
    }
    void TearDown() override {
        // The GL objects go before their context.
        m_batch.reset();
        m_frame.reset();
        m_textures.reset();
        m_programs.reset();
        m_gl.reset();
    }

    unsigned white() { return m_textures->Standard("white"); }
    unsigned gray() { return m_textures->Standard("gray"); }
    unsigned sampler() { return m_textures->CanvasSampler(engine::FilterMode::Point); }

    // A rectangle of pixels [x0, x1) x [y0, y1) in one colour.
    void Quad(unsigned texture, float x0, float y0, float x1, float y1, float r, float g, float b) {
        const engine::CanvasVertex v[4] = {engine::MakeVertex(x0, y0, r, g, b, 1.0f),
                                           engine::MakeVertex(x0, y1, r, g, b, 1.0f),
                                           engine::MakeVertex(x1, y1, r, g, b, 1.0f),
                                           engine::MakeVertex(x1, y0, r, g, b, 1.0f)};
        // Two triangles share the diagonal from v[0] to v[2] and wind the same way round, so the
        // quad has no gap and faces one way.
        const engine::CanvasVertex tris[6] = {v[0], v[1], v[2], v[0], v[2], v[3]};
        m_batch->Add(texture, sampler(), tris, 6);
    }

    // Nothing added earlier is on the frame until the flush, so the reading has to follow it.
    std::vector<Color32> Draw() {
        m_batch->Flush();
        return m_frame->Read(true);
    }

    static void ExpectPixel(const std::vector<Color32>& frame, int x, int y, Color32 want) {
        // Pixels lie row after row: (31, 10) is entry 10 * 64 + 31 = 671.
        const Color32 got = frame[static_cast<size_t>(y * kSize + x)];
        // Each channel may be off by 2 to allow for rounding. Alpha is not compared.
        auto near = [](int a, int b) { return a - b <= 2 && b - a <= 2; };
        EXPECT_TRUE(near(got.r, want.r) && near(got.g, want.g) && near(got.b, want.b))
            << "at (" << x << ", " << y << ") got (" << int(got.r) << ", " << int(got.g) << ", " << int(got.b)
            << "), want (" << int(want.r) << ", " << int(want.g) << ", " << int(want.b) << ")";
    }

    std::unique_ptr<engine::GlContext> m_gl;
    std::unique_ptr<engine::ProgramLibrary> m_programs;
    std::unique_ptr<engine::TextureCache> m_textures;
    std::unique_ptr<engine::FrameBuffer> m_frame;
    std::unique_ptr<GeometryBatch> m_batch;
};

const Color32 kBlack{0, 0, 0, 255}, kRed{255, 0, 0, 255}, kGreen{0, 255, 0, 255}, kBlue{0, 0, 255, 255};

}  // namespace

TEST_F(RenderBatch, LaterTrianglesCoverEarlierOnesAcrossTextureChanges) {
    m_batch->SetClip(PixelRect{0, 0, kSize, kSize});
    Quad(white(), 0, 0, 64, 64, 1, 0, 0);
    // The gray texture halves the quad's full green, which gives the 128 expected at (20, 20),
    // where only this quad covers the red one.
    Quad(gray(), 16, 16, 48, 48, 0, 1, 0);
    Quad(white(), 24, 24, 40, 40, 0, 0, 1);
    const auto frame = Draw();
    // The three probes lie under one, two and three quads, so each shows which was drawn last
    // there.
    ExpectPixel(frame, 8, 8, kRed);
    ExpectPixel(frame, 20, 20, Color32{0, 128, 0, 255});
    ExpectPixel(frame, 32, 32, kBlue);
    // The two untextured quads are not drawn together around the textured one.
    EXPECT_EQ(m_batch->drawCalls(), 3);
}

TEST_F(RenderBatch, CutsTrianglesAtTheClipTheyWereAddedUnder) {
    m_batch->SetClip(PixelRect{0, 0, 32, kSize});
    Quad(white(), 0, 0, 64, 64, 1, 0, 0);
    // The rectangle is a corner and a size, so it covers pixels 40 to 49 both ways. The quad from
    // 30 to 60 overhangs it on all four sides.
    m_batch->SetClip(PixelRect{40, 40, 10, 10});
    Quad(white(), 30, 30, 60, 60, 0, 0, 1);
    m_batch->SetClip(PixelRect{0, 0, 0, 0});
    Quad(white(), 0, 0, 64, 64, 0, 1, 0);  // an empty clip shows nothing
    const auto frame = Draw();
    // The clip is 32 wide from 0: column 31 is its last, column 32 is already outside. Red here
    // also shows that the later green quad, added under the empty clip, left no trace.
    ExpectPixel(frame, 31, 10, kRed);
    ExpectPixel(frame, 32, 10, kBlack);
    // Two opposite corners inside the clip, then one pixel just beyond each of its four sides.
    ExpectPixel(frame, 40, 40, kBlue);
    ExpectPixel(frame, 49, 49, kBlue);
    ExpectPixel(frame, 39, 45, kBlack);
    ExpectPixel(frame, 50, 45, kBlack);
    ExpectPixel(frame, 45, 50, kBlack);
    ExpectPixel(frame, 45, 39, kBlack);
}

TEST_F(RenderBatch, TrianglesInsideTheirClipsShareOneDrawAndStayInside) {
    // Each quad's edges lie on its clip's edges: nothing of it is cut, so one draw takes both.
    m_batch->SetClip(PixelRect{0, 0, 32, 32});
    Quad(white(), 0, 0, 32, 32, 1, 0, 0);
    m_batch->SetClip(PixelRect{32, 32, 32, 32});
    Quad(white(), 32, 32, 64, 64, 0, 1, 0);
    auto frame = Draw();
    EXPECT_EQ(m_batch->drawCalls(), 1);
    ExpectPixel(frame, 31, 31, kRed);
    ExpectPixel(frame, 32, 32, kGreen);
    // These two pixels touch both quads at their shared corner but belong to neither, so a draw
    // that spilled over a clip would colour them.
    ExpectPixel(frame, 31, 32, kBlack);
    ExpectPixel(frame, 32, 31, kBlack);

    // One reaching past its clip needs a cut of its own.
    m_batch->Begin(*m_programs, kSize, kSize, white(), sampler(), PixelRect{0, 0, kSize, kSize});
    m_batch->SetClip(PixelRect{0, 0, 32, 32});
    Quad(white(), 0, 0, 32, 32, 1, 0, 0);
    m_batch->SetClip(PixelRect{0, 32, 32, 32});
    // The quad runs to x = 40 while its clip ends at 32, so 8 columns have to be cut away.
    Quad(white(), 0, 32, 40, 64, 0, 0, 1);
    frame = Draw();
    // The count covers this batch alone, since Begin starts it anew: one draw for the quad inside
    // its clip, one for the quad that is cut. Carried over from the first drawing, it would be 3.
    EXPECT_EQ(m_batch->drawCalls(), 2);
    ExpectPixel(frame, 31, 40, kBlue);
    ExpectPixel(frame, 33, 40, kGreen);  // left from the first drawing
    ExpectPixel(frame, 10, 10, kRed);
}
