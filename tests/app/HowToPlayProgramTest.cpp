// The how-to-play menu seen from outside: a prepared save in English run to home, the options'
// "Button_Manual", two topics walked through and the end button back home. The pictures stay in
// the build folder (pictures/howtoplay); the canvases' dumps are read back.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "framework/VersionInfo.h"
#include "model/PlayerPrefsUtil.h"
#include "model/SettingsSaves.h"
#include "tests/support/PreparedSave.h"
#include "tests/support/ProgramRun.h"
#include "tests/support/ScreenPicture.h"
#include "tests/support/TestWorld.h"
#include "tutorial/TutorialTextRead.h"

namespace fs = std::filesystem;

namespace {

// The steps of n presses of the staff window's forward button, each after the line is up.
std::string Nexts(int n) {
    std::string out;
    for (int i = 0; i < n; ++i) out += "waitfor Button_TutorialTextNext 200\nwait 15\ntap Button_TutorialTextNext\n";
    return out;
}

class HowToPlayProgram : public TestWorld {
protected:
    void SetUp() override {
        TestWorld::SetUp();
        VersionInfo::CreateVersionInfo();
        PreparedSave::Write();
        SettingsSaves::set_LANGUAGE(Lang::ENG);
        PlayerPrefsUtil::Save();
        m_shots = TempDir("shots");
        m_dumps = TempDir("dumps");
    }
    ProgramResult Run() {
        std::string text = ReadTextFile(std::string(HAMSTER_TEST_SOURCE_DIR) + "/app/scripts/howto_play.txt");
        ReplaceAllIn(text, "SHOTDIR", m_shots);
        ReplaceAllIn(text, "DUMPDIR", m_dumps);
        ReplaceAllIn(text, "REPEAT_NEXT_19\n", Nexts(19));
        ReplaceAllIn(text, "REPEAT_NEXT_4\n", Nexts(4));
        const std::string script = TempDir("script") + "/run.txt";
        std::ofstream(script) << text;
        const ProgramResult r =
            RunProgram("", "--fast --headless --seed 7 --data-dir '" + m_dataDir + "' --saved-games '" + m_dataDir +
                               "/saved-games' --script '" + script + "'");
        const fs::path kept = fs::path(HAMSTER_BUILD_DIR) / "pictures" / "howtoplay";
        std::error_code ec;
        fs::create_directories(kept, ec);
        for (const auto& f : fs::directory_iterator(m_shots, ec))
            fs::copy_file(f.path(), kept / f.path().filename(), fs::copy_options::overwrite_existing, ec);
        return r;
    }
    std::string Dump(const std::string& name) const { return ReadTextFile(fs::path(m_dumps) / name); }
    // The dump's line of the screen panel (every template's "Panel") that holds the named node.
    static std::string PanelOf(const std::string& dump, const std::string& node) {
        const size_t at = dump.find("  " + node + " ");
        if (at == std::string::npos) return "";
        const size_t panel = dump.rfind("\n  Panel", at);
        if (panel == std::string::npos) return "";
        return dump.substr(panel + 1, dump.find('\n', panel + 1) - panel - 1);
    }
    static std::string LineOf(const std::string& dump, const std::string& node) {
        const size_t at = dump.find("  " + node + " ");
        return at == std::string::npos ? "" : dump.substr(at, dump.find('\n', at) - at);
    }
    static std::string Line(int index) {
        std::vector<TutorialItem> list;
        TutorialTextRead::setTutorialItem(list, TutorialTextRead::LIST_PATH, Lang::ENG);
        return TutorialTextRead::ItemAt(list, index).text;
    }
    std::string m_shots, m_dumps;
};

}  // namespace

TEST_F(HowToPlayProgram, TheManualButtonOpensTheMenuItsTopicsWalkAndTheEndComesHome) {
    const ProgramResult r = Run();
    ASSERT_EQ(r.exitCode, 0) << r.output;
    for (const char* name : {"menu", "view-line19", "menu-again", "camera-line51", "home"})
        EXPECT_NE(ReadPicture(m_shots + "/" + name + ".png"), nullptr) << name;
    // Back on the first line shows it again.
    EXPECT_NE(Dump("view-back.txt").find(Line(19)), std::string::npos);
    const std::string home = Dump("home.txt");
    const std::string homePanel = PanelOf(home, "Image_HomeTop");
    ASSERT_NE(homePanel, "") << home;
    EXPECT_EQ(homePanel.find("(inactive)"), std::string::npos) << "the home panel shows: " << homePanel;
    EXPECT_EQ(LineOf(home, "Image_HomeBody").find("(inactive)"), std::string::npos) << "home's body is back";
    const std::string tutoPanel = PanelOf(home, "Image_ButtonTutorialWindowBG");
    ASSERT_NE(tutoPanel, "") << home;
    EXPECT_NE(tutoPanel.find("(inactive)"), std::string::npos) << "no tutorial panel at home: " << tutoPanel;
}
