#pragma once
// The faces that texts are drawn with. A text's font name finds a packaged font file
// ("Fonts/<name>.ttf", ".otf" or ".ttc" under the resources); every other name, "Default"
// included, draws with the system's CJK face (Noto Sans CJK), so Japanese, Chinese and Korean
// texts show. $HAMSTER_FONT names another default file.
#include <SDL_ttf.h>

#include <map>
#include <string>
#include <tuple>

#include "engine/ui/Text.h"

namespace engine {

class FontLibrary {
public:
    FontLibrary();
    ~FontLibrary();
    FontLibrary(const FontLibrary&) = delete;
    FontLibrary& operator=(const FontLibrary&) = delete;

    struct Face {
        TTF_Font* font = nullptr;  // null when no font file could be opened
        std::string key;           // names the file, style and size, for caches
    };
    // The face for a text's font name and style at a size in pixels (clamped to 1 .. 512).
    Face Get(const std::string& name, FontStyle style, int pixelSize);

    // The default font file (the bold one when asked and present); empty when none is found.
    static std::string DefaultFontFile(bool bold);

private:
    std::string FileFor(const std::string& name, bool bold, bool& synthesizeBold);

    bool m_ready = false;
    // The default files, looked up once (0 regular, 1 bold).
    std::string m_defaults[2];
    bool m_defaultsFound = false;
    std::map<std::tuple<std::string, int, int>, TTF_Font*> m_fonts;  // file, style, size
    std::map<std::string, std::string> m_packaged;                   // name -> file ("" none)
};

}  // namespace engine
