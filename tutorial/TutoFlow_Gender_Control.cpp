/*
 * Lets the player pick male or female whenever another flow asks for it. The machine rests in
 * S_WAITREQ until a callback is written to m_reqcb, then speaks one of three introductions, opens
 * the choice and its confirmation, stores the result and calls back. The choice travels in
 * m_gender from S_SETTYPE to S_DECIDETYPE, and can be changed until it is confirmed. The screen is
 * left hidden and faded out at the end, so whoever asked has to fade in again.
 */
#include "tutorial/TutoFlow_Gender_Control.h"

#include <optional>
#include <utility>

#include "data/PlayMode.h"
#include "model/G.h"
#include "model/PP.h"
#include "tutorial/TutorialTextRead.h"
#include "tutorial/UITutoControl.h"

TutoFlow_Gender_Control::~TutoFlow_Gender_Control() {
    // Clears the pointer only while it still names this object, so a newer instance that has taken
    // over V is kept.
    if (V == this) V = nullptr;
}

void TutoFlow_Gender_Control::Awake() { m_nextfunc = ST(S_START); }

void TutoFlow_Gender_Control::Update() {
    // Once S_END is current, Step is no longer called, so the machine cannot leave that state by
    // itself.
    if (m_curfunc == ST(S_END)) return;
    Step();
}

const TutorialItem& TutoFlow_Gender_Control::Line(int index) const {
    return TutorialTextRead::ItemAt(tutorialList, index);
}

void TutoFlow_Gender_Control::PresetThen(int index, const State& next) {
    TutoFlowSteps::Preset(Line(index));
    GoNow(next);
}

void TutoFlow_Gender_Control::SayThen(bool bFirst, int index, const State& next) {
    if (!m_steps.Say(bFirst, Line(index))) return;  // the line is on screen
    GoNextFrame(next);
}

void TutoFlow_Gender_Control::FadeInThen(bool bFirst, const State& next) {
    if (!TutoFlowSteps::FadeIn(bFirst, fadetime)) return;
    GoNextFrame(next);
}

void TutoFlow_Gender_Control::S_START(bool) { GoNextFrame(ST(S_INIT)); }

void TutoFlow_Gender_Control::S_INIT(bool) {
    // V is published and the request field emptied in the same step. A callback stored before this
    // point is lost, so requests have to wait until V is set.
    V = this;
    m_reqcb = nullptr;
    GoNextFrame(ST(S_WAITREQ));
}

void TutoFlow_Gender_Control::S_WAITREQ(bool) {
    // The callback is only tested here and stays in place until S_REQCB1. Writing another one
    // during a run would replace the first, which would then not be called.
    if (!m_reqcb) return;  // nothing to do yet
    GoNow(ST(S_SET_TUTORIAL_DATA));
}

void TutoFlow_Gender_Control::S_SET_TUTORIAL_DATA(bool) {
    // Read per request, so a language changed since the last one is honoured.
    TutorialTextRead::setTutorialItem(tutorialList);
    GoNow(ST(S_LOCALIZE));
}

void TutoFlow_Gender_Control::S_LOCALIZE(bool) {
    if (UITutoControl* screen = UITutoControl::V) screen->set_text(screen->m_panel.get());
    GoNow(ST(S_UIREFLESH));
}

void TutoFlow_Gender_Control::S_UIREFLESH(bool) {
    // Clears leftovers of earlier steps, because ShowSpeech in S_0043 adds parts without hiding
    // others.
    TutoFlowSteps::HideScreen();
    GoNow(ST(S_0042));
}

void TutoFlow_Gender_Control::S_0042(bool) { GoNow(ST(S_0043)); }

void TutoFlow_Gender_Control::S_0043(bool) {
    TutoFlowSteps::ShowSpeech();
    GoNow(ST(S_SAY5));
}

void TutoFlow_Gender_Control::S_SAY5(bool) { GoNow(G::play_mode() == PlayMode::PLAY ? ST(S_IS_CHILD) : ST(S_0116)); }

void TutoFlow_Gender_Control::S_IS_CHILD(bool) { GoNow(G::bleedchild ? ST(S_0118) : ST(S_0117)); }

// Each preset index has to match the first spoken line of its branch (10, 131 or 134), or the text
// would change once the fade-in ends.
void TutoFlow_Gender_Control::S_0116(bool) { PresetThen(10, ST(S_0044)); }

void TutoFlow_Gender_Control::S_0117(bool) { PresetThen(131, ST(S_0048)); }

void TutoFlow_Gender_Control::S_0118(bool) { PresetThen(134, ST(S_0050)); }

void TutoFlow_Gender_Control::S_0044(bool bFirst) { FadeInThen(bFirst, ST(S_SAY3)); }

void TutoFlow_Gender_Control::S_0048(bool bFirst) { FadeInThen(bFirst, ST(S_SAY4)); }

void TutoFlow_Gender_Control::S_0050(bool bFirst) { FadeInThen(bFirst, ST(S_SAY6)); }

void TutoFlow_Gender_Control::S_SAY3(bool bFirst) { SayThen(bFirst, 10, ST(S_0045)); }

