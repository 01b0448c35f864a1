// The options screen: its opening from home and from the title, every row, the closing path with
// its destroy signals, and the dialogs inside its panel (viewer, staff roll, life record,
// language, rename).
#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "data/TP.h"
#include "debug/DebugCommand.h"
#include "engine/Engine.h"
#include "engine/Resources.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "framework/Fade.h"
#include "framework/UISpriteManager.h"
#include "framework/UIWarnwinControl.h"
#include "model/G.h"
#include "model/PP.h"
#include "model/PlayerPrefsUtil.h"
#include "model/SettingsSaves.h"
#include "screens/UIARControl.h"
#include "screens/UIOptionControl.h"
#include "services/CloudSave2MainControl.h"
#include "tests/framework/UIWindowTestWorld.h"
#include "tutorial/TutoFlow_HowToPlay_Control.h"
#include "util/EmailUtil.h"

namespace {

// Drives the options screen frame by frame through button presses, in a test world that also holds
// its warning window and the cloud-save and how-to-play services. SetUp leaves the screen at rest
// in S_WAIT_KICK. A test then changes settings, calls Open to kick the screen into S_WAIT_EVENT,
// and works a row with Row, or with Press and StepTo; Close, or a row that ends the screen, brings
// it back to S_WAIT_KICK. Settings and signals live in statics such as G and PP::current, so SetUp
// writes a known starting point and TearDown drops the pointers into the fixture.
class OptionScreen : public UIWindowTestWorld {
protected:
    // Adds nothing to its base; it gives AddComponent a concrete type to create for G::mono.
    class RoutineHost : public engine::Component {};

    void SetUp() override {
        UIWindowTestWorld::SetUp();
        // The global routine host, which the dialogs and the modal windows run on.
        G::mono = engine::Ref<engine::Component>(root->AddComponent<RoutineHost>());
        // The save table is static and outlives a single test, so it is emptied before the first
        // setting is written and again in TearDown.
        PlayerPrefsUtil::ResetTable();
        PP::current = &pp;
        pp.set_name("Mochi");
        pp.set_animal_type(AnimalType::HAMSTER);
        // Volume v2 and quality q3 are the baseline that tests count from: one press of the
        // quality row gives 4, and the next three give 1, 2 and 3.
        pp.set_volume(Volume::v2);
        pp.set_graphicquality(GraphicQuality::q3);
        TP::CreateList();
        G::set_language(Lang::ENG);
        G::set_fonttype(FontType::Default);
        G::sig_fontchange = false;
        G::sig_destroy = DestroyMode::none;
        Fade::Create();
        Fade::ShowImmediate();
        DebugCommand::s_issued.clear();
        // Links are collected in opened instead of being launched. The lambda holds this, so
        // TearDown has to remove it before the fixture goes away.
        EmailUtil::UrlOpener = [this](const std::string& url) { opened.push_back(url); };
        engine::Node* sprites = engine::Node::Create("Sprites");
        // The node stays inactive while the manager's texture and sprite lists are filled, so the
        // component does not become active with empty lists.
        sprites->SetActive(false);
        auto* manager = sprites->AddComponent<UISpriteManager>();
        manager->m_sprite_texure_resources = {"UI/Textures/ui_atlas"};
        for (const char* name : {"option_bg", "option_djan_bg", "btn_yes", "btn_no"})
            manager->m_sprite_list.push_back(engine::SpriteRegistry::Get().Get(name));
        sprites->SetActive(true);
        engine::Node* services = engine::Node::Create("Services", root);
        cloud = services->AddComponent<CloudSave2MainControl>();
        howto = services->AddComponent<TutoFlow_HowToPlay_Control>();
        // Both templates are registered before the windows built from them are created below.
        AddTemplate(UIOptionControl::TEMPLATE_NAME);
        AddTemplate("WarningWindow");
        opt = Create<UIOptionControl>("UIOptionControl");
        warn = Create<UIWarnwinControl>("UIWarnwinControl");
        // The screen needs some frames to build itself. The loop is bounded, so a screen that
        // never comes to rest fails at the assertion below instead of hanging the run.
        for (int i = 0; i < 20 && opt->GetStateName() != "S_WAIT_KICK"; ++i) Step();
        ASSERT_EQ(opt->GetStateName(), "S_WAIT_KICK");
        panel = opt->m_panel.get();
        ASSERT_NE(panel, nullptr);
    }
    void TearDown() override {
        // UrlOpener captures this and PP::current points at the member pp, so both would dangle in
        // the next test if they were left set. SecondsSinceStart is replaced by one test and goes
        // back to null for the others. The world itself is torn down last.
        EmailUtil::UrlOpener = nullptr;
        UIOptionControl::SecondsSinceStart = nullptr;
        G::mono = {};
        G::sig_destroy = DestroyMode::none;
        PP::current = nullptr;
        PlayerPrefsUtil::ResetTable();
        UIWindowTestWorld::TearDown();
    }

    // Frames, each recording the state the screen ended it in.
    void Step(int n = 1) {
        for (int i = 0; i < n; ++i) {
            UIWindowTestWorld::Step();
            // A state that is entered and left within one frame leaves no entry, so Visited
            // answers for states that lasted to the end of a frame.
            if (opt) visited.push_back(opt->GetStateName());
        }
    }
    bool Visited(const std::string& s) const { return std::find(visited.begin(), visited.end(), s) != visited.end(); }

