/*
 * Stores the value one below the requested group, then hands the group and an empty callback to
 * the screen. The value is stored even if no screen is found.
 */
#include "debug/panels/Test_newArrival.h"

#include "framework/MainEventMachine.h"
#include "model/SettingsSaves.h"
#include "session/UINewArrivalControl.h"

void Test_newArrival::Open(GAD::RGroup group) {
    SettingsSaves::set_LATEST_NEW_ARRIVAL_EVENT_GROUP(static_cast<GAD::RGroup>(static_cast<int>(group) - 1));
    auto* screen = dynamic_cast<UINewArrivalControl*>(MainEventMachine::GetStateManager("UINewArrivalControl"));
    if (!screen) return;
    screen->m_req_rgroup = group;
    screen->m_kickcb = [](const std::string&) {};
}
