#pragma once
// The help screen: the holder of the seventeen help panels ("Panel_01_Album" …
// "Panel_17_LevelAndCoin", template "HelpUI") that the tutorial screen copies into its guide
// window. Its own panel stays hidden; it answers the common kick protocol (show, one press,
// hide, call back with the button's name), which no flow uses. No static instance: it is
// looked up under its class name.
#include <optional>

#include "framework/UIWindowMachine.h"

class UITutoImgControl : public UIWindowMachine<UIKickInterface> {
    HAM_WINDOW(UITutoImgControl)
public:
    static constexpr const char* TEMPLATE_NAME = "HelpUI";

    // The panel's message text, found on first use.
    std::optional<UIWindowNodeSave> m_Text_MessageWindow;

protected:
    const char* TemplateName() const override { return TEMPLATE_NAME; }
};
