#include "session/app.h"

#include "behaviour/MoveCmdEventControl.h"
#include "behaviour/Move_CMD.h"
#include "engine/Node.h"

void app::Awake() {
    node()->AddComponent<Move_CMD>();
    node()->AddComponent<MoveCmdEventControl>();
}

void app::Start() {
    m_sm = std::make_unique<AppSceneControl>();
    m_sm->Start();
}

void app::Update() {
    if (m_sm) m_sm->update();
}
