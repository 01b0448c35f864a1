// The debug menu scene's tools: login ids, the cloud-login panel, the remote skin choice, the
// advertisement test, the feeding dish's foods and the package check over a loopback server.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "data/SkinUtil.h"
#include "debug/menu/CloudSaveDbgMenu.h"
#include "debug/menu/DbgMenu.h"
#include "debug/menu/DbgMenu_test_ab.h"
#include "engine/gui/ImmediateGui.h"
#include "family/LoginIdMaker.h"
#include "services/AdMobRewardControl.h"
#include "stage/ABControl.h"
#include "stage/Cage3CreateControl.h"
#include "stage/NetAppUtil.h"
#include "stage/RemoteSkin.h"
#include "tests/services/AdWorld.h"
#include "tests/stage/PrivatePackages.h"
#include "tests/stage/StageWorld.h"
#include "tests/support/LoopbackHttpServer.h"
#include "tests/support/TestWorld.h"

namespace {

using engine::ImmediateGui;
using Kind = engine::ImmediateElement::Kind;

std::vector<std::string> LogOf(engine::Engine& e, std::vector<std::string>& into) {
    e.log().Subscribe([&into](const std::string& m, const std::string&, engine::LogType) { into.push_back(m); });
    return {};
}

// Searching backwards from position 0 can match only at the start of the line, which makes this a
// prefix test.
bool Has(const std::vector<std::string>& lines, const std::string& prefix) {
    return std::any_of(lines.begin(), lines.end(), [&](const std::string& l) { return l.rfind(prefix, 0) == 0; });
}

class LoginIds : public TestWorld {};

TEST_F(LoginIds, AreDrawnFromTheAlphabetOfDistinctCharacters) {
    // A length of zero or less gives an empty id, not an error.
    EXPECT_EQ(LoginIdMaker::Create(0), "");
    EXPECT_EQ(LoginIdMaker::Create(-1), "");
    const std::string alphabet = LoginIdMaker::LOGINCHARS;
    EXPECT_EQ(alphabet.size(), 27u);
    std::string seen;
    for (int i = 0; i < 50; ++i) {
        const std::string id = LoginIdMaker::Create(11);
        ASSERT_EQ(id.size(), 11u);
        for (char c : id) {
            ASSERT_NE(alphabet.find(c), std::string::npos) << id;
            if (seen.find(c) == std::string::npos) seen += c;
        }
    }
    // Fifty ids of eleven characters make 550 draws from 27 characters, so an even draw misses
    // seven or more of them only with negligible odds. The bound leaves room for chance while
    // still catching a draw stuck in one part of the alphabet.
    EXPECT_GT(seen.size(), 20u) << "the draw reaches across the alphabet";
}

class DebugMenuWorld : public TestWorld {};

TEST_F(DebugMenuWorld, TheCloudLoginPanelMakesIdsAndItsSaveAndLoadStayNothing) {
    auto* panel = engine::Node::Create("dbgmenu")->AddComponent<CloudSaveDbgMenu>();
    Step();
    EXPECT_EQ(panel->m_pwd, "pilm");
    const std::vector<std::string> buttons = ImmediateGui::Get().Captions(Kind::Button);
    ASSERT_EQ(buttons.size(), 3u);
    EXPECT_EQ(buttons[0], panel->MakeIdCaption());
    // A press is not handled inside this call but in a later pass of the panel, hence the steps
    // before the result is read.
    ASSERT_TRUE(ImmediateGui::Get().PressButton(panel->MakeIdCaption()));
    Step(3);
    ASSERT_EQ(panel->m_id.size(), 11u);
    // The id is a fixed 'T' followed by ten drawn characters, so the alphabet check below starts
    // at the second one.
    EXPECT_EQ(panel->m_id[0], 'T');
    for (char c : panel->m_id.substr(1)) EXPECT_NE(std::string(LoginIdMaker::LOGINCHARS).find(c), std::string::npos);
    for (const std::string& caption : {panel->SaveCaption(), panel->LoadCaption()}) {
        ASSERT_TRUE(ImmediateGui::Get().PressButton(caption));
        Step(3);
    }
    // Both buttons were pressed above, and each still reports "nothing".
    EXPECT_EQ(panel->m_save_restext, "nothing");
    EXPECT_EQ(panel->m_load_restext, "nothing");
    EXPECT_NE(ImmediateGui::Get().FindElement("m_pwd", Kind::TextField), nullptr);
}

TEST_F(DebugMenuWorld, TheRemoteSkinUnderTestIsTheFirstOfThePairsSet) {
    auto* menu = engine::Node::Create("dbgmenu")->AddComponent<DbgMenu>();
    Step();
    // The expected pairs are asked from the same source the menu uses. The check for an empty set
    // has to come before front() is used.
    const auto set = RemoteSkin::GetFileAndPathSet(HAMSTERTYPE::GOLDEN, HAMSTERTYPE::GOLDEN);
    ASSERT_FALSE(set.empty());
    menu->reset_remoteskin(HAMSTERTYPE::GOLDEN, HAMSTERTYPE::GOLDEN);
    EXPECT_EQ(DbgMenu::m_remote_skin, set.front().first);
    EXPECT_EQ(menu->m_skin_dic, set);
    EXPECT_EQ(menu->m_comp_ratio.size(), 5u);
    EXPECT_EQ(menu->m_birth_ratio.size(), 3u);
    EXPECT_EQ(menu->m_extra_cage_opt.size(), 3u);
    EXPECT_EQ(menu->m_tmp_destroy_mode, DestroyMode::backto_title_only);
}

TEST_F(DebugMenuWorld, TheDishsFoodsFollowItsName) {
    // There are two ways to have no dish: no builder at all, and a builder that has not built a
    // cage. Both give an empty optional, not an empty list.
    EXPECT_FALSE(DbgMenu::m_food_option()) << "no cage builder";
    engine::Node::Create("stage")->AddComponent<Cage3CreateControl>();
    Step();
    EXPECT_FALSE(DbgMenu::m_food_option()) << "no dish";
}

// The dish of a built cage: cage a's offers its three foods, cage b's its one.
class DebugMenuStage : public StageWorld {};

TEST_F(DebugMenuStage, TheDishOfABuiltCageOffersItsFoods) {
    const struct {
        CageID cage;
        std::vector<std::string> foods;
    } cases[] = {{CageID::a, {"dish_a_food-01", "dish_a_food-02", "dish_a_food-03"}}, {CageID::b, {"dish_b_food-01"}}};
    Step(4);  // the builder registers itself
    for (const auto& c : cases) {
        // The cage is chosen before the request is placed, because the build reads which cage to
        // make.
        G::set_cage_id(c.cage);
        bool built = false;
        cage->m_reqDestroy = false;
        // Setting the callback is what places the request, and the flag above decides between
        // building and destroying. The callback runs at the end, so `built` tells when the cage
        // stands.
        cage->m_request = [&] { built = true; };
        ASSERT_TRUE(RunUntil(built));
        ASSERT_TRUE(cage->m_dish()) << static_cast<int>(c.cage);
        const auto foods = DbgMenu::m_food_option();
        // The optional has to be checked before it is dereferenced; the dish's name in the message
        // tells which cage failed.
        ASSERT_TRUE(foods) << cage->m_dish()->name();
        EXPECT_EQ(*foods, c.foods) << cage->m_dish()->name();
        // `built` is cleared and used again, this time for the end of the destruction. Left at
        // true, the wait below would end at once, and the next case would ask for a cage while the
        // old one was still there.
        built = false;
        cage->m_reqDestroy = true;
        cage->m_request = [&] { built = true; };
        ASSERT_TRUE(RunUntil(built));
    }
}

class DebugMenuAds : public AdWorld {};

TEST_F(DebugMenuAds, StartAdLogsTheEndAndRefusesASecondStartWhileBusy) {
    Build(engine::ads::AdTimes{});
    // The rewarded machine that the advertisement control plays through.
    engine::Node::Create("rewarded")->AddComponent<AdMobRewardControl>();
    auto* menu = engine::Node::Create("dbgmenu")->AddComponent<DbgMenu>();
    Step(60);
    // Listening begins after the first sixty steps, so the count at the end covers what the two
    // starts log.
    std::vector<std::string> log;
    LogOf(engine(), log);
    menu->StartRoutine(menu->start_ad());
    Step();
    ASSERT_TRUE(menu->m_busy);
    // The second start is made while the first still holds m_busy. It has to finish within one
    // step and leave the first running.
    const engine::RoutineHandle second = menu->StartRoutine(menu->start_ad());
    Step();
    EXPECT_TRUE(second.IsDone()) << "refused at once while the first runs";
    ASSERT_TRUE(StepUntil([&] { return !menu->m_busy; }, 900));
    EXPECT_TRUE(Has(log, "Advertisement end : "));
    EXPECT_TRUE(Has(log, "Ad Error :"));
    // One end line for two starts: the refused one logs no end of its own.
    EXPECT_EQ(std::count_if(log.begin(), log.end(), [](const std::string& l) { return l.rfind("Advertisement end", 0) == 0; }), 1);
}

// Runs the package check against a loopback server. A test trusts bytes for an entry name, the
// server gives the same body for every path, and the check downloads each listed entry, counts it
// as OK or NG, and logs the reason for a failure.
class PackageCheck : public TestWorld {
protected:
    static constexpr const char* kSkin = "skin/golden/ag_calico.png";

