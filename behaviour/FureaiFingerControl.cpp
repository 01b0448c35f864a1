#include "behaviour/FureaiFingerControl.h"

#include <algorithm>
#include <utility>

#include "behaviour/FureaiDetectControl.h"
#include "engine/Camera.h"
#include "engine/ui/RectTransform.h"
#include "framework/ScreenDef.h"
#include "framework/UIUtil.h"
#include "model/G.h"
#include "session/UIHomeControl.h"
#include "util/HierarchyUtility.h"
#include "util/InputTouchUtil.h"

FureaiFingerControl::FureaiFingerControl() = default;

FureaiFingerControl::~FureaiFingerControl() {
    if (V == this) V = nullptr;
}

void FureaiFingerControl::Start() { m_nextfunc = ST(S_START); }

void FureaiFingerControl::Update() { Step(); }

void FureaiFingerControl::ReqEnable() {
    m_req_enable_or_disable = true;
    m_reqcb = [] {};
}

void FureaiFingerControl::ReqDisable() {
    m_req_enable_or_disable = false;
    m_reqcb = [] {};
}

int FureaiFingerControl::m_count() const { return m_fdc ? m_fdc->m_count : 0; }

void FureaiFingerControl::InvokeReqcb() {
    std::function<void()> cb = std::move(m_reqcb);
    m_reqcb = nullptr;
    if (cb) cb();
}

float FureaiFingerControl::PointerTopLimit() {
    const engine::Camera* ui = ScreenDef::ui_cam.get();
    const float ortho = ui ? ui->orthographicSize : ScreenDef::orthographicSize;
    float header = 0.0f;
    if (UIHomeControl* home = UIUtil::GetHomeControl())
        if (engine::Node* top = HierarchyUtility::FindGameObject(home->m_panel.get(), HEADER_NODE))
            if (auto* rt = top->GetComponent<engine::RectTransform>()) header = rt->rect().height;
    return ortho - (header + G::ad_banner_height + G::safeAreaPos.y);
}

void FureaiFingerControl::PointerUpdate() {
    m_bpos = InputTouchUtil::GetTouchPosition().has_value();
    if (!m_bpos) return;
    const engine::Vec2 r = ScreenDef::GetRefScposFromInput();
    m_pos = engine::Vec3(r.x - ScreenDef::reference_width * 0.5f, ScreenDef::reference_height * 0.5f - r.y, 0.0f);
    m_pos.y = std::min(m_pos.y, PointerTopLimit());
    if (engine::Node* p = m_pointer.get()) {
        const float z = p->localPosition().z;
        p->SetLocalPosition(engine::Vec3(m_pos.x, m_pos.y + m_pointer_height, z));
    }
}

void FureaiFingerControl::S_START(bool) { GoNextFrame(ST(S_INIT)); }

void FureaiFingerControl::S_INIT(bool) {
    V = this;
    m_reqcb = nullptr;
    GoNextFrame(ST(S_WAIT_REQCB));
}

void FureaiFingerControl::S_WAIT_REQCB(bool) {
    if (!m_reqcb) return;  // nothing to do yet
    if (m_req_enable_or_disable) GoNextFrame(ST(S_SET_CAMERA_VAL));
    else GoNextFrame(ST(S_UNEXPECTED1));
}

void FureaiFingerControl::S_SET_CAMERA_VAL(bool) {
    if (engine::Camera* cam = m_cam.get()) cam->orthographicSize = ScreenDef::orthographicSize;
    GoNextFrame(ST(S_ENABLE_FINGER));
}

void FureaiFingerControl::S_ENABLE_FINGER(bool) {
    if (engine::Node* p = m_pointer.get()) p->SetActive(true);
    GoNextFrame(ST(S_ENABLE_CAMERA));
}

void FureaiFingerControl::S_ENABLE_CAMERA(bool) {
    if (engine::Camera* cam = m_cam.get()) cam->node()->SetActive(true);
    GoNextFrame(ST(S_REQCB));
}

void FureaiFingerControl::S_REQCB(bool) {
    InvokeReqcb();
    GoNextFrame(ST(S_CRETATE_DETECTOR));
}

void FureaiFingerControl::S_CRETATE_DETECTOR(bool) {
    m_fdc = std::make_unique<FureaiDetectControl>(this);
    m_fdc->Start();
    GoNextFrame(ST(S_CHECK_REQ));
}

void FureaiFingerControl::S_CHECK_REQ(bool) {
    if (m_reqcb) GoNextFrame(ST(S_IS_VALID_REQ));
    else GoNow(ST(S_POINTER_UPDATE));
}

void FureaiFingerControl::S_POINTER_UPDATE(bool) {
    PointerUpdate();
    GoNow(ST(S_TICK));
}

void FureaiFingerControl::S_TICK(bool) {
    if (m_fdc) m_fdc->Update();
    GoNextFrame(ST(S_CHECK_REQ));
}

void FureaiFingerControl::S_IS_VALID_REQ(bool) {
    if (m_req_enable_or_disable) GoNextFrame(ST(S_UNEXPECTED));
    else GoNextFrame(ST(S_DISABLE_CAMERA));
}

void FureaiFingerControl::S_UNEXPECTED(bool) {
    G::Error(ENABLE_WHILE_ON);
    GoNextFrame(ST(S_REQCB));
}

void FureaiFingerControl::S_DISABLE_CAMERA(bool) {
    if (engine::Camera* cam = m_cam.get()) cam->node()->SetActive(false);
    GoNextFrame(ST(S_DISABLE_FINGER));
}

void FureaiFingerControl::S_DISABLE_FINGER(bool) {
    if (engine::Node* p = m_pointer.get()) p->SetActive(false);
    m_fdc.reset();
    GoNextFrame(ST(S_REQCB1));
}

void FureaiFingerControl::S_REQCB1(bool) {
    InvokeReqcb();
    GoNextFrame(ST(S_BACKTO_REQCB));
}

void FureaiFingerControl::S_BACKTO_REQCB(bool) { GoNow(ST(S_WAIT_REQCB)); }

void FureaiFingerControl::S_UNEXPECTED1(bool) {
    G::Error(DISABLE_WHILE_OFF);
    GoNextFrame(ST(S_REQCB1));
}

void FureaiFingerControl::S_END(bool) {}
