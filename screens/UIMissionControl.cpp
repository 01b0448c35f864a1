/*
 * Drives the missions window through a visit: cover the screen, fill the list, show help pages
 * when due, handle presses, then save and hide under cover again. The number parsed from a button
 * name links a press to its record in m_list, and that record's timestamp decides between help
 * text and payment. A single payment is announced by comparing m_save, taken before it, with the
 * values afterwards; receiving everything reports totals and closes the window. Dialogs and
 * routines answer through flags or optionals that the waiting states test on each call.
 */
#include "screens/UIMissionControl.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

#include "data/TID.h"
#include "data/TP.h"
#include "engine/Engine.h"
#include "engine/PreferenceStore.h"
#include "framework/Fade.h"
#include "framework/FlagRaiser.h"
#include "model/G.h"
#include "model/LogicCalcControl.h"
#include "model/PlayerPrefsUtil.h"
#include "util/EnumUtil.h"
#include "util/ParseUtil.h"

HAM_REGISTER_MACHINE(UIMissionControl);

// ==== Creation and opening ====

void UIMissionControl::S_HIDE1(bool) {
    show(false);
    GoNextFrame(ST(S_HINTONE_CLEAR));
}

// Runs once in the creation chain, not at each opening, so help pages that came by themselves are
// not repeated on later visits of the same window.
void UIMissionControl::S_HINTONE_CLEAR(bool) {
    m_hint_once = false;
    GoNextFrame(WINDOW_ST(S_WAIT_KICK));
}

bool UIMissionControl::FadeCovered() {
    // Without the overlay there is nothing to wait for.
    return !Fade::Find() || Fade::IsDoneFadeOut();
}

void UIMissionControl::S_FADEOUT(bool bFirst) {
    if (bFirst) Fade::FadeOut(Fade::DEFAILT_FADETIME);
    if (!FadeCovered()) return;  // the cover comes
    GoNextFrame(ST(S_SETUPITEMS));
}

void UIMissionControl::S_SETUPITEMS(bool) {
    m_received_task = 0;
    // The panel is looked up only while the daily button is not yet held; later openings reuse the
    // stored nodes and colours.
    if (!m_dailyBtnObj) SetupPanel();
    m_mode_daily_or_repeat = false;
    GoNextFrame(ST(S_SHOW));
}

void UIMissionControl::S_SHOW(bool) {
    engine::Node* panel = m_panel.get();
    UIUtil::FindAndSetText(panel, "Text_MissionTitle", TP::Get(TID::mission_title));
    UIUtil::FindAndSetText(panel, "Text_Daily", TP::Get(TID::mission_daily));
    UIUtil::FindAndSetText(panel, "Text_Repeat", TP::Get(TID::mission_repeat));
    UIUtil::FindAndSetText(panel, "Text_GetAll", TP::Get(TID::misson_getall));
    show(true);
    // Must be set before S_CreateList, which builds the page this flag names; each opening
    // therefore starts on the daily page.
    m_mode_daily_or_repeat = true;
    GoNextFrame(ST(S_FADEINALL));
}

void UIMissionControl::S_FADEINALL(bool) {
    Fade::FadeIn(Fade::DEFAILT_FADETIME);
    GoNextFrame(ST(S_CreateList));
}

void UIMissionControl::S_CreateList(bool) {
    CreateList();
    GoNextFrame(ST(S_ENTER_DESC));
}

// ==== Help pages ====

void UIMissionControl::SetHelpDone() {
    if (engine::Engine::HasCurrent()) engine::Engine::Current().prefs().SetInt(NORMALSAVE_HINT_DONE, 1);
}

// The order of the tests matters: a request by the hint button wins over both marks, then
// m_hint_once stops a repeat within this window, and only then does the stored flag count. Without
// an engine the stored flag cannot be read and the pages are due.
bool UIMissionControl::HelpPagesDue() const {
    if (m_need_hint) return true;
    if (m_hint_once) return false;
    return !engine::Engine::HasCurrent() || engine::Engine::Current().prefs().GetInt(NORMALSAVE_HINT_DONE, 0) == 0;
}