    // Kicks the screen and runs it until it waits for a row.
    void Open(bool fromTitle = false) {
        // The screen must be resting in S_WAIT_KICK. The origin is written before the callback,
        // because setting m_kickcb is what kicks the screen.
        opt->m_fromTitleOrHome = fromTitle;
        // The counter is not reset here, so a test that opens the screen several times and checks
        // the count sets calls back to 0 itself.
        opt->m_kickcb = [this](const std::string&) { ++calls; };
        // Visited then answers for this opening alone, without the states of SetUp or of an
        // earlier opening.
        visited.clear();
        StepTo("S_WAIT_EVENT");
    }
    // Runs no frame at all when the screen is already in the wanted state. A failed assertion here
    // leaves only this helper; the calling test carries on.
    void StepTo(const std::string& state, int limit = 60) {
        for (int i = 0; i < limit && opt->GetStateName() != state; ++i) Step();
        ASSERT_EQ(opt->GetStateName(), state);
    }
    // Presses a button of the panel and runs until the screen waits for a row again (or closed).
    void Row(const std::string& button, int limit = 60) {
        Press(panel, button);
        // This frame is unconditional: right after the press the state is still S_WAIT_EVENT, and
        // the loop below would end before the row had been handled. With a limit of 0 it is the
        // only frame, which suits rows whose dialog keeps the screen busy. Running out of frames
        // is not reported here, so callers check the state themselves.
        Step();
        for (int i = 0; i < limit && opt->GetStateName() != "S_WAIT_EVENT" && opt->GetStateName() != "S_WAIT_KICK"; ++i) Step();
    }
    // Presses the close button and runs the closing path to its end.
    void Close() {
        Press(panel, "Button_Exit");
        StepTo("S_WAIT_KICK", 120);
    }
    // Looks at the whole chain of parents, so a shown node under a hidden panel counts as
    // inactive. A name that is not found also gives false.
    bool Active(const std::string& name) {
        engine::Node* n = HierarchyUtility::FindGameObject(panel, name);
        return n && n->activeInHierarchy();
    }
    // A missing node or image gives "(none)", so the comparison fails with a readable value
    // instead of a null access.
    std::string SpriteOf(const std::string& name) {
        engine::Node* n = HierarchyUtility::FindGameObject(panel, name);
        auto* img = n ? n->GetComponent<engine::Image>() : nullptr;
        return img ? img->spriteName() : "(none)";
    }
    // The texts of the viewer's shown pieces, top to bottom.
    std::vector<std::string> Pieces() {
        std::vector<std::string> out;
        // The template marks the place: its parent's children are read in order, the template
        // included, and the inactive ones are skipped. Each active child must carry a Text, since
        // it is read without a check.
        engine::Node* tmpl = HierarchyUtility::FindGameObject(panel, UIOptionControl::VIEWER_CONTENTS);
        engine::Node* parent = tmpl ? tmpl->parent() : nullptr;
        for (int i = 0; parent && i < parent->childCount(); ++i) {
            engine::Node* c = parent->GetChild(i);
            if (c->activeSelf()) out.push_back(c->GetComponent<engine::Text>()->text);
        }
        return out;
    }
    std::vector<std::string> Errors() {
        std::vector<std::string> out;
        // Error lines are the children of the error dialog's canvas, in child order; a child
        // without a "Text" node is passed over.
        engine::Node* c = ErrorDlg::V->m_canvas.get();
        for (int i = 0; c && i < c->childCount(); ++i)
            if (auto* t = HierarchyUtility::FindGameObject(c->GetChild(i), "Text")) out.push_back(t->GetComponent<engine::Text>()->text);
        return out;
    }
    engine::InputField* Field() {
        // Also works while the panel is hidden, since the lookup finds inactive nodes too.
        return HierarchyUtility::FindGameObject(panel, "InputField_Naming")->GetComponent<engine::InputField>();
    }
    // The result is dereferenced unchecked, so the path must exist;
    // EveryDocumentExistsInEveryLanguage checks the document paths.
    std::string Load(const std::string& path) { return *engine().resources().LoadText(path); }

    // PP::current points here for the length of a test, so tests can change and read the player's
    // data directly.
    PP pp;
    UIOptionControl* opt = nullptr;
    UIWarnwinControl* warn = nullptr;
    CloudSave2MainControl* cloud = nullptr;
    TutoFlow_HowToPlay_Control* howto = nullptr;
    engine::Node* panel = nullptr;
    // How often the kick callback has run; a closed screen is expected to call it exactly once.
    int calls = 0;
    std::vector<std::string> opened;
    std::vector<std::string> visited;
};

} // namespace

// --- Creation and opening.

TEST_F(OptionScreen, IsBuiltHiddenWithEveryButtonWiredWithItsSound) {
    EXPECT_EQ(MainEventMachine::GetStateManager("UIOptionControl"), opt);
    EXPECT_FALSE(panel->activeSelf());
    using SE = SoundManager::SE_KIND;
    struct Case {
        const char* button;
        SE sound;
    };
    for (const Case c : {Case{"Button_Exit", SE::CANCEL}, Case{"Button_ExitHTML", SE::CANCEL}, Case{"Button_SelectLangExit", SE::CANCEL},
                         Case{"Button_Life", SE::REPORT}, Case{"Button_Volume", SE::ENTER_S}, Case{"Button_Restore", SE::ENTER_S},
                         Case{"Button_YES", SE::ENTER_S}}) {
        SCOPED_TRACE(c.button);
        engine::Node* b = HierarchyUtility::FindGameObject(panel, c.button);
        ASSERT_NE(b, nullptr);
        auto* relay = b->GetComponent<UIButtonEvent>();
        ASSERT_NE(relay, nullptr);
        // The relay must point at this screen as well as carry the right sound, because it passes
        // the button's name to m_control.
        EXPECT_EQ(relay->m_control.get(), opt);
        EXPECT_EQ(relay->m_se, c.sound);
    }
    EXPECT_EQ(Field()->characterLimit, 10);
}

