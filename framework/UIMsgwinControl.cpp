/*
 * Writes text through a kept node lookup; a missing node changes nothing.
 */
#include "framework/UIMsgwinControl.h"

void UIMsgwinControl::NodeText(std::optional<NodeSave>& field, const std::string& name, const std::string& text) {
    if (NodeSave* n = NodeSave::Get(field, m_panel.get(), name)) n->SetText(text);
}

HAM_REGISTER_MACHINE(UIMsgwinControl);
