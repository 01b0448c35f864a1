#include "session/UIMainControl.h"

#include "engine/Engine.h"
#include "engine/PreferenceStore.h"
#include "framework/Debug.h"
#include "framework/MainEventMachine.h"
#include "framework/UIAgreementControl.h"
#include "framework/UICmnEventMachine.h"
#include "framework/UIUtil.h"
#include "framework/UIWindowInterface.h"
#include "model/G.h"
#include "session/SplashScreenControl.h"

HAM_REGISTER_MACHINE(UIMainControl);

void UIMainControl::S_START(bool) {
    if (G::play_mode() == PlayMode::PLAY) SetNextState(ST(S_CREATE_NOTICE_SCREENS));
    if (!HasNextState()) SetNextState(ST(S_END));
    if (HasNextState()) GoNextState();
}

void UIMainControl::S_CREATE_NOTICE_SCREENS(bool bFirst) {
    if (bFirst) {
        const char* screens[] = {"UIMsgwinControl", "UI2BtnwinControl", "UIHomeControl", "UIUpdateShowControl"};
        m_notice_screens_left = 0;
        for (const char* name : screens) {
            UICmnEventMachine* host = UIUtil::Create(name, [this] { --m_notice_screens_left; });
            if (!host) continue;
            ++m_notice_screens_left;
            host->Kick();
        }
    }
    if (m_notice_screens_left > 0) return;  // still building
    if (auto* splash = SplashScreenControl::V) {
        splash->m_bOnOff = false;
        splash->m_reqcb = [] {};
    }
    SetNextState(ST(S_CHEC_UPDATESHOW));
    GoNextState();
}

void UIMainControl::S_CHEC_UPDATESHOW(bool) {
    SetNextState(updateshow_need() ? ST(S_UPDATE_SHOW) : ST(S_END));
    GoNextState();
}

void UIMainControl::S_UPDATE_SHOW(bool bFirst) {
    if (bFirst) updateshow_start();
    if (!m_updateshow_done) return;  // the notice is open
    SetNextState(ST(S_END));
    GoNextState();
}

void UIMainControl::updateshow_start() {
    m_updateshow_done = false;
    auto* screen = dynamic_cast<UIKickInterface*>(MainEventMachine::GetStateManager("UIUpdateShowControl"));
    if (!screen) {
        Debug::LogError("UIUpdateShowControl not found");
        m_updateshow_done = true;
        return;
    }
    screen->m_kickcb = [this](const std::string&) { m_updateshow_done = true; };
}

void UIMainControl::S_END(bool) {
    if (HasNextState()) GoNextState();
}

void UIMainControl::uiagr_show_start() {
    auto* w = dynamic_cast<UIAgreementControl*>(MainEventMachine::GetStateManager(UIAgreementControl::ClassName));
    if (!w) {
        Debug::LogError("UIAgreementControl not found");
        return;
    }
    w->m_kickcb = [this](const std::string&) { m_bAgreement_done = true; };
}

bool UIMainControl::updateshow_need_fetch() const {
    const std::string stored = engine::Engine::Current().prefs().GetString(updateshow_key, "");
    return stored != G::releaseVersion.value_or("");
}

bool UIMainControl::updateshow_need() {
    const bool need = updateshow_need_fetch();
    engine::Engine::Current().prefs().SetString(updateshow_key, G::releaseVersion.value_or(""));
    return need;
}

void UIMainControl::ForceUpdate() {
    if (StateManager* sm = MainEventMachine::GetStateManager("UIMainControl")) sm->update();
}