// The title comes first, so the second opening has to show the areas that the first one hid; the
// state of the nodes must not carry over.
TEST_F(OptionScreen, FromTheTitleTheFiveHomeAreasAreHiddenAndFromHomeShown) {
    for (const bool fromTitle : {true, false}) {
        SCOPED_TRACE(fromTitle);
        Open(fromTitle);
        EXPECT_TRUE(panel->activeSelf());
        for (const std::string& area : UIOptionControl::HomeOnlyAreas()) EXPECT_EQ(Active(area), !fromTitle) << area;
        for (const char* row : {"Button_Volume", "Button_Language", "Button_Rename", "Button_Life", "Button_Contact"})
            EXPECT_TRUE(Active(row)) << row;
        Close();
        EXPECT_EQ(calls, 1);
        calls = 0;
    }
}

TEST_F(OptionScreen, EveryOpeningWritesTheLabelsBarsAndSwitchesAndSavesOnce) {
    // JUNGARIAN selects the option_djan_bg frame and HAMSTER selects option_bg, so the two
    // openings below tell the backgrounds apart.
    pp.set_animal_type(AnimalType::JUNGARIAN);
    SettingsSaves::set_NOTIFICATION_ENABLE(false);
    // Read after the setting above is written, so a save made by that setter does not count
    // towards the opening.
    const int saves = PlayerPrefsUtil::saveCount();
    auto* list = HierarchyUtility::FindGameObject(panel, UIOptionControl::OPTION_LIST)->GetComponent<engine::ScrollRect>();
    Open();
    EXPECT_EQ(PlayerPrefsUtil::saveCount(), saves + 1) << "the opening saves once, nothing changed";
    EXPECT_FLOAT_EQ(list->verticalNormalizedPosition(), 1.0f);
    EXPECT_EQ(TextOf(panel, "Text_SelectLanguage"), TP::Get(TID::st_ENG));
    EXPECT_EQ(TextOf(panel, "Text_OptionTitle"), TP::Get(TID::st_setting));
    EXPECT_EQ(TextOf(panel, "Text_Service"), TP::Get(TID::st_termsofservice));
    EXPECT_EQ(TextOf(panel, "Text_SelectExit"), TP::Get(TID::g_close));
    EXPECT_EQ(TextOf(panel, "Text_Quality"), "3");
    EXPECT_EQ(TextOf(panel, "Text_PushONOFF"), "OFF");
    EXPECT_EQ(SpriteOf("Button_LocalPush"), "btn_no");
    EXPECT_EQ(SpriteOf("Image_OptionTop"), "option_djan_bg");
    EXPECT_EQ(SpriteOf("Image_OptionBottom"), "option_djan_bg");
    Close();
    // The same screen is opened again with another animal, which shows that the background is
    // chosen at each opening and not once at creation.
    pp.set_animal_type(AnimalType::HAMSTER);
    Open();
    EXPECT_EQ(SpriteOf("Image_OptionTop"), "option_bg");
}

// --- Rows.

TEST_F(OptionScreen, VolumeCyclesWithItsIconAndTheMasterVolume) {
    Open();
    struct Step_ {
        Volume v;
        const char* icon;
        float master;
    };
    // Set after the opening: the row steps on from the stored volume, not from one remembered when
    // the screen opened.
    pp.set_volume(Volume::v2);
    // Four presses make one full turn: v2 to v3 (master 1.0), v3 wrapping to v0 (0.0), v0 to v1
    // (0.2), and v1 back to v2 (0.5).
    for (const Step_ s : {Step_{Volume::v3, "Image_VolumeIconBig", 1.0f}, Step_{Volume::v0, "Image_VolumeIconMute", 0.0f},
                          Step_{Volume::v1, "Image_VolumeIconSmall", 0.2f}, Step_{Volume::v2, "Image_VolumeIconMedium", 0.5f}}) {
        Row("Button_Volume");
        EXPECT_EQ(pp.volume(), s.v);
        // All four icons are checked on each press, so the previous icon must be hidden as well as
        // the new one shown.
        for (const char* icon : {"Image_VolumeIconMute", "Image_VolumeIconSmall", "Image_VolumeIconMedium", "Image_VolumeIconBig"})
            EXPECT_EQ(Active(icon), std::string(icon) == s.icon) << icon;
        EXPECT_FLOAT_EQ(SoundManager::GetMasterVolume(), s.master);
    }
}

TEST_F(OptionScreen, QualityCoversAppliesAndUncoversAFrameEachAndFourPressesChangeNothing) {
    Open();
    // The screen may accept rows while its opening fade is still running. Waiting for the end of
    // that fade makes the fade checks below speak of the quality row alone.
    for (int i = 0; i < 30 && !Fade::IsDoneFadeIn(); ++i) Step();
    ASSERT_TRUE(Fade::IsDoneFadeIn()) << "the opening fades in";
    // The row takes five frames: the first stores q4 and writes the label, the second has the
    // screen covered, the third is in S_GRAPHICQUALITY3, the fourth is uncovered, and the fifth
    // waits for a row again.
    Press(panel, "Button_Graphic");
    Step();
    EXPECT_EQ(pp.graphicquality(), GraphicQuality::q4);
    EXPECT_EQ(TextOf(panel, "Text_Quality"), "4");
    EXPECT_EQ(opt->GetStateName(), "S_GRAPHICQUALITY");
    Step();
    EXPECT_TRUE(Fade::IsDoneFadeOut()) << "covered";
    Step();
    EXPECT_EQ(opt->GetStateName(), "S_GRAPHICQUALITY3");
    Step();
    EXPECT_TRUE(Fade::IsDoneFadeIn()) << "uncovered";
    Step();
    EXPECT_EQ(opt->GetStateName(), "S_WAIT_EVENT");
    // With the press above these make four, so the quality wraps from 4 to 1 and ends on the 3 it
    // had at the opening.
    for (const char* label : {"1", "2", "3"}) {
        Row("Button_Graphic");
        EXPECT_EQ(TextOf(panel, "Text_Quality"), label);
    }
    Close();
    // Closing compares the quality with the one at the opening, so presses that cancel out raise
    // no signal.
    EXPECT_EQ(G::sig_destroy, DestroyMode::none) << "back at the quality of the opening";
}

