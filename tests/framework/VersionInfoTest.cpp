/*
 * Checks how VersionInfo builds the global version strings from the [ver] section of
 * SettingIni/build.ini. Build points the engine at a private resources root, so it must run before
 * the strings are made; the packaged test leaves the root alone. The strings are made either by a
 * direct call or by a component in a stepped world.
 */
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/Engine.h"
#include "engine/Node.h"
#include "engine/Resources.h"
#include "framework/VersionInfo.h"
#include "model/G.h"
#include "tests/support/TestWorld.h"

namespace {

class Versions : public TestWorld {
protected:
    // A resources root of the test's own with this build.ini.
    void Build(const std::string& text) {
        const std::string root = TempDir("res");
        std::filesystem::create_directories(root + "/SettingIni");
        // The temporary stream closes at the end of this statement, so the file is complete before
        // the root moves to it.
        std::ofstream(root + "/SettingIni/build.ini") << text;
        engine().resources().SetRoot(root);
    }
};

} // namespace

TEST_F(Versions, TheStringsComeFromTheBuildSettings) {
    struct Case {
        const char* ini;
        const char* release;
    };
    // A missing key leaves its part empty but keeps the dots.
    const Case cases[] = {
        {"[ver]\nmajorver=5\nminorver=3\npatchver=1\n", "5.3.1"},
        {"[ver]\nmajorver=5\npatchver=1\n", "5..1"},
        {"[other]\nmajorver=9\n", ".."},
    };
    for (const Case& c : cases) {
        Build(c.ini);
        VersionInfo::CreateVersionInfo();
        EXPECT_EQ(G::releaseVersion, c.release) << c.ini;
        EXPECT_EQ(G::buildVersionWithSvnRev, std::string(c.release) + ".20251010") << c.ini;
    }
}

TEST_F(Versions, ThePackagedBuildGivesItsVersion) {
    VersionInfo::CreateVersionInfo();
    EXPECT_EQ(G::releaseVersion, "1.0.0");
    EXPECT_EQ(G::buildVersionWithSvnRev, "1.0.0.20251010");
}

TEST_F(Versions, StartWritesTheStringsAndHidesItsNodes) {
    Build("[ver]\nmajorver=2\nminorver=4\npatchver=6\n");
    engine::Node* loc = engine::Node::Create("Loc");
    engine::Node* n = engine::Node::Create("VersionInfo");
    // m_loc is set before the first step, in which the component writes the strings and hides both
    // nodes.
    n->AddComponent<VersionInfo>()->m_loc = loc;
    Step();
    EXPECT_EQ(G::releaseVersion, "2.4.6");
    EXPECT_FALSE(n->activeSelf());
    EXPECT_FALSE(loc->activeSelf());
}
