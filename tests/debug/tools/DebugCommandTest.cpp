// The hidden console: three cancelled texts make a command, each word's effect, the phases
// between texts, and the gate of the server's debugging switch.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "debug/DebugCommand.h"
#include "debug/console/DebugCommandControl.h"
#include "debug/menu/CloudSaveDbgMenu.h"
#include "debug/panels/Crpt_test.h"
#include "engine/Resources.h"
#include "debug/panels/GooglePlayGameServiceTest.h"
#include "framework/SoundManager.h"
#include "model/G.h"
#include "model/LogicUtil.h"
#include "model/PP.h"
#include "model/SP.h"
#include "model/SettingsSaves.h"
#include "session/UIMainControl.h"
#include "tests/services/CloudSaveWorld.h"

namespace {

using Phase = DebugCommandControl::PHASE;
using SE = SoundManager::SE_KIND;

// Runs the console on top of the cloud-save world. The command machine and the G flags are static
// and would carry over from one test to the next, so set-up and tear-down both put them back.
class DebugCommandTest : public cloudtest::CloudSaveWorld {
protected:
    void SetUp() override {
        cloudtest::CloudSaveWorld::SetUp();
        // The tests ask which effect is playing to tell how a text was received, so a sound
        // manager has to exist.
        engine::Node::Create("Sound", root)->AddComponent<SoundManager>();
        DebugCommand::Reset();
        // The console answers the access code only with this switch on; the test of the server's
        // version text shows what happens without it.
        G::bDbg = true;
        G::release_rapid_mode = false;
        engine().log().Subscribe([this](const std::string& m, const std::string&, engine::LogType) { log.push_back(m); });
        Step();
    }
    void TearDown() override {
        DebugCommand::Reset();
        G::bDbg = false;
        G::release_rapid_mode = false;
        cloudtest::CloudSaveWorld::TearDown();
    }

    // Types the texts one after the other, each dismissed with the dialog's cancel.
    void Type(const std::vector<std::string>& texts) {
        for (const std::string& t : texts) DebugCommand::issue_cmd_if_valid(t);
    }
    // No machine counts as phase none, so the tests need not tell a console that was not started
    // from one that has ended.
    Phase phase() const { return DebugCommand::m_sm() ? DebugCommand::m_sm()->m_phase : Phase::none; }
    bool Logged(const std::string& line) const {
        // The whole line has to match, wherever it stands in the log.
        for (const std::string& l : log)
            if (l == line) return true;
        return false;
    }
    static void StopSounds() {
        // Silencing both effects between texts makes sure that a sound found playing later belongs
        // to the next text.
        for (SE se : {SE::ENTER_L, SE::REPORT}) SoundManager::StopSE(se);
    }