    void SetUp() override {
        TestWorld::SetUp();
        m_packages = std::make_unique<PrivatePackages>(TempDir("packed"));
        // One real package, built once, serves as the body for all entries whatever their names,
        // so the tests need no package per skin.
        bytes = m_packages->Built(kSkin);
        engine::Node* menu = engine::Node::Create("dbgmenu");
        menu->AddComponent<ABControl>();
        check = engine::Node::Create("test_ab", menu)->AddComponent<DbgMenu_test_ab>();
        Step(2);
    }
    void TearDown() override {
        // The server address and the skin list are static overrides. Left in place they would send
        // later tests to a server that no longer exists.
        NetAppUtil::m_server_override.reset();
        SkinUtil::m_remote_skin_list.reset();
        TestWorld::TearDown();
        // The package helper goes last, after the world that was using it has been torn down.
        m_packages.reset();
    }
    // Serves the body for every path and runs the check over the list.
    void Run(const std::string& body, const std::vector<std::string>& list) {
        server = std::make_unique<LoopbackHttpServer>(LoopbackHttpServer::Mode::Answer,
                                                      LoopbackHttpServer::Response("200 OK", body));
        // Each run starts a new server with its own address, so the override has to be set again
        // each time.
        NetAppUtil::m_server_override = server->url();
        SkinUtil::m_remote_skin_list = list;
        // Whoever tests the check activates its object.
        check->node()->SetActive(true);
        bool done = false;
        check->StartRoutine(check->load_all_skin_ab([&] { done = true; }));
        // The wait is capped at 900 steps, so a check that hangs fails at the assertion below and
        // does not block the test run.
        for (int i = 0; i < 900 && !done; ++i) Step();
        ASSERT_TRUE(done);
    }
    // Built from a range, not from a C string, because package bytes may contain zeros that would
    // cut the body short.
    std::string Body() const { return std::string(bytes.begin(), bytes.end()); }

