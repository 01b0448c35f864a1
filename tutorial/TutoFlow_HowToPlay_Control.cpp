/*
 * Runs the how-to-play menu as a state machine that Update steps until S_END. A request in m_reqcb
 * loads the script and opens the menu; the pressed button's name is kept in m_btn through the fade
 * out and then picks a topic or the hand-back. A topic shows its part of the home screen, walks
 * its staff lines and returns to the menu, so one request can cover several topics. The topic and
 * line states get their bodies from the two tables in the header, which also feed the branch, so a
 * table row is the single place to change a topic.
 */
#include "tutorial/TutoFlow_HowToPlay_Control.h"

#include <utility>

#include "framework/Debug.h"
#include "framework/UIUtil.h"
#include "session/UIHomeControl.h"
#include "tutorial/TutoFlow_StaffSay_Control.h"
#include "tutorial/TutorialTextRead.h"
#include "tutorial/UITutoControl.h"

namespace {

void ResetSerif() {
    if (TutoFlow_StaffSay_Control* say = TutoFlow_StaffSay_Control::V) say->reset_serif();
}

}  // namespace

TutoFlow_HowToPlay_Control::~TutoFlow_HowToPlay_Control() {
    // V is cleared only if it still points here, so a later instance that has taken V over in its
    // own S_INIT keeps it.
    if (V == this) V = nullptr;
}

void TutoFlow_HowToPlay_Control::Awake() { m_nextfunc = ST(S_START); }

void TutoFlow_HowToPlay_Control::Update() {
    if (m_curfunc == ST(S_END)) return;
    Step();
}

std::vector<std::string> TutoFlow_HowToPlay_Control::TopicButtons() {
    return {
#define HOWTOPLAY_BUTTON(button, entry, preset, index, fadein, first, fadeout, closing, whole) button,
        HOWTOPLAY_TOPICS(HOWTOPLAY_BUTTON)
#undef HOWTOPLAY_BUTTON
    };
}

const TutorialItem& TutoFlow_HowToPlay_Control::Line(int index) const {
    return TutorialTextRead::ItemAt(tutorialList, index);
}

// ==== The menu ====

void TutoFlow_HowToPlay_Control::S_START(bool) { GoNextFrame(ST(S_INIT)); }

void TutoFlow_HowToPlay_Control::S_INIT(bool) {
    V = this;
    m_reqcb = nullptr;
    GoNextFrame(ST(S_WAITREQ1));
}

void TutoFlow_HowToPlay_Control::S_WAITREQ1(bool) {
    if (!m_reqcb) return;  // nothing to do yet
    GoNextFrame(ST(S_SET_TUTORIAL_DATA));
}

// Must run before any topic, since Line() reads from this list. S_BACK returns to S_0061 and not
// here, so the list stays the same for all topics opened within one request.
void TutoFlow_HowToPlay_Control::S_SET_TUTORIAL_DATA(bool) {
    // Read per request, so a language chosen since the last opening shows.
    TutorialTextRead::setTutorialItem(tutorialList);
    GoNextFrame(ST(S_LOCALIZE));
}

void TutoFlow_HowToPlay_Control::S_LOCALIZE(bool) {
    if (UITutoControl* screen = UITutoControl::V) screen->set_text();
    GoNextFrame(ST(S_0061));
}

void TutoFlow_HowToPlay_Control::S_0061(bool) {
    if (UITutoControl* screen = UITutoControl::V) {
        screen->show(true);
        screen->hide_all();
        screen->show_ButtonTutorialWindowBG(true);
        screen->show_TransBG(true);
    }
    // Empties the staff line left by the last topic, so that it is not seen behind the menu.
    ResetSerif();
    GoNextFrame(ST(S_0066));
}

void TutoFlow_HowToPlay_Control::S_0066(bool bFirst) { FadeInThen(bFirst, ST(S_0067)); }

void TutoFlow_HowToPlay_Control::S_0067(bool bFirst) {
    // Armed only now: a press during the fade-in is not taken.
    if (!m_steps.Kick(bFirst)) return;  // the menu is open
    // Copied now because S_BRANCH reads it only after the fade out and S_0063.
    m_btn = m_steps.Button();
    GoNextFrame(ST(S_0076));
}

void TutoFlow_HowToPlay_Control::S_0076(bool bFirst) { FadeOutThen(bFirst, ST(S_0063)); }

// Runs once the fade out is done, so the menu is taken down while the screen is covered.
void TutoFlow_HowToPlay_Control::S_0063(bool) {
    if (UITutoControl* screen = UITutoControl::V) {
        screen->show(false);
        screen->hide_all();
        screen->show_ButtonTutorialWindowBG(false);
        screen->show_GuidWindow(false);
        // On inside the hidden panel, so that the topic finds it when it shows the panel.
        screen->show_TransBG(true);
    }
    ResetSerif();
    GoNextFrame(ST(S_BRANCH));
}

