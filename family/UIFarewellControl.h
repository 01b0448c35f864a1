#pragma once
// The adult ceremony: the child's stage is over and the player decides how the family goes on.
// With a free sub-cage both stay (sub-cage course): the child gets its sex and name, the player
// picks who keeps the main cage and the other moves into the sub-cage. Without one only one can
// stay (departure course): the ceremony may be put off by a day once per child, then the player
// picks who stays, the other leaves with a parting gift of coins, and a child that stays gets its
// sex and name. Each course ends in one of the records below, which rewrite the family and save.
//
// A window of the shared chain (UIWindowMachine) with the template "farewellUI": created once at
// start-up, it waits in S_WAIT_KICK1; the away-time calculation opens it by assigning m_kickcb,
// and the callback comes once, with the name of the last press.
//
// Index of the branches (files: UIFarewellControl.cpp the states, UIFarewellControlSelect.cpp
// the selection windows, UIFarewellControlRecords.cpp the records):
//   opening    S_WAIT_KICK1 > S_FADEOUT > S_HOME_OFF > S_SHOW_BUTTON1 > S_SHOW > S_CHECK_SUBCAGE
//   farewell   S_SET_FIRST_TEST > S_FADEIN > S_WAIT_EVENT <> S_NEXT_TEXT / S_BACK_TEXT
//              > S_HIDE_BUTTON > S_ASK_EXTENTION1 (> S_SELECTHAM when no postponement is offered)
//   postpone   S_ASK_EXTENTION1 > S_WT > S_INIT_ADVICE > S_SHOW_ADVICE <> S_NEXT_ADVICE / S_PREV_ADVICE
//              > S_HIDE_ADVICE > S_WAITA1 > S_ASK_EXTENTION (no: S_SELECTHAM) > S_WAITA
//              > S_MSG_EXTENTION1 > S_MSG_EXTENTION > S_REQ_INTESAD > S_HIDE_CB
//   departure  S_SELECTHAM > S_HERTFULL_MSG > S_FADEIN2 > S_WAIT1 > S_HIDEMSG > S_WAITA2 > S_GETCOIN
//              > S_FADEOUT2 > S_IS_BLEEDINGCHILD > (S_WAITGENDER > S_WAITNAMING > S_ANALYTICS1 |
//              S_ANALYTICS) > S_CEREMONY_RECORD > S_HIDE_CB
//   sub-cage   S_SET_FIRST_TEST1 > S_FADEIN3 > S_WAIT_EVENT1 <> S_NEXT_TEXT1 / S_BACK_TEXT1
//              > S_HIDE_BUTTON1 > S_TEMPBLEEDCHILD > S_WAITGENDER1 > S_WAITNAMING1 > S_FADEIN4
//              > S_SELECTHAM1 > S_ANALYTICS2 > S_CEREMONY_RECORD1 (no slot: S_HIDE_CB)
//              > S_NEED_SUBCAGEEXP (yes: S_0001) > S_HIDE_CB
//   closing    S_HIDE_CB > S_WAIT_KICK1
#include <climits>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/Routine.h"
#include "framework/TextPageRun.h"
#include "framework/UIWindowMachine.h"

class UIFarewellControl : public UIWindowMachine<UIKickInterface> {
    HAM_WINDOW(UIFarewellControl)
public:
    using Base = UIWindowMachine<UIKickInterface>;

    // Which hamster stays in the main cage with the player.
    enum class HamBleedingType { none = 0, Parent = 1, Child = 2 };
    // The last choice of the selection window; none before any ceremony chose, kept between
    // ceremonies, read by the records.
    static inline HamBleedingType bleedingtype = HamBleedingType::none;

