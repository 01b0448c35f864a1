/*
 * Polls the camera mode and the motion events and switches both zoom buttons on or off together.
 * The buttons are looked up in the home panel on demand, so this component may exist before that
 * panel does.
 */
#include "session/UIZoomButtonOnOff.h"

#include "behaviour/MoveCmdEventControl.h"
#include "framework/UIUtil.h"
#include "stage/Camera2Control.h"
#include "session/UIHomeControl.h"
#include "util/HierarchyUtility.h"

UIZoomButtonOnOff::~UIZoomButtonOnOff() {
    // A newer instance may have taken V over, so only the current holder clears it.
    if (V == this) V = nullptr;
}

void UIZoomButtonOnOff::Awake() {
    V = this;
    SetEnabled(false);
}

void UIZoomButtonOnOff::FindButtons() {
    UIHomeControl* home = UIUtil::GetHomeControl();
    engine::Node* panel = home ? home->m_panel.get() : nullptr;
    if (!panel) return;
    m_ui_zoominbutton = engine::Ref<engine::Node>(HierarchyUtility::FindGameObject(panel, "Button_ZoomInCamera"));
    m_ui_zoomoutbutton = engine::Ref<engine::Node>(HierarchyUtility::FindGameObject(panel, "Button_ZoomOutCamera"));
}

void UIZoomButtonOnOff::Update() {
    // The search runs again on later frames while either reference is empty.
    if (!m_ui_zoominbutton || !m_ui_zoomoutbutton) FindButtons();
    const MoveCmdEventControl* events = MoveCmdEventControl::V;
    const Camera2Control* cam = Camera2Control::V;
    // Without both controls the buttons keep their last state.
    if (!events || !cam) return;
    const bool zooms = cam->m_mode == Camera2Control::MODE::FREECAM || cam->m_mode == Camera2Control::MODE::HAMCAM;
    const bool on = zooms && !events->HasRequest();
    if (engine::Node* n = m_ui_zoominbutton.get()) n->SetActive(on);
    if (engine::Node* n = m_ui_zoomoutbutton.get()) n->SetActive(on);
}
