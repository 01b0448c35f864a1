// A process killed at any moment of a save restarts with the last or the previous saved table.
//
// A child process saves in a loop, numbering its tables and telling the parent through a pipe
// when each save begins and ends; the parent kills it with SIGKILL after a random number of
// reports, then loads what is on disk as the next start would.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <random>
#include <string>

#include "engine/Engine.h"
#include "engine/PreferenceStore.h"
#include "model/PlayerPrefsUtil.h"

namespace {

using P = PlayerPrefsUtil;

constexpr const char* kCounter = "{7C0D2E55-1B7A-4E0F-9A63-2D5B8C4E1F00}";
constexpr const char* kPayload = "{7C0D2E55-1B7A-4E0F-9A63-2D5B8C4E1F01}";
constexpr int kTrials = 100;
using Clock = std::chrono::steady_clock;

// One report from the child: 'L' the table it loaded, 'B' a save begins, 'D' a save is done.
struct Report {
    char kind;
    int n;
};

// Entries that change with every table, long enough to make the text span many blocks.
std::string PayloadOf(int n) { return std::string(300 + n % 50, static_cast<char>('a' + n % 26)) + std::to_string(n); }

std::unique_ptr<engine::Engine> MakeEngine(const std::string& dir) {
    engine::EngineOptions o;
    o.resourcesRoot = HAMSTER_RESOURCES_DIR;
    o.dataDir = dir;
    return std::make_unique<engine::Engine>(std::move(o));
}

void Send(int fd, char kind, int n) {
    const Report r{kind, n};
    if (::write(fd, &r, sizeof r) != static_cast<ssize_t>(sizeof r)) ::_exit(3);
}

[[noreturn]] void RunSaver(const std::string& dir, int fd) {
    P::ResetTable();
    auto engine = MakeEngine(dir);
    P::Load();
    int n = P::GetInt(kCounter, 0);
    Send(fd, 'L', n);
    for (int i = 0; i < 100000; ++i) {
        ++n;
        P::SetInt(kCounter, n);
        P::SetString(kPayload, PayloadOf(n));
        for (int k = 0; k < 20; ++k)
            P::SetInt("{7C0D2E55-1B7A-4E0F-9A63-2D5B8C4E1F" + std::to_string(10 + k) + "}", n + k);
        Send(fd, 'B', n);
        P::Save();
        Send(fd, 'D', n);
    }
    ::_exit(2);  // never reached while the parent kills in time
}

bool ReadReport(int fd, Report& r) {
    size_t got = 0;
    auto* p = reinterpret_cast<char*>(&r);
    while (got < sizeof r) {
        const ssize_t n = ::read(fd, p + got, sizeof r - got);
        if (n == 0) return false;
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        got += static_cast<size_t>(n);
    }
    return true;
}

}  // namespace

TEST(PlayerPrefsUtilCrash, AKilledSaveLeavesTheLastOrThePreviousTable) {
    const std::string dir =
        std::filesystem::temp_directory_path().string() + "/hamster-crash-" + std::to_string(::getpid());
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    std::mt19937 rng(std::random_device{}());
    std::uniform_int_distribution<int> reports(1, 14);
    std::uniform_real_distribution<double> fraction(0.0, 1.1);
    std::chrono::duration<double> saveTime = std::chrono::milliseconds(10);

    int previousEnd = 0;
    for (int trial = 0; trial < kTrials; ++trial) {
        SCOPED_TRACE("trial " + std::to_string(trial));
        int fds[2];
        ASSERT_EQ(::pipe2(fds, O_CLOEXEC), 0);
        const pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            ::close(fds[0]);
            RunSaver(dir, fds[1]);
        }
        ::close(fds[1]);

        // Let the child run for a random number of reports; once a save has begun, kill it at a
        // random point of the time a save takes (measured on the earlier saves), so that every
        // step of a save gets its share of kills.
        const int wait = reports(rng);
        Report r{};
        std::optional<int> loadedAtStart, lastBegun, lastDone;
        Clock::time_point begun{};
        auto note = [&](const Report& rep) {
            if (rep.kind == 'L') loadedAtStart = rep.n;
            if (rep.kind == 'B') {
                lastBegun = rep.n;
                begun = Clock::now();
            }
            if (rep.kind == 'D') {
                lastDone = rep.n;
                saveTime = (saveTime * 7 + (Clock::now() - begun)) / 8;
            }
        };
        for (int i = 0; i < wait && ReadReport(fds[0], r); ++i) note(r);
        while (r.kind != 'B' && ReadReport(fds[0], r)) note(r);
        const auto killAt = begun + saveTime * fraction(rng);
        while (Clock::now() < killAt) {
        }
        ::kill(pid, SIGKILL);
        int status = 0;
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the saver ended on its own";
        while (ReadReport(fds[0], r)) note(r);  // reports written before it died
        ::close(fds[0]);

        ASSERT_TRUE(loadedAtStart.has_value());
        EXPECT_EQ(*loadedAtStart, previousEnd) << "the child started from the table the parent found";
        const int last = lastDone.value_or(*loadedAtStart);
        const int inFlight = lastBegun.value_or(last);

        P::ResetTable();
        auto engine = MakeEngine(dir);
        // Each copy on its own is a whole save: the entry the last saved table or the one being
        // saved; the file the same or, when kills keep landing between the two writes, an older one.
        const std::string key = P::SaveKey().value();
        const auto counterOf = [&](const std::optional<std::string>& text) {
            const auto t = text ? P::ReadSaveText(key, *text) : std::nullopt;
            return t && t->contains(kCounter) ? std::stoi(t->at(kCounter)) : -1;
        };
        if (std::filesystem::exists(dir + "/KIVORAL.dat")) {
            const int file = counterOf(P::LoadPersistent());
            EXPECT_TRUE(file >= 1 && file <= inFlight) << "save file " << file;
        }
        if (engine->prefs().HasKey(key)) {
            const int entry = counterOf(engine->prefs().GetString(key));
            EXPECT_TRUE(entry == last || entry == inFlight) << "preference entry " << entry;
        }
        P::Load();
        const int found = P::GetInt(kCounter, 0);
        EXPECT_TRUE(found == last || found == inFlight)
            << "found " << found << ", last " << last << ", in flight " << inFlight;
        if (found > 0) {
            EXPECT_EQ(P::GetString(kPayload), PayloadOf(found));
        }
        for (const auto& e : std::filesystem::directory_iterator(dir))
            EXPECT_EQ(e.path().filename().string().find(".unreadable-"), std::string::npos) << "a torn copy was found";
        previousEnd = found;
        engine.reset();
        P::ResetTable();
    }
    std::filesystem::remove_all(dir);
}
