// The typed properties over the key table: stored forms, defaults and the properties' own rules.
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "engine/LocalPushPlugin.h"
#include "engine/PreferenceStore.h"
#include "model/DeviceLanguage.h"
#include "model/PlayerPrefsUtil.h"
#include "model/SettingsSaves.h"
#include "services/LocalPushApp.h"
#include "tests/support/TestWorld.h"
#include "util/DateTime.h"

namespace {

using P = PlayerPrefsUtil;
using S = SettingsSaves;

// Starts each test on a reset key table and a fixed device language, so a default read in one test
// can't come from a value another test stored or from the machine the tests run on.
class SettingsSavesTest : public TestWorld {
protected:
    void SetUp() override {
        TestWorld::SetUp();
        P::ResetTable();
        DeviceLanguage::SetOverride(DeviceLanguage::Kind::Other);
    }
    // The language and clock overrides are set through static calls and would otherwise carry over
    // into later tests, so both are lifted here. The base class is torn down last, mirroring
    // SetUp.
    void TearDown() override {
        DeviceLanguage::SetOverride(std::nullopt);
        DateTime::SetNowOverride(std::nullopt);
        P::ResetTable();
        TestWorld::TearDown();
    }
    // Reads the raw text behind a property, so a test can check the stored form apart from what
    // the getter makes of it. The marker "<absent>" keeps a missing entry distinct from an entry
    // holding an empty string.
    static std::string Stored(const char* key) { return P::GetString(key).value_or("<absent>"); }
};

// 36 characters: lower-case hexadecimal digits in groups of 8-4-4-4-12 joined by "-".
bool IsGuidText(const std::string& s) {
    if (s.size() != 36) return false;
    for (size_t i = 0; i < s.size(); ++i) {
        const bool dash = i == 8 || i == 13 || i == 18 || i == 23;
        // Checks both directions at once: a missing "-" at index 8, 13, 18 or 23 fails, and so
        // does a "-" anywhere else.
        if (dash != (s[i] == '-')) return false;
        if (!dash && !((s[i] >= '0' && s[i] <= '9') || (s[i] >= 'a' && s[i] <= 'f'))) return false;
    }
    return true;
}

}  // namespace

TEST_F(SettingsSavesTest, EnumerationsReadTheirDefaultWhenAbsentAndZeroForAnUnknownNumber) {
    // Getters are wrapped as plain functions returning int so that properties of different
    // enumeration types fit in one table.
    struct Case {
        const char* key;
        int (*read)();
        int absent;
    };
    const Case cases[] = {
        {S::VOLUME_KEY, [] { return static_cast<int>(S::VOLUME()); }, static_cast<int>(Volume::v2)},
        {S::GRAPHICQUALITY_KEY, [] { return static_cast<int>(S::GRAPHICQUALITY()); },
         static_cast<int>(GraphicQuality::q3)},
        {S::PLAYMODE_KEY, [] { return static_cast<int>(S::PLAYMODE()); }, static_cast<int>(PlayMode::TUTORIAL)},
        {S::CAMERA_MODE_KEY, [] { return static_cast<int>(S::CAMERA_MODE()); },
         static_cast<int>(Camera2Mode::FREECAM)},
        {S::TUTORIAL_PROGRESS_KEY, [] { return static_cast<int>(S::TUTORIAL_PROGRESS()); }, 0},
        {S::SEX_KEY, [] { return static_cast<int>(S::SEX()); }, static_cast<int>(Sex::none)},
        {S::HAMTYPE_KEY, [] { return static_cast<int>(S::HAMTYPE()); }, static_cast<int>(HAMSTERTYPE::GOLDEN)},
        {S::FOOD_KEY, [] { return static_cast<int>(S::FOOD()); }, 0},
        {S::CUR_KOHAM_FORM_KEY, [] { return static_cast<int>(S::CUR_KOHAM_FORM()); }, 0},
    };
    for (const Case& c : cases) {
        P::ResetTable();
        EXPECT_EQ(c.read(), c.absent) << c.key;
        // 99 is outside these enumerations. An entry that exists but can't be matched reads 0, not
        // the absent default: the volume reads v2 with no entry but 0 here.
        P::SetString(c.key, "99");
        EXPECT_EQ(c.read(), 0) << c.key;
    }
    P::SetInt(S::VOLUME_KEY, 7);
    EXPECT_EQ(S::VOLUME(), Volume::v0);
    S::set_VOLUME(Volume::v3);
    EXPECT_EQ(Stored(S::VOLUME_KEY), "3");
    S::set_HAMTYPE(HAMSTERTYPE::DJAN_CHARA);
    // The enumerator's number is stored as decimal text, so renumbering HAMSTERTYPE would change
    // the meaning of existing saves.
    EXPECT_EQ(Stored(S::HAMTYPE_KEY), "16");
}

