#pragma once
// The birth screen: the newborn baby under the circling camera (AnimalGrowthControl), a short
// story in pages over it, then the question whether to read about babies; a yes shows the
// details pages with forward and back. It then takes the scene down and calls back the cafe
// visit with the last button's name ("Button_NO" or "Button_TextNext"). Template "birthUI" (or a
// ready-made "Panel_birthUI"); it stores nothing. check_birth fetches the child's coat for the
// birth scene player; no flow of this screen calls it.
//
// States:
//   creation: S_START -> S_INIT -> S_CHECK_EXIST -> (S_LOAD -> S_COPY ->) S_SETEVENT -> S_CREATE_DONE
//             -> S_HIDE1 -> S_WAIT_KICK1
//   opening:  S_WAIT_KICK1 -> S_FADEOUT -> S_HOME_OFF -> S_SHOW_BUTTON1 -> S_SHOW -> S_CALL_GROWTH_EVENT2
//             -> S_SET_FIRST_TEST -> S_FADEIN -> S_WAIT_EVENT2
//   story:    S_WAIT_EVENT2 -> S_NEXT_TEXT -> S_WAIT_EVENT2 | S_SHOW_WINDOW -> S_WAIT_EVENT
//   question: S_WAIT_EVENT -> YES: S_HIDE_BUTTON -> S_WAIT_EVENT1 | NO: S_SHOW_WINDOW1 -> S_CALL_GROWTH_EVENT1
//   details:  S_WAIT_EVENT1 -> S_NEXT_TEXT1 -> S_WAIT_EVENT1 | S_CALL_GROWTH_EVENT1;
//             S_WAIT_EVENT1 -> S_BACK_TEXT -> S_WAIT_EVENT1
//   closing:  S_CALL_GROWTH_EVENT1 -> S_PANEL_OFF -> S_HIDE_CB -> S_WAIT_KICK1
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/Routine.h"
#include "engine/Texture.h"
#include "framework/MainStateEvent.h"
#include "framework/StateManager.h"
#include "framework/TextPageRun.h"
#include "framework/UIWindowInterface.h"

class UICmnEventMachine;

class UIBirthControl : public StateManager, public UIKickInterface {
    HAM_MACHINE(UIBirthControl)
public:
    static constexpr const char* TEMPLATE_NAME = "birthUI";
    static constexpr const char* STORY_BASE = "ev_birth";
    static constexpr const char* DETAILS_BASE = "ev_birth_details";
    // A page count that is no number counts as this many pages.
    static constexpr int FALLBACK_PAGES = 2;
    static constexpr double CHECK_BIRTH_DELAY = 1.0;
    static constexpr const char* BIRTH_ERR =
        "子ハムのスキンデータの取得に失敗しました。ネットワークに問題が発生しました。";

    static constexpr const char* IMAGE_STORY = "Image_BirthRepletion";
    static constexpr const char* TEXT_STORY = "Text_BirthRepletion";
    static constexpr const char* BUTTON_TAP = "Button_TapTranslate";
    static constexpr const char* WINDOW_ABOUT = "Image_BirthAboutWindowTransBG";
    static constexpr const char* IMAGE_DETAILS = "Image_BirthDetailsRepletion";
    static constexpr const char* TEXT_DETAILS = "Text_BirthDetailsRepletion";
    static constexpr const char* BUTTON_YES = "Button_YES";
    static constexpr const char* BUTTON_NO = "Button_NO";
    static constexpr const char* BUTTON_NEXT = "Button_TextNext";
    static constexpr const char* BUTTON_BACK = "Button_TextBack";

    // The last button event taken.
    std::shared_ptr<MainStateEvent> m_evt;
    // The page on show, from 1, and whether a next-page step found the last page on show.
    int m_msg_id = 1;
    bool bEndText = false;
    // The growth and birth scene has called back.
    bool m_birthevent_done = false;
    // The coat fetch's error text; empty when it worked.
    std::string m_birth_err;
    // The child's coat fetched by check_birth.
    static inline std::shared_ptr<engine::Texture> m_child_tex;

    ~UIBirthControl() override;

    // Same as assigning m_kickcb.
    void Kick(std::function<void(const std::string&)> cb) { m_kickcb = std::move(cb); }
    // Asks the growth and birth scene to come up (true) or go (false); birth_event_done tells
    // when it has called back.
    void birth_event_start(bool entry);
    bool birth_event_done() const { return m_birthevent_done; }
    // After a second, fetches the child's coat (PP's cur_koham_skin) into m_child_tex; the
    // answer is true, or false with m_birth_err set and m_child_tex unchanged.
    void check_birth(std::function<void(std::optional<bool>)> answer);

    // The page run of a set: the story (false) or the details (true).
    TextPageRun& Pages(bool isDetails) { return isDetails ? m_details : m_story; }

    void S_START(bool bFirst);
    void S_INIT(bool bFirst);
    void S_CHECK_EXIST(bool bFirst);
    void S_LOAD(bool bFirst);
    void S_COPY(bool bFirst);
    void S_SETEVENT(bool bFirst);
    void S_CREATE_DONE(bool bFirst);
    void S_HIDE1(bool bFirst);
    void S_WAIT_KICK1(bool bFirst);
    void S_FADEOUT(bool bFirst);
    void S_HOME_OFF(bool bFirst);
    void S_SHOW_BUTTON1(bool bFirst);
    void S_SHOW(bool bFirst);
    void S_CALL_GROWTH_EVENT2(bool bFirst);
    void S_SET_FIRST_TEST(bool bFirst);
    void S_FADEIN(bool bFirst);
    void S_WAIT_EVENT2(bool bFirst);
    void S_NEXT_TEXT(bool bFirst);
    void S_SHOW_WINDOW(bool bFirst);
    void S_WAIT_EVENT(bool bFirst);
    void S_HIDE_BUTTON(bool bFirst);
    void S_WAIT_EVENT1(bool bFirst);
    void S_NEXT_TEXT1(bool bFirst);
    void S_BACK_TEXT(bool bFirst);
    void S_SHOW_WINDOW1(bool bFirst);
    void S_CALL_GROWTH_EVENT1(bool bFirst);
    void S_PANEL_OFF(bool bFirst);
    void S_HIDE_CB(bool bFirst);
    void S_END(bool bFirst);

private:
    UICmnEventMachine* m_uiCEM() const;
    void show(bool b);
    void SetActive(const char* node, bool on);
    // The page steps of a set.
    void FirstPage(bool isDetails);
    void NextPage(bool isDetails);
    void PrevPage(bool isDetails);
    void ShowPage(bool isDetails);
    void ShowAboutWindow(bool on);
    // The button event of this frame whose name is one of the two; null for any other.
    std::shared_ptr<MainStateEvent> TakeButton(const char* a, const char* b = nullptr);
    static engine::Routine CheckBirth(engine::Ref<UIBirthControl> self,
                                      std::function<void(std::optional<bool>)> answer);

    TextPageRun m_story{STORY_BASE, FALLBACK_PAGES, TextPageRun::Missing::NoneText};
    TextPageRun m_details{DETAILS_BASE, FALLBACK_PAGES, TextPageRun::Missing::NoneText};
};
