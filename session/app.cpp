#include "session/app.h"

#include "behaviour/AnimalFrendshipControl.h"
#include "behaviour/MoveAI2_Control.h"
#include "behaviour/MoveCmdEventControl.h"
#include "behaviour/Move_CMD.h"
#include "engine/Node.h"
#include "model/G.h"

void app::Awake() {
    node()->AddComponent<Move_CMD>();
    node()->AddComponent<MoveCmdEventControl>();
    // The stroking scene; its finger pointer, effects and touch icons live on the stage.
    node()->AddComponent<AnimalFrendshipControl>();
}

void app::Start() {
    m_sm = std::make_unique<AppSceneControl>();
    m_sm->Start();
    // The grid-map movement layer starts with the stage and waits; no flow sends it requests.
    MoveAI2_Control::CreateSceneData(G::stage_root ? G::stage_root.get() : node());
}

void app::Update() {
    if (m_sm) m_sm->update();
}
