#include "screens/UICameraControl.h"

#include <memory>
#include <utility>

#include "framework/EventManager.h"
#include "framework/MainStateEvent.h"

HAM_REGISTER_MACHINE(UICameraControl);

void UICameraControl::GO_WAIT_KICK() {
    m_kickcb = nullptr;
    m_endcb = nullptr;
    SetNextState(ST(S_WAIT_EVENT_KICK));
    GoNextState();
}

void UICameraControl::S_WAIT_EVENT_KICK(bool) {
    if (!m_kickcb) return;  // nothing to do yet
    auto cb = std::exchange(m_kickcb, nullptr);
    cb();
    SetNextState(ST(S_WAIT_EVENT_BUTTON));
    GoNextState();
}

void UICameraControl::S_WAIT_EVENT_BUTTON(bool) {
    if (m_endcb) {
        auto cb = std::exchange(m_endcb, nullptr);
        cb();
        SetNextState(ST(S_WAIT_EVENT_KICK));
        GoNextState();
        return;
    }
    EventManager* q = GetEventManager();
    if (!q) return;
    const auto* ev = dynamic_cast<const MainStateEvent*>(q->CUR.get());
    if (ev && ev->id == MainStateEventId::UI_BUTTON && m_setkey) m_setkey(ev->name);
}
