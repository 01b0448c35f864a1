/*
 * Carries dates to and from the key store as text, and cuts, shifts and formats them. Storing
 * drops the kind and the fraction of a second, so a date read back may differ from the one saved.
 * Reading goes through Parse, where absent, empty and unreadable text all end in the same
 * fallback.
 */
#include "util/DateTimeUtil.h"

#include "model/G.h"
#include "model/PlayerPrefsUtil.h"

void DateTimeUtil::PlayerPrefsSet(const std::string& key, const DateTime& t) {
    PlayerPrefsUtil::SetString(key, ToStoreString(t));
}

DateTime DateTimeUtil::PlayerPrefsGet(const std::string& key, std::optional<DateTime> fallback) {
    return Parse(PlayerPrefsUtil::GetString(key), fallback);
}

DateTime DateTimeUtil::Parse(const std::optional<std::string>& text, std::optional<DateTime> fallback) {
    const DateTime otherwise = fallback.value_or(DateTime::MinValue());
    if (!text || text->empty()) return otherwise;
    return DateTime::TryParse(*text, DateTimeKind::Unspecified).value_or(otherwise);
}

DateTime DateTimeUtil::Set0h0m(const DateTime& t) { return DateTime::SpecifyKind(t.Date(), DateTimeKind::Unspecified); }

DateTime DateTimeUtil::Sub(const DateTime& t, const TimeSpan& span) {
    // The earliest date means "no date", so it stays put even for a negative span.
    if (t.Ticks() == DateTime::MinTicks) return DateTime::MinValue();
    if (span.Ticks() >= 0) {
        // Comparing first matters because a subtraction that leaves the range throws.
        if (t.Ticks() - DateTime::MinTicks < span.Ticks()) return DateTime::MinValue();
        return t - span;
    }
    // A negative span moves forward; the room left is checked before negating it.
    if (span.Ticks() < t.Ticks() - DateTime::MaxTicks) return DateTime::SpecifyKind(DateTime::MaxValue(), t.Kind());
    return t.AddTicks(-span.Ticks());
}

std::string DateTimeUtil::ToLocalString(const DateTime& t) {
    return t.ToString(G::language() == Lang::JP ? "yyyy/M/d HH:mm" : "M/d/yyyy HH:mm");
}

std::string DateTimeUtil::ToLocalShortString(const DateTime& t) {
    return t.ToString(G::language() == Lang::JP ? "yy/M/d" : "M/d/yy");
}