TEST_F(OptionScreen, AChangedQualityClosesWithAFullRebuildCoveredAtOnce) {
    Open();
    // One press moves q3 to q4, so the quality differs from the opening when the screen closes.
    Row("Button_Graphic");
    Press(panel, "Button_Exit");
    StepTo("S_0009");
    EXPECT_EQ(G::sig_destroy, DestroyMode::destroy_allobjs);
    EXPECT_TRUE(Fade::IsDoneFadeOut());
    StepTo("S_WAIT_KICK");
    EXPECT_EQ(calls, 1);
}

TEST_F(OptionScreen, NoticesAndTipsSwitch) {
    SettingsSaves::set_NOTIFICATION_ENABLE(true);
    SettingsSaves::set_TIPS_ENABLE(true);
    Open();
    // Taken after Open, because the opening itself adds one save.
    int saves = PlayerPrefsUtil::saveCount();
    Row("Button_LocalPush");
    EXPECT_FALSE(SettingsSaves::NOTIFICATION_ENABLE());
    EXPECT_EQ(TextOf(panel, "Text_PushONOFF"), "OFF");
    EXPECT_EQ(SpriteOf("Button_LocalPush"), "btn_no");
    EXPECT_EQ(PlayerPrefsUtil::saveCount(), saves + 1) << "saved at once";
    Row("Button_LocalPush");
    EXPECT_TRUE(SettingsSaves::NOTIFICATION_ENABLE());
    EXPECT_EQ(SpriteOf("Button_LocalPush"), "btn_yes");

    // The count is read again because both presses of the notice switch lie before it; the tips
    // switch must leave it unchanged.
    saves = PlayerPrefsUtil::saveCount();
    Row("Button_Tips");
    EXPECT_FALSE(SettingsSaves::TIPS_ENABLE());
    EXPECT_EQ(TextOf(panel, "Text_TipsONOFF"), "OFF");
    EXPECT_EQ(SpriteOf("Button_Tips"), "btn_no");
    EXPECT_EQ(PlayerPrefsUtil::saveCount(), saves) << "the tips switch writes no save";

    // This row ends where it began: the panel stays up and the callback does not run.
    Row("Button_Notice");
    EXPECT_EQ(opt->GetStateName(), "S_WAIT_EVENT");
    EXPECT_TRUE(panel->activeSelf());
    EXPECT_EQ(calls, 0);
}

TEST_F(OptionScreen, CacheClearMarksTheStrokingTutorialAndClosesWithoutFadeOut) {
    // Starts as true, so the false read below can only have been written during the cache row.
    G::set_fureai_tuto_done(true);
    Open();
    Press(panel, "Button_Cache");
    // Stopping here, before the closing path ends, shows that the panel is already hidden at this
    // point.
    StepTo("S_IF_CHANGE_GQ");
    EXPECT_FALSE(Visited("S_0007")) << "no fade-out";
    EXPECT_FALSE(panel->activeSelf());
    EXPECT_EQ(G::fureai_tuto_done(), std::optional<bool>(false));
    EXPECT_EQ(G::sig_destroy, DestroyMode::destroy_and_clearcache);
    StepTo("S_WAIT_KICK");
    EXPECT_EQ(calls, 1);
}

TEST_F(OptionScreen, TheRepairOfOlderSettingsRunsOnlyEarlyWithLowQualityAndVolume) {
    struct Case {
        double seconds;
        GraphicQuality q;
        Volume v;
        bool repairs;
    };
    // The first case meets all three conditions and is repaired to q3 and v2. Each other case
    // breaks exactly one of them: 61 seconds instead of 30, q2 instead of q1, or v2 instead of v1.
    for (const Case c : {Case{30, GraphicQuality::q1, Volume::v1, true}, Case{61, GraphicQuality::q1, Volume::v1, false},
                         Case{30, GraphicQuality::q2, Volume::v1, false}, Case{30, GraphicQuality::q1, Volume::v2, false}}) {
        SCOPED_TRACE(c.seconds);
        // The previous case leaves a signal behind, and a set signal closes an open screen without
        // a press.
        G::sig_destroy = DestroyMode::none;
        pp.set_graphicquality(c.q);
        pp.set_volume(c.v);
        // The flag starts as true and is cleared only by the repair, so afterwards it tells
        // whether the repair ran.
        SettingsSaves::set_R501_SKINRESTORE(true);
        Open();
        const float master = SoundManager::GetMasterVolume();
        // The case is captured by value because the function stays installed after this loop body
        // has ended, until the next case or TearDown replaces it.
        UIOptionControl::SecondsSinceStart = [c] { return c.seconds; };
        Press(panel, "Button_Cache");
        StepTo("S_0009");
        EXPECT_EQ(SettingsSaves::R501_SKINRESTORE(), !c.repairs);
        EXPECT_EQ(pp.graphicquality(), c.repairs ? GraphicQuality::q3 : c.q);
        EXPECT_EQ(pp.volume(), c.repairs ? Volume::v2 : c.v);
        EXPECT_FLOAT_EQ(SoundManager::GetMasterVolume(), master) << "the master volume is not refreshed";
        // The repair raises q1 to q3 after the opening, so the closing path sees a changed quality
        // and the full rebuild takes the place of the cache signal.
        EXPECT_EQ(G::sig_destroy, c.repairs ? DestroyMode::destroy_allobjs : DestroyMode::destroy_and_clearcache);
        StepTo("S_WAIT_KICK");
    }
}

