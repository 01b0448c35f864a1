/*
 * Drives the adult ceremony as a frame-polled state machine: every S_ method is one state, and
 * bFirst marks the entry into it. A state that waits starts its work on entry, then returns early
 * on each frame until a flag, an optional or a deadline lets it go on. Windows, tutorial flows and
 * selection routines answer through callbacks that write those fields, so a field is cleared
 * before its work starts. Free sub-cage slots pick one of two courses, which share the page
 * helpers, StartGender, StartNaming and the closing state S_HIDE_CB.
 */
#include "family/UIFarewellControl.h"

#include <algorithm>

#include "data/TP.h"
#include "engine/Engine.h"
#include "framework/Debug.h"
#include "framework/Fade.h"
#include "framework/FlagRaiser.h"
#include "model/G.h"
#include "model/PP.h"
#include "model/SP.h"
#include "screens/UISubcageControl.h"
#include "services/FirebaseAnalytics.h"
#include "tutorial/TutoFlow_Gender_Control.h"
#include "tutorial/TutoFlow_Naming_Control.h"
#include "util/HierarchyUtility.h"

// ==== Helpers ====

engine::Node* UIFarewellControl::Find(const std::string& name) const {
    // Without a panel the lookup gives nullptr, the same answer a caller must already expect for a
    // lookup that fails.
    engine::Node* panel = m_panel.get();
    return panel ? HierarchyUtility::FindGameObject(panel, name) : nullptr;
}

// The field is chosen by the address of the run: m_farewell writes m_msg_id and any other run
// writes m_msg_id2. Passing m_advice would therefore overwrite the sub-cage page number. The
// number is read back from the run after Go, so the field holds the page the run settled on, not
// the one asked for.
void UIFarewellControl::SetPage(TextPageRun& run, int n) {
    run.Go(n);
    (&run == &m_farewell ? m_msg_id : m_msg_id2) = run.Page();
    UIUtil::FindAndSetText(m_panel.get(), TEXT_PAGE, run.Text());
}

void UIFarewellControl::ShowPageWindow(bool b) {
    for (const char* name : {IMAGE_WINDOW, IMAGE_REPLETION}) UIWindowParts::ShowNode(m_panel.get(), name, b);
}

// Only a Next or Back press replaces m_evt; other presses leave it as it was. A missing queue
// looks like a frame without a press, so the calling state simply keeps waiting.
std::shared_ptr<MainStateEvent> UIFarewellControl::TakePageEvent() {
    EventManager* q = GetEventManager();
    auto ev = q ? std::dynamic_pointer_cast<MainStateEvent>(q->CUR) : nullptr;
    if (!ev || (ev->name != BUTTON_NEXT && ev->name != BUTTON_BACK)) return nullptr;
    m_evt = ev;
    return ev;
}

float UIFarewellControl::Now() {
    return engine::Engine::HasCurrent() ? static_cast<float>(engine::Engine::Current().time()) : 0.0f;
}

// The deadline lives in a field of the calling state, because the method is called anew each
// frame. Entered at 10.0 with 2 seconds, it stores 12.0; a frame at exactly 12.0 still waits,
// since the comparison is strict, and the next later one passes.
bool UIFarewellControl::Waited(bool bFirst, float& deadline, float seconds) {
    if (bFirst) deadline = Now() + seconds;
    return Now() > deadline;
}

engine::Component* UIFarewellControl::RoutineHost() {
    if (G::mono) return G::mono.get();
    return m_uiCEM();
}

// The window reports whether No closed it, so the value is turned round: No passes true and stores
// false, Yes passes false and stores true. Either answer fills the optional, which is how the
// waiting state tells a No from no answer yet. The Ref is tested on the call, so an answer that
// arrives after the screen is gone is dropped.
std::function<void(bool)> UIFarewellControl::AnswerYes(std::optional<bool> UIFarewellControl::*field) {
    return [self = engine::Ref<UIFarewellControl>(this), field](bool closedByNo) {
        if (UIFarewellControl* s = self.get()) s->*field = !closedByNo;
    };
}

