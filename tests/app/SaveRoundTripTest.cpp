/*
 * Checks that a save written in the test process survives runs of the built program started as a
 * separate process. WriteSave stores known values in a per-test folder, Run or a forked child
 * starts the program on that folder, and Read loads the result back into a Saved snapshot. A
 * baseline Read must come before the run, because the assertions compare save dates between
 * snapshots. The model state is global to the process, so it is reset before each engine is opened
 * and again at teardown.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#include "engine/Engine.h"
#include "engine/PreferenceStore.h"
#include "model/G.h"
#include "model/PP.h"
#include "model/PlayerPrefsUtil.h"

namespace {

// The values a save carries through the program, read back with the game's own library.
struct Saved {
    PlayMode mode = PlayMode::TUTORIAL;
    std::string name;
    int coin = 0;
    DateTime date;
    std::optional<DateTime> first;
    DateTime savedate;
};

const DateTime kAdopted(2026, 4, 2, 10, 20, 30);

class SaveRoundTrip : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // The process id and test name keep folders apart when test processes run side by side.
        m_dir = std::filesystem::temp_directory_path() / ("hamster-roundtrip-" + std::to_string(getpid()) + "-" + info->name());
        std::filesystem::remove_all(m_dir);
        std::filesystem::create_directories(m_dir);
    }
    void TearDown() override {
        PlayerPrefsUtil::ResetTable();
        std::filesystem::remove_all(m_dir);
    }

    std::unique_ptr<engine::Engine> Open() {
        PlayerPrefsUtil::ResetTable();
        engine::EngineOptions o;
        o.resourcesRoot = HAMSTER_RESOURCES_DIR;
        o.dataDir = m_dir.string();
        return std::make_unique<engine::Engine>(std::move(o));
    }
    // A PLAY save with a name, coins and an adoption date, without a first adoption date or an ending.
    void WriteSave() {
        auto e = Open();
        G::set_play_mode(PlayMode::PLAY);
        PP* pp = G::pp();
        pp->set_name("Kinako");
        pp->set_coin(1234);
        pp->set_date(kAdopted);
        pp->set_first_hamster_date(std::nullopt);
        pp->set_endts(DateTime::MinValue());
        PlayerPrefsUtil::Save();
    }
    Saved Read() {
        auto e = Open();
        PlayerPrefsUtil::Load();
        Saved s;
        s.mode = G::play_mode();
        s.name = G::pp()->name();
        s.coin = G::pp()->coin();
        s.date = G::pp()->date();
        s.first = G::pp()->first_hamster_date();
        // The save date is stored as decimal text of a packed 64-bit value. A missing key reads as
        // "0", and a value that TryFromBinary rejects becomes MinValue.
        const long long packed = std::atoll(e->prefs().GetString(PlayerPrefsUtil::SAVEDATENAME, "0").c_str());
        s.savedate = DateTime::TryFromBinary(packed).value_or(DateTime::MinValue());
        return s;
    }
    int Run(const std::string& args) {
        const std::string cmd = std::string("'") + HAMSTER_BINARY + "' --headless --data-dir '" + m_dir.string() + "' " + args +
                                " >/dev/null 2>'" + (m_dir / "err.txt").string() + "'";
        const int status = std::system(cmd.c_str());
        // A program ended by a signal gives -1, which no real exit code can equal.
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    std::filesystem::path m_dir;
};

}  // namespace

TEST_F(SaveRoundTrip, TwoRunsKeepTheValuesRepairTheFirstDateOnceAndSaveEachTime) {
    WriteSave();
    const Saved before = Read();
    ASSERT_EQ(before.mode, PlayMode::PLAY);
    ASSERT_FALSE(before.first.has_value());
    // The save dates are compared with a strict greater-than, so the pause keeps two quick saves
    // from carrying the same moment.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));

    ASSERT_EQ(Run("--fast --frames 90"), 0);
    const Saved first = Read();
    EXPECT_EQ(first.mode, PlayMode::PLAY);
    EXPECT_EQ(first.name, "Kinako");
    EXPECT_EQ(first.coin, 1234);
    EXPECT_EQ(first.date, kAdopted);
    EXPECT_EQ(first.first, std::optional<DateTime>(kAdopted));
    EXPECT_GT(first.savedate, before.savedate);
    std::this_thread::sleep_for(std::chrono::milliseconds(20));

    ASSERT_EQ(Run("--fast --frames 90"), 0);
    const Saved second = Read();
    EXPECT_EQ(second.name, "Kinako");
    EXPECT_EQ(second.coin, 1234);
    EXPECT_EQ(second.first, std::optional<DateTime>(kAdopted));
    EXPECT_GT(second.savedate, first.savedate);  // saved on quit although nothing needed repair
}

TEST_F(SaveRoundTrip, SigtermEndsTheRunWithASave) {
    WriteSave();
    const Saved before = Read();
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        const std::string dir = m_dir.string();
        // At thirty frames a second, 100000 frames last about 55 minutes, so the run cannot end by
        // itself before the signal. The variadic call needs a null of pointer type as its end
        // mark.
        execl(HAMSTER_BINARY, HAMSTER_BINARY, "--headless", "--data-dir", dir.c_str(), "--frames", "100000", (char*)nullptr);
        // Reached only if execl fails. _exit leaves the child without running the test process's
        // exit handlers, and 127 fails the parent's check for 0.
        _exit(127);
    }
    // Past the boot scene (a frame takes a thirtieth of a second), then stopped as a system would.
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    ASSERT_EQ(kill(pid, SIGTERM), 0);
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    // False if SIGTERM killed the process by its default action, so this shows that the program
    // caught the signal and left by itself.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    const Saved after = Read();
    EXPECT_GT(after.savedate, before.savedate);
    EXPECT_EQ(after.first, std::optional<DateTime>(kAdopted));
    EXPECT_EQ(after.name, "Kinako");
}
