#pragma once
// The pages that announce a newly reached hamster group. Least form: it takes the group the
// opener asks for, keeps the groups it was opened for in order, and answers the kick at its next
// step; the pages themselves come with the home screen's notices.
#include <vector>

#include "data/GAD.h"
#include "framework/UIWindowMachine.h"
#include "session/UIKickAnswerScreen.h"

class UINewArrivalControl : public UIKickAnswerScreen {
    HAM_WINDOW(UINewArrivalControl)
public:
    // The group whose pages to show, written before m_kickcb.
    GAD::RGroup m_req_rgroup = GAD::RGroup::none;
    // The groups shown, in the order of the kicks.
    std::vector<GAD::RGroup> m_shown_groups;

protected:
    void OnKick() override { m_shown_groups.push_back(m_req_rgroup); }
};
