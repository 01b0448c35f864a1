#pragma once
// The stored form of each key-table value, as the settings catalogue (SettingsSaves) writes it,
// and whether a text from outside fits it. The short import checks every value against its key's
// form before it applies anything, so a received text cannot plant a value that its reader would
// misread or refuse.
#include <string>
#include <string_view>

class SaveValueForm {
public:
    enum class Form {
        Text,         // free text, enumerations by name, comma lists, keys no property names
        Integer,      // 32-bit integers, enumerations, truth values and optional truth values
        Seconds,      // time spans as whole seconds, 64-bit
        Float,        // floats, time spans as minutes
        Date,         // dates and optional dates
        IntegerList,  // integers joined by ","
        Ini,          // INI text (the friend list with its "@@@" lines written as "[[@_@_@]]")
        Base64Ini,    // Base64 of INI text
    };

    // The form of the value under a full key.
    static Form Of(const std::string& key);
    // Whether the value is a text of that form.
    static bool Fits(Form form, const std::string& value);
    static bool Fits(const std::string& key, const std::string& value) { return Fits(Of(key), value); }
};
