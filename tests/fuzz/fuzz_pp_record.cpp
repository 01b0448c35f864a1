// The per-breed record text: a record that does not read gives null, a field that does not read
// its missing-key value. The record's friend list still passes on the INI reader's and writer's
// refusals (see fuzz_friend_list.cpp); those count as answers here.
#include "model/PPList.h"
#include "tests/fuzz/FuzzWorld.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::World();
    try {
        const auto item = PPList::makeItem(fuzz::Text(data, size));
        if (item && !PPList::makeItem(PPList::makeIni(*item))) fuzz::Finding("a written record does not read back");
    } catch (const std::runtime_error& e) {
        if (!fuzz::IsIniRefusal(e)) throw;
    }
    return 0;
}
