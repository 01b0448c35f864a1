/*
 * Holds the resting states, the endings and the pet-hotel road of the tutorial's state machine,
 * with the small helpers its script states share. Update runs one step per call; a state either
 * returns, to be called again, or names its successor through GoNextFrame, or through SetNextState
 * followed by GoNextState. A run starts when S_WAITREQ or S_WAITREQ1 finds m_reqcb filled, and
 * ends in a state that empties m_reqcb, calls it and leads back to waiting. Where an ending
 * changes the play mode, it does so before that call, so the callback already sees the new mode.
 */
#include "tutorial/TutoFlowControl.h"

#include <utility>

#include "data/PlayMode.h"
#include "family/PetHotel2Control.h"
#include "framework/Fade.h"
#include "framework/SoundManager.h"
#include "framework/UIUtil.h"
#include "model/G.h"
#include "model/SettingsSaves.h"
#include "tutorial/TutorialTextRead.h"
#include "tutorial/UITutoControl.h"

namespace {

// The music of the title and of the game, as the rest of the game plays it.
constexpr float kBgmVolume = 0.5f;

}  // namespace

// Repeats the header's initialisers, so values a test has assigned are dropped; a new switch has
// to be added in both places.
void TutoFlowControl::ResetStatics() {
    s_skip_op1 = DebugPrimary::USE_TUTODBG_SKIP_OP1().m_use();
    s_skip_op2 = DebugPrimary::USE_TUTODBG_SKIP_OP2().m_use();
    s_noplay = DebugPrimary::USE_TUTODBG_NOPLAY().m_use();
    s_pethotel = DebugPrimary::USE_PETHOTELSHOW().m_use();
}

TutoFlowControl::~TutoFlowControl() {
    // A newer machine may have put itself in V meanwhile, so an older one clears V only while it
    // is still the one registered.
    if (V == this) V = nullptr;
}

TutorialProgress TutoFlowControl::tuto_prgs() const { return SettingsSaves::TUTORIAL_PROGRESS(); }

void TutoFlowControl::set_tuto_prgs(TutorialProgress p) { SettingsSaves::set_TUTORIAL_PROGRESS(p); }

void TutoFlowControl::Awake() { m_nextfunc = ST(S_START); }

void TutoFlowControl::Update() {
    if (m_curfunc == ST(S_END)) return;
    Step();
}

const TutorialItem& TutoFlowControl::Line(int index) const { return TutorialTextRead::ItemAt(tutorialList, index); }

// This helper and the three below share one pattern: poll the step with bFirst, stay in the state
// while it answers false, and go on once it answers true.
void TutoFlowControl::SayThen(bool bFirst, int index, const State& next) {
    if (!m_steps.Say(bFirst, Line(index))) return;  // the line is on screen
    GoNextFrame(next);
}

void TutoFlowControl::FadeInThen(bool bFirst, const State& next) {
    if (!TutoFlowSteps::FadeIn(bFirst, fadetime)) return;
    GoNextFrame(next);
}

void TutoFlowControl::FadeOutThen(bool bFirst, const State& next) {
    if (!TutoFlowSteps::FadeOut(bFirst, fadetime)) return;
    GoNextFrame(next);
}

void TutoFlowControl::WaitThen(bool bFirst, double seconds, const State& next) {
    if (!m_steps.Wait(bFirst, seconds)) return;
    GoNextFrame(next);
}

// ==== The machine ====

void TutoFlowControl::S_START(bool) { GoNextFrame(ST(S_INIT)); }

void TutoFlowControl::S_INIT(bool) {
    // V is filled here and not in Awake, so other code finds null until the machine has taken this
    // step.
    V = this;
    GoNextFrame(ST(S_WAITREQ));
}

void TutoFlowControl::S_WAITREQ(bool) {
    if (!m_reqcb) return;  // nothing to do yet
    GoNextFrame(ST(S_0002));
}

void TutoFlowControl::S_WAITREQ1(bool) {
    if (!m_reqcb) return;  // nothing to do yet
    GoNextFrame(ST(S_0061));
}

void TutoFlowControl::S_END(bool) {}

