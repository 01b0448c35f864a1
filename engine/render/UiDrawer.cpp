/*
 * Converts a canvas's images and texts into textured triangles in target pixels and collects them
 * in a geometry batch. LayOut walks the graphics in draw order, narrows the clip by their masks
 * and passes each to DrawImage or DrawText, which add to the batch that m_current points to.
 * Prepare does this ahead of time and keeps the batch; Draw flushes a matching prepared batch or
 * lays out on the spot. EndFrame, called once per frame, recycles leftover batches and drops line
 * breaks that were not used.
 */
#include "engine/render/UiDrawer.h"

#include <algorithm>
#include <cmath>

#include "engine/Node.h"
#include "engine/Texture.h"
#include "engine/render/FontLibrary.h"
#include "engine/render/GlyphAtlas.h"
#include "engine/render/ImageGeometry.h"
#include "engine/render/TextLayout.h"
#include "engine/render/TextureCache.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace engine {
namespace {

// A canvas unit holds this many sprite pixels at a sprite's default density.
constexpr float kReferencePixelsPerUnit = 100.0f;
// Placeholder boxes: frame width and the label's largest size, in pixels.
constexpr float kPlaceholderFramePixels = 2.0f;
constexpr float kPlaceholderLabelPixels = 16.0f;

// Rounds the edges rather than the size, so rectangles that share an edge still meet after
// rounding: edges at 0.4 and 10.6 become 0 and 11, a width of 11. At least one point is required.
PixelRect BoundsOf(const Vec2* points, int count) {
    float x0 = points[0].x, x1 = x0, y0 = points[0].y, y1 = y0;
    for (int i = 1; i < count; ++i) {
        x0 = std::min(x0, points[i].x);
        x1 = std::max(x1, points[i].x);
        y0 = std::min(y0, points[i].y);
        y1 = std::max(y1, points[i].y);
    }
    const long left = std::lround(x0), right = std::lround(x1), bottom = std::lround(y0), top = std::lround(y1);
    return PixelRect{static_cast<int>(left), static_cast<int>(bottom), static_cast<int>(right - left),
                     static_cast<int>(top - bottom)};
}

}  // namespace

// Without a render camera the mapping is one offset and one scale, read here once for the whole
// layout. With a camera both stay unset and ToPixel asks the canvas for each point.
UiDrawer::CanvasMap::CanvasMap(const Canvas& c) : canvas(&c), overlay(!c.renderCamera()) {
    if (!overlay) return;
    origin = c.rectTransform().rect().position();
    scale = c.scaleFactor();
}

Vec2 UiDrawer::CanvasMap::ToPixel(const Vec2& root) const {
    // The canvas's own mapping, without looking up its rectangle and scaler for every point.
    return overlay ? (root - origin) * scale : canvas->CanvasToScreenPoint(root);
}

Vec2 UiDrawer::Placement::ToPixel(const Vec2& local) const {
    const Vec4 root = toRoot * Vec4(local, 0.0f, 1.0f);
    return canvas->ToPixel(Vec2(root));
}

// Measures the rectangle's horizontal middle line on screen and divides by its width: 200 units
// that cover 300 pixels give 1.5. A rectangle with almost no width is measured over one unit
// instead, to avoid dividing by nearly zero. A result that is not finite becomes 0, which callers
// take as nothing to draw.
float UiDrawer::Placement::PixelsPerUnit(const Rect& rect) const {
    const bool wide = rect.width > 1e-3f;
    const float y = rect.y + rect.height / 2.0f;
    const Vec2 a = ToPixel(Vec2(wide ? rect.xMin() : 0.0f, y));
    const Vec2 b = ToPixel(Vec2(wide ? rect.xMax() : 1.0f, y));
    const float d = std::hypot(b.x - a.x, b.y - a.y);
    const float ppu = wide ? d / rect.width : d;
    return std::isfinite(ppu) ? ppu : 0.0f;
}

// All four corners are mapped because a rotated rectangle can have any of them outermost.
PixelRect UiDrawer::Placement::Bounds(const Rect& rect) const {
    const Vec2 corners[4] = {ToPixel(Vec2(rect.xMin(), rect.yMin())), ToPixel(Vec2(rect.xMin(), rect.yMax())),
                             ToPixel(Vec2(rect.xMax(), rect.yMax())), ToPixel(Vec2(rect.xMax(), rect.yMin()))};
    return BoundsOf(corners, 4);
}

