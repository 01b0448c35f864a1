// The folders of asset packages: the packed root below the packed folder, safe package paths,
// finding packed packages and clearing the download cache.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/assets/PackageFolders.h"
#include "tests/support/TestWorld.h"

using engine::PackageFolders;

class PackageFoldersTest : public TestWorld {};

TEST_F(PackageFoldersTest, ThePackedRootIsThePackedFolderThenTheSetThenThePlatform) {
    // The trailing slash is kept in packedFolder() but not doubled in localRoot(). Nothing has to
    // exist on disk for these answers.
    const PackageFolders f("/opt/game/packed/", m_dataDir);
    EXPECT_EQ(f.packedFolder(), "/opt/game/packed/");
    EXPECT_EQ(f.localRoot(), "/opt/game/packed/ab2022/android");
    EXPECT_EQ(f.downloadCacheFolder(), m_dataDir + "/download_cache");
}

TEST_F(PackageFoldersTest, OnlyRelativePathsInsideTheRootAreSafe) {
    struct Case {
        const char* path;
        bool safe;
    };
    // The refused paths have an empty, "." or ".." part, a leading slash or a backslash. "dir/"
    // fails as well, since its last part is empty.
    for (const Case c : {Case{"ham_bg_extra/list.txt", true}, Case{"skin/golden/ag_calico.png", true}, Case{"cage_a.fbx", true},
                         Case{"", false}, Case{"/etc/passwd", false}, Case{"../secret", false}, Case{"a/../../b", false},
                         Case{"a/./b", false}, Case{"a//b", false}, Case{"a\\b", false}, Case{"dir/", false}})
        EXPECT_EQ(PackageFolders::IsSafePath(c.path), c.safe) << c.path;
}

TEST_F(PackageFoldersTest, FindsPackedPackagesAndRefusesUnsafeOrMissingOnes) {
    const std::string packed = TempDir("packed");
    const PackageFolders f(packed, m_dataDir);
    std::filesystem::create_directories(f.localRoot() + "/ham_bg_extra");
    std::ofstream(f.localRoot() + "/ham_bg_extra/list.txt") << "x";
    // Lies two levels above the local root, which is packed/ab2022/android, so "../../outside.txt"
    // names a file that exists. Its refusal below must come from the path check, not from a
    // missing file.
    std::ofstream(packed + "/outside.txt") << "x";
    EXPECT_EQ(f.LocatePacked("ham_bg_extra/list.txt"), f.localRoot() + "/ham_bg_extra/list.txt");
    EXPECT_FALSE(f.LocatePacked("ham_bg_extra/missing.txt"));
    // The folder exists, but only a file counts as a package.
    EXPECT_FALSE(f.LocatePacked("ham_bg_extra"));
    EXPECT_FALSE(f.LocatePacked("../../outside.txt"));
}

TEST_F(PackageFoldersTest, ClearingTheDownloadCacheRemovesEveryCachedPackage) {
    const PackageFolders f(TempDir("packed"), m_dataDir);
    const auto file = f.CacheFile("skin/golden/ag_calico.png");
    ASSERT_TRUE(file);
    // CacheFile only works out the path, so the test makes the folders itself before writing.
    std::filesystem::create_directories(std::filesystem::path(*file).parent_path());
    std::ofstream(*file) << "package";
    EXPECT_FALSE(f.CacheFile("../x"));
    EXPECT_TRUE(f.ClearDownloadCache());
    EXPECT_FALSE(std::filesystem::exists(*file));
    // The cache folder itself goes too, not just what it held.
    EXPECT_FALSE(std::filesystem::exists(f.downloadCacheFolder()));
}

TEST_F(PackageFoldersTest, TheBuildsPackedFolderHoldsTheGeneratedPackages) {
    const PackageFolders f = PackageFolders::Default(m_dataDir);
    // Depends on the build having generated its packages: without them in the default packed
    // folder this test fails.
    EXPECT_TRUE(f.LocatePacked("ham_gold_model/ham_gold_a.fbx"));
    EXPECT_TRUE(f.LocatePacked(PackageFolders::kPackageList));
}
