#include "framework/FixInputFieldCaret.h"

#include "engine/Node.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"

void FixInputFieldCaret::OnSelect() {
    engine::Node* n = node();
    if (!n || !n->GetComponent<engine::InputField>()) return;
    // The caret the toolkit makes is a child named after the field.
    engine::Node* caret = n->Find(n->name() + " Input Caret");
    if (!caret) return;
    if (engine::RectTransform* r = engine::RectOf(caret)) r->anchoredPosition = engine::Vec2(0.0f, 9.0f);
    caret->SetLocalScale(engine::Vec3(1.0f, 0.7f, 1.0f));
}
