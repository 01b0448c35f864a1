#include <gtest/gtest.h>

#include <memory>

#include "model/G.h"
#include "model/PP.h"
#include "model/PPList.h"
#include "model/PlayerPrefsUtil.h"
#include "model/SettingsSaves.h"

class PPListExchange : public ::testing::Test {
protected:
    void SetUp() override {
        PP::current = &m_pp;
        m_pp.set_animal_type(AnimalType::HAMSTER);
        m_pp.set_name("Mochi");
        G::set_play_mode(PlayMode::PLAY);
    }
    void TearDown() override {
        PP::current = nullptr;
        G::pplist.reset();
        PlayerPrefsUtil::ResetTable();
    }
    PP m_pp;
};

TEST_F(PPListExchange, GetItemByAnimalType) {
    EXPECT_EQ(PPList::GetItem(AnimalType::HAMSTER), nullptr);  // no list
    auto golden = std::make_shared<PPList::Item>();
    G::pplist.emplace(std::vector<std::shared_ptr<PPList::Item>>{golden, nullptr});
    EXPECT_EQ(PPList::GetItem(AnimalType::HAMSTER), golden);
    EXPECT_EQ(PPList::GetItem(AnimalType::JUNGARIAN), nullptr);
    EXPECT_EQ(PPList::GetItem(AnimalType::none), nullptr);
    EXPECT_EQ(PPList::GetItem(static_cast<AnimalType>(7)), nullptr);
    G::pplist.emplace(1, golden);
    EXPECT_EQ(PPList::GetItem(AnimalType::JUNGARIAN), nullptr);  // no such entry
}

TEST_F(PPListExchange, NoneOrTheLiveTypeChangesNothingButSaves) {
    const int saves = PlayerPrefsUtil::saveCount();
    for (AnimalType t : {AnimalType::none, AnimalType::HAMSTER, static_cast<AnimalType>(9)}) {
        EXPECT_FALSE(PPList::ExchangePP(t));
    }
    EXPECT_EQ(PlayerPrefsUtil::saveCount(), saves + 3);
    EXPECT_FALSE(G::pplist.has_value());
    EXPECT_EQ(m_pp.name(), "Mochi");
}

TEST_F(PPListExchange, ChangingToANewTypeStoresTheLiveOneAndStartsAfresh) {
    EXPECT_TRUE(PPList::ExchangePP(AnimalType::JUNGARIAN));
    ASSERT_TRUE(G::pplist.has_value());
    ASSERT_EQ(G::pplist->size(), 2u);
    const auto golden = PPList::GetItem(AnimalType::HAMSTER);
    ASSERT_TRUE(golden);
    EXPECT_EQ(golden->animalType, AnimalType::HAMSTER);
    EXPECT_EQ(golden->playMode, PlayMode::PLAY);
    EXPECT_EQ(golden->name, "Mochi");
    EXPECT_EQ(m_pp.animal_type(), AnimalType::JUNGARIAN);
    EXPECT_EQ(G::play_mode(), PlayMode::TUTORIAL);
    EXPECT_EQ(m_pp.name(), "-none-");
}

TEST_F(PPListExchange, ATypeStillInItsTutorialIsStartedAfresh) {
    auto djan = std::make_shared<PPList::Item>();
    djan->animalType = AnimalType::JUNGARIAN;
    djan->name = "Kinako";  // playMode TUTORIAL
    G::pplist.emplace(std::vector<std::shared_ptr<PPList::Item>>{nullptr, djan});
    EXPECT_TRUE(PPList::ExchangePP(AnimalType::JUNGARIAN));
    EXPECT_EQ(m_pp.name(), "-none-");
}

TEST_F(PPListExchange, AMalformedListStopsTheExchange) {
    G::pplist.emplace(3);
    EXPECT_FALSE(PPList::ExchangePP(AnimalType::JUNGARIAN));
    EXPECT_EQ(m_pp.animal_type(), AnimalType::HAMSTER);
    EXPECT_EQ(m_pp.name(), "Mochi");
}

TEST_F(PPListExchange, ALiveTypeWithoutARecordStopsTheExchange) {
    m_pp.set_animal_type(AnimalType::none);
    EXPECT_FALSE(PPList::ExchangePP(AnimalType::JUNGARIAN));
    EXPECT_EQ(m_pp.animal_type(), AnimalType::none);
    EXPECT_EQ(m_pp.name(), "Mochi");
    // The list was made on the way, and stays empty.
    ASSERT_TRUE(G::pplist.has_value());
    EXPECT_EQ(PPList::GetItem(AnimalType::HAMSTER), nullptr);
}

TEST_F(PPListExchange, RecordsRoundTripThroughTheKeyTable) {
    auto golden = std::make_shared<PPList::Item>();
    golden->playMode = PlayMode::PLAY;
    golden->name = "Mochi";
    golden->ham_type = HAMSTERTYPE::NONE;
    golden->ham_skin = "sp_t0004";
    G::pplist.emplace(std::vector<std::shared_ptr<PPList::Item>>{golden, nullptr});
    PPList::CreateSaveData();
    EXPECT_EQ(SettingsSaves::PPLIST_1().value_or(""), "");
    G::pplist.reset();

    PPList::LoadSaveData();
    ASSERT_TRUE(G::pplist.has_value());
    const auto read = PPList::GetItem(AnimalType::HAMSTER);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->animalType, AnimalType::HAMSTER);
    EXPECT_EQ(read->playMode, PlayMode::PLAY);
    EXPECT_EQ(read->name, "Mochi");
    EXPECT_EQ(read->ham_type, HAMSTERTYPE::NONE);
    EXPECT_EQ(read->ham_skin, "sp_t0004");
    EXPECT_EQ(PPList::GetItem(AnimalType::JUNGARIAN), nullptr);
}

TEST_F(PPListExchange, MissingAndUnknownFieldsReadAsTheirDefaults) {
    EXPECT_EQ(PPList::makeItem(""), nullptr);
    const auto item = PPList::makeItem("playMode=PLAYING\nham_type=DJAN_BLUE\nanimalType=JUNGARIAN\n");
    ASSERT_TRUE(item);
    EXPECT_EQ(item->playMode, PlayMode::TUTORIAL);
    EXPECT_EQ(item->ham_type, HAMSTERTYPE::DJAN_BLUE);
    EXPECT_EQ(item->animalType, AnimalType::JUNGARIAN);
    EXPECT_EQ(item->name, "none");
    EXPECT_EQ(item->ham_skin, "");
}

TEST_F(PPListExchange, ChangingBackRestoresTheStoredHamster) {
    ASSERT_TRUE(PPList::ExchangePP(AnimalType::JUNGARIAN));
    m_pp.set_name("Kinako");
    G::set_play_mode(PlayMode::PLAY);
    ASSERT_TRUE(PPList::ExchangePP(AnimalType::HAMSTER));
    EXPECT_EQ(m_pp.animal_type(), AnimalType::HAMSTER);
    EXPECT_EQ(m_pp.name(), "Mochi");
    EXPECT_EQ(G::play_mode(), PlayMode::PLAY);
    // Both records reached the key table.
    G::pplist.reset();
    PPList::LoadSaveData();
    ASSERT_TRUE(PPList::GetItem(AnimalType::JUNGARIAN));
    EXPECT_EQ(PPList::GetItem(AnimalType::JUNGARIAN)->name, "Kinako");
}
