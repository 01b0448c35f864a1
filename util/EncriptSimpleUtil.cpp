/*
 * Scrambles text by adding a repeating 8-byte key to length-prefixed blocks, undoes this again,
 * and cuts long text into numbered pieces that can be collected later. Encript and Decript mirror
 * each other: both get the key from Key, which reads the pepper at that moment, so a text reads
 * back only while the same 8 key bytes result. The piece functions do no scrambling themselves and
 * work on whatever text they are given.
 */
#include "util/EncriptSimpleUtil.h"

#include <algorithm>
#include <iostream>
#include <stdexcept>

#include "engine/Engine.h"
#include "engine/Resources.h"
#include "util/Base64.h"
#include "util/IniUtil.h"
#include "util/Utf16.h"

namespace {

using Bytes = std::vector<unsigned char>;

constexpr const char* kErrNoBase64 = "{50EF4227-D441-414F-96DC-9C4B6FFE344D}";
constexpr const char* kErrNoBlocks = "{9978748C-49A8-456E-AF2D-493BF607C783}";
constexpr const char* kErrNoHeader = "{5E31C9EA-ED42-4E14-9064-20532AC0F4A8}";
constexpr const char* kErrShort = "{591928FF-B424-4859-A059-5BD189CB8880}";
constexpr const char* kErrNoUtf8 = "{460DDDD8-689B-4AF6-A1EF-0F80286B24AC}";

constexpr size_t kHeaderSize = 8;
constexpr std::string_view kOpen = ":vvv=";
constexpr std::string_view kClose = "=vvv";

// The strict decoder turns every malformed sequence into U+FFFD, so a text that survives the
// round trip unchanged is well-formed UTF-8.
bool IsUtf8(std::string_view s) { return Utf16::ToUtf8(Utf16::FromUtf8(s)) == s; }

// Works modulo 256, where subtracting k is adding 256 - k. With k = 0x20, 0xF0 becomes 0x10, and
// 0x10 + 0xE0 gives 0xF0 again. For k = 0 the cast turns 256 into 0.
void AddKey(Bytes& data, const Bytes& key, int sign) {
    for (size_t i = 0; i < data.size(); ++i) {
        const unsigned char k = key[i % key.size()];
        data[i] = EncriptSimpleUtil::add(data[i], static_cast<unsigned char>(sign > 0 ? k : 256 - k));
    }
}

// The length is stored because 0xAA can also be the last byte of real UTF-8 text. Three bytes of
// text make 8 + 3 = 11 bytes, which five filler bytes bring to 16.
Bytes PlainBlocks(const std::string& text) {
    Bytes out;
    uint64_t length = text.size();
    for (size_t i = 0; i < kHeaderSize; ++i, length >>= 8) out.push_back(static_cast<unsigned char>(length & 0xFF));
    out.insert(out.end(), text.begin(), text.end());
    while (out.size() % EncriptSimpleUtil::kKeySize != 0) out.push_back(EncriptSimpleUtil::kFiller);
    return out;
}

// Reads from the highest byte down, so 03 01 followed by six zero bytes gives 259. The data must
// hold at least 8 bytes, which Decript checks first.
uint64_t ReadLength(const Bytes& data) {
    uint64_t length = 0;
    for (size_t i = kHeaderSize; i-- > 0;) length = (length << 8) | data[i];
    return length;
}

}  // namespace

std::string EncriptSimpleUtil::Pepper() {
    if (engine::Engine::HasCurrent()) {
        const auto text = engine::Engine::Current().resources().LoadText(std::string(kSettingsPath));
        if (text) {
            const auto pepper = IniUtil::GetValue(std::string(kPepperKey), *text);
            // A shorter pepper would leave the key short for short passwords.
            if (pepper && pepper->size() >= kKeySize) return *pepper;
        }
    }
    return std::string(kDefaultPepper);
}

std::vector<unsigned char> EncriptSimpleUtil::Key(const std::string& pwd) {
    // The pepper has at least 8 bytes, so the range below stays inside the string even for an
    // empty password. A password of 3 bytes takes 5 from the pepper; one of 8 or more takes none.
    const std::string all = pwd + Pepper();
    return Bytes(all.begin(), all.begin() + static_cast<std::ptrdiff_t>(kKeySize));
}

