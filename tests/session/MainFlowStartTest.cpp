/*
 * Checks the start-up road of the main flow, from the first state to the title. Each test prepares
 * saves, files or a splash before the boot, runs to a named state and compares what the flow has
 * done by then. A later start checks its version and download cache, fits the safe area, creates
 * the screens one after another, drops the splash and arrives at the title; a first run goes to
 * the logo instead. The parser of the extra texture list is called directly, without a boot.
 */
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/assets/PackageFolders.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "data/FontType.h"
#include "data/SettingIni.h"
#include "model/PP.h"
#include "framework/Fade.h"
#include "framework/SafeAreaAdjuster.h"
#include "framework/UICmnEventMachine.h"
#include "model/SettingsSaves.h"
#include "screens/UIChildDaysWinControl.h"
#include "screens/UIMissionControl.h"
#include "session/SplashScreenControl.h"
#include "session/UIHomeControl.h"
#include "session/UITitle2Control.h"
#include "screens/UICameraControl.h"
#include "session/UIKickAnswerScreen.h"
#include "tests/session/FlowWorld.h"
#include "tests/support/LoopbackHttpServer.h"
#include "util/HierarchyUtility.h"
#include "shop/UIShopControl.h"

namespace {

class MainFlowStart : public FlowWorld {};

// The screens of the creation chain, in its order.
const std::vector<std::string> kChain = {
    "UITitle2Control",  "UIHomeControl",       "UIOptionControl",     "UIShopControl",      "UIFoodControl",
    "UIARControl",      "UISpecialControl",    "UIAlbumControl",      "UICameraControl",    "UIEndingControl",
    "UITutoControl",    "UITutoImgControl",    "UIReportControl",     "UIAgreementControl", "UITimeLeftControl",
    "UILevelWinControl", "UIChildDaysWinControl", "UIAdwinControl",   "UIAdWin2Control",    "UIUpdateShowControl",
    "UINewArrivalControl", "UIFriendlistControl", "UISubcageControl", "UIMissionControl",   "UICafeControl",
    "UIBirthControl",   "UIFarewellControl",   "UIGrowthControl",     "UITutoWinControl",   "UIOnesanControl",
    "UIMsgwinControl",  "UI2BtnwinControl",    "UIWarnwinControl"};

TEST_F(MainFlowStart, EveryScreenIsRegisteredInTableOrderWithItsPanelFillingItsParent) {
    Boot(Start::Play);
    // Notes each screen at the step it is first registered. Screens that appear in the same step
    // are taken in kChain's order, so the comparison finds a wrong order between steps.
    std::vector<std::string> order;
    for (int i = 0; i < 900 && State() != "S_TITLE3"; ++i) {
        Step();
        for (const std::string& name : kChain)
            if (MainEventMachine::GetStateManager(name) && std::find(order.begin(), order.end(), name) == order.end())
                order.push_back(name);
    }
    ASSERT_EQ(State(), "S_TITLE3");
    EXPECT_EQ(order, kChain);
    for (const std::string& name : kChain) {
        SCOPED_TRACE(name);
        // Most screens give their panel through the common interface; the four named below are
        // read through the flow's own getters. A screen that is missing or of another type leaves
        // null and fails the assertion.
        auto* w = dynamic_cast<UIKickInterface*>(MainEventMachine::GetStateManager(name));
        engine::Node* panel = w ? w->m_panel.get() : nullptr;
        if (name == "UIHomeControl") panel = Flow()->m_uihomesm()->m_panel.get();
        if (name == "UITitle2Control") panel = Flow()->m_uititle2sm()->m_panel.get();
        if (name == "UICameraControl") panel = Flow()->m_uicamerasm()->m_panel.get();
        if (name == "UIShopControl") panel = Flow()->m_uishopsm()->m_panel.get();
        ASSERT_NE(panel, nullptr);
        bool listed = false;
        // Compares the node itself, so the list must hold this very panel and not one like it.
        for (const auto& p : UIMainControl::panel_list) listed = listed || p.get() == panel;
        EXPECT_TRUE(listed);
        auto* rt = panel->GetComponent<engine::RectTransform>();
        ASSERT_NE(rt, nullptr);
        // Zero offsets put the panel's corners exactly on its anchors, without a margin.
        EXPECT_EQ(rt->offsetMin(), engine::Vec2(0.0f));
        EXPECT_EQ(rt->offsetMax(), engine::Vec2(0.0f));
    }
    // These two are no part of the creation chain and must not exist by the time of the title.
    EXPECT_EQ(MainEventMachine::GetStateManager(UIMainControl::UI_BACKUP_CONTROL), nullptr);
    EXPECT_EQ(Flow()->m_selhamsm(), nullptr);
}

TEST_F(MainFlowStart, AHeldCreationKeepsTheChainInThatState) {
    struct Case {
        const char* screen;
        const char* state;
        const char* next;
    };
    for (const Case& c : {Case{"UITimeLeftControl", "S_CREATE_TIMELEFTWIN", "S_CREATE_LEVELWIN"},
                          Case{"UIMissionControl", "S_CREATE_MISSION", "S_CREATE_CAFE"}}) {
        SCOPED_TRACE(c.screen);
        TearDown();
        SetUp();
        // The hold has to stand before the boot, since the screen is created during the run.
        UIKickAnswerScreen::HoldCreation(c.screen);
        Boot(Start::Play);
        ASSERT_TRUE(RunTo(c.state, 900));
        // For 60 frames the chain must not move on. The screen is registered all the same, so the
        // chain waits for the screen's answer and not for its registration.
        Run(60);
        EXPECT_EQ(State(), c.state);
        EXPECT_NE(MainEventMachine::GetStateManager(c.screen), nullptr);
        UIKickAnswerScreen::ReleaseCreation(c.screen);
        Run(3);
        // Asks for a visit and not for the current state, because three frames may carry the chain
        // beyond the next screen.
        EXPECT_TRUE(Visited(c.next));
    }
}

TEST_F(MainFlowStart, TheEventListsAreKeptByAlbum) {
    Boot(Start::Play);
    ASSERT_TRUE(RunTo("S_TITLE3", 900));
    const auto& dic = Flow()->event_dic;
    // A size of three together with the three keys below fixes the exact set of albums.
    ASSERT_EQ(dic.size(), 3u);
    EXPECT_TRUE(dic.count(LogicUtil::AlbumType::Parent));
    EXPECT_TRUE(dic.count(LogicUtil::AlbumType::Child));
    EXPECT_TRUE(dic.count(LogicUtil::AlbumType::Family));
    EXPECT_FALSE(dic.at(LogicUtil::AlbumType::Parent).empty());
}

TEST_F(MainFlowStart, ANewBuildStoresItsVersionEmptiesTheDownloadCacheAndSays) {
    struct Case {
        const char* name;
        bool sameVersion;
    };
    for (const Case& c : {Case{"nothing stored", false}, Case{"the same build", true}}) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        // The cache folder is derived from the fixture's own data folder. A marker file put there
        // before the boot shows afterwards whether the folder was emptied.
        const std::filesystem::path cache = engine::PackageFolders::Default(m_dataDir).downloadCacheFolder();
        std::filesystem::create_directories(cache);
        std::ofstream(cache / "pkg") << "x";
        // No server answer, so the log stays as the test left it.
        LoopbackHttpServer silent;
        Boot(Start::Play, silent.url(), [&] {
            // The one difference between the rows: the running build's version is stored
            // beforehand, or the entry is blanked.
            if (c.sameVersion) SettingsSaves::set_VERSION_SAVE(G::buildVersionWithSvnRev);
            else PlayerPrefsUtil::SetString(SettingsSaves::VERSION_SAVE_KEY, "");
        });
        ASSERT_TRUE(RunTo("S_LOADCACHE1", 300));
        // With nothing stored the clearing is logged and the marker is gone; with the same build
        // there is no log line and the marker is still there. Both rows end with the running
        // version stored.
        EXPECT_EQ(Logged(UIMainControl::LOG_CACHE_CLEARED), !c.sameVersion);
        EXPECT_EQ(std::filesystem::exists(cache / "pkg"), c.sameVersion);
        EXPECT_EQ(SettingsSaves::VERSION_SAVE(), G::buildVersionWithSvnRev);
        // The stored version reached the save on disk.
        PlayerPrefsUtil::ResetTable();
        // The table in memory has just been reset, so a version found after this load must come
        // from the file.
        PlayerPrefsUtil::Load();
        EXPECT_EQ(SettingsSaves::VERSION_SAVE(), G::buildVersionWithSvnRev);
    }
}

