#pragma once
// The analytics hooks: each builds a one-line event text and writes it as a silent log line; no
// event leaves the device and no hook has any other effect. The lines written are also kept
// (the last ones, oldest first) so that the debug log and the tests can read them.
#include <deque>
#include <optional>
#include <string>

class FirebaseAnalytics {
public:
    // The start-up hook of the boot scene; there is no service to connect to.
    static void init() noexcept {}
    // Forms "ui_event__" + current UI name + event, with every "Control" replaced by "_" and
    // every "Button_" removed; writes it as a silent log line and keeps it. Never fails.
    static void LogUiEvent(const std::string& event) noexcept;
    static const std::string& last_event() { return s_last; }

    // "__fbanalytics__=leavehours:" + hours away + ",leavedays:" + days away (the time since the
    // latest time stamp); nothing when that is under one minute.
    static void LeaveHours() noexcept;
    // "__fbanalytics__ =gameover".
    static void Gameover() noexcept;
    // "__fbanalytics__=grow_to_child,skin:" + the child's coat + ",days=" + days since its birth.
    static void GrowChild() noexcept;
    // "__fbanalytics__=grow_to_adult,days:" + days since the child stage began.
    static void GrowAdult() noexcept;
    // The purchase hook of both shops: "__fbanalytics__=purchase_item,id:" + the product id.
    static void PurchaseItem(const std::string& id) noexcept;
    // An analytics custom event by name ("buy_" + product id from the shops), kept as the line
    // "custom_event:" + name.
    static void CustomEvent(const std::string& name) noexcept;
    // Writes nothing; the level of the last call is kept.
    static void LevelUp(int level) noexcept;
    static std::optional<int> last_level() { return s_lastLevel; }

    // The event lines written by the hooks above, oldest first, at most kKeptLines.
    static constexpr size_t kKeptLines = 64;
    static const std::deque<std::string>& lines() { return s_lines; }
    static void ClearLines() {
        s_lines.clear();
        s_lastLevel.reset();
    }

    // Total hours or days of a span of seconds in the shortest decimal form that reads back as
    // the same number ("0.5", "24", "1.0416666666666667").
    static std::string Number(double v);

private:
    static void Write(const std::string& line);

    static inline std::string s_last;
    static inline std::deque<std::string> s_lines;
    static inline std::optional<int> s_lastLevel;
};
