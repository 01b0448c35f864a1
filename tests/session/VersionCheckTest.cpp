/*
 * Boots the flow against a loopback HTTP server and checks what the version text it answers does
 * to the flow and to the values in G. A test prepares the server, calls Boot with its url, runs to
 * a named state and then reads the current state, the visited states and G. S_CHECK_NEWVERSIO is
 * where the answer counts for the update dialog, and S_CHECK_TUTO2 is the state that shows the
 * flow went on. The loops over cases rebuild the whole world for each row, because G's values are
 * static and would carry over.
 */
#include <string>
#include <vector>

#include "data/TID.h"
#include "data/TP.h"
#include "framework/UI2BtnwinControl.h"
#include "framework/UIUtil.h"
#include "model/G.h"
#include "model/SettingsSaves.h"
#include "tests/session/FlowWorld.h"
#include "tests/support/LoopbackHttpServer.h"
#include "util/HierarchyUtility.h"

namespace {

// The version check of a later start (PLAY), against a loopback content server.
class VersionCheck : public FlowWorld {
protected:
    // Boots against a server answering 200 with the body, and runs to where the flow decides.
    void BootWithAnswer(const std::string& body) {
        // The server has to exist before Boot, which takes its url, and it stays in the fixture so
        // that it can answer while the flow runs.
        server = std::make_unique<LoopbackHttpServer>(LoopbackHttpServer::Response("200 OK", body));
        ASSERT_TRUE(server->ok());
        Boot(Start::Play, server->url());
        ASSERT_TRUE(RunTo("S_CHECK_NEWVERSIO", 900));
        // The check state has only just been reached here; the extra run lets the flow move on, so
        // that State() tells whether the dialog opened.
        Run(6);
    }
    // Judged by the flow's state alone, so tests that care about the visible window look at the
    // panel as well.
    bool DialogOpen() const { return State() == "S_MSG_NEEDUPDATE"; }
    // Gives null when the manager registered under the name is absent or of another type.
    UI2BtnwinControl* Dialog() const {
        return dynamic_cast<UI2BtnwinControl*>(MainEventMachine::GetStateManager("UI2BtnwinControl"));
    }
    // Needs an open dialog. The event is only queued, so the run afterwards gives the flow time to
    // take it and settle.
    void Press(const std::string& name) {
        UI2BtnwinControl* w = Dialog();
        ASSERT_NE(w, nullptr);
        UIUtil::PushEvent_BUTTON(w, name, std::nullopt);
        Run(8);
    }
    std::unique_ptr<LoopbackHttpServer> server;
};

TEST_F(VersionCheck, TheRequestNamesTheBuildsFileWithTheSystemsHeaders) {
    BootWithAnswer("and_ver=1.0.0\r\n");
    const std::vector<std::string> requests = server->requests();
    ASSERT_EQ(requests.size(), 1u);
    // rfind with position 0 can match only at the very start, so this is a prefix test. The file
    // name carries 100 where the matching and_ver is 1.0.0.
    EXPECT_EQ(requests[0].rfind("GET /appres/game_verinfo/version100.txt HTTP/1.1\r\n", 0), 0u) << requests[0];
    // The leading line break ties the match to the start of a header line, so the same words
    // inside another header's value would not count.
    EXPECT_NE(requests[0].find("\r\nAccept: */*"), std::string::npos) << requests[0];
    EXPECT_NE(requests[0].find("\r\nUser-Agent: runscope/0.1"), std::string::npos) << requests[0];
}

// The versions are compared for being different, not for being newer: with a build of 1.0.0, both
// 1.0.1 and the older 0.9.9 open the dialog.
TEST_F(VersionCheck, AnyOtherReleaseOpensTheUpdateDialogWithItsTexts) {
    struct Case {
        const char* ver;
        bool dialog;
    };
    for (const Case& c : {Case{"1.0.0", false}, Case{"1.0.1", true}, Case{"0.9.9", true}}) {
        SCOPED_TRACE(c.ver);
        // gtest has already run SetUp once and will run TearDown once more after the loop, so each
        // row tears down first to keep the calls in pairs.
        TearDown();
        SetUp();
        BootWithAnswer(std::string("and_ver=") + c.ver + "\r\n");
        EXPECT_EQ(DialogOpen(), c.dialog) << State();
        if (!c.dialog) continue;
        UI2BtnwinControl* w = Dialog();
        ASSERT_NE(w, nullptr);
        engine::Node* panel = w->m_panel.get();
        ASSERT_NE(panel, nullptr);
        ASSERT_TRUE(panel->activeInHierarchy());
        auto text = [&](const char* name) {
            engine::Node* n = HierarchyUtility::FindGameObject(panel, name);
            auto* t = n ? n->GetComponent<engine::Text>() : nullptr;
            return t ? t->text : std::string("<none>");
        };
        EXPECT_EQ(text("Text_MessageWindow"), TP::Get(TID::update_app_available));
        EXPECT_EQ(text("Text_NO"), TP::Get(TID::update_no));
        EXPECT_EQ(text("Text_YES"), TP::Get(TID::update_yes));
    }
}

TEST_F(VersionCheck, YesOpensTheStorePageAndTheDialogAgainNoGoesOn) {
    BootWithAnswer("and_ver=2.0.0\r\n");
    ASSERT_TRUE(DialogOpen());
    Press("Button_YES");
    ASSERT_EQ(opened.size(), 1u);
    // A missing store_page setting turns into "?", so an empty link cannot pass as equal to it.
    EXPECT_EQ(opened[0], SettingIni::get(UIMainControl::STORE_SETTING_FILE, "store_page").value_or("?"));
    EXPECT_TRUE(DialogOpen()) << State();
    EXPECT_TRUE(Dialog()->m_panel->activeInHierarchy());
    Press("Button_NO");
    EXPECT_FALSE(DialogOpen()) << State();
    EXPECT_TRUE(Visited("S_CHECK_TUTO2"));
    // Still the one link from Yes, so No opened no page.
    EXPECT_EQ(opened.size(), 1u);
}

TEST_F(VersionCheck, TheAnswersValuesAndTheirFallbacks) {
    struct Case {
        const char* name;
        const char* body;
        bool dbg;
        float mailblink;
        float reward;
        bool pethotel;
    };
    // Each row sends a single key, so its other columns show what absent keys give: false, 0, 30
    // and false. and_debug behaves like a number cut to an integer and compared with 1: 1.9 counts
    // as 1, while 0.5 and 2 do not. pethotel behaves like trimmed text: " 1 " is accepted, but
    // "01" is not.
    const Case cases[] = {
        {"debug one", "and_debug=1\r\n", true, 0.0f, 30.0f, false},
        {"debug 1.9", "and_debug=1.9\r\n", true, 0.0f, 30.0f, false},
        {"debug two", "and_debug=2\r\n", false, 0.0f, 30.0f, false},
        {"debug 0.5", "and_debug=0.5\r\n", false, 0.0f, 30.0f, false},
        {"debug word", "and_debug=yes\r\n", false, 0.0f, 30.0f, false},
        {"reward word", "reward_valid_time=soon\r\n", false, 0.0f, 30.0f, false},
        {"reward set", "reward_valid_time=12.5\r\n", false, 0.0f, 12.5f, false},
        {"mailblink empty", "mailblink_overwrite=\r\n", false, 0.0f, 30.0f, false},
        {"mailblink set", "mailblink_overwrite=3\r\n", false, 3.0f, 30.0f, false},
        {"pethotel spaced", "pethotel= 1 \r\n", false, 0.0f, 30.0f, true},
        {"pethotel 01", "pethotel=01\r\n", false, 0.0f, 30.0f, false},
        {"pethotel yes", "pethotel=yes\r\n", false, 0.0f, 30.0f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        BootWithAnswer(c.body);
        EXPECT_EQ(G::bDbg, c.dbg);
        EXPECT_FLOAT_EQ(G::mailblink_overwrite, c.mailblink);
        EXPECT_FLOAT_EQ(G::reward_valid_time, c.reward);
        EXPECT_EQ(G::pethotel_enabled, c.pethotel);
    }
}

TEST_F(VersionCheck, AnAnswerClearsTheSalesStopAndStoresTheExtraCage) {
    server = std::make_unique<LoopbackHttpServer>(LoopbackHttpServer::Response("200 OK", "and_ver=1.0.0\r\nsp_cage=cage_x\r\n"));
    Boot(Start::Play, server->url());
    // Set after Boot and before the check, so the false seen below can only come from the run;
    // BootWithAnswer leaves no room for this step.
    G::bSTOP_SELL = true;
    ASSERT_TRUE(RunTo("S_CHECK_NEWVERSIO", 900));
    EXPECT_FALSE(G::bSTOP_SELL);
    EXPECT_EQ(PlayerPrefsUtil::GetString(SettingsSaves::EXTRA_CAGE_NAME_KEY), std::optional<std::string>("cage_x"));
}

TEST_F(VersionCheck, AFailedRequestChangesNothingAndNeverHoldsTheFlow) {
    struct Case {
        const char* name;
        // A factory, because a row's server must be made after the world is rebuilt, not when the
        // table is.
        std::function<std::unique_ptr<LoopbackHttpServer>()> make;
        bool refused;
    };
    // The 404 body holds lines that would open the dialog and enable the hotel if they were read,
    // which proves that the status is respected.
    const Case cases[] = {
        {"404", [] { return std::make_unique<LoopbackHttpServer>(LoopbackHttpServer::Response("404 Not Found", "and_ver=9\r\npethotel=1\r\n")); }, false},
        {"silent", [] { return std::make_unique<LoopbackHttpServer>(); }, false},
        {"refused", [] { return std::unique_ptr<LoopbackHttpServer>(); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        server = c.make();
        // A port nothing listens on: the server made and dropped at once.
        std::string url = server ? server->url() : LoopbackHttpServer().url();
        Boot(Start::Play, url);
        // These values differ from what an accepted answer leaves behind: without its own key the
        // reward time would become 30, so a surviving 7 shows that nothing was applied.
        G::bSTOP_SELL = true;
        G::pethotel_enabled = false;
        G::reward_valid_time = 7.0f;
        ASSERT_TRUE(RunTo("S_CHECK_TUTO2", 900)) << State();
        EXPECT_TRUE(G::bSTOP_SELL);
        EXPECT_FALSE(G::pethotel_enabled);
        EXPECT_FLOAT_EQ(G::reward_valid_time, 7.0f);
        EXPECT_FALSE(Visited("S_MSG_NEEDUPDATE"));
    }
}

TEST_F(VersionCheck, AnAnswerAfterTheCheckSetsItsValuesButOpensNoDialog) {
    // The request's answer arriving once the flow has passed the check.
    server = std::make_unique<LoopbackHttpServer>();
    Boot(Start::Play, server->url());
    ASSERT_TRUE(RunTo("S_CHECK_TUTO2", 900));
    // Handing the text over directly fixes the moment of arrival. Version 3.0.0 would open the
    // dialog during the check, but here only the values take effect.
    Flow()->ApplyVersionText("and_ver=3.0.0\r\npethotel=1\r\nand_debug=1\r\n");
    Run(5);
    EXPECT_TRUE(G::pethotel_enabled);
    EXPECT_TRUE(G::bDbg);
    EXPECT_FALSE(Visited("S_MSG_NEEDUPDATE"));
}

TEST_F(VersionCheck, WithoutAServerThePackagedTextAnswersWithoutADialog) {
    Boot(Start::Play, "");
    ASSERT_TRUE(RunTo("S_CHECK_TUTO2", 900));
    ASSERT_TRUE(Flow()->m_latest_version.has_value());
    // The packaged text names the build's own release, which is why no dialog follows.
    EXPECT_EQ(*Flow()->m_latest_version, G::releaseVersion.value_or("?"));
    EXPECT_FALSE(Visited("S_MSG_NEEDUPDATE"));
}

TEST_F(VersionCheck, PlainHttpIsTakenFromThisMachineOnly) {
    Boot(Start::Play, "http://content.hamster.invalid");
    G::pethotel_enabled = false;
    ASSERT_TRUE(RunTo("S_CHECK_TUTO2", 900));
    // Unlike the empty url above, a refused address does not fall back to the packaged text: the
    // version stays unset and the flow still goes on.
    EXPECT_FALSE(Flow()->m_latest_version.has_value());
}

}  // namespace
