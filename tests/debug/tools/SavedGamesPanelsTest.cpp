// The saved-games test panel and the cloud save runner's panel, read from the immediate-mode
// layer's element lists over a saved-games store of the test's own.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "debug/panels/CloudSave2Test.h"
#include "debug/panels/GooglePlayGameServiceTest.h"
#include "engine/gui/ImmediateGui.h"
#include "tests/services/CloudSaveWorld.h"

namespace {

using engine::ImmediateGui;
using Kind = engine::ImmediateElement::Kind;
using Mode = GooglePlayGameServiceSaveControl::MODE;

// Drives both panels as a user would, by pressing captions drawn in the last pass, and compares
// the buttons on screen with the state of the save machine or the cloud runner behind them.
class SavedGamesPanels : public cloudtest::CloudSaveWorld {
protected:
    std::vector<std::string> Buttons() { return ImmediateGui::Get().Captions(Kind::Button); }
    // Presses the button of the last pass and lets the press land.
    void Press(const std::string& caption) {
        ASSERT_TRUE(ImmediateGui::Get().PressButton(caption)) << caption;
        Step(3);
    }
    GooglePlayGameServiceTest* AddPanel() {
        auto* panel = engine::Node::Create("debug")->AddComponent<GooglePlayGameServiceTest>();
        // Waits for the automatic sign-in to replace the initial message, so the tests start from
        // its answer, whether it succeeded or not.
        StepUntil([&] { return panel->m_gps_msg != "Not Authenticated"; });
        return panel;
    }
    // Reads the account from the store's own file, which gives the expected name and id
    // independently of the panel. The file has to exist, so someone must have signed in before.
    std::string Account(const std::string& field) {
        std::ifstream in(store->folder() + "/" + engine::FolderSavedGames::ACCOUNT_FILE);
        return nlohmann::json::parse(in)[field].get<std::string>();
    }
    static std::vector<std::string> FirstThree(GooglePlayGameServiceTest& p) {
        return {GooglePlayGameServiceTest::kExplanation, GooglePlayGameServiceTest::kOff, p.LoginCaption()};
    }
};

TEST_F(SavedGamesPanels, TheAutomaticSignInTellsTheAccountOrWhyNot) {
    GooglePlayGameServiceTest* without = AddPanel();
    EXPECT_EQ(without->m_gps_msg, "Authentication failed: SignInRequired");
    EXPECT_FALSE(store->IsSignedIn()) << "the automatic sign-in never makes an account";
    // The first panel is removed and a step run before the account is made, so the second panel
    // signs in on its own.
    engine::Node::Destroy(without->node());
    Step();

    SignInNow();
    GooglePlayGameServiceTest* with = AddPanel();
    EXPECT_NE(with->m_gps_msg.find("\nuser=" + Account("name")), std::string::npos) << with->m_gps_msg;
    EXPECT_NE(with->m_gps_msg.find("\nid=" + Account("player_id")), std::string::npos) << with->m_gps_msg;
    EXPECT_FALSE(with->m_enabled);
}

TEST_F(SavedGamesPanels, OpenedItListsItsButtonsAndOffHidesIt) {
    GooglePlayGameServiceTest* panel = AddPanel();
    EXPECT_TRUE(Buttons().empty()) << "nothing is drawn while closed";
    panel->m_enabled = true;
    Step();
    std::vector<std::string> expected = FirstThree(*panel);
    for (const char* c : {"Saved Game\nOpen UI\n", "Social Saved Game\nSave\n", "Social Saved Game\nLoad\n"})
        expected.push_back(c);
    // The error line goes in at index 3, between the three fixed buttons and the three request
    // buttons, which makes seven in all.
    expected.insert(expected.begin() + 3, "error=\n" + machine->m_err);
    EXPECT_EQ(Buttons(), expected);
    Press(GooglePlayGameServiceTest::kOff);
    EXPECT_FALSE(panel->m_enabled);
    EXPECT_TRUE(Buttons().empty());
}

TEST_F(SavedGamesPanels, RequestButtonsAskTheMachineAndHideWhileItRuns) {
    GooglePlayGameServiceTest* panel = AddPanel();
    panel->m_enabled = true;
    Step();
    std::vector<std::string> log;
    engine().log().Subscribe([&](const std::string& m, const std::string&, engine::LogType) { log.push_back(m); });
    struct Case {
        const char* caption;
        Mode mode;
    };
    for (const Case& c : {Case{"Social Saved Game\nSave\n", Mode::SSSave}, Case{"Social Saved Game\nLoad\n", Mode::SSLoad}}) {
        log.clear();
        // The injected failure lets the request end without a real save or load. The "done" line
        // is still expected, so it marks the end of a request and not its success.
        store->Inject(Op::Open, Injection{Status::NetworkError});
        // Pressed directly and not through Press, so that the steps are watched from the first one
        // for the start of the request.
        ASSERT_TRUE(ImmediateGui::Get().PressButton(c.caption)) << c.caption;
        ASSERT_TRUE(StepUntil([&] { return machine->m_reqcb != nullptr; }, 10)) << c.caption;
        EXPECT_EQ(machine->m_mode, c.mode);
        // One more pass is needed for the panel to draw itself with the request under way.
        Step();
        EXPECT_EQ(Buttons(), FirstThree(*panel)) << "only the first three while a request runs";
        ASSERT_TRUE(StepUntil([&] { return !machine->m_reqcb; }, 600)) << c.caption;
        EXPECT_NE(std::find(log.begin(), log.end(), "done"), log.end()) << c.caption;
        Step();
        EXPECT_EQ(Buttons().size(), 7u);
    }
}

TEST_F(SavedGamesPanels, AFailedManualSignInCanBeTriedAgain) {
    GooglePlayGameServiceTest* panel = AddPanel();
    panel->m_enabled = true;
    Step();
    // Injected after the panel's automatic sign-in has answered, so that attempt can't use it up.
    // It cancels the first press; the second finds nothing injected and signs in for real.
    store->Inject(Op::SignIn, Injection{Status::Canceled});
    Press(panel->LoginCaption());
    ASSERT_TRUE(StepUntil([&] { return panel->m_gps_msg == "Authentication failed: Canceled"; }));
    Step();
    Press(panel->LoginCaption());
    ASSERT_TRUE(StepUntil([&] { return panel->m_gps_msg.find("\nuser=") != std::string::npos; }));
    // Unlike the automatic sign-in, the manual one makes the account when there is none.
    EXPECT_TRUE(store->IsSignedIn());
}

TEST_F(SavedGamesPanels, TheCloudPanelShowsBusyWhileAJobRunsAndAcknowledgesItsEnd) {
    auto* panel = engine::Node::Create("tests")->AddComponent<CloudSave2Test>();
    Step();
    EXPECT_TRUE(Buttons().empty()) << "hidden until enabled";
    panel->m_bEnable = true;
    Step();
    // The error is drawn as the last button even when idle, with the runner's current text after
    // "err=".
    const std::vector<std::string> idle{"Load\n\n", "Save\n\n", "Delete(For debug)\n\n", "END\n\n", "err=" + runner->m_err};
    EXPECT_EQ(Buttons(), idle);
    // A second of the world's clock keeps the job running past the press's frames.
    store->Inject(Op::SignIn, {.status = Status::Canceled, .latency = 1.0});
    Press("Load\n\n");
    // While a job runs, a single busy button replaces all the others, so a second job can't be
    // started from here.
    EXPECT_EQ(Buttons(), std::vector<std::string>{"BUSY\nBUSY\nBUSY"});
    // The runner leaves its result in m_done, and the panel's drawing takes it out. An empty
    // m_done therefore means that the panel has seen the end, which needs the panel to stay
    // enabled until then.
    ASSERT_TRUE(StepUntil([&] { return !runner->m_done.has_value(); }, 1200)) << "the drawing empties a finished job";
    Step();
    // The cancelled sign-in must leave an error text, which the last button then shows.
    EXPECT_FALSE(runner->m_err.empty());
    EXPECT_EQ(Buttons().back(), "err=" + runner->m_err);
    Press("END\n\n");
    EXPECT_FALSE(panel->m_bEnable);
}

}  // namespace
