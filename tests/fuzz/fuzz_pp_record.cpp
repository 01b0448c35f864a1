// The per-breed record text: a record that does not read gives null, a field that does not read
// its missing-key value; a record that reads is written and reads back.
#include "model/PPList.h"
#include "tests/fuzz/FuzzWorld.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::World();
    const auto item = PPList::makeItem(fuzz::Text(data, size));
    if (item && !PPList::makeItem(PPList::makeIni(*item))) fuzz::Finding("a written record does not read back");
    return 0;
}
