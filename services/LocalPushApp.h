#pragma once
// The local push notices that remind the player of the hamster while the program is closed:
// food and water running out, the days it is still well supplied, and a baby's next growth stage.
// Every rescheduling cancels every request code first and schedules afresh from the current state.
#include <string>

#include "util/EnumInfo.h"

// The request codes; each name carries its notice's delay (hours h, days d).
#define LOCALPUSHAPP_VALUE_VALUES(X) \
    X(ok1d, 120)                     \
    X(ok2d, 121)                     \
    X(ok3d, 122)                     \
    X(ok4d, 123)                     \
    X(empty0h, 124)                  \
    X(empty6h, 125)                  \
    X(empty12h, 126)                 \
    X(empty1d, 127)                  \
    X(empty2d, 128)                  \
    X(empty3d, 129)                  \
    X(empty5d, 130)                  \
    X(empty8d, 131)                  \
    X(empty14d, 132)                 \
    X(empty20d, 133)                 \
    X(empty40d, 134)                 \
    X(empty70d, 135)                 \
    X(empty100d, 136)                \
    X(baby3d, 137)                   \
    X(child7d, 138)

class LocalPushApp {
public:
    ENUM_CLASS(VALUE, LOCALPUSHAPP_VALUE_VALUES);

    // Cancels every notice and schedules those the hamster's state calls for. The argument is
    // not used.
    static void SetPush(bool bDebug);
    // Cancels the notice of every request code, in the order of the values.
    static void CancelPush();
    // One randomly chosen well-supplied text (TID lp_ok24_msg1 ... lp_ok24_msgN, N = lp_ok24_num).
    static std::string get_ok_msg_by_rnd();

    // The delay a code's name carries, in seconds: "empty12h" is 43,200, "ok2d" 172,800.
    static long long DelaySecondsOf(VALUE v);
    // A delay in whole seconds as the plug-in takes it: saturated to the 32-bit range.
    static int ToPluginSeconds(long long seconds);

private:
    static void ScheduleFoodAndWater(const std::string& title, long long tSeconds);
    static void ScheduleGrowth(const std::string& title);
    static void Schedule(VALUE code, const std::string& message, const std::string& title, long long seconds);
};

ENUM_INFO(LocalPushApp::VALUE, LOCALPUSHAPP_VALUE_VALUES)