    static constexpr const char* TEMPLATE = "farewellUI";
    static constexpr const char* IMAGE_WINDOW = "Image_FarewellWindow";
    static constexpr const char* IMAGE_REPLETION = "Image_FarewellRepletion";
    static constexpr const char* TEXT_PAGE = "Text_FarewellRepletion";
    static constexpr const char* BUTTON_NEXT = "Button_TextNext";
    static constexpr const char* BUTTON_BACK = "Button_TextBack";
    static constexpr const char* SELECT_WINDOW = "Image_BleedingHamsterSelectWindow";
    static constexpr const char* TEXT_SELECT_INFO = "Text_BleedingHamsterSelectInfo";
    static constexpr const char* DECIDE_WINDOW = "Image_BleedingHamsterDecideWindow";
    static constexpr const char* TEXT_DECIDE_INFO = "Text_BleedingHamsterDecideInfo";
    static constexpr const char* TEXT_PARENT = "Text_BleedingParent";
    static constexpr const char* TEXT_CHILD = "Text_BleedingChild";
    static constexpr const char* BUTTON_PARENT = "Button_BleedingParent";
    static constexpr const char* BUTTON_CHILD = "Button_BleedingChild";
    static constexpr const char* IMAGE_PARENT = "Image_BleedingParent";
    static constexpr const char* IMAGE_CHILD = "Image_BleedingChild";
    static constexpr const char* BUTTON_YES_PREFIX = "Button_YES";
    static constexpr const char* BUTTON_NO_PREFIX = "Button_NO";
    static constexpr const char* FAREWELL_PAGES = "ev_farewell";
    static constexpr const char* SUBCAGE_PAGES = "ev_subcage";
    static constexpr const char* ADVICE_PAGES = "ev_postphone";
    // Pages when a page count does not read; an advice count that does not read shows one page.
    static constexpr int DEFAULT_PAGES = 2;
    static constexpr int DEFAULT_ADVICE_PAGES = INT_MIN;
    static constexpr const char* EVENT_PARENT = "childevent_2_parent";
    static constexpr const char* EVENT_CHILD = "childevent_2_child";
    static constexpr const char* EVENT_SUBCAGE = "childevent_2_subcage";
    // Error codes of a selection and a confirmation window that find no event queue.
    static constexpr const char* NO_QUEUE_SELECT = "{77D7C458-126A-4AFF-B68C-B701CAC886B9}";
    static constexpr const char* NO_QUEUE_DECIDE = "{1B73A0B0-29FD-4B6D-969A-36FA3BF10EA4}";
    // Seconds of the timed states.
    static constexpr float WT_SECONDS = 2.0f, WAITA1_SECONDS = 1.0f, WAITA_SECONDS = 1.0f, WAIT1_SECONDS = 7.0f,
                           WAITA2_SECONDS = 2.0f, FADEOUT2_SECONDS = 2.0f;

    // Current farewell page (from 1) and whether Next was pressed on its last page.
    int m_msg_id = 1;
    bool bEndText = false;
    // The same for the sub-cage pages.
    int m_msg_id2 = 1;
    bool bEndText2 = false;
    // Current advice page (from 0) and the number of advice pages.
    int m_exttext_index = 0;
    int m_exttext_max = 0;
    // The selection window ended with a confirmed choice; a choice was confirmed.
    bool m_selectdone = false;
    bool isdecide = false;
    // The picture of the hamster under confirmation.
    engine::Ref<engine::Node> selectHamImg;
    // The sex and name flows called back.
    bool m_gender_done = false;
    bool m_naming_done = false;
    // Answers of the postponement question (yes), the explanation question (yes) and the advice
    // balloon (next); empty until answered.
    std::optional<bool> m_S_ASK_EXTENTION, m_need_sbucageexp, m_S_SHOW_ADVICE;
    // The coin message, the postponement message and the sub-cage screen closed.
    bool m_S_GETCOIN = false, m_S_MSG_EXTENTION = false, m_S_0001 = false;
    // Engine time at which the pause of that state ends.
    float m_S_WT = 0.0f, m_S_WAITA = 0.0f, m_S_WAITA1 = 0.0f, m_S_WAITA2 = 0.0f, m_S_WAIT1 = 0.0f, m_S_FADEOUT2 = 0.0f;
    // The last parting gift paid.
    int m_coin = 0;

    // ---- The records (UIFarewellControlRecords.cpp).
    // The ceremony is put off by one day: the child's flag, the date before which it does not come
    // back, the growth status emptied. No save.
    static void postponement_record();
    // The parting gift is added to the coins (unclamped). No save.
    static void payment_record(int amount);
    // The end of the departure course: the hamster of bleedingtype stays in the main cage, the
    // child block is cleared, the ceremony counted; saves and unlocks the album events.
    static void ceremony_record();
    // The end of the sub-cage course: the one that does not stay moves into the first free slot.
    // False (and nothing written) when no slot is free.
    static bool ceremony_record_subcage();
    // A parting gift: 100 to 1,000 coins in steps of 100, each equally likely.
    static int DrawCoins();

    // ---- The selection windows (UIFarewellControlSelect.cpp), on G::mono.
    // The player picks who stays, confirms, and the window ends; mainCage names the sub-cage
    // course's question.
    static engine::Routine select_ham_co(engine::Ref<UIFarewellControl> self);
    static engine::Routine select_ham_maincage_co(engine::Ref<UIFarewellControl> self);
    // The confirmation of the picked hamster: yes ends the selection with the choice, no returns.
    static engine::Routine decide_ham_co(engine::Ref<UIFarewellControl> self);
    static engine::Routine decide_ham_main_co(engine::Ref<UIFarewellControl> self);

