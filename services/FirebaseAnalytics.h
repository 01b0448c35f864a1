#pragma once
// The analytics hooks: each builds a one-line event text and writes it as a silent log line; no
// event leaves the device and no hook has any other effect. The lines written are also kept
// (the last ones, oldest first) so that the debug log and the tests can read them, and appended
// to the data folder's analytics log (AnalyticsLog) with the custom events.
#include <deque>
#include <optional>
#include <string>

#include "util/DateTime.h"

class FirebaseAnalytics {
public:
    // The start-up hook of the boot scene; there is no service to connect to.
    static void init() noexcept {}
    // Forms "ui_event__" + current UI name + event, with every "Control" replaced by "_" and
    // every "Button_" removed; writes "__fbanalytics__=" + that text and, when the text differs
    // from the last one reported as new, keeps it and writes "__fbanalytics: emmited!".
    static void LogUiEvent(const std::string& event) noexcept;
    static const std::string& last_event() { return s_last; }
    // The screen-event lines, kept apart from the game hooks' lines below.
    static const std::deque<std::string>& ui_lines() { return s_uiLines; }

    // "__fbanalytics__=leavehours:" + hours away + ",leavedays:" + days away (the time since the
    // latest time stamp); nothing when that is under one minute.
    static void LeaveHours() noexcept;
    // "__fbanalytics__ =gameover".
    static void Gameover() noexcept;
    // "__fbanalytics__=grow_to_child,skin:" + the child's coat + ",days=" + days since its birth.
    static void GrowChild() noexcept;
    // "__fbanalytics__=grow_to_adult,days:" + days since the child stage began.
    static void GrowAdult() noexcept;
    // The same for a child stage that began at childdate (the ceremony clears the stage's date).
    static void GrowAdult(const DateTime& childdate) noexcept;
    // "__fbanalytics__ =add_friend,listcount=" + the friend list's entries; nothing without a list.
    static void AddFrined() noexcept;
    // "__fbanalytics__ =mating_try".
    static void MatingTry() noexcept;
    // "__fbanalytics__ =mating_result,result=" + result ("success" or "faild").
    static void MatingResult(const std::string& result) noexcept;
    // "__fbanalytics__ =aderror_banner", "…=aderror_interstatial", "…=aderror_reward".
    static void AdError_Banner() noexcept;
    static void AdError_Interstatial() noexcept;
    static void AdError_Reward() noexcept;
    // The hook of a purchase in the shops: writes nothing; the item id is kept.
    static void PurchaseItem(const std::string& id) noexcept;
    static const std::optional<std::string>& last_purchase() { return s_lastPurchase; }
    // The analytics service's custom event (the shops send "buy_" + the item id): written as a
    // silent log line, the event's name alone, and kept among the lines.
    static void CustomEvent(const std::string& name) noexcept;

    // Writes nothing; the level of the last call is kept.
    static void LevelUp(int level) noexcept;
    static std::optional<int> last_level() { return s_lastLevel; }

    // The event lines written by the hooks above, oldest first, at most kKeptLines.
    static constexpr size_t kKeptLines = 64;
    static const std::deque<std::string>& lines() { return s_lines; }
    static void ClearLines() {
        s_lines.clear();
        s_uiLines.clear();
        s_last.clear();
        s_lastLevel.reset();
        s_lastPurchase.reset();
    }

    // Total hours or days of a span of seconds in the shortest decimal form that reads back as
    // the same number ("0.5", "24", "1.0416666666666667").
    static std::string Number(double v);

private:
    static void Write(const std::string& line);
    static void WriteUi(const std::string& line);
    // Writes "__fbanalytics__ =" + text.
    static void Blank(const std::string& text) noexcept;
    // Writes the line, keeps it among the lines and appends it to the analytics log (as a custom
    // event when event is true).
    static void Keep(std::deque<std::string>& lines, const std::string& line, bool event = false);

    static inline std::string s_last;
    static inline std::deque<std::string> s_lines;
    static inline std::deque<std::string> s_uiLines;
    static inline std::optional<int> s_lastLevel;
    static inline std::optional<std::string> s_lastPurchase;
};
