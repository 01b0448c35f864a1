/*
 * Converts optional texts to Base64 and back, giving none for missing and empty texts alike. The
 * strict decoder alone decides whether a text is valid; only after it refuses one is the text
 * scanned again, to word the reason that goes into the log.
 */
#include "util/Base64Util.h"

#include <string_view>

#include "framework/Debug.h"
#include "util/Base64.h"
#include "util/Utf16.h"

namespace {

bool InAlphabet(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' || c == '/';
}

// Why the strict decoder refused the text.
std::string Reason(std::string_view text) {
    // Characters are checked before the length, so a text with both faults is reported by its
    // first foreign character. A text such as "ab=c" passes both checks and ends at the padding
    // message.
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (!InAlphabet(c) && c != '=')
            return "The input is not valid Base64: character code " + std::to_string(static_cast<unsigned char>(c)) +
                   " at position " + std::to_string(i) + " is outside the alphabet.";
    }
    if (text.size() % 4 != 0)
        return "The input is not valid Base64: its length " + std::to_string(text.size()) + " is not a multiple of 4.";
    return "The input is not valid Base64: the padding is misplaced.";
}

}  // namespace

std::optional<std::string> Base64Util::Encode(const std::optional<std::string>& text) {
    if (!text || text->empty()) return std::nullopt;
    return Base64::Encode(std::string_view(*text));
}

std::optional<std::string> Base64Util::Decode(const std::optional<std::string>& text) {
    if (!text || text->empty()) return std::nullopt;
    const auto bytes = Base64::Decode(*text);
    if (!bytes) {
        Debug::LogError("{61B87125-78F9-4CDB-9C7A-DFA11C7FD40E}" + Reason(*text));
        return std::nullopt;
    }
    const std::string_view raw(reinterpret_cast<const char*>(bytes->data()), bytes->size());
    // The detour through UTF-16 is what replaces invalid sequences, so callers get well-formed
    // UTF-8.
    return Utf16::ToUtf8(Utf16::FromUtf8(raw));
}