void UIFarewellControl::StartGender() {
    // The flag serves both courses and may still be true from an earlier ceremony; left so, the
    // waiting state would pass before the choice was made.
    m_gender_done = false;
    if (TutoFlow_Gender_Control* gender = TutoFlow_Gender_Control::V) {
        // The choice is made on the tutorial screen, which this panel's veil would cover and
        // keep from the player's touches; the panel returns once the sex is chosen.
        if (m_panel) m_panel->SetActive(false);
        // The callback brings the panel back before it raises the flag, so the state that follows
        // finds the panel active.
        gender->m_reqcb = [self = engine::Ref<UIFarewellControl>(this)] {
            UIFarewellControl* s = self.get();
            if (!s) return;
            if (s->m_panel) s->m_panel->SetActive(true);
            s->m_gender_done = true;
        };
        return;
    }
    Debug::LogError("TutoFlow_Gender_Control not found");
    m_gender_done = true;
}

void UIFarewellControl::StartNaming() {
    m_naming_done = false;
    if (TutoFlow_Naming_Control* naming = TutoFlow_Naming_Control::V) {
        // The name is typed on the tutorial screen too: the panel steps aside as for the sex.
        if (m_panel) m_panel->SetActive(false);
        // Works like the callback of the sex flow, with its own flag, so that S_WAITNAMING or
        // S_WAITNAMING1 is released and not the state before it.
        naming->m_reqcb = [self = engine::Ref<UIFarewellControl>(this)] {
            UIFarewellControl* s = self.get();
            if (!s) return;
            if (s->m_panel) s->m_panel->SetActive(true);
            s->m_naming_done = true;
        };
        return;
    }
    Debug::LogError("TutoFlow_Naming_Control not found");
    m_naming_done = true;
}

// ==== Waiting and opening ====

void UIFarewellControl::S_HIDE1(bool) {
    show(false);
    GoNextFrame(ST(S_WAIT_KICK1));
}

void UIFarewellControl::S_WAIT_KICK1(bool) {
    // A set m_kickcb is the whole opening signal; it is polled here every frame and stays set
    // while the ceremony runs, for S_HIDE_CB to call at the end.
    if (!m_kickcb) return;  // not opened yet
    GoNextFrame(ST(S_FADEOUT));
}

void UIFarewellControl::S_FADEOUT(bool bFirst) {
    if (bFirst) Fade::FadeOutSmooth();
    // The home screen is taken away and the panel put up only after the cover is complete, so the
    // player does not see the exchange.
    if (!Fade::IsDoneFadeOut()) return;  // still covering
    Fade3D::Show();
    GoNextFrame(ST(S_HOME_OFF));
}

void UIFarewellControl::S_HOME_OFF(bool) {
    UIUtil::HomeShow(false);
    GoNextFrame(ST(S_SHOW_BUTTON1));
}

void UIFarewellControl::S_SHOW_BUTTON1(bool) {
    // S_HIDE_BUTTON or S_HIDE_BUTTON1 hid these nodes in the previous ceremony, so they must be
    // switched on again before the panel shows.
    ShowPageWindow(true);
    GoNextFrame(ST(S_SHOW));
}

void UIFarewellControl::S_SHOW(bool) {
    // The windows of the choice open only when their turn comes.
    for (const char* name : {SELECT_WINDOW, DECIDE_WINDOW, IMAGE_PARENT, IMAGE_CHILD})
        UIWindowParts::ShowNode(m_panel.get(), name, false);
    show(true);
    GoNextFrame(ST(S_CHECK_SUBCAGE));
}

void UIFarewellControl::S_CHECK_SUBCAGE(bool) {
    // One free slot is enough for the sub-cage course. br_YES has to come before the plain
    // GoNextFrame, which is the way out when m_bYesNo is false; the same pairing is used at the
    // other branches.
    m_bYesNo = G::sp().notusingSize() > 0;
    br_YES(ST(S_SET_FIRST_TEST1));
    GoNextFrame(ST(S_SET_FIRST_TEST));
}

// ==== Departure course: pages and postponement ====

void UIFarewellControl::S_SET_FIRST_TEST(bool) {
    // A second ceremony in one run starts before its last page again.
    m_farewell.Restart();
    bEndText = false;
    SetPage(m_farewell, 1);
    GoNextFrame(ST(S_FADEIN));
}

