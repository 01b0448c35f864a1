#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "session/UINewArrivalControl.h"
#include "tests/framework/UIWindowTestWorld.h"

namespace {

class NewArrival : public UIWindowTestWorld {};

}  // namespace

TEST_F(NewArrival, KeepsTheGroupsItWasOpenedForInOrder) {
    auto* screen = Create<UINewArrivalControl>("UINewArrivalControl");
    Step(2);
    EXPECT_EQ(MainEventMachine::GetStateManager("UINewArrivalControl"), screen);
    std::vector<std::string> answers;
    for (GAD::RGroup g : {GAD::RGroup::group_04, GAD::RGroup::group_05}) {
        screen->m_req_rgroup = g;
        screen->m_kickcb = [&answers](const std::string& name) { answers.push_back(name); };
        Step(2);
        EXPECT_FALSE(screen->m_kickcb);
    }
    EXPECT_EQ(screen->m_shown_groups, (std::vector<GAD::RGroup>{GAD::RGroup::group_04, GAD::RGroup::group_05}));
    EXPECT_EQ(answers, (std::vector<std::string>{"Button_Close", "Button_Close"}));
}
