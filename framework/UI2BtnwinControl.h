#pragma once
// The two-button window: a question with "Button_NO" (left) and "Button_YES" (right). Captions
// hold for one opening: the window writes them after the kick and clears them when it closes,
// so a caller that writes none gets the localized g_no and g_yes.
#include <optional>
#include <string>

#include "framework/UIWindowMachine.h"

class UI2BtnwinControl : public UIWindowMachine<UI2BtnwinInterface> {
    HAM_WINDOW(UI2BtnwinControl)
public:
    using Base = UIWindowMachine<UI2BtnwinInterface>;
    using NodeSave = UIWindowNodeSave;

    std::optional<NodeSave> m_Text_MessageWindow;
    std::optional<NodeSave> m_Text_NO;
    std::optional<NodeSave> m_Text_YES;

    // The question text.
    void TSet_Text_MessageWindow(const std::string& s) override { NodeText(m_Text_MessageWindow, "Text_MessageWindow", s); }
    void TSet_Text_NO(const std::string& s) { NodeText(m_Text_NO, "Text_NO", s); }
    void TSet_Text_YES(const std::string& s) { NodeText(m_Text_YES, "Text_YES", s); }
    // The right caption into every "Text_YES", then the left one into every "Text_NO"; a caption
    // that is none or empty gives the localized default.
    void set_text(engine::Node* panel);
    void NodeText(std::optional<NodeSave>& field, const std::string& name, const std::string& text);
    // Like NodeText, setting the node's vertical scale.
    void NodeY(std::optional<NodeSave>& field, const std::string& name, float t);

    void S_SET_TEXT(bool);
    // Hides, calls back, then clears the kick and both captions.
    void S_HIDE_CB(bool) override;

protected:
    const char* TemplateName() const override { return "2ButtonWindow"; }
    const char* CancelWord() const override { return "NO"; }
    State AfterKick() override { return ST(S_SET_TEXT); }
};