TEST_F(OptionScreen, ContactOpensOneMailLinkWithTheExactPieces) {
    Open();
    Row("Button_Contact");
    ASSERT_EQ(opened.size(), 1u);
    const std::string address = UIOptionControl::SupportAddress();
    EXPECT_FALSE(address.empty());
    const std::string& url = opened[0];
    const std::string head = "mailto:" + address + "?subject=" + EmailUtil::Escape(UIOptionControl::MAIL_SUBJECT) + "&body=";
    // rfind from position 0 can match only at the start, so this is a prefix test; the whole link
    // is printed when it fails.
    ASSERT_EQ(url.rfind(head, 0), 0u) << url;
    // Pins the form of the escaping: a space becomes %20, the bracket stays as it is, and other
    // bytes are written in lower-case hex, as in e3 81 8d for one Japanese letter.
    EXPECT_NE(url.find("KIVORAL%20SUPPORT%20(%e3%81%8d"), std::string::npos);
    // Fixed model and system names make the whole body comparable. In the real link they depend on
    // the device, so only their labels are searched for there.
    const std::string body = UIOptionControl::ContactBody("M", "O");
    EXPECT_EQ(body, "お問い合わせ内容：\n（ここに問い合わせ内容を御記入ください）\n\n\n\n\n-----(以下そのままでお願い致します)----\nModel: M\nOS: O\n");
    EXPECT_NE(url.find(EmailUtil::Escape("\nModel: ")), std::string::npos);
    EXPECT_NE(url.find(EmailUtil::Escape("\nOS: ")), std::string::npos);
    EXPECT_EQ(opt->GetStateName(), "S_WAIT_EVENT");
}

TEST_F(OptionScreen, CloudBackupAndRestoreCloseOnlyOnACompletedJob) {
    struct Case {
        const char* row;
        int result;
        DestroyMode closes_with;
    };
    // Only the answer 3 completes a job; 2 and 4 leave the screen open. In the table, none
    // therefore means that the screen goes back to waiting for a row.
    for (const Case c : {Case{"Button_Backup", 2, DestroyMode::none}, Case{"Button_Backup", 4, DestroyMode::none},
                         Case{"Button_Backup", 3, DestroyMode::backto_title_only},
                         Case{"Button_Restore", 3, DestroyMode::destroy_and_clearcache}}) {
        SCOPED_TRACE(std::string(c.row) + " " + std::to_string(c.result));
        // Cleared for each case: the signal left by a completed job would close the next opening
        // by itself.
        G::sig_destroy = DestroyMode::none;
        calls = 0;
        cloud->m_answer = c.result;
        Open();
        Row(c.row, 120);
        if (c.closes_with == DestroyMode::none) {
            EXPECT_EQ(opt->GetStateName(), "S_WAIT_EVENT");
            EXPECT_EQ(calls, 0);
            // A job that was not completed leaves the screen open, and the next Open needs it
            // resting in S_WAIT_KICK.
            Close();
        } else {
            StepTo("S_WAIT_KICK");
            EXPECT_EQ(G::sig_destroy, c.closes_with);
            EXPECT_EQ(calls, 1);
        }
    }
}

TEST_F(OptionScreen, HowToPlayRunsBetweenTheTitleAndMainMusicAndSavesTheQuality) {
    Open();
    // Raises the quality from q3 to q4. That would force a full rebuild through the close button,
    // but leaving by how to play must raise no signal and still keep q4.
    Row("Button_Graphic");
    Press(panel, "Button_Manual");
    StepTo("S_HOWTOPLAY1");
    EXPECT_EQ(SoundManager::m_NextPlayngBGM, SoundManager::BGM_KIND::TITLE);
    // The screen has handed the menu a callback and stays in S_HOWTOPLAY1 until it is called,
    // however many frames pass.
    ASSERT_TRUE(howto->m_reqcb);
    Step(3);
    EXPECT_EQ(opt->GetStateName(), "S_HOWTOPLAY1") << "the screen waits for the menu's hand-back";
    // The menu hands back as at its end button (the menu itself is played in the tutorial's tests).
    std::exchange(howto->m_reqcb, nullptr)();
    StepTo("S_BACK_MAIN_BGM");
    StepTo("S_0009");
    EXPECT_EQ(SoundManager::m_NextPlayngBGM, SoundManager::BGM_KIND::MAIN);
    EXPECT_EQ(G::sig_destroy, DestroyMode::none) << "how to play starts no rebuild";
    StepTo("S_WAIT_KICK");
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(Visited("S_0005")) << "faded in";
    EXPECT_EQ(pp.graphicquality(), GraphicQuality::q4);
}

TEST_F(OptionScreen, ADestroySignalSetElsewhereClosesWithoutFadeOut) {
    Open();
    // Written while the screen is waiting for a row, with no button pressed: the screen has to
    // notice the signal on its own and still go through S_SAVE.
    G::sig_destroy = DestroyMode::destroy_hamobj;
    StepTo("S_WAIT_KICK");
    EXPECT_FALSE(Visited("S_0007"));
    EXPECT_FALSE(Visited("S_0005"));
    EXPECT_TRUE(Visited("S_SAVE"));
    EXPECT_EQ(calls, 1);
}

// --- Document viewer.

TEST_F(OptionScreen, TheTermsAreOnePieceInJapaneseAndTwoElsewhereEachOpeningShowingOnlyItsOwn) {
    G::set_language(Lang::JP);
    // Shown directly without a kick, so the viewer is tried on its own while the screen rests in
    // S_WAIT_KICK.
    opt->show(true);
    opt->textbox_start("TermsOfService");
    EXPECT_TRUE(Active(UIOptionControl::VIEWER));
    EXPECT_EQ(Pieces(), std::vector<std::string>{Load("eula/jp_TermsOfService")});
    EXPECT_EQ(TextOf(panel, UIOptionControl::VIEWER_TITLE), TP::Get(TID::st_termsofservice));
    // The viewer is reopened without its exit being pressed; one frame later the Japanese piece
    // must be gone and two English ones shown in its place.
    G::set_language(Lang::ENG);
    opt->textbox_start("TermsOfService");
    Step();
    EXPECT_EQ(Pieces(), (std::vector<std::string>{Load("eula/eng_TermsOfService01"), Load("eula/eng_TermsOfService02")}));
    // Going from two pieces back to one shows that a shorter document leaves nothing behind from a
    // longer one.
    opt->textbox_start("PrivacyPolicy");
    Step();
    EXPECT_EQ(Pieces(), std::vector<std::string>{Load("eula/eng_PrivacyPolicy")});
    EXPECT_TRUE(Errors().empty()) << ::testing::PrintToString(Errors());
}

