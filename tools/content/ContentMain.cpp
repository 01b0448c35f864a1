// Writes the game's asset packages: hamster_content <resources> <packed folder> [--materials].
// With --materials it also rewrites the packaged material files in the resources folder.
#include <cstdio>
#include <string>

#include "engine/assets/PackageFolders.h"
#include "tools/content/ContentCatalog.h"

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s <resources> <packed folder> [--materials]\n", argv[0]);
        return 2;
    }
    const std::string resources = argv[1];
    const engine::PackageFolders folders(argv[2], "");
    content::ContentCatalog catalog(resources, folders.localRoot());
    std::string error;
    if (!catalog.WriteAll(error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    if (argc > 3 && std::string(argv[3]) == "--materials" && !catalog.WriteMaterials(resources, error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    std::printf("%zu packages in %s\n", catalog.records().size(), folders.localRoot().c_str());
    return 0;
}
