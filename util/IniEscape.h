#pragma once
// Carries values that the INI text cannot hold through a table written as INI text: the text
// "@@@", white space at an end, a line "@@@", trailing blanks or carriage returns inside a
// multi-line text. Such a value is written percent-encoded and its key is listed in one extra
// top-level entry of the table; every value the format holds is written as it is. So texts
// written before this existed, and readers that know nothing of the list, read every held
// value as before, and a listed value, whatever it contains (a '%' too), reads back byte for byte.
#include <functional>
#include <string>
#include <string_view>

#include "util/IniUtil.h"

class IniEscape {
public:
    // Whether `mustEncode` asks for more values to be encoded than those the format cannot hold.
    using ExtraRule = std::function<bool(const std::string& value)>;

    // True when the value, written as an entry, reads back as the same text. The empty text
    // counts as held: it is written as an empty value and reads back as absent, as always.
    static bool Holds(const std::string& value);

    // Every '%', '@', control character and white space character (and every byte of `alsoEncode`)
    // as '%' and two upper-case hexadecimal digits; other bytes unchanged. The result is held.
    static std::string Encode(std::string_view text, std::string_view alsoEncode = {});
    // The reverse; a '%' that two hexadecimal digits do not follow stays as it is.
    static std::string Decode(std::string_view text);

    // Encodes every top-level value text that is not held (or that `extra` asks for) and lists
    // their keys, comma-separated and encoded, under listKey (replacing an entry of that name);
    // nothing else changes when no value needs it.
    static void EscapeTable(IniTable& table, const std::string& listKey, const ExtraRule& extra = {});
    // Decodes the values whose keys listKey lists and removes the list entry.
    static void UnescapeTable(IniTable& table, const std::string& listKey);
};
