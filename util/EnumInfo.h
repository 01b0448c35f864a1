#pragma once
// Names and values of the enumerations, for the readers and writers that treat them as data.
//
// Every enumeration is declared from one list of its names and values, which yields both the C++
// enumeration (a 32-bit int) and its name table, so the two cannot drift apart:
//
//   #define VOLUME_VALUES(X) X(v0, 0) X(v1, 1) X(v2, 2) X(v3, 3)
//   ENUM_CLASS(Volume, VOLUME_VALUES);   // enum class Volume : int { v0 = 0, v1 = 1, ... };
//   ENUM_INFO(Volume, VOLUME_VALUES)     // at namespace scope: the table EnumInfo<Volume>
//
// ENUM_CLASS may stand inside a class or namespace (ENUM_CLASS(ITID, ...) inside GAD); ENUM_INFO
// then names the qualified type (ENUM_INFO(GAD::ITID, ...)) outside of it. An entry may give its
// name as a third argument when the name cannot be a C++ identifier: X(NAME_seems_fine, 13,
// "__NAME__seems_fine") declares TID::NAME_seems_fine whose name, as data, is "__NAME__seems_fine".
//
// EnumUtil (util/EnumUtil.h) holds the operations over these tables.
#include <array>
#include <cstddef>
#include <span>
#include <string_view>
#include <type_traits>
#include <typeinfo>

// One declared name with its value.
struct EnumEntry {
    std::string_view name;
    int value = 0;
};

// Specialised by ENUM_INFO for every enumeration: typeName, declared (declaration order) and
// byValue (ascending value; names of equal value keep their declaration order).
template <class E>
struct EnumInfo {};

template <class E>
concept NamedEnum = std::is_enum_v<E> && requires {
    EnumInfo<E>::byValue;
};

namespace enum_detail {

template <std::size_t N>
constexpr std::array<EnumEntry, N> SortedByValue(const EnumEntry (&declared)[N]) {
    std::array<EnumEntry, N> out{};
    for (std::size_t i = 0; i < N; ++i) out[i] = declared[i];
    // Insertion sort: stable, and linear for the lists that are declared in value order.
    for (std::size_t i = 1; i < N; ++i) {
        const EnumEntry e = out[i];
        std::size_t j = i;
        for (; j > 0 && out[j - 1].value > e.value; --j) out[j] = out[j - 1];
        out[j] = e;
    }
    return out;
}

}  // namespace enum_detail

// A type as the operations "by type" see it at run time: whether it is an enumeration and, if so,
// its names in value order.
struct EnumType {
    std::string_view name;
    bool isEnum = false;
    std::span<const EnumEntry> entries;

    template <class T>
    static const EnumType& Of() {
        if constexpr (std::is_enum_v<T>) {
            static_assert(NamedEnum<T>, "declare the enumeration with ENUM_CLASS and ENUM_INFO");
            static const EnumType t{EnumInfo<T>::typeName, true, EnumInfo<T>::byValue};
            return t;
        } else {
            static const EnumType t{typeid(T).name(), false, {}};
            return t;
        }
    }
};

#define ENUM_CLASS(Name, LIST) enum class Name : int { LIST(ENUM_DETAIL_MEMBER) }

#define ENUM_INFO(Type, LIST)                                                 \
    template <>                                                               \
    struct EnumInfo<Type> {                                                   \
        using Enum = Type;                                                    \
        static constexpr std::string_view typeName = #Type;                   \
        static constexpr EnumEntry declared[] = {LIST(ENUM_DETAIL_ENTRY)};    \
        static constexpr auto byValue = enum_detail::SortedByValue(declared); \
    };

#define ENUM_DETAIL_MEMBER(id, value, ...) id = value,
#define ENUM_DETAIL_ENTRY(id, value, ...) \
    EnumEntry{ENUM_DETAIL_FIRST(__VA_ARGS__ __VA_OPT__(, ) #id), static_cast<int>(Enum::id)},
#define ENUM_DETAIL_FIRST(first, ...) first
