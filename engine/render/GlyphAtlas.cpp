/*
 * Renders glyphs on first use, packs them into texture pages and remembers where they went. Get
 * looks in the face's cache, and on a miss renders the glyph, trims it to its ink, has Place
 * reserve room and uploads the pixels. Kerning fills a second cache of the same face, and both
 * reach it through FaceOf. Entries and pages stay until the atlas is destroyed. A Get that misses,
 * and the destructor, need the OpenGL context current.
 */
#include "engine/render/GlyphAtlas.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cstring>

#include "engine/render/ProgramLibrary.h"

namespace engine {
namespace {

constexpr int kPadding = 1;  // empty pixels between glyphs, so filtering never reads a neighbour

// The part of a rendered glyph (RGBA, rows from the top) that has ink, grown by a pixel on each
// side within the glyph's cell; empty when nothing is inked, as for a space.
struct Ink {
    // x1 and y1 are exclusive, one past the last inked column and row.
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool empty() const { return x1 <= x0 || y1 <= y0; }
    int width() const { return x1 - x0; }
    int height() const { return y1 - y0; }
};

Ink InkOf(SDL_Surface* s) {
    // Starts inside out, so a surface without ink ends with x1 below x0 and counts as empty. A
    // single inked pixel at (5,7) gives 5..6 by 7..8, which grows to 4..7 by 6..9, a 3 by 3
    // picture.
    Ink ink{s->w, s->h, 0, 0};
    SDL_LockSurface(s);
    for (int y = 0; y < s->h; ++y) {
        // Rows are stepped by pitch, which may be larger than the width times 4.
        const Uint8* row = static_cast<const Uint8*>(s->pixels) + static_cast<size_t>(y) * static_cast<size_t>(s->pitch);
        for (int x = 0; x < s->w; ++x) {
            if (row[x * 4 + 3] == 0) continue;
            ink.x0 = std::min(ink.x0, x);
            ink.x1 = std::max(ink.x1, x + 1);
            ink.y0 = std::min(ink.y0, y);
            ink.y1 = std::max(ink.y1, y + 1);
        }
    }
    SDL_UnlockSurface(s);
    if (ink.empty()) return Ink{};
    return Ink{std::max(0, ink.x0 - 1), std::max(0, ink.y0 - 1), std::min(s->w, ink.x1 + 1), std::min(s->h, ink.y1 + 1)};
}

}  // namespace

GlyphAtlas::~GlyphAtlas() {
    for (Page& p : m_pages) glDeleteTextures(1, &p.texture);
}

std::vector<char32_t> GlyphAtlas::Decode(const std::string& utf8) {
    std::vector<char32_t> out;
    const auto* s = reinterpret_cast<const unsigned char*>(utf8.data());
    const size_t n = utf8.size();
    for (size_t i = 0; i < n;) {
        const unsigned char c = s[i];
        // The count of leading one bits in the first byte tells how many bytes follow; -1 marks a
        // continuation byte or a value that cannot start a character.
        int extra = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
        char32_t cp = extra == 0 ? c : extra == 1 ? (c & 0x1F) : extra == 2 ? (c & 0x0F) : (c & 0x07);
        bool ok = extra >= 0;
        for (int k = 1; ok && k <= extra; ++k) {
            if (i + static_cast<size_t>(k) >= n || (s[i + static_cast<size_t>(k)] & 0xC0) != 0x80) {
                ok = false;
                break;
            }
            // Each following byte adds six bits: E2 82 AC goes from 0x2 to 0x82 to 0x20AC.
            cp = (cp << 6) | (s[i + static_cast<size_t>(k)] & 0x3F);
        }
        if (!ok) {
            out.push_back(0xFFFD);
            // Only one byte is skipped, so a good character after a broken one survives: E2 41
            // reads as U+FFFD and then 'A'.
            ++i;
            continue;
        }
        out.push_back(cp);
        i += static_cast<size_t>(extra) + 1;
    }
    return out;
}

// Fills rows from left to right and stacks them by the tallest glyph in each. Only the last page
// is tried, so space left on earlier pages stays empty. The returned page points into m_pages and
// holds only until another page is added.
bool GlyphAtlas::Place(int width, int height, Page*& page, int& x, int& y) {
    // Also what ends the recursion below: anything that passes, up to 1023 pixels a side, fits on
    // a fresh page.
    if (width + kPadding > kPageSize || height + kPadding > kPageSize) return false;
    if (!m_pages.empty()) {
        Page& p = m_pages.back();
        // At x = 1000 a glyph 30 wide would need 1031 of 1024 pixels, so it starts a new row.
        if (p.x + width + kPadding > kPageSize) {
            p.x = 0;
            p.y += p.rowHeight + kPadding;
            p.rowHeight = 0;
        }
        if (p.y + height + kPadding <= kPageSize) {
            page = &p;
            x = p.x;
            y = p.y;
            p.x += width + kPadding;
            p.rowHeight = std::max(p.rowHeight, height);
            return true;
        }
    }
    Page fresh;
    glGenTextures(1, &fresh.texture);
    glActiveTexture(GL_TEXTURE0 + ProgramLibrary::kScratchTextureUnit);
    glBindTexture(GL_TEXTURE_2D, fresh.texture);
    // Uploaded as zeros because a texture created without data has undefined contents, and
    // filtering would blend those in from the padding.
    const std::vector<unsigned char> clear(static_cast<size_t>(kPageSize) * kPageSize * 4, 0);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, kPageSize, kPageSize, 0, GL_RGBA, GL_UNSIGNED_BYTE, clear.data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    m_pages.push_back(fresh);
    return Place(width, height, page, x, y);
}

GlyphAtlas::Face& GlyphAtlas::FaceOf(const std::string& faceKey) {
    if (!m_lastFace || *m_lastKey != faceKey) {
        auto at = m_faces.try_emplace(faceKey).first;
        // Points at the map's own key, not the caller's string, which may be gone by the next
        // call. Map nodes do not move when others are added, and no face is erased, so both
        // pointers stay valid.
        m_lastKey = &at->first;
        m_lastFace = &at->second;
    }
    return *m_lastFace;
}

int GlyphAtlas::Kerning(TTF_Font* font, const std::string& faceKey, char32_t left, char32_t right) {
    std::unordered_map<std::uint64_t, int>& known = FaceOf(faceKey).kerning;
    // The left character fills the upper 32 bits, so order counts: 'A' then 'V' is 0x4100000056, a
    // different entry from 'V' then 'A'.
    const std::uint64_t pair = (static_cast<std::uint64_t>(left) << 32) | right;
    if (auto it = known.find(pair); it != known.end()) return it->second;
    // A missing font stores 0, and that answer stays for the pair.
    const int k = font ? TTF_GetFontKerningSizeGlyphs32(font, static_cast<Uint32>(left), static_cast<Uint32>(right)) : 0;
    return known.emplace(pair, k).first->second;
}

// The font is not part of the cache key, so faceKey must differ for each file, style and size.
// Failures are cached too: a glyph that cannot be rendered or is too big for a page keeps texture
// 0, along with its advance if the metrics were read. The returned reference stays valid as the
// cache grows, since rehashing does not move elements.
const GlyphAtlas::Glyph& GlyphAtlas::Get(TTF_Font* font, const std::string& faceKey, char32_t codepoint) {
    std::unordered_map<char32_t, Glyph>& glyphs = FaceOf(faceKey).glyphs;
    if (auto it = glyphs.find(codepoint); it != glyphs.end()) return it->second;
    Glyph g;
    int minx = 0, maxx = 0, miny = 0, maxy = 0, advance = 0;
    if (font && TTF_GlyphMetrics32(font, static_cast<Uint32>(codepoint), &minx, &maxx, &miny, &maxy, &advance) == 0)
        g.advance = advance;
    SDL_Surface* rendered =
        font ? TTF_RenderGlyph32_Blended(font, static_cast<Uint32>(codepoint), SDL_Color{255, 255, 255, 255}) : nullptr;
    // This format has the bytes in the order R, G, B, A on any machine, as InkOf and the upload
    // expect.
    SDL_Surface* s = rendered ? SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_RGBA32, 0) : nullptr;
    Page* page = nullptr;
    int x = 0, y = 0;
    const Ink ink = s ? InkOf(s) : Ink{};
    if (!ink.empty() && Place(ink.width(), ink.height(), page, x, y)) {
        // GL's rows run upwards: the picture's top row goes last.
        const int w = ink.width(), h = ink.height();
        std::vector<unsigned char> pixels(static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
        SDL_LockSurface(s);
        for (int row = 0; row < h; ++row)
            std::memcpy(pixels.data() + static_cast<size_t>(h - 1 - row) * static_cast<size_t>(w) * 4,
                        static_cast<const Uint8*>(s->pixels) + static_cast<size_t>(ink.y0 + row) * static_cast<size_t>(s->pitch) +
                            static_cast<size_t>(ink.x0) * 4,
                        static_cast<size_t>(w) * 4);
        SDL_UnlockSurface(s);
        glActiveTexture(GL_TEXTURE0 + ProgramLibrary::kScratchTextureUnit);
        glBindTexture(GL_TEXTURE_2D, page->texture);
        // The rows are packed without gaps, so an alignment of 8 left by other code would misread
        // pictures of odd width.
        glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
        glTexSubImage2D(GL_TEXTURE_2D, 0, x, y, w, h, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        const float size = static_cast<float>(kPageSize);
        g.texture = page->texture;
        g.left = ink.x0;
        g.top = ink.y0;
        g.width = w;
        g.height = h;
        // For x = 256 and w = 64, u runs from 0.25 to 0.3125. As the rows were flipped, v0 is the
        // picture's bottom edge.
        g.u0 = static_cast<float>(x) / size;
        g.v0 = static_cast<float>(y) / size;
        g.u1 = static_cast<float>(x + w) / size;
        g.v1 = static_cast<float>(y + h) / size;
    }
    // The conversion returns a new surface, so both have to be freed.
    if (s) SDL_FreeSurface(s);
    if (rendered) SDL_FreeSurface(rendered);
    return glyphs.emplace(codepoint, g).first->second;
}

}  // namespace engine
