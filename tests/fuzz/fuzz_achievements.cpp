// The social stand-in's achievements file from outside: whatever "achievements.json" holds, its
// records have an id and a finite progress from 0 to 100, and writing them reads back the same.
#include <cmath>

#include "engine/Social.h"
#include "tests/fuzz/FuzzWorld.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const auto records = engine::Social::ParseAchievements(fuzz::Text(data, size));
    for (const engine::AchievementRecord& r : records) {
        if (r.id.empty()) fuzz::Finding("a record without id");
        if (!std::isfinite(r.percentCompleted) || r.percentCompleted < 0.0 || r.percentCompleted > 100.0)
            fuzz::Finding("a progress outside 0 to 100");
        if (r.completed != (r.percentCompleted >= 100.0)) fuzz::Finding("completion apart from progress");
    }
    if (engine::Social::ParseAchievements(engine::Social::WriteAchievements(records)) != records)
        fuzz::Finding("the written records read back otherwise");
    return 0;
}
