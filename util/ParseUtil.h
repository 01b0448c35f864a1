#pragma once
// Readers of the numbers, flags and vectors that the text tables hold. A reader never fails:
// text it cannot read gives the caller's error value. A missing text is the empty text, and an
// empty list stands for "no list" (a non-empty text always yields at least one element).
//
// Number syntax (invariant, never the C locale): white space at both ends, an optional sign
// ('+' or '-'), decimal digits; floating-point texts may also have a '.', an exponent (e or E,
// optional sign, digits) and ',' as a group separator in the integer part.
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/Math.h"

class ParseUtil {
public:
    // An integer text; else a floating-point text truncated toward zero and held to the int range;
    // else errorvalue.
    static int ParseInt(std::string_view text, int errorvalue);
    // The same with the 64-bit range.
    static int64_t ParseLong(std::string_view text, int64_t errorvalue);
    static float ParseFloat(std::string_view text, float errorvalue);
    // The same syntax read at double precision (the INI reader's floating-point values).
    static double ParseDouble(std::string_view text, double errorvalue);
    // Trimmed, lower-cased "true" or "false"; anything else gives error.
    static bool ParseBool(std::string_view text, bool error);

    // "(x,y,z)" with or without the parentheses. A component that does not read takes its own
    // component of the error vector (NaN without one); fewer than three parts give the whole
    // error vector.
    static engine::Vec3 ParseVector3(std::string_view text, std::optional<engine::Vec3> error = std::nullopt);
    static engine::Vec2 ParseVector2(std::string_view text, std::optional<engine::Vec2> error = std::nullopt);

    // Every ',' field, each read with the element reader and errorvalue.
    static std::vector<int> ParseIntList(std::string_view text, int errorvalue);
    static std::vector<uint64_t> ParseIntListUInt64(std::string_view text, uint64_t errorvalue);
    static std::vector<float> ParseFloatList(std::string_view text, float errorvalue);

    // Vectors split at every ')': "(1,2,3),(4,5,6)". A text that ends with ')' yields a last
    // element read from the empty part behind it, i.e. the error vector.
    static std::vector<engine::Vec3> ParseVector3List(std::string_view text,
                                                      std::optional<engine::Vec3> error = std::nullopt);
    static std::vector<engine::Vec2> ParseVector2List(std::string_view text,
                                                      std::optional<engine::Vec2> error = std::nullopt);
    // The '|'-separated vectors of the first bracket-aware field: "(1,2,3|4,5,6),(7,8,9)" yields
    // (1,2,3) and (4,5,6).
    static std::vector<engine::Vec3> ParseVector3SeparatorList(std::string_view text,
                                                               std::optional<engine::Vec3> error = std::nullopt);

    // The number syntax alone, for readers that need to know whether a text is a number.
    static std::optional<int64_t> TryParseInteger(std::string_view text);
    static std::optional<uint64_t> TryParseUnsigned(std::string_view text);
    static std::optional<double> TryParseDouble(std::string_view text);
    static std::optional<float> TryParseFloat(std::string_view text);
};
