/*
 * Adds a caption step before the window shows: S_SET_TEXT fills both captions and leads to S_SHOW,
 * and S_HIDE_CB ends the opening and goes back to S_WAIT_KICK.
 */
#include "framework/UI2BtnwinControl.h"

#include "data/TP.h"
#include "util/UGuiUtil.h"

namespace {

std::string CaptionOr(const std::optional<std::string>& caption, TID fallback) {
    return caption && !caption->empty() ? *caption : TP::Get(fallback);
}

} // namespace

void UI2BtnwinControl::set_text(engine::Node* panel) {
    if (!panel) return;
    UGuiUtil::SetText(panel, CaptionOr(m_textR, TID::g_yes), "Text_YES");
    UGuiUtil::SetText(panel, CaptionOr(m_textL, TID::g_no), "Text_NO");
}

void UI2BtnwinControl::NodeText(std::optional<NodeSave>& field, const std::string& name, const std::string& text) {
    if (NodeSave* n = NodeSave::Get(field, m_panel.get(), name)) n->SetText(text);
}

void UI2BtnwinControl::NodeY(std::optional<NodeSave>& field, const std::string& name, float t) {
    if (NodeSave* n = NodeSave::Get(field, m_panel.get(), name)) n->SetScaleY(t);
}

void UI2BtnwinControl::S_SET_TEXT(bool) {
    set_text(m_panel.get());
    GoNextFrame(WINDOW_ST(S_SHOW));
}

void UI2BtnwinControl::S_HIDE_CB(bool) {
    show(false);
    // CallKick comes before the resets, so captions written during that call are cleared too;
    // those for the next opening must be written after it.
    CallKick();
    m_textL.reset();
    m_textR.reset();
    GoNextFrame(WINDOW_ST(S_WAIT_KICK));
}

HAM_REGISTER_MACHINE(UI2BtnwinControl);
