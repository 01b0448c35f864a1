/*
 * Keeps the debug time span and two selectors as preferences, and turns the time selector into the
 * engine's time scale. The span needs a current engine: without one it reads as zero and a write
 * is dropped. Storing a time selector does not touch the running scale; TIME_DO has to follow.
 */
#include "debug/DebugSave.h"

#include "engine/Engine.h"
#include "engine/PreferenceStore.h"
#include "model/PlayerPrefsUtil.h"

namespace {

// The stored number when it names a value of 0..last, else 0.
int StoredChoice(const char* key, int last) {
    // The range test keeps the callers' enum casts valid: with last = 3, a stored 3 gives x10,
    // while 4 or -1 gives x1.
    const int n = PlayerPrefsUtil::GetInt(key, 0);
    return n >= 0 && n <= last ? n : 0;
}

}  // namespace

TimeSpan DebugSave::DEBUGSPAN() {
    if (!engine::Engine::HasCurrent()) return TimeSpan::Zero();
    return TimeSpan::FromHours(engine::Engine::Current().prefs().GetFloat(DEBUGSPAN_KEY, 0.0f));
}

void DebugSave::set_DEBUGSPAN(const TimeSpan& v) {
    if (!engine::Engine::HasCurrent()) return;
    engine::PreferenceStore& prefs = engine::Engine::Current().prefs();
    // A span of 90 minutes is stored as 1.5.
    prefs.SetFloat(DEBUGSPAN_KEY, static_cast<float>(v.TotalHours()));
    prefs.Save();
}

DebugSave::AB2MODE DebugSave::AB2MODE_VAL() { return static_cast<AB2MODE>(StoredChoice(AB2MODE_VAL_KEY, 2)); }

void DebugSave::set_AB2MODE_VAL(AB2MODE v) { PlayerPrefsUtil::SetInt(AB2MODE_VAL_KEY, static_cast<int>(v)); }

DebugSave::TIME DebugSave::TIME_VAL() { return static_cast<TIME>(StoredChoice(TIME_VAL_KEY, 3)); }

void DebugSave::set_TIME_VAL(TIME v) { PlayerPrefsUtil::SetInt(TIME_VAL_KEY, static_cast<int>(v)); }

double DebugSave::TimeFactor(TIME t) {
    switch (t) {
        case TIME::x2: return 2.0;
        case TIME::x5: return 5.0;
        case TIME::x10: return 10.0;
        case TIME::x1: break;
    }
    return 1.0;
}

void DebugSave::TIME_DO() {
    if (engine::Engine::HasCurrent()) engine::Engine::Current().SetTimeScale(TimeFactor(TIME_VAL()));
}