void UIFarewellControl::S_FADEIN(bool bFirst) {
    if (bFirst) Fade::FadeIn();
    if (!Fade::IsDoneFadeIn()) return;  // still clearing
    GoNextFrame(ST(S_WAIT_EVENT));
}

void UIFarewellControl::S_WAIT_EVENT(bool bFirst) {
    // Cleared on entry only, so a press stored on an earlier page is not left over while this one
    // waits.
    if (bFirst) m_evt.reset();
    auto ev = TakePageEvent();
    if (!ev) return;  // no page turn yet
    GoNow(ev->name == BUTTON_NEXT ? ST(S_NEXT_TEXT) : ST(S_BACK_TEXT));
}

void UIFarewellControl::S_NEXT_TEXT(bool) {
    m_farewell.Next();
    // The end is read before SetPage moves the run again through Go. With two pages, the first
    // Next shows page 2 and leaves bEndText false; the second Next sets it and leads to
    // S_HIDE_BUTTON.
    bEndText = m_farewell.Ended();
    SetPage(m_farewell, m_farewell.Page());
    GoNextFrame(bEndText ? ST(S_HIDE_BUTTON) : ST(S_WAIT_EVENT));
}

void UIFarewellControl::S_BACK_TEXT(bool) {
    m_farewell.Back();
    SetPage(m_farewell, m_farewell.Page());
    GoNextFrame(ST(S_WAIT_EVENT));
}

void UIFarewellControl::S_HIDE_BUTTON(bool) {
    ShowPageWindow(false);
    GoNextFrame(ST(S_ASK_EXTENTION1));
}

void UIFarewellControl::S_ASK_EXTENTION1(bool) {
    const PP* pp = G::pp();
    // The offer needs all three: a current record, no earlier postponement, and a hamster still in
    // child form. If any one fails, including a null record, the ceremony goes straight to the
    // selection.
    m_bYesNo = pp && !pp->cur_koham_adultceremony_postphone() && pp->cur_koham_form() == KohamForm::child;
    br_YES(ST(S_WT));
    GoNextFrame(ST(S_SELECTHAM));
}

void UIFarewellControl::S_WT(bool bFirst) {
    if (!Waited(bFirst, m_S_WT, WT_SECONDS)) return;  // a pause before the advice
    GoNextFrame(ST(S_INIT_ADVICE));
}

void UIFarewellControl::S_INIT_ADVICE(bool) {
    m_exttext_index = 0;
    m_exttext_max = m_advice.Count();
    GoNextFrame(ST(S_SHOW_ADVICE));
}

void UIFarewellControl::S_SHOW_ADVICE(bool bFirst) {
    // The state is entered anew for each advice page, so bFirst opens the balloon again with the
    // new text. The index counts from 0 and PageText from 1, hence the added one.
    if (bFirst) {
        m_S_SHOW_ADVICE.reset();
        UIUtil::Onesan_show(
            m_advice.PageText(m_exttext_index + 1), false,
            [self = engine::Ref<UIFarewellControl>(this)](bool next) {
                if (UIFarewellControl* s = self.get()) s->m_S_SHOW_ADVICE = next;
            },
            true, true);
    }
    if (!m_S_SHOW_ADVICE) return;  // the advice is being read
    GoNextFrame(*m_S_SHOW_ADVICE ? ST(S_NEXT_ADVICE) : ST(S_PREV_ADVICE));
}

void UIFarewellControl::S_NEXT_ADVICE(bool) {
    ++m_exttext_index;
    // With three pages the indexes 0, 1 and 2 are shown, and Next on 2 gives 3, which ends the
    // advice. The test comes after showing, so a count of zero or below still shows the first
    // page.
    GoNextFrame(m_exttext_index < m_exttext_max ? ST(S_SHOW_ADVICE) : ST(S_HIDE_ADVICE));
}

void UIFarewellControl::S_PREV_ADVICE(bool) {
    // Back on the first page stays at index 0 and shows that page again.
    m_exttext_index = std::max(0, m_exttext_index - 1);
    GoNextFrame(ST(S_SHOW_ADVICE));
}