std::optional<std::string> EncriptSimpleUtil::Encript(const std::optional<std::string>& s, const std::string& pwd) {
    if (!s || s->empty()) return s;
    // Malformed sequences become U+FFFD, so the scrambled text always reads back.
    const std::string text = Utf16::ToUtf8(Utf16::FromUtf8(*s));
    Bytes data = PlainBlocks(text);
    AddKey(data, Key(pwd), +1);
    return Base64::Encode(data);
}

std::optional<std::string> EncriptSimpleUtil::Decript(const std::optional<std::string>& s, const std::string& pwd) {
    if (!s || s->empty()) return s;
    const Bytes key = Key(pwd);
    auto decoded = Base64::Decode(*s);
    if (!decoded) throw std::runtime_error(kErrNoBase64);
    Bytes& data = *decoded;
    if (data.size() % kKeySize != 0) throw std::runtime_error(kErrNoBlocks);
    AddKey(data, key, -1);
    // Zero bytes pass the block check too, and without this test the unsigned subtraction below
    // would wrap around.
    if (data.size() < kHeaderSize) throw std::runtime_error(kErrNoHeader);
    const uint64_t length = ReadLength(data);
    if (length > data.size() - kHeaderSize) throw std::runtime_error(kErrShort);
    const auto first = data.begin() + static_cast<std::ptrdiff_t>(kHeaderSize);
    std::string text(first, first + static_cast<std::ptrdiff_t>(length));
    if (!IsUtf8(text)) throw std::runtime_error(kErrNoUtf8);
    return text;
}

std::optional<std::vector<std::string>> EncriptSimpleUtil::split_string(const std::optional<std::string>& s, int n) {
    if (n < 1) throw std::invalid_argument("split_string: n must be at least 1");
    if (!s || s->empty()) return std::nullopt;
    const std::u16string units = Utf16::FromUtf8(*s);
    const size_t step = static_cast<size_t>(n);
    std::vector<std::string> pieces;
    for (size_t at = 0; at < units.size();) {
        size_t len = std::min(step, units.size() - at);
        const size_t end = at + len;
        // A cut between the halves of a surrogate pair would leave neither piece valid. With n = 3
        // and a pair at units 2 and 3, the piece shrinks to 2 units; with n = 1 it grows to 2,
        // since a length of 0 would keep the loop from advancing.
        const bool cutsPair = end < units.size() && units[end - 1] >= 0xD800 && units[end - 1] <= 0xDBFF &&
                              units[end] >= 0xDC00 && units[end] <= 0xDFFF;
        if (cutsPair) len = len > 1 ? len - 1 : len + 1;
        const std::string piece = Utf16::ToUtf8(std::u16string_view(units).substr(at, len));
        pieces.push_back(std::to_string(pieces.size()) + std::string(kOpen) + piece + std::string(kClose));
        at += len;
    }
    return pieces;
}

std::optional<std::string_view> EncriptSimpleUtil::FindPiece(std::string_view s, int index) {
    // The leftmost "<index>:vvv=" followed by at least one character and then the nearest "=vvv",
    // with no line feed in between (the piece may not span lines).
    const std::string open = std::to_string(index) + std::string(kOpen);
    for (size_t at = s.find(open); at != std::string_view::npos; at = s.find(open, at + 1)) {
        const size_t start = at + open.size();
        if (start >= s.size()) return std::nullopt;
        // Searching from one character further on keeps a piece from being empty.
        const size_t close = s.find(kClose, start + 1);
        if (close == std::string_view::npos) return std::nullopt;
        const size_t lineEnd = s.find('\n', start);
        if (lineEnd == std::string_view::npos || lineEnd >= close) return s.substr(start, close - start);
    }
    return std::nullopt;
}

std::optional<std::string> EncriptSimpleUtil::collect_split_string(const std::string& s) {
    const size_t first = s.find(std::string("0") + std::string(kOpen));
    if (first == std::string::npos) {
        std::cout << "notihing ";
        return std::nullopt;
    }
    const std::string_view rest = std::string_view(s).substr(first);
    std::string joined;
    // Each number is searched from the same start, so later pieces may stand in any order after
    // the first 0 mark. The first gap ends the joining: with 0, 1 and 3 present, just 0 and 1 are
    // joined.
    for (int i = 0; i < kMaxPieces; ++i) {
        const auto piece = FindPiece(rest, i);
        if (!piece) break;
        joined += *piece;
    }
    return joined;
}