TEST_F(SettingsSavesTest, AnimalTypeIsStoredByItsExactName) {
    EXPECT_EQ(S::animalType(), AnimalType::HAMSTER);
    S::set_animalType(AnimalType::JUNGARIAN);
    EXPECT_EQ(Stored(S::animalType_KEY), "JUNGARIAN");
    EXPECT_EQ(S::animalType(), AnimalType::JUNGARIAN);
    // A number, the wrong letter case and an empty text all fall back to HAMSTER, the same as an
    // absent entry. "none" is itself an enumerator's name, so it is matched and does not fall
    // back.
    for (const char* text : {"2", "jungarian", "", "none"}) {
        P::SetString(S::animalType_KEY, text);
        EXPECT_EQ(S::animalType(), text == std::string("none") ? AnimalType::none : AnimalType::HAMSTER) << text;
    }
}

// Follows the best value through 50, 50, 10, 10: the first write raises it, 20 leaves it alone,
// the best's own setter lowers it to 10, and -5 is below that again.
TEST_F(SettingsSavesTest, ClosenessRaisesTheBestWhichOnlyTheBestSetterLowers) {
    S::set_CLOSENESS(50);
    EXPECT_EQ(S::CLOSENESS_BEST(), 50);
    S::set_CLOSENESS(20);
    EXPECT_EQ(S::CLOSENESS(), 20);
    EXPECT_EQ(S::CLOSENESS_BEST(), 50);
    S::SET_CLOSENESS_BSET(10);
    EXPECT_EQ(S::CLOSENESS_BEST(), 10);
    S::set_CLOSENESS(-5);
    EXPECT_EQ(S::CLOSENESS_BEST(), 10);
}

TEST_F(SettingsSavesTest, TheNewArrivalGroupOnlyRises) {
    EXPECT_EQ(S::LATEST_NEW_ARRIVAL_EVENT_GROUP(), GAD::RGroup::none);
    S::set_LATEST_NEW_ARRIVAL_EVENT_GROUP(GAD::RGroup::group_03);
    // group_01 is below the stored group_03, so this write must have no effect; group_05 further
    // down shows that a higher group still gets through.
    S::set_LATEST_NEW_ARRIVAL_EVENT_GROUP(GAD::RGroup::group_01);
    EXPECT_EQ(S::LATEST_NEW_ARRIVAL_EVENT_GROUP(), GAD::RGroup::group_03);
    S::set_LATEST_NEW_ARRIVAL_EVENT_GROUP(GAD::RGroup::group_05);
    EXPECT_EQ(S::LATEST_NEW_ARRIVAL_EVENT_GROUP(), GAD::RGroup::group_05);
}

TEST_F(SettingsSavesTest, SubcagePlacesReadAtLeastOne) {
    EXPECT_EQ(S::SUBCAGE_ITEMMAX(), 1);
    // Values below 1 read as 1, larger ones unchanged: -4 gives 1 and 3 gives 3. Only the result
    // of reading is checked, not the text left in the table.
    for (auto [stored, read] : std::vector<std::pair<int, int>>{{0, 1}, {-4, 1}, {1, 1}, {3, 3}}) {
        S::set_SUBCAGE_ITEMMAX(stored);
        EXPECT_EQ(S::SUBCAGE_ITEMMAX(), read) << stored;
    }
}

