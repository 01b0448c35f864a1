#pragma once
// Opens the message windows for a look: one button, and two buttons naming the pressed one.
#include "engine/Component.h"

class Test_Msgbox : public engine::Component {
public:
    void TestMsgWin_1();
    void Test2btn_1();
};
