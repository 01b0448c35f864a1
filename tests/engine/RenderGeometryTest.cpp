// The renderer's pure geometry: clipping before projection, the shapes of image widgets and
// the breaking of texts into lines.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/render/ClipPolygon.h"
#include "engine/render/GlyphAtlas.h"
#include "engine/Primitives.h"
#include "engine/render/ImageGeometry.h"
#include "engine/render/MeshCache.h"
#include "engine/render/TextLayout.h"

using engine::ClipVertex;
using engine::Image;
using engine::Rect;
using engine::Triangle2;
using engine::Vec2;
using engine::Vec4;

namespace {

// Sums half the absolute cross product of each triangle, so the winding does not matter.
// Overlapping triangles count twice: a fill that drew a region two times would show up here as an
// area larger than the amount, though Covers would not notice.
float Area(const std::vector<Triangle2>& tris) {
    float sum = 0.0f;
    for (const Triangle2& t : tris)
        sum += std::fabs((t[1].x - t[0].x) * (t[2].y - t[0].y) - (t[1].y - t[0].y) * (t[2].x - t[0].x)) / 2.0f;
    return sum;
}

// Whether a point of the unit square lies inside one of the triangles.
bool Covers(const std::vector<Triangle2>& tris, Vec2 p) {
    // The first triangle holding the point settles the answer. An empty list covers nothing, which
    // is why a fill of zero has no inside.
    for (const Triangle2& t : tris) {
        // Twice the signed area of the triangle a, b, p: positive when p lies to the left of the
        // way from a to b, negative to the right, zero on the line.
        auto side = [&](Vec2 a, Vec2 b) { return (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x); };
        const float d0 = side(t[0], t[1]), d1 = side(t[1], t[2]), d2 = side(t[2], t[0]);
        // A point inside has the same sign on all three sides, whichever way the triangle winds.
        // Zero counts as neither sign, so a point on an edge shared by two triangles is covered
        // and leaves no gap between them.
        const bool neg = d0 < 0 || d1 < 0 || d2<0, pos = d0> 0 || d1 > 0 || d2 > 0;
        if (!(neg && pos)) return true;
    }
    return false;
}

// A vertex given by its clip-space position alone; colour and the other attributes keep their
// defaults unless a test sets them. With w = 1 the coordinates read directly as positions after
// the division.
ClipVertex At(float x, float y, float z, float w) {
    ClipVertex v;
    v.clip = Vec4(x, y, z, w);
    return v;
}

// Widths of a monospaced font: every byte of ASCII is 10 pixels, every other character 20.
int Measure(const std::string& s) {
    int w = 0;
    for (size_t i = 0; i < s.size();) {
        const unsigned char c = static_cast<unsigned char>(s[i]);
        // The length of the UTF-8 sequence follows from its first byte: below 0x80 one byte,
        // 110xxxxx two, 1110xxxx three, else four. The loop must therefore stand at the start of a
        // character. "ok 안" measures 10 + 10 + 10 + 20 = 50.
        const size_t len = c < 0x80 ? 1 : (c & 0xE0) == 0xC0 ? 2 : (c & 0xF0) == 0xE0 ? 3 : 4;
        w += len == 1 ? 10 : 20;
        i += len;
    }
    return w;
}

}  // namespace

TEST(RenderClip, KeepsATriangleInsideTheViewWhole) {
    const auto out = engine::ClipPolygon({At(-0.5f, -0.5f, 0, 1), At(0, 0.5f, 0, 1), At(0.5f, -0.5f, 0, 1)});
    ASSERT_EQ(out.size(), 3u);
    // The middle corner is compared exactly and at its own index: a triangle that needs no cut
    // must keep its order and its coordinates unrounded.
    EXPECT_EQ(out[1].clip, Vec4(0, 0.5f, 0, 1));
}

