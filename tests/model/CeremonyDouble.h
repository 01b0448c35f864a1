#pragma once
// The adult ceremony as the away-time calculation meets it: the player keeps the parent at once.
// A stand-in screen registered under the ceremony's class name; each opening is counted
// (m_kick_count), writes the departure record with the parent staying and is answered at the
// next step, so the calculation's chain runs on without the ceremony's pages and windows (the
// ceremony itself is tested in tests/family/).
#include "family/UIFarewellControl.h"
#include "framework/MainEventMachine.h"
#include "session/UIKickAnswerScreen.h"

class CeremonyDouble : public UIKickAnswerScreen {
    HAM_WINDOW(CeremonyDouble)
protected:
    void OnKick() override {
        UIFarewellControl::bleedingtype = UIFarewellControl::HamBleedingType::Parent;
        UIFarewellControl::ceremony_record();
    }
};
