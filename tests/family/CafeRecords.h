#pragma once
// Records the cafe screen's tests share: the prepared golden male "Mochi" and friend entries.
#include <string>

#include "data/FriendList.h"
#include "model/PP.h"

namespace CafeRecords {

// The player's hamster: a golden male "Mochi" without a skin, closeness level 12 stored.
inline void Mochi(PP& pp, const DateTime& born) {
    pp.set_name("Mochi");
    pp.set_sex(Sex::MALE);
    pp.set_ham_type(HAMSTERTYPE::GOLDEN);
    pp.set_ham_skin("");
    pp.set_date(born);
    pp.set_closenessLevel(12);
}

// A female panda friend of the given name.
inline FriendList::Item Friend(const std::string& name, bool locked = false) {
    FriendList::Item f;
    f.name = name;
    f.sex = Sex::FEMALE;
    f.type = HAMSTERTYPE::PANDA;
    f.skin = "none";
    f.date = DateTime(2025, 1, 1, DateTimeKind::Utc);
    f.locked = locked;
    return f;
}

}  // namespace CafeRecords