TEST(RenderClip, CutsAtTheNearPlaneAndInterpolatesAttributes) {
    // One corner lies behind the camera (z < -w): the cut leaves a quadrilateral whose new
    // corners sit on the near plane with their colours blended along the edges.
    ClipVertex behind = At(0, 0, -3, 1);
    // Black against the two white corners makes a colour channel read as the share of the white
    // end that is left at a cut.
    behind.color = Vec4(0, 0, 0, 1);
    ClipVertex a = At(-0.5f, 0, 0, 1), b = At(0.5f, 0, 0, 1);
    a.color = b.color = Vec4(1, 1, 1, 1);
    const auto out = engine::ClipPolygon({a, b, behind});
    // The corners a and b stay, and the two edges that lead to the corner behind are each cut
    // once: 2 + 2 = 4.
    ASSERT_EQ(out.size(), 4u);
    for (const ClipVertex& v : out) EXPECT_GE(v.clip.z + v.clip.w, -1e-5f);
    int onPlane = 0;
    for (const ClipVertex& v : out)
        if (std::fabs(v.clip.z + v.clip.w) < 1e-5f) {
            // a and b have z + w = 1 and so are not counted here; what remains are the new
            // corners. The signed distance runs from 1 to -2 along the edge, so it is zero after 1
            // / (1 + 2) = 1/3 and the white has fallen to 2/3.
            ++onPlane;
            // A third of the way from the corner at distance 1 to the one at distance -2.
            EXPECT_NEAR(v.color.x, 2.0f / 3.0f, 1e-5f);
        }
    EXPECT_EQ(onPlane, 2);
}

TEST(RenderClip, DropsWhatLiesWhollyBehindOrOutsideTheGuardBand) {
    // All three corners have z + w = -2 + 1 = -1, behind the near plane, so no edge crosses it and
    // nothing remains.
    EXPECT_TRUE(engine::ClipPolygon({At(0, 0, -2, 1), At(1, 0, -2, 1), At(0, 1, -2, 1)}).empty());
    // Here the depth is fine but x is 5 or more at w = 1, past the band whose edge the loop below
    // puts at 2.
    EXPECT_TRUE(engine::ClipPolygon({At(5, 0, 0, 1), At(6, 0, 0, 1), At(5, 1, 0, 1)}).empty());
    // Huge coordinates are cut to the band, never passed on.
    for (const ClipVertex& v : engine::ClipPolygon({At(-1e6f, -1, 0, 1), At(1e6f, -1, 0, 1), At(0, 1, 0, 1)}))
        EXPECT_LE(std::fabs(v.clip.x), 2.0f + 1e-3f);
}

// Only the sign is checked. Going from (0, 0) up to (0, 1) and then right to (1, 1) gives a cross
// product of 0 * 1 - 1 * 1 = -1; listing the same corners the other way round gives +1.
TEST(RenderClip, ClockwisePolygonsHaveNegativeArea) {
    EXPECT_LT(engine::SignedArea2({{0, 0}, {0, 1}, {1, 1}}), 0.0f);
    EXPECT_GT(engine::SignedArea2({{0, 0}, {1, 1}, {0, 1}}), 0.0f);
}

