#include "services/FirebaseAnalytics.h"

#include "framework/Debug.h"
#include "model/G.h"

namespace {

std::string ReplaceAll(std::string s, const std::string& from, const std::string& to) {
    size_t pos = 0;
    while ((pos = s.find(from, pos)) != std::string::npos) {
        s.replace(pos, from.size(), to);
        pos += to.size();
    }
    return s;
}

} // namespace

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
