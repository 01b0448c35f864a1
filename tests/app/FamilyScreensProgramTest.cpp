// The growth screen and the sub-cage screen seen from outside: a baby of four days grows into a
// child on the return home, and a sub-cage is bought from the special menu. The pictures stay in
// the build folder (pictures/growth, pictures/subcage); the save is read back after each run.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/Texture.h"
#include "framework/VersionInfo.h"
#include "model/G.h"
#include "model/GameTime.h"
#include "model/LogicUtil.h"
#include "model/PP.h"
#include "model/PlayerPrefsUtil.h"
#include "model/SP.h"
#include "model/SettingsSaves.h"
#include "tests/support/PreparedSave.h"
#include "tests/support/ProgramRun.h"
#include "tests/support/ScreenPicture.h"
#include "tests/support/TestWorld.h"

namespace {

class FamilyScreensProgram : public TestWorld {
protected:
    std::string Script(const std::string& name, const std::string& shots) {
        std::ifstream in(std::string(HAMSTER_TEST_SOURCE_DIR) + "/app/scripts/" + name);
        std::stringstream s;
        s << in.rdbuf();
        std::string text = s.str();
        for (size_t at = text.find("SHOTDIR"); at != std::string::npos; at = text.find("SHOTDIR"))
            text.replace(at, 7, shots);
        const std::string path = TempDir("script") + "/run.txt";
        std::ofstream(path) << text;
        return path;
    }
    std::string Shots(const std::string& folder) {
        const std::string shots = std::string(HAMSTER_BUILD_DIR) + "/pictures/" + folder;
        std::filesystem::create_directories(shots);
        return shots;
    }
    ProgramResult Run(const std::string& script) {
        return RunProgram("", "--fast --headless --seed 7 --data-dir '" + m_dataDir + "' --script '" + script + "'");
    }
    static void Reload() {
        PlayerPrefsUtil::ResetTable();
        G::ResetHub();
        PlayerPrefsUtil::Load();
    }
    // The share of sampled pixels that are near white.
    static double WhiteShare(const engine::Texture& t) {
        int white = 0, all = 0;
        for (int y = 0; y < t.height(); y += 6)
            for (int x = 0; x < t.width(); x += 6, ++all) {
                const engine::Color32 c = t.GetPixel32(x, y);
                if (c.r > 240 && c.g > 240 && c.b > 240) ++white;
            }
        return all ? static_cast<double>(white) / all : 0.0;
    }
    // Sampled pixels that differ clearly between two pictures of the same size.
    static int Differing(const engine::Texture& a, const engine::Texture& b) {
        int n = 0;
        for (int y = 0; y < a.height(); y += 4)
            for (int x = 0; x < a.width(); x += 4) {
                const engine::Color32 p = a.GetPixel32(x, y), q = b.GetPixel32(x, y);
                n += std::abs(p.r - q.r) + std::abs(p.g - q.g) + std::abs(p.b - q.b) > 60 ? 1 : 0;
            }
        return n;
    }
};

SP::Item Kept(const std::string& name, Sex sex, HAMSTERTYPE type, const DateTime& date) {
    SP::Item item;
    item.inuse = true;
    item.uuid = "uuid-" + name;
    item.name = name;
    item.sex = sex;
    item.parent_male = "Taro";
    item.hamtype = type;
    item.date = date;
    return item;
}

}  // namespace

TEST_F(FamilyScreensProgram, AFourDayOldBabyGrowsIntoAChildOnTheReturnHome) {
    VersionInfo::CreateVersionInfo();
    PreparedSave::Write();
    PP& pp = *G::pp();
    pp.set_cur_koham_form(KohamForm::baby);
    pp.set_cur_koham_date(GameTime::now().AddDays(-4));
    // A golden mother and an albino father: their coat set is the packed calico.
    pp.set_sex(Sex::FEMALE);
    pp.set_cur_koham_spous(
        LogicUtil::Make_spose_info(HAMSTERTYPE::ALBINO, Sex::MALE, GameTime::now().AddDays(-100), "", "Taro"));
    pp.set_closeness(0);  // a good heart
    G::set_kohamu_event_status(false);
    PlayerPrefsUtil::Save();
    const std::string shots = Shots("growth");
    const ProgramResult r = Run(Script("growth.txt", shots));
    ASSERT_EQ(r.exitCode, 0) << r.output;

    const auto page1 = ReadPicture(shots + "/growth-page1.png");
    const auto page5 = ReadPicture(shots + "/growth-page5.png");
    const auto home = ReadPicture(shots + "/growth-home.png");
    ASSERT_NE(page1, nullptr);
    ASSERT_NE(page5, nullptr);
    ASSERT_NE(home, nullptr);
    // The pages are read on white; the two pages differ in their text; home is the 3D view again.
    EXPECT_GT(WhiteShare(*page1), 0.5);
    EXPECT_GT(WhiteShare(*page5), 0.5);
    EXPECT_GT(Differing(*page1, *page5), 20) << "page 5 shows the same text as page 1";
    EXPECT_LT(WhiteShare(*home), 0.3);

    Reload();
    EXPECT_EQ(G::pp()->cur_koham_form(), KohamForm::child);
    EXPECT_EQ(G::kohamu_event_status(), std::optional<bool>(true));
}

TEST_F(FamilyScreensProgram, ASubCageIsBoughtFromTheSpecialMenu) {
    VersionInfo::CreateVersionInfo();
    PreparedSave::Write();
    G::pp()->set_coin(1500);
    const DateTime now = GameTime::now();
    G::sp().m_itemlist = {Kept("Kuri", Sex::MALE, HAMSTERTYPE::KINKUMA, now.AddDays(-12)), SP::Item{},
                          Kept("Momo", Sex::FEMALE, HAMSTERTYPE::PANDA, now.AddDays(-30))};
    SettingsSaves::set_SUBCAGE_ITEMMAX(3);
    G::sp().createSaveString();
    PlayerPrefsUtil::Save();
    G::sp().m_itemlist.clear();
    const std::string shots = Shots("subcage");
    const ProgramResult r = Run(Script("subcage.txt", shots));
    ASSERT_EQ(r.exitCode, 0) << r.output;
    for (const char* name :
         {"subcage-list.png", "subcage-buy.png", "subcage-confirm.png", "subcage-four.png", "subcage-home.png"})
        EXPECT_NE(ReadPicture(shots + "/" + name), nullptr) << name;
    // The dump of the last screen names the rows of the four slots.
    for (const char* row : {"button_SubcageItem_0", "button_SubcageItem_1", "button_blank_2", "button_blank_3"})
        EXPECT_NE(r.output.find(row), std::string::npos) << row;

    Reload();
    EXPECT_EQ(G::pp()->coin(), 500);
    EXPECT_EQ(SettingsSaves::SUBCAGE_ITEMMAX(), 4);
    G::sp().loadSaveString(SettingsSaves::SUBCALGEDATA().value_or(""));
    EXPECT_EQ(G::sp().Size(), 4);
    EXPECT_EQ(G::sp().usingSize(), 2);
    G::sp().m_itemlist.clear();
}
