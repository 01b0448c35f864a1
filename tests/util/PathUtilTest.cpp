/*
 * Checks the conversion between project-relative and absolute paths, the search for files by
 * pattern, and the loading of sprites and templates by resource path. The Paths fixture builds a
 * real project folder on disk, makes its Assets folder the resource root and collects logged
 * errors. A test can thus check both the empty result of a failing call and the message it logs.
 * The template tests leave the resource root as TestWorld has it.
 */
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/Resources.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "tests/support/TestWorld.h"
#include "util/PathUtil.h"
#include "util/ResourcesUtil.h"

namespace fs = std::filesystem;

class Paths : public TestWorld {
protected:
    void SetUp() override {
        // The base comes first here and last in TearDown, because the steps in between use its
        // engine and temporary folder.
        TestWorld::SetUp();
        // Resolves links in the temporary path and uses forward slashes, so that the expected
        // strings built from project have one fixed spelling.
        project = fs::weakly_canonical(TempDir("project")).generic_string();
        fs::create_directories(project + "/Assets");
        engine().resources().SetRoot(project + "/Assets");
        // Keeps errors and drops other log types. The callback holds this, so it must not run once
        // the fixture is gone.
        engine().log().Subscribe([this](const std::string& m, const std::string&, engine::LogType t) {
            if (t == engine::LogType::Error) errors.push_back(m);
        });
    }
    void TearDown() override {
        // With an error code, remove_all reports a failed deletion instead of throwing out of
        // TearDown.
        std::error_code ec;
        std::filesystem::remove_all(project, ec);
        TestWorld::TearDown();
    }
    // The temporary stream is closed at the end of its statement, so the file is complete on disk
    // when the caller goes on.
    void Touch(const std::string& rel) {
        fs::create_directories(fs::path(project + "/" + rel).parent_path());
        std::ofstream(project + "/" + rel) << "x";
    }
    std::string project;
    std::vector<std::string> errors;
};

TEST_F(Paths, SlashesAndFullPaths) {
    EXPECT_EQ(PathUtil::NormalizeSlash("a\\b\\c/d"), "a/b/c/d");
    // The ".." is resolved by text as much as by disk: neither x nor y exists in the project.
    EXPECT_EQ(PathUtil::NormalizeFullPath(project + "/Assets/x/../y"), project + "/Assets/y");
    EXPECT_EQ(PathUtil::NormalizeFullPath(""), std::nullopt);
    ASSERT_EQ(errors.size(), 1u);
    // rfind with position 0 tests for a prefix, so whatever follows the identifier in the message
    // is left open.
    EXPECT_EQ(errors[0].rfind("Unexpected! {50C37BFF-7705-4FBD-81EB-D91CD0F9636E}", 0), 0u);
}

// The leading folder name is matched without regard to case but copied as written: "assets\\b.txt"
// keeps its small a in the full path.
TEST_F(Paths, AssetPathsBetweenRelativeAndAbsolute) {
    EXPECT_EQ(PathUtil::AssetsPathToFullpath("Assets/Textures/a.png"), project + "/Assets/Textures/a.png");
    EXPECT_EQ(PathUtil::AssetsPathToFullpath("assets\\b.txt"), project + "/assets/b.txt");
    EXPECT_EQ(PathUtil::GetAssetsRelativePath(project + "/Assets/Textures/a.png"), "Assets/Textures/a.png");
    EXPECT_EQ(PathUtil::GetAssetsRelativePath("Assets/Textures/a.png"), "Assets/Textures/a.png");
    // Checked before the failing calls, so that the three messages below belong to the three calls
    // after this line.
    EXPECT_TRUE(errors.empty());
    EXPECT_EQ(PathUtil::AssetsPathToFullpath("Other/a.png"), std::nullopt);
    EXPECT_EQ(PathUtil::GetAssetsRelativePath("/somewhere/else.png"), std::nullopt);
    // "AssetsCopy" begins with the same letters as the Assets folder but lies beside it; a bare
    // prefix comparison would wrongly accept it.
    EXPECT_EQ(PathUtil::GetAssetsRelativePath(project + "/AssetsCopy/a.png"), std::nullopt);
    EXPECT_EQ(errors, (std::vector<std::string>{"Unexpected! {896CDC1A-C2E0-4416-BF59-567D9E190AC2}",
                                                "Unexpected! {FD4080BA-C74A-4767-BFFF-A1E9100A274A}",
                                                "Unexpected! {FD4080BA-C74A-4767-BFFF-A1E9100A274A}"}));
}

