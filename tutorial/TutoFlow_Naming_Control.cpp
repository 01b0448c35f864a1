/*
 * Takes one name per request: shows the naming panel, empties its field, fades in, waits for text
 * and its confirmation, stores the name, then fades out and calls back. S_INPUTNAME and S_KICKUI2
 * alternate for as long as the player empties the field again. The field's node is held in
 * m_inname from S_INPUTNAME until S_SETNAME has read the text.
 */
#include "tutorial/TutoFlow_Naming_Control.h"

#include <optional>
#include <utility>

#include "model/G.h"
#include "model/PP.h"
#include "tutorial/UITutoControl.h"

TutoFlow_Naming_Control::~TutoFlow_Naming_Control() {
    if (V == this) V = nullptr;
}

void TutoFlow_Naming_Control::Awake() { m_nextfunc = ST(S_START); }

void TutoFlow_Naming_Control::Update() {
    if (m_curfunc == ST(S_END)) return;
    Step();
}

void TutoFlow_Naming_Control::S_START(bool) { GoNextFrame(ST(S_INIT)); }

void TutoFlow_Naming_Control::S_INIT(bool) {
    V = this;
    m_reqcb = nullptr;
    GoNextFrame(ST(S_WAITREQ));
}

void TutoFlow_Naming_Control::S_WAITREQ(bool) {
    if (!m_reqcb) return;  // nothing to do yet
    GoNow(ST(S_LOCALIZE));
}

void TutoFlow_Naming_Control::S_LOCALIZE(bool) {
    if (UITutoControl* screen = UITutoControl::V) screen->set_text();
    GoNow(ST(S_0007));
}

void TutoFlow_Naming_Control::S_0007(bool) { GoNextFrame(ST(S_0051)); }

// Set up before the fade in of S_0052, so the panel and the emptied field appear together.
void TutoFlow_Naming_Control::S_0051(bool) {
    TutoFlowSteps::ShowNaming();
    GoNextFrame(ST(S_0058));
}

void TutoFlow_Naming_Control::S_0058(bool) {
    // An earlier request's name is not offered again.
    if (UITutoControl* screen = UITutoControl::V) screen->reset_inputname();
    GoNextFrame(ST(S_0052));
}

void TutoFlow_Naming_Control::S_0052(bool bFirst) {
    if (!TutoFlowSteps::FadeIn(bFirst, fadetime)) return;
    GoNextFrame(ST(S_0053));
}

void TutoFlow_Naming_Control::S_0053(bool bFirst) {
    if (!m_steps.Wait(bFirst, 1.0)) return;
    GoNextFrame(ST(S_INPUTNAME));
}

void TutoFlow_Naming_Control::S_INPUTNAME(bool bFirst) {
    if (!TutoFlowSteps::NameTyped(bFirst, m_inname)) return;  // nothing typed yet
    GoNextFrame(ST(S_KICKUI2));
}

// Emptying the field goes back to S_INPUTNAME to wait for new text; only a confirmed answer
// reaches S_SETNAME.
void TutoFlow_Naming_Control::S_KICKUI2(bool bFirst) {
    switch (m_steps.NameConfirmed(bFirst, m_inname.get())) {
        case TutoFlowSteps::NameAnswer::waiting:
            return;  // the name is being typed
        case TutoFlowSteps::NameAnswer::emptied:
            return GoNextFrame(ST(S_INPUTNAME));
        case TutoFlowSteps::NameAnswer::confirmed:
            return GoNextFrame(ST(S_SETNAME));
    }
}

void TutoFlow_Naming_Control::S_SETNAME(bool) {
    if (PP* pp = G::pp()) {
        // While a child event is under way the name is the child's.
        if (G::kohamu_event_status() == std::optional<bool>(false))
            pp->set_cur_koham_name(TutoFlowSteps::NameText(m_inname.get()));
        else
            pp->set_name(TutoFlowSteps::NameText(m_inname.get()));
    }
    GoNextFrame(ST(S_0055));
}

void TutoFlow_Naming_Control::S_0055(bool bFirst) {
    if (!TutoFlowSteps::FadeOut(bFirst, fadetime)) return;
    GoNextFrame(ST(S_0054));
}

// The panel is hidden only after the fade out, so the player does not see it vanish.
void TutoFlow_Naming_Control::S_0054(bool) {
    if (UITutoControl* screen = UITutoControl::V) {
        screen->show(false);
        screen->hide_all();
        // Seen again when the panel is next shown.
        screen->show_TutorialBG(true);
    }
    GoNextFrame(ST(S_0057));
}

void TutoFlow_Naming_Control::S_0057(bool) { GoNextFrame(ST(S_REQCB1)); }

void TutoFlow_Naming_Control::S_REQCB1(bool) {
    // Emptied before the call, so a request made inside the callback is kept for S_WAITREQ.
    if (auto cb = std::exchange(m_reqcb, nullptr)) cb();
    GoNextFrame(ST(S_WAITREQ));
}

void TutoFlow_Naming_Control::S_END(bool) {}
