#pragma once
// The tutorial text window: a message box "Image_TutorialWindow" with its text "Text_Tutorial"
// over an opaque background, built from the template "TutorialWindow" (or a ready-made panel
// "Panel_TutorialWindow"). Guided dialogs use its panel directly; the kick protocol opens it:
// assigning m_kickcb shows the panel with localized yes/no captions, and the next button press
// hides it and calls m_kickcb once with the button's name.
#include <memory>

#include "framework/MainStateEvent.h"
#include "framework/StateManager.h"
#include "framework/UIWindowInterface.h"

class UICmnEventMachine;

class UITutoWinControl : public StateManager, public UIKickInterface {
    HAM_MACHINE(UITutoWinControl)
public:
    static constexpr const char* TEMPLATE_NAME = "TutorialWindow";
    static inline UITutoWinControl* V = nullptr;

    // The event that closed the window.
    std::shared_ptr<MainStateEvent> m_evt;

    ~UITutoWinControl() override;

    void show(bool b);

    void S_START(bool bFirst);
    void S_INIT(bool bFirst);
    void S_CHECK_EXIST(bool bFirst);
    void S_LOAD(bool bFirst);
    void S_COPY(bool bFirst);
    void S_SETEVENT(bool bFirst);
    void S_CREATE_DONE(bool bFirst);
    void S_HIDE1(bool bFirst);
    void S_WAIT_KICK(bool bFirst);
    void S_SET_TEXT(bool bFirst);
    void S_SHOW(bool bFirst);
    void S_WAIT_EVENT(bool bFirst);
    void S_HIDE_CB(bool bFirst);
    void S_END(bool bFirst);

private:
    UICmnEventMachine* m_uiCEM() const;
};
