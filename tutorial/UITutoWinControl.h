#pragma once
// The tutorial text window: a message box "Image_TutorialWindow" with its text "Text_Tutorial"
// over an opaque background, built from the template "TutorialWindow" (or a ready-made panel
// "Panel_TutorialWindow"). Guided dialogs use its panel directly; the kick protocol opens it:
// assigning m_kickcb shows the panel with localized yes/no captions, and the next button press
// hides it and calls m_kickcb once with the button's name. Its line "Text_WarningWindow" can be
// repeated as a block of lines, as the warning window's are.
#include <memory>
#include <optional>
#include <vector>

#include "framework/MainStateEvent.h"
#include "framework/StateManager.h"
#include "framework/UIWarnwinControl.h"
#include "framework/UIWindowInterface.h"

class UICmnEventMachine;

class UITutoWinControl : public StateManager, public UIKickInterface {
    HAM_MACHINE(UITutoWinControl)
public:
    static constexpr const char* TEMPLATE_NAME = "TutorialWindow";
    static inline UITutoWinControl* V = nullptr;

    // The block of lines made from "Text_WarningWindow", made on first use.
    std::optional<UIWarnwinControl::NodeSave> m_Text_WarningWindow;
    // The event that closed the window.
    std::shared_ptr<MainStateEvent> m_evt;

    ~UITutoWinControl() override;

    void show(bool b);
    // Replaces the block: one copy of "Text_WarningWindow" per line ("Text_WarningWindow@1" …),
    // the earlier copies destroyed and the node itself hidden.
    void TSet_Text_WarningWindow(const std::vector<UIUtil::TEXTDATA>& td);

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
