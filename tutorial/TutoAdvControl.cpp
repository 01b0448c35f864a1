/*
 * Serves one tutorial request at a time: S_WAIT sees m_reqcb, picks a chain of states by
 * G::tutoadv_mode, and S_REQCB calls the requester back at the end. In between, DialogStep opens a
 * text on a state's first frame and polls it until a touch closes it. Closing hides only the
 * dialog box, so the panel stays up behind a series until a hide state turns it off. The mode must
 * be written before m_reqcb, as the callback is what triggers the reading.
 */
#include "tutorial/TutoAdvControl.h"

#include <stdexcept>
#include <utility>

#include "data/TP.h"
#include "engine/Node.h"
#include "framework/Debug.h"
#include "model/G.h"
#include "tutorial/UITutoWinControl.h"
#include "util/HierarchyUtility.h"
#include "util/InputTouchUtil.h"
#include "util/UGuiUtil.h"

TutoAdvControl::~TutoAdvControl() {
    if (V == this) V = nullptr;
}

void TutoAdvControl::Start() { m_nextfunc = ST(S_START); }

void TutoAdvControl::Update() { Step(); }

// ==== Dialog operations ====

engine::Node* TutoAdvControl::Panel() const {
    // Looked up at each use instead of being kept, so no pointer to a window that has since gone
    // is held here.
    UITutoWinControl* win = UITutoWinControl::V;
    return win ? win->m_panel.get() : nullptr;
}

engine::Node* TutoAdvControl::DialogBox() const {
    return HierarchyUtility::FindGameObject(Panel(), "Image_TutorialWindow");
}

// Without a window this only warns, yet the guard is still armed and polling goes on, so a touch
// still moves the chain along and the requester gets its callback.
void TutoAdvControl::open_dialog(TID text) {
    engine::Node* panel = Panel();
    if (!panel) Debug::LogWarning("TutoAdvControl: no tutorial window");
    if (engine::Node* t = HierarchyUtility::FindGameObject(panel, "Text_Tutorial")) UGuiUtil::SetText(t, TP::Get(text));
    if (engine::Node* box = DialogBox()) box->SetActive(true);
    if (panel) panel->SetActive(true);
    m_timecount = TOUCH_GUARD_FRAMES;
}

// Tests the count from before the decrement. Opened with 20 and polled in the same frame, it reads
// 20 down to 1 over twenty frames and ignores touches; from the 21st frame on it reads 0 or less
// and a touch closes the box.
bool TutoAdvControl::poll_dialog() {
    const int32_t before = m_timecount;
    // The count keeps falling below zero while the dialog stays open; stopping at INT32_MIN avoids
    // signed overflow.
    if (m_timecount > INT32_MIN) --m_timecount;
    if (before > 0) return false;
    if (!InputTouchUtil::GetTouchPosition()) return false;
    if (engine::Node* box = DialogBox()) box->SetActive(false);
    return true;
}

void TutoAdvControl::show_background() {
    // The box goes off before the panel comes on, so the background does not appear with an
    // earlier dialog still on it.
    if (engine::Node* box = DialogBox()) box->SetActive(false);
    if (engine::Node* panel = Panel()) panel->SetActive(true);
}

void TutoAdvControl::hide_background() {
    if (engine::Node* panel = Panel()) panel->SetActive(false);
}

void TutoAdvControl::DialogStep(bool bFirst, TID text, const State& next) {
    // The opening frame is the first of the guarded frames, so the poll runs at once.
    if (bFirst) open_dialog(text);
    if (!poll_dialog()) return;  // the dialog is still open
    GoNextFrame(next);
}

// ==== States ====

void TutoAdvControl::S_START(bool) { GoNextFrame(ST(S_INIT)); }

void TutoAdvControl::S_INIT(bool) {
    // Until this state has run, V does not point here, so a requester has to allow for a null V
    // early on.
    V = this;
    GoNextFrame(ST(S_WAIT));
}