TEST_F(MainFlowStart, AFirstRunDropsTheSplashAtOnceAndShowsTheLogoFirst) {
    // Created ahead of the boot and marked persistent, so that the splash is there when the flow
    // starts.
    SplashScreenControl::CreateSceneData()->node()->MarkPersistent();
    Boot(Start::FirstRun);
    ASSERT_TRUE(RunTo("S_Logo", 60));
    Run(3);
    ASSERT_NE(SplashScreenControl::V, nullptr);
    // Dropping the splash means switching its camera's node off; the control itself still exists.
    EXPECT_FALSE(SplashScreenControl::V->m_cam->node()->activeSelf());
    EXPECT_NE(MainEventMachine::GetStateManager("UILogoControl"), nullptr);
    // The first run stands at the logo, with neither the version check nor the first screen of the
    // chain behind it.
    EXPECT_FALSE(Visited("S_CHECKVERSION"));
    EXPECT_FALSE(Visited("S_CREATE_UITITLE2"));
}

TEST_F(MainFlowStart, ALaterStartCoversAtOnceAndDropsTheSplashAfterTheLastScreen) {
    SplashScreenControl::CreateSceneData()->node()->MarkPersistent();
    Boot(Start::Play);
    ASSERT_TRUE(RunTo("S_CHECKVERSION", 60));
    // The cover is full at the version check already, with no fade leading up to it.
    EXPECT_EQ(Fade::Alpha(), 1.0f);
    ASSERT_TRUE(RunTo("S_CREATE_WARNWIN", 900));
    // UIWarnwinControl closes the chain, so the splash must still be up while that screen is
    // created and may go after it.
    EXPECT_TRUE(SplashScreenControl::V->m_cam->node()->activeSelf());
    EXPECT_FALSE(Visited("S_Logo"));
    ASSERT_TRUE(RunTo("S_FIRST_AD_LOAD", 60));
    Run(3);
    EXPECT_FALSE(SplashScreenControl::V->m_cam->node()->activeSelf());
}

