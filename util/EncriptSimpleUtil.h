#pragma once
// A light scramble for log lines: the same 8 key bytes are added to every 8-byte block, so a text
// is unreadable at a glance but not protected. The key is the first 8 bytes of the password
// followed by a pepper. A long scrambled text can be cut into numbered pieces ("<i>:vvv=" piece
// "=vvv") that survive log line limits and are joined again from the log.
//
// The pepper is a setting: "log_scramble_pepper" in "SettingIni/debug.ini", read anew on every
// call; when the entry is missing, shorter than 8 bytes or no engine is running, the built-in
// default serves, so the key always has its 8 bytes and logs stay readable across builds.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class EncriptSimpleUtil {
public:
    static constexpr std::string_view kSettingsPath = "SettingIni/debug.ini";
    static constexpr std::string_view kPepperKey = "log_scramble_pepper";
    // Nine kana, 27 bytes of UTF-8.
    static constexpr std::string_view kDefaultPepper = "ひまわりのたねかご";
    static constexpr size_t kKeySize = 8;
    static constexpr unsigned char kFiller = 0xAA;
    static constexpr int kMaxPieces = 100;

    // Base64 of (8-byte little-endian length, UTF-8 bytes, 0xAA filler to a multiple of 8) with the
    // key added byte by byte. A missing or empty text comes back unchanged. Invalid UTF-8 in the
    // text is replaced by U+FFFD first, so that what is scrambled always reads back.
    static std::optional<std::string> Encript(const std::optional<std::string>& s, const std::string& pwd);
    // The text that was scrambled; a missing or empty text comes back unchanged. Throws
    // std::runtime_error whose what() is the GUID of the fault: no Base64, no whole number of
    // blocks, no header, a length beyond the data, or bytes that are no UTF-8.
    static std::optional<std::string> Decript(const std::optional<std::string>& s, const std::string& pwd);
    static unsigned char add(unsigned char a, unsigned char b) { return static_cast<unsigned char>(a + b); }

    // The text cut into marked pieces of at most n 16-bit characters (a surrogate pair is never
    // cut: its piece ends before it, or holds it whole when n is 1); none for a missing or empty
    // text. Throws std::invalid_argument for n below 1.
    static std::optional<std::vector<std::string>> split_string(const std::optional<std::string>& s, int n);
    // The pieces 0, 1, 2 … (at most 100) found after the first "0:vvv=", joined in order; none,
    // with "notihing " on the standard output, when there is no piece 0.
    static std::optional<std::string> collect_split_string(const std::string& s);

    // The pepper in force: the setting, or the default.
    static std::string Pepper();
    // The first 8 bytes of password + pepper.
    static std::vector<unsigned char> Key(const std::string& pwd);

private:
    static std::optional<std::string_view> FindPiece(std::string_view s, int index);
};
