#include "engine/render/UiDrawer.h"

#include <algorithm>
#include <cmath>

#include "engine/Node.h"
#include "engine/Texture.h"
#include "engine/render/FontLibrary.h"
#include "engine/render/GeometryBatch.h"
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

bool Empty(const SDL_Rect& r) { return r.w <= 0 || r.h <= 0; }

}  // namespace

SDL_FPoint UiDrawer::Placement::ToPixel(const Vec2& local) const {
    const Vec4 root = toRoot * Vec4(local, 0.0f, 1.0f);
    const Vec2 s = canvas->CanvasToScreenPoint(Vec2(root));
    return SDL_FPoint{s.x, static_cast<float>(targetHeight) - s.y};
}

float UiDrawer::Placement::PixelsPerUnit(const Rect& rect) const {
    const bool wide = rect.width > 1e-3f;
    const float y = rect.y + rect.height / 2.0f;
    const SDL_FPoint a = ToPixel(Vec2(wide ? rect.xMin() : 0.0f, y));
    const SDL_FPoint b = ToPixel(Vec2(wide ? rect.xMax() : 1.0f, y));
    const float d = std::hypot(b.x - a.x, b.y - a.y);
    const float ppu = wide ? d / rect.width : d;
    return std::isfinite(ppu) ? ppu : 0.0f;
}

void UiDrawer::Draw(const Canvas& canvas, const SDL_Rect& clip, int targetHeight) {
    if (Empty(clip)) return;
    GeometryBatch batch(m_renderer);
    m_clip = SDL_Rect{0, 0, -1, -1};
    for (Graphic* g : canvas.graphicsInDrawOrder()) {
        const Node* node = g->node();
        const RectTransform* rt = node ? RectOf(node) : nullptr;
        if (!rt) continue;
        const SDL_Rect own = MaskedClip(node, clip, targetHeight);
        if (Empty(own)) continue;
        SetClip(own, batch);
        const Placement at{&canvas, rt->localToRoot(), targetHeight};
        if (const auto* image = dynamic_cast<const Image*>(g))
            DrawImage(*image, at, batch);
        else if (const auto* text = dynamic_cast<const Text*>(g))
            DrawText(*text, at, batch);
    }
    batch.Flush();
}

void UiDrawer::EndFrame() {
    for (auto it = m_layouts.begin(); it != m_layouts.end();) {
        if (!it->second.used) {
            it = m_layouts.erase(it);
        } else {
            it->second.used = false;
            ++it;
        }
    }
}

SDL_Rect UiDrawer::MaskedClip(const Node* node, const SDL_Rect& clip, int targetHeight) {
    SDL_Rect out = clip;
    for (const Node* n = node; n; n = n->parent()) {
        const RectMask* mask = n->GetComponent<RectMask>();
        const RectTransform* rt = RectOf(n);
        if (!mask || !mask->enabled() || !rt) continue;
        const auto corners = ScreenCornersOf(*rt);
        if (!corners) continue;
        float x0 = 1e9f, x1 = -1e9f, y0 = 1e9f, y1 = -1e9f;
        for (const Vec2& c : *corners) {
            x0 = std::min(x0, c.x);
            x1 = std::max(x1, c.x);
            y0 = std::min(y0, c.y);
            y1 = std::max(y1, c.y);
        }
        const float top = static_cast<float>(targetHeight) - y1;
        const float bottom = static_cast<float>(targetHeight) - y0;
        const SDL_Rect r{static_cast<int>(std::lround(x0)), static_cast<int>(std::lround(top)),
                         static_cast<int>(std::lround(x1) - std::lround(x0)),
                         static_cast<int>(std::lround(bottom) - std::lround(top))};
        SDL_Rect cut;
        if (!SDL_IntersectRect(&out, &r, &cut)) return SDL_Rect{0, 0, 0, 0};
        out = cut;
    }
    return out;
}

void UiDrawer::SetClip(const SDL_Rect& clip, GeometryBatch& batch) {
    if (clip.x == m_clip.x && clip.y == m_clip.y && clip.w == m_clip.w && clip.h == m_clip.h) return;
    batch.Flush();
    SDL_RenderSetClipRect(m_renderer, &clip);
    m_clip = clip;
}

