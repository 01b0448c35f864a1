// A script's steps as a player meets the screens, from outside: "waitfor" goes on once the
// player can see and touch the node, and every button's press is printed once, whichever way
// the screen takes it.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/Texture.h"
#include "framework/VersionInfo.h"
#include "model/LogicUtil.h"
#include "tests/support/PreparedSave.h"
#include "tests/support/ProgramWorld.h"

namespace {

class PlayerStepsProgram : public ProgramWorld {
protected:
    void SetUp() override {
        ProgramWorld::SetUp();
        VersionInfo::CreateVersionInfo();
        PreparedSave::Write();
    }
    static int Count(const std::string& text, const std::string& what) {
        int n = 0;
        for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
        return n;
    }
    // Kept in the build folder for a person to look at.
    static std::string Kept(const std::string& name) {
        const std::filesystem::path dir = std::filesystem::path(HAMSTER_BUILD_DIR) / "pictures" / "steps";
        std::filesystem::create_directories(dir);
        std::filesystem::remove(dir / (name + ".png"));
        return (dir / (name + ".png")).string();
    }
};

}  // namespace

TEST_F(PlayerStepsProgram, WaitingForAHomeButtonEndsWithHomeOnTheScreen) {
    const std::string shot = Kept("home_at_waitfor");
    const ProgramResult r = RunScript(Script("waitfor Button_Eat 900\nscreenshot " + shot + "\nquit\n"));
    ASSERT_EQ(r.exitCode, 0) << r.output;
    const auto picture = Load(shot);
    ASSERT_TRUE(picture);
    // The bottom bar's green rim and its buttons' cream faces, as home draws them.
    EXPECT_GT(CountNear(*picture, 0, 0, 750, 234, engine::Color32{161, 199, 174, 255}, 12), 1000);
    EXPECT_GT(CountNear(*picture, 0, 0, 750, 234, engine::Color32{255, 248, 236, 255}, 16), 1000);
}

TEST_F(PlayerStepsProgram, EveryButtonPressIsPrintedOnceWhateverKindOfButton) {
    // The dance is unlocked, so its tile takes the press.
    LogicUtil::Save_event_played_dic({{"e_dance_01", LogicUtil::EventPlayedItem{true, false}}},
                                     LogicUtil::AlbumType::Parent, true);
    const ProgramResult r =
        RunScript(Script("waitfor Image_HomeTop 900\n"
                         "wait 300\n"
                         "tap Button_Special\n"  // home's own button
                         "waitfor Button_Album 300\n"
                         "wait 20\n"
                         "tap Button_Album\n"  // the special menu bar's
                         "waitfor Image_AlbumTop 300\n"
                         "wait 10\n"
                         "tap \"Button_MovieItem_copy @e_dance_01\"\n"  // a list's
                         "waitfor Button_WindowClose 300\n"
                         "wait 5\n"
                         "tap Button_WindowClose\n"  // a window's: the first play's warning
                         "waitfor Button_BGChange 900\n"
                         "wait 30\n"
                         "tap Button_BGChange\n"
                         "wait 30\n"
                         "quit\n"));
    ASSERT_EQ(r.exitCode, 0) << r.output;
    EXPECT_EQ(Count(r.output, "ui: click "), 5) << r.output;
    for (const char* button : {"/Button_Special\n", "/Button_Album\n", "/Button_MovieItem_copy @e_dance_01\n",
                               "/Button_BGChange\n", "/Button_WindowClose\n"})
        EXPECT_EQ(Count(r.output, button), 1) << button << "\n" << r.output;
}
