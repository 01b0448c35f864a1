#include "data/HAMSTERTYPE_DATA.h"

#include <stdexcept>
#include <string_view>

#include "data/TID.h"
#include "data/TP.h"
#include "util/EnumUtil.h"

// clang-format off: one breed per line, in value order.
const std::array<std::string, 17> HAMSTERTYPE_DATA::FILENAMES = {
    "ham_gold-a",       // GOLDEN
    "ham_gold-b",       // PANDA
    "ham_gold-c",       // ALBINO
    "ham_gold-d",       // KINKUMA
    "ham_gold-e",       // AMBROWS
    "ham_gold-f",       // MINK
    "ham_gold-g",       // TRICOLOR
    "ham_gold-h",       // BANDED
    "none",             // NONE
    "ham_jungarian-a",  // DJAN_NORMAL
    "ham_jungarian-b",  // DJAN_WHITE
    "ham_jungarian-c",  // DJAN_BLUE
    "ham_jungarian-d",  // DJAN_YELLOW
    "ham_jungarian-e",  // DJAN_COFFEE
    "ham_jungarian-f",  // DJAN_CREAMY
    "ham_jungarian-g",  // DJAN_CHOCO
    "ham_jungarian-h",  // DJAN_CHARA
};

const std::array<std::string, 17> HAMSTERTYPE_DATA::HAMSTER_INITIAL = {
    "G",  // GOLDEN
    "P",  // PANDA
    "A",  // ALBINO
    "K",  // KINKUMA
    "U",  // AMBROWS
    "M",  // MINK
    "T",  // TRICOLOR
    "B",  // BANDED
    "",   // NONE
    "a",  // DJAN_NORMAL
    "b",  // DJAN_WHITE
    "c",  // DJAN_BLUE
    "d",  // DJAN_YELLOW
    "e",  // DJAN_COFFEE
    "f",  // DJAN_CREAMY
    "g",  // DJAN_CHOCO
    "h",  // DJAN_CHARA
};

namespace {

const std::array<std::string_view, 17> kJapaneseNames = {
    "ゴールデン",        // GOLDEN
    "パンダ",            // PANDA
    "アルビノ",          // ALBINO
    "キンクマ",          // KINKUMA
    "アンブロウズ",      // AMBROWS
    "ミンク",            // MINK
    "トリコロール",      // TRICOLOR
    "バンデッド",        // BANDED
    "NONE",              // NONE
    "ノーマル",          // DJAN_NORMAL
    "スノーホワイト",    // DJAN_WHITE
    "ブルーサファイア",  // DJAN_BLUE
    "プディング",        // DJAN_YELLOW
    "コーヒー",          // DJAN_COFFEE
    "クリーミーライン",  // DJAN_CREAMY
    "チョコレート",      // DJAN_CHOCO
    "キャラメル",        // DJAN_CHARA
};

// The texts of the special skins, whose skin names are these names without "item_hamster_".
const TID kSpecialSkins[] = {
    TID::item_hamster_sp_t0001, TID::item_hamster_sp_t0002, TID::item_hamster_sp_t0003, TID::item_hamster_sp_t0004,
    TID::item_hamster_sp_t0005, TID::item_hamster_sp_t0006, TID::item_hamster_sp_t0007, TID::item_hamster_sp_t0008,
};
// clang-format on

constexpr std::string_view kSpecialPrefix = "item_hamster_";

// The table position of a breed, or -1 outside the table.
int IndexOf(HAMSTERTYPE type) {
    const int i = static_cast<int>(type);
    return i >= 0 && i < 17 ? i : -1;
}

} // namespace

const std::string& HAMSTERTYPE_DATA::GET_INITIAL(HAMSTERTYPE type) {
    const int i = IndexOf(type);
    if (i < 0)
        throw std::out_of_range("HAMSTERTYPE_DATA.GET_INITIAL: no breed " + std::to_string(static_cast<int>(type)));
    return HAMSTER_INITIAL[static_cast<std::size_t>(i)];
}

HAMSTERTYPE HAMSTERTYPE_DATA::GetType_From_INITIAL(const std::string& initial) {
    for (std::size_t i = 0; i < HAMSTER_INITIAL.size(); ++i)
        if (HAMSTER_INITIAL[i] == initial) return static_cast<HAMSTERTYPE>(i);
    return static_cast<HAMSTERTYPE>(-1);
}

std::string HAMSTERTYPE_DATA::GET_JPNNAME(HAMSTERTYPE type) {
    const int i = IndexOf(type);
    return std::string(i < 0 ? "NONE" : kJapaneseNames[static_cast<std::size_t>(i)]);
}

std::string HAMSTERTYPE_DATA::GET_LOCALIZED_NAME(HAMSTERTYPE type) { return TP::GetHamsterType(type); }

std::string HAMSTERTYPE_DATA::GET_LOCALIZED_NAME(HAMSTERTYPE type, const std::string& skin) {
    if (type == HAMSTERTYPE::NONE) {
        for (const TID id : kSpecialSkins) {
            const std::string name = EnumUtil::ToString(id);
            if (name.substr(kSpecialPrefix.size()) == skin) return TP::Get(id);
        }
    }
    return GET_LOCALIZED_NAME(type);
}

AnimalType HAMSTERTYPE_DATA::GetAnimalType(HAMSTERTYPE type, const std::string& skin) {
    const int i = static_cast<int>(type);
    if (i < 0) return AnimalType::none;
    if (i <= 7) return AnimalType::HAMSTER;
    if (type == HAMSTERTYPE::NONE) {
        if (skin.empty()) return AnimalType::none;
        return skin.find("jungarian") != std::string::npos ? AnimalType::JUNGARIAN : AnimalType::HAMSTER;
    }
    if (i <= 16) return AnimalType::JUNGARIAN;
    return AnimalType::none;
}
