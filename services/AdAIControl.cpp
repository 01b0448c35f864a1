#include "services/AdAIControl.h"

#include "framework/MainEventMachine.h"
#include "framework/UIWindowInterface.h"
#include "session/UIMainControl.h"

void AdAIControl::Update() {
    if (m_offerOpen) {
        if (!m_offerClosed) return;  // the offer window is open
        m_offerOpen = false;
        Answer();
        return;
    }
    if (!m_gate.Due(static_cast<bool>(m_reqcb))) return;
    if (m_mode == Mode::show && OpenOffer()) return;
    Answer();
}

bool AdAIControl::OpenOffer() {
    const UIMainControl* flow = dynamic_cast<UIMainControl*>(MainEventMachine::GetStateManager("UIMainControl"));
    const bool lucky = flow && flow->m_mail_id == UIMainControl::MAILID::lucky;
    const char* cls = lucky ? UIMainControl::UI_ADWIN2_CONTROL : UIMainControl::UI_ADWIN_CONTROL;
    auto* win = dynamic_cast<UIKickInterface*>(MainEventMachine::GetStateManager(cls));
    if (!win) return false;
    m_offerOpen = true;
    m_offerClosed = false;
    engine::Ref<AdAIControl> self(this);
    win->m_kickcb = ([self](const std::string&) {
        if (AdAIControl* a = self.get()) a->m_offerClosed = true;
    });
    return true;
}

void AdAIControl::Answer() {
    if (m_mode == Mode::show)
        ++m_show_count;
    else
        ++m_check_count;
    m_mode = Mode::none;
    auto cb = std::move(m_reqcb);
    m_reqcb = nullptr;
    if (cb) cb();
}
