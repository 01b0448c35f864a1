#include "model/G.h"

#include "engine/Engine.h"
#include "framework/ErrorDlg.h"
#include "framework/UIManager.h"
#include "model/GP.h"
#include "model/Mission.h"
#include "model/PP.h"
#include "model/SP.h"
#include "model/SettingsSaves.h"
#include "util/EnumUtil.h"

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

CageID G::cage_id() {
    const auto name = SettingsSaves::CAGENAME();
    return name ? EnumUtil::TryParse(*name, CageID::a) : CageID::a;
}

void G::set_cage_id(CageID id) { SettingsSaves::set_CAGENAME(EnumUtil::ToString(id)); }

PP* G::pp() { return PP::current; }

engine::Camera* G::ui_cam() { return UIManager::V ? UIManager::V->m_camera.get() : nullptr; }

PlayMode G::play_mode() { return SettingsSaves::PLAYMODE(); }

void G::set_play_mode(PlayMode m) { SettingsSaves::set_PLAYMODE(m); }

GP& G::gp() {
    static GP instance;
    return instance;
}

SP& G::sp() {
    static SP instance;
    return instance;
}

Mission& G::mission() {
    static Mission instance;
    return instance;
}