// Page numbers start at 1 and gaps close up: with a count of 3 and an empty second text, the
// result holds texts 1 and 3 at positions 0 and 1. m_desc_index counts these positions, not the
// text numbers.
std::vector<std::string> UIMissionControl::HelpPages() {
    std::vector<std::string> pages;
    const int n = ParseUtil::ParseInt(TP::Get(TID::mission_desc_num), 0);
    for (int i = 1; i <= n; ++i) {
        std::string page = TP::Get("mission_desc_" + std::to_string(i));
        if (!page.empty()) pages.push_back(std::move(page));
    }
    return pages;
}

void UIMissionControl::S_ENTER_DESC(bool) { GoNextFrame(ST(S_CheckNeedDesc)); }

void UIMissionControl::S_CheckNeedDesc(bool) {
    GoNextFrame(HelpPagesDue() ? ST(S_Init_mission_desc) : ST(S_NEEDFLG_OFF));
}

void UIMissionControl::S_Init_mission_desc(bool) {
    m_desc = HelpPages();
    m_desc_index = 0;
    // A list without a page shows no balloon and counts as shown.
    GoNextFrame(m_desc.empty() ? ST(S_NEEDFLG_OFF) : ST(S_ShowOnesan));
}

void UIMissionControl::S_ShowOnesan(bool bFirst) {
    if (bFirst) {
        // Emptied for each page, because S_NEXT and S_PREV enter this state again and the old
        // answer would turn the new page at once. True means forward, false means back.
        m_S_ShowOnesan.reset();
        UIUtil::Onesan_show(
            m_desc[static_cast<size_t>(m_desc_index)], false,
            [self = engine::Ref<UIMissionControl>(this)](bool next) {
                if (UIMissionControl* w = self.get()) w->m_S_ShowOnesan = next;
            },
            m_desc_index > 0, true);
    }
    if (!m_S_ShowOnesan) return;  // the page is up
    GoNextFrame(*m_S_ShowOnesan ? ST(S_NEXT) : ST(S_PREV));
}

void UIMissionControl::S_NEXT(bool) {
    ++m_desc_index;
    // With two pages the index goes 0 to 1 and shows the second, then 1 to 2, which equals the
    // size and ends the help.
    GoNextFrame(m_desc_index < static_cast<int>(m_desc.size()) ? ST(S_ShowOnesan) : ST(S_HideOnesan));
}

void UIMissionControl::S_PREV(bool) {
    if (m_desc_index > 0) --m_desc_index;
    GoNextFrame(ST(S_ShowOnesan));
}

void UIMissionControl::S_HideOnesan(bool) {
    UIUtil::Onesan_hide();
    GoNextFrame(ST(S_NEEDFLG_OFF));
}

// Reached with or without pages shown. Clearing m_need_hint makes a request good for one showing;
// the stored flag is left alone, since only a received reward sets it.
void UIMissionControl::S_NEEDFLG_OFF(bool) {
    m_need_hint = false;
    m_hint_once = true;
    GoNextFrame(ST(S_LEAVE_DESC));
}

void UIMissionControl::S_LEAVE_DESC(bool) { GoNextFrame(WINDOW_ST(S_WAIT_EVENT)); }

// ==== Events ====

void UIMissionControl::S_WAIT_EVENT(bool bFirst) {
    if (bFirst) m_evt.reset();
    if (!wait_action()) return;
    const std::string name = m_evt ? m_evt->name : std::string();
    const std::pair<const char*, State> branches[] = {
        {"Button_Exit", ST(S_UserChecked)},    {"Button_GetAll", ST(S_GetAll)},
        {"Button_Daily", ST(S_ShowDailyList)}, {"Button_Repeat", ST(S_ShowRepeatList)},
        {"Button_Hint", ST(S_SET_NEEDHINT)},
    };
    for (const auto& [button, next] : branches) {
        if (name != button) continue;
        GoNow(next);
        return;
    }
    GoNow(ST(S_GetIndex));  // a task or its receive button
}

