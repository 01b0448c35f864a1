// CPU time of one whole away-time calculation after 365 days away, on a fake clock, with the
// controllers it waits for in their least forms (each answers at its next update), the report
// closed by its button as soon as it waits for one, and the chain's own timed waits (the half
// second after the save, the two-second notice) skipped.
//
// Scenario: a golden hamster of group_03 returns on a new day after 365 days. The run grants the
// daily present, charges the closeness penalty (down to the floor of group_b), sets the droppings
// to 10 and adds the 10 marks one request at a time, covers and clears the screen, saves once
// (S_SAVE), brings hunger and thirst up to date, opens the report, finds no new-arrival pages and
// no cafe tutorial, gets a false from the reachability check (no content server), pays and
// removes one unpaid record of yesterday with its window and notice, and records today's first
// play, which saves a second time. Each save enciphers the whole key table (about 0.45 ms here)
// and writes it to the preference store and the save file, each flushed to disk.
//
// Two data folders: one on a memory file system (/dev/shm), where the figure is the chain's and
// the cipher's own, and one in the temporary folder on disk, where the flushes of the two saves
// add the kernel's write-back work to the CPU time.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "data/TP.h"
#include "engine/Engine.h"
#include "engine/Node.h"
#include "framework/Fade.h"
#include "framework/MainEventMachine.h"
#include "framework/UICmnEventMachine.h"
#include "model/G.h"
#include "model/GameTime.h"
#include "model/LogicCalcControl.h"
#include "model/LogicManpukuParamControl.h"
#include "model/LogicUtil.h"
#include "model/Mission.h"
#include "model/PP.h"
#include "model/PlayerPrefsUtil.h"
#include "model/SettingsSaves.h"
#include "screens/UIEndingControl.h"
#include "screens/UIReportControl.h"
#include "stage/NetAppUtil.h"
#include "stage/ToiletControl.h"
#include "tutorial/TutoAdvControl.h"

namespace {

const DateTime kNow(2024, 5, 2, 10, 0, 0, DateTimeKind::Utc);

// The message window stands in here as a screen that answers at once: no window template is
// loaded, so ShowMsgwin would refuse; the chain's rewards window is answered by the driver.
class RoutineHost : public engine::Component {};

class World {
public:
    explicit World(const std::string& parent) {
        m_dataDir = parent + "/hamster-bench-" + std::to_string(::getpid());
        std::filesystem::create_directories(m_dataDir);
        engine::EngineOptions o;
        o.resourcesRoot = HAMSTER_RESOURCES_DIR;
        o.dataDir = m_dataDir;
        o.seed = 7;
        o.seeded = true;
        m_engine = std::make_unique<engine::Engine>(std::move(o));
        TP::CreateList();
        PP::current = &m_pp;
        DateTime::SetNowOverride(kNow);
        NetAppUtil::m_server_override = "";
        Fade::Create();
        Fade3D::Create("Fade3D", 10.0f);
        engine::Node* screens = engine::Node::Create("Screens");
        for (const char* name : {LogicCalcControl::kReportScreen, LogicCalcControl::kEndingScreen})
            UICmnEventMachine::Create(screens, name, [] {})->Kick();
        engine::Node* logic = engine::Node::Create("Logic");
        G::mono = engine::Ref<engine::Component>(logic->AddComponent<RoutineHost>());
        logic->AddComponent<LogicManpukuParamControl>();
        logic->AddComponent<ToiletControl>();
        logic->AddComponent<TutoAdvControl>();
        m_calc = logic->AddComponent<LogicCalcControl>();
        m_engine->StepFrames(6);
    }
    ~World() {
        PP::current = nullptr;
        DateTime::SetNowOverride(std::nullopt);
        G::mono = {};
        m_engine.reset();
        std::error_code ec;
        std::filesystem::remove_all(m_dataDir, ec);
    }

