#include "model/G.h"

#include "engine/Engine.h"
#include "framework/ErrorDlg.h"

std::optional<std::string> G::current_ui() {
    if (s_current_ui.empty()) return std::nullopt;
    return s_current_ui.back();
}

void G::Error(const std::string& s) {
    if (s.find("Screen position out of view") != std::string::npos) return;
    if (ErrorDlg::V) {
        ErrorDlg::V->SetError(s);
        return;
    }
    // No dialog yet (or any more): keep the line in the engine's log rather than lose it.
    if (engine::Engine::HasCurrent()) engine::Engine::Current().log().Error(s);
}