TEST(RenderImageFill, CoversTheFilledFraction) {
    struct Case {
        Image::FillMethod method;
        int origin;
        bool clockwise;
        float amount;
        Vec2 inside, outside;
    };
    using M = Image::FillMethod;
    // Points are in the unit square with y upwards. For the straight fills origin 0 is the left or
    // bottom edge and 1 the opposite one: Horizontal from origin 1 with 0.3 covers x from 0.7 to
    // 1, so 0.9 is inside and 0.5 is not. The radial fill of 0.75 from the bottom, clockwise,
    // leaves out just the lower right quarter.
    const Case cases[] = {
        {M::Horizontal, 0, true, 0.3f, {0.1f, 0.5f}, {0.5f, 0.5f}},
        {M::Horizontal, 1, true, 0.3f, {0.9f, 0.5f}, {0.5f, 0.5f}},
        {M::Vertical, 0, true, 0.25f, {0.5f, 0.1f}, {0.5f, 0.5f}},
        {M::Vertical, 1, true, 0.25f, {0.5f, 0.9f}, {0.5f, 0.5f}},
        // From the bottom, clockwise: the lower left quarter fills first.
        {M::Radial360, 0, true, 0.25f, {0.2f, 0.3f}, {0.8f, 0.3f}},
        {M::Radial360, 0, false, 0.25f, {0.8f, 0.3f}, {0.2f, 0.3f}},
        {M::Radial360, 2, true, 0.25f, {0.8f, 0.7f}, {0.2f, 0.7f}},
        {M::Radial360, 0, true, 0.75f, {0.8f, 0.8f}, {0.8f, 0.2f}},
        // Around the lower left corner, clockwise from the top: the upper left part first.
        {M::Radial90, 0, true, 0.5f, {0.2f, 0.8f}, {0.8f, 0.2f}},
        {M::Radial90, 0, false, 0.5f, {0.8f, 0.2f}, {0.2f, 0.8f}},
        // Around the bottom edge's middle, clockwise from the left.
        {M::Radial180, 0, true, 0.5f, {0.2f, 0.5f}, {0.8f, 0.5f}},
    };
    for (const Case& c : cases) {
        const auto tris = engine::FillTriangles(c.method, c.origin, c.clockwise, c.amount);
        // The cases are symmetric enough that the area equals the amount, radial ones included.
        EXPECT_NEAR(Area(tris), c.amount, 1e-4f) << static_cast<int>(c.method);
        // The area alone would accept a fill of the right size in the wrong place or turning the
        // wrong way; the pair of points pins down where it lies.
        EXPECT_TRUE(Covers(tris, c.inside))
            << static_cast<int>(c.method) << " origin " << c.origin << " amount " << c.amount;
        EXPECT_FALSE(Covers(tris, c.outside))
            << static_cast<int>(c.method) << " origin " << c.origin << " amount " << c.amount;
    }
}

TEST(RenderImageFill, EmptyAtZeroAndWholeAtOne) {
    using M = Image::FillMethod;
    for (M m : {M::Horizontal, M::Vertical, M::Radial90, M::Radial180, M::Radial360}) {
        EXPECT_TRUE(engine::FillTriangles(m, 0, true, 0.0f).empty());
        // NaN compares false with everything, so a plain test for amounts at or below zero would
        // let it through to the geometry. It has to count as an empty fill.
        EXPECT_TRUE(engine::FillTriangles(m, 0, true, std::nanf("")).empty());
        EXPECT_NEAR(Area(engine::FillTriangles(m, 0, true, 1.0f)), 1.0f, 1e-4f) << static_cast<int>(m);
        // An amount above one is held at the whole square rather than growing past it. Origin 3
        // goes to the straight methods too, whose cases above use 0 and 1: a full fill must not
        // depend on the origin.
        EXPECT_NEAR(Area(engine::FillTriangles(m, 3, false, 7.0f)), 1.0f, 1e-4f) << static_cast<int>(m);
    }
}

TEST(RenderImageSliced, KeepsTheBordersAndStretchesTheMiddle) {
    const auto patches =
        engine::SlicedPatches(Rect{0, 0, 100, 50}, Vec4(10, 5, 20, 15), Vec4(0.1f, 0.05f, 0.2f, 0.15f));
    // Borders are given as left, bottom, right, top. The list starts at the low corner, has the
    // centre at index 4 and ends at the high corner. The centre gets what the borders leave: 100 -
    // 10 - 20 = 70 wide and 50 - 5 - 15 = 30 high.
    ASSERT_EQ(patches.size(), 9u);
    EXPECT_EQ(patches[0].position, (Rect{0, 0, 10, 5}));
    EXPECT_EQ(patches[4].position, (Rect{10, 5, 70, 30}));
    EXPECT_EQ(patches[8].position, (Rect{80, 35, 20, 15}));
    // The texture coordinates are cut by their own borders, independent of the rectangle's size:
    // the last column starts at 1 - 0.2 = 0.8.
    EXPECT_NEAR(patches[8].uv.x, 0.8f, 1e-6f);
    EXPECT_NEAR(patches[8].uv.height, 0.15f, 1e-6f);
}

