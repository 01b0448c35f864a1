#pragma once
// The one-button message window: the standard window chain with the template "MessageWindow".
// The caller writes the text, then assigns m_kickcb; the callback gets the close button's name.
#include <optional>
#include <string>

#include "framework/UIWindowMachine.h"

class UIMsgwinControl : public UIWindowMachine<UIMsgwinInterface> {
    HAM_WINDOW(UIMsgwinControl)
public:
    using NodeSave = UIWindowNodeSave;

    // The text node "Text_MessageWindow", found on first use.
    std::optional<NodeSave> m_Text_MessageWindow;

    void TSet_Text_MessageWindow(const std::string& s) override {
        NodeText(m_Text_MessageWindow, "Text_MessageWindow", s);
    }
    void show(bool b) override { UIWindowMachine::show(b); }
    // Activates or deactivates the close button "Button_WindowClose".
    void show_btn(bool b) override { UIWindowParts::ShowNode(m_panel.get(), "Button_WindowClose", b); }

    // Makes the kept node on first use (searching under the panel) and sets its text.
    void NodeText(std::optional<NodeSave>& field, const std::string& name, const std::string& text);

protected:
    const char* TemplateName() const override { return "MessageWindow"; }
};
