// The script runner's reader: a line it cannot read gives none and a reason naming the line.
#include "app/ScriptRunner.h"
#include "tests/fuzz/FuzzWorld.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::World();
    std::string error;
    const auto steps = ScriptRunner::Parse(fuzz::Text(data, size), "fuzz.txt", error);
    if (!steps && error.rfind("script fuzz.txt:", 0) != 0) fuzz::Finding("a refusal that names no line");
    if (steps && !error.empty()) fuzz::Finding("a script that reads, with a reason");
    return 0;
}
