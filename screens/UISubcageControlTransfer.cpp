// The kept hamster's window: the move into the main cage and the pass to a new owner.
#include "data/GAD.h"
#include "data/TP.h"
#include "engine/Animation.h"
#include "engine/Engine.h"
#include "framework/Fade.h"
#include "model/G.h"
#include "model/GP.h"
#include "model/PP.h"
#include "screens/UISubcageControl.h"
#include "stage/NetAppUtil.h"
#include "util/RandomUtil.h"

namespace {

// Seconds between closing the window and the refusal text. S_WAIT1, S_WAIT3 and S_WAIT4 share it,
// so the three refusals keep the same rhythm.
constexpr float kRefusalPause = 0.5f;
constexpr float kPassPause = 1.0f;
// How long the farewell stays up. Its window has no button, so this time alone ends it.
constexpr float kNewOwnerSeconds = 5.0f;
constexpr float kCoinPause = 2.0f;

// The one health test behind both paths: an icon other than good refuses the move as well as the
// pass.
bool HeartGood() { return G::gp().hicon() == GAD::HIcon::good; }

}  // namespace

// A pause that spans frames without blocking. The first step stores the end time in the caller's
// own field and later steps compare against it, so bFirst has to be true once on entry. Entered at
// 10.0 with 0.5, until becomes 10.5 and the result turns true on the first step whose time is past
// 10.5. The comparison is strict, so the step that lands exactly on the end still waits.
bool UISubcageControl::Paused(bool bFirst, float& until, float seconds) {
    const double now = engine::Engine::Current().time();
    if (bFirst) until = static_cast<float>(now + seconds);
    return now > until;
}

void UISubcageControl::HideSelectWindow() {
    if (engine::Node* w = m_select_win.get()) w->SetActive(false);
}

// Turns the pressed row's name into a slot, remembers it and fills the window from it.
// m_selected_index is what transfer_main and passto_newowner act on later, so it must not change
// while the window's flow runs. A name without a row, or a row without an item, returns before the
// selection is touched.
void UISubcageControl::selectwin_open() {
    // S_CHECK_BUTTON let only names of occupied slots through.
    const std::optional<int> index = RowIndex(m_evt ? m_evt->name : std::string());
    const SP::Item* item = index ? G::sp().Get(*index) : nullptr;
    if (!item) return;
    m_selected_index = *index;
    m_selected = *item;
    engine::Node* win = m_select_win.get();
    if (!win) return;
    UIUtil::FindAndSetText(win, "Text_NAME", m_selected.name);
    UIUtil::FindAndSetSexMark(win, "Text_Gender", m_selected.sex);
    win->SetActive(true);
    for (engine::Animation* a : win->GetComponentsInChildren<engine::Animation>(true)) a->SetEnabled(false);
}

// Exchanges the chosen slot through G::sp() and raises the destroy signal. This happens before the
// fade begins. The request for the next scene follows only in S_REQ_INTER, once the screen is
// covered.
void UISubcageControl::transfer_main() {
    G::sp().Excahnge(m_selected_index);
    G::sig_destroy = DestroyMode::destroy_hamobj;
}

// Settles the pass in one step: draw the payment, credit it, free the slot, then save the slots.
// The slot has to be freed before PlayerPrefsSave, or the saved data would still hold the hamster.
// m_coin stays set because S_SHOW_MSG1 prints it.
void UISubcageControl::passto_newowner() {
    // The payment is a multiple of 100 and starts at 100: a draw of 0 pays 100, a draw of 3 pays
    // 400.
    m_coin = 100 * RandomUtil::GetInt(9) + 100;
    PP& pp = *G::pp();
    pp.set_coin(pp.coin() + m_coin);
    if (SP::Item* slot = G::sp().Get(m_selected_index)) slot->inuse = false;
    G::sp().PlayerPrefsSave();
}

// ---- The window.

void UISubcageControl::S_CHECK_NET(bool bFirst) {
    if (bFirst) {
        // Empty means no answer yet, so a result left from an earlier opening has to go. The reset
        // stands before the call so that it can't wipe the new answer.
        m_S_CHECK_NET.reset();
        NetAppUtil::check_net_alive(AnswerAs(&UISubcageControl::m_S_CHECK_NET));
    }
    if (!m_S_CHECK_NET) return;  // the server is being asked
    GoNextFrame(*m_S_CHECK_NET ? ST(S_SELECT) : ST(S_NET_NG));
}

// Must run before S_WAIT_EVENT1, which clears the press that selectwin_open reads the row name
// from.
void UISubcageControl::S_SELECT(bool) {
    selectwin_open();
    GoNextFrame(ST(S_WAIT_EVENT1));
}