TEST_F(SettingsSavesTest, TheExtraCageNameIsStoredButAlwaysReadsEmpty) {
    S::set_EXTRA_CAGE_NAME("cage_x");
    EXPECT_EQ(S::EXTRA_CAGE_NAME(), "");
    // The getter can't show whether the write arrived, so the raw entry is checked instead.
    EXPECT_EQ(Stored(S::EXTRA_CAGE_NAME_KEY), "cage_x");
}

TEST_F(SettingsSavesTest, TruthValuesReadByTheirOwnRule) {
    // Absent defaults.
    EXPECT_TRUE(S::NOTIFICATION_ENABLE());
    EXPECT_TRUE(S::ANIVERSARY_ONE_YEAR());
    EXPECT_FALSE(S::CUR_ADULTCELEMONY_POSTPHONE());
    EXPECT_FALSE(S::V503APOLOGIZE());
    EXPECT_FALSE(S::R501_SKINRESTORE());
    // 2 is true only where any non-zero integer counts.
    for (const char* key : {S::NOTIFICATION_ENABLE_KEY, S::ANIVERSARY_ONE_YEAR_KEY, S::CUR_ADULTCELEMONY_POSTPHONE_KEY,
                            S::V503APOLOGIZE_KEY})
        P::SetString(key, "2");
    // With no entry this property reads true, yet a stored 2 reads false: an unexpected number is
    // not treated as absent.
    EXPECT_FALSE(S::NOTIFICATION_ENABLE());
    EXPECT_TRUE(S::ANIVERSARY_ONE_YEAR());
    EXPECT_TRUE(S::CUR_ADULTCELEMONY_POSTPHONE());
    EXPECT_FALSE(S::V503APOLOGIZE());
    S::set_R501_SKINRESTORE(true);
    EXPECT_EQ(Stored(S::R501_SKINRESTORE_KEY), "1");
}

TEST_F(SettingsSavesTest, OptionalTruthValuesUseTheirCodes) {
    struct Case {
        const char* key;
        std::optional<bool> (*read)();
        void (*write)(std::optional<bool>);
        // The codes stored for no value, false and true. They differ between properties: a stored
        // 1 means true for FUREAI_TUTO_DONE but false for the other two, so the codes can't be
        // swapped or shared.
        int empty, no, yes;
    };
    const Case cases[] = {
        {S::FUREAI_TUTO_DONE_KEY, S::FUREAI_TUTO_DONE, S::set_FUREAI_TUTO_DONE, -1, 0, 1},
        {S::TUTORIAL_ADV_CAFE_STATUS_KEY, S::TUTORIAL_ADV_CAFE_STATUS, S::set_TUTORIAL_ADV_CAFE_STATUS, 0, 1, 2},
        {S::KOHAMU_EVENT_STATUS_KEY, S::KOHAMU_EVENT_STATUS, S::set_KOHAMU_EVENT_STATUS, 0, 1, 2},
    };
    for (const Case& c : cases) {
        P::ResetTable();
        EXPECT_EQ(c.read(), std::nullopt) << c.key;
        c.write(false);
        EXPECT_EQ(Stored(c.key), std::to_string(c.no));
        EXPECT_EQ(c.read(), false);
        c.write(true);
        EXPECT_EQ(Stored(c.key), std::to_string(c.yes));
        // Clearing writes the code for "empty" and keeps the entry, unlike the text properties,
        // whose entry is removed.
        c.write(std::nullopt);
        EXPECT_EQ(Stored(c.key), std::to_string(c.empty));
        P::SetInt(c.key, 7);
        EXPECT_EQ(c.read(), std::nullopt) << "any other integer reads empty";
    }
    P::ResetTable();
    EXPECT_EQ(S::KOHAMU_EVENT_STATUS_INT(), 0);
    // The integer accessors work on the same entry with the bare code, so writing 2 makes the
    // optional form read true.
    S::set_TUTORIAL_ADV_CAFE_STATUS_INT(2);
    EXPECT_EQ(S::TUTORIAL_ADV_CAFE_STATUS(), true);
}