// The two searches differ. The one-folder search returns bare names and includes hidden files; the
// tree search returns full paths and skips hidden files and hidden folders with their content.
// Both results are sorted, and in the tree a folder's own files come before its subfolders, so
// b.png precedes a2/f.png.
TEST_F(Paths, FilesOfOneFolderAndOfATree) {
    for (const char* f :
         {"t/b.png", "t/a.png", "t/c.txt", "t/.hidden.png", "t/sub/d.png", "t/sub/.dot/e.png", "t/a2/f.png"})
        Touch(f);
    EXPECT_EQ(PathUtil::GetFilesInFolder(project + "/t", "*.png"),
              (std::vector<std::string>{".hidden.png", "a.png", "b.png"}));
    EXPECT_EQ(PathUtil::GetFilesInFolder(project + "/t", "?.txt"), (std::vector<std::string>{"c.txt"}));
    EXPECT_EQ(PathUtil::GetAllFilesFromFolder(project + "/t", "*.png"),
              (std::vector<std::string>{project + "/t/a.png", project + "/t/b.png", project + "/t/a2/f.png",
                                        project + "/t/sub/d.png"}));
    EXPECT_TRUE(errors.empty());
    EXPECT_EQ(PathUtil::GetFilesInFolder(project + "/missing", "*"), std::nullopt);
    EXPECT_EQ(PathUtil::GetAllFilesFromFolder(project + "/missing", "*"), std::nullopt);
    EXPECT_EQ(errors, (std::vector<std::string>{"Unexpected! {92D93F86-8582-4027-B640-AE0141CD7933}",
                                                "Unexpected! {4F22240F-CE40-4F03-8643-4EF6ED3A8405}"}));
}

// A pattern must cover the whole name, and '*' may stand for nothing. "abcbc" against "a*bc" needs
// a second try: stopping at the first "bc" leaves "bc" over, so the star has to grow to "bc". Case
// counts.
TEST(PathUtil, FilePatterns) {
    struct Case {
        const char* name;
        const char* pattern;
        bool match;
    };
    for (const Case& c : {Case{"a.png", "*.png", true}, Case{"a.png", "*", true}, Case{"a.pngx", "*.png", false},
                          Case{"ab.png", "?.png", false}, Case{"abc", "a*c", true}, Case{"abcbc", "a*bc", true},
                          Case{"", "*", true}, Case{"A.PNG", "*.png", false}})
        EXPECT_EQ(PathUtil::MatchesPattern(c.name, c.pattern), c.match) << c.name << " " << c.pattern;
}

// The last Resources folder in the path decides where the result starts. Just the final extension
// is dropped, so "d.v1.txt" becomes "d.v1", and a dot in a folder name is left alone.
TEST(ResourcesUtil, ResourcePathOfAFile) {
    EXPECT_EQ(ResourcesUtil::GetResourcesPathFromFullpath("C:\\game\\Assets\\Resources\\UI\\home.prefab"), "UI/home");
    EXPECT_EQ(ResourcesUtil::GetResourcesPathFromFullpath("/a/Resources/b/Resources/c/d.v1.txt"), "c/d.v1");
    EXPECT_EQ(ResourcesUtil::GetResourcesPathFromFullpath("/a/Resources/x.y/file"), "x.y/file");
}

// Sprites come back in the order of the sheet, s2 before s1, not sorted by name. An unknown sheet
// gives an empty list.
TEST_F(Paths, AllSpritesOfASheet) {
    std::ofstream(project + "/Assets/sheet.json")
        << R"({ "texture": "tex", "sprites": [ { "name": "s2", "rect": [0, 0, 1, 1] }, { "name": "s1", "rect": [1, 0, 1, 1] } ] })";
    const auto sprites = ResourcesUtil::LoadAllSprites("sheet.json");
    ASSERT_EQ(sprites.size(), 2u);
    EXPECT_EQ(sprites[0]->name, "s2");
    EXPECT_EQ(sprites[1]->name, "s1");
    EXPECT_TRUE(ResourcesUtil::LoadAllSprites("nothing_here").empty());
}

class ResourceTemplates : public TestWorld {};

TEST_F(ResourceTemplates, InstantiateMakesANewObjectAndLoadComponentReturnsTheTemplatesOwn) {
    // The path works with or without the extension, and the new node is named after the template
    // without its folder.
    engine::Node* a = ResourcesUtil::Instantiate("UI/Test_Buttons.json");
    engine::Node* b = ResourcesUtil::Instantiate("UI/Test_Buttons");
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_NE(a, b);
    EXPECT_EQ(a->name(), "Test_Buttons");
    EXPECT_EQ(ResourcesUtil::Instantiate("UI/NoSuchTemplate"), nullptr);

    auto* canvas = ResourcesUtil::LoadComponent<engine::Canvas>("UI/Test_Buttons");
    ASSERT_NE(canvas, nullptr);
    // The same template object every time, never a copy, and not one of the instances.
    EXPECT_EQ(ResourcesUtil::LoadComponent<engine::Canvas>("UI/Test_Buttons"), canvas);
    // Changing the component from LoadComponent would touch the shared template, so it has to
    // differ from the one on an instance.
    EXPECT_NE(canvas, a->GetComponent<engine::Canvas>());
    // The template's node is inactive, unlike what a caller may expect of an object in the scene.
    EXPECT_FALSE(canvas->node()->activeInHierarchy());
    EXPECT_EQ(ResourcesUtil::LoadComponent<engine::Canvas>("UI/NoSuchTemplate"), nullptr);
    EXPECT_EQ(ResourcesUtil::LoadComponent<engine::Button>("UI/Test_Buttons"), nullptr);  // the root has none
}