TEST(RenderImageSliced, ShrinksBordersLargerThanTheRectangle) {
    // 40 + 60 units of border in a 50-unit rectangle: both shrink by half, no middle column.
    const auto patches = engine::SlicedPatches(Rect{0, 0, 50, 100}, Vec4(40, 0, 60, 0), Vec4(0.4f, 0, 0.6f, 0));
    // Patches without extent are left out: the zero top and bottom borders add no rows, and the
    // shrunk columns of 40 * 0.5 = 20 and 60 * 0.5 = 30 fill all 50 units. The index of a patch
    // therefore depends on which borders are present.
    ASSERT_EQ(patches.size(), 2u);
    EXPECT_EQ(patches[0].position, (Rect{0, 0, 20, 100}));
    EXPECT_EQ(patches[1].position, (Rect{20, 0, 30, 100}));
}

TEST(RenderImageAspect, FitsAndCentres) {
    // The ratio is width over height. Too wide a rectangle keeps its height and is narrowed, 100 *
    // 1 = 100, with (200 - 100) / 2 = 50 left on either side; too tall a one keeps its width. A
    // ratio of zero leaves the rectangle as it is, which also avoids dividing by it.
    EXPECT_EQ(engine::FitAspect(Rect{0, 0, 200, 100}, 1.0f), (Rect{50, 0, 100, 100}));
    EXPECT_EQ(engine::FitAspect(Rect{0, 0, 100, 200}, 2.0f), (Rect{0, 75, 100, 50}));
    EXPECT_EQ(engine::FitAspect(Rect{0, 0, 100, 200}, 0.0f), (Rect{0, 0, 100, 200}));
}

TEST(RenderText, StripsKnownTagsOnly) {
    struct Case {
        const char* in;
        const char* out;
    };
    // A tag must match by its whole name and be closed by '>': "<bold>" merely begins like "<b>",
    // and "open <b" never ends, so both stay in the text as do bare comparison signs.
    const Case cases[] = {
        {"<b>bold</b> and <i>it</i>", "bold and it"},
        {"<color=#FF0000FF>red</color>", "red"},
        {"<size=40>big</size>", "big"},
        {"a < b > c", "a < b > c"},
        {"<unknown>x</unknown>", "<unknown>x</unknown>"},
        {"<bold>x", "<bold>x"},
        {"open <b", "open <b"},
    };
    for (const Case& c : cases) EXPECT_EQ(engine::StripRichText(c.in), c.out) << c.in;
}

