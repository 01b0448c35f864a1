// The status windows and the missions window seen from outside: the food and water time left,
// the baby's time left, the help pages of a first visit, the food task received with its coin
// notice, the repeat page, and the reward in the save afterwards.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/Engine.h"
#include "engine/PreferenceStore.h"
#include "engine/Texture.h"
#include "framework/VersionInfo.h"
#include "model/G.h"
#include "model/KohamForm.h"
#include "model/Mission.h"
#include "model/PP.h"
#include "model/PlayerPrefsUtil.h"
#include "model/SettingsSaves.h"
#include "screens/UIMissionControl.h"
#include "tests/support/PreparedSave.h"
#include "tests/support/ProgramRun.h"
#include "tests/support/ScreenPicture.h"
#include "tests/support/TestWorld.h"

namespace {

class MissionProgram : public TestWorld {
protected:
    std::string Script(const std::string& shots) {
        std::ifstream in(std::string(HAMSTER_TEST_SOURCE_DIR) + "/app/scripts/missions.txt");
        std::stringstream s;
        s << in.rdbuf();
        std::string text = s.str();
        for (size_t at = text.find("SHOTDIR"); at != std::string::npos; at = text.find("SHOTDIR"))
            text.replace(at, 7, shots);
        const std::string path = TempDir("script") + "/run.txt";
        std::ofstream(path) << text;
        return path;
    }
    // The share of pixels of the picture's middle band near the colour.
    static double Share(const engine::Texture& shot, engine::Color32 colour) {
        int near = 0, all = 0;
        for (int y = shot.height() / 4; y < shot.height() * 3 / 4; y += 2)
            for (int x = 0; x < shot.width(); x += 2, ++all) {
                const engine::Color32 c = shot.GetPixel32(x, y);
                if (std::abs(c.r - colour.r) + std::abs(c.g - colour.g) + std::abs(c.b - colour.b) < 30) ++near;
            }
        return all ? static_cast<double>(near) / all : 0.0;
    }
};

}  // namespace

TEST_F(MissionProgram, TheStatusWindowsTheHelpPagesAndAReceivedTaskReachTheSave) {
    VersionInfo::CreateVersionInfo();
    PreparedSave::Write();
    PP& pp = *G::pp();
    pp.set_coin(500);
    pp.set_hunger(5.0f);
    pp.set_thirsty(5.0f);
    pp.set_food(GAD::ITID::item_natural);
    pp.set_foodts(GameTime::now().AddHours(-1.0));
    pp.set_water(GAD::ITID::item_natural_water_coin);
    pp.set_waterts(GameTime::now().AddHours(-1.0));
    pp.set_cur_koham_form(KohamForm::baby);
    pp.set_cur_koham_date(GameTime::now().AddDays(-1.0));
    // A photograph taken earlier today waits on the repeat page.
    Mission::Item photo = Mission::create_initial_item(GAD::ITID::item_mission_syashin);
    photo.timestamp = GameTime::now().AddMinutes(-20.0);
    photo.animaltype = AnimalType::HAMSTER;
    G::mission().Register(photo);
    G::mission().CreateSaveData();
    // The gauges and the time left are published by the first calculation of the run.
    SettingsSaves::set_CALCMANPUKUTS(GameTime::now().AddSeconds(-30.0));
    engine::Engine::Current().prefs().DeleteKey(UIMissionControl::NORMALSAVE_HINT_DONE);
    PlayerPrefsUtil::Save();
    const std::string shots = std::string(HAMSTER_BUILD_DIR) + "/pictures/missions";
    std::filesystem::create_directories(shots);
    const ProgramResult r =
        RunProgram("", "--fast --headless --seed 7 --data-dir '" + m_dataDir + "' --script '" + Script(shots) + "'");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    for (const char* name : {"timeleft.png", "childdays.png", "missions-help.png", "missions-daily.png",
                             "missions-notice-closeness.png", "missions-notice.png", "missions-repeat.png"})
        ASSERT_NE(ReadPicture(shots + "/" + name), nullptr) << name;
    // The daily page is the window's cream over the whole screen; the notice darkens it.
    const auto daily = ReadPicture(shots + "/missions-daily.png");
    const auto notice = ReadPicture(shots + "/missions-notice.png");
    const engine::Color32 cream{0xFF, 0xF8, 0xEC, 0xFF};
    EXPECT_GT(Share(*daily, cream) + Share(*daily, engine::Color32{0xFF, 0xFD, 0xF7, 0xFF}), 0.3);
    EXPECT_LT(Share(*notice, cream), Share(*daily, cream));

    // The help pages will not come by themselves again: the flag is in the program's store.
    {
        engine::PreferenceStore written(engine::Engine::Current().prefs().filePath());
        EXPECT_EQ(written.GetInt(UIMissionControl::NORMALSAVE_HINT_DONE), 1);
    }
    const int reward = Mission::create_initial_item(GAD::ITID::item_mission_fw_d).coin;
    PlayerPrefsUtil::ResetTable();
    G::ResetHub();
    PlayerPrefsUtil::Load();
    EXPECT_EQ(G::pp()->coin(), 500 + reward);
    const int at = G::mission().Find_dailyMissionItem(GAD::ITID::item_mission_fw_d);
    ASSERT_GE(at, 0) << "the food task was recorded";
    EXPECT_NE(G::mission().m_itemlist[static_cast<size_t>(at)].received, DateTime::MinValue());
}