    // Waiting and opening.
    void S_HIDE1(bool) override;
    void S_WAIT_KICK1(bool);
    void S_FADEOUT(bool);
    void S_HOME_OFF(bool);
    void S_SHOW_BUTTON1(bool);
    void S_SHOW(bool) override;
    void S_CHECK_SUBCAGE(bool);
    // Departure course: pages and postponement.
    void S_SET_FIRST_TEST(bool);
    void S_FADEIN(bool);
    void S_WAIT_EVENT(bool) override;
    void S_NEXT_TEXT(bool);
    void S_BACK_TEXT(bool);
    void S_HIDE_BUTTON(bool);
    void S_ASK_EXTENTION1(bool);
    void S_WT(bool);
    void S_INIT_ADVICE(bool);
    void S_SHOW_ADVICE(bool);
    void S_NEXT_ADVICE(bool);
    void S_PREV_ADVICE(bool);
    void S_HIDE_ADVICE(bool);
    void S_WAITA1(bool);
    void S_ASK_EXTENTION(bool);
    void S_WAITA(bool);
    void S_MSG_EXTENTION1(bool);
    void S_MSG_EXTENTION(bool);
    void S_REQ_INTESAD(bool);
    // Departure course: choice and departure.
    void S_SELECTHAM(bool);
    void S_HERTFULL_MSG(bool);
    void S_FADEIN2(bool);
    void S_WAIT1(bool);
    void S_HIDEMSG(bool);
    void S_WAITA2(bool);
    void S_GETCOIN(bool);
    void S_FADEOUT2(bool);
    void S_IS_BLEEDINGCHILD(bool);
    void S_WAITGENDER(bool);
    void S_WAITNAMING(bool);
    void S_ANALYTICS(bool);
    void S_ANALYTICS1(bool);
    void S_CEREMONY_RECORD(bool);
    // Sub-cage course.
    void S_SET_FIRST_TEST1(bool);
    void S_FADEIN3(bool);
    void S_WAIT_EVENT1(bool);
    void S_NEXT_TEXT1(bool);
    void S_BACK_TEXT1(bool);
    void S_HIDE_BUTTON1(bool);
    void S_TEMPBLEEDCHILD(bool);
    void S_WAITGENDER1(bool);
    void S_WAITNAMING1(bool);
    void S_FADEIN4(bool);
    void S_SELECTHAM1(bool);
    void S_ANALYTICS2(bool);
    void S_CEREMONY_RECORD1(bool);
    void S_NEED_SUBCAGEEXP(bool);
    void S_0001(bool);
    // Closing.
    void S_HIDE_CB(bool) override;

protected:
    const char* TemplateName() const override { return TEMPLATE; }

private:
    // Shows page n of the run in the page text; m_msg_id (or m_msg_id2) follows the run.
    void SetPage(TextPageRun& run, int n);
    // The page window shown or hidden.
    void ShowPageWindow(bool b);
    // The pressed page button of this frame: Next, Back, or nothing (other presses are ignored).
    std::shared_ptr<MainStateEvent> TakePageEvent();
    // A timed state: true once the engine time passed the deadline set on entry.
    static bool Waited(bool bFirst, float& deadline, float seconds);
    static float Now();
    // The host of the selection routines: G::mono, else the screen's own host.
    engine::Component* RoutineHost();
    // The sex and name flows, each started once with the done flag; without the flow the flag is
    // raised at once, after an error line, so the ceremony goes on.
    void StartGender();
    void StartNaming();
    // A callback for a two-button window: the field gets true for the yes button (the right one).
    std::function<void(bool)> AnswerYes(std::optional<bool> UIFarewellControl::*field);
    // Common body of the two selection and the two confirmation routines.
    static engine::Routine SelectRoutine(engine::Ref<UIFarewellControl> self, bool mainCage);
    static engine::Routine DecideRoutine(engine::Ref<UIFarewellControl> self);
    engine::Node* Find(const std::string& name) const;

    TextPageRun m_farewell{FAREWELL_PAGES, DEFAULT_PAGES, TextPageRun::Missing::NoneText};
    TextPageRun m_subcage{SUBCAGE_PAGES, DEFAULT_PAGES, TextPageRun::Missing::NoneText};
    TextPageRun m_advice{ADVICE_PAGES, DEFAULT_ADVICE_PAGES, TextPageRun::Missing::Name};
    // The sub-cage record found its slot.
    bool m_registered = false;
};