void UISubcageControl::S_WAIT_EVENT1(bool bFirst) {
    // Drops the row press that led here, so only a press made in the open window counts.
    if (bFirst) m_evt.reset();
    auto ev = TakeEvent();
    if (!ev) return;  // no press yet
    m_evt = ev;
    if (ev->name == BUTTON_WINDOW_EXIT)
        GoNow(ST(S_SELECT_CLOSE1));
    else if (ev->name == BUTTON_TRANSFER)
        GoNow(ST(S_SELECT_CLOSE6));
    else if (ev->name == BUTTON_PASS)
        GoNow(ST(S_SELECT_CLOSE3));
    // Any other press leaves the window open.
}

// Shared way back to the list: the exit button and a "no" to either question of the pass end here.
// After a "no" the window is already hidden, and hiding it again changes nothing.
void UISubcageControl::S_SELECT_CLOSE1(bool) {
    HideSelectWindow();
    GoNextFrame(WINDOW_ST(S_WAIT_EVENT));
}

// ---- Into the main cage.

void UISubcageControl::S_SELECT_CLOSE6(bool) {
    // The window goes before the checks, so the refusal branches can return to S_WAIT_EVENT
    // without closing it themselves.
    HideSelectWindow();
    GoNextFrame(ST(S_CHECK_BYOKI));
}

// Health is tested before has_koham. When both stand in the way, the player reads the text of
// S_MSG3 and not that of S_MSG.
void UISubcageControl::S_CHECK_BYOKI(bool) { GoNextFrame(HeartGood() ? ST(S_CHECK_KOHAM) : ST(S_WAIT3)); }

void UISubcageControl::S_CHECK_KOHAM(bool) { GoNextFrame(G::gp().has_koham() ? ST(S_WAIT1) : ST(S_TRANSTO_MAIN)); }

void UISubcageControl::S_WAIT1(bool bFirst) {
    if (!Paused(bFirst, m_S_WAIT1, kRefusalPause)) return;  // a moment before the refusal
    GoNextFrame(ST(S_MSG));
}

void UISubcageControl::S_MSG(bool bFirst) {
    // The message is opened on the first step only. The member handed over here is the one polled
    // below, so the state holds until it is set.
    if (bFirst) ShowMessage(TP::Get(TID::subc_cannotchang), &UISubcageControl::m_S_MSG);
    if (!m_S_MSG) return;  // the message is open
    GoNextFrame(WINDOW_ST(S_WAIT_EVENT));
}

void UISubcageControl::S_WAIT3(bool bFirst) {
    if (!Paused(bFirst, m_S_WAIT3, kRefusalPause)) return;  // a moment before the refusal
    GoNextFrame(ST(S_MSG3));
}

void UISubcageControl::S_MSG3(bool bFirst) {
    if (bFirst) ShowMessage(TP::Get("subc_byoki_maincage"), &UISubcageControl::m_S_MSG3);
    if (!m_S_MSG3) return;  // the message is open
    GoNextFrame(WINDOW_ST(S_WAIT_EVENT));
}

void UISubcageControl::S_TRANSTO_MAIN(bool) {
    // The exchange comes before the window is closed and the screen fades, and this path has no
    // question in front of it: pressing the transfer button and passing both checks is enough.
    transfer_main();
    GoNextFrame(ST(S_SELECT_CLOSE));
}

void UISubcageControl::S_SELECT_CLOSE(bool) {
    HideSelectWindow();
    GoNextFrame(ST(S_FADEOUT1));
}

void UISubcageControl::S_FADEOUT1(bool bFirst) {
    // The fade is started once and then polled. Starting it on every step would ask for a new fade
    // each frame.
    if (bFirst) Fade::FadeOut();
    if (!Fade::IsDoneFadeOut()) return;  // still covering
    // The panel stays: the main flow tears the stage down under the cover.
    GoNextFrame(ST(S_REQ_INTER));
}

// ---- To a new owner.

void UISubcageControl::S_SELECT_CLOSE3(bool) {
    HideSelectWindow();
    GoNextFrame(ST(S_CHECK_BYOKI1));
}

// The same health test as for the move, but has_koham is not consulted: it stands in the way of
// the main cage only.
void UISubcageControl::S_CHECK_BYOKI1(bool) { GoNextFrame(HeartGood() ? ST(S_ASK1) : ST(S_WAIT4)); }

void UISubcageControl::S_WAIT4(bool bFirst) {
    if (!Paused(bFirst, m_S_WAIT4, kRefusalPause)) return;  // a moment before the refusal
    GoNextFrame(ST(S_MSG4));
}

