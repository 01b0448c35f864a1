/*
 * Passes frames, quality changes and debug requests on to the machine it owns, and holds that
 * machine still around the start of a touch. The machine publishes its own V only in its second
 * state, so Kick does nothing before then.
 */
#include "stage/ModelCreate.h"

#include "engine/Input.h"
#include "engine/QualitySettings.h"
#include "model/G.h"
#include "model/GraphicQuality.h"
#include "model/PP.h"

ModelCreate::~ModelCreate() {
    if (V == this) V = nullptr;
}

void ModelCreate::Start() {
    V = this;
    m_sm = std::make_unique<ModelCreateControl>();
    m_sm->m_host = this;
    m_sm->Start();
}

// A touch that begins on frame 0 sets the count to 15, so frames 0 to 15 are skipped; another
// touch beginning during the countdown does not extend it.
bool ModelCreate::TouchPause() {
    if (m_busy > 0) {
        --m_busy;
        return true;
    }
    const engine::Input& in = engine::Input::Get();
    if (in.touchCount() > 0 && in.GetTouch(0).phase == engine::TouchPhase::Began) {
        m_busy = kTouchPause;
        return true;
    }
    return false;
}

void ModelCreate::Update() {
    if (TouchPause() || !m_sm) return;
    m_sm->update();
}

void ModelCreate::SetQuality() {
    const GraphicQuality q = G::pp()->graphicquality();
    SetSpecMat(q == GraphicQuality::q3 || q == GraphicQuality::q4);
    SetGraphicQuality(q == GraphicQuality::q1 || q == GraphicQuality::q3 ? "Low" : "High");
}

void ModelCreate::SetSpecMat(bool hi) {
    isSpecMatHi = hi;
    if (m_sm) m_sm->SetMaterials(hi);
}

void ModelCreate::SetGraphicQuality(const std::string& s) { engine::QualitySettings::Get().SetQualityLevel(s, true); }

void ModelCreate::Kick() {
    if (!ModelCreateControl::V) return;
    m_bDone = false;
    ModelCreateControl::V->num_of_instance = m_num;
    ModelCreateControl::V->m_requestClone = [this] { m_bDone = true; };
}
