#include "services/FirebaseAnalytics.h"

#include <charconv>
#include <cmath>

#include "framework/Debug.h"
#include "model/G.h"
#include "model/GameTime.h"
#include "model/PP.h"

namespace {

std::string ReplaceAll(std::string s, const std::string& from, const std::string& to) {
    size_t pos = 0;
    while ((pos = s.find(from, pos)) != std::string::npos) {
        s.replace(pos, from.size(), to);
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
    if (!std::isfinite(v)) return v != v ? "NaN" : (v > 0 ? "Infinity" : "-Infinity");
    char buf[400];
    const auto r = std::to_chars(buf, buf + sizeof(buf), v, std::chars_format::fixed);
    return r.ec == std::errc() ? std::string(buf, r.ptr) : std::string("0");
}

void FirebaseAnalytics::Write(const std::string& line) {
    Debug::Log(line);
    s_lines.push_back(line);
    while (s_lines.size() > kKeptLines) s_lines.pop_front();
}

void FirebaseAnalytics::LogUiEvent(const std::string& event) noexcept {
    try {
        std::string s = "ui_event__" + G::current_ui().value_or("") + event;
        s = ReplaceAll(s, "Control", "_");
        s = ReplaceAll(s, "Button_", "");
        Debug::Log(s);
        s_last = s;
    } catch (...) {
        // Analytics never disturbs the game.
    }
}

void FirebaseAnalytics::LeaveHours() noexcept {
    try {
        const double seconds = GameTime::GetLeaveTime();
        if (seconds < 60.0) return;
        Write(std::string(kPrefix) + "leavehours:" + Number(seconds / kSecondsPerHour) +
              ",leavedays:" + Number(seconds / kSecondsPerDay));
    } catch (...) {
    }
}

void FirebaseAnalytics::PurchaseItem(const std::string& id) noexcept {
    try {
        Write("__fbanalytics__=purchase_item,id:" + id);
    } catch (...) {
    }
}

void FirebaseAnalytics::CustomEvent(const std::string& name) noexcept {
    try {
        Write("custom_event:" + name);
    } catch (...) {
    }
}

void FirebaseAnalytics::Gameover() noexcept {
    try {
        Write(std::string(kPrefixBlank) + "gameover");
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
        Write(std::string(kPrefix) + "grow_to_adult" + ",days:" + Number(DaysSince(G::pp()->cur_koham_childdate())));
    } catch (...) {
    }
}

void FirebaseAnalytics::LevelUp(int level) noexcept { s_lastLevel = level; }
