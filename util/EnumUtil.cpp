/*
 * Looks up names and numbers in an enumeration's table and steps through it cyclically. The
 * look-ups are linear scans in table order, so the first match answers. IndexOf carries the number
 * side: the validity test, the name look-up and the cyclic steps all build on its -1 for a number
 * without a name.
 */
#include "util/EnumUtil.h"

#include "util/Utf16.h"

namespace {

std::u16string Upper(std::string_view s) {
    std::u16string u = Utf16::FromUtf8(s);
    // One unit becomes one unit, so the length stays the same and a surrogate pair is handled as
    // two separate halves.
    for (char16_t& c : u) c = Utf16::ToUpper(c);
    return u;
}

// Cyclic steps need at least one name; ENUM_INFO cannot declare an empty list, so this only
// guards against a hand-made EnumType.
int Count(const EnumType& type) {
    if (!type.isEnum || type.entries.empty())
        throw std::out_of_range("Enumeration without names: " + std::string(type.name));
    // Signed, because the steps calculate with an index that may be -1.
    return static_cast<int>(type.entries.size());
}

}  // namespace

std::optional<int> EnumUtil::TryParse(const EnumType& type, std::string_view text) {
    if (text.empty() || !type.isEnum) return std::nullopt;
    for (const EnumEntry& e : type.entries)
        if (e.name == text) return e.value;
    return std::nullopt;
}

std::optional<int> EnumUtil::TryParse_IgnoreCase(const EnumType& type, std::string_view text) {
    if (text.empty() || !type.isEnum) return std::nullopt;
    const std::u16string wanted = Upper(text);
    for (const EnumEntry& e : type.entries)
        if (Upper(e.name) == wanted) return e.value;
    return std::nullopt;
}

bool EnumUtil::IsValidValue(const EnumType& type, int value) {
    if (!type.isEnum) throw std::invalid_argument("Not an enumeration: " + std::string(type.name));
    return IndexOf(type, value) >= 0;
}

int EnumUtil::Size(const EnumType& type) { return type.isEnum ? static_cast<int>(type.entries.size()) : -1; }

std::optional<std::string_view> EnumUtil::NameOf(const EnumType& type, int value) {
    const int i = IndexOf(type, value);
    if (i < 0) return std::nullopt;
    return type.entries[static_cast<size_t>(i)].name;
}

int EnumUtil::IndexOf(const EnumType& type, int value) {
    for (size_t i = 0; i < type.entries.size(); ++i)
        if (type.entries[i].value == value) return static_cast<int>(i);
    return -1;
}

int EnumUtil::NextCyclic(const EnumType& type, int value) {
    const int n = Count(type);
    const int i = IndexOf(type, value);
    // A value without a name has i = -1, so (-1 + 1) % n picks entry 0.
    return type.entries[static_cast<size_t>((i + 1) % n)].value;
}

// Adding n - 1 steps back by one without going below zero: with n = 4, index 0 gives 3 and index 2
// gives 5 % 4 = 1.
int EnumUtil::PrevCyclic(const EnumType& type, int value) {
    const int n = Count(type);
    const int i = IndexOf(type, value);
    // i = -1 lands on the next-to-last name (on the only one when n is 1).
    const int p = ((i + n - 1) % n + n) % n;
    return type.entries[static_cast<size_t>(p)].value;
}
