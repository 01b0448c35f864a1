/*
 * Publishes the stage's cameras, then creates, registers and starts the event machine, which
 * Update steps except during a touch pause.
 */
#include "stage/Stage2.h"

#include "engine/Input.h"
#include "framework/MainEventMachine.h"
#include "model/G.h"
#include "stage/Stage2MainControl.h"

Stage2::~Stage2() {
    if (m_registered) MainEventMachine::Revoke(kMachineName);
    if (V == this) V = nullptr;
}

void Stage2::Start() {
    V = this;
    // The cameras are published before the machine starts, so its states can already find them.
    G::main_cam = m_cam;
    G::event_cam = m_camForEvent;
    G::cmdevent_cam = m_camForCmdEvent;
    G::birthevent_cam = m_camForBirthEvent;
    G::main_cam_root = m_mainCamRoot;
    m_eventmachine = EventMachine::Of<Stage2MainControl>();
    MainEventMachine::Register(kMachineName, m_eventmachine->m_stateManager.get());
    m_registered = true;
    m_eventmachine->Start();
}

bool Stage2::TouchPause() {
    // The countdown goes on below zero while idle.
    const int b = m_busy--;
    if (b > 0) return true;
    const engine::Input& in = engine::Input::Get();
    if (in.touchCount() > 0 && in.GetTouch(0).phase == engine::TouchPhase::Began) {
        // Touches during the pause are not read. If kTouchPause were 3, this call and the next
        // three would return true, and the fourth would look at the input again.
        m_busy = kTouchPause;
        return true;
    }
    return false;
}

void Stage2::Update() {
    if (TouchPause() || !m_eventmachine) return;
    m_eventmachine->Update();
}