void TutoFlow_Gender_Control::S_SAY4(bool bFirst) { SayThen(bFirst, 131, ST(S_SAY16)); }

void TutoFlow_Gender_Control::S_SAY16(bool bFirst) { SayThen(bFirst, 132, ST(S_SAY17)); }

void TutoFlow_Gender_Control::S_SAY17(bool bFirst) { SayThen(bFirst, 133, ST(S_0045)); }

void TutoFlow_Gender_Control::S_SAY6(bool bFirst) { SayThen(bFirst, 134, ST(S_0045)); }

void TutoFlow_Gender_Control::S_0045(bool bFirst) {
    if (!TutoFlowSteps::FadeOut(bFirst, fadetime)) return;
    GoNextFrame(ST(S_0049));
}

void TutoFlow_Gender_Control::S_0049(bool) {
    TutoFlowSteps::HideScreen();
    GoNextFrame(ST(S_0046));
}

void TutoFlow_Gender_Control::S_0046(bool) { GoNextFrame(ST(S_0008)); }

void TutoFlow_Gender_Control::S_0008(bool) { GoNextFrame(ST(S_0082)); }

void TutoFlow_Gender_Control::S_0082(bool) {
    TutoFlowSteps::ShowOnWhite();
    if (UITutoControl* screen = UITutoControl::V) screen->show_GenderSelectBG(true);
    GoNextFrame(ST(S_0083));
}

void TutoFlow_Gender_Control::S_0083(bool bFirst) { FadeInThen(bFirst, ST(S_0084)); }

void TutoFlow_Gender_Control::S_0084(bool bFirst) {
    // Presses reported before S_KICKUI3 arms the kick are dropped, since Kick lowers its flag on
    // entry.
    if (!m_steps.Wait(bFirst, 0.5)) return;
    GoNextFrame(ST(S_KICKUI3));
}

void TutoFlow_Gender_Control::S_KICKUI3(bool bFirst) {
    if (!m_steps.Kick(bFirst)) return;  // the choice is open
    GoNextFrame(ST(S_SETTYPE));
}

void TutoFlow_Gender_Control::S_SETTYPE(bool) {
    const std::string& btn = m_steps.Button();
    // Any other button keeps the earlier choice and goes on to the confirmation with it.
    if (btn == "Button_GenderMale") m_gender = Sex::MALE;
    else if (btn == "Button_GenderFemale") m_gender = Sex::FEMALE;
    if (UITutoControl* screen = UITutoControl::V) screen->set_gender(m_gender);
    GoNextFrame(ST(S_0085));
}

void TutoFlow_Gender_Control::S_0085(bool) {
    if (UITutoControl* screen = UITutoControl::V) {
        screen->show(true);
        screen->show_TutorialBG(true);
        // The confirmation is added without hide_all, so the selection panel stays up beneath it.
        // That is why S_0086 can go back by hiding this one part, with no fade.
        screen->show_GenderDecideBG(true);
    }
    GoNextFrame(ST(S_KICKUI4));
}

void TutoFlow_Gender_Control::S_KICKUI4(bool bFirst) {
    if (!m_steps.Kick(bFirst)) return;  // the confirmation is open
    // Only the OK button confirms; any other name returns to the selection, where a new press can
    // replace m_gender.
    GoNextFrame(m_steps.Button() == "Button_GenderDecideOK" ? ST(S_DECIDETYPE) : ST(S_0086));
}

void TutoFlow_Gender_Control::S_0086(bool) {
    if (UITutoControl* screen = UITutoControl::V) {
        screen->show(true);
        screen->show_TutorialBG(true);
        screen->show_GenderDecideBG(false);
    }
    GoNextFrame(ST(S_KICKUI3));
}

void TutoFlow_Gender_Control::S_DECIDETYPE(bool) {
    // While a child event is under way the choice is the child's.
    const std::optional<bool> child = G::kohamu_event_status();
    // The optional has three cases: empty and true both store the choice through
    // G::set_hamster_gender, and only a present false goes to the PP. Testing has_value() alone
    // would send true the wrong way.
    if (child.has_value() && !*child) {
        if (PP* pp = G::pp()) pp->set_cur_koham_sex(m_gender);
    } else {
        G::set_hamster_gender(m_gender);
    }
    GoNextFrame(ST(S_0087));
}

void TutoFlow_Gender_Control::S_0087(bool bFirst) {
    if (!TutoFlowSteps::FadeOut(bFirst, fadetime)) return;
    GoNextFrame(ST(S_0089));
}

void TutoFlow_Gender_Control::S_0089(bool) {
    TutoFlowSteps::HideScreen();
    GoNextFrame(ST(S_REQCB1));
}

void TutoFlow_Gender_Control::S_REQCB1(bool) {
    // The field is emptied before the call, so a callback that places a new request at once keeps
    // it, and S_WAITREQ picks it up. Clearing afterwards would erase that request.
    if (auto cb = std::exchange(m_reqcb, nullptr)) cb();
    GoNextFrame(ST(S_WAITREQ));
}

void TutoFlow_Gender_Control::S_END(bool) {}