void UIMissionControl::S_ShowDailyList(bool) {
    // A rebuilt page passes through the help check again, but m_hint_once is set by then, so it
    // goes straight on to waiting. A tap on the tab already shown rebuilds nothing.
    GoNextFrame(SwitchPage(true) ? ST(S_CreateList) : WINDOW_ST(S_WAIT_EVENT));
}

void UIMissionControl::S_ShowRepeatList(bool) {
    GoNextFrame(SwitchPage(false) ? ST(S_CreateList) : WINDOW_ST(S_WAIT_EVENT));
}

void UIMissionControl::S_SET_NEEDHINT(bool) {
    m_need_hint = true;
    GoNextFrame(ST(S_ENTER_DESC));
}

// A task row and its receive button give the same kind of index: "button_missionlistItem_3" gives
// 3 and "button_receive_12" gives 12. A name without either prefix or with a negative number gives
// -1, which S_GetIndex sends back to waiting.
int UIMissionControl::SelectIndex(const std::string& eventName) {
    for (const std::string prefix : {BUTTON_LISTITEM_PREFIX, BUTTON_RECIEVE_PREFIX}) {
        const size_t at = eventName.find(prefix);
        if (at == std::string::npos) continue;
        // The rest after the prefix's length, as the list names its nodes.
        const int index = ParseUtil::ParseInt(eventName.substr(std::min(eventName.size(), prefix.size())), -1);
        return index < 0 ? -1 : index;
    }
    return -1;
}

void UIMissionControl::S_GetIndex(bool) {
    m_select_index = SelectIndex(m_evt ? m_evt->name : std::string());
    if (m_select_index < 0)
        GoNextFrame(ST(S_SHOW_DIFF1));
    else
        GoNow(ST(S_CheckUncomp));
}

// MinValue as timestamp marks a task not yet achieved, and such a task gets its help text. An
// index outside the list must not go that way, because HelpText throws for it; it goes to
// ReceiveSelected, which pays nothing for it.
void UIMissionControl::S_CheckUncomp(bool) {
    const bool inside = m_select_index >= 0 && m_select_index < static_cast<int>(m_list.size());
    const bool uncomp = inside && m_list[static_cast<size_t>(m_select_index)].timestamp == DateTime::MinValue();
    if (uncomp)
        GoNextFrame(ST(S_SHOW_HELP));
    else
        GoNow(ST(S_OtherButtons));
}

std::string UIMissionControl::HelpText(int index) const {
    if (index < 0 || index >= static_cast<int>(m_list.size()) ||
        m_list[static_cast<size_t>(index)].timestamp != DateTime::MinValue())
        throw std::runtime_error(ERR_HELP_OF_ACHIEVED);
    return TP::Get(EnumUtil::ToString(m_list[static_cast<size_t>(index)].mission_item) + "_help");
}

void UIMissionControl::S_SHOW_HELP(bool bFirst) {
    if (bFirst) {
        m_bHelpMsgDone = false;
        UIUtil::ShowMsgwin(HelpText(m_select_index), RaiseFlag(this, &UIMissionControl::m_bHelpMsgDone));
    }
    if (!m_bHelpMsgDone) return;  // the help text is up
    GoNextFrame(ST(S_SHOW_DIFF1));
}

// ==== Receiving one task ====

