#pragma once
// A fresh engine for one test, on a fake clock at 30 frames per second, with a private data
// folder and the packaged resources.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/Engine.h"

class TestWorld : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    engine::Engine& engine() { return *m_engine; }
    void Step(int n = 1) { m_engine->StepFrames(n); }
    // A fresh folder under the test's temporary directory; TearDown removes it.
    std::string TempDir(const std::string& name);

    std::unique_ptr<engine::Engine> m_engine;
    std::string m_dataDir;

private:
    std::vector<std::string> m_tempDirs;
};
