/*
 * Converts bytes to padded Base64 text and back. Encode packs three bytes into a 24-bit number and
 * cuts it into four 6-bit alphabet positions; Decode reverses this through a lookup table built
 * from the same alphabet at compile time. Decode is strict: a character outside the alphabet, a
 * misplaced pad or an incomplete group rejects the whole text.
 */
#include "util/Base64.h"

#include <array>

namespace Base64 {
namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

constexpr std::array<int, 256> MakeTable() {
    std::array<int, 256> t{};
    // Bytes outside the alphabet keep -1, '=' among them, which is why Decode handles pads before
    // the lookup.
    for (auto& v : t) v = -1;
    for (int i = 0; i < 64; ++i) t[static_cast<unsigned char>(kAlphabet[i])] = i;
    return t;
}
constexpr auto kTable = MakeTable();

} // namespace

std::string Encode(const unsigned char* data, size_t size) {
    std::string out;
    out.reserve((size + 2) / 3 * 4);
    size_t i = 0;
    // Written as i + 2 < size because size - 2 would wrap around for sizes 0 and 1.
    for (; i + 2 < size; i += 3) {
        const unsigned v = (data[i] << 16) | (data[i + 1] << 8) | data[i + 2];
        out.push_back(kAlphabet[(v >> 18) & 63]);
        out.push_back(kAlphabet[(v >> 12) & 63]);
        out.push_back(kAlphabet[(v >> 6) & 63]);
        out.push_back(kAlphabet[v & 63]);
    }
    // One byte is left: its 8 bits fill two characters, the second topped up with zero bits, so
    // "M" becomes "TQ==".
    if (i + 1 == size) {
        const unsigned v = data[i] << 16;
        out.push_back(kAlphabet[(v >> 18) & 63]);
        out.push_back(kAlphabet[(v >> 12) & 63]);
        out += "==";
    } else if (i + 2 == size) {
        const unsigned v = (data[i] << 16) | (data[i + 1] << 8);
        out.push_back(kAlphabet[(v >> 18) & 63]);
        out.push_back(kAlphabet[(v >> 12) & 63]);
        out.push_back(kAlphabet[(v >> 6) & 63]);
        out.push_back('=');
    }
    return out;
}

std::optional<std::vector<unsigned char>> Decode(std::string_view text) {
    // An empty text passes and decodes to an empty vector, not to nullopt.
    if (text.size() % 4 != 0) return std::nullopt;
    std::vector<unsigned char> out;
    out.reserve(text.size() / 4 * 3);
    for (size_t i = 0; i < text.size(); i += 4) {
        const bool last = i + 4 == text.size();
        int v[4];
        int pads = 0;
        for (int k = 0; k < 4; ++k) {
            const unsigned char c = static_cast<unsigned char>(text[i + static_cast<size_t>(k)]);
            // A pad counts only as the third or fourth character of the last group; elsewhere '='
            // is rejected.
            if (c == '=' && last && k >= 2) {
                v[k] = 0;
                ++pads;
                continue;
            }
            if (pads > 0) return std::nullopt;  // data after a pad
            v[k] = kTable[c];
            if (v[k] < 0) return std::nullopt;
        }
        const unsigned n = (static_cast<unsigned>(v[0]) << 18) | (static_cast<unsigned>(v[1]) << 12) |
                           (static_cast<unsigned>(v[2]) << 6) | static_cast<unsigned>(v[3]);
        out.push_back(static_cast<unsigned char>((n >> 16) & 0xFF));
        // Each pad stands for one missing byte: "TWE=" has one pad and yields two bytes, "TQ=="
        // has two and yields one.
        if (pads < 2) out.push_back(static_cast<unsigned char>((n >> 8) & 0xFF));
        if (pads < 1) out.push_back(static_cast<unsigned char>(n & 0xFF));
    }
    return out;
}

} // namespace Base64
