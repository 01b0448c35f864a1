/*
 * Builds the analytics lines and sends them through Keep, which logs each one, holds it in a
 * bounded queue and appends it to the analytics file. Screen events go to one queue, game hooks
 * and custom events to another, so frequent taps cannot push out the game's lines. PurchaseItem
 * and LevelUp only remember their last value. The hooks are noexcept and swallow exceptions,
 * because one that escaped would end the program.
 */
#include "services/FirebaseAnalytics.h"

#include <charconv>
#include <cmath>

#include "framework/Debug.h"
#include "model/G.h"
#include "model/GameTime.h"
#include "model/PP.h"
#include "services/AnalyticsLog.h"

namespace {

std::string ReplaceAll(std::string s, const std::string& from, const std::string& to) {
    size_t pos = 0;
    while ((pos = s.find(from, pos)) != std::string::npos) {
        s.replace(pos, from.size(), to);
        // Steps past the inserted text, so a replacement that contains the searched text is not
        // replaced again. The searched text must not be empty, since that matches at every
        // position.
        pos += to.size();
    }
    return s;
}

constexpr const char* kPrefix = "__fbanalytics__=";
constexpr const char* kPrefixBlank = "__fbanalytics__ =";
constexpr double kSecondsPerHour = 3600.0;
constexpr double kSecondsPerDay = 86400.0;

// Days from the stamp to now, with fractions.
double DaysSince(const DateTime& t) { return (GameTime::now() - t).TotalDays(); }

} // namespace

std::string FirebaseAnalytics::Number(double v) {
    // A NaN is the only value unequal to itself.
    if (!std::isfinite(v)) return v != v ? "NaN" : (v > 0 ? "Infinity" : "-Infinity");
    // In fixed form the largest double has 309 digits, and the tiniest ones need somewhat over 320
    // characters for their leading zeros, so 400 is enough for both.
    char buf[400];
    const auto r = std::to_chars(buf, buf + sizeof(buf), v, std::chars_format::fixed);
    return r.ec == std::errc() ? std::string(buf, r.ptr) : std::string("0");
}

void FirebaseAnalytics::Keep(std::deque<std::string>& lines, const std::string& line, bool event) {
    Debug::Log(line);
    lines.push_back(line);
    while (lines.size() > kKeptLines) lines.pop_front();
    // The file also receives the lines that the queue drops later.
    AnalyticsLog::Append(event ? AnalyticsLog::Kind::event : AnalyticsLog::Kind::hook, line);
}

void FirebaseAnalytics::Write(const std::string& line) { Keep(s_lines, line); }

void FirebaseAnalytics::WriteUi(const std::string& line) { Keep(s_uiLines, line); }

void FirebaseAnalytics::LogUiEvent(const std::string& event) noexcept {
    try {
        std::string s = "ui_event__" + G::current_ui().value_or("") + event;
        // With "HomeControl" as the current UI and "Button_Play" as the event, the text becomes
        // "ui_event__Home_Button_Play" here and "ui_event__Home_Play" after the next step.
        s = ReplaceAll(s, "Control", "_");
        s = ReplaceAll(s, "Button_", "");
        WriteUi(kPrefix + s);
        // Compared after the first write, so a repeated event still leaves its line and only the
        // second one is left out.
        if (s == s_last) return;
        s_last = s;
        WriteUi("__fbanalytics: emmited!");
    } catch (...) {
        // Analytics never disturbs the game.
    }
}

void FirebaseAnalytics::LeaveHours() noexcept {
    try {
        const double seconds = GameTime::GetLeaveTime();
        // An absence of 5400 seconds is written as 1.5 hours and 0.0625 days.
        if (seconds < 60.0) return;
        Write(std::string(kPrefix) + "leavehours:" + Number(seconds / kSecondsPerHour) +
              ",leavedays:" + Number(seconds / kSecondsPerDay));
    } catch (...) {
    }
}

void FirebaseAnalytics::Blank(const std::string& text) noexcept {
    try {
        Write(kPrefixBlank + text);
    } catch (...) {
    }
}

void FirebaseAnalytics::Gameover() noexcept { Blank("gameover"); }

void FirebaseAnalytics::AddFrined() noexcept {
    try {
        // An absent list writes nothing, whereas an empty one is reported with listcount=0.
        if (!G::friend_list) return;
        Write(std::string(kPrefixBlank) + "add_friend" + ",listcount=" + std::to_string(G::friend_list->size()));
    } catch (...) {
    }
}

void FirebaseAnalytics::MatingTry() noexcept { Blank("mating_try"); }

void FirebaseAnalytics::MatingResult(const std::string& result) noexcept { Blank("mating_result,result=" + result); }

void FirebaseAnalytics::AdError_Banner() noexcept { Blank("aderror_banner"); }

void FirebaseAnalytics::AdError_Interstatial() noexcept { Blank("aderror_interstatial"); }

void FirebaseAnalytics::AdError_Reward() noexcept { Blank("aderror_reward"); }

void FirebaseAnalytics::PurchaseItem(const std::string& id) noexcept {
    try {
        // Copying the string can allocate and so throw, hence the try even for this one
        // assignment.
        s_lastPurchase = id;
    } catch (...) {
    }
}

void FirebaseAnalytics::CustomEvent(const std::string& name) noexcept {
    try {
        // Passing true files the line as "event" in the analytics log; the name goes in without a
        // prefix.
        Keep(s_lines, name, true);
    } catch (...) {
    }
}

void FirebaseAnalytics::GrowChild() noexcept {
    try {
        const PP& pp = *G::pp();
        Write(std::string(kPrefix) + "grow_to_child" + ",skin:" + pp.cur_koham_skin() +
              ",days=" + Number(DaysSince(pp.cur_koham_date())));
    } catch (...) {
    }
}

void FirebaseAnalytics::GrowAdult() noexcept {
    try {
        GrowAdult(G::pp()->cur_koham_childdate());
    } catch (...) {
    }
}

void FirebaseAnalytics::GrowAdult(const DateTime& childdate) noexcept {
    try {
        Write(std::string(kPrefix) + "grow_to_adult" + ",days:" + Number(DaysSince(childdate)));
    } catch (...) {
    }
}

// Storing an int in the optional cannot throw, so no try is needed.
void FirebaseAnalytics::LevelUp(int level) noexcept { s_lastLevel = level; }
