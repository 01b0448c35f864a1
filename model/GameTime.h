#pragma once
// The game clock: every stored time stamp is universal time from GameTime::now. Least form: the
// clock's other members (game-local time, time stamps, staying days) arrive with the clock's
// own task.
#include "util/DateTime.h"

class GameTime {
public:
    // The current universal time of the system clock.
    static DateTime now();
};