bool UIMissionControl::ReceiveSelected() {
    const PP* pp = G::pp();
    if (!pp) return false;
    // Taken before the payment, as S_SHOW_DIFF later hands it to the notices as the "before" side.
    m_save = pp->SaveForMission();
    if (m_select_index >= 0 && m_select_index < static_cast<int>(m_list.size())) {
        if (G::mission().Recieved_Mission(m_list[static_cast<size_t>(m_select_index)]))
            UpdateReceiveLook(m_select_index);
        G::mission().CreateSaveData();
        if (engine::Engine::HasCurrent()) engine::Engine::Current().prefs().Save();
    }
    const PP_save now = pp->SaveForMission();
    if (now.coin != m_save.coin || now.ticket != m_save.ticket || now.closeness != m_save.closeness) return true;
    // The record of the other animal type: SaveForMission reads 0 for it without the record.
    const AnimalType type = pp->animal_type();
    // The raised animal's own closeness is covered by the comparison above, so only the other
    // type's value is left to check: closeness_j for a HAMSTER, closeness_h for a JUNGARIAN.
    if (type == AnimalType::HAMSTER) return now.closeness_j != m_save.closeness_j;
    if (type == AnimalType::JUNGARIAN) return now.closeness_h != m_save.closeness_h;
    return false;
}

void UIMissionControl::S_OtherButtons(bool) { GoNextFrame(ReceiveSelected() ? ST(S_SHOW_DIFF) : ST(S_SHOW_DIFF1)); }

// Static, with both arguments by value, because the routine outlives the call that starts it: the
// window may be gone after a wait, and m_save may have been rewritten. Both snapshots are fixed
// before the first notice, so waiting does not alter the amounts shown.
engine::Routine UIMissionControl::ShowChangeNotices(engine::Ref<UIMissionControl> self, PP_save before) {
    const PP* pp = G::pp();
    const PP_save after = pp ? pp->SaveForMission() : before;
    struct Change {
        TID text;
        int from;
        int to;
    };
    const Change changes[] = {{TID::reward_closeness_h, before.closeness_h, after.closeness_h},
                              {TID::reward_closeness_j, before.closeness_j, after.closeness_j},
                              {TID::reward_coin, before.coin, after.coin},
                              {TID::reward_ticket, before.ticket, after.ticket}};
    // Unchanged values take no time. If coins go from 100 to 150 and tickets from 1 to 2, two
    // notices follow each other, at 1.5 + 0.4 seconds each, about 3.8 in total.
    for (const Change& c : changes) {
        if (c.from == c.to) continue;
        UIUtil::ShowNoBtnwin(TP::Get(c.text, {std::to_string(c.from), std::to_string(c.to)}));
        co_await engine::WaitSeconds{NOTICE_SHOW_SECONDS};
        UIUtil::HideNoBtnwin();
        co_await engine::WaitSeconds{NOTICE_GAP_SECONDS};
    }
    // Releases S_SHOW_DIFF, which handles no further press until the last pause is over. With no
    // changed value this is reached without a wait.
    if (UIMissionControl* w = self.get()) w->m_showChangeMsg_done = true;
}

void UIMissionControl::S_SHOW_DIFF(bool bFirst) {
    if (bFirst) {
        m_showChangeMsg_done = false;
        if (engine::Component* host = G::mono.get())
            host->StartRoutine(ShowChangeNotices(engine::Ref<UIMissionControl>(this), m_save));
        else
            m_showChangeMsg_done = true;
    }
    if (!m_showChangeMsg_done) return;  // the notices run
    SetHelpDone();
    // Counts only a payment that changed a value, since ReceiveSelected sends the others past this
    // state.
    ++m_received_task;
    GoNextFrame(ST(S_SHOW_DIFF1));
}

void UIMissionControl::S_SHOW_DIFF1(bool) { GoNextFrame(WINDOW_ST(S_WAIT_EVENT)); }

// ==== Receiving everything ====

void UIMissionControl::S_GetAll(bool) { GoNow(ST(S_CHECK_UNRECEIVED)); }

void UIMissionControl::S_CHECK_UNRECEIVED(bool) {
    GoNextFrame(G::mission().HasUnreceivedItems() ? ST(S_MSG_GETALL) : ST(S_MSG_NORECEIVED));
}