void UiDrawer::Quad(SDL_Texture* texture, const Rect& pos, const Rect& uv, const Tint& tint, const Placement& at,
                    GeometryBatch& batch) {
    const Vec2 p[4] = {
        {pos.xMin(), pos.yMin()}, {pos.xMin(), pos.yMax()}, {pos.xMax(), pos.yMax()}, {pos.xMax(), pos.yMin()}};
    const Vec2 t[4] = {{uv.xMin(), uv.yMin()}, {uv.xMin(), uv.yMax()}, {uv.xMax(), uv.yMax()}, {uv.xMax(), uv.yMin()}};
    SDL_Vertex v[4];
    for (int i = 0; i < 4; ++i) {
        const SDL_FPoint px = at.ToPixel(p[i]);
        v[i] = MakeVertex(px.x, px.y, tint.rgb.x, tint.rgb.y, tint.rgb.z, tint.alpha, t[i].x, t[i].y);
    }
    const auto same = [](float a, float b) { return std::fabs(a - b) < 1e-3f; };
    const bool upright = same(v[0].position.x, v[1].position.x) && same(v[2].position.x, v[3].position.x) &&
                         same(v[1].position.y, v[2].position.y) && same(v[0].position.y, v[3].position.y);
    if (!texture && upright) {
        const float x0 = std::min(v[0].position.x, v[2].position.x), x1 = std::max(v[0].position.x, v[2].position.x);
        const float y0 = std::min(v[0].position.y, v[2].position.y), y1 = std::max(v[0].position.y, v[2].position.y);
        batch.AddRect(SDL_FRect{x0, y0, x1 - x0, y1 - y0}, v[0].color);
        return;
    }
    const SDL_Vertex tris[6] = {v[0], v[1], v[2], v[0], v[2], v[3]};
    batch.Add(texture, SDL_BLENDMODE_BLEND, tris, 6);
}

void UiDrawer::DrawImage(const Image& image, const Placement& at, GeometryBatch& batch) {
    const RectTransform* rt = RectOf(image.node());
    const Rect rect = rt->rect();
    const Tint tint{Vec3(image.color), image.alphaInHierarchy()};
    if (!(tint.alpha > 0.0f)) return;
    const Sprite* sprite = image.sprite.get();
    const std::shared_ptr<Texture> picture = sprite ? m_textures.PictureOf(*sprite) : nullptr;
    SDL_Texture* texture = picture ? m_textures.Upload(picture) : nullptr;
    const float pw = picture ? static_cast<float>(picture->width()) : 1.0f;
    const float ph = picture ? static_cast<float>(picture->height()) : 1.0f;
    const bool sized = sprite && sprite->rect.width > 0.0f && sprite->rect.height > 0.0f;
    Rect uv{0.0f, 0.0f, 1.0f, 1.0f};
    if (texture && sized)
        uv = Rect{sprite->rect.x / pw, sprite->rect.y / ph, sprite->rect.width / pw, sprite->rect.height / ph};

    Rect shape = rect;
    const bool fits = image.type == Image::Type::Simple || image.type == Image::Type::Filled;
    if (image.preserveAspect && fits && sized) shape = FitAspect(rect, sprite->rect.width / sprite->rect.height);

    const bool sliced = image.type == Image::Type::Sliced && texture && sprite->border != Vec4(0.0f);
    if (sliced) {
        const float ppu = sprite->pixelsPerUnit > 0.0f ? sprite->pixelsPerUnit : kReferencePixelsPerUnit;
        const Vec4 border = sprite->border * (kReferencePixelsPerUnit / ppu);
        const Vec4 uvBorder =
            sprite->border / Vec4(sprite->rect.width, sprite->rect.height, sprite->rect.width, sprite->rect.height);
        for (const SlicedPatch& p : SlicedPatches(shape, border, uvBorder)) {
            const Rect puv{uv.x + p.uv.x * uv.width, uv.y + p.uv.y * uv.height, p.uv.width * uv.width,
                           p.uv.height * uv.height};
            Quad(texture, p.position, puv, tint, at, batch);
        }
    } else if (image.type == Image::Type::Filled) {
        for (const Triangle2& t :
             FillTriangles(image.fillMethod, image.fillOrigin, image.fillClockwise, image.fillAmount())) {
            SDL_Vertex v[3];
            for (int i = 0; i < 3; ++i) {
                const SDL_FPoint px = at.ToPixel(Vec2(shape.x + t[i].x * shape.width, shape.y + t[i].y * shape.height));
                v[i] = MakeVertex(px.x, px.y, tint.rgb.x, tint.rgb.y, tint.rgb.z, tint.alpha, uv.x + t[i].x * uv.width,
                                  uv.y + t[i].y * uv.height);
            }
            batch.Add(texture, SDL_BLENDMODE_BLEND, v, 3);
        }
    } else {
        Quad(texture, shape, uv, tint, at, batch);
    }
    if (sprite && !texture) DrawPlaceholder(*sprite, shape, tint, at, batch);
}

