/*
 * Turns a font name, style and pixel size into an open SDL_ttf face, opening each combination once
 * and keeping it until the library is destroyed. The name is first resolved to a file, packaged or
 * default, and the file, style bits and size then key the cache. Failed lookups are cached as
 * well, so a missing font costs one search and not one per text.
 */
#include "engine/render/FontLibrary.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "engine/Engine.h"
#include "engine/Resources.h"

namespace engine {
namespace {

constexpr const char* kNotoFolder = "/usr/share/fonts/opentype/noto";

bool IsFile(const std::string& path) {
    std::error_code ec;
    return !path.empty() && std::filesystem::is_regular_file(path, ec);
}

// A plain font name: no path parts that the resources would refuse.
bool IsPlainName(const std::string& name) {
    return !name.empty() && name.find_first_of("/\\") == std::string::npos && name.find("..") == std::string::npos;
}

}  // namespace

FontLibrary::FontLibrary() { m_ready = TTF_Init() == 0; }

// The faces must be closed before TTF_Quit, which shuts down the library they belong to. Null
// entries are files that failed to open.
FontLibrary::~FontLibrary() {
    for (auto& [k, f] : m_fonts)
        if (f) TTF_CloseFont(f);
    if (m_ready) TTF_Quit();
}

std::string FontLibrary::DefaultFontFile(bool bold) {
    if (const char* env = std::getenv("HAMSTER_FONT"); env && IsFile(env)) return env;
    const std::string folder = kNotoFolder;
    const std::string preferred = folder + (bold ? "/NotoSansCJK-Bold.ttc" : "/NotoSansCJK-Regular.ttc");
    if (IsFile(preferred)) return preferred;
    // Without a bold file the regular search answers, so both defaults can be the same path;
    // FileFor detects that and asks for synthesized bold.
    if (bold) return DefaultFontFile(false);
    const std::string fallback = folder + "/NotoSansCJK-Regular.ttc";
    if (IsFile(fallback)) return fallback;
    // Any face of the folder, then a common Latin one.
    std::error_code ec;
    std::vector<std::string> found;
    for (const auto& e : std::filesystem::directory_iterator(folder, ec)) {
        const std::string ext = e.path().extension().string();
        if (ext == ".ttc" || ext == ".otf" || ext == ".ttf") found.push_back(e.path().string());
    }
    // Directory order is unspecified; sorting makes the choice repeatable.
    std::sort(found.begin(), found.end());
    if (!found.empty()) return found.front();
    const std::string dejavu = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    return IsFile(dejavu) ? dejavu : std::string();
}

std::string FontLibrary::FileFor(const std::string& name, bool bold, bool& synthesizeBold) {
    synthesizeBold = false;
    if (IsPlainName(name) && name != "Default" && Engine::HasCurrent()) {
        // The file found for a name is remembered, an empty string meaning none, so a font added
        // to the resources later is not noticed.
        auto it = m_packaged.find(name);
        if (it == m_packaged.end()) {
            std::string file;
            const Resources& res = Engine::Current().resources();
            for (const char* ext : {".ttf", ".otf", ".ttc"}) {
                const std::string path = std::string("Fonts/") + name + ext;
                if (res.Exists(path)) {
                    file = res.Resolve(path).value_or("");
                    break;
                }
            }
            it = m_packaged.emplace(name, file).first;
        }
        if (!it->second.empty()) {
            // A packaged name has one file for all styles, so bold is always synthesized for it.
            synthesizeBold = bold;
            return it->second;
        }
    }
    if (!m_defaultsFound) {
        m_defaults[0] = DefaultFontFile(false);
        m_defaults[1] = DefaultFontFile(true);
        m_defaultsFound = true;
    }
    if (!bold) return m_defaults[0];
    synthesizeBold = m_defaults[1] == m_defaults[0];
    return m_defaults[1];
}

FontLibrary::Face FontLibrary::Get(const std::string& name, FontStyle style, int pixelSize) {
    if (!m_ready) return {};
    const bool bold = style == FontStyle::Bold || style == FontStyle::BoldAndItalic;
    const bool italic = style == FontStyle::Italic || style == FontStyle::BoldAndItalic;
    bool synthesizeBold = false;
    const std::string file = FileFor(name, bold, synthesizeBold);
    if (file.empty()) return {};
    const int size = std::clamp(pixelSize, 1, 512);
    const int ttfStyle = (synthesizeBold ? TTF_STYLE_BOLD : 0) | (italic ? TTF_STYLE_ITALIC : 0);
    // The clamped size is part of the key: requests for 0 and 1 pixels share one face.
    const auto key = std::make_tuple(file, ttfStyle, size);
    auto it = m_fonts.find(key);
    if (it == m_fonts.end()) {
        TTF_Font* f = TTF_OpenFontIndex(file.c_str(), size, 0);
        if (f) TTF_SetFontStyle(f, ttfStyle);
        // A null face is stored too, so a file that cannot be opened is not tried again.
        it = m_fonts.emplace(key, f).first;
    }
    return Face{it->second, file + "|" + std::to_string(ttfStyle) + "|" + std::to_string(size)};
}

}  // namespace engine
