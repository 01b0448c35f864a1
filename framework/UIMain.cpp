#include "framework/UIMain.h"

#include "framework/MainEventMachine.h"
#include "session/UIMainControl.h"

void UIMain::Awake() {
    V = this;
    m_eventMachine = EventMachine::Of<UIMainControl>();
    m_eventManager = m_eventMachine->m_eventManager.get();
    m_stateManager = m_eventMachine->m_stateManager.get();
    MainEventMachine::Register(UIMainControl::ClassName, m_stateManager);
}

void UIMain::Update() {
    // Before the root machine starts the pair there is no state, and a step does nothing.
    if (m_eventMachine) m_eventMachine->Update();
}

void UIMain::OnDestroy() { MainEventMachine::Revoke(UIMainControl::ClassName); }

UIMain::~UIMain() {
    if (V == this) V = nullptr;
}
