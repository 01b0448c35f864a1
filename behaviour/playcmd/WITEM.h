#pragma once
// One token of a motion script, as the word analyser cut it; never changed afterwards.
#include <cstdint>
#include <optional>
#include <string>

#include "behaviour/playcmd/WORDID.h"

namespace playcmd {

struct WITEM {
    WORDID id = WORDID::UNKNOWN;
    // The text as written; none for BEGIN and INT tokens.
    std::optional<std::string> s;
    // The line number of a BEGIN, the value of an INT, 0 otherwise.
    std::int32_t num = 0;

    // The text in upper case (ASCII letters only: names are ASCII); none without a text.
    std::optional<std::string> S() const;
};

}  // namespace playcmd