TEST(RenderText, BreaksLinesToFitTheWidth) {
    struct Case {
        std::string text;
        int width;
        std::vector<std::string> lines;
    };
    // Width 0 means no limit, so just the newlines break. At 50 the word "three" measures exactly
    // 50 and still fits: the limit is inclusive. Spaces at a break vanish, "\r" is dropped, and an
    // empty line or an empty text still yields one empty string. A word wider than the limit is
    // cut: "abcdefgh" at 30 gives three, three and two letters.
    const std::vector<Case> cases = {
        {"one two three", 0, {"one two three"}},
        {"one two three", 75, {"one two", "three"}},
        {"one two three", 50, {"one", "two", "three"}},
        {"a\nb c", 0, {"a", "b c"}},
        {"a\r\n\nb", 100, {"a", "", "b"}},
        {"abcdefgh", 30, {"abc", "def", "gh"}},
        // East Asian characters break anywhere; 20 pixels each here.
        {"こんにちは世界", 60, {"こんに", "ちは世", "界"}},
        {"ok 안녕하세요", 70, {"ok 안녕", "하세요"}},
        {"", 50, {""}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(engine::BreakLines(c.text, c.width, Measure), c.lines) << c.text << " @" << c.width;
}

TEST(RenderGlyphs, DecodesUtf8AndReplacesWhatStartsNoCharacter) {
    struct Case {
        const char* text;
        std::vector<char32_t> chars;
    };
    // The literals are split after a hex escape because the escape would otherwise swallow a
    // following hex digit such as 'a' or 'b'. A byte that starts no complete character becomes one
    // U+FFFD by itself and decoding goes on at the next byte, so the two bytes of the cut-off
    // character give two replacements.
    const Case cases[] = {
        {"", {}},
        {"Ab", {U'A', U'b'}},
        {"はむ", {0x306F, 0x3080}},
        {"\xF0\x9F\x90\xB9", {0x1F439}},
        {"\xFF" "a", {0xFFFD, U'a'}},
        {"\xE3\x81", {0xFFFD, 0xFFFD}},  // cut short
        {"a\x80" "b", {U'a', 0xFFFD, U'b'}},
    };
    for (const Case& c : cases) EXPECT_EQ(engine::GlyphAtlas::Decode(c.text), c.chars) << c.text;
}

// A mesh closes around a volume when every edge joins two triangles running opposite ways;
// seams and split normals of the primitives count as joined.
TEST(RenderMeshClosed, TellsClosedSurfacesFromOpenOnes) {
    auto withoutLastTriangle = [] {
        auto m = engine::Primitives::Box(engine::Vec3(1.0f));
        std::vector<int> idx = m->GetTriangles(0);
        // Three indices make one triangle; without it, each of its three edges has a single
        // triangle left.
        idx.resize(idx.size() - 3);
        m->SetTriangles(idx);
        return m;
    };
    auto withOneTriangleTurned = [] {
        auto m = engine::Primitives::Sphere(1.0f, 12, 8);
        std::vector<int> idx = m->GetTriangles(0);
        // Indices 30 to 32 are one triangle, and exchanging two of its corners reverses its
        // winding. No hole appears, but its edges now run the same way as those of its neighbours.
        std::swap(idx[30], idx[31]);
        m->SetTriangles(idx);
        return m;
    };
    auto twoBoxesInTwoSubMeshes = [] {
        auto m = engine::Primitives::Box(engine::Vec3(1.0f));
        // Copied before the sub-meshes are changed, since both new index lists are made from it.
        // The half stands for an open surface whose missing neighbours exist in sub-mesh 0: it
        // must still count as open, because each sub-mesh is judged by its own triangles.
        const std::vector<int> box = m->GetTriangles(0);
        std::vector<int> half(box.begin(), box.begin() + static_cast<std::ptrdiff_t>(box.size() / 2));
        m->SetSubMeshCount(2);
        m->SetTriangles(box, 0);
        m->SetTriangles(half, 1);
        return m;
    };
    struct Case {
        const char* name;
        std::shared_ptr<engine::Mesh> mesh;
        // One flag per sub-mesh, in their order.
        std::vector<bool> closed;
    };
    // The tiny sphere has corners very close to one another and must still come out closed, so
    // joining corners by position may not depend on the mesh being of ordinary size.
    const Case cases[] = {
        {"box", engine::Primitives::Box(engine::Vec3(1.0f, 2.0f, 0.5f)), {true}},
        {"sphere", engine::Primitives::Sphere(0.6f, 32, 20), {true}},
        {"small sphere", engine::Primitives::Sphere(0.001f, 7, 3), {true}},
        {"cylinder without caps", engine::Primitives::Cylinder(0.4f, 3.0f, 32, 8), {false}},
        {"quad", engine::Primitives::Quad(1.0f, 1.0f), {false}},
        {"plane", engine::Primitives::Plane(4.0f, 4.0f, 4), {false}},
        {"box missing a triangle", withoutLastTriangle(), {false}},
        {"sphere with a triangle turned", withOneTriangleTurned(), {false}},
        {"whole box and half a box", twoBoxesInTwoSubMeshes(), {true, false}},
    };
    for (const Case& c : cases) EXPECT_EQ(engine::MeshCache::ClosedSubMeshes(*c.mesh), c.closed) << c.name;
}
