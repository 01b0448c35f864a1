// CPU time of one build of the sub-cage list with 100 kept hamsters, headless (no drawing): the
// roster sorted from a shuffled order, the 100 rows of the last build removed, 100 rows cloned
// from the template, each filled with its sex mark, name, breed, parents, days and number, and
// its buttons wired. The panel is the packaged "subCageUI" template's; the texts are English.
// Beside it, one build of the friend list with 1,000 partners (the stored list's cap): the rows
// of the last build removed, 1,000 rows cloned, filled (name, breed, date, sex, lock) and wired,
// on the packaged "friendUI" template's panel. Goal: at most 20 ms of CPU.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <random>
#include <string>

#include "data/TP.h"
#include "engine/Engine.h"
#include "engine/Node.h"
#include "engine/UiTemplate.h"
#include "model/G.h"
#include "model/PP.h"
#include "model/SP.h"
#include "data/FriendList.h"
#include "screens/UIFriendlistControl.h"
#include "screens/UISubcageControl.h"
#include "util/HierarchyUtility.h"

namespace {

const DateTime kNow(2024, 5, 2, 10, 0, 0, DateTimeKind::Utc);

// A seeded engine on a data folder of its own, the English texts, a record and a fixed clock.
class BenchEngine {
public:
    explicit BenchEngine(const std::string& name) {
        m_dataDir = std::filesystem::temp_directory_path().string() + "/hamster-bench-" + name + "-" +
                    std::to_string(::getpid());
        std::filesystem::create_directories(m_dataDir);
        engine::EngineOptions o;
        o.resourcesRoot = HAMSTER_RESOURCES_DIR;
        o.dataDir = m_dataDir;
        o.seed = 7;
        o.seeded = true;
        m_engine = std::make_unique<engine::Engine>(std::move(o));
        TP::CreateList();
        TP::Lang(Lang::ENG);
        PP::current = &m_pp;
        DateTime::SetNowOverride(kNow);
    }
    ~BenchEngine() {
        PP::current = nullptr;
        DateTime::SetNowOverride(std::nullopt);
        m_engine.reset();
        std::error_code ec;
        std::filesystem::remove_all(m_dataDir, ec);
    }
    BenchEngine(const BenchEngine&) = delete;
    BenchEngine& operator=(const BenchEngine&) = delete;

private:
    std::string m_dataDir;
    std::unique_ptr<engine::Engine> m_engine;
    PP m_pp;
};

class World {
public:
    World() {
        engine::Node* tmpl = engine::UiTemplate::Instantiate(UISubcageControl::TEMPLATE);
        m_screen.m_panel = engine::Ref<engine::Node>(HierarchyUtility::FindGameObject(tmpl, "Panel"));
        for (int i = 0; i < SP::kMaxSlots; ++i) {
            SP::Item item;
            item.inuse = true;
            item.name = "Hamster" + std::to_string(i);
            item.sex = i % 2 ? Sex::MALE : Sex::FEMALE;
            item.parent_male = i % 3 ? "Taro" : "";
            item.parent_female = "Hana";
            item.hamtype = static_cast<HAMSTERTYPE>(i % 8);
            item.date = kNow.AddDays(-(i * 7 % 300) - 1);
            G::sp().m_itemlist.push_back(item);
        }
        m_screen.setup_items(false);  // the first build finds the row templates
    }
    ~World() { G::sp().m_itemlist.clear(); }
    void Shuffle() { std::shuffle(G::sp().m_itemlist.begin(), G::sp().m_itemlist.end(), m_random); }
    void Build() { m_screen.setup_items(false); }
    int Rows() const {
        engine::Node* parent = m_screen.m_button_parent.get();
        return parent ? parent->childCount() - 2 : 0;  // the two hidden templates are no rows
    }

private:
    BenchEngine m_bench{"subcage"};
    UISubcageControl m_screen;
    std::mt19937 m_random{7};
};

void BM_SubcageListOf100KeptHamsters(benchmark::State& state) {
    World world;
    for (auto _ : state) {
        state.PauseTiming();
        world.Shuffle();
        state.ResumeTiming();
        world.Build();
    }
    state.counters["rows"] = world.Rows();
}
BENCHMARK(BM_SubcageListOf100KeptHamsters)->Unit(benchmark::kMillisecond);

class FriendWorld {
public:
    FriendWorld() {
        engine::Node* tmpl = engine::UiTemplate::Instantiate(UIFriendlistControl::TEMPLATE);
        m_screen.m_panel = engine::Ref<engine::Node>(HierarchyUtility::FindGameObject(tmpl, "Panel"));
        m_screen.m_mode = UIFriendlistControl::MODE::VIEW_AND_ADD;
        std::vector<FriendList::Item> list;
        for (int i = 0; i < FriendList::MAX_ITEMS; ++i) {
            FriendList::Item item;
            item.name = "Friend" + std::to_string(i);
            item.sex = i % 2 ? Sex::MALE : Sex::FEMALE;
            item.type = static_cast<HAMSTERTYPE>(i % 8);
            item.date = kNow.AddDays(-(i % 300) - 30);
            item.registdate = kNow.AddDays(-(i % 90));
            item.locked = i % 5 == 0;
            list.push_back(item);
        }
        G::friend_list = std::move(list);
        G::friend_list_max = 10;
        m_screen.show_work();  // the first build finds the row templates
    }
    ~FriendWorld() { G::friend_list.reset(); }
    void Build() { m_screen.show_work(); }
    int Rows() const {
        engine::Node* parent = m_screen.m_button_parent.get();
        return parent ? parent->childCount() - 2 : 0;  // the two hidden templates are no rows
    }

private:
    BenchEngine m_bench{"friend"};
    UIFriendlistControl m_screen;
};

void BM_FriendListOf1000Partners(benchmark::State& state) {
    FriendWorld world;
    for (auto _ : state) world.Build();
    state.counters["rows"] = world.Rows();
}
BENCHMARK(BM_FriendListOf1000Partners)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
