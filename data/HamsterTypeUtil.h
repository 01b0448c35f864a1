#pragma once
// Breed lookups (those of HAMSTERTYPE_DATA) and the random choice of a breed or a skin.
#include <string>

#include "data/AnimalType.h"
#include "data/HAMSTERTYPE.h"
#include "data/HAMSTERTYPE_DATA.h"

class HamsterTypeUtil {
public:
    static const std::string& GET_INITIAL(HAMSTERTYPE type) { return HAMSTERTYPE_DATA::GET_INITIAL(type); }
    static HAMSTERTYPE GetType_From_INITIAL(const std::string& initial) {
        return HAMSTERTYPE_DATA::GetType_From_INITIAL(initial);
    }
    static std::string GET_JPNNAME(HAMSTERTYPE type) { return HAMSTERTYPE_DATA::GET_JPNNAME(type); }
    static std::string GET_LOCALIZED_NAME(HAMSTERTYPE type) { return HAMSTERTYPE_DATA::GET_LOCALIZED_NAME(type); }
    static std::string GET_LOCALIZED_NAME(HAMSTERTYPE type, const std::string& skin) {
        return HAMSTERTYPE_DATA::GET_LOCALIZED_NAME(type, skin);
    }
    static AnimalType GetAnimalType(HAMSTERTYPE type, const std::string& skin) {
        return HAMSTERTYPE_DATA::GetAnimalType(type, skin);
    }

    // A random colour: GOLDEN to BANDED for HAMSTER, DJAN_NORMAL to DJAN_CHARA for any other type.
    static HAMSTERTYPE GetRandomType(AnimalType type);
    // A random skin: from the normal and special skins for HAMSTER, from the djungarian skins for
    // any other type. Throws std::out_of_range when there is no skin of that kind.
    static std::string GetRandomSkin(AnimalType type);
};
