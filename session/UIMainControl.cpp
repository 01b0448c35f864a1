#include "session/UIMainControl.h"

#include "engine/Engine.h"
#include "engine/PreferenceStore.h"
#include "framework/Debug.h"
#include "framework/MainEventMachine.h"
#include "framework/UIAgreementControl.h"
#include "model/G.h"

HAM_REGISTER_MACHINE(UIMainControl);

void UIMainControl::S_START(bool) {
    if (!HasNextState()) SetNextState(ST(S_END));
    if (HasNextState()) GoNextState();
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