TEST_F(SettingsSavesTest, DatesAreStoredToWholeSecondsWithoutAZone) {
    // The 654 milliseconds are dropped on writing, which is why the value read back is compared
    // with a date that has none.
    S::set_FOODTS(DateTime(2024, 5, 1, 7, 8, 9, 654, DateTimeKind::Utc));
    EXPECT_EQ(Stored(S::FOODTS_KEY), "2024-05-01 07:08:09");
    EXPECT_EQ(S::FOODTS(), DateTime(2024, 5, 1, 7, 8, 9));
    EXPECT_EQ(S::WATERTS(), DateTime::MinValue());
    // Text that can't be parsed as a date reads the same as an absent entry, the earliest date.
    P::SetString(S::WATERTS_KEY, "no date");
    EXPECT_EQ(S::WATERTS(), DateTime::MinValue());
}

TEST_F(SettingsSavesTest, DateAndUuidAreMadeAndStoredAtTheFirstRead) {
    DateTime::SetNowOverride(DateTime(2030, 1, 2, 3, 4, 5, DateTimeKind::Utc));
    const DateTime first = S::DATE();
    EXPECT_EQ(Stored(S::DATE_KEY), "2030-01-02 03:04:05");
    // Moving the clock on by a year shows that the second read returns the stored date and doesn't
    // take the current time again.
    DateTime::SetNowOverride(DateTime(2031, 1, 1, 0, 0, 0, DateTimeKind::Utc));
    EXPECT_EQ(S::DATE(), first);

    const std::string uuid = S::UUID();
    EXPECT_TRUE(IsGuidText(uuid)) << uuid;
    EXPECT_EQ(S::UUID(), uuid);
    // An empty UUID counts as absent, so the next read makes a different one and stores it over
    // the empty text.
    S::set_UUID("");
    EXPECT_NE(S::UUID(), uuid);
    EXPECT_NE(Stored(S::UUID_KEY), "");
}

TEST_F(SettingsSavesTest, OptionalDatesStoreEmptyAsTheEarliestDate) {
    EXPECT_EQ(S::FIRST_HAMSTER_DATE(), std::nullopt);
    S::set_FIRST_HAMSTER_DATE(DateTime(2023, 2, 3, 4, 5, 6));
    EXPECT_EQ(S::FIRST_HAMSTER_DATE(), DateTime(2023, 2, 3, 4, 5, 6));
    S::set_FIRST_HAMSTER_DATE(std::nullopt);
    // The earliest date serves as the mark for "no date", so that date can't itself be kept as a
    // value: it reads back as empty.
    EXPECT_EQ(Stored(S::FIRST_HAMSTER_DATE_KEY), "0001-01-01 00:00:00");
    EXPECT_EQ(S::FIRST_HAMSTER_DATE(), std::nullopt);
}

// Unlike DATE, which stores the time of its first read, these fall back to the current time
// without writing it, so their value keeps moving with the clock until one is set.
TEST_F(SettingsSavesTest, DatesWithoutAStoredValueReadTheGameClock) {
    const DateTime now(2032, 6, 7, 8, 9, 10, DateTimeKind::Utc);
    DateTime::SetNowOverride(now);
    EXPECT_EQ(S::ADULTCELEMONY_POSTONE_DATE(), now);
    EXPECT_EQ(S::CLOUDSAVE_BACKUP_TIMESTAMP(), now);
    EXPECT_FALSE(P::HasKey(S::ADULTCELEMONY_POSTONE_DATE_KEY));  // not stored
}