    // The hamster before its return.
    void Prepare() {
        PlayerPrefsUtil::ResetTable();
        G::mission().Clear();
        m_pp.set_animal_type(AnimalType::HAMSTER);
        m_pp.set_name("Hamu");
        m_pp.set_date(kNow.AddDays(-400));
        m_pp.set_closeness(0);
        m_pp.set_closenessLevel(LogicUtil::GetClosenessLevel());
        m_pp.set_coin(100);
        G::set_tutoadv_cafe_status(true);
        SettingsSaves::set_LATEST_NEW_ARRIVAL_EVENT_GROUP(GAD::RGroup::group_08);
        SettingsSaves::set_LATEST_GAMESTART_W_PRESENT(GameTime::localnow().AddDays(-365));
        SettingsSaves::set_LATESTTIMESTAMP(kNow.AddDays(-365));
        Mission::Item item = Mission::create_initial_item(GAD::ITID::item_mission_fureai);
        item.timestamp = kNow.AddDays(-1);
        item.animaltype = AnimalType::HAMSTER;
        item.coin = 50;
        G::mission().Register(item);
    }

    // One run to its callback; the frames it took.
    int RunOnce() {
        bool done = false;
        m_calc->m_reqcb = [&done] { done = true; };
        int frames = 0;
        while (!done && frames < 10000) {
            SkipTimedWaits();
            m_engine->Step();
            ++frames;
        }
        return frames;
    }

private:
    void SkipTimedWaits() {
        const std::string state = m_calc->m_curfunc.name;
        if (state == "S_WAIT12") m_calc->m_ws = TimeUtil::WaitSet();
        if (state == "S_MSG_RECIEVED") m_calc->m_S_MSG_RECIEVED = 0.0f;
        // No window template is loaded: the rewards window is closed at once.
        if (state == "S_MSG_UNRECEIVED") m_calc->m_S_MSG_UNRECEIVED = true;
        PressWhenWaiting(LogicCalcControl::kReportScreen, UIReportControl::BUTTON_CLOSE);
        PressWhenWaiting(LogicCalcControl::kEndingScreen, UIEndingControl::BUTTON_CLOSE);
    }
    static void PressWhenWaiting(const char* screen, const char* button) {
        StateManager* sm = MainEventMachine::GetStateManager(screen);
        EventManager* q = sm ? sm->GetEventManager() : nullptr;
        if (!q || sm->GetStateName() != "S_WAIT_EVENT" || q->existEvent()) return;
        q->Push(std::make_shared<MainStateEvent>(MainStateEventId::UI_BUTTON, engine::Ref<engine::Object>(sm),
                                                 std::nullopt, button));
    }

    std::string m_dataDir;
    std::unique_ptr<engine::Engine> m_engine;
    PP m_pp;
    LogicCalcControl* m_calc = nullptr;
};

void Run365Days(benchmark::State& state, const std::string& parent) {
    World world(parent);
    int frames = 0;
    int saves = 0;
    for (auto _ : state) {
        state.PauseTiming();
        world.Prepare();
        const int saves0 = PlayerPrefsUtil::saveCount();
        state.ResumeTiming();
        frames = world.RunOnce();
        saves = PlayerPrefsUtil::saveCount() - saves0;
    }
    state.counters["frames"] = frames;
    state.counters["saves"] = saves;
}
void BM_AwayTimeAfter365Days_MemoryFs(benchmark::State& state) {
    const bool shm = std::filesystem::is_directory("/dev/shm");
    if (!shm) state.SkipWithError("no /dev/shm");
    Run365Days(state, shm ? "/dev/shm" : std::filesystem::temp_directory_path().string());
}
void BM_AwayTimeAfter365Days_Disk(benchmark::State& state) {
    Run365Days(state, std::filesystem::temp_directory_path().string());
}
BENCHMARK(BM_AwayTimeAfter365Days_MemoryFs)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AwayTimeAfter365Days_Disk)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