TEST_F(OptionScreen, EveryDocumentExistsInEveryLanguage) {
    for (const Lang lang : {Lang::JP, Lang::ENG, Lang::SC, Lang::TC, Lang::K})
        for (const char* title : {"TermsOfService", "PrivacyPolicy", "CommercialNotice"}) {
            G::set_language(lang);
            for (const std::string& path : UIOptionControl::DocumentPaths(title)) {
                SCOPED_TRACE(path);
                const auto text = engine().resources().LoadText(path);
                ASSERT_TRUE(text.has_value());
                EXPECT_FALSE(text->empty());
            }
        }
    // Korean stands for the rule that the language prefix changes while the split stays: the terms
    // come in parts 01 and 02, the other documents in one file.
    G::set_language(Lang::K);
    EXPECT_EQ(UIOptionControl::DocumentPaths("TermsOfService"),
              (std::vector<std::string>{"eula/k_TermsOfService01", "eula/k_TermsOfService02"}));
    EXPECT_EQ(UIOptionControl::DocumentPaths("CommercialNotice"), std::vector<std::string>{"eula/k_CommercialNotice"});
}

TEST_F(OptionScreen, OnlyAnExitButtonEndsTheViewerWhichHidesUnlessTuto) {
    for (const bool tuto : {false, true}) {
        SCOPED_TRACE(tuto);
        opt->isTuto = tuto;
        opt->textbox_start("TermsOfService");
        // Near misses on purpose: another word, a name one letter short, and one that differs only
        // in the case of its first letter.
        for (const char* other : {"Button_Close", "Button_Exi", "button_Exit", "Button_OK"}) {
            // Send gives the name straight to the screen, so names that belong to no button of the
            // panel can be tried.
            Send(opt, other);
            Step(2);
            EXPECT_FALSE(opt->m_txtbox_done) << other;
        }
        Send(opt, "Button_ExitHTML");
        Step(2);
        EXPECT_TRUE(opt->m_txtbox_done);
        // Reads the node's own flag, because the panel is hidden in this test and Active would
        // give false in both cases.
        EXPECT_EQ(HierarchyUtility::FindGameObject(panel, UIOptionControl::VIEWER)->activeSelf(), tuto);
    }
}

TEST_F(OptionScreen, TheDocumentRowsOpenTheViewerAndWaitForItsExit) {
    Open();
    for (const char* row : {"Button_Service", "Button_Privacy", "Button_Regulation"}) {
        SCOPED_TRACE(row);
        Press(panel, row);
        Step(3);
        EXPECT_TRUE(Active(UIOptionControl::VIEWER));
        // While the viewer is up, the row is not finished and the screen takes no other row.
        EXPECT_NE(opt->GetStateName(), "S_WAIT_EVENT");
        Press(panel, "Button_ExitHTML");
        Step(3);
        EXPECT_FALSE(Active(UIOptionControl::VIEWER));
        EXPECT_EQ(opt->GetStateName(), "S_WAIT_EVENT");
        EXPECT_TRUE(panel->activeSelf()) << "the viewer's exit does not close the screen";
    }
    // The title is kept after the viewer hides, so it still names the document of the last row.
    EXPECT_EQ(TextOf(panel, UIOptionControl::VIEWER_TITLE), TP::Get(TID::st_commercialnotice));
}

TEST_F(OptionScreen, AMissingDocumentShowsAnEmptyViewerWithAnErrorLine) {
    G::set_language(Lang::JP);
    // No file exists under this title. The viewer still opens with one empty piece, so its exit
    // can be used and the caller is not left waiting.
    opt->textbox_start("NoSuchDocument");
    EXPECT_TRUE(HierarchyUtility::FindGameObject(panel, UIOptionControl::VIEWER)->activeSelf());
    EXPECT_EQ(Pieces(), std::vector<std::string>{""});
    ASSERT_FALSE(Errors().empty());
    EXPECT_EQ(Errors().front(), "Document not found: eula/jp_NoSuchDocument");
    Send(opt, "Button_Exit");
    Step(2);
    EXPECT_TRUE(opt->m_txtbox_done);
}

// --- Staff roll and life record.

TEST_F(OptionScreen, TheStaffRollScrollsUntilItEndsItselfOrOKStopsIt) {
    Open();
    Press(panel, "Button_Staff");
    StepTo("S_STAFFROLL");
    EXPECT_TRUE(Active("Image_StaffBG"));
    EXPECT_EQ(SoundManager::m_NextPlayngBGM, SoundManager::BGM_KIND::TUTORIAL);
    engine::Node* roll = HierarchyUtility::FindGameObject(panel, "Image_StaffRoll");
    auto y = [roll] { return engine::RectOf(roll)->anchoredPosition.y; };
    // The resting position is remembered, as the roll must return exactly there after both ways of
    // ending.
    const float home = y();
    Step(11);
    // Eleven frames at 2.8 give 30.8.
    EXPECT_NEAR(y() - home, 11 * 2.8f, 0.01f) << "2.8 a frame, from the frame after the start";
    Press(panel, "Button_OK");
    Step();
    const float stopped = y();
    Step(5);
    EXPECT_FLOAT_EQ(y(), stopped) << "stopped at once";
    // Stopping the movement is not yet the end of the row: more frames pass before the music
    // returns to MAIN, both backgrounds hide and the roll goes home.
    StepTo("S_WAIT_EVENT", 200);
    EXPECT_EQ(SoundManager::m_NextPlayngBGM, SoundManager::BGM_KIND::MAIN);
    EXPECT_FALSE(Active("Image_StaffBG"));
    EXPECT_FALSE(Active("Image_WhiteBG"));
    EXPECT_FLOAT_EQ(y(), home);

    // Left alone, the roll ends itself past 5,000.
    opt->staffroll_start();
    // After 1,785 frames the roll stands at 4,998.0, still inside the limit; frame 1,786 brings it
    // to 5,000.8 and ends the loop. The cap of 2,000 stops a roll that does not move.
    int frames = 0;
    for (; frames < 2000 && y() - home <= 5000.0f; ++frames) Step();
    EXPECT_EQ(frames, 1786);
    for (int i = 0; i < 200 && !opt->m_staffdone; ++i) Step();
    EXPECT_TRUE(opt->m_staffdone);
    EXPECT_FLOAT_EQ(y(), home);
}

