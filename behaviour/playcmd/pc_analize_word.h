#pragma once
// The word analyser: cuts a script text into tokens, line by line, numbering lines from 1.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "behaviour/playcmd/WITEM.h"

namespace playcmd {

class pc_analize_word {
public:
    // Every line yields a BEGIN with its number, then its tokens; an empty text gives none.
    // Never fails: every character ends up in some token or is skipped as a blank.
    static std::vector<WITEM> Analyze(const std::optional<std::string>& text);

    // An integer literal beyond 32 bits is reported with this text and saturated.
    static constexpr const char* kIntRangeError = "INT OUT OF RANGE";

private:
    // Takes one line off the front of rest, appends its tokens and returns what remains.
    static std::string_view analize(std::string_view rest, std::vector<WITEM>& list, std::int32_t linenum);
    static void addnum(WORDID id, std::int32_t num, std::vector<WITEM>& list);
    static void addstr(WORDID id, std::string_view text, std::vector<WITEM>& list);
};

}  // namespace playcmd