void UIMissionControl::S_MSG_GETALL(bool bFirst) {
    if (bFirst) {
        m_S_MSG_GETALL.reset();
        UIUtil::Show2btnwin2(TP::Get("misson_getall_msg"), std::string("CANCEL"), std::string("OK"),
                             [self = engine::Ref<UIMissionControl>(this)](bool leftPressed) {
                                 // The left button carries CANCEL, so the answer is inverted: true
                                 // in m_S_MSG_GETALL means go on and pay.
                                 if (UIMissionControl* w = self.get()) w->m_S_MSG_GETALL = !leftPressed;
                             });
    }
    if (!m_S_MSG_GETALL) return;  // the question is up
    GoNextFrame(*m_S_MSG_GETALL ? ST(S_MSG_GETALL2) : WINDOW_ST(S_WAIT_EVENT));
}

// Pays in a state of its own, so the waiting calls of S_MSG_GETALL1 cannot pay again. The totals
// come back through the reference arguments and stay in members for the result text.
void UIMissionControl::S_MSG_GETALL2(bool) {
    int tasks = 0;
    G::mission().GetAllAndReceived(m_getall_closeness_h, m_getall_closeness_j, m_getall_coin, m_getall_ticket, tasks);
    m_received_task += tasks;
    SetHelpDone();
    GoNow(ST(S_MSG_GETALL1));
}

void UIMissionControl::S_MSG_GETALL1(bool bFirst) {
    const double now = engine::Engine::HasCurrent() ? engine::Engine::Current().time() : 0.0;
    if (bFirst) {
        UIUtil::ShowNoBtnwin(
            TP::Get("misson_getall_vals", {std::to_string(m_getall_closeness_h), std::to_string(m_getall_closeness_j),
                                           std::to_string(m_getall_coin), std::to_string(m_getall_ticket)}));
        // Shown at time 10.0, the totals stay until the clock has passed 12.0; exactly 12.0 still
        // waits. The window then closes by itself through S_UserChecked.
        m_S_MSG_GETALL1 = now + GETALL_RESULT_SECONDS;
    }
    if (now <= m_S_MSG_GETALL1) return;  // the totals show
    UIUtil::HideNoBtnwin();
    GoNextFrame(ST(S_UserChecked));
}

void UIMissionControl::S_MSG_NORECEIVED(bool bFirst) {
    if (bFirst) {
        m_S_MSG_NORECEIVED = false;
        UIUtil::ShowMsgwin(TP::Get("misson_getall_msg2"), RaiseFlag(this, &UIMissionControl::m_S_MSG_NORECEIVED));
    }
    if (!m_S_MSG_NORECEIVED) return;  // the message is up
    GoNextFrame(WINDOW_ST(S_WAIT_EVENT));
}

// ==== Closing ====

void UIMissionControl::S_UserChecked(bool) {
    // The checked marks go in before the save data is built, and that before the store is written;
    // in another order the marks of this visit would miss the save.
    G::mission().UpdateUserChecked();
    G::mission().CreateSaveData();
    PlayerPrefsUtil::Save();
    GoNextFrame(ST(S_FADEOUT1));
}

void UIMissionControl::S_FADEOUT1(bool bFirst) {
    if (bFirst) Fade::FadeOut(Fade::DEFAILT_FADETIME);
    if (!FadeCovered()) return;  // the cover comes
    GoNextFrame(ST(S_HIDE_CB));
}

void UIMissionControl::S_HIDE_CB(bool) {
    if (LogicCalcControl::V) LogicCalcControl::V->m_force_ai = true;
    // Hiding and the callback happen while the screen is covered, and S_FADEINALL1 uncovers it
    // afterwards. The callback can still read m_received_task, which is reset only at the next
    // opening.
    show(false);
    CallKick();
    GoNextFrame(ST(S_FADEINALL1));
}

void UIMissionControl::S_FADEINALL1(bool) {
    Fade::FadeIn(Fade::DEFAILT_FADETIME);
    GoNextFrame(WINDOW_ST(S_WAIT_KICK));
}
