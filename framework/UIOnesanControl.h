#pragma once
// The guide character's speech balloon: one page of text with a back and a next button that the
// caller may hide. The panel stays up after a press (the next page redraws it); an abort while a
// page waits closes it without a callback; the steps after the kick run without waiting a frame,
// so a page shows in the frame in which the window sees its kick.
#include <optional>
#include <string>

#include "framework/UIWindowMachine.h"

class UIOnesanControl : public UIWindowMachine<UIOnesanInterface> {
    HAM_WINDOW(UIOnesanControl)
public:
    using Base = UIWindowMachine<UIOnesanInterface>;
    using NodeSave = UIWindowNodeSave;

    std::optional<NodeSave> m_Text_MessageWindow;

    void TSet_Text_MessageWindow(const std::string& s) {
        if (NodeSave* n = NodeSave::Get(m_Text_MessageWindow, m_panel.get(), "Text_MessageWindow")) n->SetText(s);
    }
    // Showing writes the page: m_msg into "Text_TutorialWindow", the back and next buttons as
    // m_bLeft and m_bRight say; then the panel goes on or off.
    void show(bool b) override;
    void hide() override { show(false); }
    void show_btn(bool b) { UIWindowParts::ShowNode(m_panel.get(), "Button_WindowClose", b); }
    bool IsWaitingEvent() override { return CheckState(WINDOW_ST(S_WAIT_EVENT)); }
    bool IsRequestWaiting() { return CheckState(WINDOW_ST(S_WAIT_KICK)); }
    bool HasCb() const { return static_cast<bool>(m_kickcb); }

    void S_HIDE1(bool) override;
    void S_WAIT_KICK(bool bFirst) override;
    void S_SHOW(bool) override;
    // A press and an abort in one frame: the abort wins.
    void S_WAIT_EVENT(bool bFirst) override;
    // The panel stays shown.
    void S_HIDE_CB(bool) override;
    void S_ABORT(bool);

protected:
    const char* TemplateName() const override { return "OnesanUI"; }
};
