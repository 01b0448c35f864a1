/*
 * Owns the scene's state machine, drives it from Update() and switches unit 0 off at the end, if
 * still there.
 */
#include "debug/panels/MpdelTest.h"

#include "engine/Node.h"
#include "stage/AnimalManager.h"

void MpdelTest::Start() {
    m_sm = std::make_unique<ModelTestSceneControl>();
    m_sm->Start();
}

void MpdelTest::Update() {
    if (m_sm) m_sm->update();
}

void MpdelTest::OnDestroy() {
    if (AnimalManager* manager = AnimalManager::V)
        if (engine::Node* unit = manager->GetUnitObj(0)) unit->SetActive(false);
}