    std::unique_ptr<PrivatePackages> m_packages;
    std::unique_ptr<LoopbackHttpServer> server;
    std::vector<unsigned char> bytes;
    DbgMenu_test_ab* check = nullptr;
};

TEST_F(PackageCheck, StartsInactiveAndItsPanelRunsTheCheck) {
    // The object switches itself off at the start, which is why the tests have to activate it
    // before they use its panel or routine.
    EXPECT_FALSE(check->node()->activeSelf());
    EXPECT_EQ(DbgMenu_test_ab::V, check);
    for (const char* e : {"a/one.png", "b/two.png"}) m_packages->Trust(e, bytes);
    server = std::make_unique<LoopbackHttpServer>(LoopbackHttpServer::Mode::Answer,
                                                  LoopbackHttpServer::Response("200 OK", Body()));
    NetAppUtil::m_server_override = server->url();
    SkinUtil::m_remote_skin_list = std::vector<std::string>{"a/one.png", "b/two.png"};
    check->node()->SetActive(true);
    Step();
    ASSERT_TRUE(ImmediateGui::Get().PressButton(DbgMenu_test_ab::kStartCaption));
    Step(3);
    // m_done has three states: empty while idle, false while the check runs, and true once it has
    // finished. The end button takes it back to empty.
    EXPECT_EQ(check->m_done, std::optional<bool>(false));
    for (int i = 0; i < 900 && check->m_done != true; ++i) Step();
    ASSERT_EQ(check->m_done, std::optional<bool>(true));
    // The panel needs one more pass to draw the summary after the check has finished.
    Step();
    EXPECT_NE(ImmediateGui::Get().FindElement(check->Summary(), Kind::Label), nullptr);
    EXPECT_NE(check->Summary().find("OK:2 NG:0"), std::string::npos);
    ASSERT_TRUE(ImmediateGui::Get().PressButton(DbgMenu_test_ab::kEndCaption));
    Step(3);
    EXPECT_FALSE(check->m_done.has_value());
}

TEST_F(PackageCheck, EveryTrustedEntryLoads) {
    const std::vector<std::string> list{"skin/a.png", "skin/b.png", "skin/c.png"};
    // Trust is given per entry name, so the same bytes are entered once for each of the three.
    for (const std::string& e : list) m_packages->Trust(e, bytes);
    Run(Body(), list);
    EXPECT_EQ(check->m_okcount, 3);
    EXPECT_EQ(check->m_ngcount, 0);
    EXPECT_TRUE(check->m_log.empty());
}

TEST_F(PackageCheck, UntrustedOrUnreadableBodiesFailWithTheirReason) {
    struct Case {
        std::string body;
        bool trusted;
        std::string reason;
    };
    const std::string junk = "no package at all";
    // Each case breaks one condition. The junk is trusted, so it gets past the trust check and
    // fails as a package; the real package fails for lack of trust alone.
    const Case cases[] = {
        {junk, true, DbgMenu_test_ab::kNoPackage},
        {Body(), false, DbgMenu_test_ab::kUntrusted},
    };
    int n = 0;
    for (const Case& c : cases) {
        // A new name per case keeps the trust given in the first from covering the second.
        const std::string entry = "skin/entry" + std::to_string(n++) + ".png";
        if (c.trusted) m_packages->Trust(entry, std::vector<unsigned char>(c.body.begin(), c.body.end()));
        // The log text is cleared by hand between cases, while the counts are expected to start
        // again with each run: the second case must also end at one NG, not two.
        check->m_log.clear();
        Run(c.body, {entry});
        EXPECT_EQ(check->m_okcount, 0) << c.reason;
        EXPECT_EQ(check->m_ngcount, 1) << c.reason;
        EXPECT_EQ(check->m_log, "ERROR TO READ " + entry + ":" + c.reason + "\n");
    }
}

}  // namespace
