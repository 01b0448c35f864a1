#pragma once
// The load of a full-screen advertisement as both wrappers start it. The service's answer may come
// on another thread: it only sets the flags of its load (AdFlagCells) and posts the rest to the
// main thread, where the advertisement is handed to the wrapper while its load is still the
// current one (an older load's is destroyed) and the error line reaches the error dialog.
#include <cstdint>
#include <functional>
#include <string>

#include "engine/MainThreadQueue.h"
#include "engine/ads/AdService.h"
#include "services/AdFlagCells.h"

class AdLoadHandoff {
public:
    // Asks the service for an advertisement of the format for the load `generation` of the flags;
    // a failure posts loadError + the service's text, a delivery posts arrive(ad).
    static void Load(engine::ads::AdFormat format, const std::string& unit, AdFlagCells& flags,
                     std::uint64_t generation, const char* loadError, std::function<void(engine::ads::AdId)> arrive);
    // Hands the line to the error dialog on the main thread, while its load is still current.
    static void PostError(engine::MainThreadQueue& main, const AdFlagCells& flags, std::uint64_t generation,
                          std::string line);
};
