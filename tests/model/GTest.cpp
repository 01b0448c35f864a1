/*
 * Checks the hub calls that work on stored settings, the current record, the message lists, the
 * screen stack and the log switch. Each test starts on an emptied key table with the fixture's
 * record installed as PP::current, so a value set through the record, the settings or the hub can
 * be read back through another of them. The table, the clock override and the message lists are
 * static state, so TearDown puts them back for the next test.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "data/TP.h"
#include "engine/Engine.h"
#include "engine/PreferenceStore.h"
#include "model/G.h"
#include "model/PP.h"
#include "model/PlayerPrefsUtil.h"
#include "model/SettingsSaves.h"
#include "tests/support/TestWorld.h"

class GTest : public TestWorld {
protected:
    void SetUp() override {
        TestWorld::SetUp();
        PlayerPrefsUtil::ResetTable();
        PP::current = &m_pp;
    }
    void TearDown() override {
        // The static pointer is cleared while m_pp still exists; left set, it would dangle once
        // the fixture is destroyed.
        PP::current = nullptr;
        TP::jsonList.clear();
        TP::messageList.reset();
        TP::lang = Lang::JP;
        DateTime::SetNowOverride(std::nullopt);
        PlayerPrefsUtil::ResetTable();
        TestWorld::TearDown();
    }
    PP m_pp;
};

TEST_F(GTest, CageDefaultsToAAndGivesItsItem) {
    EXPECT_EQ(G::cage_id(), CageID::a);
    EXPECT_EQ(G::cage_item_id(), GAD::ITID::item_cage_default);
    // A stored name that matches no cage falls back to a, just as a missing one does.
    SettingsSaves::set_CAGENAME(std::string("zz"));
    EXPECT_EQ(G::cage_id(), CageID::a);
    G::set_cage_id(CageID::c);
    EXPECT_EQ(SettingsSaves::CAGENAME(), std::optional<std::string>("c"));
    EXPECT_EQ(G::cage_item_id(), GAD::ITID::item_cage_sweet);
}

TEST_F(GTest, HamsterItemIdByBreed) {
    struct Case {
        int breed;
        GAD::ITID item;
    } const cases[] = {
        {0, GAD::ITID::item_hamster_golden},  {7, GAD::ITID::item_hamster_banded}, {8, GAD::ITID::none},
        {9, GAD::ITID::item_djan_normal},     {16, GAD::ITID::item_djan_chara},    {17, GAD::ITID::none},
        {-1, GAD::ITID::none},
    };
    // The rows take both ends of two runs of breed numbers, 0 to 7 and 9 to 16; the gap at 8 and
    // the numbers outside, 17 and -1, give none.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.breed);
        EXPECT_EQ(G::hamster_item_id(static_cast<HAMSTERTYPE>(c.breed)), c.item);
    }
    m_pp.set_ham_type(HAMSTERTYPE::PANDA);
    EXPECT_EQ(G::hamster_item_id(), GAD::ITID::item_hamster_panda);
    EXPECT_EQ(G::hamster_type(), HAMSTERTYPE::PANDA);
}

TEST_F(GTest, MakesureHamtypeSkinResetsABreedOfTheOtherAnimalType) {
    struct Case {
        AnimalType raised;
        HAMSTERTYPE in;
        bool changed;
        HAMSTERTYPE out;
    } const cases[] = {
        {AnimalType::HAMSTER, HAMSTERTYPE::PANDA, false, HAMSTERTYPE::PANDA},
        {AnimalType::HAMSTER, HAMSTERTYPE::DJAN_BLUE, true, HAMSTERTYPE::GOLDEN},
        {AnimalType::JUNGARIAN, HAMSTERTYPE::MINK, true, HAMSTERTYPE::DJAN_NORMAL},
        {AnimalType::JUNGARIAN, HAMSTERTYPE::DJAN_WHITE, false, HAMSTERTYPE::DJAN_WHITE},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.in));
        m_pp.set_animal_type(c.raised);
        HAMSTERTYPE t{};
        std::string skin;
        // The outputs are written even when the result is false: PANDA under HAMSTER reports no
        // change, yet t must hold PANDA.
        EXPECT_EQ(G::makesure_hamtype_skin(c.in, "", t, skin), c.changed);
        EXPECT_EQ(t, c.out);
        EXPECT_TRUE(skin.empty());
    }
}

TEST_F(GTest, ForceLogNeedsTheNameAndTheDebugSwitch) {
    auto& log = engine().log();
    std::vector<std::string> lines;
    log.Subscribe([&](const std::string& m, const std::string&, engine::LogType) { lines.push_back(m); });
    struct Case {
        const char* name;
        bool dbg;
        bool on;
    } const cases[] = {{"kvLog207", true, true}, {"kvLog207", false, false}, {"Mochi", true, false}, {"", true, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.name) + (c.dbg ? " dbg" : ""));
        // Switched on again for each row, because the row before may have turned it off. One line
        // is expected either way, so turning the log off must not swallow its own announcement.
        log.SetEnabled(true);
        m_pp.set_name(c.name);
        G::bDbg = c.dbg;
        lines.clear();
        G::force_log();
        EXPECT_EQ(log.enabled(), c.on);
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_EQ(lines[0], c.on ? "vvv=Enabled Log" : "vvv=Disabled Log");
    }
}

TEST_F(GTest, LanguageSetterSwitchesTheMessageListBeforeStoring) {
    G::set_language(Lang::ENG);  // no lists yet: only stored
    EXPECT_EQ(G::language(), Lang::ENG);
    // Only the first list exists: switching to ENG fails and must leave the setting as it was.
    TP::jsonList = {std::make_shared<const TP::MessageList>()};
    G::set_language(Lang::JP);
    EXPECT_EQ(TP::lang, Lang::JP);
    EXPECT_EQ(G::language(), Lang::JP);
    // One list serves JP but not K, so the switch throws before anything is stored.
    EXPECT_THROW(G::set_language(Lang::K), std::out_of_range);
    EXPECT_EQ(G::language(), Lang::JP);
}

TEST_F(GTest, ScreenStack) {
    EXPECT_FALSE(G::current_ui().has_value());
    G::current_ui_pop();
    EXPECT_TRUE(G::current_ui_list().empty());
    G::current_ui_push("UIHome");
    G::current_ui_push("UIShop");
    EXPECT_EQ(G::current_ui(), std::optional<std::string>("UIShop"));
    G::current_ui_clrset("UITitle");
    EXPECT_EQ(G::current_ui_list(), std::vector<std::string>{"UITitle"});
}

TEST_F(GTest, AdvertisementLimitAndPetHotelLogin) {
    const DateTime now(2020, 5, 5, 10, 0, 0, DateTimeKind::Utc);
    // The clock is held at 10:00, so a limit of 11:00 is still running and one of 09:00 has
    // expired.
    DateTime::SetNowOverride(now);
    SettingsSaves::set_ADVERTIZEMENTLIMIT(now.AddHours(1));
    EXPECT_FALSE(G::bAdvertisementLimitExpired());
    SettingsSaves::set_ADVERTIZEMENTLIMIT(now.AddHours(-1));
    EXPECT_TRUE(G::bAdvertisementLimitExpired());

    G::set_m_login_id("abc");
    // An empty id clears the current login, but the saved key keeps the last non-empty one, abc.
    G::set_m_login_id("");
    EXPECT_EQ(G::m_login_id(), "");
    EXPECT_EQ(engine().prefs().GetString("PETHOTELLOGINSAVED"), "abc");
}

TEST_F(GTest, TheHubHoldsOneRecordFromTheStartAndAnEmptyFriendList) {
    // Without a current record the hub hands out its own. That one reads the same key table as the
    // settings, so the 250 coins stored there show through it.
    PP::current = nullptr;
    PP* const record = G::pp();
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(G::pp(), record);
    SettingsSaves::set_COIN(250);
    EXPECT_EQ(record->coin(), 250);
    ASSERT_TRUE(G::friend_list.has_value());
    EXPECT_TRUE(G::friend_list->empty());
    EXPECT_EQ(G::friend_list_max, 10);
}
