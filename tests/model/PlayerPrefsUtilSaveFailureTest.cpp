// Saves that cannot be written: each failure seen once with the system's reason, the copies
// left as they were, and a damaged preference store kept aside and rebuilt from the save file.
#include <gtest/gtest.h>
#include <sched.h>
#include <sys/mount.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "engine/PreferenceStore.h"
#include "model/PlayerPrefsUtil.h"
#include "tests/support/TestWorld.h"

namespace {

using P = PlayerPrefsUtil;

constexpr const char* kBom = "\xEF\xBB\xBF";
constexpr const char* kKey = "{0C6B3A8E-5D1F-4E2A-9B7C-3F8E2D1A6B5C}";
const std::string kStoreLine =
    "Unexpected! {AD97E5E0-6796-45FD-B17C-739BCEF50837} The preference store could not be written: ";
const std::string kFileLine = "Unexpected! {57021E0D-57A4-4F50-983E-9A5F5EBDC08E} The save file could not be written: ";
const std::string kBothLine = "Unexpected! {C2BF1D17-B10E-4BEA-9AE6-04D0B6C53428} The game could not be saved: ";
const std::string kFullDisk = kBothLine + "database or disk is full (preference store), No space left on device (save file)";
const std::string kRepairLine = "{F35982C8-1F1F-44B0-8B54-A72FBBB503F9} The preference store was damaged (";

std::string Bytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

std::vector<std::string> DamagedCopies(const std::string& folder) {
    std::vector<std::string> out;
    for (const auto& e : std::filesystem::directory_iterator(folder))
        if (e.path().filename().string().rfind("prefs.sqlite3.damaged-", 0) == 0) out.push_back(e.path().string());
    return out;
}

// Write calls a test puts in the save file's way.
ssize_t NoSpace(int, const void*, size_t) {
    errno = ENOSPC;
    return -1;
}
ssize_t IoError(int, const void*, size_t) {
    errno = EIO;
    return -1;
}
ssize_t TakesNothing(int, const void*, size_t) { return 0; }

class SaveFailure : public TestWorld {
protected:
    void SetUp() override {
        TestWorld::SetUp();
        Listen();
    }
    void TearDown() override {
        P::ResetTable();
        TestWorld::TearDown();
    }
    // The error lines of the current engine from now on.
    void Listen() {
        m_errors.clear();
        engine().log().Subscribe([this](const std::string& m, const std::string&, engine::LogType t) {
            if (t == engine::LogType::Error) m_errors.push_back(m);
        });
    }
    // A new start of the game over the data folder: a new engine, nothing in memory.
    void Restart(const std::string& dataDir) {
        m_engine.reset();
        P::ResetTable();
        engine::EngineOptions o;
        o.resourcesRoot = HAMSTER_RESOURCES_DIR;
        o.dataDir = dataDir;
        m_engine = std::make_unique<engine::Engine>(std::move(o));
        m_dir = dataDir;
        Listen();
    }
    std::string Dir() const { return m_dir.empty() ? m_dataDir : m_dir; }
    std::string FilePath() const { return Dir() + "/KIVORAL.dat"; }
    std::string StorePath() const { return Dir() + "/prefs.sqlite3"; }
    std::string SaveKey() { return P::SaveKey().value(); }
    // The preference entry as a later run finds it on disk.
    std::string StoredEntry() {
        engine::PreferenceStore disk(StorePath());
        return disk.GetString(SaveKey(), "<none>");
    }
    // A save of one value that wrote both copies.
    void GoodSave(const std::string& value) {
        P::SetString(kKey, value);
        P::Save();
        ASSERT_FALSE(P::lastSaveFailed()) << P::lastSaveFailure();
    }