void UISubcageControl::S_MSG4(bool bFirst) {
    if (bFirst) ShowMessage(TP::Get("subc_byoki_jyouto"), &UISubcageControl::m_S_MSG4);
    if (!m_S_MSG4) return;  // the message is open
    GoNextFrame(WINDOW_ST(S_WAIT_EVENT));
}

// First of two questions. Nothing has been changed yet, so a "no" here or in S_ASK can simply
// return to the list.
void UISubcageControl::S_ASK1(bool bFirst) {
    if (bFirst) {
        m_S_ASK1.reset();
        UIUtil::Show2btnwin2(TP::Get(TID::subc_cannotback), TP::Get(TID::g_no), TP::Get(TID::g_yes),
                             AnswerYes(&UISubcageControl::m_S_ASK1));
    }
    if (!m_S_ASK1) return;  // the question is open
    GoNextFrame(*m_S_ASK1 ? ST(S_ASK) : ST(S_SELECT_CLOSE1));
}

void UISubcageControl::S_ASK(bool bFirst) {
    if (bFirst) {
        m_S_ASK.reset();
        UIUtil::Show2btnwin2(TP::Get(TID::subc_confirm_party), TP::Get(TID::g_no), TP::Get(TID::g_yes),
                             AnswerYes(&UISubcageControl::m_S_ASK));
    }
    if (!m_S_ASK) return;  // the question is open
    // The second "yes" is the last point at which the player can turn back. From S_SELECT_CLOSE2
    // on, the states run through to the payment without asking.
    GoNextFrame(*m_S_ASK ? ST(S_SELECT_CLOSE2) : ST(S_SELECT_CLOSE1));
}

void UISubcageControl::S_SELECT_CLOSE2(bool) {
    HideSelectWindow();
    GoNextFrame(ST(S_WAIT));
}

void UISubcageControl::S_WAIT(bool bFirst) {
    if (!Paused(bFirst, m_S_WAIT, kPassPause)) return;  // a moment before the farewell
    GoNextFrame(ST(S_SELECT_CLOSE4));
}

void UISubcageControl::S_SELECT_CLOSE4(bool bFirst) {
    if (bFirst) UIUtil::ShowNoBtnwin(TP::Get(TID::subc_happy_with_newowner));
    if (!Paused(bFirst, m_S_SELECT_CLOSE4, kNewOwnerSeconds)) return;  // the farewell is read
    UIUtil::HideNoBtnwin();
    // Goes on in the same frame, so the hand-over is carried out as soon as the farewell has been
    // taken down.
    GoNow(ST(S_PASSTO_NEWOWNER));
}

void UISubcageControl::S_PASSTO_NEWOWNER(bool) {
    // The slot is freed and the coins are credited before the payment message appears, so the
    // message only reports what is already done.
    passto_newowner();
    GoNextFrame(ST(S_WAIT2));
}

void UISubcageControl::S_WAIT2(bool bFirst) {
    if (!Paused(bFirst, m_S_WAIT2, kCoinPause)) return;  // a moment before the payment
    GoNextFrame(ST(S_SHOW_MSG1));
}

void UISubcageControl::S_SHOW_MSG1(bool bFirst) {
    if (bFirst) ShowMessage(TP::Get(TID::subc_getcoin, {std::to_string(m_coin)}), &UISubcageControl::m_S_SHOW_MSG1);
    if (!m_S_SHOW_MSG1) return;  // the message is open
    GoNextFrame(ST(S_FADEOUT2));
}

void UISubcageControl::S_FADEOUT2(bool bFirst) {
    if (bFirst) Fade::FadeOut();
    if (!Fade::IsDoneFadeOut()) return;  // still covering
    GoNextFrame(ST(S_HIDE2));
}

void UISubcageControl::S_HIDE2(bool) {
    // The panel is switched off while the screen is fully covered. S_FADEIN3 then uncovers a stage
    // without it.
    show(false);
    GoNextFrame(ST(S_FADEIN3));
}

void UISubcageControl::S_FADEIN3(bool bFirst) {
    if (bFirst) Fade::FadeIn();
    if (!Fade::IsDoneFadeIn()) return;  // still clearing
    GoNextFrame(ST(S_REQ_INTER));
}

// Common end of both paths. The move arrives with the screen still covered, the pass after its own
// fade in. The flag is set before the window's closing state takes over.
void UISubcageControl::S_REQ_INTER(bool) {
    G::request_interstation_on_uihome = true;
    GoNextFrame(WINDOW_ST(S_HIDE_CB));
}
