#pragma once
// The game clock: every stored time stamp is universal time from GameTime::now. Game-local time
// is universal time plus an offset captured from the device when a hamster is adopted and kept
// with the save data, so a later change of the device's zone does not move the game's day.
#include "util/DateTime.h"
#include "util/TimeSpan.h"

class GameTime {
public:
    // The current universal time of the system clock.
    static DateTime now();
    // now + timezone.
    static DateTime localnow();
    // The same instant in game-local time; clamped to the calendar's ends.
    static DateTime GetLocal(const DateTime& utc);
    // The game-local instant back in universal time; clamped to the calendar's ends.
    static DateTime GetGMT(const DateTime& local);

    // Offset of game-local time from universal time (SettingsSaves::GAMETIMETIMEZONE).
    static TimeSpan timezone();
    static void set_timezone(const TimeSpan& v);

    static void Init() { Reset(); }
    // Starts the clock of a new hamster: initial date and time stamp now, no debug span, and the
    // device's current offset as the game's offset.
    static void Reset();
    // Stores now as the latest time stamp.
    static void UpdateTimeStamp();
    // Seconds since the latest time stamp; 0 when none is stored or it lies in the future.
    static float GetLeaveTime();
    // Stores now minus the seconds as the latest time stamp, so the time away reads as given.
    static void SetLeaveTime(float seconds);
    // Calendar days from the start (universal) to today, counting the start day as 1; at least 1.
    static int StayingDays(const DateTime& start);
    // Game-local midnight of today, without a time-zone kind.
    static DateTime GetLocalTodayMidinight();
    // The universal instant at which the current game-local day began.
    static DateTime GetLocalTodayMidnight_by_GMT();
    // The leave logic's debug step calls this; the clock itself never moves.
    static void AddHours(float) {}

    // Hours that debug tools add for testing, kept as DebugSave::DEBUGSPAN; the clock never adds
    // it itself.
    static TimeSpan debugspan();
    static void set_debugspan(const TimeSpan& v);

private:
    static DateTime Shift(const DateTime& t, const TimeSpan& by);
};
