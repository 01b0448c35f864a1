/*
 * Exchanges the stored records so the other animal type becomes live in G::pp(), then fits the
 * breed to it. Reverse goes through the same switch.
 */
#include "data/AnimalTypeUtil.h"

#include <stdexcept>

#include "data/HAMSTERTYPE_DATA.h"
#include "model/G.h"
#include "model/PP.h"
#include "model/PPList.h"

namespace {

PP& Live() { return *G::pp(); }

// Any value but HAMSTER, none included, gives HAMSTER.
AnimalType Other(AnimalType live) { return live == AnimalType::HAMSTER ? AnimalType::JUNGARIAN : AnimalType::HAMSTER; }

} // namespace

bool AnimalTypeUtil::switchTo(AnimalType type) {
    PP& pp = Live();
    if (type == pp.animal_type()) return false;
    if (!PPList::ExchangePP(Other(pp.animal_type()))) return false;
    // Read again after the exchange, so the breed is checked against the type now live.
    const AnimalType now = pp.animal_type();
    if (HAMSTERTYPE_DATA::GetAnimalType(pp.ham_type(), pp.ham_skin()) != now)
        pp.set_ham_type(now == AnimalType::HAMSTER ? HAMSTERTYPE::GOLDEN : HAMSTERTYPE::DJAN_NORMAL);
    return true;
}

bool AnimalTypeUtil::Reverse() { return switchTo(Other(Live().animal_type())); }

PlayMode AnimalTypeUtil::GetAnimalTypePlayMode(AnimalType type) {
    const auto item = PPList::GetItem(type);
    return item ? item->playMode : PlayMode::TUTORIAL;
}
