/*
 * Checks how the remote skin list is turned into skin names and kinds, and how random skins and
 * the list for the current animal are drawn from them. The list is read once and then cached, so a
 * test has to choose its resources root before its first query. SkinUtilList writes a list of its
 * own, while SkinUtilPackaged uses the packaged one.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "data/HamsterTypeUtil.h"
#include "data/SkinUtil.h"
#include "engine/Resources.h"
#include "model/PP.h"
#include "model/PlayerPrefsUtil.h"
#include "tests/support/TestWorld.h"

using Names = std::vector<std::string>;

// The folder part ends at the last slash or backslash, and a dot inside it does not count as an
// extension. Then the last extension goes, and a remaining ".png" too: "ag_calico.png.unity3d"
// becomes "ag_calico.png" and then "ag_calico", while "b.c.d" stops at "b.c".
TEST(SkinUtil, SkinNameOfALine) {
    struct Case {
        std::string line;
        std::string name;
    };
    const Case cases[] = {
        {"skin/golden/ag_calico.png", "ag_calico"},
        {"ag_calico.png.unity3d", "ag_calico"},  // the last extension goes, then ".png"
        {"a\\b\\sp_t0001.png", "sp_t0001"},
        {"dir.v2/ham_jungarian-x", "ham_jungarian-x"},
        {"x/.png", ""},
        {"x/", ""},
        {"a/b.c.d", "b.c"},
    };
    for (const Case& c : cases) EXPECT_EQ(SkinUtil::SkinNameOf(c.line), c.name) << c.line;
}

// With a skin list of the test's own in a private resources folder.
class SkinUtilList : public TestWorld {
protected:
    // Does not clear the caches, so a list written after the first query has no effect.
    void UseList(const std::string& text) {
        const std::string root = TempDir("res");
        std::filesystem::create_directories(root + "/Skin");
        std::ofstream(root + "/Skin/remote_skin_list.txt") << text;
        engine().resources().SetRoot(root);
    }
};

TEST_F(SkinUtilList, LinesAreTrimmedAndSortedIntoKinds) {
    UseList(
        " a/ag_one.png \r\n\n\tsp_t0002.png.bundle\nb/ham_jungarian-z.png\r\nhd_ham_gold-a.png\n"
        "zz_other.png\nab_two\nsp_t0001.png\nham_jungarian-y.png\nAB_upper.png\na_short.png\n");
    // The raw list keeps folders, extensions and file order and loses blank lines and outer white
    // space. "hd_ham_gold-a", "zz_other", "AB_upper" and "a_short" stay in it but belong to none
    // of the kinds below.
    EXPECT_EQ(SkinUtil::remote_skin_list(),
              (Names{"a/ag_one.png", "sp_t0002.png.bundle", "b/ham_jungarian-z.png", "hd_ham_gold-a.png",
                     "zz_other.png", "ab_two", "sp_t0001.png", "ham_jungarian-y.png", "AB_upper.png", "a_short.png"}));
    EXPECT_EQ(SkinUtil::GetAllKouhai_normal_skins(), (Names{"ag_one", "ab_two"}));
    EXPECT_EQ(SkinUtil::GetAllKouhai_special_skins(), (Names{"sp_t0002", "sp_t0001"}));
    EXPECT_EQ(SkinUtil::GetAllKoham_jung_skins(), (Names{"ham_jungarian-z", "ham_jungarian-y"}));
}

TEST_F(SkinUtilList, ListsAreReadOnceForTheRun) {
    UseList("ag_one.png\n");
    EXPECT_EQ(SkinUtil::GetAllKouhai_normal_skins(), Names{"ag_one"});
    UseList("ag_two.png\n");
    EXPECT_EQ(SkinUtil::GetAllKouhai_normal_skins(), Names{"ag_one"});
    EXPECT_EQ(SkinUtil::remote_skin_list(), Names{"ag_one.png"});
}

TEST_F(SkinUtilList, AMissingListFailsTheFirstQuery) {
    engine().resources().SetRoot(TempDir("empty"));
    EXPECT_THROW(SkinUtil::GetAllKoham_jung_skins(), std::runtime_error);
    // A failed read is not remembered as an empty list: the second query throws as well.
    EXPECT_THROW(SkinUtil::remote_skin_list(), std::runtime_error);
}

TEST_F(SkinUtilList, RandomSkinOfAnEmptyKindFails) {
    UseList("ag_one.png\n");
    // The golden kinds hold a single skin here, so the random result is fixed.
    EXPECT_EQ(HamsterTypeUtil::GetRandomSkin(AnimalType::HAMSTER), "ag_one");
    EXPECT_THROW(HamsterTypeUtil::GetRandomSkin(AnimalType::JUNGARIAN), std::out_of_range);
}

class SkinUtilPackaged : public TestWorld {
protected:
    // PP::current may point at an object local to a test body, so it must not be left set for the
    // next test.
    void TearDown() override {
        PP::current = nullptr;
        PlayerPrefsUtil::ResetTable();
        TestWorld::TearDown();
    }
};

TEST_F(SkinUtilPackaged, ThePackagedListHasSkinsOfEveryKind) {
    EXPECT_FALSE(SkinUtil::GetAllKouhai_normal_skins().empty());
    EXPECT_EQ(SkinUtil::GetAllKouhai_special_skins().size(), 8u);
    EXPECT_FALSE(SkinUtil::GetAllKoham_jung_skins().empty());
    for (const auto& s : SkinUtil::GetAllKoham_jung_skins()) EXPECT_EQ(s.find(".png"), std::string::npos) << s;
}

TEST_F(SkinUtilPackaged, RandomSkinsComeFromTheirKindAndLeaveTheCachesAlone) {
    // These are copies, so the comparison after the draws would notice a change to the cached
    // lists.
    const Names normal = SkinUtil::GetAllKouhai_normal_skins();
    const Names special = SkinUtil::GetAllKouhai_special_skins();
    const Names jung = SkinUtil::GetAllKoham_jung_skins();
    auto in = [](const Names& list, const std::string& s) {
        return std::find(list.begin(), list.end(), s) != list.end();
    };
    for (int i = 0; i < 50; ++i) {
        const std::string h = HamsterTypeUtil::GetRandomSkin(AnimalType::HAMSTER);
        EXPECT_TRUE(in(normal, h) || in(special, h)) << h;
        EXPECT_TRUE(in(jung, HamsterTypeUtil::GetRandomSkin(AnimalType::JUNGARIAN)));
        // AnimalType::none draws from the Jungarian skins too.
        EXPECT_TRUE(in(jung, HamsterTypeUtil::GetRandomSkin(AnimalType::none)));
    }
    EXPECT_EQ(SkinUtil::GetAllKouhai_normal_skins(), normal);
    EXPECT_EQ(SkinUtil::GetAllKouhai_special_skins(), special);
}

TEST_F(SkinUtilPackaged, BabySkinsFollowTheCurrentAnimalType) {
    PP pp;
    PP::current = &pp;
    pp.set_animal_type(AnimalType::HAMSTER);
    Names golden = SkinUtil::GetAllKouhai_normal_skins();
    // begin and end come from two separate calls, which is valid because both refer to the same
    // cached list; a getter returning by value would give iterators of two different vectors.
    golden.insert(golden.end(), SkinUtil::GetAllKouhai_special_skins().begin(),
                  SkinUtil::GetAllKouhai_special_skins().end());
    EXPECT_EQ(SkinUtil::GetAllKouhaiSkins(), golden);
    EXPECT_EQ(SkinUtil::m_all_skins, golden);

    pp.set_animal_type(AnimalType::JUNGARIAN);
    // The list is chosen anew at each call, and m_all_skins is replaced with it rather than
    // extended.
    EXPECT_EQ(SkinUtil::GetAllKouhaiSkins(), SkinUtil::GetAllKoham_jung_skins());
    EXPECT_EQ(SkinUtil::m_all_skins, SkinUtil::GetAllKoham_jung_skins());
}
