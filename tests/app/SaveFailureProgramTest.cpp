// Saves that fail, seen from outside: a counted or scripted run whose last save failed exits 1
// and says why, the player sees one dialog with the true reason, and a damaged preference store
// is repaired once. The full and read-only disks are real file systems of the run's own.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "engine/Engine.h"
#include "framework/VersionInfo.h"
#include "model/G.h"
#include "model/PP.h"
#include "model/PlayerPrefsUtil.h"
#include "tests/support/PreparedSave.h"
#include "tests/support/ProgramRun.h"
#include "tests/support/ProgramWorld.h"

namespace {

const std::string kBothLine = "Unexpected! {C2BF1D17-B10E-4BEA-9AE6-04D0B6C53428} The game could not be saved: ";
const std::string kFileLine = "Unexpected! {57021E0D-57A4-4F50-983E-9A5F5EBDC08E} The save file could not be written: ";

std::string Bytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

ProgramResult RunShell(const std::string& cmd) {
    FILE* p = popen((cmd + " 2>&1").c_str(), "r");
    if (!p) return {-1, "the shell could not be started"};
    std::string out;
    std::array<char, 512> buf{};
    while (size_t n = fread(buf.data(), 1, buf.size(), p)) out.append(buf.data(), n);
    const int status = pclose(p);
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, out};
}

int Count(const std::string& text, const std::string& part) {
    int n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size())) ++n;
    return n;
}

// The text of every error box in a dump, in order.
std::vector<std::string> ErrorBoxes(const std::string& dump) {
    std::vector<std::string> out;
    for (size_t at = dump.find("ErrorDlgUI ["); at != std::string::npos; at = dump.find("ErrorDlgUI [", at + 1)) {
        const size_t text = dump.find("Text [Text \"", at);
        const size_t end = text == std::string::npos ? text : dump.find("\" size=", text);
        out.push_back(end == std::string::npos ? "?" : dump.substr(text + 12, end - text - 12));
    }
    return out;
}

class SaveFailureProgram : public ProgramWorld {
protected:
    void SetUp() override {
        ProgramWorld::SetUp();
        VersionInfo::CreateVersionInfo();
        PreparedSave::Write();
    }
    // A run from the prepared save whose first failed save shows the error box: the screens are
    // dumped, the box is closed as a player would, home saves at each of four view changes, and
    // the screens are dumped again (a failure already shown brings no second box).
    std::string DumpingScript() {
        std::string text = "waitfor Button_OK 600\ndump\ntap Button_OK\nwaitfor Image_HomeTop 600\nwait 30\n";
        for (int view = 0; view < 4; ++view) text += "tap Button_Focus\nwait 20\n";
        return Script(text + "dump\n");
    }

    // The run on a small tmpfs of its own holding a copy of the data folder, in a mount namespace
    // of its own (so nothing is left mounted, whatever happens); `prepare` is shell text run on the
    // mounted folder "$0" before the program starts. None where mounting is not allowed.
    std::optional<ProgramResult> RunOnScratchFileSystem(const std::string& prepare, std::string& why) {
        const std::string mountDir = TempDir("mount");
        const std::string mountIt = "mount --make-rprivate / && mount -t tmpfs -o size=1m tmpfs \"$0\"";
        const ProgramResult probe = RunShell("unshare -m sh -c '" + mountIt + "' '" + mountDir + "'");
        if (probe.exitCode != 0) {
            why = probe.output;
            return std::nullopt;
        }
        const std::string inside = mountIt + " || exit 77; cp -a \"$1\"/. \"$0\"/ || exit 78; " + prepare +
                                   " exec \"$2\" --fast --headless --data-dir \"$0\" --script \"$3\"";
        return RunShell("ASAN_OPTIONS=detect_leaks=0 unshare -m sh -c '" + inside + "' '" + mountDir + "' '" +
                        m_dataDir + "' '" + HAMSTER_BINARY + "' '" + DumpingScript() + "'");
    }
};

}  // namespace

TEST_F(SaveFailureProgram, ACountedRunWhoseLastSaveFailedExitsOneAndSaysWhy) {
    std::filesystem::create_directories(m_dataDir + "/KIVORAL.dat.tmp");  // every save file write fails
    const ProgramResult r = RunProgram("", "--fast --headless --frames 150 --data-dir '" + m_dataDir + "'");
    EXPECT_EQ(r.exitCode, 1) << r.output;
    EXPECT_NE(r.output.find("hamster: the last save failed: " + kFileLine + "Is a directory\n"), std::string::npos)
        << r.output;
}