void UiDrawer::DrawPlaceholder(const Sprite& sprite, const Rect& rect, const Tint& tint, const Placement& at,
                               GeometryBatch& batch) {
    const float ppu = at.PixelsPerUnit(rect);
    if (!(ppu > 0.0f)) return;
    const float luminance = 0.299f * tint.rgb.x + 0.587f * tint.rgb.y + 0.114f * tint.rgb.z;
    const Tint ink{luminance > 0.55f ? Vec3(0.15f) : Vec3(1.0f), tint.alpha};
    const float t = std::min({kPlaceholderFramePixels / ppu, rect.width / 2.0f, rect.height / 2.0f});
    const Rect none{0.0f, 0.0f, 1.0f, 1.0f};
    Quad(nullptr, Rect{rect.x, rect.y, rect.width, t}, none, ink, at, batch);
    Quad(nullptr, Rect{rect.x, rect.yMax() - t, rect.width, t}, none, ink, at, batch);
    Quad(nullptr, Rect{rect.x, rect.y, t, rect.height}, none, ink, at, batch);
    Quad(nullptr, Rect{rect.xMax() - t, rect.y, t, rect.height}, none, ink, at, batch);

    // The name in the upper left corner, small, so texts centred on the box stay readable; it
    // wraps within the box and is cut at its edges.
    const float heightPx = rect.height * ppu, widthPx = rect.width * ppu;
    if (heightPx < 12.0f || widthPx < 16.0f) return;
    const float labelPx = std::min(kPlaceholderLabelPixels, std::max(8.0f, heightPx * 0.25f));
    const float inset = 2.0f * t;
    const Rect inner{rect.x + inset, rect.y + inset, rect.width - 2.0f * inset, rect.height - 2.0f * inset};
    const SDL_Rect outer = m_clip;
    SDL_FPoint corners[4] = {at.ToPixel(Vec2(inner.xMin(), inner.yMin())), at.ToPixel(Vec2(inner.xMin(), inner.yMax())),
                             at.ToPixel(Vec2(inner.xMax(), inner.yMax())),
                             at.ToPixel(Vec2(inner.xMax(), inner.yMin()))};
    float x0 = corners[0].x, x1 = x0, y0 = corners[0].y, y1 = y0;
    for (const SDL_FPoint& c : corners) {
        x0 = std::min(x0, c.x);
        x1 = std::max(x1, c.x);
        y0 = std::min(y0, c.y);
        y1 = std::max(y1, c.y);
    }
    const SDL_Rect box{static_cast<int>(std::floor(x0)), static_cast<int>(std::floor(y0)),
                       static_cast<int>(std::ceil(x1 - std::floor(x0))),
                       static_cast<int>(std::ceil(y1 - std::floor(y0)))};
    SDL_Rect cut;
    if (!SDL_IntersectRect(&outer, &box, &cut)) return;
    SetClip(cut, batch);
    DrawLines(sprite.name, "Default", static_cast<int>(FontStyle::Normal), labelPx / ppu, 1.0f,
              static_cast<int>(TextAnchor::UpperLeft), true, inner, ink, at, batch);
    SetClip(outer, batch);
}