// Steps one unit length right and down from the point and requires pixel steps of (1, 0) and (0,
// -1) within the tolerance. Rotated, mirrored or scaled text fails the test.
bool UiDrawer::OnePixelPerTexel(const Placement& at, const Vec2& point, float unit) {
    constexpr float kTolerance = 1e-3f;
    const Vec2 o = at.ToPixel(point);
    const Vec2 right = at.ToPixel(point + Vec2(unit, 0.0f)) - o;
    const Vec2 down = at.ToPixel(point - Vec2(0.0f, unit)) - o;
    return std::abs(right.x - 1.0f) < kTolerance && std::abs(right.y) < kTolerance && std::abs(down.x) < kTolerance &&
           std::abs(down.y + 1.0f) < kTolerance;
}

void UiDrawer::LayOut(const Canvas& canvas, const PixelRect& clip, int targetWidth, int targetHeight,
                      GeometryBatch& batch) {
    // The drawing methods add to whatever batch this points to, so it has to be set before the
    // first graphic.
    m_current = &batch;
    batch.Begin(m_programs, targetWidth, targetHeight, m_textures.Standard("white"),
                m_textures.CanvasSampler(FilterMode::Point), clip);
    const CanvasMap map(canvas);
    for (Graphic* g : canvas.graphicsInDrawOrder()) {
        const Node* node = g->node();
        const RectTransform* rt = node ? RectOf(node) : nullptr;
        if (!rt) continue;
        // The clip is worked out afresh from the canvas's own for each graphic, so one graphic's
        // masks do not carry over to the next.
        const PixelRect own = MaskedClip(node, clip);
        if (own.empty()) continue;
        batch.SetClip(own);
        const Placement at{&map, rt->localToRoot()};
        if (const auto* image = dynamic_cast<const Image*>(g))
            DrawImage(*image, at);
        else if (const auto* text = dynamic_cast<const Text*>(g))
            DrawText(*text, at);
    }
}

// Only lays out; nothing is flushed until Draw comes with the same canvas, clip and target size.
void UiDrawer::Prepare(const Canvas& canvas, const PixelRect& clip, int targetWidth, int targetHeight) {
    if (clip.empty()) return;
    Prepared p{&canvas, clip, targetWidth, targetHeight, nullptr};
    // Batches used before are taken first, so that a new one is allocated only when none is spare.
    if (!m_spare.empty()) {
        p.batch = std::move(m_spare.back());
        m_spare.pop_back();
    } else {
        p.batch = std::make_unique<GeometryBatch>();
    }
    LayOut(canvas, clip, targetWidth, targetHeight, *p.batch);
    m_prepared.push_back(std::move(p));
}

// A prepared layout serves one draw. A second call with the same arguments finds it gone and lays
// the canvas out again into m_batch.
void UiDrawer::Draw(const Canvas& canvas, const PixelRect& clip, int targetWidth, int targetHeight) {
    if (clip.empty()) return;
    for (auto it = m_prepared.begin(); it != m_prepared.end(); ++it) {
        if (it->canvas != &canvas || it->clip != clip || it->width != targetWidth || it->height != targetHeight)
            continue;
        it->batch->Flush();
        m_spare.push_back(std::move(it->batch));
        // Erasing invalidates the iterator, which is harmless only because the loop is left right
        // away.
        m_prepared.erase(it);
        return;
    }
    LayOut(canvas, clip, targetWidth, targetHeight, m_batch);
    m_batch.Flush();
}

void UiDrawer::EndFrame() {
    // Layouts prepared for a draw that did not come are stale by the next frame.
    for (Prepared& p : m_prepared) m_spare.push_back(std::move(p.batch));
    m_prepared.clear();
    for (auto it = m_layouts.begin(); it != m_layouts.end();) {
        // A layout survives if it was drawn since the last call, and its mark is then cleared. One
        // drawn in frame 1 but not in frame 2 is kept at the end of the first and erased at the
        // end of the second.
        if (!it->second.used) {
            it = m_layouts.erase(it);
        } else {
            it->second.used = false;
            ++it;
        }
    }
}

