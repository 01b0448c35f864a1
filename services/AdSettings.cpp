/*
 * Reads the advertisement settings through SettingIni and hands them out ready to use. Value turns
 * a runtime_error into an empty optional, so each reader can fall back on its own default. Seconds
 * adds the number and range checks for the simulator's times, and UnitId picks the section by the
 * debug switch.
 */
#include "services/AdSettings.h"

#include <charconv>
#include <cmath>
#include <optional>
#include <stdexcept>

#include "data/SettingIni.h"
#include "debug/DebugPrimary.h"

namespace {

std::optional<std::string> Value(const char* section, const char* key) {
    try {
        return SettingIni::get(AdSettings::FILE, section, key);
    } catch (const std::runtime_error&) {
        return std::nullopt;  // a missing or unreadable file keeps the defaults
    }
}

// The setting as seconds in [low, kMaxSeconds], else the fallback.
double Seconds(const char* key, double fallback, double low) {
    const auto v = Value("simulator", key);
    if (!v) return fallback;
    double d = 0.0;
    const auto r = std::from_chars(v->data(), v->data() + v->size(), d);
    // The whole text must be one finite number: 12 is accepted, while 12s stops at the s and gives
    // the fallback, as does an empty text. from_chars also reads inf and nan, which isfinite turns
    // away.
    if (r.ec != std::errc() || r.ptr != v->data() + v->size() || !std::isfinite(d)) return fallback;
    if (d < low || d > AdSettings::kMaxSeconds) return fallback;
    return d;
}

}  // namespace

engine::ads::AdTimes AdSettings::SimulatorTimes() {
    engine::ads::AdTimes t;
    // Below 0 the start-up never completes: any negative value means that.
    t.initSeconds = Seconds("init", t.initSeconds, -1.0);
    if (t.initSeconds < 0.0) t.initSeconds = -1.0;
    t.loadSeconds = Seconds("load", t.loadSeconds, 0.0);
    t.playSeconds = Seconds("play", t.playSeconds, 0.0);
    t.autoCloseSeconds = Seconds("autoclose", t.autoCloseSeconds, 0.0);
    t.rewardedCloseSeconds = Seconds("rewarded_autoclose", t.rewardedCloseSeconds, 0.0);
    // Just the exact text 0 turns filling off. An absent setting keeps the default; other text,
    // even an empty one, turns it on.
    if (const auto fill = Value("simulator", "fill")) t.fill = *fill != "0";
    return t;
}

std::string AdSettings::UnitId(engine::ads::AdFormat format) {
    const char* section = DebugPrimary::USE_ADTEST_SAMPLE_OR_REGISTERED().m_use() ? "sample_units" : "units";
    const char* key = format == engine::ads::AdFormat::banner         ? "banner"
                      : format == engine::ads::AdFormat::interstitial ? "interstitial"
                                                                      : "rewarded";
    return Value(section, key).value_or("");
}

void AdSettings::ApplyToSimulator(engine::ads::AdService& service) {
    // The cast gives null for a service that is not the simulator, which is then left alone.
    auto* sim = dynamic_cast<engine::ads::AdSimulator*>(&service);
    if (sim && !sim->Scripted()) sim->SetTimes(SimulatorTimes());
}