TEST_F(MainFlowStart, TheExtraTextureListKeepsTheLaterLineOfAFileName) {
    struct Case {
        const char* name;
        std::string text;
        std::vector<std::pair<std::string, std::string>> want;
    };
    // In the first row both lines end in wall.tga, so they share one key and the later path,
    // b/wall.tga, replaces the earlier one. The other rows show what gives no entry: blank lines,
    // a path that climbs up, an absolute path, a web address and a folder without a file name.
    const Case cases[] = {
        {"same file twice", "tex\\a\\wall.tga\r\nb/wall.tga\r\n", {{"wall.tga", "b/wall.tga"}}},
        {"blank and space lines", "\r\n   \r\nc/floor.tga\r\n\t\r\n", {{"floor.tga", "c/floor.tga"}}},
        {"trimmed, line feeds kept out", " d/x.tga \r\n\r\ne/y.tga", {{"x.tga", "d/x.tga"}, {"y.tga", "e/y.tga"}}},
        // One piece holding a line feed, a control character: no entry.
        {"line feeds alone are one piece", "f/a.tga\ng/b.tga", {}},
        {"unsafe paths skipped", "../up.tga\r\n/abs.tga\r\nhttp://x/y.tga\r\nok/z.tga\r\n", {{"z.tga", "ok/z.tga"}}},
        {"a folder alone", "a/b/\r\n", {}},
        {"empty", "", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The file name is the key and the path, with forward slashes, is the value.
        const auto got = ABControl::ReadExtraTexList(c.text);
        std::vector<std::pair<std::string, std::string>> pairs(got.begin(), got.end());
        EXPECT_EQ(pairs, c.want);
    }
}

TEST_F(MainFlowStart, TheSafeAreaIsFittedAndAMissingNodeLetsTheFlowGoOn) {
    Boot(Start::Play);
    // The counter is static and keeps what earlier tests added, so it is read here and compared by
    // difference: exactly one more fit.
    const int fits = SafeAreaAdjuster::s_fits;
    ASSERT_TRUE(RunTo("S_CREATE_UITITLE2", 300)) << State();
    EXPECT_EQ(SafeAreaAdjuster::s_fits, fits + 1);
    engine::Node* adjuster = HierarchyUtility::FindGameObject(G::static_obj.get(), "ui_adjuster");
    ASSERT_NE(adjuster, nullptr);
    // The adjuster is switched off once the fit is done.
    EXPECT_FALSE(adjuster->activeSelf());
    // The packaged list is loaded through the asset loader: every entry is its path's file name.
    ASSERT_TRUE(G::m_exttexpath_dic.has_value());
    EXPECT_FALSE(G::m_exttexpath_dic->empty());
    // For example wall.tga must belong to a path such as b/wall.tga. The slash in the comparison
    // means a path needs at least one folder.
    for (const auto& [name, path] : *G::m_exttexpath_dic) EXPECT_TRUE(path.ends_with("/" + name)) << path;
}

TEST_F(MainFlowStart, AMissingSafeAreaNodeLetsTheFlowGoOn) {
    Boot(Start::Play, "", [] {});
    engine::Node* adjuster = nullptr;
    // One step, so that the static object can be there, but the flow has not yet come to the
    // fitting.
    Step();
    if (G::static_obj) adjuster = HierarchyUtility::FindGameObject(G::static_obj.get(), "ui_adjuster");
    // The node has to be found before it is destroyed, otherwise the test would prove nothing
    // about its absence.
    ASSERT_NE(adjuster, nullptr);
    // Removed at once and not at the end of a frame, so the next step already runs without it.
    engine::Node::DestroyImmediate(adjuster);
    ASSERT_TRUE(RunTo("S_CREATE_UITITLE2", 300)) << State();
}

}  // namespace

