#pragma once
// Shared by the fuzz targets: one engine for the whole run (readers log through it and look up
// packaged settings), a private data folder, and a private resources folder for the readers
// that only take their text from a packaged file.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unistd.h>

#include "engine/Engine.h"
#include "engine/Resources.h"

namespace fuzz {

inline std::string Text(const uint8_t* data, size_t size) {
    return std::string(reinterpret_cast<const char*>(data), size);
}

// A folder of its own for this process, removed at exit.
inline const std::filesystem::path& ScratchFolder() {
    static const std::filesystem::path folder = [] {
        auto p = std::filesystem::temp_directory_path() / ("hamster-fuzz-" + std::to_string(::getpid()));
        std::filesystem::remove_all(p);
        std::filesystem::create_directories(p / "data");
        std::filesystem::create_directories(p / "resources");
        std::atexit([] {
            std::error_code ec;
            std::filesystem::remove_all(ScratchFolder(), ec);
        });
        return p;
    }();
    return folder;
}

// The engine, made on first use over the packaged resources, with a fixed seed.
inline engine::Engine& World() {
    static std::unique_ptr<engine::Engine> world = [] {
        engine::EngineOptions o;
        o.resourcesRoot = HAMSTER_RESOURCES_DIR;
        o.dataDir = (ScratchFolder() / "data").string();
        o.seed = 12345;
        o.seeded = true;
        return std::make_unique<engine::Engine>(std::move(o));
    }();
    return *world;
}

// Runs the body with the resources root moved to the private folder, in which the text is
// written as the packaged file `path`; the packaged resources are back afterwards.
template <class Body>
void WithResource(const std::string& path, std::string_view text, Body body) {
    engine::Resources& res = World().resources();
    const std::string packaged = res.root();
    const auto root = ScratchFolder() / "resources";
    const auto file = root / path;
    std::filesystem::create_directories(file.parent_path());
    {
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out.write(text.data(), static_cast<std::streamsize>(text.size()));
    }
    res.SetRoot(root.string());
    try {
        body();
    } catch (...) {
        res.SetRoot(packaged);
        throw;
    }
    res.SetRoot(packaged);
}

// Stops the run with a finding: libFuzzer reports the abort with the input that caused it.
[[noreturn]] inline void Finding(const char* what) {
    std::fprintf(stderr, "fuzz finding: %s\n", what);
    std::abort();
}

} // namespace fuzz
