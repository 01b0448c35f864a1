// A save whose golden hamster carries a djungarian breed, seen from outside: the program shows the
// golden hamster at home with the English header, and the breed it saves is the golden one.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "framework/VersionInfo.h"
#include "model/G.h"
#include "model/PP.h"
#include "model/PlayerPrefsUtil.h"
#include "model/SettingsSaves.h"
#include "tests/support/PreparedSave.h"
#include "tests/support/ProgramWorld.h"

namespace {

using SavedBreedProgram = ProgramWorld;

TEST_F(SavedBreedProgram, AGoldenSavedWithADjungarianBreedComesHomeGolden) {
    VersionInfo::CreateVersionInfo();
    PreparedSave::Write({{SettingsSaves::HAMTYPE_KEY, "10"}, {SettingsSaves::LANGUAGE_KEY, "1"}});
    const std::string shots = std::string(HAMSTER_BUILD_DIR) + "/pictures/debug";
    std::filesystem::create_directories(shots);
    const std::string home = shots + "/saved-breed-home.png";
    std::filesystem::remove(home);
    const ProgramResult r = RunScript(Script("waitfor Image_HomeTop 900\nwait 300\nscreenshot " + home + "\nquit\n"));
    ASSERT_EQ(r.exitCode, 0) << r.output;
    const auto shot = Load(home);
    ASSERT_NE(shot, nullptr);
    // The 3D view fills the middle of the picture under the header.
    const engine::Color32 mid = shot->GetPixel32(shot->width() / 2, shot->height() / 2);
    EXPECT_LT(mid.r + mid.g + mid.b, 3 * 235);
    // The hamster walks where its script takes it (off the picture at times), so the coat is
    // judged by eye from the kept picture; its record is read back below.

    PlayerPrefsUtil::ResetTable();
    G::ResetHub();
    PlayerPrefsUtil::Load();
    EXPECT_EQ(G::pp()->ham_type(), HAMSTERTYPE::GOLDEN);
    EXPECT_EQ(G::pp()->ham_skin(), "");
    EXPECT_EQ(G::language(), Lang::ENG);
}

}  // namespace
