/*
 * Copies the template's panel onto the canvas at start; afterwards Show only switches the canvas's
 * node.
 */
#include "framework/UILoading.h"

#include "engine/ui/RectTransform.h"
#include "util/ComponentUtil.h"
#include "util/HierarchyUtility.h"
#include "util/TransformUtil.h"

void UILoading::Start() {
    V = this;
    engine::Canvas* canvas = m_canvas.get();
    engine::Node* tpl = m_panel_template.get();
    engine::Node* source = tpl ? HierarchyUtility::FindGameObject(tpl, "Panel") : nullptr;
    if (canvas && source) {
        engine::Node* panel = engine::Node::Instantiate(source, canvas->node(), true);
        TransformUtil::Reset(panel);
        auto* rt = ComponentUtil::AddComponentIfNotExist<engine::RectTransform>(panel);
        // Zero offsets put the panel's edges exactly on its anchors, whatever margins the template
        // had.
        rt->SetOffsetMin(engine::Vec2(0.0f));
        rt->SetOffsetMax(engine::Vec2(0.0f));
    }
    // Hidden last, and also when there was no template to copy.
    if (canvas) canvas->node()->SetActive(false);
}

UILoading::~UILoading() {
    if (V == this) V = nullptr;
}

void UILoading::Show(bool b) {
    if (engine::Canvas* canvas = m_canvas.get()) canvas->node()->SetActive(b);
}
