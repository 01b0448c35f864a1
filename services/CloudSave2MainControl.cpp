#include "services/CloudSave2MainControl.h"

#include <string>
#include <utility>

#include "data/TID.h"
#include "data/TP.h"
#include "engine/Object.h"
#include "framework/UIUtil.h"

CloudSave2MainControl::~CloudSave2MainControl() {
    if (V == this) V = nullptr;
}

void CloudSave2MainControl::Start() {
    V = this;
    m_reqcb = nullptr;
}

void CloudSave2MainControl::Update() {
    if (m_asking) return;  // the player answers the question
    if (!m_gate.Due(static_cast<bool>(m_reqcb))) return;
    if (m_mode == MODE_TUTO_RESTORE && m_answer == ERR_NONE) {
        AskTutoRestore();
        return;
    }
    Answer(m_answer);
}

void CloudSave2MainControl::AskTutoRestore() {
    m_asking = true;
    engine::Ref<CloudSave2MainControl> self(this);
    UIUtil::Show2btnwin(TP::Get(TID::cs2_tsttutomsg), std::nullopt, std::nullopt, [self](const std::string& name) {
        CloudSave2MainControl* me = self.get();
        if (!me) return;
        if (name != "Button_YES") {
            me->Answer(ERR_DECLINED);
            return;
        }
        UIUtil::ShowMsgwin(TP::Get(TID::cs2_rstrfail), [self] {
            if (CloudSave2MainControl* again = self.get()) again->Answer(ERR_FAILED);
        });
    });
}

void CloudSave2MainControl::Answer(int err) {
    m_asking = false;
    m_err = err;
    m_mode = MODE_NONE;
    auto cb = std::exchange(m_reqcb, nullptr);
    if (cb) cb();
}
