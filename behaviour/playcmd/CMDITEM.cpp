/*
 * Reads the tokens of a command by position; the accessors all go through p, so the range check
 * stands in one place.
 */
#include "behaviour/playcmd/CMDITEM.h"

namespace playcmd {

const WITEM* CMDITEM::p(int i) const {
    return i >= 0 && static_cast<size_t>(i) < param.size() ? &param[static_cast<size_t>(i)] : nullptr;
}

WORDID CMDITEM::id(int i) const {
    const WITEM* w = p(i);
    return w ? w->id : WORDID::UNKNOWN;
}

// Returns a reference, so the absent case needs a static that outlives the call.
const std::optional<std::string>& CMDITEM::s(int i) const {
    static const std::optional<std::string> none;
    const WITEM* w = p(i);
    return w ? w->s : none;
}

std::optional<std::string> CMDITEM::S(int i) const {
    const WITEM* w = p(i);
    return w ? w->S() : std::nullopt;
}

std::int32_t CMDITEM::n(int i) const {
    const WITEM* w = p(i);
    return w ? w->num : kAbsent;
}

}  // namespace playcmd