TEST_F(OptionScreen, TheLifeRecordShowsTheStatisticsAndCallsBackAFrameAfterItsExit) {
    struct Case {
        int ceremonies, births;
        const char* shown;
    };
    // The shown pair is ceremonies first, then births, so 2 and 5 give "2/5"; with no births it is
    // still written out as "0/0".
    for (const Case c : {Case{0, 0, "0/0"}, Case{2, 5, "2/5"}}) {
        pp.set_num_of_adult_ceremony(c.ceremonies);
        pp.set_num_of_birth(c.births);
        pp.set_num_of_runaway(1);
        pp.set_max_days(12);
        bool done = false;
        opt->show(true);
        // The callback refers to a local of this loop body, so it has to run before the body ends,
        // which the two steps at the end see to.
        opt->hamsterlife_start([&done] { done = true; });
        EXPECT_TRUE(Active("Image_LifeBG"));
        EXPECT_TRUE(Active("Image_TransBG"));
        EXPECT_EQ(TextOf(panel, "Text_BirthNum"), c.shown);
        EXPECT_EQ(TextOf(panel, "Text_ReleaseNum"), "1");
        EXPECT_EQ(TextOf(panel, "Text_LongestDayNum"), "12");
        EXPECT_EQ(TextOf(panel, "Text_Day"), TP::Get(TID::st_staydays));
        Send(opt, "Button_Exit");
        Step(2);
        EXPECT_TRUE(Active("Image_LifeBG")) << "only its own exit closes it";
        Send(opt, "Button_SelectExit");
        Step();
        EXPECT_FALSE(Active("Image_LifeBG"));
        EXPECT_FALSE(done) << "the callback comes one frame later";
        Step();
        EXPECT_TRUE(done);
    }
}

// --- Language.

TEST_F(OptionScreen, EachLanguageButtonChoosesItsLanguageAndFontAfterYes) {
    struct Case {
        const char* button;
        Lang lang;
        FontType font;
        bool fontchange;
    };
    // English is already the current language, yet choosing it closes the screen with the same
    // signal as the others. The font signal is expected only where the font moves from Default to
    // System.
    for (const Case c : {Case{"Button_SelectJapanese", Lang::JP, FontType::Default, false},
                         Case{"Button_SelectEnglish", Lang::ENG, FontType::Default, false},
                         Case{"Button_SelectChinese1", Lang::SC, FontType::System, true},
                         Case{"Button_SelectChinese2", Lang::TC, FontType::System, true},
                         Case{"Button_SelectKorean", Lang::K, FontType::System, true}}) {
        SCOPED_TRACE(c.button);
        // The previous case has changed these globals, so each one starts again from English, the
        // default font and no signals.
        G::set_language(Lang::ENG);
        G::set_fonttype(FontType::Default);
        G::sig_fontchange = false;
        G::sig_destroy = DestroyMode::none;
        calls = 0;
        Open();
        // The limit of 0 keeps Row from waiting for S_WAIT_EVENT, which does not come back while
        // the dialog is open.
        Row("Button_Language", 0);
        Step();
        auto* text = HierarchyUtility::FindComponentInChildren<engine::Text>(HierarchyUtility::FindGameObject(panel, "Button_SelectEnglish"));
        // The dialog opens with the current language marked, before anything is chosen; here that
        // is English in every case.
        EXPECT_EQ(text->color, UIOptionControl::FOCUS_ON);
        Press(panel, c.button);
        Step();
        auto* chosen = HierarchyUtility::FindComponentInChildren<engine::Text>(HierarchyUtility::FindGameObject(panel, c.button));
        EXPECT_EQ(chosen->color, UIOptionControl::FOCUS_ON);
        EXPECT_FALSE(warn->m_panel->activeSelf()) << "a second passes first";
        // The question comes after a delay of about a second, so the loop allows up to 120 frames
        // for it.
        for (int i = 0; i < 120 && !warn->m_panel->activeSelf(); ++i) Step();
        ASSERT_TRUE(warn->m_panel->activeSelf());
        // Marking a button does not yet change the language; it is written only after the yes.
        EXPECT_EQ(G::language(), Lang::ENG);
        Press(warn->m_panel.get(), "Button_YES");
        StepTo("S_WAIT_KICK");
        EXPECT_EQ(G::language(), c.lang);
        EXPECT_EQ(G::fonttype(), c.font);
        EXPECT_EQ(G::sig_fontchange, c.fontchange);
        EXPECT_EQ(G::sig_destroy, DestroyMode::backto_title_only);
        EXPECT_EQ(calls, 1);
    }
}

