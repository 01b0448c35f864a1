// The reward mail's interval with the text of "SettingIni/mailblink.ini" from outside: whatever
// the file holds, the interval is a finite number of hours and reading it throws nothing.
#include <cmath>

#include "data/SettingIni.h"
#include "model/G.h"
#include "services/AdAISubControl.h"
#include "tests/fuzz/FuzzWorld.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::World();
    G::mailblink_overwrite = 0.0f;
    const std::string text = fuzz::Text(data, size);
    fuzz::WithResource(std::string("SettingIni/") + SettingIni::MAILBLINK, text, [] {
        if (!std::isfinite(AdAISubControl::IntervalHours())) fuzz::Finding("an interval that is not a number");
    });
    return 0;
}
