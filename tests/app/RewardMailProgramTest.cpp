// The reward mail seen from outside: from a save with 3 pellets that never had a reward, the
// built program shows both mails on the home screen, the pellet mail's offer, the stand-in
// advertisement and the pellet message; the save it leaves holds 4 pellets and the time of the
// reward. A second run straight after shows no mail, since the next one is an hour away.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "framework/VersionInfo.h"
#include "model/G.h"
#include "model/PP.h"
#include "model/PlayerPrefsUtil.h"
#include "model/SettingsSaves.h"
#include "tests/support/PreparedSave.h"
#include "tests/support/ProgramWorld.h"
#include "util/DateTime.h"

namespace {

class RewardMailProgram : public ProgramWorld {
protected:
    static void LoadSave() {
        PlayerPrefsUtil::ResetTable();
        G::ResetHub();
        PlayerPrefsUtil::Load();
    }
    // The line of the first node of that name in a dump; empty when absent.
    static std::string Line(const std::string& dump, const std::string& name) {
        const size_t at = dump.find(name + " ");
        if (at == std::string::npos) return "";
        const size_t end = dump.find('\n', at);
        return dump.substr(at, end == std::string::npos ? std::string::npos : end - at);
    }
};

TEST_F(RewardMailProgram, APelletMailWatchedToItsRewardAddsAPelletAndTheNextMailWaits) {
    VersionInfo::CreateVersionInfo();
    PreparedSave::Write();
    SettingsSaves::set_NUMOFPELLET(3);
    SettingsSaves::set_REWARDADTS(DateTime::MinValue());
    PlayerPrefsUtil::Save();
    const std::string dir = TempDir("shots");
    const DateTime before = DateTime::SpecifyKind(DateTime::UtcNow(), DateTimeKind::Utc).AddSeconds(-1.0);
    const ProgramResult r = RunScript(Script("waitfor Button_Mail 900\n"
                                             "wait 20\n"  // the mails have faded in
                                             "screenshot " + dir + "/home.png\n"
                                             "tap Button_Mail\n"
                                             "wait 10\n"
                                             // home takes the tap once the second after the
                                             // mail's arrival has passed
                                             "waitfor Button_YES 120\n"
                                             "screenshot " + dir + "/offer.png\n"
                                             "tap Button_YES\n"
                                             "wait 30\n"
                                             "screenshot " + dir + "/ad.png\n"
                                             "wait 200\n"
                                             "tap Button_AdClose\n"
                                             "waitfor Button_WindowClose\n"
                                             "dump\n"
                                             "screenshot " + dir + "/got.png\n"
                                             "tap Button_WindowClose\n"
                                             "quit\n"));
    const DateTime after = DateTime::SpecifyKind(DateTime::UtcNow(), DateTimeKind::Utc).AddSeconds(1.0);
    ASSERT_EQ(r.exitCode, 0) << r.output;
    for (const char* shot : {"home", "offer", "ad", "got"}) {
        const std::string file = dir + "/" + shot + ".png";
        EXPECT_NE(Load(file), nullptr) << shot;
        KeepPicture(file, std::string("reward_mail_") + shot + ".png");
    }
    EXPECT_NE(Line(r.output, "Text_MessageWindow").find("4"), std::string::npos) << r.output;
    LoadSave();
    EXPECT_EQ(G::pp()->numof_pellet(), 4);
    const DateTime at = SettingsSaves::REWARDADTS();
    EXPECT_GE(at, DateTime::SpecifyKind(before, at.Kind()));
    EXPECT_LE(at, DateTime::SpecifyKind(after, at.Kind()));

    // At once again: home, and no mail for as long as the run looks.
    const ProgramResult again = RunScript(Script("waitfor Image_HomeTop 1800\n"
                                                 "wait 300\n"
                                                 "dump\n"
                                                 "screenshot " + dir + "/again.png\n"
                                                 "quit\n"));
    ASSERT_EQ(again.exitCode, 0) << again.output;
    KeepPicture(dir + "/again.png", "reward_mail_again.png");
    for (const char* button : {"Button_Mail", "Button_Lucky"}) {
        const std::string line = Line(again.output, button);
        ASSERT_FALSE(line.empty()) << button << "\n" << again.output;
        EXPECT_NE(line.find("(inactive)"), std::string::npos) << line;
    }
    LoadSave();
    EXPECT_EQ(G::pp()->numof_pellet(), 4);
}

}  // namespace
