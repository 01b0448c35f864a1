// The program from start-up to home, run from outside with a script: a first run through the
// terms agreement and the tutorial's first part as a player plays it (the opening lines, the
// restore question, the kind, sex and name), and a later start from the prepared save through
// the title's own start.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "data/PlayMode.h"
#include "data/HAMSTERTYPE.h"
#include "data/Sex.h"
#include "engine/Texture.h"
#include "model/G.h"
#include "model/PP.h"
#include "model/PlayerPrefsUtil.h"
#include "tests/support/PreparedSave.h"
#include "tests/support/ProgramRun.h"
#include "tests/support/TestWorld.h"
#include "tests/support/ProgramWorld.h"
#include "framework/VersionInfo.h"

namespace {

class FlowProgram : public ProgramWorld {
protected:
    ProgramResult Run(const std::string& script) {
        return RunScript(script);
    }
    // The children of the screens' canvas (the one with the whole-UI fade) that are active.
    static std::vector<std::string> ActiveScreens(const std::string& dump) {
        std::vector<std::string> out;
        std::istringstream in(dump);
        std::string line;
        bool inUi = false;
        std::vector<std::string> block;
        while (std::getline(in, line)) {
            if (line.rfind("Canvas [Canvas camera order=0] [CanvasGroup", 0) == 0) {
                inUi = true;
                out.clear();
                continue;
            }
            if (!inUi) continue;
            if (!line.empty() && line[0] != ' ') {
                inUi = false;
                continue;
            }
            if (line.rfind("  ", 0) == 0 && line[2] != ' ' && line.find("(inactive)") == std::string::npos)
                out.push_back(line.substr(2, line.find(' ', 2) - 2));
            else if (line.rfind("    ", 0) == 0 && line[4] != ' ' && !out.empty() && out.back() == "Panel")
                out.back() = "Panel/" + line.substr(4, line.find(' ', 4) - 4);
        }
        return out;
    }
    // A first start meets the update notice (tips are on by default: no offer follows).
    static std::string ThroughTheUpdateNotice() {
        std::string steps;
        for (int i = 0; i < 13; ++i) steps += "tap Button_UpdateTextNext\nwait 10\n";
        return steps + "wait 150\n";
    }
    // A new touch for each of n tap lines, each once its line waits.
    static std::string Taps(int n) {
        std::string steps;
        for (int i = 0; i < n; ++i) steps += "touch 375 600\nwait 15\n";
        return steps;
    }
    // A copy of a picture kept with the build's pictures, to be looked at.
    static void Keep(const std::string& shot, const std::string& name) {
        const std::string dir = std::string(HAMSTER_BUILD_DIR) + "/shots";
        std::filesystem::create_directories(dir);
        std::error_code ec;
        std::filesystem::copy_file(shot, dir + "/" + name, std::filesystem::copy_options::overwrite_existing, ec);
    }
    // Reads the run's save back from the data folder.
    void LoadSave() {
        PlayerPrefsUtil::ResetTable();
        G::ResetHub();
        PlayerPrefsUtil::Load();
    }
};

TEST_F(FlowProgram, AFirstRunAgreesToTheTermsAdoptsAHamsterAndReachesHomeWithIt) {
    const std::string dir = TempDir("shots");
    const std::string steps = "wait 360\ntap Button_AgreeYES\n"
                              "waitfor Image_TitleLogo 900\nwait 20\nscreenshot " + dir + "/title.png\n"
                              "waitfor Image_TutorialWindowTap 600\nwait 40\nscreenshot " + dir + "/line0.png\n" +
                              Taps(4) + "waitfor Button_NO 300\nwait 10\ntap Button_NO\n"
                              "waitfor Image_TutorialWindowTap 300\nwait 40\n" + Taps(5) +
                              "waitfor Button_HamTypeIcon2 300\nwait 20\nscreenshot " + dir + "/kind.png\n"
                              "tap Button_HamTypeIcon2\nwaitfor Button_TypeDecideOK 100\nwait 5\n"
                              "screenshot " + dir + "/kind-confirm.png\ntap Button_TypeDecideOK\n"
                              "waitfor Image_TutorialWindowTap 300\nwait 40\n" + Taps(1) +
                              "waitfor Button_GenderFemale 300\nwait 20\ntap Button_GenderFemale\n"
                              "waitfor Button_GenderDecideOK 100\nwait 5\nscreenshot " + dir + "/female-confirm.png\n"
                              "tap Button_GenderDecideOK\nwaitfor Image_TutorialWindowTap 300\nwait 40\n" + Taps(1) +
                              "waitfor InputField_Naming 300\nwait 40\ntype InputField_Naming Kurumi\nwait 5\n"
                              "screenshot " + dir + "/name.png\ntap Button_NamingOK\n"
                              "waitfor Image_TutorialWindowTap 300\nwait 40\n" + Taps(4) +
                              "waitfor Button_UpdateTextNext 900\nwait 100\n" + ThroughTheUpdateNotice() +
                              "dump\nscreenshot " + dir + "/home.png\n";
    const ProgramResult r = Run(Script(steps));
    ASSERT_EQ(r.exitCode, 0) << r.output;
    EXPECT_NE(r.output.find("Text_Name [Text \"Kurumi\""), std::string::npos) << r.output;
    // The hamster is healthy and the touch tutorial was never offered: the guide greets at home.
    EXPECT_EQ(ActiveScreens(r.output), (std::vector<std::string>{"Panel/Image_HomeTop", "Panel/Box"})) << r.output;
    for (const char* name : {"title.png", "line0.png", "kind.png", "kind-confirm.png", "female-confirm.png", "name.png",
                             "home.png"}) {
        const auto tex = Load(dir + "/" + name);
        ASSERT_NE(tex, nullptr) << name;
        EXPECT_EQ(tex->width(), 750) << name;
        Keep(dir + "/" + name, std::string("first-run-") + name);
    }
    LoadSave();
    EXPECT_EQ(G::play_mode(), PlayMode::PLAY);
    EXPECT_EQ(G::pp()->ham_type(), HAMSTERTYPE::KINKUMA);
    EXPECT_EQ(G::pp()->sex(), Sex::FEMALE);
    EXPECT_EQ(G::pp()->name(), "Kurumi");
}

TEST_F(FlowProgram, APreparedSaveGetsHomeThroughTheTitlesOwnStartWithNoWindowOnTheWay) {
    VersionInfo::CreateVersionInfo();
    PreparedSave::Write();
    // Dumps on the way: the title, then home.
    const ProgramResult r = Run(Script("wait 210\ndump\nwait 250\ndump\n"));
    ASSERT_EQ(r.exitCode, 0) << r.output;
    const size_t second = r.output.rfind("Canvas [Canvas camera order=0] [CanvasGroup");
    ASSERT_NE(second, std::string::npos);
    EXPECT_EQ(ActiveScreens(r.output.substr(0, second)), std::vector<std::string>{"Panel/Image_TitleLogo"}) << r.output;
    EXPECT_EQ(ActiveScreens(r.output), std::vector<std::string>{"Panel/Image_HomeTop"}) << r.output;
    EXPECT_NE(r.output.find(std::string("Text_Name [Text \"") + PreparedSave::kName + "\""), std::string::npos);
}

}  // namespace
