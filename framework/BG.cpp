#include "framework/BG.h"

#include "engine/Node.h"

BG::~BG() {
    if (V == this) V = nullptr;
}

void BG::Start() {
    V = this;
    m_cam = node()->GetComponentInChildren<engine::Camera>(false);
}

// The three operations do nothing before the component has started or without its camera.
void BG::SetColor(const engine::Vec4& col) {
    engine::Camera* cam = V ? V->m_cam.get() : nullptr;
    if (!cam) return;
    cam->SetEnabled(true);
    cam->backgroundColor = col;
}

void BG::Show() {
    if (engine::Camera* cam = V ? V->m_cam.get() : nullptr) cam->SetEnabled(true);
}

void BG::Hide() {
    if (engine::Camera* cam = V ? V->m_cam.get() : nullptr) cam->SetEnabled(false);
}
