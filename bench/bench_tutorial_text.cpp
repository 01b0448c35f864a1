// CPU time of the tutorial's two loads that run inside one frame: a speaking flow's whole script
// (setTutorialItem over the packaged 135 lines in five languages, read and converted anew as on
// every request) and one guide window (change_guidwindow: the previous copy destroyed, the food
// shop's help panel, the one with the most texts, copied and its nine texts written). Goal:
// under 3 ms each on 8 cores, a tenth of a 33-ms frame.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "data/Lang.h"
#include "data/TP.h"
#include "engine/Engine.h"
#include "engine/Node.h"
#include "engine/UiTemplate.h"
#include "framework/MainEventMachine.h"
#include "model/G.h"
#include "tutorial/TutorialTextRead.h"
#include "tutorial/UITutoControl.h"
#include "tutorial/UITutoImgControl.h"

namespace {

class World {
public:
    World() {
        m_dataDir = std::filesystem::temp_directory_path() / ("hamster-bench-tuto-" + std::to_string(::getpid()));
        std::filesystem::create_directories(m_dataDir);
        engine::EngineOptions o;
        o.resourcesRoot = HAMSTER_RESOURCES_DIR;
        o.dataDir = m_dataDir.string();
        o.seed = 7;
        o.seeded = true;
        m_engine = std::make_unique<engine::Engine>(std::move(o));
        TP::CreateList();
        G::set_language(Lang::ENG);
        engine::Node* holder = engine::Node::Create("Templates");
        m_tuto.m_panel = engine::Ref<engine::Node>(engine::UiTemplate::Instantiate("tutorialUI", holder)->Find("Panel"));
        m_help.m_panel = engine::Ref<engine::Node>(engine::UiTemplate::Instantiate("HelpUI", holder)->Find("Panel"));
        MainEventMachine::Register("UITutoImgControl", &m_help);
    }
    ~World() {
        MainEventMachine::Revoke("UITutoImgControl");
        m_engine.reset();
        std::error_code ec;
        std::filesystem::remove_all(m_dataDir, ec);
    }
    UITutoControl& tuto() { return m_tuto; }

private:
    std::filesystem::path m_dataDir;
    std::unique_ptr<engine::Engine> m_engine;
    UITutoControl m_tuto;
    UITutoImgControl m_help;
};

void BM_SetTutorialItem(benchmark::State& state) {
    World world;
    std::vector<TutorialItem> list;
    for (auto _ : state) {
        TutorialTextRead::setTutorialItem(list);
        benchmark::DoNotOptimize(list.data());
    }
    if (list.size() < 135) state.SkipWithError("the packaged script is short");
}
BENCHMARK(BM_SetTutorialItem)->Unit(benchmark::kMillisecond);

void BM_ChangeGuidWindow(benchmark::State& state) {
    World world;
    for (auto _ : state) world.tuto().change_guidwindow("window_f_01");
}
BENCHMARK(BM_ChangeGuidWindow)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