    std::vector<std::string> log;
};

TEST(DebugCommandWords, OnlyTheListedWordsAreCommands) {
    struct Case {
        const char* word;
        bool valid;
    };
    // Groups run from 01 to 11 plus 0a and 0b, and case and trailing blanks count. For subce only
    // the start is checked, so "subcex" is valid; its number is dealt with when the command runs.
    const Case cases[] = {
        {"hamgrp0a", true},  {"hamgrp0b", true},  {"hamgrp01", true},  {"hamgrp05", true},  {"hamgrp10", true},
        {"hamgrp11", true},  {"hamgrp0A", false}, {"hamgrp12", false}, {"hamgrp00", false}, {"hamgrp1", false},
        {"HAMGRP01", false}, {"hamgrp", false},   {"subce5", true},    {"subce", true},     {"subcex", true},
        {"subci3", true},    {"submax", true},    {"cst", true},       {"delall", true},    {"rapid", true},
        {"tiqetsxx", true},  {"Rapid", false},    {"cst ", false},     {"sub", false},      {"", false},
    };
    for (const Case& c : cases) EXPECT_EQ(DebugCommandControl::is_valid_cmd(c.word), c.valid) << c.word;
}

TEST_F(DebugCommandTest, TicketsComeAfterTheCodeTheWordAndAConfirmation) {
    const int tickets = G::pp()->ticket();
    Type({"~J"});
    EXPECT_TRUE(SoundManager::IsSEPlaying(SE::ENTER_L));
    // The first of three texts: the code opens the console, the word chooses a command, and the
    // third text runs it.
    EXPECT_EQ(phase(), Phase::precheck_done);
    EXPECT_EQ(DebugCommand::m_sm()->lastSteps(), 6);
    StopSounds();
    Type({"tiqetsxx"});
    EXPECT_TRUE(SoundManager::IsSEPlaying(SE::ENTER_L));
    EXPECT_EQ(phase(), Phase::command_done);
    StopSounds();
    // "ok" has no special meaning. The other tests confirm with "x", "go" or an empty text, since
    // anything that is neither the code nor a command word will do.
    Type({"ok"});
    EXPECT_EQ(G::pp()->ticket(), tickets + 100);
    // The sounds were stopped before the confirmation, so this shows that paying out tickets plays
    // neither effect.
    EXPECT_FALSE(SoundManager::IsSEPlaying(SE::ENTER_L));
    EXPECT_FALSE(SoundManager::IsSEPlaying(SE::REPORT));
    EXPECT_EQ(phase(), Phase::none);
    EXPECT_TRUE(Logged("!! DebugCommand:precheck_done"));
    EXPECT_TRUE(Logged("!! DebugCommand:command_done"));
    EXPECT_TRUE(Logged("!! DebugCommand:none"));
}

TEST_F(DebugCommandTest, TheClosenessWordSetsTheGroupsLowestPointAndPaysCoins) {
    const int coins = G::pp()->coin();
    Type({"~J", "hamgrp05"});
    StopSounds();
    // An empty text confirms as well.
    Type({""});
    // The expected point is looked up from the group and not written as a number, so the test
    // follows the table if it changes.
    const int lowest = LogicUtil::GetClosenesspoint_by_group(GAD::RGroup::group_05);
    EXPECT_EQ(G::pp()->closeness(), lowest);
    EXPECT_EQ(G::pp()->coin(), coins + 5000);
    EXPECT_TRUE(SoundManager::IsSEPlaying(SE::REPORT));
    EXPECT_TRUE(Logged("Cheat completed: Changed point to " + std::to_string(lowest)));
}

TEST_F(DebugCommandTest, ACodeOrWordAsConfirmationRunsNothingAndStartsOver) {
    // The second code stands where the confirmation belongs. It cancels the command and is not
    // taken as a new start, so the phase ends at none and not at precheck_done.
    Type({"~J", "rapid", "~J"});
    EXPECT_FALSE(G::release_rapid_mode);
    EXPECT_EQ(phase(), Phase::none);
    Type({"rapid"});
    EXPECT_EQ(phase(), Phase::none) << "a word without the code is ignored";
    // This would have confirmed "rapid" had the word been accepted without the code.
    Type({"x"});
    EXPECT_FALSE(G::release_rapid_mode);
    Type({"~J", "rapid", "go"});
    EXPECT_TRUE(G::release_rapid_mode);
}

TEST_F(DebugCommandTest, TextsOutOfTurnChangeNothing) {
    const int tickets = G::pp()->ticket();
    Type({"ok"});
    EXPECT_EQ(phase(), Phase::none);
    EXPECT_FALSE(SoundManager::IsSEPlaying(SE::ENTER_L));
    // An unknown word leaves the console open, which is why the next call goes on with a valid
    // word and does not type the code again.
    Type({"~J", "nonsense"});
    EXPECT_EQ(phase(), Phase::precheck_done) << "the player may try the word again";
    Type({"tiqetsxx", "ok"});
    EXPECT_EQ(G::pp()->ticket(), tickets + 100);
}

TEST_F(DebugCommandTest, SubcageWordsResizeAndFillTheRoster) {
    struct Case {
        const char* word;
        int slotsBefore, inUseBefore;
        int slotsAfter, inUseAfter;
    };
    // A missing or negative number changes nothing, 2.7 is cut to 2 and 500 is held at 100.
    // "subce" changes the number of slots, "subci" fills slots without resizing, and "submax" does
    // both up to 100. In the "subce2" case all four slots are in use, so the roster is not shrunk.
    const Case cases[] = {
        {"subce5", 3, 0, 5, 0},   {"subce5", 8, 0, 5, 0},  {"subce", 3, 0, 3, 0},     {"subce-1", 3, 0, 3, 0},
        {"subci0", 4, 0, 4, 0},   {"subci3", 4, 0, 4, 3},  {"submax", 2, 0, 100, 100}, {"subce2", 4, 4, 4, 4},
        {"subce2.7", 6, 0, 2, 0}, {"subce500", 2, 0, 100, 0},
    };
    for (const Case& c : cases) {
        // The slot count is set before the reset, so every case starts from a roster of its own
        // size with nothing carried over from the one before.
        SettingsSaves::set_SUBCAGE_ITEMMAX(c.slotsBefore);
        G::sp().Reset();
        G::pp()->set_animal_type(AnimalType::HAMSTER);
        if (c.inUseBefore) G::sp().create_dummy_items(c.inUseBefore);
        // The names are taken before the command and compared by index afterwards, which relies on
        // the used slots being the first ones. This catches a resize that keeps the count but
        // loses or reorders the animals.
        std::vector<std::string> names;
        for (int i = 0; i < G::sp().Size(); ++i)
            if (G::sp().Get(i)->inuse) names.push_back(G::sp().Get(i)->name);
        Type({"~J", c.word, "ok"});
        EXPECT_EQ(G::sp().Size(), c.slotsAfter) << c.word;
        EXPECT_EQ(G::sp().usingSize(), c.inUseAfter) << c.word;
        for (size_t i = 0; i < names.size(); ++i) EXPECT_EQ(G::sp().Get(static_cast<int>(i))->name, names[i]) << c.word;
    }
}

TEST_F(DebugCommandTest, DeleteAllAsksTheCloudFlowFirst) {
    answers = 0;
    // Dialogs shown earlier are dropped so that the first entry below is the one this command
    // caused.
    shown.clear();
    Type({"~J", "delall", "ok"});
    // The command just puts the cloud flow into its delete mode; the question still has to be
    // answered with yes.
    EXPECT_EQ(control->m_mode, CloudSave2MainControl::MODE_DELETEALL);
    ASSERT_TRUE(Press("Button_YES")) << "the delete job asks before deleting";
    EXPECT_EQ(shown.front().kind, "ask");
}

TEST_F(DebugCommandTest, CstOpensTheSavedGamesPanel) {
    auto* panel = engine::Node::Create("debug")->AddComponent<GooglePlayGameServiceTest>();
    Step(2);
    EXPECT_FALSE(panel->m_enabled);
    Type({"~J", "cst", "ok"});
    EXPECT_TRUE(panel->m_enabled);
}

TEST_F(DebugCommandTest, WithoutTheServersSwitchTheCodeDoesNothing) {
    struct Case {
        const char* versionText;
        bool console;
    };
    // Just the value 1 opens the console. Set-up left the switch on, so the second text, which has
    // no and_debug line, must turn it off again.
    const Case cases[] = {{"and_ver=1.0\nand_debug=1\n", true}, {"and_ver=1.0\n", false}, {"and_debug=0\n", false}};
    for (const Case& c : cases) {
        // Without this the machine made in the first case would still exist and the null check
        // below would fail.
        DebugCommand::Reset();
        UIMainControl main;
        main.ApplyVersionText(c.versionText);
        Type({"~J"});
        EXPECT_EQ(DebugCommand::m_sm() != nullptr, c.console) << c.versionText;
        EXPECT_EQ(phase(), c.console ? Phase::precheck_done : Phase::none) << c.versionText;
    }
}

TEST_F(DebugCommandTest, OneTextRunsInSixStepsToTheEnd) {
    EXPECT_EQ(DebugCommandControl::PRENAME(), "~J");
    // The machine is used directly here, without DebugCommand: the text goes into m_input, and a
    // single Run carries it through all its steps.
    DebugCommandControl sm;
    sm.m_input = "~J";
    sm.Run();
    EXPECT_EQ(sm.m_phase, Phase::precheck_done);
    EXPECT_EQ(sm.lastSteps(), 6);
}

}  // namespace