void TutoFlowControl::S_REQCB1(bool) {
    // The exchange empties m_reqcb before the call, so a request the callback itself writes
    // survives, and S_WAITREQ1 picks it up for part two.
    if (auto cb = std::exchange(m_reqcb, nullptr)) cb();
    GoNextFrame(ST(S_WAITREQ1));
}

// ==== Endings ====

void TutoFlowControl::S_SHORTCUT(bool) { GoNextFrame(ST(S_SETBGM1)); }

void TutoFlowControl::S_SETBGM1(bool) {
    SoundManager::PlayBGM(SoundManager::BGM_KIND::MAIN, true, kBgmVolume);
    GoNextFrame(ST(S_IS_DBG_NOTPLAY));
}

void TutoFlowControl::S_IS_DBG_NOTPLAY(bool) {
    // The switch keeps the play mode TUTORIAL, so the session flow asks for part two.
    SetNextState(s_noplay ? ST(S_CB) : ST(S_TUTORIAL_END2));
    GoNextState();
}

void TutoFlowControl::S_TUTORIAL_END2(bool) {
    G::set_play_mode(PlayMode::PLAY);
    GoNextFrame(ST(S_CB));
}

void TutoFlowControl::S_CB(bool) {
    if (auto cb = std::exchange(m_reqcb, nullptr)) cb();
    GoNextFrame(ST(S_TUTORIAL_END1));
}

void TutoFlowControl::S_TUTORIAL_END1(bool) { GoNextFrame(ST(S_WAITREQ)); }

// ==== The pet-hotel pickup (build switch) ====

void TutoFlowControl::S_ASK_GOTOPETHOTEL(bool bFirst) {
    if (bFirst) {
        Fade::Show();
        // An answer left from an earlier question would otherwise be taken at once.
        m_S_ASK_GOTOPETHOTEL.clear();
        engine::Ref<TutoFlowControl> self(this);
        UIUtil::Show2btnwin(kAskPetHotel, std::nullopt, std::nullopt, [self](const std::string& name) {
            if (TutoFlowControl* me = self.get()) me->m_S_ASK_GOTOPETHOTEL = name;
        });
    }
    if (m_S_ASK_GOTOPETHOTEL.empty()) return;  // the question is open
    SetNextState(m_S_ASK_GOTOPETHOTEL == "Button_YES" ? ST(S_PETHOTEL) : ST(S_0115));
    GoNextState();
}

void TutoFlowControl::S_PETHOTEL(bool bFirst) {
    const bool done = m_steps.SubFlow(bFirst, [](std::function<void()> cb) {
        if (PetHotel2Control* hotel = PetHotel2Control::V) hotel->ReturnPet(std::move(cb));
    });
    if (!done) return;  // the hotel runs
    // Finishing the hotel flow does not mean a pet came back, so the status decides; without one
    // the road returns to S_CHECK_PETHOTEL.
    const bool back = PetHotel2Control::V && PetHotel2Control::V->m_status == PetHotel2Control::STATUS_RETURNED;
    SetNextState(back ? ST(S_EULA) : ST(S_CHECK_PETHOTEL));
    GoNextState();
}

void TutoFlowControl::S_EULA(bool) { GoNextFrame(ST(S_TUTORIAL_END3)); }

void TutoFlowControl::S_TUTORIAL_END3(bool) {
    G::set_play_mode(PlayMode::PLAY);
    GoNextFrame(ST(S_0134));
}

void TutoFlowControl::S_0134(bool bFirst) {
    if (!TutoFlowSteps::FadeOut(bFirst, Fade::DEFAILT_FADETIME)) return;
    if (UITutoControl* screen = UITutoControl::V) screen->hide_all();
    GoNextFrame(ST(S_END2));
}

void TutoFlowControl::S_END2(bool) {
    // Set before the callback, which can then tell this ending from an adoption.
    m_pet_backed = true;
    if (auto cb = std::exchange(m_reqcb, nullptr)) cb();
    // Back to waiting: a later first run in this run of the program (a game over, a switch of
    // the animal type) must be served.
    GoNextFrame(ST(S_WAITREQ));
}
