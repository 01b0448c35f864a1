// Fuzzes the preference store's opening of its file: any bytes either open as a store, or are
// found damaged and kept aside byte for byte while an empty store that saves takes their place,
// or leave an unwritable store with a reason; nothing else may happen.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/PreferenceStore.h"
#include "tests/fuzz/FuzzWorld.h"

namespace {

std::string Bytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::filesystem::path folder = fuzz::ScratchFolder() / "store";
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    const std::string file = (folder / "p.sqlite3").string();
    const std::string input = fuzz::Text(data, size);
    std::ofstream(file, std::ios::binary | std::ios::trunc) << input;

    engine::PreferenceStore store(file);
    (void)store.GetString("s");
    (void)store.GetInt("i");
    (void)store.GetFloat("f");
    store.SetString("after", "open");
    const bool saved = store.Save();
    if (!store.keptAside().empty()) {
        // A damaged file is kept as it was, and the store in its place takes a save.
        if (store.damage().empty() || Bytes(store.keptAside()) != input || !saved) __builtin_trap();
    } else if (!saved && store.lastError().empty()) {
        __builtin_trap();  // a failure always says why
    }
    return 0;
}
