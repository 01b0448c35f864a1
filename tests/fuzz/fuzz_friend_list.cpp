// The friend list text, read and written back. The list reader and writer still pass on the INI
// reader's and writer's refusals (a key twice; a name the text cannot hold); those are IniUtil's
// documented errors and count as answers here, anything else is a finding.
#include "data/FriendList.h"
#include "tests/fuzz/FuzzWorld.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::World();
    std::optional<std::vector<FriendList::Item>> list;
    try {
        list = FriendList::ParseIni(fuzz::Text(data, size));
    } catch (const std::runtime_error& e) {
        if (!fuzz::IsIniRefusal(e)) throw;
        return 0;
    }
    if (list && static_cast<int>(list->size()) > FriendList::MAX_ITEMS) fuzz::Finding("more friends than the list holds");
    try {
        const std::string written = FriendList::MakeIni(list);
        const auto again = FriendList::ParseIni(written);
        if (again.has_value() != (list && !list->empty()) || (again && again->size() != list->size()))
            fuzz::Finding("a written list reads back with another number of friends");
    } catch (const std::runtime_error& e) {
        if (!fuzz::IsIniRefusal(e)) throw;
    }
    return 0;
}