    std::vector<std::string> m_errors;
    std::string m_dir;
};

// ---- The save file ----

struct FileCase {
    const char* name;
    void (*prepare)(const std::string& tmpPath);
    const char* reason;
};

class SaveFileFailure : public SaveFailure, public ::testing::WithParamInterface<FileCase> {
protected:
    void TearDown() override {
        P::SetWriteCallForTest(nullptr);
        SaveFailure::TearDown();
    }
};

const FileCase kFileCases[] = {
    {"InjectedFullDisk", [](const std::string&) { P::SetWriteCallForTest(NoSpace); }, "No space left on device"},
    {"AWriteThatTakesNothing", [](const std::string&) { P::SetWriteCallForTest(TakesNothing); },
     "No space left on device"},
    {"InjectedIoError", [](const std::string&) { P::SetWriteCallForTest(IoError); }, "Input/output error"},
    // A device that is always full stands in for a full disk: the temporary file leads there.
    {"DevFull", [](const std::string& tmp) { std::filesystem::create_symlink("/dev/full", tmp); },
     "No space left on device"},
    {"AFolderInTheTemporaryFilesPlace", [](const std::string& tmp) { std::filesystem::create_directories(tmp); },
     "Is a directory"},
};

TEST_P(SaveFileFailure, IsReportedWithTheSystemsReasonAndTheOldFileStays) {
    GoodSave("old");
    const std::string oldFile = Bytes(FilePath());
    GetParam().prepare(FilePath() + ".tmp");
    P::SetString(kKey, "new");
    P::Save();

    EXPECT_EQ(m_errors, (std::vector<std::string>{kFileLine + GetParam().reason}));
    EXPECT_TRUE(P::lastSaveFailed());
    EXPECT_EQ(P::lastSaveFailure(), kFileLine + GetParam().reason);
    EXPECT_EQ(Bytes(FilePath()), oldFile);              // the last whole file, not a part of the new one
    EXPECT_EQ(StoredEntry(), *P::CUR_SAVEVAL);          // the store took the new save
    EXPECT_TRUE(std::filesystem::exists("/dev/full"));  // the link went, never what it pointed to
    if (std::string(GetParam().name) != "AFolderInTheTemporaryFilesPlace") {
        EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(FilePath() + ".tmp")));
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, SaveFileFailure, ::testing::ValuesIn(kFileCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SaveFailure, ALastingFailureIsReportedOnceUntilASaveWritesAgain) {
    GoodSave("old");
    P::SetWriteCallForTest(NoSpace);
    for (int save = 0; save < 7; ++save) {
        P::SetInt(kKey, save);
        P::Save();
    }
    EXPECT_EQ(m_errors, (std::vector<std::string>{kFileLine + "No space left on device"}));
    P::SetWriteCallForTest(IoError);  // another reason is news
    P::Save();
    EXPECT_EQ(m_errors.size(), 2u);
    EXPECT_EQ(m_errors.back(), kFileLine + "Input/output error");

    P::SetWriteCallForTest(nullptr);
    P::Save();
    EXPECT_FALSE(P::lastSaveFailed());
    EXPECT_EQ(P::lastSaveFailure(), "");
    EXPECT_EQ(Bytes(FilePath()), kBom + *P::CUR_SAVEVAL);
    EXPECT_EQ(m_errors.size(), 2u);

    P::SetWriteCallForTest(NoSpace);  // after a good save the same failure is news again
    P::Save();
    EXPECT_EQ(m_errors.size(), 3u);
    EXPECT_EQ(m_errors.back(), kFileLine + "No space left on device");
    P::SetWriteCallForTest(nullptr);
}

TEST_F(SaveFailure, ASaveWithNothingToWriteLeavesTheLastOutcome) {
    P::Save();  // no table
    EXPECT_FALSE(P::lastSaveFailed());
    GoodSave("v");
    P::SetWriteCallForTest(NoSpace);
    P::Save();
    P::SetWriteCallForTest(nullptr);
    P::ResetTable();
    P::Save();  // nothing to write: the failure above is still the last word
    EXPECT_TRUE(P::lastSaveFailed());
    EXPECT_EQ(m_errors.size(), 1u);
}

// ---- The preference store ----

TEST_F(SaveFailure, AFullStoreGivesItsOwnReasonNotTheRollbacks) {
    GoodSave("small");
    engine().prefs().LimitGrowthForTest(0);
    P::SetString(kKey, std::string(300 * 1024, 'x'));
    P::Save();
    EXPECT_EQ(m_errors, (std::vector<std::string>{kStoreLine + "database or disk is full"}));
    EXPECT_EQ(Bytes(FilePath()), kBom + *P::CUR_SAVEVAL);  // the file took the save
    EXPECT_TRUE(P::lastSaveFailed());
    engine().prefs().LimitGrowthForTest(-1);
    P::Save();
    EXPECT_FALSE(P::lastSaveFailed());
    EXPECT_EQ(StoredEntry(), *P::CUR_SAVEVAL);
    EXPECT_EQ(m_errors.size(), 1u);
}

TEST_F(SaveFailure, BothCopiesFailingMakeOneReportOfBothReasons) {
    GoodSave("small");
    engine().prefs().LimitGrowthForTest(0);
    P::SetWriteCallForTest(NoSpace);
    P::SetString(kKey, std::string(300 * 1024, 'x'));
    for (int save = 0; save < 3; ++save) P::Save();
    P::SetWriteCallForTest(nullptr);
    EXPECT_EQ(m_errors, (std::vector<std::string>{kFullDisk}));
    Restart(m_dataDir);  // both copies hold the last whole save
    P::Load();
    EXPECT_EQ(P::GetString(kKey), "small");
    EXPECT_TRUE(m_errors.empty());
}

// ---- A damaged preference store ----

TEST_F(SaveFailure, ADamagedStoreIsKeptAsideAndRebuiltFromTheSaveFile) {
    GoodSave("kept in both");
    const std::string damaged(8192, '#');
    m_engine.reset();
    std::ofstream(StorePath(), std::ios::binary | std::ios::trunc) << damaged;

    Restart(m_dataDir);
    P::Load();
    EXPECT_EQ(P::GetString(kKey), "kept in both");
    const std::vector<std::string> aside = DamagedCopies(m_dataDir);
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(Bytes(aside[0]), damaged);  // kept, byte for byte
    ASSERT_EQ(m_errors.size(), 1u);
    EXPECT_EQ(m_errors[0], kRepairLine + "file is not a database); it was kept as " +
                               std::filesystem::path(aside[0]).filename().string() +
                               " and rebuilt from the save file.");
    // Rebuilt at once, from the table the save file gave.
    const std::optional<P::Table> stored = P::ReadSaveText(SaveKey(), StoredEntry());
    ASSERT_TRUE(stored.has_value());
    EXPECT_EQ(stored->at(kKey), "kept in both");

    Restart(m_dataDir);  // the next start finds a whole store: nothing to say
    P::Load();
    EXPECT_EQ(P::GetString(kKey), "kept in both");
    EXPECT_TRUE(m_errors.empty()) << m_errors[0];
    EXPECT_EQ(DamagedCopies(m_dataDir).size(), 1u);
}

TEST_F(SaveFailure, ADamagedStoreWithoutASaveFileStartsAFreshGameOnce) {
    GoodSave("only here");
    m_engine.reset();
    std::filesystem::remove(FilePath());
    std::string bytes = Bytes(StorePath());
    for (size_t i = 100; i < bytes.size(); ++i) bytes[i] = static_cast<char>(0xA5);
    std::ofstream(StorePath(), std::ios::binary | std::ios::trunc) << bytes;

    Restart(m_dataDir);
    P::Load();
    EXPECT_FALSE(P::table().has_value());
    ASSERT_EQ(m_errors.size(), 1u);
    EXPECT_EQ(
        m_errors[0].rfind(kRepairLine + "database disk image is malformed); it was kept as prefs.sqlite3.damaged-", 0),
        0u)
        << m_errors[0];
    EXPECT_NE(m_errors[0].find(" and made anew; no stored game could be read."), std::string::npos) << m_errors[0];
    ASSERT_EQ(DamagedCopies(m_dataDir).size(), 1u);
    EXPECT_EQ(Bytes(DamagedCopies(m_dataDir)[0]), bytes);

    Restart(m_dataDir);
    P::Load();
    EXPECT_TRUE(m_errors.empty());
}

// ---- Real file systems: a small full one and a read-only one ----

// A tmpfs on a fresh folder, mounted in a mount namespace of this test thread's own, so nothing of
// it is seen outside the test; it is detached when the object goes.
class ScratchFileSystem {
public:
    // Mounted at dir, size in KiB; none (with the reason) where mounting is not allowed.
    static std::unique_ptr<ScratchFileSystem> Mount(const std::string& dir, int sizeKiB, std::string& why) {
        static const std::string entered = EnterOwnNamespace();
        if (!entered.empty()) {
            why = entered;
            return nullptr;
        }
        const std::string options = "size=" + std::to_string(sizeKiB) + "k";
        if (::mount("tmpfs", dir.c_str(), "tmpfs", 0, options.c_str()) != 0) {
            why = std::string("mount: ") + std::strerror(errno);
            return nullptr;
        }
        return std::unique_ptr<ScratchFileSystem>(new ScratchFileSystem(dir));
    }
    ~ScratchFileSystem() { ::umount2(m_dir.c_str(), MNT_DETACH); }
    bool MakeReadOnly() { return ::mount(nullptr, m_dir.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr) == 0; }
    // Fills what room is left with one file.
    void Fill() {
        std::ofstream filler(m_dir + "/filler", std::ios::binary);
        const std::string block(4096, 'f');
        while (filler.write(block.data(), block.size())) {
        }
    }
    void Free() { std::filesystem::remove(m_dir + "/filler"); }

private:
    explicit ScratchFileSystem(std::string dir) : m_dir(std::move(dir)) {}
    static std::string EnterOwnNamespace() {
        if (::unshare(CLONE_NEWNS) != 0) return std::string("unshare: ") + std::strerror(errno);
        if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
            return std::string("private mounts: ") + std::strerror(errno);
        return {};
    }
    std::string m_dir;
};

class SaveOnRealFileSystem : public SaveFailure {
protected:
    void SetUp() override {
        SaveFailure::SetUp();
        m_mountDir = TempDir("mount");
        std::string why;
        m_fs = ScratchFileSystem::Mount(m_mountDir, 1024, why);
        if (!m_fs)
            GTEST_SKIP() << "no file system can be mounted here (" << why
                         << "); SaveFileFailure and AFullStoreGivesItsOwnReasonNotTheRollbacks cover the paths";
        Restart(m_mountDir);
    }
    void TearDown() override {
        m_engine.reset();
        m_fs.reset();
        SaveFailure::TearDown();
    }
    std::string m_mountDir;
    std::unique_ptr<ScratchFileSystem> m_fs;
};

TEST_F(SaveOnRealFileSystem, AFullDiskFailsBothCopiesWithTheirTrueReasonsOnce) {
    GoodSave("before the disk filled");
    m_fs->Fill();
    P::SetString(kKey, std::string(200 * 1024, 'x'));
    for (int save = 0; save < 7; ++save) P::Save();
    EXPECT_EQ(m_errors, (std::vector<std::string>{kFullDisk}));
    EXPECT_TRUE(P::lastSaveFailed());

    m_fs->Free();
    P::Save();
    EXPECT_FALSE(P::lastSaveFailed()) << P::lastSaveFailure();
    Restart(m_mountDir);
    P::Load();
    EXPECT_EQ(P::GetString(kKey), std::string(200 * 1024, 'x'));
    EXPECT_TRUE(m_errors.empty()) << (m_errors.empty() ? "" : m_errors[0]);
}

TEST_F(SaveOnRealFileSystem, AFullDiskLeavesTheLastWholeSaveInBothCopies) {
    GoodSave("before the disk filled");
    m_fs->Fill();
    P::SetString(kKey, std::string(200 * 1024, 'x'));
    P::Save();
    m_fs->Free();
    Restart(m_mountDir);
    P::Load();
    EXPECT_EQ(P::GetString(kKey), "before the disk filled");
    EXPECT_TRUE(m_errors.empty());
    EXPECT_TRUE(DamagedCopies(m_mountDir).empty());
}

TEST_F(SaveOnRealFileSystem, AReadOnlyFolderFailsBothCopiesAndDamagesNothing) {
    GoodSave("written before");
    m_engine.reset();
    ASSERT_TRUE(m_fs->MakeReadOnly()) << std::strerror(errno);
    Restart(m_mountDir);
    P::Load();  // applying the table saves too
    EXPECT_EQ(P::GetString(kKey), "written before");
    P::SetString(kKey, "after");
    for (int save = 0; save < 3; ++save) P::Save();
    // Unwritable is not damaged: no store is moved aside, and the one line says why.
    EXPECT_EQ(m_errors, (std::vector<std::string>{kBothLine + "attempt to write a readonly database (preference store), "
                                                              "Read-only file system (save file)"}));
    EXPECT_TRUE(P::lastSaveFailed());
    EXPECT_TRUE(DamagedCopies(m_mountDir).empty());
}

}  // namespace