// Walks from the node itself up to the root and intersects the clip with each enabled mask. A mask
// whose corners cannot be placed on screen is passed over and does not hide anything.
PixelRect UiDrawer::MaskedClip(const Node* node, const PixelRect& clip) const {
    PixelRect out = clip;
    for (const Node* n = node; n; n = n->parent()) {
        const RectMask* mask = n->GetComponent<RectMask>();
        const RectTransform* rt = RectOf(n);
        if (!mask || !mask->enabled() || !rt) continue;
        const auto corners = ScreenCornersOf(*rt);
        if (!corners) continue;
        // The clip is an upright pixel rectangle, so a rotated mask cuts at its bounding box, not
        // along its slanted edges.
        out = out.Intersect(BoundsOf(corners->data(), static_cast<int>(corners->size())));
        if (out.empty()) return out;
    }
    return out;
}

// Positions and texture coordinates list their corners in the same order, from lower left by way
// of upper left to lower right. The two triangles share the diagonal from corner 0 to corner 2.
void UiDrawer::Quad(unsigned texture, unsigned sampler, const Rect& pos, const Rect& uv, const Tint& tint,
                    const Placement& at) {
    const Vec2 p[4] = {
        {pos.xMin(), pos.yMin()}, {pos.xMin(), pos.yMax()}, {pos.xMax(), pos.yMax()}, {pos.xMax(), pos.yMin()}};
    const Vec2 t[4] = {{uv.xMin(), uv.yMin()}, {uv.xMin(), uv.yMax()}, {uv.xMax(), uv.yMax()}, {uv.xMax(), uv.yMin()}};
    CanvasVertex v[4];
    for (int i = 0; i < 4; ++i) {
        const Vec2 px = at.ToPixel(p[i]);
        v[i] = MakeVertex(px.x, px.y, tint.rgb.x, tint.rgb.y, tint.rgb.z, tint.alpha, t[i].x, t[i].y);
    }
    const CanvasVertex tris[6] = {v[0], v[1], v[2], v[0], v[2], v[3]};
    m_current->Add(texture, sampler, tris, 6);
}

