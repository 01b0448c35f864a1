/*
 * Publishes the stage root and camera through G; V is set in Start and cleared only by the
 * instance it still points to.
 */
#include "stage/Stage.h"

#include "framework/Debug.h"
#include "model/G.h"

void Stage::Start() {
    V = this;
    G::stage_root = m_root;
    if (!m_root) Debug::LogError(std::string(kNoRoot));
}

Stage::~Stage() {
    if (V == this) V = nullptr;
}

void Stage::SetCamera(bool b) {
    engine::Camera* cam = m_cam.get();
    if (!cam) return;
    cam->node()->SetActive(b);
    G::main_cam = m_cam;
}

void Stage::DbgAnim(bool b) {
    if (engine::Component* c = m_dbg_anim.get()) c->SetEnabled(b);
}
