/*
 * Does the window steps that don't depend on the contract type, so the UIWindowMachine template
 * can delegate to plain functions. The chain calls LoadTemplate, then CopyPanel one state later,
 * then SetEvent and ListPanel; a ready-made panel skips the first two. Each step accepts the null
 * left by a failed one, so the chain goes on without a panel.
 */
#include "framework/UIWindowMachine.h"

#include "engine/ui/Button.h"
#include "framework/Debug.h"
#include "framework/UIControl.h"
#include "session/UIMainControl.h"
#include "util/HierarchyUtility.h"
#include "util/UGuiUtil.h"
#include "util/VectorUtil.h"

UIWindowNodeSave::UIWindowNodeSave(engine::Node* parent, const std::string& name) {
    if (parent) obj = engine::Ref<engine::Node>(HierarchyUtility::FindGameObject(parent, name));
}

void UIWindowNodeSave::SetText(const std::string& s) {
    engine::Node* n = obj.get();
    if (auto* t = n ? n->GetComponent<engine::Text>() : nullptr) t->text = s;
}

void UIWindowNodeSave::SetScaleY(float y) {
    if (engine::Node* n = obj.get()) n->SetLocalScale(VectorUtil::Set_Y(n->localScale(), y));
}

UIWindowNodeSave* UIWindowNodeSave::Get(std::optional<UIWindowNodeSave>& field, engine::Node* panel,
                                         const std::string& name) {
    // The search runs once: if the panel lacks the name, the field is still made, with an empty
    // obj, and later calls don't search again.
    if (!field && panel) field.emplace(panel, name);
    return field ? &*field : nullptr;
}

// The cast is unchecked, so m_parent must be a UICmnEventMachine or null.
UICmnEventMachine* UIWindowParts::Host(const StateManager& sm) { return static_cast<UICmnEventMachine*>(sm.m_parent); }

engine::Canvas* UIWindowParts::LoadTemplate(const std::string& templateName) {
    engine::Canvas* c = UIControl::V ? UIControl::V->GetCanvasInPrefab(templateName) : nullptr;
    if (!c) Debug::LogError("UI template " + templateName + " is missing");
    return c;
}

engine::Node* UIWindowParts::CopyPanel(engine::Canvas* tmpl, engine::Canvas* canvas, const std::string& templateName) {
    engine::Node* panel = tmpl && canvas ? UGuiUtil::FindAndClone(tmpl->node(), "Panel", canvas->node()) : nullptr;
    // Silent without a template, since LoadTemplate has already logged that.
    if (!panel && tmpl) Debug::LogError("UI template " + templateName + " has no node Panel, or there is no UI canvas");
    return panel;
}

void UIWindowParts::SetEvent(engine::Node* panel, engine::Object* owner, const std::string& cancelWord) {
    if (!panel) return;
    for (engine::Button* b : panel->GetComponentsInChildren<engine::Button>(true)) {
        // With the default word "Exit", "Button_Exit" gets CANCEL and "Button_exit" gets ENTER_S;
        // an empty word would match every name.
        const bool cancel = b->node()->name().find(cancelWord) != std::string::npos;
        UGuiUtil::SetEvent(b, owner, cancel ? SoundManager::SE_KIND::CANCEL : SoundManager::SE_KIND::ENTER_S);
    }
}

std::set<std::string>& UIWindowParts::HeldCreations() {
    // Built on the first call, then shared by all window classes.
    static std::set<std::string> held;
    return held;
}

void UIWindowParts::ListPanel(engine::Node* panel) {
    if (panel) UIMainControl::panel_list.push_back(engine::Ref<engine::Node>(panel));
}

void UIWindowParts::ShowNode(engine::Node* panel, const std::string& name, bool b) {
    if (engine::Node* n = panel ? HierarchyUtility::FindGameObject(panel, name) : nullptr) n->SetActive(b);
}