void UIFarewellControl::S_HIDE_ADVICE(bool) {
    UIUtil::Onesan_hide();
    GoNextFrame(ST(S_WAITA1));
}

void UIFarewellControl::S_WAITA1(bool bFirst) {
    if (!Waited(bFirst, m_S_WAITA1, WAITA1_SECONDS)) return;  // the balloon goes first
    GoNextFrame(ST(S_ASK_EXTENTION));
}

void UIFarewellControl::S_ASK_EXTENTION(bool bFirst) {
    if (bFirst) {
        m_S_ASK_EXTENTION.reset();
        UIUtil::Show2btnwin2(TP::Get(TID::ev_askpostphone), TP::Get(TID::g_no), TP::Get(TID::g_yes),
                             AnswerYes(&UIFarewellControl::m_S_ASK_EXTENTION));
    }
    if (!m_S_ASK_EXTENTION) return;  // the question is open
    GoNextFrame(*m_S_ASK_EXTENTION ? ST(S_WAITA) : ST(S_SELECTHAM));
}

void UIFarewellControl::S_WAITA(bool bFirst) {
    if (!Waited(bFirst, m_S_WAITA, WAITA_SECONDS)) return;  // the question goes first
    GoNextFrame(ST(S_MSG_EXTENTION1));
}

// The record has a state of its own, so it is written once, before the message that announces it
// and not on every frame the message is open.
void UIFarewellControl::S_MSG_EXTENTION1(bool) {
    postponement_record();
    GoNextFrame(ST(S_MSG_EXTENTION));
}

void UIFarewellControl::S_MSG_EXTENTION(bool bFirst) {
    if (bFirst) {
        m_S_MSG_EXTENTION = false;
        UIUtil::ShowMsgwin(TP::Get(TID::ev_1daypostphone), RaiseFlag(this, &UIFarewellControl::m_S_MSG_EXTENTION));
    }
    if (!m_S_MSG_EXTENTION) return;  // the message is open
    GoNextFrame(ST(S_REQ_INTESAD));
}

void UIFarewellControl::S_REQ_INTESAD(bool) {
    G::request_interstation_on_uihome = true;
    GoNextFrame(ST(S_HIDE_CB));
}

// ==== Departure course: choice and departure ====

void UIFarewellControl::S_SELECTHAM(bool bFirst) {
    if (bFirst) {
        // Must be cleared before the routine starts: the routine raises it, and a value left from
        // an earlier selection would skip this one.
        m_selectdone = false;
        if (engine::Component* host = RoutineHost())
            host->StartRoutine(select_ham_co(engine::Ref<UIFarewellControl>(this)));
    }
    if (!m_selectdone) return;  // the player is choosing
    GoNextFrame(ST(S_HERTFULL_MSG));
}

void UIFarewellControl::S_HERTFULL_MSG(bool) {
    Fade::Hide();
    // G::bleedchild true means the child stays, so the text is the one for the leaving parent, and
    // the other way round.
    UIUtil::ShowNoBtnwin(TP::Get(G::bleedchild ? TID::ev_parentleave : TID::ev_childleave));
    GoNextFrame(ST(S_FADEIN2));
}

void UIFarewellControl::S_FADEIN2(bool) {
    Fade::FadeIn();  // not waited for: the message reads as the cover goes
    GoNextFrame(ST(S_WAIT1));
}

void UIFarewellControl::S_WAIT1(bool bFirst) {
    if (!Waited(bFirst, m_S_WAIT1, WAIT1_SECONDS)) return;  // the farewell is read
    GoNextFrame(ST(S_HIDEMSG));
}

void UIFarewellControl::S_HIDEMSG(bool) {
    UIUtil::HideNoBtnwin();
    GoNextFrame(ST(S_WAITA2));
}

void UIFarewellControl::S_WAITA2(bool bFirst) {
    if (!Waited(bFirst, m_S_WAITA2, WAITA2_SECONDS)) return;  // a pause before the gift
    GoNextFrame(ST(S_GETCOIN));
}

