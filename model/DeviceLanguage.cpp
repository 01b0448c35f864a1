/*
 * Maps a locale name to a language kind by lowercasing it, dropping the encoding or modifier and
 * comparing the separated parts. Current answers with the override if one is set, else passes the
 * first non-empty environment variable to FromLocaleName.
 */
#include "model/DeviceLanguage.h"

#include <cstdlib>
#include <string>

namespace {

std::string Lower(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

// The "_"- or "-"-separated parts after the language, up to the encoding or modifier.
bool HasPart(const std::string& rest, std::string_view part) {
    size_t start = 0;
    while (start <= rest.size()) {
        const size_t end = rest.find_first_of("_-", start);
        // Whole pieces are compared: "hant_tw" yields "hant", then "tw", and a longer piece that
        // merely contains "tw" does not match.
        const std::string_view piece =
            std::string_view(rest).substr(start, end == std::string::npos ? end : end - start);
        if (piece == part) return true;
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return false;
}

}  // namespace

DeviceLanguage::Kind DeviceLanguage::FromLocaleName(std::string_view name) {
    std::string s = Lower(name.substr(0, name.find_first_of(".@")));
    const size_t sep = s.find_first_of("_-");
    const std::string language = s.substr(0, sep);
    const std::string rest = sep == std::string::npos ? std::string() : s.substr(sep + 1);
    if (language == "ja") return Kind::Japanese;
    if (language == "ko") return Kind::Korean;
    if (language != "zh") return Kind::Other;
    // Script is tested before region, so "zh-Hant-CN" is traditional although its region alone
    // would make it simplified.
    if (HasPart(rest, "hans")) return Kind::ChineseSimplified;
    if (HasPart(rest, "hant")) return Kind::ChineseTraditional;
    if (HasPart(rest, "cn") || HasPart(rest, "sg")) return Kind::ChineseSimplified;
    if (HasPart(rest, "tw") || HasPart(rest, "hk") || HasPart(rest, "mo")) return Kind::ChineseTraditional;
    return Kind::Chinese;
}

DeviceLanguage::Kind DeviceLanguage::Current() {
    if (s_override) return *s_override;
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(variable);
        // The first non-empty variable decides: LC_ALL=C gives Other without consulting LANG.
        if (value && *value) return FromLocaleName(value);
    }
    return Kind::Other;
}
