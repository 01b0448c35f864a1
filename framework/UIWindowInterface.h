#pragma once
// What the service layer (UIUtil) needs of the windows it opens. Every window machine derives
// from StateManager and from the contract of its kind; UIUtil finds the window by class name in
// the registry and reaches it through these contracts only, so it does not depend on the
// windows' own classes.
//
//   class UIMsgwinControl : public StateManager, public UIMsgwinInterface { ... };
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/Node.h"
#include "framework/UIUtil.h"

// The kick protocol shared by every window: assigning m_kickcb opens the window; the window
// calls it once with the closing button's name, then clears it.
class UIKickInterface {
public:
    virtual ~UIKickInterface() = default;
    std::function<void(const std::string&)> m_kickcb;
    engine::Ref<engine::Node> m_panel;
};

// The one-button message window.
class UIMsgwinInterface : public UIKickInterface {
public:
    virtual void TSet_Text_MessageWindow(const std::string& s) = 0;
    // Activates or deactivates the panel.
    virtual void show(bool b) = 0;
    // Activates or deactivates the close button "Button_WindowClose".
    virtual void show_btn(bool b) = 0;
};

// The two-button window: captions of "Button_NO" (left) and "Button_YES" (right); none or empty
// keeps the localized default. The window clears both when it closes.
class UI2BtnwinInterface : public UIKickInterface {
public:
    virtual void TSet_Text_MessageWindow(const std::string& s) = 0;
    std::optional<std::string> m_textL;
    std::optional<std::string> m_textR;
};

// The warning window, its lines written before the kick.
class UIWarnwinInterface : public UIKickInterface {
public:
    virtual void TSet_Text_WarningWindow(const std::vector<UIUtil::TEXTDATA>& td) = 0;
};

// The guide character's speech balloon.
class UIOnesanInterface : public UIKickInterface {
public:
    std::string m_msg = "none";
    bool m_bLeft = false;
    bool m_bRight = false;
    bool m_abort = false;
    // The panel goes away; the machine keeps waiting for a button.
    virtual void hide() = 0;
    // Whether a page is up and waits for its button.
    virtual bool IsWaitingEvent() = 0;
};