namespace {

TEST_F(MainFlowStart, TheSystemFontReplacesTheScreensFontsExceptTaggedTexts) {
    // The font type is chosen before the boot, as a stored setting would be.
    Boot(Start::Play, "", [] { G::set_fonttype(FontType::System); });
    ASSERT_TRUE(RunTo("S_PANEL_INIT", 900));
    engine::Node* name = HierarchyUtility::FindGameObject(Flow()->m_uihomesm()->m_panel.get(), "Text_Name");
    engine::Node* sex = HierarchyUtility::FindGameObject(Flow()->m_uihomesm()->m_panel.get(), "Text_Sex");
    ASSERT_NE(name, nullptr);
    ASSERT_NE(sex, nullptr);
    // The tag is set at S_PANEL_INIT, before the request below is raised, so it can keep this text
    // out of the change.
    sex->SetTag("NoFontChange");
    auto* t = name->GetComponent<engine::Text>();
    const float spacing = t->lineSpacing;
    const std::string sexFont = sex->GetComponent<engine::Text>()->font;
    G::sig_fontchange = true;
    ASSERT_TRUE(RunTo("S_ZOOMONOFFSTART", 5));
    EXPECT_EQ(t->font, "Arial.ttf");
    // The spacing was read just before the request, so this shows a single addition: 1.0 would
    // become 1.4.
    EXPECT_FLOAT_EQ(t->lineSpacing, spacing + 0.4f);
    EXPECT_EQ(sex->GetComponent<engine::Text>()->font, sexFont);
    EXPECT_FALSE(G::sig_fontchange);
}

TEST_F(MainFlowStart, TheAccessCodeAsTheHamstersNameSwitchesTheLogOn) {
    // Taken from the debug settings and not written out here, so the test follows the packaged
    // value.
    const std::string code = SettingIni::get(G::kDebugIni, "log_access_code").value_or("?");
    for (const std::string& name : {code, std::string("Mochi")}) {
        SCOPED_TRACE(name);
        TearDown();
        SetUp();
        Boot(Start::Play, "", [&] { G::pp()->set_name(name); });
        // Switched off after the boot, so a log that is on at S_HIDEALL was switched on by the
        // flow. The second name must leave it off.
        engine().log().SetEnabled(false);
        ASSERT_TRUE(RunTo("S_HIDEALL", 60));
        EXPECT_EQ(engine().log().enabled(), name == code);
        EXPECT_EQ(Logged("vvv=Enabled Log"), name == code);
        // Turned on again in both rounds, so the row that left it off does not carry over.
        engine().log().SetEnabled(true);
    }
}

}  // namespace
