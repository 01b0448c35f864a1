#pragma once
// Opens the new-arrival pages of one relation group, storing the group below it as the last
// new arrival (kept only when higher than the stored one).
#include "data/GAD.h"
#include "engine/Component.h"

class Test_newArrival : public engine::Component {
public:
    void Open_newArrival_04() { Open(GAD::RGroup::group_04); }
    void Open_newArrival_05() { Open(GAD::RGroup::group_05); }
    void Open_newArrival_06() { Open(GAD::RGroup::group_06); }
    void Open_newArrival_07() { Open(GAD::RGroup::group_07); }
    void Open_newArrival_08() { Open(GAD::RGroup::group_08); }
    void Open_newArrival_09() { Open(GAD::RGroup::group_09); }

private:
    static void Open(GAD::RGroup group);
};
