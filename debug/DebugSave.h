#pragma once
// The debug values: a time span kept in the preference store (outside the save text), two
// development selectors kept in the key table, and fixed answers that some components consult
// (writes to those are ignored).
#include "data/GAD.h"
#include "util/TimeSpan.h"

class DebugSave {
public:
    static constexpr const char* DEBUGSPAN_KEY = "{85E49EFD-BED7-4AE7-B19A-DD9ECB6B36EE}";
    static constexpr const char* AB2MODE_VAL_KEY = "{37CE0E11-E953-45AB-A7D0-D564AA91D73F}";
    static constexpr const char* TIME_VAL_KEY = "{89C1B6A2-E91E-4F62-8704-DCB5F6FEBC92}";

    enum class AB2MODE { NORAML = 0, NETONLY = 1, LOCALONLY = 2 };
    enum class TIME { x1 = 0, x2 = 1, x5 = 2, x10 = 3 };

    // Hours held as a float in the preference store; a missing entry is no time. A write stores
    // the span's total hours and saves the store, so the span outlives the run.
    static TimeSpan DEBUGSPAN();
    static void set_DEBUGSPAN(const TimeSpan& v);

    // The selectors by their numbers; a missing or unknown number reads as the first value.
    static AB2MODE AB2MODE_VAL();
    static void set_AB2MODE_VAL(AB2MODE v);
    static TIME TIME_VAL();
    static void set_TIME_VAL(TIME v);
    // The factor a selector names: 1, 2, 5 or 10.
    static double TimeFactor(TIME t);
    // Sets the engine's time scale to the factor of TIME_VAL.
    static void TIME_DO();

    // Below 0: the stroking and pet-hotel players pick the emotion entry at random.
    static int FRIENDSHIPCHOOSELISTINDEX() { return -1; }
    static void set_FRIENDSHIPCHOOSELISTINDEX(int) {}
    static GAD::RGroup FRIENDSHIP_FORCE_GROUP() { return GAD::RGroup::none; }
    static void set_FRIENDSHIP_FORCE_GROUP(GAD::RGroup) {}
    static int cafe_comp() { return 0; }
    static void set_cafe_comp(int) {}
    static int cafe_born() { return 0; }
    static void set_cafe_born(int) {}
    static int store_open() { return -1; }
    static void set_store_open(int) {}
};
