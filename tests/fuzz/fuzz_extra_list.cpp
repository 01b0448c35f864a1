// The extra-texture list reader; it never fails. Every value is a trimmed line without CR or
// backslash, and every key is the file name of its value.
#include "stage/ABControl.h"
#include "tests/fuzz/FuzzWorld.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const auto map = ABControl::ReadExtraTexList(fuzz::Text(data, size));
    for (const auto& [name, line] : map) {
        if (line.empty()) fuzz::Finding("an empty line was kept");
        if (line.find('\r') != std::string::npos || line.find('\\') != std::string::npos)
            fuzz::Finding("a line keeps a CR or a backslash");
        const size_t slash = line.find_last_of('/');
        if (name != (slash == std::string::npos ? line : line.substr(slash + 1)))
            fuzz::Finding("a key is not its line's file name");
    }
    return 0;
}
