#pragma once
// The analytics service's least stand-in: every hook line and every custom event is appended as
// one JSON line {"utc", "kind" ("hook" or "event"), "text"} to "analytics.log" in the data folder.
// Beyond 1 MiB the file moves to "analytics.log.1" (replacing an older one) and a new one begins.
// A write that fails is dropped: analytics never disturbs the game.
#include <cstdint>
#include <string>

class AnalyticsLog {
public:
    static constexpr const char* FILE_NAME = "analytics.log";
    static constexpr const char* OLD_FILE_NAME = "analytics.log.1";
    static constexpr std::uintmax_t kMaxBytes = 1024 * 1024;

    enum class Kind { hook, event };

    // Appends the line to the current engine's data folder; nothing without an engine.
    static void Append(Kind kind, const std::string& text) noexcept;
    // The JSON line written for the text at the time (ISO 8601 UTC, milliseconds).
    static std::string Line(Kind kind, const std::string& text, const std::string& utc);
    // Appends to the file in the folder, rotating first when the line would pass kMaxBytes.
    static void AppendTo(const std::string& folder, const std::string& line) noexcept;
};
