#pragma once
// The missions window: the daily page (the all-daily mission and the five daily tasks) and the
// repeat page (every achieved repeatable task and purchase). A tap on a task, or on its receive
// button, pays its reward and announces each change in a short notice; "Button_GetAll" pays every
// pending reward at once; help pages come in the guide's balloon until the first reward.
//
//   missions->m_kickcb = [this](const std::string& closedBy) { m_done = true; };
//   ... missions->m_received_task   // rewards received in that visit
//
// Files: UIMissionControl.cpp (creation, opening, events, receiving, help pages, closing),
// UIMissionControlList.cpp (the pages and their task nodes).
// Chains of states:
//   creation  S_START > S_INIT > S_CHECK_EXIST > S_LOAD > S_COPY > S_SETEVENT > S_CREATE_DONE >
//             S_HIDE1 > S_HINTONE_CLEAR > S_WAIT_KICK
//   opening   S_WAIT_KICK > S_FADEOUT > S_SETUPITEMS > S_SHOW > S_FADEINALL > S_CreateList >
//             S_ENTER_DESC > S_CheckNeedDesc > (help pages) S_NEEDFLG_OFF > S_LEAVE_DESC > S_WAIT_EVENT
//   help      S_Init_mission_desc > S_ShowOnesan > S_NEXT | S_PREV > ... > S_HideOnesan > S_NEEDFLG_OFF
//   pages     S_WAIT_EVENT > S_ShowDailyList | S_ShowRepeatList > S_CreateList (or S_WAIT_EVENT)
//   hint      S_WAIT_EVENT > S_SET_NEEDHINT > S_ENTER_DESC
//   one task  S_WAIT_EVENT > S_GetIndex > S_CheckUncomp > S_SHOW_HELP | S_OtherButtons > S_SHOW_DIFF >
//             S_SHOW_DIFF1 > S_WAIT_EVENT
//   all       S_WAIT_EVENT > S_GetAll > S_CHECK_UNRECEIVED > S_MSG_GETALL > S_MSG_GETALL2 >
//             S_MSG_GETALL1 > S_UserChecked (or S_MSG_NORECEIVED > S_WAIT_EVENT)
//   closing   S_WAIT_EVENT > S_UserChecked > S_FADEOUT1 > S_HIDE_CB > S_FADEINALL1 > S_WAIT_KICK
#include <optional>
#include <string>
#include <vector>

#include "engine/Math.h"
#include "engine/Routine.h"
#include "framework/UIWindowMachine.h"
#include "model/Mission.h"
#include "model/PP.h"

class UIMissionControl : public UIWindowMachine<UIKickInterface> {
    HAM_WINDOW(UIMissionControl)
public:
    using Base = UIWindowMachine<UIKickInterface>;
    static constexpr const char* TEMPLATE_NAME = "MissionUI";
    static constexpr const char* BUTTON_LISTITEM_PREFIX = "button_missionlistItem_";
    static constexpr const char* BUTTON_RECIEVE_PREFIX = "button_receive_";
    // The help-done flag, an int in the platform's preference store outside the save text.
    static constexpr const char* NORMALSAVE_HINT_DONE = "{5CBC471B-72B7-483B-BE56-131B6D1FECBE}";
    // Logged when a display record is missing while the task nodes are built.
    static constexpr const char* ERR_NO_RECORD = "{E43E3844-FD33-4735-9E66-84598E49C68F}";
    // Thrown when the help text of an achieved task, or of a missing record, is asked for.
    static constexpr const char* ERR_HELP_OF_ACHIEVED = "{0B8589C6-05CE-4AB7-9D6B-90A944439F1F}";
    static constexpr const char* PREVIOUS_DAY = "Previous day";
    // The change notices: how long each shows and the pause after it.
    static constexpr double NOTICE_SHOW_SECONDS = 1.5;
    static constexpr double NOTICE_GAP_SECONDS = 0.4;
    // The receive-all result shows until more than this has passed.
    static constexpr double GETALL_RESULT_SECONDS = 2.0;

    // Page-tab colours (image, text) of the page shown and of the other page, from the template.
    engine::Vec4 m_pagebtn_hilighted{1, 1, 1, 1};
    engine::Vec4 m_pagetxt_hilighted{1, 1, 1, 1};
    engine::Vec4 m_pagebtn_normal{1, 1, 1, 1};
    engine::Vec4 m_pagetxt_normal{1, 1, 1, 1};
    engine::Ref<engine::Node> m_templateObj;
    engine::Ref<engine::Node> m_listRootObj;
    // True: the daily page; false: the repeat page.
    bool m_mode_daily_or_repeat = false;
    engine::Ref<engine::Node> m_dailyBtnObj;
    engine::Ref<engine::Node> m_repeatBtnObj;

