#include "framework/UILevelWinControl.h"

#include <climits>

#include "data/TP.h"
#include "model/G.h"
#include "model/LogicUtil.h"
#include "model/PP.h"
#include "util/HierarchyUtility.h"

namespace {

void SetNodeText(engine::Node* panel, const std::string& name, const std::string& text) {
    engine::Node* n = panel ? HierarchyUtility::FindGameObject(panel, name) : nullptr;
    if (auto* t = n ? n->GetComponent<engine::Text>() : nullptr) t->text = text;
}

} // namespace

void UILevelWinControl::set_text() {
    engine::Node* panel = m_panel.get();
    SetNodeText(panel, "Text_LevelInfo", TP::Get(TID::lvldlg_title));
    const PP* pp = G::pp();
    if (!pp) return;  // no hamster yet: the numbers keep the template's texts
    const int level = pp->closenessLevel();
    // The stored level is at most the table's; past the int range there is no next level.
    const int next = level < INT_MAX ? LogicUtil::GetClosenessPointByLevel(level + 1) : 0;
    SetNodeText(panel, "Text_Level", std::to_string(level));
    SetNodeText(panel, "Text_ExperiencePoint", std::to_string(pp->closeness()) + "/" + std::to_string(next));
}

void UILevelWinControl::S_TEXT(bool) {
    set_text();
    GoNextFrame(WINDOW_ST(S_SHOW));
}

HAM_REGISTER_MACHINE(UILevelWinControl);
