/*
 * Checks how a father's and a mother's colour select a coat texture, and the random coat that
 * replaces the lookup when a parent is unusable. The fixture makes its own PP current with the
 * Jungarian type, because GetSkin yields no coat under the HAMSTER type. It also collects error
 * log messages, so a test can tell a silent fallback from a reported one.
 */
#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/Log.h"
#include "model/JungSkinTable.h"
#include "model/PP.h"
#include "model/PlayerPrefsUtil.h"
#include "tests/support/TestWorld.h"

namespace {

using H = HAMSTERTYPE;

class JungSkins : public TestWorld {
protected:
    void SetUp() override {
        TestWorld::SetUp();
        PlayerPrefsUtil::ResetTable();
        PP::current = &pp;
        pp.set_animal_type(AnimalType::JUNGARIAN);
        m_sub = engine().log().Subscribe([this](const std::string& m, const std::string&, engine::LogType t) {
            if (t == engine::LogType::Error) errors.push_back(m);
        });
    }
    void TearDown() override {
        // The subscribed lambda captures this fixture and PP::current points at its member, so
        // both links are cut before the fixture goes away.
        engine().log().Unsubscribe(m_sub);
        PP::current = nullptr;
        PlayerPrefsUtil::ResetTable();
        TestWorld::TearDown();
    }
    // The prefix takes 14 characters, which puts the row letter at index 14, the digit at 15 and
    // the suffix at 16.
    static bool IsTableTexture(const std::string& s) {
        return s.size() == std::string("ham_jungarian-a1_diffuse").size() && s.rfind("ham_jungarian-", 0) == 0 &&
               s.find("_diffuse") == 16 && s[14] >= 'a' && s[14] <= 'h' && s[15] >= '1' && s[15] <= '8';
    }

    PP pp;
    std::vector<std::string> errors;
    int m_sub = 0;
};

}  // namespace

TEST_F(JungSkins, TheFatherIsTheRowAndTheMotherTheColumn) {
    struct Case {
        H father, mother;
        const char* texture;
    };
    // Swapping the parents changes the coat: CHARA with NORMAL gives h2, NORMAL with CHARA gives
    // a8. The digit is not the column number, since b1 stands in column b.
    const std::vector<Case> cases = {
        {H::DJAN_NORMAL, H::DJAN_NORMAL, "ham_jungarian-a1_diffuse"},
        {H::DJAN_CHARA, H::DJAN_NORMAL, "ham_jungarian-h2_diffuse"},
        {H::DJAN_WHITE, H::DJAN_NORMAL, "ham_jungarian-b2_diffuse"},
        {H::DJAN_WHITE, H::DJAN_WHITE, "ham_jungarian-b1_diffuse"},
        {H::DJAN_BLUE, H::DJAN_NORMAL, "ham_jungarian-c2_diffuse"},
        {H::DJAN_NORMAL, H::DJAN_CHARA, "ham_jungarian-a8_diffuse"},
        {H::DJAN_CHOCO, H::DJAN_CHARA, "ham_jungarian-g8_diffuse"},
        {H::DJAN_CHARA, H::DJAN_CHARA, "ham_jungarian-h1_diffuse"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.texture);
        EXPECT_EQ(JungSkinTable::GetSkin(c.father, c.mother), std::optional<std::string>(c.texture));
    }
    EXPECT_TRUE(errors.empty());
}

TEST_F(JungSkins, EveryRowHoldsEachCodeOfItsLetterOnceWithDigitOneOnTheDiagonal) {
    for (int r = 0; r < JungSkinTable::kColours; ++r) {
        std::set<std::string> row;
        for (int c = 0; c < JungSkinTable::kColours; ++c) {
            const std::string& code = JungSkinTable::CodeOf(r, c);
            ASSERT_EQ(code.size(), 2u);
            EXPECT_EQ(code[0], 'a' + r);
            row.insert(code);
        }
        // The set drops duplicates, so eight entries mean that no code repeats within the row.
        EXPECT_EQ(row.size(), 8u) << r;
        EXPECT_EQ(JungSkinTable::CodeOf(r, r)[1], '1') << r;
    }
}

TEST_F(JungSkins, AnUnknownParentGivesARandomCoatAndOnlyAForeignBreedAnError) {
    struct Case {
        H father, mother;
        bool error;
    };
    // A NONE parent falls back quietly; GOLDEN, BANDED and the out-of-table value 40 fall back too
    // but log one error.
    const std::vector<Case> cases = {
        {H::NONE, H::DJAN_WHITE, false}, {H::DJAN_BLUE, H::NONE, false},           {H::GOLDEN, H::DJAN_WHITE, true},
        {H::DJAN_BLUE, H::BANDED, true}, {static_cast<H>(40), H::DJAN_BLUE, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.father));
        errors.clear();
        const auto skin = JungSkinTable::GetSkin(c.father, c.mother);
        ASSERT_TRUE(skin);
        EXPECT_TRUE(IsTableTexture(*skin)) << *skin;
        EXPECT_EQ(errors,
                  c.error ? std::vector<std::string>{JungSkinTable::kNotDjungarianError} : std::vector<std::string>{});
    }
}

TEST_F(JungSkins, WhileGoldenHamstersAreRaisedThereIsNoCoat) {
    pp.set_animal_type(AnimalType::HAMSTER);
    EXPECT_EQ(JungSkinTable::GetSkin(H::DJAN_NORMAL, H::DJAN_NORMAL), std::nullopt);
    // A GOLDEN father logs an error under the Jungarian type but not here, so the animal type
    // decides before the parents are looked at.
    EXPECT_EQ(JungSkinTable::GetSkin(H::GOLDEN, H::NONE), std::nullopt);
    EXPECT_TRUE(errors.empty());
}

TEST_F(JungSkins, RandomCoatsReachEveryEntry) {
    std::set<std::string> seen;
    // The table has 8 x 8 = 64 entries. With even draws about 300 would reach them all on average,
    // so 4000 leaves ample room.
    for (int i = 0; i < 4000 && seen.size() < 64; ++i) {
        const std::string s = JungSkinTable::GetSkinRandomly();
        ASSERT_TRUE(IsTableTexture(s)) << s;
        seen.insert(s);
    }
    EXPECT_EQ(seen.size(), 64u);
}
