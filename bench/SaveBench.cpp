// The cost of a durable save beside the durable floor, on the disk of the temporary folder.
//
// The floor is the least a durable whole-file save can cost: an atomic 64 KiB replace (write a
// temporary file, sync it, rename it over the old one, sync the folder). A full save of the game
// (the prepared save of the program tests: a new golden hamster at home) enciphers the key table
// and writes it twice: as an entry of the preference store (one commit) and as the save file (an
// atomic replace). The store's commit of a 64 KiB value alone is measured too. Each iteration
// changes one value first, as a real save does.
//
// Run it on a quiet disk, a few repetitions side by side:
//   build/release/bench_save --benchmark_repetitions=5 --benchmark_report_aggregates_only=true
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/AtomicFile.h"
#include "engine/Engine.h"
#include "engine/PreferenceStore.h"
#include "model/PlayerPrefsUtil.h"
#include "tests/support/PreparedSave.h"

namespace {

constexpr size_t kSaveBytes = 64 * 1024;

std::string Folder(const char* name) {
    const char* tmp = std::getenv("TMPDIR");
    std::string dir = std::string(tmp && *tmp ? tmp : "/tmp") + "/hamster-bench-save-" + name + "-" +
                      std::to_string(::getpid());
    std::filesystem::create_directories(dir);
    return dir;
}

// A key in the table's own form: a braced identifier.
std::string Key(int n) {
    char buf[48];
    std::snprintf(buf, sizeof buf, "{1A2B3C4D-0000-4000-8000-%012d}", n);
    return buf;
}

void BM_DurableFloor(benchmark::State& state) {
    const std::string dir = Folder("floor");
    std::string content(kSaveBytes, 'x');
    std::string error;
    int n = 0;
    for (auto _ : state) {
        content[0] = static_cast<char>('a' + (++n % 26));
        if (engine::WriteFileAtomically(dir + "/save.dat", content, true, error) != engine::AtomicWrite::Written)
            state.SkipWithError(error.c_str());
    }
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_DurableFloor)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_StoreCommit(benchmark::State& state) {
    const std::string dir = Folder("store");
    {
        engine::PreferenceStore store(dir + "/prefs.sqlite3");
        for (int k = 0; k < 200; ++k) store.SetInt(Key(k), k);
        std::string big(kSaveBytes, 'x');
        int n = 0;
        for (auto _ : state) {
            big[0] = static_cast<char>('a' + (++n % 26));
            store.SetString("save", big);
            if (!store.Save()) state.SkipWithError(store.lastError().c_str());
        }
    }
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_StoreCommit)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_FullSave(benchmark::State& state) {
    const std::string dir = Folder("game");
    {
        engine::EngineOptions o;
        o.resourcesRoot = HAMSTER_RESOURCES_DIR;
        o.dataDir = dir;
        engine::Engine engine(std::move(o));
        PlayerPrefsUtil::ResetTable();
        PreparedSave::Write();
        if (!PlayerPrefsUtil::CUR_SAVEVAL) state.SkipWithError("the save wrote nothing");
        state.counters["save_bytes"] = PlayerPrefsUtil::CUR_SAVEVAL ? PlayerPrefsUtil::CUR_SAVEVAL->size() : 0;
        int n = 0;
        for (auto _ : state) {
            PlayerPrefsUtil::SetInt(Key(0), ++n);
            PlayerPrefsUtil::Save();
        }
        PlayerPrefsUtil::ResetTable();
    }
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_FullSave)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
