/*
 * Draws a breed by number, or a skin from the lists that SkinUtil hands out.
 */
#include "data/HamsterTypeUtil.h"

#include <vector>

#include "data/SkinUtil.h"
#include "util/RandomUtil.h"

HAMSTERTYPE HamsterTypeUtil::GetRandomType(AnimalType type) {
    const int r = RandomUtil::GetInt(7);
    // The offset of 9 steps over NONE (8): a draw of 0 becomes DJAN_NORMAL (9), a draw of 7
    // DJAN_CHARA (16).
    return static_cast<HAMSTERTYPE>(type == AnimalType::HAMSTER ? r : r + 9);
}

std::string HamsterTypeUtil::GetRandomSkin(AnimalType type) {
    if (type != AnimalType::HAMSTER) return RandomUtil::Get(SkinUtil::GetAllKoham_jung_skins());
    // A new list, so the cached ones stay as they are.
    std::vector<std::string> skins = SkinUtil::GetAllKouhai_normal_skins();
    const auto& special = SkinUtil::GetAllKouhai_special_skins();
    skins.insert(skins.end(), special.begin(), special.end());
    return RandomUtil::Get(skins);
}
