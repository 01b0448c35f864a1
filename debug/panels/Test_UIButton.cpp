/*
 * Finds the home screen's button through the state machine registry and sets its interactable
 * flag.
 */
#include "debug/panels/Test_UIButton.h"

#include "engine/ui/Button.h"
#include "framework/MainEventMachine.h"
#include "session/UIHomeControl.h"
#include "util/HierarchyUtility.h"

void Test_UIButton::SetPressable(bool on) {
    auto* home = dynamic_cast<UIHomeControl*>(MainEventMachine::GetStateManager("UIHomeControl"));
    // The machine may exist before its panel does; then nothing is changed.
    if (!home || !home->m_panel) return;
    engine::Node* node = HierarchyUtility::FindGameObject(home->m_panel.get(), kButton);
    if (!node) return;
    if (auto* button = node->GetComponent<engine::Button>()) button->interactable = on;
}