TEST_F(SettingsSavesTest, SpansAndListsUseTheirStoredForms) {
    S::set_GAMETIMETIMEZONE(TimeSpan(9, 0, 0));
    // This span is stored in whole minutes: 9 hours times 60 gives 540. The cloud save spans below
    // are stored in whole seconds, with the fraction cut off and not rounded, so 90.9 becomes 90.
    EXPECT_EQ(Stored(S::GAMETIMETIMEZONE_KEY), "540");
    EXPECT_EQ(S::GAMETIMETIMEZONE(), TimeSpan(9, 0, 0));
    S::set_CLOUDSAVE_TOTALDAYS(TimeSpan::FromSeconds(90.9));
    EXPECT_EQ(Stored(S::CLOUDSAVE_TOTALDAYS_KEY), "90");
    S::set_CLOUDSAVE_KOHAMDAYS(TimeSpan::FromSeconds(5));
    S::set_CLOUDSAVE_KOHAM_CHILDDAYS(TimeSpan::FromSeconds(7));
    EXPECT_EQ(S::CLOUDSAVE_KOHAMDAYS(), TimeSpan::FromSeconds(7));  // one key: the later write wins

    EXPECT_EQ(S::TOILETSINPOS(), std::nullopt);
    S::set_TOILETSINPOS(std::vector<int>{3, 0, 12});
    EXPECT_EQ(Stored(S::TOILETSINPOS_KEY), "3,0,12");
    P::SetString(S::TOILETSINPOS_KEY, "1,x,3");
    // A part that isn't a number becomes INT_MIN in its own place, so the list keeps its length
    // and the parts after it keep their positions.
    EXPECT_EQ(S::TOILETSINPOS(), (std::vector<int>{1, INT_MIN, 3}));
    S::set_TOILETSINPOS(std::vector<int>{});
    // An empty list and an absent one can't be told apart once stored; both read as no value.
    EXPECT_EQ(S::TOILETSINPOS(), std::nullopt);
    EXPECT_EQ(S::ENDDAYS(), INT_MIN);
}

TEST_F(SettingsSavesTest, TheLanguageComesFromTheDeviceOnceAndIsKept) {
    DeviceLanguage::SetOverride(DeviceLanguage::Kind::Other);  // German, say
    EXPECT_EQ(S::LANGUAGE(), Lang::ENG);
    EXPECT_EQ(Stored(S::LANGUAGE_KEY), "1");
    // The first read has already stored English, so a later change of the device language has no
    // effect.
    DeviceLanguage::SetOverride(DeviceLanguage::Kind::Japanese);
    EXPECT_EQ(S::LANGUAGE(), Lang::ENG);

    struct Case {
        DeviceLanguage::Kind device;
        Lang lang;
        FontType font;
    };
    // Chinese with no script named falls back to English and the default font; only the simplified
    // and traditional kinds select a Chinese language and the system font.
    const Case cases[] = {
        {DeviceLanguage::Kind::Japanese, Lang::JP, FontType::Default},
        {DeviceLanguage::Kind::Korean, Lang::K, FontType::System},
        {DeviceLanguage::Kind::ChineseSimplified, Lang::SC, FontType::System},
        {DeviceLanguage::Kind::ChineseTraditional, Lang::TC, FontType::System},
        {DeviceLanguage::Kind::Chinese, Lang::ENG, FontType::Default},
    };
    for (const Case& c : cases) {
        P::ResetTable();
        DeviceLanguage::SetOverride(c.device);
        P::SetInt(S::LANGUAGE_KEY, static_cast<int>(Lang::NONE));  // a stored NONE counts as absent
        EXPECT_EQ(S::LANGUAGE(), c.lang);
        EXPECT_EQ(S::FONTTYPE(), c.font);
        EXPECT_EQ(Stored(S::FONTTYPE_KEY), std::to_string(static_cast<int>(c.font)));
    }
}

