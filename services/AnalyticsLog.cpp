/*
 * Turns one analytics text into a JSON line and appends it to a size-limited log. Append finds the
 * folder through the current engine, Line builds the text and AppendTo does the file work, opening
 * the file anew for each line so that no handle stays open between calls.
 */
#include "services/AnalyticsLog.h"

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/Engine.h"
#include "util/DateTime.h"

std::string AnalyticsLog::Line(Kind kind, const std::string& text, const std::string& utc) {
    nlohmann::json j;
    j["utc"] = utc;
    j["kind"] = kind == Kind::hook ? "hook" : "event";
    j["text"] = text;
    // Invalid UTF-8 in a text is replaced, never thrown about.
    return j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

void AnalyticsLog::AppendTo(const std::string& folder, const std::string& line) noexcept {
    try {
        namespace fs = std::filesystem;
        const fs::path file = fs::path(folder) / FILE_NAME;
        std::error_code ec;
        // A missing file sets ec, so nothing is rotated and the append below creates it. The 1
        // counts the newline: at 1,048,000 bytes a 575-byte line still fits exactly, a 576-byte
        // one rotates.
        const std::uintmax_t size = fs::file_size(file, ec);
        if (!ec && size + line.size() + 1 > kMaxBytes) fs::rename(file, fs::path(folder) / OLD_FILE_NAME, ec);
        std::ofstream out(file, std::ios::app | std::ios::binary);
        if (out) out << line << '\n';
    } catch (...) {
        // A full disk or a read-only folder loses the line, nothing else.
    }
}

void AnalyticsLog::Append(Kind kind, const std::string& text) noexcept {
    try {
        if (!engine::Engine::HasCurrent()) return;
        const std::string& folder = engine::Engine::Current().dataDir();
        if (folder.empty()) return;
        AppendTo(folder, Line(kind, text, DateTime::UtcNow().ToString("yyyy-MM-ddTHH:mm:ss.fffZ")));
    } catch (...) {
    }
}
