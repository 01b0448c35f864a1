// The advertisement settings with the text of "SettingIni/ads.ini" from outside: every time stays
// a finite number in its range and the simulator's defaults stand in for what does not read.
#include <cmath>

#include "engine/ads/AdService.h"
#include "services/AdSettings.h"
#include "tests/fuzz/FuzzWorld.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::World();
    const std::string text = fuzz::Text(data, size);
    fuzz::WithResource(std::string("SettingIni/") + AdSettings::FILE, text, [] {
        const engine::ads::AdTimes t = AdSettings::SimulatorTimes();
        for (const double s : {t.loadSeconds, t.playSeconds, t.autoCloseSeconds, t.rewardedCloseSeconds})
            if (!std::isfinite(s) || s < 0.0 || s > AdSettings::kMaxSeconds) fuzz::Finding("a time out of its range");
        if (!std::isfinite(t.initSeconds) || t.initSeconds > AdSettings::kMaxSeconds ||
            (t.initSeconds < 0.0 && t.initSeconds != -1.0))
            fuzz::Finding("a start-up time out of its range");
        for (const auto f :
             {engine::ads::AdFormat::banner, engine::ads::AdFormat::interstitial, engine::ads::AdFormat::rewarded})
            (void)AdSettings::UnitId(f);
    });
    return 0;
}
