// The generator is deterministic: writing the content again gives the same bytes as the
// build's packages, and the packaged material files in the resources are what it writes.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/assets/PackageFolders.h"
#include "tests/support/TestWorld.h"
#include "tools/content/ContentCatalog.h"

namespace {

// Binary mode keeps line endings as they are on disk, since the comparisons below are byte for
// byte. A file that does not open gives an empty string.
std::string Read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace

class ContentRegeneration : public TestWorld {};

TEST_F(ContentRegeneration, WritesTheSamePackagesAsTheBuild) {
    const std::string out = TempDir("packages");
    content::ContentCatalog catalog(HAMSTER_RESOURCES_DIR, out);
    std::string error;
    ASSERT_TRUE(catalog.WriteAll(error)) << error;
    const std::string built = engine::PackageFolders::Default("").localRoot();
    // With no records the loop below would compare nothing and the test would still pass.
    ASSERT_FALSE(catalog.records().empty());
    for (const auto& r : catalog.records())
        EXPECT_EQ(Read(out + "/" + r.path), Read(built + "/" + r.path)) << r.path << " differs from the build's";
    EXPECT_EQ(Read(out + "/package_list.json"), Read(built + "/package_list.json"));
}

TEST_F(ContentRegeneration, ThePackagedMaterialFilesAreTheGeneratorsOwn) {
    const std::string out = TempDir("materials");
    content::ContentCatalog catalog(HAMSTER_RESOURCES_DIR, out);
    std::string error;
    ASSERT_TRUE(catalog.WriteMaterials(out, error)) << error;
    int files = 0;
    for (const auto& e : std::filesystem::recursive_directory_iterator(out)) {
        // The recursive walk also yields the folders themselves, which have no bytes to compare.
        if (!e.is_regular_file()) continue;
        ++files;
        // The path below the output folder is also the path below the resources, so one relative
        // name finds both copies.
        const std::string rel = std::filesystem::relative(e.path(), out).string();
        EXPECT_EQ(Read(e.path().string()), Read(std::string(HAMSTER_RESOURCES_DIR) + "/" + rel))
            << rel << ": run hamster_content <resources> <packed folder> --materials";
    }
    // Guards the loop in the same way: an empty output folder must not count as a match.
    EXPECT_GT(files, 0);
}
