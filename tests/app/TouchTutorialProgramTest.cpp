// The stroking tutorial seen from outside: a later start whose tutorial was never offered, with a
// healthy hamster and tips off. At home the guide's first page shows; paging on leads to the
// call to double-tap the hamster, which the script does on its hips bone; the praise, the begin
// pages, ten strokes, the reward notice, the end pages and No. A second double tap then strokes
// without the guide, and the saved table holds the answer and both unclaimed rewards.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "data/GAD.h"
#include "data/TID.h"
#include "data/TP.h"
#include "framework/VersionInfo.h"
#include "model/G.h"
#include "model/LogicUtil.h"
#include "model/Mission.h"
#include "model/PP.h"
#include "model/PlayerPrefsUtil.h"
#include "model/SettingsSaves.h"
#include "session/TipsControl.h"
#include "tests/support/PreparedSave.h"
#include "tests/support/ProgramRun.h"
#include "tests/support/TestWorld.h"
#include "tests/support/ProgramWorld.h"

namespace {

class TouchTutorialProgram : public ProgramWorld {
protected:
    using ProgramWorld::Script;
    // The packaged run with its folders filled in.
    std::string Script(const std::string& shots, const std::string& dumps) {
        std::string text = Slurp(std::string(HAMSTER_TEST_SOURCE_DIR) + "/app/scripts/touch_tutorial.txt");
        Replace(text, "SHOTDIR", shots);
        Replace(text, "DUMPDIR", dumps);
        return Script(text);
    }
    static void Replace(std::string& text, const std::string& from, const std::string& to) {
        for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) text.replace(at, from.size(), to);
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
        return AsDumped(TP::Get(id));
    }
    static std::string AsDumped(std::string text) {
        for (size_t at = text.find('\n'); at != std::string::npos; at = text.find('\n', at + 2)) text.replace(at, 1, "\\n");
        return text;
    }
};

}  // namespace

TEST_F(TouchTutorialProgram, TheGuideTeachesStrokingAndTheNextDoubleTapStrokesWithoutIt) {
    VersionInfo::CreateVersionInfo();
    PreparedSave::Write();
    SettingsSaves::set_FUREAI_TUTO_DONE(std::nullopt);
    SettingsSaves::set_LANGUAGE(Lang::ENG);
    PlayerPrefsUtil::Save();
    const std::string shots = std::string(HAMSTER_BUILD_DIR) + "/pictures/touch";
    std::filesystem::create_directories(shots);
    const std::vector<std::string> pictures = {"first_page", "double_tap_call", "praise",       "begin_page",
                                               "good_stroke", "final_effect",   "notice",       "end_page",
                                               "ask",         "second_scene"};
    for (const auto& name : pictures) std::filesystem::remove(shots + "/" + name + ".png");
    const std::string dumps = TempDir("dump");
    const ProgramResult r =
        RunScript(Script(shots, dumps));
    ASSERT_EQ(r.exitCode, 0) << r.output;
    for (const auto& name : pictures) EXPECT_TRUE(std::filesystem::exists(shots + "/" + name + ".png")) << name;

    // Each stop of the guide shows its own text, in order.
    const std::pair<const char*, TID> pages[] = {
        {"first", TID::ftuto_intoro_1}, {"call", TID::ftuto_touch}, {"praise", TID::ftuto_suc},
        {"begin", TID::ftuto_begin_1},  {"notice", TID::reward_touch_notice}, {"end", TID::ftuto_end_1},
        {"ask", TID::ftuto_ask},        {"second_notice", TID::reward_touch_notice}};
    for (const auto& [dump, id] : pages) {
        const std::string text = Slurp(dumps + "/" + dump + ".txt");
        EXPECT_NE(text.find(English(id)), std::string::npos) << dump << ":\n" << text;
    }
    // The scene after the tutorial: no guide, and with tips off no touch tip in its balloon.
    const std::string second = Slurp(dumps + "/second.txt");
    ASSERT_FALSE(second.empty());
    for (TID id : {TID::ftuto_intoro_1, TID::ftuto_touch, TID::ftuto_suc, TID::ftuto_begin_1})
        EXPECT_EQ(second.find(English(id)), std::string::npos) << second;
    const std::vector<std::string> tips = TipsControl::Texts("tc_hint");
    ASSERT_FALSE(tips.empty());
    for (const std::string& tip : tips) EXPECT_EQ(second.find(AsDumped(tip)), std::string::npos) << tip;

    // The saved table: the tutorial answered No, and both scenes left their reward unclaimed.
    PlayerPrefsUtil::ResetTable();
    G::ResetHub();
    PlayerPrefsUtil::Load();
    EXPECT_EQ(PlayerPrefsUtil::GetInt(SettingsSaves::FUREAI_TUTO_DONE_KEY, -2), 1);
    int rewards = 0;
    for (const Mission::Item& item : G::mission().m_itemlist) {
        if (item.mission_item != GAD::ITID::item_mission_fureai) continue;
        ++rewards;
        EXPECT_EQ(item.received, DateTime::MinValue());
        EXPECT_EQ(item.closeness, LogicUtil::GetFriendshipCloseness(GAD::RGroup::group_03));
        EXPECT_EQ(item.coin, LogicUtil::GetConisByAct(GAD::EAct::relation));
    }
    EXPECT_EQ(rewards, 2);
    EXPECT_EQ(G::pp()->closeness(), 0);  // nothing claimed yet
}

// A 3D tap names what it cannot find, and stops the run as every step does.
TEST_F(TouchTutorialProgram, ATapOnANodeThatIsNotThereStopsWithTwoAndNamesTheLine) {
    VersionInfo::CreateVersionInfo();
    PreparedSave::Write();
    const ProgramResult r =
        RunScript(Script("waitfor Image_HomeTop 900\nwaitfor3d joint_Hips 1800\ntap3d joint_Nowhere\nquit\n"));
    EXPECT_EQ(r.exitCode, 2) << r.output;
    EXPECT_NE(r.output.find("run.txt:3: no active 3D node named 'joint_Nowhere'"), std::string::npos) << r.output;
}
