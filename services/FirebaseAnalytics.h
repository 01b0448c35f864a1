#pragma once
// The analytics hook for UI events.
#include <string>

class FirebaseAnalytics {
public:
    // The start-up hook of the boot scene; there is no service to connect to.
    static void init() noexcept {}
    // Forms "ui_event__" + current UI name + event, with every "Control" replaced by "_" and
    // every "Button_" removed; writes it as a silent log line and keeps it. Never fails.
    static void LogUiEvent(const std::string& event) noexcept;
    static const std::string& last_event() { return s_last; }

private:
    static inline std::string s_last;
};