TEST_F(SaveFailureProgram, AScriptedRunWhoseLastSaveFailedExitsOneWithOneDialog) {
    std::filesystem::create_directories(m_dataDir + "/KIVORAL.dat.tmp");
    const ProgramResult r = RunScript(DumpingScript());
    EXPECT_EQ(r.exitCode, 1) << r.output;
    EXPECT_EQ(ErrorBoxes(r.output), (std::vector<std::string>{kFileLine + "Is a directory"})) << r.output;
    EXPECT_EQ(Count(r.output, "hamster: the last save failed: "), 1) << r.output;
}

TEST_F(SaveFailureProgram, AFailureMendedBeforeTheLastSaveEndsTheRunWithZero) {
    // The first failed write takes the link away, so the later saves reach the disk again.
    std::filesystem::create_symlink("/dev/full", m_dataDir + "/KIVORAL.dat.tmp");
    const ProgramResult r = RunScript(DumpingScript());
    EXPECT_EQ(r.exitCode, 0) << r.output;
    EXPECT_EQ(ErrorBoxes(r.output), (std::vector<std::string>{kFileLine + "No space left on device"})) << r.output;
    EXPECT_EQ(r.output.find("hamster: the last save failed"), std::string::npos) << r.output;
}

TEST_F(SaveFailureProgram, OnASmallFullFileSystemBothCopiesGiveTheirTrueReasonInOneDialog) {
    std::string why;
    const auto r = RunOnScratchFileSystem("{ dd if=/dev/zero of=\"$0/filler\" bs=4k 2>/dev/null; true; };", why);
    if (!r) GTEST_SKIP() << "no file system can be mounted here: " << why;
    EXPECT_EQ(r->exitCode, 1) << r->output;
    EXPECT_EQ(ErrorBoxes(r->output), (std::vector<std::string>{kBothLine + "database or disk is full (preference store), "
                                                                         "No space left on device (save file)"}))
        << r->output;
    EXPECT_EQ(r->output.find("cannot rollback"), std::string::npos) << r->output;
}

TEST_F(SaveFailureProgram, InAReadOnlyFolderBothCopiesGiveTheirTrueReasonInOneDialog) {
    std::string why;
    const auto r = RunOnScratchFileSystem("mount -o remount,ro \"$0\" || exit 79;", why);
    if (!r) GTEST_SKIP() << "no file system can be mounted here: " << why;
    EXPECT_EQ(r->exitCode, 1) << r->output;
    EXPECT_EQ(ErrorBoxes(r->output), (std::vector<std::string>{kBothLine + "attempt to write a readonly database (preference store), "
                                                                         "Read-only file system (save file)"}))
        << r->output;
}

TEST_F(SaveFailureProgram, ADamagedStoreIsKeptAsideRebuiltAndTheNextStartIsQuiet) {
    const std::string damaged(8192, '#');
    // This process lets go of the store it prepared first: an open connection would write its
    // log into the file it holds, wherever the program has moved it.
    m_engine.reset();
    std::ofstream(m_dataDir + "/prefs.sqlite3", std::ios::binary | std::ios::trunc) << damaged;
    // The store's own entries go with it (the update notice seen, for one), so these runs only wait.

    const ProgramResult first = RunScript(Script("wait 600\ndump\n"));
    ASSERT_EQ(first.exitCode, 0) << first.output;
    std::string keptAs;
    for (const auto& e : std::filesystem::directory_iterator(m_dataDir))
        if (e.path().filename().string().rfind("prefs.sqlite3.damaged-", 0) == 0) keptAs = e.path().filename().string();
    ASSERT_FALSE(keptAs.empty());
    EXPECT_EQ(Bytes(m_dataDir + "/" + keptAs), damaged);
    EXPECT_EQ(
        ErrorBoxes(first.output),
        (std::vector<std::string>{"{F35982C8-1F1F-44B0-8B54-A72FBBB503F9} The preference store was damaged (file is "
                                  "not a database); it was kept as " +
                                  keptAs + " and rebuilt from the save file."}))
        << first.output;

    const ProgramResult second = RunScript(Script("wait 600\ndump\n"));
    EXPECT_EQ(second.exitCode, 0) << second.output;
    EXPECT_TRUE(ErrorBoxes(second.output).empty()) << second.output;

    // The rebuilt store alone holds the game.
    std::filesystem::remove(m_dataDir + "/KIVORAL.dat");
    m_engine.reset();
    PlayerPrefsUtil::ResetTable();
    G::ResetHub();
    engine::EngineOptions o;
    o.resourcesRoot = HAMSTER_RESOURCES_DIR;
    o.dataDir = m_dataDir;
    m_engine = std::make_unique<engine::Engine>(std::move(o));
    PlayerPrefsUtil::Load();
    EXPECT_EQ(G::pp()->name(), PreparedSave::kName);
}