void TutoAdvControl::S_WAIT(bool) {
    if (!m_reqcb) return;
    // Copied once, so a later change of the global does not alter which step m_shown_mode reports.
    m_shown_mode = G::tutoadv_mode;
    switch (m_shown_mode) {
        case TutoAdvMode::GO_CAFE_FROM_HOME:
            GoNextFrame(ST(S_SHOW_OPAQBG));
            break;
        case TutoAdvMode::GO_FRIEND_LIST_W_1STMSG:
            GoNextFrame(ST(S_SHOW_OPAQBG1));
            break;
        case TutoAdvMode::GO_FRIEND_LIST:
            GoNextFrame(ST(S_SHOW_TUTODLG1));
            break;
        case TutoAdvMode::CAFE_TURO_DONE:
            GoNextFrame(ST(S_SHOW_TUTODLG4));
            break;
        case TutoAdvMode::ABORT_TUTO:
            GoNextFrame(ST(S_SHOW_TUTODLG2));
            break;
        default:
            GoNextFrame(ST(S_UNEXPECTED));
            break;
    }
}

void TutoAdvControl::S_SHOW_OPAQBG(bool) {
    show_background();
    GoNextFrame(ST(S_SHOW_TUTODLG));
}

void TutoAdvControl::S_SHOW_TUTODLG(bool bFirst) { DialogStep(bFirst, TID::cft_nowopen, ST(S_REQCB)); }

void TutoAdvControl::S_SHOW_OPAQBG1(bool) {
    show_background();
    GoNextFrame(ST(S_SHOW_TUTODLG3));
}

void TutoAdvControl::S_SHOW_TUTODLG3(bool bFirst) { DialogStep(bFirst, TID::cft_reenter, ST(S_REQCB)); }

// Needs no background state before it, since open_dialog also activates the panel.
void TutoAdvControl::S_SHOW_TUTODLG1(bool bFirst) { DialogStep(bFirst, TID::cft_500coin, ST(S_SHOW_TUTODLG5)); }

void TutoAdvControl::S_SHOW_TUTODLG5(bool bFirst) { DialogStep(bFirst, TID::cft_officeham, ST(S_SHOW_TUTODLG6)); }

void TutoAdvControl::S_SHOW_TUTODLG6(bool bFirst) { DialogStep(bFirst, TID::cft_selectlist, ST(S_HIDE_OPAQBG2)); }

void TutoAdvControl::S_SHOW_TUTODLG4(bool bFirst) { DialogStep(bFirst, TID::cft_tutoend1, ST(S_SHOW_TUTODLG7)); }

void TutoAdvControl::S_SHOW_TUTODLG7(bool bFirst) { DialogStep(bFirst, TID::cft_tutoend2, ST(S_SHOW_TUTODLG8)); }

void TutoAdvControl::S_SHOW_TUTODLG8(bool bFirst) { DialogStep(bFirst, TID::cft_tutoend3, ST(S_HIDE_OPAQBG3)); }

void TutoAdvControl::S_SHOW_TUTODLG2(bool bFirst) { DialogStep(bFirst, TID::cft_notdone, ST(S_HIDE_OPAQBG1)); }

void TutoAdvControl::S_HIDE_OPAQBG1(bool) {
    hide_background();
    GoNextFrame(ST(S_REQCB));
}

void TutoAdvControl::S_HIDE_OPAQBG2(bool) {
    hide_background();
    GoNextFrame(ST(S_REQCB));
}

void TutoAdvControl::S_HIDE_OPAQBG3(bool) {
    hide_background();
    GoNextFrame(ST(S_REQCB));
}

void TutoAdvControl::S_REQCB(bool) {
    // The request is emptied and the next state set before the call. The callback may therefore
    // write a new m_reqcb, which survives and is picked up when S_WAIT runs again; clearing
    // afterwards would lose it.
    auto cb = std::exchange(m_reqcb, nullptr);
    GoNextFrame(ST(S_BACKTO_WAIT));
    if (cb) cb();
}

void TutoAdvControl::S_BACKTO_WAIT(bool) { GoNextFrame(ST(S_WAIT)); }

// Leaves m_reqcb uncalled and still set.
void TutoAdvControl::S_UNEXPECTED(bool) {
    // An impossible branch: the machine stops here for good, so it throws once.
    m_curfunc = {};
    throw std::runtime_error(ERR_MODE);
}
