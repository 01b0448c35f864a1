#pragma once
// Places the caret of a text input field when the field is selected: a little higher and
// flatter than the toolkit draws it.
#include "engine/Component.h"
#include "engine/ui/PointerEvents.h"

class FixInputFieldCaret : public engine::Cloneable<FixInputFieldCaret>, public engine::SelectHandler {
public:
    void OnSelect() override;
};