TEST_F(OptionScreen, NoOrTheCloseButtonLeaveTheLanguageAsItWas) {
    Open();
    Row("Button_Language", 0);
    Step();
    Press(panel, "Button_SelectKorean");
    for (int i = 0; i < 120 && !warn->m_panel->activeSelf(); ++i) Step();
    // No closes the language dialog as well as the question, and the screen waits for a row again.
    Press(warn->m_panel.get(), "Button_NO");
    for (int i = 0; i < 20 && opt->GetStateName() != "S_WAIT_EVENT"; ++i) Step();
    EXPECT_EQ(opt->GetStateName(), "S_WAIT_EVENT");
    EXPECT_FALSE(Active("Image_LanguageSelectBG"));
    // The dialog is opened a second time in the same opening, now left by its own close button,
    // with no question asked.
    Row("Button_Language", 0);
    Step();
    Press(panel, "Button_SelectLangExit");
    for (int i = 0; i < 20 && opt->GetStateName() != "S_WAIT_EVENT"; ++i) Step();
    EXPECT_EQ(opt->GetStateName(), "S_WAIT_EVENT");
    EXPECT_EQ(G::language(), Lang::ENG);
    EXPECT_EQ(G::fonttype(), FontType::Default);
    EXPECT_EQ(G::sig_destroy, DestroyMode::none);
    EXPECT_EQ(calls, 0);
}

// --- Rename.

TEST_F(OptionScreen, RenameAsksBeforeItStoresTheNameAsTyped) {
    Open();
    Row("Button_Rename", 0);
    Step();
    EXPECT_TRUE(Active("Image_RenameBG"));
    EXPECT_EQ(Field()->text(), "Mochi");
    auto* ok = HierarchyUtility::FindGameObject(panel, "Button_NamingOK")->GetComponent<engine::Button>();
    // The text is checked per frame, so the button's state is read one step after each change.
    Field()->SetText("");
    Step();
    EXPECT_FALSE(ok->interactable);
    // Pressed although it is disabled: the press must have no effect, so the question stays
    // hidden.
    Press(panel, "Button_NamingOK");
    Step(2);
    EXPECT_FALSE(Active("Image_CheckWindow")) << "an empty name cannot be confirmed";
    Field()->SetText("P");
    Step();
    EXPECT_TRUE(ok->interactable);

    Field()->SetText("Kinako");
    Step();
    Press(panel, "Button_NamingOK");
    Step(2);
    EXPECT_TRUE(Active("Image_CheckWindow"));
    EXPECT_EQ(TextOf(panel, "Text_Name"), "Kinako");
    Press(panel, "Button_NO");
    Step(2);
    EXPECT_FALSE(Active("Image_CheckWindow"));
    EXPECT_TRUE(Active("Image_RenameBG")) << "the dialog stays";
    // Saying no throws away "Kinako" and puts the stored name back into the field.
    EXPECT_EQ(Field()->text(), "Mochi");

    // The spaces at both ends are part of the test: the name has to be stored untrimmed.
    Field()->SetText(" Pip ");
    Step();
    Press(panel, "Button_NamingOK");
    Step(2);
    EXPECT_TRUE(Active("Image_CheckWindow")) << "asked again";
    // Taken just before the yes, so only the save made by storing the name is counted.
    const int saves = PlayerPrefsUtil::saveCount();
    Press(panel, "Button_YES");
    Step();
    EXPECT_EQ(pp.name(), " Pip ");
    EXPECT_EQ(PlayerPrefsUtil::saveCount(), saves + 1) << "saved at once";
    StepTo("S_WAIT_KICK");
    EXPECT_EQ(G::sig_destroy, DestroyMode::backto_title_only);
    EXPECT_FALSE(Active("Image_RenameBG"));
    EXPECT_EQ(calls, 1);
}

TEST_F(OptionScreen, RenameCancelHandsTheTextToTheConsoleAndChangesNothing) {
    Open();
    Row("Button_Rename", 0);
    Step();
    // Cancel passes whatever was typed to DebugCommand and empties the field; the stored name is
    // not touched.
    Field()->SetText("/cmd");
    Step();
    Press(panel, "Button_NamingCancel");
    for (int i = 0; i < 20 && opt->GetStateName() != "S_WAIT_EVENT"; ++i) Step();
    EXPECT_EQ(DebugCommand::s_issued, std::vector<std::string>{"/cmd"});
    EXPECT_EQ(Field()->text(), "");
    EXPECT_FALSE(Active("Image_RenameBG"));
    EXPECT_EQ(pp.name(), "Mochi");
    EXPECT_EQ(G::sig_destroy, DestroyMode::none);
}

// --- The AR overlay.

class AROverlay : public UIWindowTestWorld {};

// The overlay shows its parts only when asked: show_pre and show_txt switch their nodes without a
// kick, and the state stays S_WAIT_KICK throughout.
TEST_F(AROverlay, IsBuiltFromItsTemplateWithItsNodesHiddenAndRestsWaiting) {
    AddTemplate(UIARControl::TEMPLATE_NAME);
    auto* ar = Create<UIARControl>("UIARControl");
    for (int i = 0; i < 20 && ar->GetStateName() != "S_WAIT_KICK"; ++i) Step();
    EXPECT_EQ(ar->GetStateName(), "S_WAIT_KICK");
    EXPECT_EQ(UIUtil::GetARControl(), ar);
    // The three handles are checked first, because the lines below use them without a test.
    ASSERT_TRUE(ar->m_preobj && ar->m_touchtxt && ar->m_exitobj);
    EXPECT_FALSE(ar->m_preobj->activeSelf());
    EXPECT_FALSE(ar->m_touchtxt->activeSelf());
    EXPECT_FALSE(ar->m_exitobj->activeSelf());
    EXPECT_EQ(ar->m_exitobj->GetComponent<UIButtonEvent>()->m_se, SoundManager::SE_KIND::NONE);
    ar->show_pre(true);
    ar->show_txt(true);
    EXPECT_TRUE(ar->m_preobj->activeSelf());
    EXPECT_TRUE(ar->m_touchtxt->activeSelf());
    // Thirty more frames with both nodes shown must not move the overlay out of its resting state.
    Step(30);
    EXPECT_EQ(ar->GetStateName(), "S_WAIT_KICK");
}
