#pragma once
// The local-push schedule as it is kept in the data folder ("local_push.json"): request code to
// message, title, delay in seconds and due time in UTC. The file is outside text on the way in:
// the reader takes what it can and skips the rest.
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

struct LocalPushNotice {
    std::string message;
    std::string title;
    int afterSeconds = 0;
    long long dueUnix = 0;  // seconds since 1970-01-01 UTC
};

class LocalPushSchedule {
public:
    using Notices = std::map<int, LocalPushNotice>;
    static constexpr const char* FILE_NAME = "local_push.json";

    // The notices of a schedule text; entries that are not whole (a code, texts, a delay and a
    // readable due time) are skipped. None when the text is no schedule at all.
    static std::optional<Notices> Read(std::string_view text);
    static std::string Write(const Notices& notices);

    // "2026-12-28T06:39:00Z" and back; none for any other form or a date out of range.
    static std::string FormatUtc(long long unixSeconds);
    static std::optional<long long> ParseUtc(std::string_view text);
};

}  // namespace engine
