#include "screens/UICameraControl.h"

#include <utility>

#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "framework/UICmnEventMachine.h"
#include "framework/UIWindowMachine.h"
#include "model/G.h"
#include "util/HierarchyUtility.h"

HAM_REGISTER_MACHINE(UICameraControl);

namespace {
const char* const kIcons[] = {"Image_TurnIcon", "Image_UpDownIcon", "Image_ZoomIcon"};
}

UICameraControl::~UICameraControl() {
    if (V == this) V = nullptr;
}

void UICameraControl::BuildPanel() {
    auto* host = UIWindowParts::Host(*this);
    engine::Canvas* canvas = host ? host->m_canvas() : nullptr;
    // Logic tests run without a UI space: the screen then has no panel.
    if (!canvas) return;
    engine::Node* panel = UIWindowParts::CopyPanel(UIWindowParts::LoadTemplate(TEMPLATE_NAME), canvas, TEMPLATE_NAME);
    if (!panel) return;
    panel->SetName(std::string("Panel_") + TEMPLATE_NAME);
    // Presses go on as key names to the scene that plays, which decides what they mean.
    for (engine::Button* b : panel->GetComponentsInChildren<engine::Button>(true)) {
        b->onClick.AddListener([this, name = b->node()->name()] { m_pressed.push_back(name); });
    }
    m_panel = engine::Ref<engine::Node>(panel);
    UIWindowParts::ListPanel(panel);
}

void UICameraControl::ShowNode(const std::string& name, bool b) { UIWindowParts::ShowNode(m_panel.get(), name, b); }

bool UICameraControl::IsShown(const std::string& name) const {
    engine::Node* p = m_panel.get();
    engine::Node* n = p ? HierarchyUtility::FindGameObject(p, name) : nullptr;
    return n && n->activeInHierarchy();
}

void UICameraControl::GO_WAIT_KICK() {
    m_kickcb = {};
    m_endcb = {};
    SetNextState(ST(S_WAIT_KICK));
    GoNextState();
}

void UICameraControl::showActionIcon(ActionType type) {
    const bool turn = type == ActionType::TURN || type == ActionType::ALL;
    const bool zoom = type == ActionType::ZOOM || type == ActionType::ALL;
    ShowNode(kIcons[0], turn);
    ShowNode(kIcons[1], type == ActionType::ALL);
    ShowNode(kIcons[2], zoom);
}

void UICameraControl::ShowShareOrCameraButton(bool) {
    ShowNode("Button_Camera", false);
    ShowNode("Button_Social", true);
}

void UICameraControl::Show(bool b) {
    if (engine::Node* p = m_panel.get()) p->SetActive(b);
    if (!b) return;
    // A new showing starts as the scene will want it: the capture button, no share, no hints.
    ShowNode("Button_Camera", true);
    ShowNode("Button_Social", false);
    showActionIcon(ActionType::NONE);
}

void UICameraControl::ShowSwitch(bool b) { ShowNode("Button_BGChange", b); }

void UICameraControl::S_START(bool) {
    V = this;
    BuildPanel();
    GoNextFrame(ST(S_CREATE_DONE));
    NoWait();
}

void UICameraControl::S_CREATE_DONE(bool) {
    if (auto* host = UIWindowParts::Host(*this); host && host->m_create_done_cb) host->m_create_done_cb();
    if (engine::Node* p = m_panel.get()) p->SetActive(false);
    GoNextFrame(ST(S_WAIT_KICK));
}

void UICameraControl::S_WAIT_KICK(bool bFirst) {
    if (bFirst) m_pressed.clear();
    if (!m_kickcb) return;
    auto cb = std::exchange(m_kickcb, nullptr);
    cb();
    if (engine::Node* t = m_panel ? HierarchyUtility::FindGameObject(m_panel.get(), TITLE) : nullptr) {
        if (auto* text = t->GetComponent<engine::Text>()) text->text = G::album_request_event_localizedtext.value_or("");
    }
    m_pressed.clear();
    GoNextFrame(ST(S_WAIT_BUTTON));
}

void UICameraControl::S_WAIT_BUTTON(bool) {
    if (m_endcb) {
        GoNextFrame(ST(S_END_CB));
        return;
    }
    while (!m_pressed.empty() && !m_endcb) {
        const std::string key = std::move(m_pressed.front());
        m_pressed.pop_front();
        if (m_setkey) m_setkey(key);
    }
}

void UICameraControl::S_END_CB(bool) {
    auto cb = std::exchange(m_endcb, nullptr);
    if (cb) cb();
    GoNextFrame(ST(S_WAIT_KICK));
}

void UICameraControl::S_END(bool) {}
