/*
 * Percent-encodes the top-level values of a table that would not survive being written and read as
 * INI text, and undoes it later. EscapeTable asks Holds about each value, encodes those that fail
 * and records their keys under one list entry; UnescapeTable reads that entry and decodes just the
 * listed values. Both sides must be given the same listKey, with EscapeTable run before writing
 * and UnescapeTable after reading.
 */
#include "util/IniEscape.h"

#include <algorithm>
#include <exception>
#include <vector>

#include "util/Utf16.h"

namespace {

constexpr char kHex[] = "0123456789ABCDEF";
constexpr char kProbeKey[] = "k";

// Length of the UTF-8 sequence at the start of the text; 1 for a byte that starts no whole one,
// so that an ASCII byte after a broken lead byte is looked at on its own.
size_t SequenceLength(std::string_view text) {
    const auto lead = static_cast<unsigned char>(text[0]);
    // Lead bytes C0 to DF announce 2 bytes, E0 to EF 3 and F0 to F7 4; ASCII, stray continuation
    // bytes and F8 upwards count as 1.
    const size_t len = lead >= 0xF0 && lead <= 0xF7 ? 4 : lead >= 0xE0 ? (lead <= 0xEF ? 3 : 1) : lead >= 0xC0 ? 2 : 1;
    if (len > text.size()) return 1;
    for (size_t i = 1; i < len; ++i)
        if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) return 1;
    return len;
}

// '%' must be encoded for Decode to be an exact reverse, and '@' so that no block mark can arise.
// Line feeds fall under c <= 0x20, so an encoded value stays on one line.
bool NeedsEncoding(std::string_view character, std::string_view alsoEncode) {
    if (character.size() == 1) {
        const unsigned char c = static_cast<unsigned char>(character[0]);
        return c <= 0x20 || c == 0x7F || c == '%' || c == '@' ||
               alsoEncode.find(character[0]) != std::string_view::npos;
    }
    const std::u16string units = Utf16::FromUtf8(character);
    return units.size() == 1 && Utf16::IsWhiteSpace(units[0]);
}

void AppendEncoded(std::string& out, std::string_view bytes) {
    for (const char b : bytes) {
        // Unsigned first: a negative char would give a negative index into kHex. Byte 0x2C becomes
        // "%2C".
        const auto c = static_cast<unsigned char>(b);
        out += '%';
        out += kHex[c >> 4];
        out += kHex[c & 0x0F];
    }
}

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

std::string JoinEncoded(const std::vector<std::string>& keys) {
    std::string out;
    for (const auto& k : keys) {
        if (!out.empty()) out += ',';
        out += IniEscape::Encode(k, ",");
    }
    return out;
}

}  // namespace

// Tries a real round trip instead of restating the format's rules, so it follows the writer and
// reader when they change. The size test rejects a value whose lines spill over into further
// entries.
bool IniEscape::Holds(const std::string& value) {
    if (value.empty()) return true;
    try {
        const auto back = IniUtil::CreateHashtable(IniUtil::MakeOutput(IniTable{{kProbeKey, value}}, "\n"));
        return back && IniUtil::GetValueFromHashtable(kProbeKey, *back) == value && back->size() == 1;
    } catch (const std::exception&) {
        return false;  // the writer refuses it
    }
}

std::string IniEscape::Encode(std::string_view text, std::string_view alsoEncode) {
    std::string out;
    out.reserve(text.size());
    for (size_t at = 0; at < text.size();) {
        const size_t len = SequenceLength(text.substr(at));
        const std::string_view character = text.substr(at, len);
        if (NeedsEncoding(character, alsoEncode))
            AppendEncoded(out, character);
        else
            out += character;
        at += len;
    }
    return out;
}

std::string IniEscape::Decode(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t at = 0; at < text.size(); ++at) {
        // A '%' without two hexadecimal digits is copied alone and reading goes on right behind
        // it: "%%41" gives "%A".
        const int high = text[at] == '%' && at + 2 < text.size() ? HexValue(text[at + 1]) : -1;
        const int low = high >= 0 ? HexValue(text[at + 2]) : -1;
        if (low < 0) {
            out += text[at];
            continue;
        }
        out += static_cast<char>(high * 16 + low);
        at += 2;
    }
    return out;
}

void IniEscape::EscapeTable(IniTable& table, const std::string& listKey, const ExtraRule& extra) {
    // Dropped first, so that an old list is neither encoded as a value nor mistaken for the new
    // one.
    table.erase(listKey);
    std::vector<std::string> encoded;
    for (auto& [key, entry] : table) {
        const std::string* value = IniUtil::TextOf(entry);
        if (!value || (Holds(*value) && !(extra && extra(*value)))) continue;
        // Only the value is replaced while the loop runs; the list entry goes in after it, since
        // it adds a key.
        entry = Encode(*value);
        encoded.push_back(key);
    }
    if (!encoded.empty()) table[listKey] = JoinEncoded(encoded);
}

void IniEscape::UnescapeTable(IniTable& table, const std::string& listKey) {
    const auto list = table.find(listKey);
    if (list == table.end()) return;
    const std::string* keys = IniUtil::TextOf(list->second);
    // A copy, because the pointer leads into the entry erased next.
    const std::string names = keys ? *keys : std::string();
    table.erase(list);
    // For "a,b" the pieces start at 0 and 2, then start becomes 4 and the loop ends. Listed keys
    // that the table lacks are passed over.
    for (size_t start = 0; start <= names.size();) {
        const size_t end = std::min(names.find(',', start), names.size());
        const auto it = table.find(Decode(std::string_view(names).substr(start, end - start)));
        if (it != table.end())
            if (const std::string* value = IniUtil::TextOf(it->second)) it->second = Decode(*value);
        start = end + 1;
    }
}
