// The program: runs the start-up chain on the platform layer, headless, at 30 frames a second.
#include <csignal>
#include <filesystem>
#include <iostream>

#include "app/ProgramOptions.h"
#include "engine/DataFolder.h"
#include "engine/Engine.h"
#include "session/SceneChain.h"

#ifndef HAMSTER_RESOURCES_DIR
#define HAMSTER_RESOURCES_DIR "resources"
#endif

namespace {

volatile std::sig_atomic_t g_stop = 0;
void OnSignal(int) { g_stop = 1; }

std::string DefaultResources(const char* argv0) {
    // Beside the program first, then the source tree it was built from.
    std::error_code ec;
    const auto beside = std::filesystem::path(argv0).parent_path() / "resources";
    if (std::filesystem::is_directory(beside, ec)) return beside.string();
    return HAMSTER_RESOURCES_DIR;
}

} // namespace

int main(int argc, char** argv) {
    std::string error;
    auto options = ParseProgramOptions(argc, argv, error);
    if (!options) {
        std::cerr << "hamster: " << error << "\n" << ProgramUsage();
        return 2;
    }
    if (options->help) {
        std::cout << ProgramUsage();
        return 0;
    }
    engine::EngineOptions eo;
    eo.resourcesRoot = options->resources.empty() ? DefaultResources(argv[0]) : options->resources;
    eo.dataDir = engine::ResolveDataFolder(options->dataDir);
    if (!engine::EnsureFolder(eo.dataDir)) {
        std::cerr << "hamster: cannot create the data folder " << eo.dataDir << "\n";
        return 1;
    }
    if (options->seed) {
        eo.seed = *options->seed;
        eo.seeded = true;
    }
    if (!options->fast) eo.clock = std::make_unique<engine::RealClock>(30.0);

    std::signal(SIGINT, OnSignal);
    std::signal(SIGTERM, OnSignal);

    engine::Engine e(std::move(eo));
    e.log().SetEchoErrors(true);
    SceneChain::RegisterScenes(e);
    SceneChain::Begin(e);
    for (long long frame = 0; !g_stop && (!options->frames || frame < *options->frames); ++frame) e.Step();
    return 0;
}
