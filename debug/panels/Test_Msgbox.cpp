/*
 * Shows sample message windows whose callbacks only write to the log, so a press can be checked
 * there without any other effect.
 */
#include "debug/panels/Test_Msgbox.h"

#include "debug/DebugLog.h"
#include "engine/Engine.h"
#include "framework/UIUtil.h"

void Test_Msgbox::TestMsgWin_1() {
    UIUtil::ShowMsgwin("MESSAGE", [] { DebugLog::Silent("msg win done!"); });
}

void Test_Msgbox::Test2btn_1() {
    UIUtil::Show2btnwin("MESSAGE", std::string("LEFT"), std::string("RIGHT"),
                        [](const std::string& pressed) { DebugLog::Silent(pressed); });
}
