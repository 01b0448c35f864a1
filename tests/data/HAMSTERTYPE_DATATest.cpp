/*
 * Checks how a hamster breed is turned into its initial, file name, Japanese name, animal type and
 * localized name, and back from the initial. Most lookups are made through both HAMSTERTYPE_DATA
 * and HamsterTypeUtil, which must agree. Breeds outside the enumeration are passed on purpose,
 * since the lookups answer them differently: an exception, a fallback text or AnimalType::none.
 * The localized names need message lists, so that test runs on a fixture which creates them first.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "data/HAMSTERTYPE_DATA.h"
#include "data/HamsterTypeUtil.h"
#include "data/TP.h"
#include "tests/support/TestWorld.h"

using H = HAMSTERTYPE;

TEST(HAMSTERTYPE_DATA, InitialsAreCaseSensitive) {
    struct Case {
        std::string initial;
        int type;
    };
    // "B" and "b" are different breeds, so ignoring case would mix up BANDED and DJAN_WHITE. The
    // whole string has to match: "GG" and " G" give -1, which is no breed, while an empty string
    // is the initial of NONE.
    const Case cases[] = {
        {"B", static_cast<int>(H::BANDED)},
        {"b", static_cast<int>(H::DJAN_WHITE)},
        {"", static_cast<int>(H::NONE)},
        {"Z", -1},
        {"U", static_cast<int>(H::AMBROWS)},
        {"A", static_cast<int>(H::ALBINO)},
        {"G", static_cast<int>(H::GOLDEN)},
        {"h", static_cast<int>(H::DJAN_CHARA)},
        {"g", static_cast<int>(H::DJAN_CHOCO)},
        {"GG", -1},
        {" G", -1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(static_cast<int>(HAMSTERTYPE_DATA::GetType_From_INITIAL(c.initial)), c.type)
            << '"' << c.initial << '"';
        EXPECT_EQ(static_cast<int>(HamsterTypeUtil::GetType_From_INITIAL(c.initial)), c.type)
            << '"' << c.initial << '"';
    }
    EXPECT_EQ(HAMSTERTYPE_DATA::INITIAL_AMBROWS(), "U");
    EXPECT_EQ(HAMSTERTYPE_DATA::INITIAL_ALBINO(), "A");
    EXPECT_EQ(HAMSTERTYPE_DATA::INITIAL_DJAN_NORMAL(), "a");
    EXPECT_EQ(HAMSTERTYPE_DATA::INITIAL_BANDED(), "B");
    EXPECT_EQ(HAMSTERTYPE_DATA::INITIAL_DJAN_WHITE(), "b");
    // Every breed's initial leads back to the breed.
    for (int i = 0; i <= 16; ++i)
        EXPECT_EQ(HAMSTERTYPE_DATA::GetType_From_INITIAL(HAMSTERTYPE_DATA::GET_INITIAL(static_cast<H>(i))),
                  static_cast<H>(i));
    // The initials run from 0 to 16, so 17 and -1 are the nearest numbers outside on each side.
    // Both must throw instead of reading past the table.
    EXPECT_THROW(HAMSTERTYPE_DATA::GET_INITIAL(static_cast<H>(17)), std::out_of_range);
    EXPECT_THROW(HAMSTERTYPE_DATA::GET_INITIAL(static_cast<H>(-1)), std::out_of_range);
}

TEST(HAMSTERTYPE_DATA, FileNamesAndJapaneseNames) {
    // The table is indexed by the breed's number, so NONE needs an entry of its own to keep the
    // later breeds in place.
    EXPECT_EQ(HAMSTERTYPE_DATA::FILENAMES[static_cast<int>(H::GOLDEN)], "ham_gold-a");
    EXPECT_EQ(HAMSTERTYPE_DATA::FILENAMES[static_cast<int>(H::BANDED)], "ham_gold-h");
    EXPECT_EQ(HAMSTERTYPE_DATA::FILENAMES[static_cast<int>(H::NONE)], "none");
    EXPECT_EQ(HAMSTERTYPE_DATA::FILENAMES[static_cast<int>(H::DJAN_BLUE)], "ham_jungarian-c");
    EXPECT_EQ(HAMSTERTYPE_DATA::FILENAMES[static_cast<int>(H::DJAN_CHARA)], "ham_jungarian-h");

    EXPECT_EQ(HAMSTERTYPE_DATA::GET_JPNNAME(H::GOLDEN), "ゴールデン");
    EXPECT_EQ(HAMSTERTYPE_DATA::GET_JPNNAME(H::DJAN_NORMAL), "ノーマル");
    EXPECT_EQ(HAMSTERTYPE_DATA::GET_JPNNAME(H::DJAN_CHARA), "キャラメル");
    EXPECT_EQ(HAMSTERTYPE_DATA::GET_JPNNAME(H::NONE), "NONE");
    // Unlike GET_INITIAL, the name lookup does not throw for an unknown breed but answers as for
    // NONE.
    EXPECT_EQ(HAMSTERTYPE_DATA::GET_JPNNAME(static_cast<H>(17)), "NONE");
    EXPECT_EQ(HamsterTypeUtil::GET_JPNNAME(static_cast<H>(-1)), "NONE");
}

TEST(HAMSTERTYPE_DATA, AnimalTypeOfBreedAndSkin) {
    struct Case {
        int type;
        std::string skin;
        AnimalType expected;
    };
    // The skin decides for NONE alone: a Jungarian file name gives JUNGARIAN, "sp_t0003" gives
    // HAMSTER, and no skin gives none. A real breed wins over its skin, and the numbers -1 and 17
    // give none even when a skin is passed.
    const Case cases[] = {
        {static_cast<int>(H::NONE), "ham_jungarian-c", AnimalType::JUNGARIAN},
        {static_cast<int>(H::NONE), "sp_t0003", AnimalType::HAMSTER},
        {static_cast<int>(H::NONE), "", AnimalType::none},
        {static_cast<int>(H::GOLDEN), "", AnimalType::HAMSTER},
        {static_cast<int>(H::BANDED), "ham_jungarian-a", AnimalType::HAMSTER},  // the skin only counts for NONE
        {static_cast<int>(H::DJAN_NORMAL), "sp_t0001", AnimalType::JUNGARIAN},
        {static_cast<int>(H::DJAN_CHARA), "", AnimalType::JUNGARIAN},
        {-1, "sp_t0001", AnimalType::none},
        {17, "", AnimalType::none},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(HAMSTERTYPE_DATA::GetAnimalType(static_cast<H>(c.type), c.skin), c.expected) << c.type << c.skin;
        EXPECT_EQ(HamsterTypeUtil::GetAnimalType(static_cast<H>(c.type), c.skin), c.expected) << c.type << c.skin;
    }
}

class HAMSTERTYPE_DATANames : public TestWorld {
protected:
    void SetUp() override {
        TestWorld::SetUp();
        // The lists must exist before the test reads texts from them. Fixing the language keeps
        // the names compared below in one language.
        TP::CreateList();
        TP::Lang(Lang::ENG);
    }
};

TEST_F(HAMSTERTYPE_DATANames, LocalizedNameWithSkin) {
    const std::string mix = TP::Get(TID::ham_mix);
    // If both texts were equal, the checks below could not tell a found skin name from the
    // fallback.
    ASSERT_NE(mix, TP::Get(TID::item_hamster_sp_t0005));
    // The skin is the part of the text identifier after "item_hamster_". Passing the full
    // identifier, as done further down, is not recognised and falls back to the mixed name, like
    // an unknown skin.
    EXPECT_EQ(HAMSTERTYPE_DATA::GET_LOCALIZED_NAME(H::NONE, "sp_t0005"), TP::Get(TID::item_hamster_sp_t0005));
    EXPECT_EQ(HAMSTERTYPE_DATA::GET_LOCALIZED_NAME(H::NONE, "sp_t0001"), TP::Get(TID::item_hamster_sp_t0001));
    EXPECT_EQ(HAMSTERTYPE_DATA::GET_LOCALIZED_NAME(H::NONE, "sp_t0008"), TP::Get(TID::item_hamster_sp_t0008));
    EXPECT_EQ(HAMSTERTYPE_DATA::GET_LOCALIZED_NAME(H::NONE, "unknown_skin"), mix);
    EXPECT_EQ(HAMSTERTYPE_DATA::GET_LOCALIZED_NAME(H::NONE, "item_hamster_sp_t0005"), mix);
    // With a real breed the skin is ignored, so the breed's own name comes back.
    EXPECT_EQ(HAMSTERTYPE_DATA::GET_LOCALIZED_NAME(H::GOLDEN, "sp_t0005"), TP::Get(TID::ham_golden));
    EXPECT_EQ(HamsterTypeUtil::GET_LOCALIZED_NAME(H::DJAN_BLUE), TP::Get(TID::djan_blue));
    EXPECT_EQ(HAMSTERTYPE_DATA::GET_LOCALIZED_NAME(H::NONE), mix);
    EXPECT_EQ(HAMSTERTYPE_DATA::GET_LOCALIZED_NAME(static_cast<H>(40)), mix);
}
