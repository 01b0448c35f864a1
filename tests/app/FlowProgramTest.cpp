// The program from start-up to home, run from outside with a script: a first run through the
// terms agreement and the tutorial's first part, and a later start from the prepared save
// through the title's own start.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "data/PlayMode.h"
#include "data/SettingIni.h"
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
    // Reads the run's save back from the data folder.
    void LoadSave() {
        PlayerPrefsUtil::ResetTable();
        G::ResetHub();
        PlayerPrefsUtil::Load();
    }
};

TEST_F(FlowProgram, AFirstRunAgreesToTheTermsAndReachesHomeWithTheTutorialsHamster) {
    const std::string shot = TempDir("shots") + "/home.png";
    const ProgramResult r = Run(Script("wait 360\ntap Button_AgreeYES\nwaitfor Button_UpdateTextNext 1200\nwait 100\n" + ThroughTheUpdateNotice() + "dump\nscreenshot " + shot + "\n"));
    ASSERT_EQ(r.exitCode, 0) << r.output;
    const std::string name = SettingIni::get("tutostandin.ini", "name").value_or("?");
    EXPECT_NE(r.output.find("Text_Name [Text \"" + name + "\""), std::string::npos) << r.output;
    // The hamster is healthy and the touch tutorial was never offered: the guide greets at home.
    EXPECT_EQ(ActiveScreens(r.output), (std::vector<std::string>{"Panel/Image_HomeTop", "Panel/Box"})) << r.output;
    std::ifstream png(shot, std::ios::binary);
    const std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(png)), std::istreambuf_iterator<char>());
    const auto tex = engine::Texture::FromImageBytes(bytes);
    ASSERT_NE(tex, nullptr);
    EXPECT_EQ(tex->width(), 750);
    LoadSave();
    EXPECT_EQ(G::play_mode(), PlayMode::PLAY);
    EXPECT_EQ(G::pp()->name(), name);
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