// Picks the geometry by image type: nine-patch pieces for a sliced image with a border, triangles
// for a filled one and a single quad for the rest, including a sliced image without border or
// texture.
void UiDrawer::DrawImage(const Image& image, const Placement& at) {
    const RectTransform* rt = RectOf(image.node());
    const Rect rect = rt->rect();
    const Tint tint{Vec3(image.color), image.alphaInHierarchy()};
    // Written as a negated comparison so that an alpha that is not a number is skipped as well.
    if (!(tint.alpha > 0.0f)) return;
    const Sprite* sprite = image.sprite.get();
    const std::shared_ptr<Texture> picture = sprite ? m_textures.PictureOf(*sprite) : nullptr;
    const unsigned texture = picture ? m_textures.Upload(picture) : 0;
    const unsigned sampler = picture ? m_textures.CanvasSampler(picture->filterMode) : 0;
    const float pw = picture ? static_cast<float>(picture->width()) : 1.0f;
    const float ph = picture ? static_cast<float>(picture->height()) : 1.0f;
    const bool sized = sprite && sprite->rect.width > 0.0f && sprite->rect.height > 0.0f;
    // Without a sized sprite the whole picture is shown. Otherwise the sprite's pixel rectangle is
    // divided by the picture's size: x 32 and width 64 in a picture 128 wide give u 0.25 and width
    // 0.5.
    Rect uv{0.0f, 0.0f, 1.0f, 1.0f};
    if (texture && sized)
        uv = Rect{sprite->rect.x / pw, sprite->rect.y / ph, sprite->rect.width / pw, sprite->rect.height / ph};

    Rect shape = rect;
    const bool fits = image.type == Image::Type::Simple || image.type == Image::Type::Filled;
    // FitAspect needs the sprite's proportions, so the rectangle is left alone unless the sprite
    // has a positive width and height.
    if (image.preserveAspect && fits && sized) shape = FitAspect(rect, sprite->rect.width / sprite->rect.height);

    // Testing texture first also guards the sprite access after it, since a texture exists only
    // when there is a sprite.
    const bool sliced = image.type == Image::Type::Sliced && texture && sprite->border != Vec4(0.0f);
    if (sliced) {
        // The border is in sprite pixels and has to become canvas units: 10 pixels at 200 pixels
        // per unit give 10 * (100 / 200) = 5. A density of zero or less falls back to the
        // reference.
        const float ppu = sprite->pixelsPerUnit > 0.0f ? sprite->pixelsPerUnit : kReferencePixelsPerUnit;
        const Vec4 border = sprite->border * (kReferencePixelsPerUnit / ppu);
        // Here the border is a fraction of the sprite's own rectangle, such as 8 of 64 pixels =
        // 0.125. The loop below then scales each patch into the sprite's part of the picture.
        const Vec4 uvBorder =
            sprite->border / Vec4(sprite->rect.width, sprite->rect.height, sprite->rect.width, sprite->rect.height);
        for (const SlicedPatch& p : SlicedPatches(shape, border, uvBorder)) {
            const Rect puv{uv.x + p.uv.x * uv.width, uv.y + p.uv.y * uv.height, p.uv.width * uv.width,
                           p.uv.height * uv.height};
            Quad(texture, sampler, p.position, puv, tint, at);
        }
    } else if (image.type == Image::Type::Filled) {
        for (const Triangle2& t :
             FillTriangles(image.fillMethod, image.fillOrigin, image.fillClockwise, image.fillAmount())) {
            CanvasVertex v[3];
            for (int i = 0; i < 3; ++i) {
                // The triangles come in coordinates relative to the image, so the same point
                // places the vertex in the shape and picks its spot in the sprite's texture area.
                const Vec2 px = at.ToPixel(Vec2(shape.x + t[i].x * shape.width, shape.y + t[i].y * shape.height));
                v[i] = MakeVertex(px.x, px.y, tint.rgb.x, tint.rgb.y, tint.rgb.z, tint.alpha, uv.x + t[i].x * uv.width,
                                  uv.y + t[i].y * uv.height);
            }
            m_current->Add(texture, sampler, v, 3);
        }
    } else {
        Quad(texture, sampler, shape, uv, tint, at);
    }
    // A sprite without an uploaded picture gets its frame and name over the plain tinted shape; an
    // image with no sprite at all keeps just the shape.
    if (sprite && !texture) DrawPlaceholder(*sprite, shape, tint, at);
}

// Draws the frame as four thin quads in an ink that contrasts with the tint, then the sprite's
// name if the box has room for it.
void UiDrawer::DrawPlaceholder(const Sprite& sprite, const Rect& rect, const Tint& tint, const Placement& at) {
    const float ppu = at.PixelsPerUnit(rect);
    if (!(ppu > 0.0f)) return;
    // Weights the channels by perceived brightness. A white tint gives 1.0 and gets dark ink,
    // while pure red gives 0.299 and gets white ink.
    const float luminance = 0.299f * tint.rgb.x + 0.587f * tint.rgb.y + 0.114f * tint.rgb.z;
    const Tint ink{luminance > 0.55f ? Vec3(0.15f) : Vec3(1.0f), tint.alpha};
    // Dividing by the pixels per unit keeps the frame two pixels wide at different scales; the
    // caps at half the box stop opposite sides from crossing.
    const float t = std::min({kPlaceholderFramePixels / ppu, rect.width / 2.0f, rect.height / 2.0f});
    const Rect none{0.0f, 0.0f, 1.0f, 1.0f};
    Quad(0, 0, Rect{rect.x, rect.y, rect.width, t}, none, ink, at);
    Quad(0, 0, Rect{rect.x, rect.yMax() - t, rect.width, t}, none, ink, at);
    Quad(0, 0, Rect{rect.x, rect.y, t, rect.height}, none, ink, at);
    Quad(0, 0, Rect{rect.xMax() - t, rect.y, t, rect.height}, none, ink, at);

    // The name in the upper left corner, small, so texts centred on the box stay readable; it
    // wraps within the box and is cut at its edges.
    const float heightPx = rect.height * ppu, widthPx = rect.width * ppu;
    if (heightPx < 12.0f || widthPx < 16.0f) return;
    // A quarter of the box's height, held between 8 and 16 pixels: a box 40 pixels high gets 10,
    // one 100 pixels high gets 16.
    const float labelPx = std::min(kPlaceholderLabelPixels, std::max(8.0f, heightPx * 0.25f));
    const float inset = 2.0f * t;
    const Rect inner{rect.x + inset, rect.y + inset, rect.width - 2.0f * inset, rect.height - 2.0f * inset};
    // The clip in force is remembered because the label narrows it; it has to be put back before
    // anything else is added.
    const PixelRect outer = m_current->clip();
    const PixelRect box = outer.Intersect(at.Bounds(inner));
    if (box.empty()) return;
    m_current->SetClip(box);
    // DrawLines multiplies the size by the pixels per unit again, so the pixel size is passed in
    // canvas units.
    DrawLines(sprite.name, "Default", static_cast<int>(FontStyle::Normal), labelPx / ppu, 1.0f,
              static_cast<int>(TextAnchor::UpperLeft), true, inner, ink, at);
    m_current->SetClip(outer);
}

