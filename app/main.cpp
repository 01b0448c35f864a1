// The program: runs the start-up chain on the platform layer at 30 frames a second, drawing into a
// window when a display is present and off screen otherwise.
#include <csignal>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <iostream>
#include <memory>
#include <sstream>

#include "app/ProgramOptions.h"
#include "app/ScriptRunner.h"
#include "debug/DebugScenes.h"
#include "engine/AppLifecycle.h"
#include "engine/DataFolder.h"
#include "engine/Engine.h"
#include "data/SettingIni.h"
#include "engine/FolderSavedGames.h"
#include "engine/LocalPushPlugin.h"
#include "engine/Resources.h"
#include "engine/audio/Audio.h"
#include "engine/audio/SdlAudioOutput.h"
#include "engine/device/DeviceCamera.h"
#include "engine/render/ScreenRenderer.h"
#include "model/PlayerPrefsUtil.h"
#include "session/SceneChain.h"
#include "session/boot.h"

#ifndef HAMSTER_RESOURCES_DIR
#define HAMSTER_RESOURCES_DIR "resources"
#endif

namespace {

// The packaged settings file every resources folder carries.
constexpr const char* kPackagedSettings = "SettingIni/build.ini";

volatile std::sig_atomic_t g_stop = 0;
void OnSignal(int) { g_stop = 1; }

bool HasDisplay() {
    for (const char* var : {"DISPLAY", "WAYLAND_DISPLAY"})
        if (const char* v = std::getenv(var); v && *v) return true;
    return false;
}

std::string DefaultResources(const char* argv0) {
    // Beside the program first, then the source tree it was built from.
    std::error_code ec;
    // A build tree keeps only its generated pictures beside the program: that is no package.
    const auto beside = std::filesystem::path(argv0).parent_path() / "resources";
    if (std::filesystem::is_directory(beside / "SettingIni", ec)) return beside.string();
    return HAMSTER_RESOURCES_DIR;
}

// A resources folder is usable when it holds the packaged settings the game starts from.
bool HasPackagedSettings(const std::string& root) {
    std::error_code ec;
    return std::filesystem::is_regular_file(std::filesystem::path(root) / kPackagedSettings, ec);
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
    std::optional<std::vector<ScriptStep>> script;
    if (!options->script.empty()) {
        std::error_code ec;
        if (std::filesystem::is_directory(options->script, ec)) {
            std::cerr << "hamster: the script " << options->script << " is a folder, not a file\n";
            return 2;
        }
        std::ifstream in(options->script, std::ios::binary);
        if (!in) {
            std::cerr << "hamster: cannot read the script " << options->script << "\n";
            return 2;
        }
        std::stringstream text;
        text << in.rdbuf();
        try {
            script = ScriptRunner::Parse(text.str(), options->script, error);
        } catch (const std::exception& e) {
            // Whatever the reader misses still ends the run with a reason rather than an abort.
            error = "script " + options->script + ": " + e.what();
            script.reset();
        }
        if (!script) {
            std::cerr << "hamster: " << error << "\n";
            return 2;
        }
    }
    engine::EngineOptions eo;
    eo.resourcesRoot = options->resources.empty() ? DefaultResources(argv[0]) : options->resources;
    if (!HasPackagedSettings(eo.resourcesRoot)) {
        std::cerr << "hamster: the resources folder " << eo.resourcesRoot << " holds no packaged settings ("
                  << kPackagedSettings << ")\n";
        return 2;
    }
    eo.dataDir = engine::ResolveDataFolder(options->dataDir);
    if (!engine::EnsureFolder(eo.dataDir)) {
        std::cerr << "hamster: cannot create the data folder " << eo.dataDir << "\n";
        return 1;
    }
    eo.picturesDir = options->picturesDir;
    for (const std::string& camera : options->cameras) engine::DeviceCameras::AddStandIn(camera);
    if (options->seed) {
        eo.seed = *options->seed;
        eo.seeded = true;
    }
    if (!options->fast) eo.clock = std::make_unique<engine::RealClock>(30.0);

    std::signal(SIGINT, OnSignal);
    std::signal(SIGTERM, OnSignal);

    engine::Engine e(std::move(eo));
    e.log().SetEchoErrors(true);
    // Only the program shows notices on the desktop; tests' engines keep them in the schedule.
    engine::LocalPushPlugin::Instance().EnableDelivery("");
    engine::SavedGames::SetCurrent(std::make_unique<engine::FolderSavedGames>(
        engine::FolderSavedGames::ResolveFolder(options->savedGamesDir,
                                                SettingIni::get("net.ini", "saved_games_dir").value_or("")),
        e));
    // The store's worker posts to this engine's queue: it stops before the engine does.
    struct StoreStop {
        ~StoreStop() { engine::SavedGames::SetCurrent(nullptr); }
    } storeStop;
    if (options->sound) {
        // Without --sound the sources play into the recording output, heard by no one.
        if (auto device = engine::SdlAudioOutput::Open(error)) engine::Audio::Get().SetOutput(std::move(device));
        else std::cerr << "hamster: " << error << "; running without sound\n";
    }
    SceneChain::RegisterScenes(e);
    if (!options->debugScene.empty()) DebugScenes::ReplaceAppFlow(e, options->debugScene);
    SceneChain::Begin(e);
    engine::ScreenRenderer& screen = engine::ScreenRenderer::Get();
    const bool window = options->display == ProgramOptions::Display::Window ||
                        (options->display == ProgramOptions::Display::Auto && HasDisplay());
    if (window && !screen.OpenWindow(error)) {
        std::cerr << "hamster: " << error << "\n";
        // Asked for, a window is needed; found by default, the run goes on off screen.
        if (options->display == ProgramOptions::Display::Window) return 1;
    }
    ScriptRunner::SetScreenshotHandler([&screen](const std::string& path, std::string& why) { return screen.SaveScreenshot(path, why); });
    std::unique_ptr<ScriptRunner> runner;
    if (script) runner = std::make_unique<ScriptRunner>(options->script, std::move(*script), std::cout, std::cerr);
    try {
        for (long long frame = 0; !g_stop && !screen.quitRequested() && (!options->frames || frame < *options->frames);
             ++frame) {
            if (runner && runner->BeforeFrame() != ScriptRunner::Status::Running) break;
            e.Step();
        }
    } catch (const boot::MessageListError& failure) {
        // The texts belong to the resources: a run without them fails as a bad resources folder does.
        std::cerr << "hamster: the resources folder " << e.resources().root()
                  << " cannot serve the texts: " << failure.what() << "\n";
        return 2;
    }
    int code = runner ? runner->exitCode() : 0;
    if (!options->screenshot.empty() && !screen.SaveScreenshot(options->screenshot, error)) {
        std::cerr << "hamster: --screenshot: " << error << "\n";
        if (code == 0) code = 1;
    }
    // Every ordinary end (frames done, script over, a signal, the window closed) is a quit.
    engine::AppLifecycle::Notify(engine::AppLifecycle::Notice::Quit);
    // A counted or scripted run is judged by its exit code: a game it could not keep shows there.
    if ((options->frames || runner) && PlayerPrefsUtil::lastSaveFailed()) {
        std::cerr << "hamster: the last save failed: " << PlayerPrefsUtil::lastSaveFailure() << "\n";
        if (code == 0) code = 1;
    }
    return code;
}
