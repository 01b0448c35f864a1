/*
 * Runs the game clock on UTC from the device, with a stored offset that turns it into local time
 * and back, and a stored stamp from which time away is measured. UpdateTimeStamp moves the stamp
 * to now, SetLeaveTime moves it back so that GetLeaveTime reads about the given seconds, and Reset
 * renews stamp and offset together. Shift keeps the offset arithmetic inside the calendar's range.
 */
#include "model/GameTime.h"

#include <cmath>
#include <limits>

#include "debug/DebugSave.h"
#include "model/SettingsSaves.h"

DateTime GameTime::now() { return DateTime::SpecifyKind(DateTime::UtcNow(), DateTimeKind::Utc); }

DateTime GameTime::Shift(const DateTime& t, const TimeSpan& by) {
    try {
        return t + by;
    } catch (const std::exception&) {
        // A stored offset can push the calendar's first or last day off its end.
        return by.Ticks() < 0 ? DateTime::SpecifyKind(DateTime::MinValue(), t.Kind())
                              : DateTime::SpecifyKind(DateTime::MaxValue(), t.Kind());
    }
}

DateTime GameTime::localnow() { return Shift(now(), timezone()); }

DateTime GameTime::GetLocal(const DateTime& utc) { return Shift(utc, timezone()); }

DateTime GameTime::GetGMT(const DateTime& local) {
    const TimeSpan tz = timezone();
    // The smallest long long has no positive counterpart, so negating it below would overflow; the
    // calendar's end is the answer for so large a shift.
    if (tz.Ticks() == std::numeric_limits<long long>::min()) return DateTime::SpecifyKind(DateTime::MaxValue(), local.Kind());
    return Shift(local, TimeSpan::FromTicks(-tz.Ticks()));
}

TimeSpan GameTime::timezone() { return SettingsSaves::GAMETIMETIMEZONE(); }

void GameTime::set_timezone(const TimeSpan& v) { SettingsSaves::set_GAMETIMETIMEZONE(v); }

TimeSpan GameTime::debugspan() { return DebugSave::DEBUGSPAN(); }

void GameTime::set_debugspan(const TimeSpan& v) { DebugSave::set_DEBUGSPAN(v); }

void GameTime::Reset() {
    SettingsSaves::set_GAMETIMEINITDATE(now());
    SettingsSaves::set_LATESTTIMESTAMP(now());
    set_debugspan(TimeSpan::Zero());
    const DateTime utc = DateTime::UtcNow();
    // One instant is read on both clocks, so their difference is the device's offset: 12:00 UTC
    // shown as 21:00 stores nine hours. It stays fixed until set again.
    const DateTime local = utc.ToLocalTime();
    set_timezone(TimeSpan::FromTicks(local.Ticks() - utc.Ticks()));
}

void GameTime::UpdateTimeStamp() { SettingsSaves::set_LATESTTIMESTAMP(now()); }

float GameTime::GetLeaveTime() {
    const DateTime stamp = SettingsSaves::LATESTTIMESTAMP();
    // The minimum date means no stamp; without this check the time away would run from the
    // calendar's start.
    if (stamp == DateTime::MinValue()) return 0.0f;
    const TimeSpan span = now() - stamp;
    // The device clock went back: no time away rather than a negative one.
    if (span.Ticks() < 0) return 0.0f;
    return static_cast<float>(span.TotalSeconds());
}

void GameTime::SetLeaveTime(float seconds) {
    const DateTime n = now();
    if (!std::isfinite(seconds)) {
        // NaN fails the comparison and is stored as now, like minus infinity; plus infinity gets
        // the earliest usable stamp.
        SettingsSaves::set_LATESTTIMESTAMP(seconds > 0 ? DateTime(TimeSpan::TicksPerSecond, DateTimeKind::Utc) : n);
        return;
    }
    // Ticks before the calendar's start cannot be stored: its first second stands in (the very
    // first instant would read as no stamp at all).
    const double limit = static_cast<double>(n.Ticks()) / TimeSpan::TicksPerSecond - 1.0;
    // Checking before the conversion to ticks also keeps a huge float from overflowing the long
    // long.
    if (seconds >= limit) {
        SettingsSaves::set_LATESTTIMESTAMP(DateTime(TimeSpan::TicksPerSecond, DateTimeKind::Utc));
        return;
    }
    SettingsSaves::set_LATESTTIMESTAMP(Shift(n, TimeSpan::FromTicks(-static_cast<long long>(
                                                    static_cast<double>(seconds) * TimeSpan::TicksPerSecond))));
}

int GameTime::StayingDays(const DateTime& start) {
    const DateTime startDay = GetLocal(start).Date();
    const DateTime n = now();
    const DateTime today = DateTime::SpecifyKind(n, DateTimeKind::Utc).ToLocalTime().Date();
    const double days = static_cast<double>(today.Ticks() - startDay.Ticks()) / TimeSpan::TicksPerDay;
    const float up = std::ceil(static_cast<float>(days));
    // A start today or later gives 1, and yesterday gives 1 + 1 = 2.
    return up > 0.0f ? static_cast<int>(up) + 1 : 1;
}

DateTime GameTime::GetLocalTodayMidinight() {
    // The date belongs to the stored offset, which need not match the device's zone, so it is
    // marked as neither UTC nor local.
    return DateTime::SpecifyKind(localnow().Date(), DateTimeKind::Unspecified);
}

// With a stored offset of +9 hours, midnight on the 5th becomes 15:00 UTC on the 4th.
DateTime GameTime::GetLocalTodayMidnight_by_GMT() { return GetGMT(GetLocalTodayMidinight()); }
