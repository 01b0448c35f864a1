/*
 * Cuts text into pieces in one pass, either at commas outside brackets, tracked with a stack of
 * awaited closers, or at line feeds.
 */
#include "util/SplitUtil.h"

#include "util/Utf16.h"

namespace {

// The null character means that c opens nothing, and it counts as false in Split.
char CloserOf(char c) {
    switch (c) {
        case '(':
            return ')';
        case '[':
            return ']';
        case '{':
            return '}';
        default:
            return '\0';
    }
}

}  // namespace

std::optional<std::vector<std::string>> SplitUtil::Split(std::string_view text) {
    if (text.empty()) return std::nullopt;
    std::vector<std::string> out;
    std::string expected;  // the stack of closers still open, innermost last
    std::string piece;
    // Byte by byte: brackets and commas are ASCII, which no byte of a multi-byte UTF-8 character is.
    for (const char c : text) {
        // With "a(b,c),d" the first comma finds ')' awaited and stays; the second one cuts.
        if (expected.empty() && c == ',') {
            out.push_back(std::move(piece));
            piece.clear();
            continue;
        }
        // A closer that is not the innermost awaited one is kept as ordinary text.
        if (const char closer = CloserOf(c))
            expected.push_back(closer);
        else if (!expected.empty() && c == expected.back())
            expected.pop_back();
        piece += c;
    }
    if (!piece.empty()) out.push_back(std::move(piece));
    return out;
}

std::vector<std::string> SplitUtil::SplitEOLTrim(std::string_view text) {
    std::vector<std::string> out;
    size_t start = 0;
    while (true) {
        const size_t lf = text.find('\n', start);
        const std::string_view line =
            text.substr(start, lf == std::string_view::npos ? std::string_view::npos : lf - start);
        out.emplace_back(Utf16::TrimUtf8(line));
        // Tested after adding, so an empty text gives one empty piece.
        if (lf == std::string_view::npos) break;
        start = lf + 1;
    }
    return out;
}