TEST_F(SettingsSavesTest, NotificationsChangeTheScheduleOnlyWhenTheValueChanges) {
    auto& plugin = engine::LocalPushPlugin::Instance();
    // Puts one notice in the plugin as a probe. If it is gone afterwards, the setter touched the
    // schedule; if it is still there, the setter did nothing.
    auto scheduleMarker = [&] { plugin.Schedule("m", "t", 60, static_cast<int>(LocalPushApp::VALUE::empty6h)); };

    scheduleMarker();
    S::set_NOTIFICATION_ENABLE(true);  // absent counts as different
    EXPECT_EQ(Stored(S::NOTIFICATION_ENABLE_KEY), "1");
    EXPECT_TRUE(plugin.scheduled().empty()) << "rescheduling starts by cancelling every notice";

    scheduleMarker();
    S::set_NOTIFICATION_ENABLE(true);
    EXPECT_EQ(plugin.scheduled().size(), 1u) << "the same value does nothing";

    // No new probe is needed: the one from the step above is still scheduled, and switching
    // notifications off must cancel it.
    S::set_NOTIFICATION_ENABLE(false);
    EXPECT_EQ(Stored(S::NOTIFICATION_ENABLE_KEY), "0");
    EXPECT_TRUE(plugin.scheduled().empty());
}

TEST_F(SettingsSavesTest, TipsLiveOutsideTheSaveTextAndSurviveAReplacedTable) {
    S::set_TIPS_ENABLE(false);
    S::set_COIN(5);
    P::Save();
    ASSERT_TRUE(P::CUR_SAVEVAL.has_value());
    EXPECT_FALSE(P::HasKey(S::TIPS_ENABLE_KEY));
    // Decodes the save text itself, because a key missing from the table in memory doesn't prove
    // that it was left out of what gets written.
    const auto saved = P::ReadSaveText(*P::SaveKey(), *P::CUR_SAVEVAL);
    ASSERT_TRUE(saved.has_value());
    EXPECT_FALSE(saved->contains(S::TIPS_ENABLE_KEY));

    // The save text was made while tips were off. Applying it after they are switched on must
    // leave them on, which shows that a replaced table doesn't carry the setting with it.
    S::set_TIPS_ENABLE(true);
    const std::string other = *P::CUR_SAVEVAL;
    EXPECT_TRUE(P::apply_to_game_from_cloud(other));
    EXPECT_TRUE(S::TIPS_ENABLE());
    S::set_TIPS_ENABLE(false);
    P::ResetTable();
    P::Load();
    // The coins come back from the saved text after the reset, while the tips setting keeps its
    // last value without being part of that text.
    EXPECT_EQ(S::COIN(), 5);
    EXPECT_FALSE(S::TIPS_ENABLE());
}

TEST_F(SettingsSavesTest, TextPropertiesSetToNoneRemoveTheirEntry) {
    S::set_NAME("Mochi");
    EXPECT_EQ(S::NAME(), "Mochi");
    S::set_NAME(std::nullopt);
    EXPECT_FALSE(P::HasKey(S::NAME_KEY));
    EXPECT_EQ(S::NAME(), std::nullopt);
}

TEST_F(SettingsSavesTest, TheTwoTemporaryIntegersLiveInThePreferenceStore) {
    EXPECT_EQ(SettingsSaves_temp::TMP_VALUE_0(), 0);
    EXPECT_EQ(SettingsSaves_temp::TMP_VALUE_1(), -1);
    SettingsSaves_temp::set_TMP_VALUE_1(4);
    // The fallback given here is 0, so a result of 4 can only come from the entry the setter
    // wrote.
    EXPECT_EQ(engine().prefs().GetInt(SettingsSaves_temp::TMP_VALUE_1_KEY, 0), 4);
    // SetUp reset the table, and it must still not exist here: using these two integers neither
    // loads nor creates it.
    EXPECT_FALSE(P::table().has_value());
}
