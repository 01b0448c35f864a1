#include "framework/UIWarnwinControl.h"

#include "data/TP.h"
#include "util/HierarchyUtility.h"
#include "util/UGuiUtil.h"

UIWarnwinControl::NodeSave::NodeSave(engine::Node* panel) {
    if (panel) obj = engine::Ref<engine::Node>(HierarchyUtility::FindGameObject(panel, "Text_WarningWindow"));
}

void UIWarnwinControl::NodeSave::SetText(const std::vector<UIUtil::TEXTDATA>& td) {
    engine::Node* line = obj.get();
    if (line) line->SetActive(false);
    // Destruction takes effect at the end of the frame; until then the old lines are hidden, so
    // neither the layout nor the picture shows them.
    for (const auto& old : objs)
        if (engine::Node* n = old.get()) {
            n->SetActive(false);
            engine::Node::Destroy(n);
        }
    objs.clear();
    if (!line) return;
    int n = 0;
    for (const UIUtil::TEXTDATA& d : td) {
        ++n;
        engine::Node* copy = engine::Node::Instantiate(line, line->parent(), false);
        copy->SetAsLastSibling();
        copy->SetName("Text_WarningWindow@" + std::to_string(n));
        copy->SetActive(true);
        objs.emplace_back(copy);
        auto* text = copy->GetComponent<engine::Text>();
        if (!text) continue;
        text->text = d.text;
        if (d.fontsize != 0) text->fontSize = d.fontsize;
        if (d.color.w != 0.0f) text->color = d.color;
    }
}

void UIWarnwinControl::TSet_Text_WarningWindow(const std::vector<UIUtil::TEXTDATA>& td) {
    // Made on first use; before the panel exists there is nothing to search.
    if (!m_Text_WarningWindow && m_panel) m_Text_WarningWindow.emplace(m_panel.get());
    if (m_Text_WarningWindow) m_Text_WarningWindow->SetText(td);
}

void UIWarnwinControl::set_text(engine::Node* panel) {
    if (!panel) return;
    UGuiUtil::SetText(panel, TP::Get(TID::g_yes), "Text_YES");
    UGuiUtil::SetText(panel, TP::Get(TID::g_no), "Text_NO");
}

void UIWarnwinControl::S_SET_TEXT(bool) {
    set_text(m_panel.get());
    Next(WINDOW_ST(S_SHOW), false);
}

HAM_REGISTER_MACHINE(UIWarnwinControl);