void TutoFlow_HowToPlay_Control::S_BRANCH(bool) {
    struct Row {
        const char* button;
        State entry;
    };
    // One row per topic plus the end button, matched by exact name. "Button_ShopTutorial", for
    // example, leads to S_0053, and kEndButton to S_REQCB1.
    const Row rows[] = {
#define HOWTOPLAY_BRANCH(button, entry, preset, index, fadein, first, fadeout, closing, whole) {button, ST(entry)},
        HOWTOPLAY_TOPICS(HOWTOPLAY_BRANCH)
#undef HOWTOPLAY_BRANCH
            {kEndButton, ST(S_REQCB1)},
    };
    for (const Row& row : rows)
        if (m_btn == row.button) return GoNextFrame(row.entry);
    // The panel offers no other button; the menu again rather than a covered screen for ever.
    Debug::LogError("TutoFlow_HowToPlay_Control: no topic for '" + m_btn + "'");
    GoNextFrame(ST(S_0061));
}

void TutoFlow_HowToPlay_Control::S_REQCB1(bool) {
    // The member is emptied before the call, so a new request written by the callback itself
    // survives and S_WAITREQ1 takes it up.
    if (auto cb = std::exchange(m_reqcb, nullptr)) cb();
    GoNextFrame(ST(S_WAITREQ1));
}

// An empty key shows no guide panel, so the last line's guide does not stay on into the menu or
// the next topic.
void TutoFlow_HowToPlay_Control::S_CLEAR_GUIDE(bool) {
    if (UITutoControl* screen = UITutoControl::V) screen->change_guidwindow("");
    GoNextFrame(ST(S_BACK));
}

void TutoFlow_HowToPlay_Control::S_BACK(bool) { GoNextFrame(ST(S_0061)); }

void TutoFlow_HowToPlay_Control::S_END(bool) {}

// ==== The topics ====

void TutoFlow_HowToPlay_Control::EnterTopic(bool wholeHome, const State& next) {
    if (UITutoControl* screen = UITutoControl::V) {
        screen->show(true);
        screen->show_TutorialWindowButton(true);
    }
    if (wholeHome) {
        if (UIHomeControl* home = UIUtil::GetHomeControl()) home->Show(true);
    } else {
        UIUtil::HomeBottomOnlyShow(true);
    }
    GoNextFrame(next);
}

// Prepares the topic's first line before the fade in, so the index must be the one its first line
// state uses: 55 for the shop topic, as in S_SAY18.
void TutoFlow_HowToPlay_Control::PresetThen(int index, const State& next) {
    TutoFlowSteps::Preset(Line(index));
    GoNextFrame(next);
}

void TutoFlow_HowToPlay_Control::FadeInThen(bool bFirst, const State& next) {
    if (!TutoFlowSteps::FadeIn(bFirst, fadetime)) return;
    GoNextFrame(next);
}

void TutoFlow_HowToPlay_Control::FadeOutThen(bool bFirst, const State& next) {
    if (!TutoFlowSteps::FadeOut(bFirst, fadetime)) return;
    GoNextFrame(next);
}

void TutoFlow_HowToPlay_Control::CloseTopic(const State& next) {
    TutoFlowSteps::HideScreen();
    // The body and top back after every topic, the view topic's included.
    UIUtil::HomeBottomOnlyShow(false);
    GoNextFrame(next);
}

void TutoFlow_HowToPlay_Control::SayLine(bool bFirst, int index, const State& back, const State& forward) {
    if (!m_steps.Say(bFirst, Line(index))) return;  // the line is on screen
    GoNextFrame(TutoFlowSteps::SaidForward() ? forward : back);
}

#define HOWTOPLAY_DEFINE_TOPIC(button, entry, preset, index, fadein, first, fadeout, closing, whole) \
    void TutoFlow_HowToPlay_Control::entry(bool) { EnterTopic(whole, ST(preset)); }                  \
    void TutoFlow_HowToPlay_Control::preset(bool) { PresetThen(index, ST(fadein)); }                 \
    void TutoFlow_HowToPlay_Control::fadein(bool bFirst) { FadeInThen(bFirst, ST(first)); }          \
    void TutoFlow_HowToPlay_Control::fadeout(bool bFirst) { FadeOutThen(bFirst, ST(closing)); }      \
    void TutoFlow_HowToPlay_Control::closing(bool) { CloseTopic(ST(S_CLEAR_GUIDE)); }
HOWTOPLAY_TOPICS(HOWTOPLAY_DEFINE_TOPIC)
#undef HOWTOPLAY_DEFINE_TOPIC

#define HOWTOPLAY_DEFINE_LINE(state, index, back, forward) \
    void TutoFlow_HowToPlay_Control::state(bool bFirst) { SayLine(bFirst, index, ST(back), ST(forward)); }
HOWTOPLAY_LINES(HOWTOPLAY_DEFINE_LINE)
#undef HOWTOPLAY_DEFINE_LINE
