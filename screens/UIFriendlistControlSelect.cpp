// The partner choice of a cafe visit: the official partner first, then the registered partners;
// the chosen row goes into the partner record, a partner of the other animal type is redrawn.
#include "data/HamsterTypeUtil.h"
#include "data/TP.h"
#include "engine/Engine.h"
#include "family/UICafeControl.h"
#include "framework/Debug.h"
#include "framework/FlagRaiser.h"
#include "model/G.h"
#include "model/PP.h"
#include "screens/UIFriendlistControl.h"
#include "tutorial/TutoAdvControl.h"

namespace {

// Runs the partner choice as a chain of states, each naming its successor. A pressed row is copied
// into the G::spouse_* record, compared with the raised animal's type and, on a mismatch,
// announced and redrawn before the choice goes on. The exit button takes its own branch through a
// question or a message. Both branches meet at S_FADEOUT1, where m_canceled tells a kept choice
// from a departure. Waiting states start their window or timer on the call with bFirst set, then
// return until its flag, answer or time arrives.
UICafeControl* Cafe() {
    return dynamic_cast<UICafeControl*>(MainEventMachine::GetStateManager(UICafeControl::ClassName));
}

// A missing cafe machine counts as an unguided visit, so the states that branch on this take the
// ordinary path.
bool CafeTutorial() {
    UICafeControl* cafe = Cafe();
    return cafe && cafe->m_bTuto;
}

// The five fields are overwritten together, so nothing of an earlier choice stays behind when the
// player answers no and taps another row.
void CopyToSpouse(const FriendList::Item& item) {
    G::spouse_name = item.name;
    G::spouse_sex = item.sex;
    G::spouse_type = item.type;
    G::spouse_date = item.date;
    G::spouse_skin = item.skin;
}

}  // namespace

// Row 0 is the official partner, so row n stands for list entry n - 1. With three entries, row 3
// copies entry 2 and row 4 is refused because 4 > 3. A false result leaves the partner record as
// it was, and S_SET_AS_SPOUSE then waits for another press.
bool UIFriendlistControl::set_as_spouse(const std::string& name) {
    if (name.rfind(BUTTON_LISTITEM_PREFIX, 0) != 0) return false;
    const std::optional<int> n = FirstNumber(name);
    if (!n) return false;
    m_selected_index = *n;
    // m_internal_index keeps its earlier value on this path, which is why normalize also asks for
    // m_selected_index >= 1 before it touches a list entry.
    if (*n == 0) {
        CopyToSpouse(m_official_hamster);
        return true;
    }
    const int entries = G::friend_list ? static_cast<int>(G::friend_list->size()) : 0;
    if (*n < 0) {
        LogLine(ERR_ROW_NEGATIVE);
        return false;
    }
    if (*n > entries) {
        LogLine(ERR_ROW_OUTSIDE);
        return false;
    }
    m_internal_index = *n - 1;
    CopyToSpouse((*G::friend_list)[static_cast<size_t>(m_internal_index)]);
    return true;
}

void UIFriendlistControl::normalize() {
    PP& pp = *G::pp();
    const AnimalType raised = pp.animal_type();
    // The official row has no list entry: only the partner record is redrawn.
    FriendList::Item* entry = nullptr;
    const int entries = G::friend_list ? static_cast<int>(G::friend_list->size()) : 0;
    if (m_selected_index >= 1 && m_internal_index >= 0 && m_internal_index < entries)
        entry = &(*G::friend_list)[static_cast<size_t>(m_internal_index)];
    // With type NONE only the skin is redrawn, otherwise only the type. One drawn value goes to
    // both the record and the list entry, since a second random draw could differ.
    if (G::spouse_type == HAMSTERTYPE::NONE) {
        const std::string skin = HamsterTypeUtil::GetRandomSkin(raised);
        G::spouse_skin = skin;
        if (entry) entry->skin = skin;
    } else {
        const HAMSTERTYPE type = HamsterTypeUtil::GetRandomType(raised);
        G::spouse_type = type;
        if (entry) entry->type = type;
    }
    if (entry) FriendList::Save();
    pp.set_coin(pp.coin() + NORMALIZE_COINS);
}

// S_SET_CANCELED sets this mark and the choosing branch never touches it, so one left from an
// earlier visit must be cleared here.
void UIFriendlistControl::S_CLEAR_CANCELED(bool) {
    m_canceled = false;
    GoNextFrame(ST(S_SHOW1));
}

void UIFriendlistControl::S_SHOW1(bool) {
    show_work();
    GoNextFrame(ST(S_FADEIN1));
}

void UIFriendlistControl::S_FADEIN1(bool bFirst) {
    if (!FadeInDone(bFirst)) return;  // still clearing
    GoNextFrame(ST(S_TUTO1));
}

void UIFriendlistControl::S_TUTO1(bool) { GoNextFrame(CafeTutorial() ? ST(S_TUTO) : ST(S_SHOW_SELECT_MSG)); }

void UIFriendlistControl::S_TUTO(bool bFirst) {
    if (bFirst) {
        // Lowered before the callback is handed over, so that a finish reported at once is not
        // wiped out.
        m_S_TUTO = false;
        G::tutoadv_mode = TutoAdvMode::GO_FRIEND_LIST;
        if (TutoAdvControl* t = TutoAdvControl::V)
            t->m_reqcb = RaiseFlag(this, &UIFriendlistControl::m_S_TUTO);
        else
            m_S_TUTO = true;  // no guide in this session
    }
    if (!m_S_TUTO) return;  // the guide speaks
    GoNextFrame(ST(S_SHOW_SELECT_MSG));
}

