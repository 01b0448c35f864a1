// The switch to the djungarian seen from outside: from the prepared save's home the player taps
// the switch button, pages through the guide, agrees, and comes back through the title and the
// first run of the djungarian (no restore question, the djungarian's breeds, no switch back) to a
// home in the djungarian's colours.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "data/AnimalType.h"
#include "data/HAMSTERTYPE.h"
#include "data/Lang.h"
#include "data/PlayMode.h"
#include "data/Sex.h"
#include "data/TP.h"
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
    // A new touch for each of n tap lines, each once its line waits.
    static std::string Taps(int n) {
        std::string steps;
        for (int i = 0; i < n; ++i) steps += "touch 375 600\nwait 15\n";
        return steps;
    }
    // The dump's four breed names are the djungarian's in one of the languages.
    static bool NamesTheDjungarianBreeds(const std::string& dump) {
        TP::CreateList();
        for (Lang lang : {Lang::JP, Lang::ENG, Lang::SC, Lang::TC, Lang::K}) {
            TP::Lang(lang);
            bool all = true;
            int i = 1;
            for (const char* key : {"djan_normal", "djan_white", "djan_blue", "djan_yellow"})
                all = all && dump.find("Text_HamType" + std::to_string(i++) + " [Text \"" + TP::Get(std::string(key)) + "\"") !=
                                 std::string::npos;
            if (all) return true;
        }
        return false;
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
    // The first run of the djungarian: lines 0 to 3, no restore question (the golden hamster
    // plays; the script answers none, so one would stop the run), lines 5 to 9, the kind panel,
    // lines 10 and 11 round the sex, the name, four lines.
    script += "waitfor Image_TutorialWindowTap 900\nwait 40\n" + Taps(4) + "wait 110\n" + Taps(5);
    script += "waitfor Button_HamTypeIcon1 300\nwait 20\ndump " + dir + "/kind.txt\nscreenshot " + dir + "/kind.png\n";
    script += "tap Button_HamTypeIcon1\nwaitfor Button_TypeDecideOK 100\nwait 5\ntap Button_TypeDecideOK\n";
    script += "waitfor Image_TutorialWindowTap 300\nwait 40\n" + Taps(1);
    script += "waitfor Button_GenderMale 300\nwait 20\ntap Button_GenderMale\n";
    script += "waitfor Button_GenderDecideOK 100\nwait 5\ntap Button_GenderDecideOK\n";
    script += "waitfor Image_TutorialWindowTap 300\nwait 40\n" + Taps(1);
    script += "waitfor InputField_Naming 300\nwait 40\ntype InputField_Naming Kuro\nwait 5\ntap Button_NamingOK\n";
    script += "waitfor Image_TutorialWindowTap 300\nwait 40\n" + Taps(4);
    script += "waitfor Image_HomeTop 2400\nwait 120\ndump\nscreenshot " + dir + "/home-djungarian.png\n";
    const ProgramResult r = Run(Script(script));
    ASSERT_EQ(r.exitCode, 0) << r.output;
    const size_t second = r.output.rfind("Image_HomeTop_adspace [Image");
    ASSERT_NE(second, std::string::npos) << r.output;
    EXPECT_EQ(StripTint(r.output, 0), "#A1C7AEFF") << "the golden hamster's home";
    EXPECT_EQ(StripTint(r.output, second), "#DBBECEFF") << "the djungarian's home\n" << r.output;
    // The kind panel names the four djungarian breeds and offers no switch back.
    std::ifstream kindDump(dir + "/kind.txt");
    const std::string kind((std::istreambuf_iterator<char>(kindDump)), std::istreambuf_iterator<char>());
    EXPECT_TRUE(NamesTheDjungarianBreeds(kind)) << kind;
    const size_t change = kind.find("Button_ChangeHam");
    ASSERT_NE(change, std::string::npos) << kind;
    EXPECT_NE(kind.substr(change, kind.find('\n', change) - change).find("(inactive)"), std::string::npos);
    for (const char* name : {"home-golden.png", "guide-page.png", "question.png", "title.png", "kind.png",
                             "home-djungarian.png"}) {
        EXPECT_TRUE(IsPicture(dir + "/" + name)) << name;
        Keep(dir + "/" + name, std::string("switch-") + name);
    }
    PlayerPrefsUtil::ResetTable();
    G::ResetHub();
    PlayerPrefsUtil::Load();
    EXPECT_EQ(G::pp()->animal_type(), AnimalType::JUNGARIAN);
    EXPECT_EQ(G::pp()->ham_type(), HAMSTERTYPE::DJAN_NORMAL);
    EXPECT_EQ(G::pp()->sex(), Sex::MALE);
    EXPECT_EQ(G::pp()->name(), "Kuro");
    EXPECT_EQ(G::play_mode(), PlayMode::PLAY);
    const auto golden = PPList::GetItem(AnimalType::HAMSTER);
    ASSERT_NE(golden, nullptr);
    EXPECT_EQ(golden->name, PreparedSave::kName);
}

}  // namespace