    std::string m_icon_complete = "icon_complete";
    std::string m_icon_food = "icon_food";
    std::string m_icon_oyatsu = "icon_oyatsu";
    std::string m_icon_water = "icon_water";
    std::string m_icon_ar = "icon_sinmitsu";
    std::string m_icon_shinmitsu = "icon_heart";
    std::string m_icon_fureai = "icon_fureai";
    std::string m_icon_syashin = "icon_ss";
    std::string m_icon_cage = "icon_cage";
    std::string m_icon_new = "icon_new";
    std::string m_icon_medicine = "icon_medicine";

    // The display records of the page shown; the position is the number in the node names.
    std::vector<Mission::Item> m_list;
    // Totals of the last receive-all: closeness of the golden hamster and of the djungarian,
    // coins, tickets.
    int m_getall_closeness_h = 0;
    int m_getall_closeness_j = 0;
    int m_getall_coin = 0;
    int m_getall_ticket = 0;
    bool m_showChangeMsg_done = false;
    bool m_bHelpMsgDone = false;
    bool m_need_hint = false;
    bool m_hint_once = false;
    int m_select_index = -1;
    std::vector<std::string> m_desc;
    int m_desc_index = 0;
    std::optional<bool> m_S_MSG_GETALL;
    double m_S_MSG_GETALL1 = 0.0;
    bool m_S_MSG_NORECEIVED = false;
    PP_save m_save;
    // Rewards received during the current visit; 0 at each opening.
    int m_received_task = 0;
    std::optional<bool> m_S_ShowOnesan;

    // The sprite of a task's icon.
    std::string IconOf(GAD::ITID id) const;
    // The index an event name selects: the number after either prefix, -1 when there is none.
    static int SelectIndex(const std::string& eventName);
    // The achievement time as the list shows it: empty, "Previous day" or the today text and HH:MM.
    static std::string TimestampText(const Mission::Item& item);
    // The help text of a task not yet achieved; throws ERR_HELP_OF_ACHIEVED for an achieved task
    // or an index outside m_list.
    std::string HelpText(int index) const;
    // The help pages: the numbered texts up to the count text, empty ones skipped.
    static std::vector<std::string> HelpPages();
    // Whether the help pages come by themselves, or were asked for.
    bool HelpPagesDue() const;

    // Builds the page shown (rows removed first, tabs coloured, achieved tasks marked looked).
    void CreateList();
    // Adds the node of m_list[i]; an index past m_list is logged and left out.
    void AddListItem(int i);
    // Redoes the receive look and the new mark of m_list[i]'s node.
    void UpdateReceiveLook(int i);
    // Pays the selected task; true when a value changed.
    bool ReceiveSelected();

    void S_HIDE1(bool bFirst) override;
    void S_HINTONE_CLEAR(bool bFirst);
    void S_FADEOUT(bool bFirst);
    void S_SETUPITEMS(bool bFirst);
    void S_SHOW(bool bFirst) override;
    void S_FADEINALL(bool bFirst);
    void S_CreateList(bool bFirst);
    void S_ENTER_DESC(bool bFirst);
    void S_CheckNeedDesc(bool bFirst);
    void S_Init_mission_desc(bool bFirst);
    void S_ShowOnesan(bool bFirst);
    void S_NEXT(bool bFirst);
    void S_PREV(bool bFirst);
    void S_HideOnesan(bool bFirst);
    void S_NEEDFLG_OFF(bool bFirst);
    void S_LEAVE_DESC(bool bFirst);
    void S_WAIT_EVENT(bool bFirst) override;
    void S_ShowDailyList(bool bFirst);
    void S_ShowRepeatList(bool bFirst);
    void S_SET_NEEDHINT(bool bFirst);
    void S_GetIndex(bool bFirst);
    void S_CheckUncomp(bool bFirst);
    void S_SHOW_HELP(bool bFirst);
    void S_OtherButtons(bool bFirst);
    void S_SHOW_DIFF(bool bFirst);
    void S_SHOW_DIFF1(bool bFirst);
    void S_GetAll(bool bFirst);
    void S_CHECK_UNRECEIVED(bool bFirst);
    void S_MSG_GETALL(bool bFirst);
    void S_MSG_GETALL2(bool bFirst);
    void S_MSG_GETALL1(bool bFirst);
    void S_MSG_NORECEIVED(bool bFirst);
    void S_UserChecked(bool bFirst);
    void S_FADEOUT1(bool bFirst);
    void S_HIDE_CB(bool bFirst) override;
    void S_FADEINALL1(bool bFirst);

protected:
    const char* TemplateName() const override { return TEMPLATE_NAME; }
    State AfterKick() override { return ST(S_FADEOUT); }

private:
    // One visit's first look at the panel: tab colours, task template and list root.
    void SetupPanel();
    void ColourTabs();
    // Switches to the page; false when it is shown already.
    bool SwitchPage(bool daily);
    // The change notices of a single receive, shown one after another on the routine host.
    static engine::Routine ShowChangeNotices(engine::Ref<UIMissionControl> self, PP_save before);
    static void SetHelpDone();
    static bool FadeCovered();
};
