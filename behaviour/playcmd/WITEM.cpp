/*
 * Builds the upper-case form of a token's text on a copy, so s keeps its spelling.
 */
#include "behaviour/playcmd/WITEM.h"

namespace playcmd {

std::optional<std::string> WITEM::S() const {
    if (!s) return std::nullopt;
    std::string up = *s;
    for (char& c : up)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return up;
}

}  // namespace playcmd