void UiDrawer::DrawText(const Text& text, const Placement& at) {
    const Rect rect = RectOf(text.node())->rect();
    const Tint tint{Vec3(text.color), text.alphaInHierarchy()};
    const std::string shown = text.richText ? StripRichText(text.text) : text.text;
    // Rows that do not fit the rectangle's height are cut at its top and bottom; an unwrapped
    // line may still run past its sides, as texts do.
    const PixelRect outer = m_current->clip();
    const PixelRect bounds = at.Bounds(rect);
    // Takes the horizontal extent from the current clip and the vertical one from the text's
    // rectangle, so only rows are cut.
    const PixelRect rows = outer.Intersect(PixelRect{outer.x, bounds.y, outer.w, bounds.h});
    if (rows.empty()) return;
    m_current->SetClip(rows);
    DrawLines(shown, text.font, static_cast<int>(text.fontStyle), static_cast<float>(text.fontSize), text.lineSpacing,
              static_cast<int>(text.alignment), text.wrap, rect, tint, at);
    m_current->SetClip(outer);
}

// Breaks the text into lines, or reuses earlier breaks, then places each line by the alignment and
// adds one quad per visible glyph. Font metrics are in pixels and are multiplied by unit to get
// back to canvas units, in which all positions are computed before the final mapping.
void UiDrawer::DrawLines(const std::string& utf8, const std::string& font, int fontStyle, float fontSize,
                         float lineSpacing, int alignment, bool wrap, const Rect& rect, const Tint& tint,
                         const Placement& at) {
    if (utf8.empty() || !(tint.alpha > 0.0f)) return;
    const float ppu = at.PixelsPerUnit(rect);
    if (!(ppu > 0.0f)) return;
    const float sizePx = fontSize * ppu;
    // Text smaller than one pixel is not drawn, and the negated test also rejects a size that is
    // not a number.
    if (!(sizePx >= 1.0f) || !std::isfinite(sizePx)) return;
    // Faces exist in whole pixel sizes, so the size is rounded; the cap bounds it before the
    // conversion to int.
    const FontLibrary::Face face =
        m_fonts.Get(font, static_cast<FontStyle>(fontStyle), static_cast<int>(std::lround(std::min(sizePx, 1e4f))));
    if (!face.font) return;

    // BreakLines reads 0 as no wrapping, so a wrapped text in a very narrow rectangle uses at
    // least 1.
    const int maxWidth = wrap ? std::max(1, static_cast<int>(std::floor(rect.width * ppu + 0.5f))) : 0;
    Layout& layout = m_layouts[std::make_tuple(face.key, utf8, maxWidth)];
    // BreakLines returns at least one line, so an empty list can only mean that the entry was just
    // created.
    if (layout.lines.empty()) {
        TTF_Font* f = face.font;
        layout.lines = BreakLines(utf8, maxWidth, [f](const std::string& s) {
            int w = 0, h = 0;
            // A string that cannot be measured counts as zero wide and therefore fits on its line.
            return s.empty() || TTF_SizeUTF8(f, s.c_str(), &w, &h) != 0 ? 0 : w;
        });
    }
    layout.used = true;

    const float unit = 1.0f / ppu;
    const float skip = static_cast<float>(TTF_FontLineSkip(face.font)) * lineSpacing * unit;
    const float height = static_cast<float>(TTF_FontHeight(face.font)) * unit;
    // The last line adds its font height instead of a full skip: three lines with a skip of 20 and
    // a height of 18 make a block of 2 * 20 + 18 = 58.
    const float block = skip * static_cast<float>(layout.lines.size() - 1) + height;
    // The nine anchors run row by row from the upper left, so 5 gives row 1 and column 2: middle
    // right.
    const int row = alignment / 3, col = alignment % 3;
    // Canvas y grows upwards, so this is the highest edge of the block and later lines subtract
    // from it.
    const float top = row == 0 ? rect.yMax() : row == 1 ? rect.center().y + block / 2.0f : rect.yMin() + block;
    const unsigned smooth = m_textures.CanvasSampler(FilterMode::Bilinear);
    const unsigned sharp = m_textures.CanvasSampler(FilterMode::Point);
    for (size_t i = 0; i < layout.lines.size(); ++i) {
        // The line's glyphs from the atlas, each after the previous one's advance and kerning.
        const std::vector<char32_t> chars = GlyphAtlas::Decode(layout.lines[i]);
        std::vector<int> starts;
        // These pointers are held while further glyphs are fetched, so the references that Get
        // returns must stay valid until the line is added.
        std::vector<const GlyphAtlas::Glyph*> glyphs;
        int pen = 0;
        for (size_t k = 0; k < chars.size(); ++k) {
            // Kerning moves the pen before the start is recorded, so it shifts this glyph and
            // those after it.
            if (k > 0) pen += m_glyphs.Kerning(face.font, face.key, chars[k - 1], chars[k]);
            starts.push_back(pen);
            glyphs.push_back(&m_glyphs.Get(face.font, face.key, chars[k]));
            pen += glyphs.back()->advance;
        }
        // The pen ends after the last advance, which makes it the line's full width for centring
        // and right alignment.
        const float w = static_cast<float>(pen) * unit;
        const float x = col == 0 ? rect.xMin() : col == 1 ? rect.center().x - w / 2.0f : rect.xMax() - w;
        const float y = top - static_cast<float>(i) * skip;
        // Glyphs stay sharp when the line starts on a whole pixel.
        const Vec2 origin = at.ToPixel(Vec2(x, y));
        // One offset of at most half a pixel each way is shared by the line's glyphs, so their
        // spacing does not change.
        const Vec2 snap(std::round(origin.x) - origin.x, std::round(origin.y) - origin.y);
        // A line drawn upright at its face's size puts each texel's centre on a pixel's centre,
        // where filtering reads that texel alone: the cheaper nearest sampling draws the same.
        const unsigned sampler = OnePixelPerTexel(at, Vec2(x, y), unit) ? sharp : smooth;
        for (size_t k = 0; k < chars.size(); ++k) {
            const GlyphAtlas::Glyph& g = *glyphs[k];
            // A glyph without a texture has nothing to draw; its advance is already part of the
            // starts that follow.
            if (!g.texture) continue;
            const float gx = x + static_cast<float>(starts[k] + g.left) * unit;
            // The glyph's top is an offset downwards from the line's upper edge, hence the
            // subtraction.
            const float gy = y - static_cast<float>(g.top) * unit;
            const float gw = static_cast<float>(g.width) * unit, gh = static_cast<float>(g.height) * unit;
            const Vec2 corners[4] = {{gx, gy}, {gx + gw, gy}, {gx + gw, gy - gh}, {gx, gy - gh}};
            // The corners start at the upper left, so the first two take v1 and the lower two v0.
            const float u[4] = {g.u0, g.u1, g.u1, g.u0}, v[4] = {g.v1, g.v1, g.v0, g.v0};
            CanvasVertex vert[4];
            for (int c = 0; c < 4; ++c) {
                // The snap is added after the mapping because it is measured in pixels, not canvas
                // units.
                const Vec2 px = at.ToPixel(corners[c]) + snap;
                vert[c] = MakeVertex(px.x, px.y, tint.rgb.x, tint.rgb.y, tint.rgb.z, tint.alpha, u[c], v[c]);
            }
            const CanvasVertex tris[6] = {vert[0], vert[1], vert[2], vert[0], vert[2], vert[3]};
            m_current->Add(g.texture, sampler, tris, 6);
        }
    }
}

}  // namespace engine
