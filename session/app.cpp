#include "session/app.h"

void app::Start() {
    m_sm = std::make_unique<AppSceneControl>();
    m_sm->Start();
}

void app::Update() {
    if (m_sm) m_sm->update();
}
