#pragma once
// The side file of a saved game in the folder store: when it was saved (UTC), how many bytes it
// holds and their SHA-256; the digest of the data it replaces is kept too, so a commit cut
// short between its two renames still leaves the old data readable.
#include <optional>
#include <string>
#include <string_view>

namespace engine {

struct SavedGameSideFile {
    long long savedUnix = 0;
    long long byteCount = 0;
    std::string sha256;          // lower-case hexadecimal
    std::string previousSha256;  // empty when nothing was replaced
    long long previousByteCount = 0;

    // None when the text is no side file (not JSON, a field missing or of the wrong kind, a
    // digest that is not 64 hexadecimal digits, a negative count).
    static std::optional<SavedGameSideFile> Read(std::string_view text);
    std::string Write() const;
};

}  // namespace engine
