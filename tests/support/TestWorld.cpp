/*
 * Gives each test its own engine and its own folders. SetUp clears the static state, then builds a
 * seeded engine on fresh folders from TempDir, which remembers each path so that TearDown can
 * delete it once the engine is gone.
 */
#include "tests/support/TestWorld.h"

#include <algorithm>
#include <filesystem>

#include "tests/support/CleanState.h"
#include <unistd.h>

std::string TestWorld::TempDir(const std::string& name) {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string test = info ? std::string(info->test_suite_name()) + "." + info->name() : "x";
    // Parameterised tests have "/" in their names: one folder per test, never a nested one.
    std::replace(test.begin(), test.end(), '/', '_');
    std::string base = std::filesystem::temp_directory_path().string() + "/hamster-test-" + std::to_string(::getpid()) +
                       "-" + test + "-" + name;
    // Asking for the same name twice in one test empties the first folder, so keep the returned
    // path to use it again.
    std::filesystem::remove_all(base);
    std::filesystem::create_directories(base);
    m_tempDirs.push_back(base);
    return base;
}

void TestWorld::SetUp() {
    ResetGameState();
    m_dataDir = TempDir("data");
    engine::EngineOptions o;
    o.resourcesRoot = HAMSTER_RESOURCES_DIR;
    o.dataDir = m_dataDir;
    o.picturesDir = TempDir("pictures");  // never the real pictures folder
    o.seed = 12345;
    o.seeded = true;
    m_engine = std::make_unique<engine::Engine>(std::move(o));
}

void TestWorld::TearDown() {
    m_engine.reset();
    std::error_code ec;
    // The error code keeps a folder that cannot be deleted from throwing out of TearDown.
    for (const std::string& dir : m_tempDirs) std::filesystem::remove_all(dir, ec);
    m_tempDirs.clear();
}
