/*
 * Checks how switching between the golden and the djungarian hamster exchanges the live record
 * PP::current with the one kept in G::pplist. Each test starts with a golden hamster in play, may
 * store a djungarian record, then calls switchTo or Reverse and looks at both sides. The covered
 * cases are a switch to the same type, a round trip, a breed that does not fit its type, a type
 * with no record, and a list that is not a list of records.
 */
#include <gtest/gtest.h>

#include <memory>

#include "data/AnimalTypeUtil.h"
#include "data/HAMSTERTYPE.h"
#include "model/G.h"
#include "model/PP.h"
#include "model/PPList.h"
#include "model/PlayerPrefsUtil.h"

// A golden hamster in play, with its own breed and skin.
class AnimalTypeUtilSwitch : public ::testing::Test {
protected:
    // The switch works on the record PP::current points to, so it must point to m_pp before any
    // test body runs.
    void SetUp() override {
        PP::current = &m_pp;
        m_pp.set_animal_type(AnimalType::HAMSTER);
        m_pp.set_name("Mochi");
        m_pp.set_ham_type(HAMSTERTYPE::PANDA);
        m_pp.set_ham_skin("");
        G::set_play_mode(PlayMode::PLAY);
    }
    // The pointer, the list and the key store outlive the fixture, so they are cleared here;
    // otherwise PP::current would dangle and the next test would see old records.
    void TearDown() override {
        PP::current = nullptr;
        G::pplist.reset();
        PlayerPrefsUtil::ResetTable();
    }
    // Stores a djungarian in play with the given breed and skin.
    void StoreDjungarian(HAMSTERTYPE type, const std::string& skin) {
        auto item = std::make_shared<PPList::Item>();
        item->animalType = AnimalType::JUNGARIAN;
        item->playMode = PlayMode::PLAY;
        item->name = "Kinako";
        item->ham_type = type;
        item->ham_skin = skin;
        // The null entry leaves the golden hamster without a record, so one found after a switch
        // was put there by the switch.
        G::pplist.emplace(std::vector<std::shared_ptr<PPList::Item>>{nullptr, item});
    }
    PP m_pp;
};

TEST_F(AnimalTypeUtilSwitch, SwitchingToTheLiveTypeChangesNothing) {
    EXPECT_FALSE(AnimalTypeUtil::switchTo(AnimalType::HAMSTER));
    EXPECT_EQ(m_pp.animal_type(), AnimalType::HAMSTER);
    EXPECT_EQ(m_pp.name(), "Mochi");
    EXPECT_EQ(m_pp.ham_type(), HAMSTERTYPE::PANDA);
    // Not even a record list is created when the type is already the live one.
    EXPECT_FALSE(G::pplist.has_value());
}

TEST_F(AnimalTypeUtilSwitch, SwitchRestoresTheOtherTypeAndKeepsAFittingBreed) {
    StoreDjungarian(HAMSTERTYPE::DJAN_BLUE, "");
    EXPECT_TRUE(AnimalTypeUtil::switchTo(AnimalType::JUNGARIAN));
    EXPECT_EQ(m_pp.animal_type(), AnimalType::JUNGARIAN);
    EXPECT_EQ(m_pp.name(), "Kinako");
    EXPECT_EQ(m_pp.ham_type(), HAMSTERTYPE::DJAN_BLUE);
    // The golden hamster waits in its record.
    const auto golden = PPList::GetItem(AnimalType::HAMSTER);
    ASSERT_TRUE(golden);
    EXPECT_EQ(golden->name, "Mochi");
    EXPECT_EQ(golden->ham_type, HAMSTERTYPE::PANDA);
    EXPECT_EQ(golden->playMode, PlayMode::PLAY);
    EXPECT_EQ(AnimalTypeUtil::GetAnimalTypePlayMode(AnimalType::HAMSTER), PlayMode::PLAY);

    // Reverse takes no type: from the djungarian it leads back to the golden hamster, restored
    // from the record checked above.
    EXPECT_TRUE(AnimalTypeUtil::Reverse());
    EXPECT_EQ(m_pp.animal_type(), AnimalType::HAMSTER);
    EXPECT_EQ(m_pp.name(), "Mochi");
    EXPECT_EQ(m_pp.ham_type(), HAMSTERTYPE::PANDA);
}

TEST_F(AnimalTypeUtilSwitch, AWrongBreedIsRepairedAfterTheExchange) {
    // A djungarian record that holds a golden colour.
    StoreDjungarian(HAMSTERTYPE::KINKUMA, "");
    EXPECT_TRUE(AnimalTypeUtil::switchTo(AnimalType::JUNGARIAN));
    EXPECT_EQ(m_pp.ham_type(), HAMSTERTYPE::DJAN_NORMAL);

    // Back to the golden hamster, whose record now holds a djungarian skin.
    PPList::GetItem(AnimalType::HAMSTER)->ham_type = HAMSTERTYPE::NONE;
    // The item from GetItem is the stored one, so this edit is what the next switch reads. Breed
    // NONE with a djungarian skin must come back as GOLDEN.
    PPList::GetItem(AnimalType::HAMSTER)->ham_skin = "ham_jungarian-b";
    EXPECT_TRUE(AnimalTypeUtil::Reverse());
    EXPECT_EQ(m_pp.animal_type(), AnimalType::HAMSTER);
    EXPECT_EQ(m_pp.ham_type(), HAMSTERTYPE::GOLDEN);
}

TEST_F(AnimalTypeUtilSwitch, ANewTypeStartsInTheTutorialWithARepairedBreed) {
    // No djungarian yet: it starts afresh, and the golden colour of the live record is repaired.
    EXPECT_TRUE(AnimalTypeUtil::Reverse());
    EXPECT_EQ(m_pp.animal_type(), AnimalType::JUNGARIAN);
    EXPECT_EQ(G::play_mode(), PlayMode::TUTORIAL);
    // A fresh record carries this placeholder name, so "Mochi" has not leaked into the new type.
    EXPECT_EQ(m_pp.name(), "-none-");
    EXPECT_EQ(m_pp.ham_type(), HAMSTERTYPE::DJAN_NORMAL);
    EXPECT_EQ(AnimalTypeUtil::GetAnimalTypePlayMode(AnimalType::JUNGARIAN), PlayMode::TUTORIAL);
}

TEST_F(AnimalTypeUtilSwitch, AMalformedRecordListStopsTheSwitch) {
    // A number is no list of records. The switch has to refuse before it touches the live record,
    // so type and name stay as they were.
    G::pplist.emplace(3);
    EXPECT_FALSE(AnimalTypeUtil::switchTo(AnimalType::JUNGARIAN));
    EXPECT_EQ(m_pp.animal_type(), AnimalType::HAMSTER);
    EXPECT_EQ(m_pp.name(), "Mochi");
}
