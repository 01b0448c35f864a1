#pragma once
// Operations on enumerations declared with ENUM_CLASS / ENUM_INFO (util/EnumInfo.h): reading a
// value from its name, testing and counting values, cyclic steps, flag tests and the key-store
// pair. "First", "last", "next" and "previous" follow the names in ascending order of value, not
// the declaration order. The forms that take an EnumType work on a type known only at run time.
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "model/PlayerPrefsUtil.h"
#include "util/EnumInfo.h"

class EnumUtil {
public:
    // The value whose declared name equals the text exactly; none for an empty text, a type that
    // is no enumeration, or a text that is no declared name (digits included).
    static std::optional<int> TryParse(const EnumType& type, std::string_view text);
    template <NamedEnum E>
    static E TryParse(std::string_view text, E fallback) {
        const auto v = TryParse(EnumType::Of<E>(), text);
        return v ? static_cast<E>(*v) : fallback;
    }
    // As above; throws std::invalid_argument when the text is no declared name.
    template <NamedEnum E>
    static E TryParse(std::string_view text) {
        const auto v = TryParse(EnumType::Of<E>(), text);
        if (!v)
            throw std::invalid_argument("'" + std::string(text) + "' is no name of " +
                                        std::string(EnumInfo<E>::typeName));
        return static_cast<E>(*v);
    }
    // The value of the first name (in value order) equal to the text when both are upper-cased.
    static std::optional<int> TryParse_IgnoreCase(const EnumType& type, std::string_view text);
    template <NamedEnum E>
    static std::optional<E> TryParse_IgnoreCase(std::string_view text) {
        const auto v = TryParse_IgnoreCase(EnumType::Of<E>(), text);
        return v ? std::optional<E>(static_cast<E>(*v)) : std::nullopt;
    }

    // Whether a declared name carries the number; throws std::invalid_argument for a type that is
    // no enumeration.
    static bool IsValidValue(const EnumType& type, int value);
    template <NamedEnum E>
    static bool IsValidValue(int value) {
        return IsValidValue(EnumType::Of<E>(), value);
    }
    // The number of declared names; -1 for a type that is no enumeration.
    static int Size(const EnumType& type);
    template <NamedEnum E>
    static int Size() {
        return Size(EnumType::Of<E>());
    }

    // The value after v, the first after the last; a value without a name gives the first.
    template <NamedEnum E>
    static E GetNextCyclic(E v) {
        return static_cast<E>(NextCyclic(EnumType::Of<E>(), static_cast<int>(v)));
    }
    // The value before v, the last before the first; a value without a name gives the
    // next-to-last (the only one when there is one).
    template <NamedEnum E>
    static E GetPrevCyclic(E v) {
        return static_cast<E>(PrevCyclic(EnumType::Of<E>(), static_cast<int>(v)));
    }
    template <NamedEnum E>
    static bool IsFirst(E v) {
        return IndexOf(EnumType::Of<E>(), static_cast<int>(v)) == 0;
    }
    template <NamedEnum E>
    static bool IsLast(E v) {
        const EnumType& t = EnumType::Of<E>();
        return IndexOf(t, static_cast<int>(v)) + 1 == static_cast<int>(t.entries.size());
    }

    // Whether val and chk share a set bit.
    static bool IsOnFlag(int val, int chk) { return (val & chk) != 0; }
    static bool IsOffFlag(int val, int chk) { return (val & chk) == 0; }

    // The value stored under the key: def (else the zero value) when the key is missing; the zero
    // value, not def, when the stored number is none of E's values.
    template <class E>
    static E PlayerPrefsGet(const std::string& key, std::optional<E> def = std::nullopt) {
        if constexpr (!std::is_enum_v<E>) {
            throw std::runtime_error("Unexpected! {8D75B6D0-C95D-48DD-BEEF-ABB5F9517335}");
        } else {
            if (!PlayerPrefsUtil::HasKey(key)) return def ? *def : static_cast<E>(0);
            const int n = PlayerPrefsUtil::GetInt(key, 0);
            return IsValidValue(EnumType::Of<E>(), n) ? static_cast<E>(n) : static_cast<E>(0);
        }
    }
    // Stores the value's number as decimal text.
    template <class E>
    static void PlayerPrefsSet(const std::string& key, E val) {
        if constexpr (!std::is_enum_v<E>) {
            throw std::runtime_error("Unexpected! {A4B35CBE-A408-4F78-B8B5-14565075295C}");
        } else {
            static_assert(NamedEnum<E>, "declare the enumeration with ENUM_CLASS and ENUM_INFO");
            PlayerPrefsUtil::SetInt(key, static_cast<int>(val));
        }
    }

    // The declared name of the value (the first in value order when several carry it), or none.
    template <NamedEnum E>
    static std::optional<std::string_view> GetName(E v) {
        return NameOf(EnumType::Of<E>(), static_cast<int>(v));
    }
    // The value's text form: its name, or its number in decimal when no name carries it.
    template <NamedEnum E>
    static std::string ToString(E v) {
        const auto n = GetName(v);
        return n ? std::string(*n) : std::to_string(static_cast<int>(v));
    }
    // The names and the values in ascending order of value.
    template <NamedEnum E>
    static std::vector<std::string> GetNames() {
        std::vector<std::string> out;
        for (const EnumEntry& e : EnumInfo<E>::byValue) out.emplace_back(e.name);
        return out;
    }
    template <NamedEnum E>
    static std::vector<E> GetValues() {
        std::vector<E> out;
        for (const EnumEntry& e : EnumInfo<E>::byValue) out.push_back(static_cast<E>(e.value));
        return out;
    }

    // Run-time forms behind the typed ones.
    static std::optional<std::string_view> NameOf(const EnumType& type, int value);
    // The position of the value's name in value order, -1 when no name carries it.
    static int IndexOf(const EnumType& type, int value);
    static int NextCyclic(const EnumType& type, int value);
    static int PrevCyclic(const EnumType& type, int value);
};