void UiDrawer::DrawText(const Text& text, const Placement& at, GeometryBatch& batch) {
    const Rect rect = RectOf(text.node())->rect();
    const Tint tint{Vec3(text.color), text.alphaInHierarchy()};
    const std::string shown = text.richText ? StripRichText(text.text) : text.text;
    DrawLines(shown, text.font, static_cast<int>(text.fontStyle), static_cast<float>(text.fontSize), text.lineSpacing,
              static_cast<int>(text.alignment), text.wrap, rect, tint, at, batch);
}

void UiDrawer::DrawLines(const std::string& utf8, const std::string& font, int fontStyle, float fontSize,
                         float lineSpacing, int alignment, bool wrap, const Rect& rect, const Tint& tint,
                         const Placement& at, GeometryBatch& batch) {
    if (utf8.empty() || !(tint.alpha > 0.0f)) return;
    const float ppu = at.PixelsPerUnit(rect);
    if (!(ppu > 0.0f)) return;
    const float sizePx = fontSize * ppu;
    if (!(sizePx >= 1.0f) || !std::isfinite(sizePx)) return;
    const FontLibrary::Face face =
        m_fonts.Get(font, static_cast<FontStyle>(fontStyle), static_cast<int>(std::lround(std::min(sizePx, 1e4f))));
    if (!face.font) return;

    const int maxWidth = wrap ? std::max(1, static_cast<int>(std::floor(rect.width * ppu + 0.5f))) : 0;
    Layout& layout = m_layouts[std::make_tuple(face.key, utf8, maxWidth)];
    if (layout.lines.empty()) {
        TTF_Font* f = face.font;
        layout.lines = BreakLines(utf8, maxWidth, [f](const std::string& s) {
            int w = 0, h = 0;
            return s.empty() || TTF_SizeUTF8(f, s.c_str(), &w, &h) != 0 ? 0 : w;
        });
    }
    layout.used = true;

    const float unit = 1.0f / ppu;
    const float skip = static_cast<float>(TTF_FontLineSkip(face.font)) * lineSpacing * unit;
    const float height = static_cast<float>(TTF_FontHeight(face.font)) * unit;
    const float block = skip * static_cast<float>(layout.lines.size() - 1) + height;
    const int row = alignment / 3, col = alignment % 3;
    const float top = row == 0 ? rect.yMax() : row == 1 ? rect.center().y + block / 2.0f : rect.yMin() + block;
    for (size_t i = 0; i < layout.lines.size(); ++i) {
        const TextureCache::TextImage img = m_textures.TextLine(face.font, face.key, layout.lines[i]);
        if (!img.texture) continue;
        const float w = static_cast<float>(img.width) * unit, h = static_cast<float>(img.height) * unit;
        const float x = col == 0 ? rect.xMin() : col == 1 ? rect.center().x - w / 2.0f : rect.xMax() - w;
        const float y = top - static_cast<float>(i) * skip;
        const Vec2 corners[4] = {{x, y}, {x + w, y}, {x + w, y - h}, {x, y - h}};
        const float u[4] = {0.0f, 1.0f, 1.0f, 0.0f}, v[4] = {0.0f, 0.0f, 1.0f, 1.0f};
        SDL_FPoint px[4];
        for (int k = 0; k < 4; ++k) px[k] = at.ToPixel(corners[k]);
        // Glyphs stay sharp when the line starts on a whole pixel.
        const float dx = std::round(px[0].x) - px[0].x, dy = std::round(px[0].y) - px[0].y;
        SDL_Vertex vert[4];
        for (int k = 0; k < 4; ++k)
            vert[k] =
                MakeVertex(px[k].x + dx, px[k].y + dy, tint.rgb.x, tint.rgb.y, tint.rgb.z, tint.alpha, u[k], v[k]);
        const SDL_Vertex tris[6] = {vert[0], vert[1], vert[2], vert[0], vert[2], vert[3]};
        batch.Add(img.texture, SDL_BLENDMODE_BLEND, tris, 6);
    }
}

}  // namespace engine
