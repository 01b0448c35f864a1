#pragma once
// The glyphs texts are drawn with: each glyph of a face (font file, style and size) is rendered
// once by SDL2_ttf and packed into a page of a shared atlas texture, so a text is a run of
// quads from a few pages, whatever its script or size.
#include <SDL_ttf.h>

#include <map>
#include <string>
#include <tuple>
#include <vector>

namespace engine {

class GlyphAtlas {
public:
    static constexpr int kPageSize = 1024;

    // A glyph's picture is the inked part of its cell (the advance wide, the face's height
    // tall) with one empty pixel around it, so filtering fades its edges as the whole cell would
    // while the rasterizer blends no empty pixels.
    struct Glyph {
        unsigned texture = 0;  // the page; 0 for a glyph with nothing to draw
        float u0 = 0, v0 = 0, u1 = 0, v1 = 0;  // v1 is the picture's top row
        int left = 0, top = 0;                  // pixels from the cell's top left to the picture's
        int width = 0, height = 0;              // pixels of its picture
        int advance = 0;                        // pixels to the next glyph's start
    };

    GlyphAtlas() = default;
    ~GlyphAtlas();
    GlyphAtlas(const GlyphAtlas&) = delete;
    GlyphAtlas& operator=(const GlyphAtlas&) = delete;

    // The glyph of the character in the face named by `faceKey`.
    const Glyph& Get(TTF_Font* font, const std::string& faceKey, char32_t codepoint);
    // The characters of UTF-8 text; a byte that starts no character reads as U+FFFD.
    static std::vector<char32_t> Decode(const std::string& utf8);

private:
    struct Page {
        unsigned texture = 0;
        int x = 0, y = 0, rowHeight = 0;  // where the next glyph goes
    };
    bool Place(int width, int height, Page*& page, int& x, int& y);

    std::vector<Page> m_pages;
    std::map<std::tuple<std::string, char32_t>, Glyph> m_glyphs;
};

}  // namespace engine
