#pragma once
// The glyphs texts are drawn with: each glyph of a face (font file, style and size) is rendered
// once by SDL2_ttf and packed into a page of a shared atlas texture, so a text is a run of
// quads from a few pages, whatever its script or size.
#include <SDL_ttf.h>

#include <cstdint>
#include <map>
#include <string>
#include <unordered_map>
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
    // The face's kerning between two characters in pixels, asked of the font once per pair.
    int Kerning(TTF_Font* font, const std::string& faceKey, char32_t left, char32_t right);
    // The characters of UTF-8 text; a byte that starts no character reads as U+FFFD.
    static std::vector<char32_t> Decode(const std::string& utf8);

private:
    struct Page {
        unsigned texture = 0;
        int x = 0, y = 0, rowHeight = 0;  // where the next glyph goes
    };
    bool Place(int width, int height, Page*& page, int& x, int& y);

    struct Face {
        std::unordered_map<char32_t, Glyph> glyphs;
        std::unordered_map<std::uint64_t, int> kerning;  // by the pair's characters
    };
    Face& FaceOf(const std::string& faceKey);

    std::vector<Page> m_pages;
    // A text asks for one face glyph after glyph, so the last face is kept at hand: a lookup
    // then compares one key instead of going down the tree of faces.
    std::map<std::string, Face, std::less<>> m_faces;
    const std::string* m_lastKey = nullptr;
    Face* m_lastFace = nullptr;
};

}  // namespace engine
