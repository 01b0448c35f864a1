// Resources the build makes live outside the resources root: a path missing below the root is
// looked up in the build's folder, the root's own file wins, and refused paths stay refused.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "engine/Engine.h"
#include "engine/Resources.h"
#include "tests/support/TestWorld.h"

namespace {

namespace fs = std::filesystem;

class BuiltRoot : public TestWorld {
protected:
    void SetUp() override {
        TestWorld::SetUp();
        base = fs::temp_directory_path() / ("hamster-built-root-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(base);
        Write(base / "root/UI/both.json", "root");
        Write(base / "built/UI/both.json", "built");
        Write(base / "built/UI/Sprites/only_built.json", "built");
        Write(base / "secret.txt", "outside");
    }
    void TearDown() override {
        fs::remove_all(base);
        TestWorld::TearDown();
    }
    static void Write(const fs::path& p, const std::string& text) {
        fs::create_directories(p.parent_path());
        std::ofstream(p) << text;
    }
    fs::path base;
};

} // namespace

TEST_F(BuiltRoot, MissingPathsAreLookedUpInTheBuildsFolder) {
    const engine::Resources res((base / "root").string(), engine::Engine::Current().log(), (base / "built").string());
    struct Case {
        const char* path;
        std::optional<std::string> text;
    };
    const Case cases[] = {
        {"UI/both.json", "root"},                     // the packaged file wins
        {"UI/both", "root"},                          // also without its extension
        {"UI/Sprites/only_built.json", "built"},      // made by the build
        {"UI/Sprites/only_built", "built"},
        {"UI/none.json", std::nullopt},               // nowhere
        {"../secret.txt", std::nullopt},              // refused, wherever it would lead
        {"UI/../../secret.txt", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(res.LoadText(c.path), c.text) << c.path;
}

TEST_F(BuiltRoot, WithoutABuildFolderOnlyTheRootCounts) {
    const engine::Resources res((base / "root").string(), engine::Engine::Current().log(), "");
    EXPECT_EQ(res.LoadText("UI/both.json"), std::optional<std::string>("root"));
    EXPECT_EQ(res.LoadText("UI/Sprites/only_built.json"), std::nullopt);
}
