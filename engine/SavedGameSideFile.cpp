/*
 * Converts a saved game's side file between JSON text and its record. Read accepts a text only if
 * each required field has the right kind and range, and returns none otherwise; Write produces the
 * same field names. Times pass through LocalPushSchedule as UTC text.
 */
#include "engine/SavedGameSideFile.h"

#include <nlohmann/json.hpp>

#include "engine/LocalPushSchedule.h"

namespace engine {

namespace {

bool IsDigest(const std::string& s) {
    // A SHA-256 digest is 32 bytes, so 64 digits; upper-case ones are refused.
    if (s.size() != 64) return false;
    for (char c : s)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    return true;
}

}  // namespace

std::optional<SavedGameSideFile> SavedGameSideFile::Read(std::string_view text) {
    // With exceptions turned off, malformed text gives a discarded value that the next line tests.
    const nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) return std::nullopt;
    const auto saved = doc.find("saved_utc"), bytes = doc.find("bytes"), sha = doc.find("sha256");
    if (saved == doc.end() || !saved->is_string() || bytes == doc.end() || !bytes->is_number_integer() ||
        sha == doc.end() || !sha->is_string())
        return std::nullopt;
    SavedGameSideFile out;
    const auto when = LocalPushSchedule::ParseUtc(saved->get<std::string>());
    if (!when) return std::nullopt;
    out.savedUnix = *when;
    out.byteCount = bytes->get<long long>();
    out.sha256 = sha->get<std::string>();
    if (out.byteCount < 0 || !IsDigest(out.sha256)) return std::nullopt;
    const auto prev = doc.find("previous_sha256"), prevBytes = doc.find("previous_bytes");
    // The previous digest is optional, but once present it needs its byte count. A previous_bytes
    // field alone is ignored.
    if (prev != doc.end()) {
        if (!prev->is_string() || prevBytes == doc.end() || !prevBytes->is_number_integer()) return std::nullopt;
        out.previousSha256 = prev->get<std::string>();
        out.previousByteCount = prevBytes->get<long long>();
        if (out.previousByteCount < 0 || !IsDigest(out.previousSha256)) return std::nullopt;
    }
    return out;
}

std::string SavedGameSideFile::Write() const {
    nlohmann::json doc{{"saved_utc", LocalPushSchedule::FormatUtc(savedUnix)}, {"bytes", byteCount}, {"sha256", sha256}};
    // The empty digest marks that nothing was replaced, so both fields are left out together, as
    // Read expects.
    if (!previousSha256.empty()) {
        doc["previous_sha256"] = previousSha256;
        doc["previous_bytes"] = previousByteCount;
    }
    return doc.dump(2) + "\n";
}

}  // namespace engine
