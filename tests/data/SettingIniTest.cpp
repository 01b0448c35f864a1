/*
 * Checks the typed getters over the INI settings: their parsing, their fallbacks for missing or
 * unreadable values, and the failures they raise. Most tests call OwnRoot, write a small file with
 * Write and query it; the others leave the root alone and check that the packaged settings are
 * complete and consistent. Some answers also depend on global state, namely the stored cage and
 * the animal type of PP::current, so the fixture resets both the preference table and that pointer
 * around each test.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <glm/glm.hpp>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "data/SettingIni.h"
#include "engine/Resources.h"
#include "model/G.h"
#include "model/PP.h"
#include "model/PlayerPrefsUtil.h"
#include "tests/support/TestWorld.h"
#include "util/EnumUtil.h"
#include "util/IniUtil.h"
#include "util/ParseUtil.h"
#include "tests/support/Numbered.h"

namespace {

class SettingIniTest : public TestWorld {
protected:
    // PP::current and the preference table are static and outlive a fixture, so values left by an
    // earlier test are cleared before this one reads them.
    void SetUp() override {
        TestWorld::SetUp();
        PlayerPrefsUtil::ResetTable();
        PP::current = nullptr;
        engine().log().Subscribe([this](const std::string& m, const std::string&, engine::LogType t) {
            if (t == engine::LogType::Error) m_errors.push_back(m);
        });
    }
    // PP::current may point at m_pp, which dies with the fixture, so it is cleared here. The base
    // tear-down comes last, mirroring SetUp.
    void TearDown() override {
        PP::current = nullptr;
        PlayerPrefsUtil::ResetTable();
        TestWorld::TearDown();
    }
    // Switches to a resources root of the test's own.
    void OwnRoot() {
        // Has to run before Write: with m_root still empty, Write would build a path from the file
        // system's root.
        m_root = TempDir("res");
        engine().resources().SetRoot(m_root);
    }
    // Opening the stream truncates, so a second Write replaces the whole file. The temporary
    // stream closes at the end of the statement, which puts the text on disk before a getter reads
    // it.
    void Write(const std::string& file, const std::string& text) {
        std::filesystem::create_directories(m_root + "/SettingIni");
        std::ofstream(m_root + "/SettingIni/" + file) << text;
    }
    void BecomeAnimal(AnimalType type) {
        PP::current = &m_pp;
        m_pp.set_animal_type(type);
    }
    // Returns the message of a runtime_error so that tests can compare it. An exception of another
    // type passes through and fails the test.
    std::string Failure(const std::function<void()>& f) {
        try {
            f();
        } catch (const std::runtime_error& e) {
            return e.what();
        }
        return "(no failure)";
    }

    std::string m_root;
    std::vector<std::string> m_errors;
    // PP::current points here after BecomeAnimal, so the object has to live as long as the test
    // body.
    PP m_pp;
};

// NaN equals nothing, itself included, so a component expected to be NaN needs std::isnan instead
// of this helper.
void ExpectVec(const engine::Vec3& v, float x, float y, float z) {
    EXPECT_FLOAT_EQ(v.x, x);
    EXPECT_FLOAT_EQ(v.y, y);
    EXPECT_FLOAT_EQ(v.z, z);
}

}  // namespace

TEST_F(SettingIniTest, GeneralGettersAndTheirFallbacks) {
    OwnRoot();
    Write("t.ini", "top=1\n[s]\nn=12\nf=7.9\nbad=x\nv=(1,2,3)\nv2=1,x,3\nshort=1,2\n");
    EXPECT_EQ(SettingIni::get("t.ini", "top"), "1");
    EXPECT_EQ(SettingIni::get("t.ini", "s", "n"), "12");
    EXPECT_EQ(SettingIni::get("t.ini", "s", "none"), std::nullopt);
    EXPECT_EQ(SettingIni::get("t.ini", "nosection", "n"), std::nullopt);
    EXPECT_EQ(SettingIni::get("t.ini", "n"), std::nullopt);  // inside a section, not at the top

    EXPECT_EQ(SettingIni::getint("t.ini", "s", "n"), 12);
    // The fraction is cut off, not rounded: 7.9 gives 7.
    EXPECT_EQ(SettingIni::getint("t.ini", "s", "f"), 7);
    // Without a fallback argument, INT_MIN marks a missing value and an unreadable one alike.
    EXPECT_EQ(SettingIni::getint("t.ini", "s", "missing"), INT_MIN);
    EXPECT_EQ(SettingIni::getint("t.ini", "s", "bad"), INT_MIN);
    EXPECT_EQ(SettingIni::getint("t.ini", "s", "missing", 5), 5);

    ExpectVec(SettingIni::getvec3("t.ini", "s", "v"), 1, 2, 3);
    // The fallback works per component: in "1,x,3" just the y is unreadable and takes 8. Without a
    // fallback, as below, that component becomes NaN.
    ExpectVec(SettingIni::getvec3("t.ini", "s", "v2", engine::Vec3(9, 8, 7)), 1, 8, 3);
    const engine::Vec3 nan = SettingIni::getvec3("t.ini", "s", "v2");
    EXPECT_FLOAT_EQ(nan.x, 1);
    EXPECT_TRUE(std::isnan(nan.y));
    // With fewer than three components the whole fallback is used; the readable 1 and 2 are not
    // kept.
    ExpectVec(SettingIni::getvec3("t.ini", "s", "short", engine::Vec3(9, 8, 7)), 9, 8, 7);
    ExpectVec(SettingIni::getvec3("t.ini", "s", "missing", engine::Vec3(4, 5, 6)), 4, 5, 6);
}

// A missing file is an error, while a file that exists without the key is not: the camera getters
// then answer 0.
TEST_F(SettingIniTest, AMissingFileFailsAndAnEmptyOneGivesFallbacks) {
    OwnRoot();
    EXPECT_THROW(SettingIni::camera_play_pos(), std::runtime_error);
    EXPECT_THROW(SettingIni::store_keys_by_sortingvalue("cage", true), std::runtime_error);
    Write("camera.ini", "");
    ExpectVec(SettingIni::camera_play_pos(), 0, 0, 0);
    EXPECT_FLOAT_EQ(SettingIni::camera_play_fov(), 0);
}

// Nothing is cached between calls, so a changed file shows at the next call.
TEST_F(SettingIniTest, EveryCallReadsTheFileAnew) {
    OwnRoot();
    Write("eula.ini", "tos_date=2025-01-01\n");
    EXPECT_EQ(SettingIni::eula_tos_date_get(), "2025-01-01");
    Write("eula.ini", "tos_date=2026-02-02\n");
    EXPECT_EQ(SettingIni::eula_tos_date_get(), "2026-02-02");
}

TEST_F(SettingIniTest, ColliderDefaultsToZeroZeroTwoAndOnlyUnreadableComponentsFallBack) {
    OwnRoot();
    Write("friendship.ini", "[info]\ninitanim=n_idle_01\n");
    // There is no [collider] section yet, so position and scale take the same default, (0, 0, 2).
    ExpectVec(SettingIni::friendship_collider_pos(), 0, 0, 2);
    ExpectVec(SettingIni::friendship_collider_scale(), 0, 0, 2);
    EXPECT_EQ(SettingIni::friendship_collider_type(), PrimitiveType::Cube);
    EXPECT_FALSE(SettingIni::friendship_collider_debug());
    EXPECT_EQ(SettingIni::friendship_info_minlen(), 100);
    EXPECT_FLOAT_EQ(SettingIni::friendship_info_maxtime(), 1);

    // In pos the unreadable y falls back to its own default, 0, giving (1, 0, 3). scale has two
    // components and falls back as a whole to (0, 0, 2). The debug flag is read without regard to
    // case or outer blanks, unlike the shape name. The [info] section is gone with the old file,
    // so initanim is absent.
    Write("friendship.ini", "[collider]\ntype=Capsule\npos=1,y,3\nscale=2,2\ndebug= TRUE \n");
    ExpectVec(SettingIni::friendship_collider_pos(), 1, 0, 3);
    ExpectVec(SettingIni::friendship_collider_scale(), 0, 0, 2);
    EXPECT_EQ(SettingIni::friendship_collider_type(), PrimitiveType::Capsule);
    EXPECT_TRUE(SettingIni::friendship_collider_debug());
    EXPECT_EQ(SettingIni::friendship_info_initanim(), std::nullopt);

    // The shape name must be exact.
    Write("friendship.ini", "[collider]\ntype=sphere\n");
    EXPECT_EQ(SettingIni::friendship_collider_type(), PrimitiveType::Cube);
}

// The position limits take their key from the stored cage: b reads right_pos_b. Cage c has no keys
// in this file and gets 0, not the values of another cage. The rotation limits have one key for
// all cages, so 150 still holds with cage c stored.
TEST_F(SettingIniTest, CameraPanLimitsFollowTheCurrentCage) {
    OwnRoot();
    Write("camera.ini", "[limit]\nright_pos_a=-1\nleft_pos_a=1\nright_pos_b=-2\nleft_pos_b=2\nright_rot=150\n");
    EXPECT_FLOAT_EQ(SettingIni::camera_limit_rightpos(), -1);  // no cage stored: a
    G::set_cage_id(CageID::b);
    EXPECT_FLOAT_EQ(SettingIni::camera_limit_rightpos(), -2);
    EXPECT_FLOAT_EQ(SettingIni::camera_limit_leftpos(), 2);
    G::set_cage_id(CageID::c);
    EXPECT_FLOAT_EQ(SettingIni::camera_limit_rightpos(), 0);
    EXPECT_FLOAT_EQ(SettingIni::camera_limit_rightrot(), 150);
    EXPECT_FLOAT_EQ(SettingIni::camera_limit_toprot(), 0);
}

// Runs on the packaged cage.ini. An item that belongs to no cage, such as item_pellet, gives cage
// a without an error.
TEST_F(SettingIniTest, CageOfAShopItem) {
    struct Case {
        std::string item;
        CageID cage;
    };
    const Case cases[] = {
        {"item_cage_default", CageID::a},    {"item_cage_sand", CageID::b},     {"item_cage_sand_coin", CageID::b},
        {"item_cage_sweet_coin", CageID::c}, {"item_cage_sub_coin", CageID::a}, {"item_pellet", CageID::a},
    };
    for (const Case& c : cases) EXPECT_EQ(SettingIni::cage_getCageId(c.item), c.cage) << c.item;
    EXPECT_TRUE(m_errors.empty());

    // These names give cage a as well, but each call logs the same error once, hence three equal
    // entries.
    EXPECT_EQ(SettingIni::cage_getCageId("item_no_such_cage"), CageID::a);
    EXPECT_EQ(SettingIni::cage_getCageId(""), CageID::a);
    EXPECT_EQ(SettingIni::cage_getCageId("none"), CageID::a);
    EXPECT_EQ(m_errors, (std::vector<std::string>(3, "{6A2CEC2D-00F5-45BA-B431-91FE1B810CD0}")));
}

// Sweet and sand are listed under b and c, the reverse of the packaged assignment, so the answer
// has to come from the item_id of a section. The file has no coin variants: "_coin" is removed
// before the comparison.
TEST_F(SettingIniTest, CageLookupComparesTheItemWithoutCoinSuffix) {
    OwnRoot();
    Write("cage.ini", "[a]\nitem_id=item_cage_default\n[b]\nitem_id=item_cage_sweet\n[c]\nitem_id=item_cage_sand\n");
    EXPECT_EQ(SettingIni::cage_getCageId("item_cage_sand_coin"), CageID::c);
    EXPECT_EQ(SettingIni::cage_getCageId("item_cage_sweet_coin"), CageID::b);
}

// As text "0" < "00" < "10" < "9", so ten comes before nine. The flag drops a value that is
// exactly "0"; "00" stays, which lets zero-padded values start a shelf. A missing section throws
// instead of giving an empty list.
TEST_F(SettingIniTest, ShopOrderComparesValuesAsTextAndDropsZeros) {
    OwnRoot();
    Write("store.ini", "[s]\nten=10\nnine=9\nzero=0\nzeropad=00\n");
    EXPECT_EQ(SettingIni::store_keys_by_sortingvalue("s", true), (std::vector<std::string>{"zeropad", "ten", "nine"}));
    EXPECT_EQ(SettingIni::store_keys_by_sortingvalue("s", false),
              (std::vector<std::string>{"zero", "zeropad", "ten", "nine"}));
    EXPECT_THROW(SettingIni::store_keys_by_sortingvalue("missing", true), std::runtime_error);
}

TEST_F(SettingIniTest, ShopOrderGivesUpAtTheHundredthZero) {
    OwnRoot();
    // Builds one kept key and the given number of zero keys. The keys need distinct names to count
    // as separate entries.
    auto section = [](int zeros) {
        std::string text = "[s]\nkept=1\n";
        for (int i = 0; i < zeros; ++i) text += Numbered("z", i) + "=0\n";
        return text;
    };
    Write("store.ini", section(99));
    EXPECT_EQ(SettingIni::store_keys_by_sortingvalue("s", true), std::vector<std::string>{"kept"});
    // With zeros dropped, 99 of them still pass and the 100th makes the call throw. With zeros
    // kept there is no such limit: 100 zeros and "kept" make 101 keys.
    Write("store.ini", section(100));
    EXPECT_EQ(Failure([] { SettingIni::store_keys_by_sortingvalue("s", true); }),
              "{035A9376-5D1E-4A49-BEE8-64F03BEDF383}");
    EXPECT_EQ(SettingIni::store_keys_by_sortingvalue("s", false).size(), 101u);
}

TEST_F(SettingIniTest, TouchReactionLines) {
    OwnRoot();
    Write("friendship.ini",
          "[group_03]\nsize=4\n0= a1 , a2 ,HAPPY\n1=b1,b2\n2=c1,c2,nosuch,why\n3=d1,d2,Love,likes it\n");
    struct Case {
        int index;
        bool found;
        std::string anim1, anim2;
        EmotionID eid;
        std::string comment;
    };
    const Case cases[] = {
        {0, true, "a1", "a2", EmotionID::happy, ""},      {1, false, "", "", EmotionID::unknown, ""},
        {2, true, "c1", "c2", EmotionID::unknown, "why"}, {3, true, "d1", "d2", EmotionID::love, "likes it"},
        {4, false, "", "", EmotionID::unknown, ""},
    };
    EXPECT_EQ(SettingIni::friendship_groupanim_size(GAD::RGroup::group_03), 4);
    for (const Case& c : cases) {
        // The outputs start with stale values, which proves that a failed call resets them too
        // instead of leaving them as they were.
        std::string anim1 = "old", anim2 = "old", comment = "old";
        EmotionID eid = EmotionID::angry;
        EXPECT_EQ(SettingIni::friendship_groupanim_get(GAD::RGroup::group_03, c.index, anim1, anim2, eid, comment),
                  c.found)
            << c.index;
        EXPECT_EQ(anim1, c.anim1) << c.index;
        EXPECT_EQ(anim2, c.anim2) << c.index;
        EXPECT_EQ(eid, c.eid) << c.index;
        EXPECT_EQ(comment, c.comment) << c.index;
    }
    // A group without a size has no lines, even where a line is written.
    Write("friendship.ini", "[group_04]\n0=a,b,happy\n");
    std::string a1, a2, cm;
    EmotionID eid = EmotionID::angry;
    // An absent size reads as -1, so index 0 is already out of range.
    EXPECT_EQ(SettingIni::friendship_groupanim_size(GAD::RGroup::group_04), -1);
    EXPECT_FALSE(SettingIni::friendship_groupanim_get(GAD::RGroup::group_04, 0, a1, a2, eid, cm));
    EXPECT_EQ(eid, EmotionID::unknown);
}

TEST_F(SettingIniTest, OfficialHamstersOfTheCafe) {
    OwnRoot();
    // Fields are sex, type letter, date, registration date and name. The name takes the rest of
    // the line, so it may contain a comma or be empty. A date may leave out the time. An unknown
    // letter such as Z does not fail but gives type -1. The type letters are case-sensitive: B is
    // BANDED, b is DJAN_WHITE.
    Write("cafe.ini",
          "[official]\nnum=3\n"
          "id_0=M,G,2024-03-02 09:00:00,2024-04-01 10:00:00,Mugi, the second\n"
          // One-line values are trimmed; a block keeps the blank in front of the first field.
          "id_1=@@@\n M,B,2024-03-02,2024-04-01,Azuki\n@@@\n"
          "id_2=F,Z,2024-03-02,2024-04-01,\n"
          "[official-j]\nnum=1\nid_0=M,b,2024-01-01,2024-01-02,Shiro\n");
    BecomeAnimal(AnimalType::HAMSTER);
    const auto list = SettingIni::cafe_get_official_hamsters();
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[0].sex, Sex::MALE);
    EXPECT_EQ(list[0].type, HAMSTERTYPE::GOLDEN);
    EXPECT_EQ(list[0].name, "Mugi, the second");
    EXPECT_EQ(list[0].date, DateTime(2024, 3, 2, 9, 0, 0));
    EXPECT_EQ(list[0].registdate, DateTime(2024, 4, 1, 10, 0, 0));
    EXPECT_EQ(list[0].skin, "");
    EXPECT_FALSE(list[0].locked);
    EXPECT_EQ(list[1].sex, Sex::FEMALE);  // " M" is not "M"
    EXPECT_EQ(list[1].type, HAMSTERTYPE::BANDED);
    EXPECT_EQ(list[2].sex, Sex::FEMALE);
    EXPECT_EQ(static_cast<int>(list[2].type), -1);
    EXPECT_EQ(list[2].name, "");

    // The section is chosen at each call from the current animal type: [official] for HAMSTER,
    // [official-j] for JUNGARIAN.
    BecomeAnimal(AnimalType::JUNGARIAN);
    const auto j = SettingIni::cafe_get_official_hamsters();
    ASSERT_EQ(j.size(), 1u);
    EXPECT_EQ(j[0].type, HAMSTERTYPE::DJAN_WHITE);
    EXPECT_EQ(j[0].name, "Shiro");
}

TEST_F(SettingIniTest, OfficialHamsterFailures) {
    OwnRoot();
    BecomeAnimal(AnimalType::HAMSTER);
    // Each call replaces cafe.ini as a whole, so no case sees the lines of the one before.
    auto failure = [this](const std::string& text) {
        Write("cafe.ini", text);
        return Failure([] { SettingIni::cafe_get_official_hamsters(); });
    };
    EXPECT_EQ(failure("[official]\n"), "{7B359554-58EF-4194-AC08-57AFFE15D6F4}");
    EXPECT_EQ(failure("[official]\nnum=-2\n"), "{7B359554-58EF-4194-AC08-57AFFE15D6F4}");
    // num promises two entries but id_1 is absent; that has a message of its own, different from
    // the one for a missing or negative num.
    EXPECT_EQ(failure("[official]\nnum=2\nid_0=M,G,2024-01-01,2024-01-01,A\n"),
              "{9C82793F-1230-4B24-9909-6521DC4DB2E0}");
    // A bad date is reported with its text, and a line that ends before the dates with a message
    // that mentions "date". A num of 0 is valid.
    EXPECT_NE(failure("[official]\nnum=1\nid_0=M,G,someday,2024-01-01,A\n").find("someday"), std::string::npos);
    EXPECT_NE(failure("[official]\nnum=1\nid_0=M,G\n").find("date"), std::string::npos);
    EXPECT_EQ(failure("[official]\nnum=0\n"), "(no failure)");
}

TEST_F(SettingIniTest, SmallGettersWithoutSection) {
    OwnRoot();
    Write("assetbundle.ini", "numof_animclips_set=3\nnumof_animclips_set_child=x\n");
    Write("build.ini", "[ver]\nmajorver=2\n");
    Write("mailblink.ini", "nexthours=0.5\n");
    Write("foodobj.ini", "[item]\nitem_corn=food_corn\n[dish]\nitem_pellet=dish_a_pellet\n");
    EXPECT_EQ(SettingIni::assetbundle_get_numof_animclips_set(), 3);
    // This getter falls back to 0 for unreadable text, whereas build_get_int below answers INT_MIN
    // for a missing key; callers have to check for different values.
    EXPECT_EQ(SettingIni::assetbundle_get_numof_animclips_set_child(), 0);
    EXPECT_EQ(SettingIni::build_get_int("ver", "majorver"), 2);
    EXPECT_EQ(SettingIni::build_get_int("ver", "minorver"), INT_MIN);
    EXPECT_EQ(SettingIni::build_get("ver", "majorver"), "2");
    EXPECT_EQ(SettingIni::mailblink_get("nexthours"), "0.5");
    EXPECT_EQ(SettingIni::mailblink_get("fadenum"), std::nullopt);
    EXPECT_EQ(SettingIni::foodobj_get_modelfbx(GAD::ITID::item_corn), "food_corn");
    // Models come from [item] and dish textures from [dish]. item_pellet stands in [dish] alone,
    // so it has a texture but no model.
    EXPECT_EQ(SettingIni::foodobj_get_modelfbx(GAD::ITID::item_pellet), std::nullopt);
    EXPECT_EQ(SettingIni::foodobj_get_dishtex(GAD::ITID::item_pellet), "dish_a_pellet");
}

// The packaged settings: every value the getters and their readers need is there and usable.
TEST_F(SettingIniTest, PackagedCameraAndTouchSettingsAreUsable) {
    EXPECT_GT(SettingIni::camera_play_fov(), 0);
    EXPECT_GT(SettingIni::camera_tutorial_fov(), 0);
    // A missing position would read as (0, 0, 0), so a length above zero shows that the value is
    // there.
    EXPECT_GT(glm::length(SettingIni::camera_play_pos()), 1e-5f);
    EXPECT_GT(glm::length(SettingIni::camera_tutorial_pos()), 1e-5f);
    EXPECT_GT(SettingIni::camera_tutorial_rot().y, 180);  // the tutorial's swing turns back to 180
    EXPECT_LT(SettingIni::camera_limit_minfov(), SettingIni::camera_play_fov());
    EXPECT_LE(SettingIni::camera_limit_hamminfov(), SettingIni::camera_limit_maxfov());
    EXPECT_LT(SettingIni::camera_limit_underrot(), SettingIni::camera_limit_toprot());
    // The two rotation limits lie on either side of 180 degrees, right below and left above.
    EXPECT_LT(SettingIni::camera_limit_rightrot(), 180);
    EXPECT_GT(SettingIni::camera_limit_leftrot(), 180);
    for (const CageID cage : EnumUtil::GetValues<CageID>()) {
        G::set_cage_id(cage);
        EXPECT_LT(SettingIni::camera_limit_rightpos(), SettingIni::camera_limit_leftpos()) << EnumUtil::ToString(cage);
    }
    EXPECT_LT(SettingIni::camera_ham_underlimit(), SettingIni::camera_ham_toplimit());
    EXPECT_LT(SettingIni::camera_limit_limitpos_under().y, SettingIni::camera_limit_limitpos_top().y);

    EXPECT_TRUE(SettingIni::friendship_info_initanim());
    EXPECT_FALSE(SettingIni::friendship_collider_debug());
    // Each line within a group's declared size has to be readable and name a known emotion, so a
    // size that is too large fails here.
    for (const GAD::RGroup g : EnumUtil::GetValues<GAD::RGroup>()) {
        const int size = SettingIni::friendship_groupanim_size(g);
        EXPECT_GT(size, 0) << EnumUtil::ToString(g);
        for (int i = 0; i < size; ++i) {
            std::string a1, a2, cm;
            EmotionID eid = EmotionID::unknown;
            EXPECT_TRUE(SettingIni::friendship_groupanim_get(g, i, a1, a2, eid, cm)) << EnumUtil::ToString(g) << i;
            EXPECT_FALSE(a1.empty());
            EXPECT_NE(eid, EmotionID::unknown) << EnumUtil::ToString(g) << i;
        }
    }
}

TEST_F(SettingIniTest, PackagedShopAndStageSettingsAreUsable) {
    const char* sections[] = {"cage",    "cage_ss", "hamster",  "jungarian", "ticket",    "ticket_j", "food",
                              "food_ss", "water",   "water_ss", "sweets",    "sweets_ss", "medicine", "medicine_ss"};
    for (const char* section : sections) {
        // Zero values are dropped, so a section with nothing but zeros would fail as empty. Each
        // remaining key has to name an ITID other than none.
        const auto keys = SettingIni::store_keys_by_sortingvalue(section, true);
        EXPECT_FALSE(keys.empty()) << section;
        for (const auto& key : keys)
            EXPECT_NE(EnumUtil::TryParse(key, GAD::ITID::none), GAD::ITID::none) << section << " " << key;
    }
    // The shelf order is the file order of the zero-padded values.
    EXPECT_EQ(SettingIni::store_keys_by_sortingvalue("cage", true),
              (std::vector<std::string>{"item_cage_default", "item_cage_sand_coin", "item_cage_sweet_coin"}));
    EXPECT_EQ(SettingIni::store_keys_by_sortingvalue("ticket", true).back(), "item_etc_changegender");

    // Food needs both a model and a dish texture; the sweets below are checked for a model alone.
    // The ASSERT guards the dereference that follows it.
    for (const auto& key : SettingIni::store_keys_by_sortingvalue("food", true)) {
        EXPECT_TRUE(SettingIni::foodobj_get_modelfbx(EnumUtil::TryParse(key, GAD::ITID::none))) << key;
        const auto dish = SettingIni::foodobj_get_dishtex(EnumUtil::TryParse(key, GAD::ITID::none));
        ASSERT_TRUE(dish) << key;
        EXPECT_NE(dish->find("_a_"), std::string::npos) << key;
    }
    for (const auto& key : SettingIni::store_keys_by_sortingvalue("sweets", true))
        EXPECT_TRUE(SettingIni::foodobj_get_modelfbx(EnumUtil::TryParse(key, GAD::ITID::none))) << key;

    // The fallback 0 makes a missing size fail the next check.
    const int places = SettingIni::getint("toilet.ini", "inf", "size", 0);
    EXPECT_GE(places, 10);
    std::set<std::string> seen;
    for (int i = 0; i < places; ++i) {
        const auto text = SettingIni::get("toilet.ini", "pos", Numbered("a", i));
        ASSERT_TRUE(text) << i;
        // insert reports false for a text already in the set, so no two places may be written
        // alike.
        EXPECT_TRUE(seen.insert(*text).second) << "place " << i << " repeats " << *text;
        // Without a fallback an unreadable component is NaN, so this check covers the x of each
        // place.
        EXPECT_FALSE(std::isnan(SettingIni::getvec3("toilet.ini", "pos", Numbered("a", i)).x));
    }

    EXPECT_GT(SettingIni::assetbundle_get_numof_animclips_set(), 0);
    EXPECT_GT(SettingIni::assetbundle_get_numof_animclips_set_child(), 0);
    EXPECT_GE(SettingIni::build_get_int("ver", "majorver"), 1);
    EXPECT_GE(SettingIni::build_get_int("ver", "minorver"), 0);
    EXPECT_GE(SettingIni::build_get_int("ver", "patchver"), 0);
    // A missing key becomes "" and then the fallback 0, which fails the comparison just like a bad
    // number.
    EXPECT_GE(ParseUtil::ParseInt(SettingIni::mailblink_get("fadenum").value_or(""), 0), 1);
    EXPECT_GT(ParseUtil::ParseFloat(SettingIni::mailblink_get("nexthours").value_or(""), 0), 0);
    EXPECT_TRUE(SettingIni::eula_tos_date_get());
}

TEST_F(SettingIniTest, PackagedCafeOffersBothSexesForBothAnimals) {
    for (const AnimalType type : {AnimalType::HAMSTER, AnimalType::JUNGARIAN}) {
        BecomeAnimal(type);
        const auto list = SettingIni::cafe_get_official_hamsters();
        ASSERT_FALSE(list.empty());
        bool male = false, female = false;
        for (const auto& f : list) {
            male |= f.sex == Sex::MALE;
            female |= f.sex == Sex::FEMALE;
            // The golden types have the numbers 0 to 7 and the Jungarian ones 9 to 16. An unknown
            // type letter gives -1 and so falls outside both ranges.
            const int t = static_cast<int>(f.type);
            if (type == AnimalType::HAMSTER)
                EXPECT_TRUE(t >= 0 && t <= 7) << f.name;
            else
                EXPECT_TRUE(t >= 9 && t <= 16) << f.name;
            EXPECT_FALSE(f.name.empty());
        }
        EXPECT_TRUE(male && female);
    }
}