namespace {

class DebugSettings : public TestWorld {};

TEST_F(DebugSettings, TheCodesComeFromDebugIniWithTheShippedDefaults) {
    struct Case {
        const char* name;
        std::optional<std::string> ini;  // none: no file
        std::string code, key, password;
    };
    // Defaults apply per value: an empty code or a key of the wrong length falls back alone, as
    // does a password that is not given. A name that occurs twice makes the whole file count for
    // nothing, so all three defaults return.
    const Case cases[] = {
        {"shipped", std::nullopt, "~J", "tk4q", "pilm"},
        {"own", "command_access_code=@@\ncrypt_test_key=abcd\ncloud_menu_password=pw\n", "@@", "abcd", "pw"},
        {"empty values", "command_access_code=\ncrypt_test_key=toolong\n", "~J", "tk4q", "pilm"},
        {"unreadable", "command_access_code=a\ncommand_access_code=b\n", "~J", "tk4q", "pilm"},
    };
    const std::string packaged = engine().resources().root();
    for (const Case& c : cases) {
        std::string root = packaged;
        if (c.ini) {
            root = TempDir(std::string("res-") + c.name);
            std::filesystem::create_directories(root + "/SettingIni");
            // The stream is a temporary, so the file is written and closed at the end of this
            // statement, before anything reads it.
            std::ofstream(root + "/SettingIni/debug.ini") << *c.ini;
        } else if (std::string(c.name) != "shipped") {
            root = TempDir(std::string("res-") + c.name);
        }
        // All three values are read again after each change of root; a value cached from an
        // earlier case would fail here.
        engine().resources().SetRoot(root);
        EXPECT_EQ(DebugCommandControl::PRENAME(), c.code) << c.name;
        EXPECT_EQ(Crpt_test::Key(), c.key) << c.name;
        EXPECT_EQ(CloudSaveDbgMenu().m_pwd, c.password) << c.name;
    }
    engine().resources().SetRoot(packaged);
}

}  // namespace
