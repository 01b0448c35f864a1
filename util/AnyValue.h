#pragma once
// Values of any type as the text dumps of the collection helpers see them.
//
// ValueText::Of gives an element's standard text form, or none for a null element (a null
// pointer or an empty optional), which has no text form. Numbers are written as the invariant
// shortest round-trip text ("0.5", "1", "1E+20", "NaN", "Infinity"), bools as "True" and "False",
// named enumerations by their names.
//
// AnyValue is a non-owning view of a value of unknown shape, used only as a parameter: it tells
// whether the value is absent, an array (a fixed-length sequence: std::vector, std::array, a
// C array, std::span), any other sequence (a text is a sequence of characters) or no sequence at
// all, and walks the elements' texts.
#include <array>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <ranges>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "util/EnumInfo.h"

namespace any_value_detail {

template <class T>
struct IsPointerLike : std::false_type {};
template <class T>
struct IsPointerLike<T*> : std::true_type {};
template <class T>
struct IsPointerLike<std::shared_ptr<T>> : std::true_type {};
template <class T, class D>
struct IsPointerLike<std::unique_ptr<T, D>> : std::true_type {};
template <class T>
struct IsPointerLike<std::optional<T>> : std::true_type {};

template <class T>
struct IsPair : std::false_type {};
template <class A, class B>
struct IsPair<std::pair<A, B>> : std::true_type {};

template <class T>
struct IsFixedArray : std::is_array<T> {};
template <class T, class A>
struct IsFixedArray<std::vector<T, A>> : std::true_type {};
template <class T, std::size_t N>
struct IsFixedArray<std::array<T, N>> : std::true_type {};
template <class T, std::size_t N>
struct IsFixedArray<std::span<T, N>> : std::true_type {};

template <class T>
std::string FloatText(T value) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
    char buf[64];
    const auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value);
    std::string s(buf, ec == std::errc() ? end : buf);
    for (char& c : s)
        if (c == 'e') c = 'E';
    return s;
}

template <class T>
std::string IntegerText(T value) {
    char buf[32];
    const auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value);
    return std::string(buf, ec == std::errc() ? end : buf);
}

} // namespace any_value_detail

class ValueText {
public:
    // The element's standard text form; none for a null element.
    template <class T>
    static std::optional<std::string> Of(const T& v) {
        using namespace any_value_detail;
        if constexpr (std::is_same_v<T, bool>) {
            return std::string(v ? "True" : "False");
        } else if constexpr (std::is_same_v<T, char>) {
            return std::string(1, v);
        } else if constexpr (std::is_convertible_v<const T&, std::string_view>) {
            return std::string(std::string_view(v));
        } else if constexpr (std::is_enum_v<T>) {
            if constexpr (NamedEnum<T>) {
                for (const EnumEntry& e : EnumInfo<T>::byValue)
                    if (e.value == static_cast<int>(v)) return std::string(e.name);
            }
            return IntegerText(static_cast<std::underlying_type_t<T>>(v));
        } else if constexpr (std::is_integral_v<T>) {
            return IntegerText(v);
        } else if constexpr (std::is_floating_point_v<T>) {
            return FloatText(v);
        } else if constexpr (IsPointerLike<T>::value) {
            if (!v) return std::nullopt;
            return Of(*v);
        } else if constexpr (IsPair<T>::value) {
            const auto a = Of(v.first);
            const auto b = Of(v.second);
            if (!a || !b) return std::nullopt;
            return "[" + *a + ", " + *b + "]";
        } else {
            static_assert(sizeof(T) == 0, "this element type has no text form");
            return std::nullopt;
        }
    }
};

class AnyValue {
public:
    enum class Kind { Absent, Array, Sequence, Other };
    // Visits one element's text (none for a null element); returns false to stop the walk.
    using Visitor = std::function<bool(const std::optional<std::string>&)>;

    AnyValue(std::nullptr_t) {}
    template <class T>
    AnyValue(const T* value) {
        if (value) Bind(*value);
    }
    template <class T>
    requires(!std::is_pointer_v<T>) AnyValue(const T& value) { Bind(value); }

    Kind kind() const { return m_kind; }
    // Walks the elements in order; nothing for a value that is no sequence.
    void Walk(const Visitor& visit) const {
        if (m_walk) m_walk(m_value, visit);
    }

private:
    template <class T>
    void Bind(const T& value) {
        m_value = &value;
        if constexpr (std::ranges::input_range<const T>) {
            m_kind = any_value_detail::IsFixedArray<T>::value ? Kind::Array : Kind::Sequence;
            m_walk = [](const void* p, const Visitor& visit) {
                for (const auto& e : *static_cast<const T*>(p))
                    if (!visit(ValueText::Of(e))) return;
            };
        } else {
            m_kind = Kind::Other;
        }
    }

    Kind m_kind = Kind::Absent;
    const void* m_value = nullptr;
    void (*m_walk)(const void*, const Visitor&) = nullptr;
};
