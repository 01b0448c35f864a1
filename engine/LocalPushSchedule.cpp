/*
 * Converts the notice schedule to and from JSON text, with due times written as UTC date strings.
 * Read gives none when the document as a whole has the wrong shape, but skips a single malformed
 * notice and keeps the rest. ParseUtc checks every field before the date arithmetic runs, so the
 * helpers can rely on valid months and days.
 */
#include "engine/LocalPushSchedule.h"

#include <charconv>
#include <climits>
#include <ctime>

#include <nlohmann/json.hpp>

namespace engine {

namespace {

// Days from 1970-01-01 to a proleptic Gregorian date (Howard Hinnant's civil algorithm).
long long DaysFromCivil(long long y, unsigned m, unsigned d) {
    // The year is counted from March, so January and February belong to the year before and the
    // leap day comes last.
    y -= m <= 2;
    const long long era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    // For 1970-01-01, y is now 1969, era 4 and yoe 369. doy is 1532 / 5 = 306 and doe is 134685 +
    // 92 - 3 + 306 = 135080. The result is 584388 + 135080 - 719468 = 0.
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<long long>(doe) - 719468;
}

bool Digits(std::string_view s, size_t at, size_t n, int& out) {
    if (at + n > s.size()) return false;
    // from_chars alone would accept a minus sign or stop early at a letter, so each character is
    // checked first.
    for (size_t i = at; i < at + n; ++i)
        if (s[i] < '0' || s[i] > '9') return false;
    return std::from_chars(s.data() + at, s.data() + at + n, out).ec == std::errc{};
}

int DaysInMonth(int y, int m) {
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // 2000 is a leap year by the 400 rule, while 2100 is not. The month must be 1 to 12, as it
    // indexes the table.
    const bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
    return m == 2 && leap ? 29 : kDays[m - 1];
}

}  // namespace

std::string LocalPushSchedule::FormatUtc(long long unixSeconds) {
    const std::time_t t = static_cast<std::time_t>(unixSeconds);
    std::tm tm{};
    if (!gmtime_r(&t, &tm)) return "";
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y-%m-%dT%H:%M:%SZ", &tm);
    return buf;
}

std::optional<long long> LocalPushSchedule::ParseUtc(std::string_view s) {
    // YYYY-MM-DDTHH:MM:SSZ, nothing else.
    if (s.size() != 20 || s[4] != '-' || s[7] != '-' || s[10] != 'T' || s[13] != ':' || s[16] != ':' || s[19] != 'Z')
        return std::nullopt;
    int y, mo, d, h, mi, se;
    if (!Digits(s, 0, 4, y) || !Digits(s, 5, 2, mo) || !Digits(s, 8, 2, d) || !Digits(s, 11, 2, h) ||
        !Digits(s, 14, 2, mi) || !Digits(s, 17, 2, se))
        return std::nullopt;
    // The month is tested before DaysInMonth is called with it, and the order of the conditions
    // matters for that.
    if (y < 1970 || mo < 1 || mo > 12 || d < 1 || d > DaysInMonth(y, mo) || h > 23 || mi > 59 || se > 59)
        return std::nullopt;
    // 1970-01-02T01:00:00Z gives 1 * 86400 + 3600 = 90000.
    return DaysFromCivil(y, static_cast<unsigned>(mo), static_cast<unsigned>(d)) * 86400 + h * 3600 + mi * 60 + se;
}

std::optional<LocalPushSchedule::Notices> LocalPushSchedule::Read(std::string_view text) {
    // With exceptions turned off, a syntax error yields a discarded value instead of a throw.
    const nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) return std::nullopt;
    const auto list = doc.find("notices");
    if (list == doc.end() || !list->is_array()) return std::nullopt;
    Notices out;
    for (const nlohmann::json& e : *list) {
        if (!e.is_object()) continue;
        const auto code = e.find("code"), message = e.find("message"), title = e.find("title"),
                   seconds = e.find("seconds"), due = e.find("due_utc");
        if (code == e.end() || !code->is_number_integer() || message == e.end() || !message->is_string() ||
            title == e.end() || !title->is_string() || seconds == e.end() || !seconds->is_number_integer() ||
            due == e.end() || !due->is_string())
            continue;
        const long long c = code->get<long long>(), s = seconds->get<long long>();
        // Checked in the wide type, before the casts to int could change the value.
        if (c < INT_MIN || c > INT_MAX || s < INT_MIN || s > INT_MAX) continue;
        const auto dueUnix = ParseUtc(due->get<std::string>());
        if (!dueUnix) continue;
        // When a code appears twice, the later entry wins.
        out[static_cast<int>(c)] = {message->get<std::string>(), title->get<std::string>(), static_cast<int>(s), *dueUnix};
    }
    return out;
}

std::string LocalPushSchedule::Write(const Notices& notices) {
    nlohmann::json list = nlohmann::json::array();
    // The map is ordered, so notices are written by ascending code and equal schedules give equal
    // text.
    for (const auto& [code, n] : notices)
        list.push_back({{"code", code},
                        {"message", n.message},
                        {"title", n.title},
                        {"seconds", n.afterSeconds},
                        {"due_utc", FormatUtc(n.dueUnix)}});
    // Texts that are no UTF-8 are written with replacement characters rather than refused.
    return nlohmann::json{{"notices", list}}.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
}

}  // namespace engine
