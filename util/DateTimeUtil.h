#pragma once
// Dates in the key store, day truncation, bounded subtraction and the date texts shown to the
// player.
#include <optional>
#include <string>

#include "util/DateTime.h"
#include "util/TimeSpan.h"

class DateTimeUtil {
public:
    // The stored text form: the date's own clock fields, no conversion, no zone, whole seconds.
    static constexpr const char* StoreFormat = "yyyy-MM-dd HH:mm:ss";

    // Stores the date's text under the key.
    static void PlayerPrefsSet(const std::string& key, const DateTime& t);
    // The date stored under the key, of unspecified kind; the fallback (or the earliest date) when
    // the key is missing or its text is no date.
    static DateTime PlayerPrefsGet(const std::string& key, std::optional<DateTime> fallback = std::nullopt);
    // The date written in the text (the stored form or one of the regional forms DateTime reads),
    // of unspecified kind; the fallback (or the earliest date) for an empty or unreadable text.
    static DateTime Parse(const std::optional<std::string>& text, std::optional<DateTime> fallback = std::nullopt);
    // The text that PlayerPrefsSet stores.
    static std::string ToStoreString(const DateTime& t) { return t.ToString(StoreFormat); }

    // 00:00:00 of the same calendar day, of unspecified kind.
    static DateTime Set0h0m(const DateTime& t);
    // The date minus the span, stopping at the earliest date (and, for a negative span, at the
    // latest one).
    static DateTime Sub(const DateTime& t, const TimeSpan& span);
    // The longer of the two; the second when they are equal.
    static TimeSpan MaxTimeSpan(const TimeSpan& a, const TimeSpan& b) { return a > b ? a : b; }

    // Date and time for display in the current language, without conversion.
    static std::string ToLocalString(const DateTime& t);
    // The date alone for display in the current language, without conversion.
    static std::string ToLocalShortString(const DateTime& t);
};
