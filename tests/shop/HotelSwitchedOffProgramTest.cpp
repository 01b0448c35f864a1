// The pet hotel from outside, with the build switch as shipped (off): the shop opened from home
// has no hotel tab, and the run writes no pet-hotel key into the save.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "debug/DebugPrimary.h"
#include "framework/VersionInfo.h"
#include "model/PlayerPrefsUtil.h"
#include "model/SettingsSaves.h"
#include "tests/support/PreparedSave.h"
#include "tests/support/ProgramRun.h"
#include "tests/support/ProgramWorld.h"

namespace {

// Judges the program purely by what one scripted run leaves behind: its exit code, a picture, a
// text dump of the screen and the save. SetUp writes the save and makes the picture folder before
// the run, and the test reads the save back once the run has ended.
class HotelSwitchedOff : public ProgramWorld {
protected:
    void SetUp() override {
        TestWorld::SetUp();
        VersionInfo::CreateVersionInfo();
        PreparedSave::Write();
        dir = std::string(HAMSTER_BUILD_DIR) + "/pictures/pethotel";
        std::filesystem::create_directories(dir);
    }
    std::string dir;
};

TEST_F(HotelSwitchedOff, TheShopShowsNoHotelTabAndNoHotelKeyIsWritten) {
    ASSERT_FALSE(DebugPrimary::USE_PETHOTELSHOW().m_use()) << "the switch is fixed off";
    const std::string shot = dir + "/shop_without_hotel.png", dump = dir + "/shop_without_hotel.txt";
    // Files of an earlier run are removed, otherwise the checks below could pass on old output.
    std::filesystem::remove(shot);
    std::filesystem::remove(dump);
    const ProgramResult r = RunScript(Script("waitfor Image_HomeTop 600\nwait 300\ntap Button_Shop\n"
                                             "waitfor Text_HomeShopTitle 300\nwait 30\nscreenshot " + shot +
                                             "\ndump " + dump + "\nquit\n"));
    ASSERT_EQ(r.exitCode, 0) << r.output;
    ASSERT_TRUE(std::filesystem::exists(shot)) << r.output;
    std::ifstream in(dump, std::ios::binary);
    const std::string tree((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The title is looked for first, because an empty or wrong dump would also lack the hotel
    // button and pass the next check.
    ASSERT_NE(tree.find("Text_HomeShopTitle"), std::string::npos) << "the dump holds the shop";
    EXPECT_EQ(tree.find("Button_Hotel"), std::string::npos) << "no hotel tab";
    // The table held in this process is dropped and loaded again, so that HasKey answers from the
    // save on disk.
    PlayerPrefsUtil::ResetTable();
    PlayerPrefsUtil::Load();
    for (const char* key : {SettingsSaves::PETHOTEL_DATE_KEY, SettingsSaves::PETHOTEL_ID_KEY, SettingsSaves::PETHOTEL_PWD_KEY})
        EXPECT_FALSE(PlayerPrefsUtil::HasKey(key)) << key;
}

}  // namespace