void UIFarewellControl::S_GETCOIN(bool bFirst) {
    // Drawing and paying happen on entry only; on every frame they would pay again while the
    // message is open. The amount is kept in m_coin so that the sum paid and the sum shown are the
    // same. The payment itself does not save; ceremony_record does so later in this course.
    if (bFirst) {
        m_coin = DrawCoins();
        payment_record(m_coin);
        m_S_GETCOIN = false;
        UIUtil::ShowMsgwin(TP::Get(TID::subc_getcoin, {std::to_string(m_coin)}),
                           RaiseFlag(this, &UIFarewellControl::m_S_GETCOIN));
    }
    if (!m_S_GETCOIN) return;  // the message is open
    GoNextFrame(ST(S_FADEOUT2));
}

void UIFarewellControl::S_FADEOUT2(bool bFirst) {
    if (bFirst) Fade::FadeOut();
    // Waits a fixed time instead of asking Fade whether it is done, unlike S_FADEOUT.
    if (!Waited(bFirst, m_S_FADEOUT2, FADEOUT2_SECONDS)) return;  // covering
    UIUtil::HideNoBtnwin();
    GoNextFrame(ST(S_IS_BLEEDINGCHILD));
}

void UIFarewellControl::S_IS_BLEEDINGCHILD(bool) {
    // Only a child that stays needs a sex and a name; when the parent stays, both flows are
    // skipped and the parent event is sent.
    m_bYesNo = G::bleedchild;
    br_YES(ST(S_WAITGENDER));
    GoNextFrame(ST(S_ANALYTICS));
}

void UIFarewellControl::S_WAITGENDER(bool bFirst) {
    if (bFirst) StartGender();
    if (!m_gender_done) return;  // the sex is being chosen
    GoNextFrame(ST(S_WAITNAMING));
}

void UIFarewellControl::S_WAITNAMING(bool bFirst) {
    if (bFirst) StartNaming();
    if (!m_naming_done) return;  // the name is being entered
    GoNextFrame(ST(S_ANALYTICS1));
}

void UIFarewellControl::S_ANALYTICS(bool) {
    FirebaseAnalytics::CustomEvent(EVENT_PARENT);
    GoNextFrame(ST(S_CEREMONY_RECORD));
}

void UIFarewellControl::S_ANALYTICS1(bool) {
    FirebaseAnalytics::CustomEvent(EVENT_CHILD);
    GoNextFrame(ST(S_CEREMONY_RECORD));
}

void UIFarewellControl::S_CEREMONY_RECORD(bool) {
    // Runs after the sex and name flows because it clears the child block; a child that stays must
    // have both by then.
    ceremony_record();
    GoNextFrame(ST(S_HIDE_CB));
}

// ==== Sub-cage course ====

void UIFarewellControl::S_SET_FIRST_TEST1(bool) {
    // The sub-cage pages have their own run and end flag, so the two courses do not disturb each
    // other's position.
    m_subcage.Restart();
    bEndText2 = false;
    SetPage(m_subcage, 1);
    GoNextFrame(ST(S_FADEIN3));
}

void UIFarewellControl::S_FADEIN3(bool bFirst) {
    if (bFirst) Fade::FadeIn();
    if (!Fade::IsDoneFadeIn()) return;  // still clearing
    GoNextFrame(ST(S_WAIT_EVENT1));
}

void UIFarewellControl::S_WAIT_EVENT1(bool bFirst) {
    if (bFirst) m_evt.reset();
    auto ev = TakePageEvent();
    if (!ev) return;  // no page turn yet
    GoNow(ev->name == BUTTON_NEXT ? ST(S_NEXT_TEXT1) : ST(S_BACK_TEXT1));
}

void UIFarewellControl::S_NEXT_TEXT1(bool) {
    m_subcage.Next();
    bEndText2 = m_subcage.Ended();
    SetPage(m_subcage, m_subcage.Page());
    GoNextFrame(bEndText2 ? ST(S_HIDE_BUTTON1) : ST(S_WAIT_EVENT1));
}

void UIFarewellControl::S_BACK_TEXT1(bool) {
    m_subcage.Back();
    SetPage(m_subcage, m_subcage.Page());
    GoNextFrame(ST(S_WAIT_EVENT1));
}

void UIFarewellControl::S_HIDE_BUTTON1(bool) {
    ShowPageWindow(false);
    GoNextFrame(ST(S_TEMPBLEEDCHILD));
}

