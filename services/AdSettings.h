#pragma once
// The advertisement settings of "SettingIni/ads.ini": the stand-in service's times ([simulator];
// a value that is absent, does not read or is out of range keeps its default) and the unit
// identifiers ([units], or [sample_units] while the build uses the sample units).
#include <string>

#include "engine/ads/AdService.h"
#include "engine/ads/AdSimulator.h"

class AdSettings {
public:
    static constexpr const char* FILE = "ads.ini";
    // The longest time a setting may ask for, so that a typo cannot stall the game for hours.
    static constexpr double kMaxSeconds = 600.0;

    static engine::ads::AdTimes SimulatorTimes();
    // The unit of the format; empty when the setting is absent.
    static std::string UnitId(engine::ads::AdFormat format);
    // Hands the settings' times to the engine's simulator unless a test scripted it already.
    static void ApplyToSimulator(engine::ads::AdService& service);
};
