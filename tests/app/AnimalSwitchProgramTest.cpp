// The switch to the djungarian seen from outside: from the prepared save's home the player taps
// the switch button, pages through the guide, agrees, and comes back through the title and the
// stand-in tutorial to a home in the djungarian's colours.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "data/AnimalType.h"
#include "engine/Texture.h"
#include "framework/VersionInfo.h"
#include "model/G.h"
#include "model/PP.h"
#include "model/PPList.h"
#include "model/PlayerPrefsUtil.h"
#include "tests/support/PreparedSave.h"
#include "tests/support/ProgramRun.h"
#include "tests/support/TestWorld.h"
#include "tests/support/ProgramWorld.h"

namespace {

class AnimalSwitchProgram : public ProgramWorld {
protected:
    ProgramResult Run(const std::string& script) {
        return RunScript(script);
    }
    static void Keep(const std::string& shot, const std::string& name) {
        const std::string dir = std::string(HAMSTER_BUILD_DIR) + "/shots";
        std::filesystem::create_directories(dir);
        std::error_code ec;
        std::filesystem::copy_file(shot, dir + "/" + name, std::filesystem::copy_options::overwrite_existing, ec);
    }
    static bool IsPicture(const std::string& path) {
        return ReadPicture(path) != nullptr;
    }
    // The strip's tint in the dump that starts at `from`.
    static std::string StripTint(const std::string& out, size_t from) {
        const size_t at = out.find("Image_HomeTop_adspace [Image", from);
        if (at == std::string::npos) return "(none)";
        const size_t c = out.find("color=", at);
        return c == std::string::npos ? "(none)" : out.substr(c + 6, 9);
    }
};

TEST_F(AnimalSwitchProgram, TheGuidedSwitchBringsTheDjungarianHome) {
    VersionInfo::CreateVersionInfo();
    PreparedSave::Write();
    const std::string dir = TempDir("shots");
    std::string script = "wait 210\nwaitfor Image_HomeTop 900\nwait 240\ndump\nscreenshot " + dir + "/home-golden.png\n";
    script += "tap Button_Switch\nwaitfor Button_TutorialTextNext 300\nwait 10\n";
    for (int page = 1; page <= 15; ++page) {
        script += "tap Button_TutorialTextNext\nwait 10\n";
        if (page == 4) script += "screenshot " + dir + "/guide-page.png\n";
    }
    script += "waitfor Button_YES 300\nwait 10\nscreenshot " + dir + "/question.png\ntap Button_YES\n";
    script += "waitfor Image_TitleLogo 900\nwait 30\nscreenshot " + dir + "/title.png\n";
    script += "waitfor Image_HomeTop 2400\nwait 120\ndump\nscreenshot " + dir + "/home-djungarian.png\n";
    const ProgramResult r = Run(Script(script));
    ASSERT_EQ(r.exitCode, 0) << r.output;
    const size_t second = r.output.rfind("Image_HomeTop_adspace [Image");
    ASSERT_NE(second, std::string::npos) << r.output;
    EXPECT_EQ(StripTint(r.output, 0), "#A1C7AEFF") << "the golden hamster's home";
    EXPECT_EQ(StripTint(r.output, second), "#DBBECEFF") << "the djungarian's home\n" << r.output;
    for (const char* name : {"home-golden.png", "guide-page.png", "question.png", "title.png", "home-djungarian.png"}) {
        EXPECT_TRUE(IsPicture(dir + "/" + name)) << name;
        Keep(dir + "/" + name, std::string("switch-") + name);
    }
    PlayerPrefsUtil::ResetTable();
    G::ResetHub();
    PlayerPrefsUtil::Load();
    EXPECT_EQ(G::pp()->animal_type(), AnimalType::JUNGARIAN);
    const auto golden = PPList::GetItem(AnimalType::HAMSTER);
    ASSERT_NE(golden, nullptr);
    EXPECT_EQ(golden->name, PreparedSave::kName);
}

}  // namespace