void UIFriendlistControl::S_SHOW_SELECT_MSG(bool bFirst) {
    if (bFirst) ShowMessage(TP::Get(TID::cf_dselect_friend), &UIFriendlistControl::m_S_SHOW_SELECT_MSG);
    if (!m_S_SHOW_SELECT_MSG) return;  // the instruction is open
    GoNextFrame(ST(S_WAIT_EVENT1));
}

void UIFriendlistControl::S_WAIT_EVENT1(bool bFirst) {
    // Drops a press left from before this state, so it cannot choose a row by itself.
    if (bFirst) m_evt.reset();
    if (!TakeEvent()) return;  // no press yet
    // A name other than the exit button goes to set_as_spouse, which refuses whatever is not a
    // row.
    GoNow(EventName() == BUTTON_EXIT ? ST(S_PAID_COIN2) : ST(S_SET_AS_SPOUSE));
}

void UIFriendlistControl::S_SET_AS_SPOUSE(bool) {
    GoNextFrame(set_as_spouse(EventName()) ? ST(S_CHECK_SKIN) : ST(S_WAIT_EVENT1));
}

void UIFriendlistControl::S_CHECK_SKIN(bool) {
    const PP* pp = G::pp();
    const bool fits = pp && HamsterTypeUtil::GetAnimalType(G::spouse_type, G::spouse_skin.value_or(std::string())) ==
                                pp->animal_type();
    GoNextFrame(fits ? ST(S_FADEIN2) : ST(S_MSG3));
}

void UIFriendlistControl::S_MSG3(bool bFirst) {
    if (bFirst) ShowMessage(TP::Get("cf_skin_incorrect"), &UIFriendlistControl::m_S_MSG3);
    if (!m_S_MSG3) return;  // the message is open
    GoNextFrame(ST(S_NORMALIZE));
}

void UIFriendlistControl::S_NORMALIZE(bool) {
    normalize();
    GoNextFrame(ST(S_FADEIN2));
}

void UIFriendlistControl::S_FADEIN2(bool) {
    GoNextFrame(CafeTutorial() ? ST(S_SELECTED) : ST(S_SHOW_SELECT_MSG1));
}

void UIFriendlistControl::S_SHOW_SELECT_MSG1(bool bFirst) {
    if (bFirst) {
        // Empty means unanswered, false returns to the list and true keeps the partner. The record
        // already holds the choice at this point; after a no it stays there until the next row
        // replaces it.
        m_S_SHOW_SELECT_MSG1.reset();
        UIUtil::Show2btnwin2(PartnerCaption() + "\n" + TP::Get(TID::cf_confirm_aite), TP::Get(TID::g_no),
                             TP::Get(TID::g_yes), AnswerYes(&UIFriendlistControl::m_S_SHOW_SELECT_MSG1));
    }
    if (!m_S_SHOW_SELECT_MSG1) return;  // the question is open
    GoNextFrame(*m_S_SHOW_SELECT_MSG1 ? ST(S_SELECTED) : ST(S_WAIT_EVENT1));
}

void UIFriendlistControl::S_SELECTED(bool bFirst) {
    const double now = engine::Engine::Current().time();
    // The end time is fixed once, on the first call; computing it on each call would push it ahead
    // of the clock forever.
    if (bFirst) m_S_SELECTED = static_cast<float>(now + SELECTED_PAUSE);
    if (now <= m_S_SELECTED) return;  // the choice shows a moment
    GoNextFrame(ST(S_FADEOUT1));
}

void UIFriendlistControl::S_PAID_COIN2(bool) {
    // The guided visit cannot be left from here.
    GoNextFrame(CafeTutorial() ? ST(S_WAIT_EVENT1) : ST(S_PAID_COIN1));
}

void UIFriendlistControl::S_PAID_COIN1(bool) {
    GoNextFrame(m_paid_coin ? ST(S_SHOW_PAID) : ST(S_SHOW_SELECT_MSG2));
}

void UIFriendlistControl::S_SHOW_PAID(bool bFirst) {
    if (bFirst) {
        m_S_SHOW_PAID.reset();
        UIUtil::Show2btnwin2(TP::Get(TID::cf_warn_end), TP::Get(TID::g_no), TP::Get(TID::g_yes),
                             AnswerYes(&UIFriendlistControl::m_S_SHOW_PAID));
    }
    if (!m_S_SHOW_PAID) return;  // the question is open
    GoNextFrame(*m_S_SHOW_PAID ? ST(S_SET_CANCELED) : ST(S_WAIT_EVENT1));
}

void UIFriendlistControl::S_SHOW_SELECT_MSG2(bool bFirst) {
    if (bFirst) ShowMessage(TP::Get(TID::cf_notpay_end), &UIFriendlistControl::m_S_SHOW_SELECT_MSG2);
    if (!m_S_SHOW_SELECT_MSG2) return;  // the message is open
    GoNextFrame(ST(S_SET_CANCELED));
}

void UIFriendlistControl::S_SET_CANCELED(bool) {
    m_canceled = true;
    GoNextFrame(ST(S_FADEOUT1));
}

void UIFriendlistControl::S_FADEOUT1(bool bFirst) {
    if (!FadeOutDone(bFirst)) return;  // still covering
    GoNextFrame(WINDOW_ST(S_HIDE_CB));
}
