// The stroking tutorial seen from outside: a later start whose tutorial was never offered, with a
// healthy hamster and tips off. At home the guide's first page shows; paging on leads to the
// call to double-tap the hamster, which the script does on its hips bone.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "data/TID.h"
#include "data/TP.h"
#include "framework/VersionInfo.h"
#include "model/PlayerPrefsUtil.h"
#include "model/SettingsSaves.h"
#include "tests/support/PreparedSave.h"
#include "tests/support/ProgramRun.h"
#include "tests/support/TestWorld.h"

namespace {

class TouchTutorialProgram : public TestWorld {
protected:
    std::string Script(const std::string& text) {
        const std::string path = TempDir("script") + "/run.txt";
        std::ofstream(path) << text;
        return path;
    }
    static std::string Slurp(const std::string& file) {
        std::ifstream in(file, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    // The English text of an identifier as the dump shows it; the run is set to English.
    static std::string English(TID id) {
        TP::CreateList();
        TP::Lang(Lang::ENG);
        // The dump writes line breaks as "\n".
        std::string text = TP::Get(id);
        for (size_t at = text.find('\n'); at != std::string::npos; at = text.find('\n', at + 2)) text.replace(at, 1, "\\n");
        return text;
    }
};

}  // namespace

TEST_F(TouchTutorialProgram, TheGuideTeachesTheDoubleTapAtHome) {
    VersionInfo::CreateVersionInfo();
    PreparedSave::Write();
    SettingsSaves::set_FUREAI_TUTO_DONE(std::nullopt);
    SettingsSaves::set_LANGUAGE(Lang::ENG);
    PlayerPrefsUtil::Save();
    const std::string dir = std::string(HAMSTER_BUILD_DIR) + "/pictures/touch";
    std::filesystem::create_directories(dir);
    const std::string first = dir + "/tutorial_first_page.png", call = dir + "/tutorial_double_tap_call.png",
                      tapped = dir + "/tutorial_after_double_tap.png";
    const std::string dumpFirst = TempDir("dump") + "/first.txt", dumpCall = TempDir("dump2") + "/call.txt";
    for (const auto& f : {first, call, tapped}) std::filesystem::remove(f);
    const std::string script = "waitfor Image_HomeTop 900\n"
                               "waitfor Button_TutorialTextNext 600\n"
                               "wait 30\n"
                               "dump " + dumpFirst + "\n"
                               "screenshot " + first + "\n"
                               "tap Button_TutorialTextNext\nwait 10\n"
                               "tap Button_TutorialTextNext\nwait 10\n"
                               "tap Button_TutorialTextNext\nwait 10\n"
                               "tap Button_TutorialTextNext\nwait 20\n"
                               "dump " + dumpCall + "\n"
                               "screenshot " + call + "\n"
                               "tap3d joint_Hips\nwait 8\n"
                               "tap3d joint_Hips\nwait 30\n"
                               "screenshot " + tapped + "\n"
                               "quit\n";
    const ProgramResult r = RunProgram("", "--fast --headless --data-dir '" + m_dataDir + "' --script '" + Script(script) + "'");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    EXPECT_NE(Slurp(dumpFirst).find(English(TID::ftuto_intoro_1)), std::string::npos) << Slurp(dumpFirst);
    EXPECT_NE(Slurp(dumpCall).find(English(TID::ftuto_touch)), std::string::npos) << Slurp(dumpCall);
    for (const auto& f : {first, call, tapped}) EXPECT_TRUE(std::filesystem::exists(f)) << f;
}

// A 3D tap names what it cannot find, and stops the run as every step does.
TEST_F(TouchTutorialProgram, ATapOnANodeThatIsNotThereStopsWithTwoAndNamesTheLine) {
    VersionInfo::CreateVersionInfo();
    PreparedSave::Write();
    const ProgramResult r =
        RunProgram("", "--fast --headless --data-dir '" + m_dataDir + "' --script '" +
                           Script("waitfor Image_HomeTop 900\nwait 30\ntap3d joint_Nowhere\nquit\n") + "'");
    EXPECT_EQ(r.exitCode, 2) << r.output;
    EXPECT_NE(r.output.find("run.txt:3: no active 3D node named 'joint_Nowhere'"), std::string::npos) << r.output;
}