void UIFarewellControl::S_TEMPBLEEDCHILD(bool) {
    // The sex flow takes its steps for the child.
    G::bleedchild = true;
    GoNextFrame(ST(S_WAITGENDER1));
}

// Both hamsters stay in this course, so the child gets its sex and name whoever is picked, and
// before the picking rather than after it.
void UIFarewellControl::S_WAITGENDER1(bool bFirst) {
    if (bFirst) StartGender();
    if (!m_gender_done) return;  // the sex is being chosen
    GoNextFrame(ST(S_WAITNAMING1));
}

void UIFarewellControl::S_WAITNAMING1(bool bFirst) {
    if (bFirst) StartNaming();
    if (!m_naming_done) return;  // the name is being entered
    GoNextFrame(ST(S_FADEIN4));
}

void UIFarewellControl::S_FADEIN4(bool) {
    Fade::FadeIn();  // not waited for
    GoNextFrame(ST(S_SELECTHAM1));
}

void UIFarewellControl::S_SELECTHAM1(bool bFirst) {
    if (bFirst) {
        m_selectdone = false;
        if (engine::Component* host = RoutineHost())
            host->StartRoutine(select_ham_maincage_co(engine::Ref<UIFarewellControl>(this)));
    }
    if (!m_selectdone) return;  // the player is choosing
    GoNextFrame(ST(S_ANALYTICS2));
}

void UIFarewellControl::S_ANALYTICS2(bool) {
    // Sent before the record looks for a slot, so the event also goes out when
    // ceremony_record_subcage returns false.
    FirebaseAnalytics::CustomEvent(EVENT_SUBCAGE);
    GoNextFrame(ST(S_CEREMONY_RECORD1));
}

void UIFarewellControl::S_CEREMONY_RECORD1(bool) {
    m_registered = ceremony_record_subcage();
    // Without a slot nothing was written: the screen closes and the ceremony comes back.
    GoNextFrame(m_registered ? ST(S_NEED_SUBCAGEEXP) : ST(S_HIDE_CB));
}

void UIFarewellControl::S_NEED_SUBCAGEEXP(bool bFirst) {
    if (bFirst) {
        // Emptied first, since an answer kept from an earlier ceremony would pass the test below
        // before the player has pressed anything.
        m_need_sbucageexp.reset();
        UIUtil::Show2btnwin2(TP::Get(TID::ev_subcageexp_need), TP::Get(TID::g_no), TP::Get(TID::g_yes),
                             AnswerYes(&UIFarewellControl::m_need_sbucageexp));
    }
    if (!m_need_sbucageexp) return;  // the question is open
    GoNextFrame(*m_need_sbucageexp ? ST(S_0001) : ST(S_HIDE_CB));
}

void UIFarewellControl::S_0001(bool bFirst) {
    if (bFirst) {
        // This panel steps aside before the sub-cage screen is asked to open, and S_HIDE_CB finds
        // it already hidden.
        show(false);
        m_S_0001 = false;
        auto* subcage = dynamic_cast<UISubcageControl*>(MainEventMachine::GetStateManager(UISubcageControl::ClassName));
        if (subcage) {
            subcage->m_bExp = true;
            // The flag goes up when the sub-cage screen calls back, which holds this ceremony open
            // until the explanation is over.
            subcage->m_kickcb = RaiseFlag(this, &UIFarewellControl::m_S_0001);
        } else {
            m_S_0001 = true;  // no sub-cage screen in this session: nothing to explain
        }
    }
    if (!m_S_0001) return;  // the explanation is open
    GoNextFrame(ST(S_HIDE_CB));
}

// ==== Closing ====

void UIFarewellControl::S_HIDE_CB(bool) {
    G::request_interstation_on_uihome = true;
    show(false);
    UIUtil::HomeShow(true);
    // Called after the panel is hidden and the home screen is back, so the caller's code runs on
    // the restored screen. The callback must be used up here: S_WAIT_KICK1 follows and would open
    // the ceremony again if m_kickcb were still set.
    CallKick();
    GoNextFrame(ST(S_WAIT_KICK1));
}

HAM_REGISTER_MACHINE(UIFarewellControl);
