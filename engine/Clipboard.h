#pragma once
// The platform's text clipboard: the system's (SDL) while a video system is up, else one text
// kept in memory (headless runs and tests), so a copy can always be read back.
#include <string>

namespace engine {

class Clipboard {
public:
    static void SetText(const std::string& utf8);
    // The clipboard's text; empty when it holds none.
    static std::string GetText();
    // Drops the in-memory text.
    static void Clear() { s_text.clear(); }

private:
    static inline std::string s_text;
};

}  // namespace engine
