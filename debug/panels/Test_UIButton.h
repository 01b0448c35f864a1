#pragma once
// Makes the home screen's focus button not pressable (test1) and pressable again (test2).
#include "engine/Component.h"

class Test_UIButton : public engine::Component {
public:
    static constexpr const char* kButton = "Button_Focus";
    void test1() { SetPressable(false); }
    void test2() { SetPressable(true); }

private:
    static void SetPressable(bool on);
};
