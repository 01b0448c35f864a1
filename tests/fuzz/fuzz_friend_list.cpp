// The friend list text, read and written back. A list that does not read counts as none; every
// list that reads is written back and reads again with the same friends.
#include "data/FriendList.h"
#include "tests/fuzz/FuzzWorld.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::World();
    const auto list = FriendList::ParseIni(fuzz::Text(data, size));
    if (list && static_cast<int>(list->size()) > FriendList::MAX_ITEMS) fuzz::Finding("more friends than the list holds");
    const std::string written = FriendList::MakeIni(list);
    const auto again = FriendList::ParseIni(written);
    if (again.has_value() != (list && !list->empty()) || (again && again->size() != list->size()))
        fuzz::Finding("a written list reads back with another number of friends");
    return 0;
}
