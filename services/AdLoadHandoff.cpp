/*
 * Starts a load and splits its answer in two: the flags are set at once on the thread that brings
 * the answer, while the advertisement or the error line travels through the main-thread queue.
 * Both halves compare generations, because a newer load may begin between the answer and the
 * posted work. The flags and the queue are captured by reference and by pointer, so both must
 * outlive any answer still to come.
 */
#include "services/AdLoadHandoff.h"

#include "engine/Engine.h"
#include "framework/Debug.h"

void AdLoadHandoff::PostError(engine::MainThreadQueue& main, const AdFlagCells& flags, std::uint64_t generation,
                              std::string line) {
    // The generation is tested when the posted work runs, not when it is posted, so a load begun
    // in between silences the line.
    main.Post([&flags, generation, line = std::move(line)] {
        if (flags.IsCurrent(generation)) Debug::LogError(line);
    });
}

void AdLoadHandoff::Load(engine::ads::AdFormat format, const std::string& unit, AdFlagCells& flags,
                         std::uint64_t generation, const char* loadError,
                         std::function<void(engine::ads::AdId)> arrive) {
    engine::ads::AdService& service = engine::Engine::Current().ads();
    engine::MainThreadQueue* main = &engine::Engine::Current().mainThread();
    service.Load(format, unit, service.CreateAdRequest(),
                 [&flags, generation, main, loadError, arrive = std::move(arrive)](const engine::ads::LoadAnswer& answer) {
                     if (answer.ad == 0) {
                         // Set comes first and decides: when it refuses an older load, no error
                         // line is posted either.
                         if (flags.Set(generation, AdFlagCells::failedToLoad, false))
                             PostError(*main, flags, generation, loadError + answer.error);
                         return;
                     }
                     // The advertisement first, so that it is on its way before the flag is seen.
                     main->Post([&flags, generation, arrive, ad = answer.ad] {
                         if (!flags.IsCurrent(generation)) {
                             if (engine::Engine::HasCurrent()) engine::Engine::Current().ads().Destroy(ad);  // an older load's
                             return;
                         }
                         arrive(ad);
                     });
                     // The result can be ignored: for an older load Set changes nothing, and the
                     // posted work above destroys the advertisement.
                     flags.Set(generation, AdFlagCells::loaded, true);
                 });
}
