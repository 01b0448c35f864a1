#pragma once
// The program's boot scene with its root machine routing events and no main flow, as the screen
// tests meet it: they make their screens themselves. A fixture that sets values the boot must see
// overrides BeforeBoot; one that builds more after the boot calls SetUp first and stops when it
// failed (HasFatalFailure).
#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "engine/SceneManager.h"
#include "framework/MainEventMachine.h"
#include "framework/StateManager.h"
#include "session/AppScenenManager.h"
#include "session/SceneChain.h"
#include "tests/support/IdleMainFlow.h"
#include "tests/support/TestWorld.h"

class BootScreenWorld : public TestWorld {
protected:
    void SetUp() override {
        TestWorld::SetUp();
        BeforeBoot();
        SceneChain::RegisterScenes(engine());
        engine().scenes().Register(AppScenenManager::POSTBOOT, [](engine::Engine&) {});
        engine().scenes().LoadScene(AppScenenManager::BOOT);
        Step();
        RemoveMainFlow();
        for (int i = 0; i < 100 && !Routing(); ++i) Step();
        ASSERT_TRUE(Routing());
    }
    // Runs after the engine is made and before the boot scene loads.
    virtual void BeforeBoot() {}

    // The root machine has reached its event routing state.
    static bool Routing() {
        return MainEventMachine::V && MainEventMachine::V->m_evmachine &&
               MainEventMachine::V->m_evmachine->m_stateManager->GetStateName() == "S_EVENT_PROC";
    }
};
