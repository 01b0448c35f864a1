#pragma once
// The local push notices that remind the player of the hamster. Least form: the request codes and
// the cancelling of every notice; computing and scheduling the notices from the hamster's state
// arrives with the notices' own task.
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
};

ENUM_INFO(LocalPushApp::VALUE, LOCALPUSHAPP_VALUE_VALUES)
