// The extra-texture list: every line gives an entry, is skipped as blank or is refused as an
// unsafe path; nothing throws, and every entry's path ends with its file name.
#include <cstdlib>

#include "session/UIMainControl.h"
#include "tests/fuzz/FuzzWorld.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::World();
    const auto dic = UIMainControl::ParseExtraTexList(fuzz::Text(data, size));
    for (const auto& [name, path] : dic)
        if (name.empty() || path.size() < name.size() || path.compare(path.size() - name.size(), name.size(), name) != 0)
            std::abort();
    return 0;
}
