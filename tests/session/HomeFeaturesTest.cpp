// The home feature branches of the main flow: what each sets up while its screen is open, what it
// undoes, and the return home (with the return check after the branches that leave home).
#include <array>
#include <climits>
#include <string>
#include <vector>

#include "behaviour/AnimalFrendshipControl.h"
#include "behaviour/FureaiEnterTouchControl.h"
#include "engine/Renderer.h"
#include "engine/ui/Button.h"
#include "family/UICafeControl.h"
#include "framework/SoundManager.h"
#include "framework/UIButtonEvent.h"
#include "framework/UILevelWinControl.h"
#include "model/GP.h"
#include "model/GameTime.h"
#include "model/LogicCalcControl.h"
#include "model/LogicManpukuParamControl.h"
#include "model/LogicUtil.h"
#include "model/Mission.h"
#include "model/PP.h"
#include "model/PlayerPrefsUtil.h"
#include "model/SettingsSaves.h"
#include "screens/UIAlbumControl.h"
#include "screens/UIChildDaysWinControl.h"
#include "screens/UIFriendlistControl.h"
#include "screens/UIMissionControl.h"
#include "screens/UIOptionControl.h"
#include "screens/UIReportControl.h"
#include "screens/UISpecialControl.h"
#include "screens/UISubcageControl.h"
#include "screens/UITimeLeftControl.h"
#include "services/AdBannerUtil.h"
#include "session/TipsControl.h"
#include "session/UIHomeUpdateControl.h"
#include "session/UIUpdateShowControl.h"
#include "shop/UIFoodControl.h"
#include "shop/UIShopControl.h"
#include "stage/Camera2Control.h"
#include "stage/SSControl.h"
#include "tests/session/HomeBranchWorld.h"
#include "util/HierarchyUtility.h"

namespace {

using BGM = SoundManager::BGM_KIND;

// The track last asked for (it may still be fading in).
BGM Music() { return SoundManager::m_NextPlayngBGM != BGM::NONE ? SoundManager::m_NextPlayngBGM : SoundManager::m_nowPlayngBGM; }

// Counts the list entries of one kind. The callers compare counts, either with an earlier one or
// after clearing the list, since the save may bring entries of its own.
int Records(GAD::ITID id) {
    int n = 0;
    for (int i = 0; i < G::mission().Size(); ++i)
        if (G::mission().m_itemlist[static_cast<size_t>(i)].mission_item == id) ++n;
    return n;
}

// The shared helpers for every feature test below. They advance time through Run() or RunTo(),
// never a bare step, so the states they pass are recorded in `visited` and can be asked for
// afterwards.
class HomeFeatures : public HomeBranchWorld {
protected:
    UISpecialControl* Menu() const { return Flow()->m_uispecialsm(); }
    // Opens the special menu from home and lets its bar slide in.
    void OpenMenu() {
        // The flow reaching its state is not enough, because the menu's bar is still moving then
        // and a press could come too early. A failed ASSERT here ends this helper only, not the
        // test that called it.
        Press("Button_Special");
        ASSERT_TRUE(RunTo("S_SHOW_SPECIAL", 30)) << State();
        ASSERT_TRUE(MenuWaits());
    }
    // The bar has slid in and waits for a press.
    bool MenuWaits() {
        // Gives the bar at most 30 frames. The final test asks for the finished animation as well
        // as the state, so running out of frames yields false rather than an early press.
        for (int i = 0; i < 30 && Menu()->GetStateName() != "S_WAIT_EVENT"; ++i) Run(1);
        return Menu()->GetStateName() == "S_WAIT_EVENT" && Menu()->isanimend;
    }
    // Presses the bar's button of that name; a name the bar has no button of arrives as a press
    // event, as the relay would send it.
    void PressOnMenu(const std::string& name) {
        // A real button goes through its relay, the way a touch would. The lookup may find no
        // node, or a node without a relay, and both cases fall through to the direct event.
        engine::Node* b = HierarchyUtility::FindGameObject(Menu()->m_panel.get(), name);
        UIButtonEvent* relay = b ? b->GetComponent<UIButtonEvent>() : nullptr;
        if (relay) relay->PushDown();
        else PressOn("UISpecialControl", name.c_str());
    }
    // Back home as Home() waits, the player closing the away-time report once it waits for its button.
    ::testing::AssertionResult HomeClosingTheReport() {
        // The report is pressed once for each time it starts waiting. On the first waiting frame
        // `pressed` is false, so the button is sent; on the next it is true and nothing is sent;
        // once the report leaves the state it becomes false again, ready for another report.
        StateManager* report = MainEventMachine::GetStateManager(UIReportControl::ClassName);
        bool pressed = false;
        for (int i = 0; i < 900 && !(State() == "S_GAMEPLAY" && Flow()->m_ai_ok()); ++i) {
            const bool waits = report && report->GetStateName() == "S_WAIT_EVENT";
            if (waits && !pressed) PressOn(UIReportControl::ClassName, UIReportControl::BUTTON_CLOSE);
            pressed = waits;
            Run(1);
        }
        // A limit of one turns Home() into a final check: it succeeds at once when the loop above
        // ended at home, and otherwise supplies the failure text with the flow's transitions.
        return Home(1);
    }
    // The openings of the album among its recent transitions (its creation and one opening fit
    // in the record).
    static int AlbumOpenings(const UIAlbumControl* album) {
        // Only the step out of the waiting state counts, so a screen that was created but never
        // opened gives 0.
        int n = 0;
        for (const Transition& t : album->m_transitions.Recent())
            if (std::string(t.from) == "S_WAIT_KICK" && std::string(t.to) == "S_RESET_FLAGS") ++n;
        return n;
    }
};

// --- Food screen and shop.

struct ShopCase {
    // One row for each of the two buttons. `screen` is the class name expected on top of the
    // window stack, and `other` the one that must stay shut although both screens exist.
    const char* button;
    PlayUIMode mode;
    TipsControl::MODE tips;
    const char* screen;
    const char* other;
};

class FoodAndShop : public HomeFeatures, public ::testing::WithParamInterface<ShopCase> {
protected:
    // Whether the screen of that class shows its panel.
    bool PanelOn(const char* className) const {
        // Every name other than the food screen's asks the shop. The panel is fetched on each call
        // and may be null, which Shown() takes as not visible.
        if (std::string(className) == "UIFoodControl") return Shown(Flow()->m_uifoodsm()->m_panel.get());
        return Shown(Flow()->m_uishopsm()->m_panel.get());
    }
    static bool Shown(engine::Node* panel) { return panel && panel->activeInHierarchy(); }
};

TEST_P(FoodAndShop, OpensItsOwnScreenAndUndoesItsPreparations) {
    const ShopCase c = GetParam();
    ASSERT_TRUE(Loop()) << State();
    ASSERT_TRUE(Flow()->m_uifoodsm() && Flow()->m_uishopsm());
    // Copied, not referenced, so that the list before the press can be compared with the one after
    // the screen has closed.
    const std::vector<std::string> stack = G::current_ui_list();
    Press(c.button);
    ASSERT_TRUE(RunTo(c.mode == PlayUIMode::Food ? "S_SHOW_UIFOOD" : "S_SHOW_UISHOP", 30)) << State();
    Run(3);
    EXPECT_FALSE(PanelOn(c.other)) << "the other screen stays shut";
    EXPECT_EQ(G::play_ui_mode, c.mode);
    EXPECT_FALSE(G::msg_onoff());
    EXPECT_FALSE(AdBannerUtil::m_banner_wanted);
    EXPECT_EQ(TipsControl::V->m_mode, c.tips);
    EXPECT_FALSE(G::touch_control_onoff);
    EXPECT_FALSE(G::b_ai_ok) << "the player has left home";
    EXPECT_EQ(Music(), BGM::SHOP);
    ASSERT_FALSE(G::current_ui_list().empty());
    EXPECT_EQ(G::current_ui_list().back(), c.screen);

    // The state is entered before the panel is visible, so the panel gets up to 60 frames of its
    // own.
    for (int i = 0; i < 60 && !PanelOn(c.screen); ++i) Run(1);
    EXPECT_TRUE(PanelOn(c.screen)) << "the screen opened";
    // The screen takes its exit once its list has come in.
    const std::string open = State();
    // A press sent before the list has come in has no effect, so the exit is repeated at frames 0,
    // 10, 20 and so on until the flow leaves the state. Pressing once would make the test depend
    // on how long the loading takes.
    for (int i = 0; i < 120 && State() == open; ++i) {
        if (i % 10 == 0) {
            if (c.mode == PlayUIMode::Food) UIUtil::PushEvent_BUTTON(Flow()->m_uifoodsm(), "Button_Exit", std::nullopt);
            else UIUtil::PushEvent_BUTTON(Flow()->m_uishopsm(), "Button_Exit", std::nullopt);
        }
        Run(1);
    }
    // The music and the window stack are checked here, before Home() runs on, because they have to
    // be restored by the time the flow heads back, not at some later frame of the loop.
    ASSERT_TRUE(RunTo("S_BACKTO_UIHOME", 120)) << State();
    EXPECT_EQ(Music(), BGM::MAIN) << "the main music plays before home";
    EXPECT_EQ(G::current_ui_list(), stack);
    ASSERT_TRUE(Home()) << State();
    // The rest of the preparations are undone by the time home is idle: the mode, the touch
    // control and the wish for a banner are back as they were.
    EXPECT_EQ(G::play_ui_mode, PlayUIMode::Home);
    EXPECT_TRUE(G::touch_control_onoff);
    EXPECT_TRUE(AdBannerUtil::m_banner_wanted);
}

INSTANTIATE_TEST_SUITE_P(Buttons, FoodAndShop,
                         ::testing::Values(ShopCase{"Button_Eat", PlayUIMode::Food, TipsControl::MODE::food, "UIFoodControl", "UIShopControl"},
                                           ShopCase{"Button_Shop", PlayUIMode::Shop, TipsControl::MODE::shop, "UIShopControl", "UIFoodControl"}));

// --- The return check after the branches that leave home.

class LeavingHome : public HomeFeatures, public ::testing::WithParamInterface<const char*> {};

// Each of these branches clears G::b_ai_ok, and that is what makes the next loop go through
// S_NEED_AI_PLAY and S_CALL_AIPLAY before it becomes idle. The flag is true again once home is
// reached.
TEST_P(LeavingHome, TheNextLoopAsksTheLifeCycleAndRunsTheAwayTimeCalculation) {
    ASSERT_TRUE(Loop()) << State();
    Press(GetParam());
    // The shops and the special menu wait for their exit button.
    for (int i = 0; i < 120 && State() != "S_BACKTO_UIHOME"; ++i) {
        if (i % 10 == 9 && State() == "S_SHOW_UIFOOD") UIUtil::PushEvent_BUTTON(Flow()->m_uifoodsm(), "Button_Exit", std::nullopt);
        if (i % 10 == 9 && State() == "S_SHOW_UISHOP") UIUtil::PushEvent_BUTTON(Flow()->m_uishopsm(), "Button_Exit", std::nullopt);
        if (i % 10 == 9 && State() == "S_SHOW_SPECIAL") PressOnMenu("Button_Exit");
        Run(1);
    }
    ASSERT_EQ(State(), "S_BACKTO_UIHOME");
    EXPECT_FALSE(G::b_ai_ok);
    // The record is emptied so that it holds only what follows the return from the branch.
    visited.clear();
    ASSERT_TRUE(RunTo("S_NEED_AI_PLAY", 60)) << State();
    ASSERT_TRUE(RunTo("S_CALL_AIPLAY", 10)) << State();
    // Checked inside the state, since the pause lasts only as long as the calculation does.
    EXPECT_FALSE(LogicManpukuParamControl::V->m_calc_enable) << "the satiety clock is paused";
    ASSERT_TRUE(Home()) << State();
    EXPECT_TRUE(G::b_ai_ok);
}

INSTANTIATE_TEST_SUITE_P(Branches, LeavingHome, ::testing::Values("Button_Eat", "Button_Shop", "Button_Special", "Button_Touch"));

// --- Special menu.

class SpecialMenu : public HomeFeatures {
protected:
    // Opens the menu, which closes with the name.
    void OpenAndClose(const std::string& name) {
        // Leaves the flow in S_CLOSE_UISPECIAL, one step before it branches on the name, so that
        // callers can follow the branch from its first state. The touch control has to be checked
        // before MenuWaits(), while the bar is still moving.
        Press("Button_Special");
        ASSERT_TRUE(RunTo("S_SHOW_SPECIAL", 30)) << State();
        Run(2);
        EXPECT_TRUE(AdBannerUtil::m_banner_wanted) << "the menu itself leaves the banner on";
        EXPECT_FALSE(G::touch_control_onoff) << "off while the bar slides in";
        ASSERT_EQ(G::current_ui_list().back(), "UISpecialControl");
        ASSERT_TRUE(MenuWaits()) << "the bar slid in";
        Run(5);
        EXPECT_EQ(State(), "S_SHOW_SPECIAL") << "the menu waits for a press";
        PressOnMenu(name);
        ASSERT_TRUE(RunTo("S_CLOSE_UISPECIAL", 30)) << State();
        // The menu hands over nothing but the name of the button; the flow chooses the branch from
        // this field.
        EXPECT_EQ(Flow()->m_special_input, name);
    }
    // Adds up the openings of all four screens and the photographs. No term can be negative, so a
    // sum of 0 proves that none of them was started.
    int Kicks() const {
        return AlbumOpenings(Flow()->m_uialbumsm()) + Flow()->m_uicafesm()->m_kick_count +
               FriendlistOpenings(Flow()->m_uifriendlistsm()) + SubcageOpenings(Flow()->m_uisubcagesm()) +
               SSControl::V->m_shot_count;
    }
    // Runs until the album takes presses, closing a tip it shows first.
    void UntilAlbumWaits() {
        // The tip is looked for on every fifth frame only, which leaves the message window a few
        // frames to react before it is pressed again. Nothing is asserted here: after 300 frames
        // the helper simply returns, and the caller has to check the state.
        UIAlbumControl* album = Flow()->m_uialbumsm();
        for (int i = 0; i < 300 && album->GetStateName() != "S_WAIT_EVENT"; ++i) {
            const auto& stack = G::current_ui_list();
            if (i % 5 == 4 && !stack.empty() && stack.back() == "UIMsgwinControl")
                PressOn("UIMsgwinControl", "Button_WindowClose");
            Run(1);
        }
    }
    // The openings of the sub-cage screen among its recent transitions (its creation and one
    // opening fit in the record).
    static int SubcageOpenings(const UISubcageControl* subcage) {
        // Leaving S_WAIT_KICK for S_SETUPITEMS is the mark of an opening, as the album's is
        // S_RESET_FLAGS.
        int n = 0;
        for (const Transition& t : subcage->m_transitions.Recent())
            if (std::string(t.from) == "S_WAIT_KICK" && std::string(t.to) == "S_SETUPITEMS") ++n;
        return n;
    }
    // The openings of the friend list among its recent transitions.
    static int FriendlistOpenings(const UIFriendlistControl* list) {
        int n = 0;
        for (const Transition& t : list->m_transitions.Recent())
            if (std::string(t.from) == "S_WAIT_KICK" && std::string(t.to) == "S_SET_BG") ++n;
        return n;
    }
    // Closes the open friend list as a player does: a tip it shows first is closed, then
    // "Button_Exit" once the list takes presses.
    void CloseFriendlist() {
        // The exit is sent only after the list is known to wait for a press, so a single press is
        // enough here, unlike in the shop tests.
        UIFriendlistControl* list = Flow()->m_uifriendlistsm();
        for (int i = 0; i < 300 && list->GetStateName() != "S_WAIT_EVENT"; ++i) {
            const auto& stack = G::current_ui_list();
            if (i % 5 == 4 && !stack.empty() && stack.back() == "UIMsgwinControl") PressOn("UIMsgwinControl", "Button_WindowClose");
            Run(1);
        }
        ASSERT_EQ(list->GetStateName(), "S_WAIT_EVENT");
        PressOn("UIFriendlistControl", "Button_Exit");
    }
    // Closes the open sub-cage screen as a player does: a tip it shows first is closed, then
    // "Button_Exit" once the list takes presses.
    void CloseSubcage() {
        // The caller sets any destroy signal before this call, because the flow reads it once the
        // screen has closed.
        UISubcageControl* subcage = Flow()->m_uisubcagesm();
        for (int i = 0; i < 300 && subcage->GetStateName() != "S_WAIT_EVENT"; ++i) {
            const auto& stack = G::current_ui_list();
            if (i % 5 == 4 && !stack.empty() && stack.back() == "UIMsgwinControl") PressOn("UIMsgwinControl", "Button_WindowClose");
            Run(1);
        }
        ASSERT_EQ(subcage->GetStateName(), "S_WAIT_EVENT");
        PressOn("UISubcageControl", "Button_Exit");
    }
};

// All three names run in one world, so the zero sum of openings holds across the visits and not
// just for the last. The record is emptied each time, or the state passed for Button_AR would
// still be found in the two later rounds.
TEST_F(SpecialMenu, ARAndUnknownNamesReturnHomeOpeningNothing) {
    ASSERT_TRUE(Loop()) << State();
    for (const char* name : {"Button_AR", "Button_Exit", "Button_Other"}) {
        SCOPED_TRACE(name);
        visited.clear();
        OpenAndClose(name);
        ASSERT_TRUE(Home()) << State();
        EXPECT_EQ(Kicks(), 0);
        EXPECT_EQ(Visited("S_AR_OMMIT"), std::string(name) == "Button_AR");
    }
}

TEST_F(SpecialMenu, AlbumPlaysItsMusicWithoutTheBanner) {
    ASSERT_TRUE(Loop()) << State();
    // This world has no stage and so no hamster to hide. A node with a renderer takes its place,
    // and the check below makes sure that it counts as visible before the album opens.
    engine::Node* hamster = engine::Node::Create("stage_hamster");
    hamster->AddComponent<engine::MeshRenderer>();
    G::main_animal = engine::Ref<engine::Node>(hamster);
    ASSERT_TRUE(G::main_animal_renders_onoff());
    UIAlbumControl* album = Flow()->m_uialbumsm();
    OpenAndClose("Button_Album");
    ASSERT_TRUE(RunTo("S_SHOW_ALBUM", 10)) << State();
    Run(2);
    EXPECT_EQ(AlbumOpenings(album), 1);
    EXPECT_FALSE(AdBannerUtil::m_banner_wanted);
    EXPECT_EQ(TipsControl::V->m_mode, TipsControl::MODE::album);
    EXPECT_EQ(Music(), BGM::ALBUM);
    EXPECT_EQ(G::play_ui_mode, PlayUIMode::Album);
    EXPECT_EQ(G::current_ui_list().back(), "UIAlbumControl");
    // The events play copies of the hamsters: the stage's own are hidden while the album is open.
    UntilAlbumWaits();
    // The hiding is looked at only now, when the album waits for a press and its opening steps are
    // behind it.
    ASSERT_EQ(album->GetStateName(), "S_WAIT_EVENT");
    EXPECT_FALSE(G::main_animal_renders_onoff());
    PressOn(UIAlbumControl::ClassName, UIAlbumControl::BUTTON_EXIT);
    ASSERT_TRUE(RunTo("S_BACKTO_UIHOME", 120)) << State();
    EXPECT_EQ(Music(), BGM::MAIN);
    // The renderers are back already at S_BACKTO_UIHOME, before the home loop is entered.
    EXPECT_TRUE(G::main_animal_renders_onoff());
}

TEST_F(SpecialMenu, MatchingOpensTheCafeVisit) {
    ASSERT_TRUE(Loop()) << State();
    UICafeControl* cafe = Flow()->m_uicafesm();
    // Preset to a different mode, so that CAFE_MODE below can only have come from the flow. The
    // hold keeps the visit from running on while its start is examined.
    cafe->m_mode = UICafeControl::MODE::SHOW_CODE;
    cafe->m_hold = true;
    OpenAndClose("Button_Matching");
    ASSERT_TRUE(RunTo("S_SHOW_CAFE", 10)) << State();
    Run(2);
    EXPECT_EQ(cafe->m_kick_count, 1);
    EXPECT_EQ(cafe->m_mode, UICafeControl::MODE::CAFE_MODE);
    EXPECT_EQ(TipsControl::V->m_mode, TipsControl::MODE::cafe);
    EXPECT_FALSE(AdBannerUtil::m_banner_wanted);
    // Without the release the visit would stay held and HomeFromCafe() would use up its frames.
    cafe->m_hold = false;
    ASSERT_TRUE(HomeFromCafe()) << State();
}

TEST_F(SpecialMenu, FriendListOpensCoveredOnTheHamsterCameraAndUncovers) {
    ASSERT_TRUE(Loop()) << State();
    UIFriendlistControl* list = Flow()->m_uifriendlistsm();
    // The list's mode and the camera are both set to something other than expected, so the later
    // checks prove that the flow changes them itself.
    list->m_mode = UIFriendlistControl::MODE::SELECT_SPOUSE;
    Camera2Control::V->m_mode = Camera2Control::MODE::FREECAM;
    OpenAndClose("Button_Friend");
    // Stopping at the fade shows the order: the screen has to be fully covered before the list
    // opens, or the player would see the switch of camera.
    ASSERT_TRUE(RunTo("S_FADEOUT3", 10)) << State();
    EXPECT_EQ(FriendlistOpenings(list), 0) << "the cover comes first";
    ASSERT_TRUE(RunTo("S_SHOW_FRIENDLIST", 60)) << State();
    Run(2);
    EXPECT_TRUE(Covered());
    EXPECT_EQ(FriendlistOpenings(list), 1);
    EXPECT_EQ(list->m_mode, UIFriendlistControl::MODE::VIEW_AND_ADD);
    EXPECT_EQ(TipsControl::V->m_mode, TipsControl::MODE::friend_);
    EXPECT_EQ(Camera2Control::V->m_mode, Camera2Control::MODE::HAMCAM);
    EXPECT_FALSE(AdBannerUtil::m_banner_wanted);
    // Held open by pressing nothing: the flow waits with it, until its exit button.
    Run(40);
    EXPECT_EQ(State(), "S_SHOW_FRIENDLIST");
    CloseFriendlist();
    ASSERT_TRUE(RunTo("S_BACKTO_UIHOME", 60)) << State();
    // The cover is gone before the flow returns home. The sub-cage branch differs here, as it
    // leaves its cover in place.
    EXPECT_EQ(Fade::Alpha(), 0.0f);
}

// With a destroy signal set, the flow must not fade in: it goes from S_BACKTO_UIHOME straight to
// S_FADEOUT on the next frame, still covered, so the stage is never shown in between.
TEST_F(SpecialMenu, SubcagesStayCoveredAndTheirDestroySignalTearsTheStageDown) {
    ASSERT_TRUE(Loop()) << State();
    UISubcageControl* subcage = Flow()->m_uisubcagesm();
    OpenAndClose("Button_Subcage");
    ASSERT_TRUE(RunTo("S_SHOW_SUBCAGE", 60)) << State();
    Run(2);
    EXPECT_TRUE(Covered()) << "the screen opens under the flow's cover";
    EXPECT_EQ(SubcageOpenings(subcage), 1);
    EXPECT_FALSE(AdBannerUtil::m_banner_wanted);
    // Held open by pressing nothing: the flow waits with it.
    Run(40);
    EXPECT_EQ(State(), "S_SHOW_SUBCAGE");
    // A kept hamster moved into the main cage.
    G::sig_destroy = DestroyMode::destroy_hamobj;
    CloseSubcage();
    ASSERT_TRUE(RunTo("S_BACKTO_UIHOME", 60)) << State();
    EXPECT_FALSE(Visited("S_FADEIN1")) << "the flow does not uncover";
    Step();
    EXPECT_EQ(State(), "S_FADEOUT");
}

// The counterpart of the test before: no signal is set, so the flow goes home and the cover has to
// be taken away there.
TEST_F(SpecialMenu, SubcagesTakeTheCoverAwayWhenTheyCloseWithNothingToTearDown) {
    ASSERT_TRUE(Loop()) << State();
    OpenAndClose("Button_Subcage");
    ASSERT_TRUE(RunTo("S_SHOW_SUBCAGE", 60)) << State();
    EXPECT_TRUE(Covered());
    CloseSubcage();
    ASSERT_TRUE(Home()) << State();
    // Home() can be satisfied while the cover is still fading, so some more frames pass before the
    // alpha is compared with exactly 0.
    Run(15);  // past the cover's fade
    EXPECT_EQ(Fade::Alpha(), 0.0f) << "home is seen again";
    EXPECT_EQ(SubcageOpenings(Flow()->m_uisubcagesm()), 1);
}

TEST_F(SpecialMenu, CameraTakesAPhotograph) {
    ASSERT_TRUE(Loop()) << State();
    OpenAndClose("Button_Camera");
    ASSERT_TRUE(Home()) << State();
    EXPECT_EQ(SSControl::V->m_shot_count, 1);
    // These are the states of the menu's own camera branch; the home button reaches a photograph
    // through others, such as S_SHOWTIPS and S_SCREENSHOT1.
    for (const char* s : {"S_CAMERA1", "S_ADBANNER_OFF2", "S_SHOWTIPS1", "S_SCREENSHOT2", "S_REGISTOR_MISSION1"})
        EXPECT_TRUE(Visited(s)) << s;
}

// --- Options and the update notice.

TEST_F(HomeFeatures, OptionsOpenUnderTheCoverAsFromHome) {
    ASSERT_TRUE(Loop()) << State();
    UIOptionControl* options = Flow()->m_uioptionsm();
    // Preset to true, the opposite of what opening from home must give, so the check below cannot
    // pass on a leftover value.
    options->m_fromTitleOrHome = true;
    Press("Button_Option");
    ASSERT_TRUE(RunTo("S_SHOWOPT2", 60)) << State();
    EXPECT_TRUE(Covered());
    EXPECT_FALSE(AdBannerUtil::m_banner_wanted);
    EXPECT_EQ(TipsControl::V->m_mode, TipsControl::MODE::option);
    EXPECT_EQ(G::play_ui_mode, PlayUIMode::Option);
    EXPECT_FALSE(options->m_fromTitleOrHome);
    EXPECT_EQ(G::current_ui_list().back(), "UIOptionControl");
    // The areas are looked at only once the options wait for a press, because the screen sets up
    // its panel in the frames before that.
    for (int i = 0; i < 60 && options->GetStateName() != "S_WAIT_EVENT"; ++i) Run(1);
    ASSERT_EQ(options->GetStateName(), "S_WAIT_EVENT");
    for (const std::string& area : UIOptionControl::HomeOnlyAreas()) {
        engine::Node* n = HierarchyUtility::FindGameObject(options->m_panel.get(), area);
        ASSERT_NE(n, nullptr) << area;
        EXPECT_TRUE(n->activeSelf()) << area;
    }
    UIUtil::PushEvent_BUTTON(options, "Button_Exit", std::nullopt);
    ASSERT_TRUE(RunTo("S_BACKTO_UIHOME", 120)) << State();
    EXPECT_FALSE(options->m_panel->activeSelf());
}

// Looks past the closing itself: the cover has to go and the home loop has to take presses again,
// which the press of the food button proves.
TEST_F(HomeFeatures, OptionsTakeTheCoverAwayWhenTheyClose) {
    ASSERT_TRUE(Loop()) << State();
    Press("Button_Option");
    ASSERT_TRUE(RunTo("S_SHOWOPT2", 60)) << State();
    EXPECT_TRUE(Covered());
    UIOptionControl* options = Flow()->m_uioptionsm();
    for (int i = 0; i < 60 && options->GetStateName() != "S_WAIT_EVENT"; ++i) Run(1);
    UIUtil::PushEvent_BUTTON(options, "Button_Exit", std::nullopt);
    ASSERT_TRUE(Home()) << State();
    Run(15);  // past the cover's fade
    EXPECT_EQ(Fade::Alpha(), 0.0f) << "home is seen again";
    // And home answers.
    Press("Button_Eat");
    EXPECT_TRUE(RunTo("S_SHOW_UIFOOD", 30)) << State();
}

TEST_F(HomeFeatures, AfterTheUpdateNoticeTheAwayTimeCalculationRunsWithNoTimePassed) {
    ASSERT_TRUE(Loop()) << State();
    // Cleared first, so that a Show found later is certain to be the one the flow asks for after
    // the notice has closed.
    UIHomeUpdateControl::V->m_reqmode = UIHomeUpdateControl::mode::none;
    Press("Button_ShowUpdate");
    ASSERT_TRUE(RunTo("S_UPDATE_SHOW1", 10)) << State();
    EXPECT_FALSE(AdBannerUtil::m_banner_wanted);
    Run(30);
    EXPECT_EQ(State(), "S_UPDATE_SHOW1") << "the notice is open";
    EXPECT_NE(UIHomeUpdateControl::V->m_reqmode, UIHomeUpdateControl::mode::Show) << "not before it closes";
    // The request and the flag stay readable: their takers wait.
    UIHomeUpdateControl::V->SetEnabled(false);
    LogicCalcControl::V->SetEnabled(false);
    ASSERT_TRUE(CloseUpdateNotice("S_UPDATE_SHOW1")) << State();
    ASSERT_TRUE(RunTo("S_CALL_AIPLAY", 5)) << State();
    EXPECT_EQ(UIHomeUpdateControl::V->m_reqmode, UIHomeUpdateControl::mode::Show);
    EXPECT_TRUE(LogicCalcControl::V->m_force_ai);
    EXPECT_FALSE(LogicManpukuParamControl::V->m_calc_enable);
    // Both are switched on again before going home, so that the calculation can take its flag;
    // finding the flag false at the end shows that it was consumed.
    UIHomeUpdateControl::V->SetEnabled(true);
    LogicCalcControl::V->SetEnabled(true);
    ASSERT_TRUE(Home()) << State();
    EXPECT_FALSE(LogicCalcControl::V->m_force_ai) << "the full sequence ran once";
}

// --- Guided cafe visit.

struct CafeHookCase {
    // The status has three values: nothing while the tutorial is not running, false while it runs,
    // and true once it is done. Only false lets the hook act.
    const char* what;
    std::optional<bool> cafeStatus;
    bool homeKeysHeld;
    TutoAdvMode mode;
    int counterBefore;
    bool pressed;
    int counterAfter;
};

class GuidedCafeHook : public HomeFeatures, public ::testing::WithParamInterface<CafeHookCase> {};

// Calls the hook directly instead of running the loop, so one call gives one countdown step. The
// pending input is emptied first, which means that a name found afterwards was put there by the
// hook.
TEST_P(GuidedCafeHook, PressesTheSpecialMenuWhenItsCounterIsOut) {
    const CafeHookCase c = GetParam();
    ASSERT_TRUE(Loop()) << State();
    G::set_tutoadv_cafe_status(c.cafeStatus);
    G::tutoadv_disable_home_key = c.homeKeysHeld;
    G::tutoadv_mode = c.mode;
    G::tutoadv_counter = c.counterBefore;
    Flow()->m_input_key_val.reset();
    Flow()->tutoadv_input_control_gameplay();
    EXPECT_EQ(Flow()->m_input_key_val, c.pressed ? std::optional<std::string>("Button_Special") : std::nullopt) << c.what;
    EXPECT_EQ(G::tutoadv_counter, c.counterAfter) << c.what;
    // The fixture's teardown resets the mode, counter and key flag but not this status, so each
    // test that sets it also clears it.
    G::set_tutoadv_cafe_status(std::nullopt);
}

// The first row presses and reloads the counter from 0 to 15; the second goes from 3 to 2 without
// a press. The last four each change one condition of the first row, and then both the input and
// the counter stay untouched.
INSTANTIATE_TEST_SUITE_P(
    Conditions, GuidedCafeHook,
    ::testing::Values(CafeHookCase{"counter out", false, true, TutoAdvMode::GO_CAFE_FROM_HOME, 0, true, 15},
                      CafeHookCase{"counting down", false, true, TutoAdvMode::GO_CAFE_FROM_HOME, 3, false, 2},
                      CafeHookCase{"tutorial not running", std::nullopt, true, TutoAdvMode::GO_CAFE_FROM_HOME, 0, false, 0},
                      CafeHookCase{"tutorial done", true, true, TutoAdvMode::GO_CAFE_FROM_HOME, 0, false, 0},
                      CafeHookCase{"home keys free", false, false, TutoAdvMode::GO_CAFE_FROM_HOME, 0, false, 0},
                      CafeHookCase{"another step", false, true, TutoAdvMode::GO_FRIEND_LIST, 0, false, 0}));

TEST_F(HomeFeatures, TheGuidedCafeHookRunsOnTheFirstCallOfTheLoopOnly) {
    ASSERT_TRUE(Loop()) << State();
    G::set_tutoadv_cafe_status(false);
    G::tutoadv_disable_home_key = true;
    G::tutoadv_mode = TutoAdvMode::GO_CAFE_FROM_HOME;
    G::tutoadv_counter = 0;
    // The conditions are all met with the counter at 0, so a hook that ran on every frame would
    // press within these five. Staying put shows that it runs only when the loop is entered.
    Run(5);
    EXPECT_FALSE(Visited("S_SPECIAL")) << "the loop was entered before";
    EXPECT_EQ(G::tutoadv_counter, 0);
    // The special menu closes itself on the cafe when the counter runs out.
    Flow()->m_input_key_val = "Button_WindowClose";
    UIMainControl::ForceUpdate();
    ASSERT_TRUE(RunTo("S_SPECIAL", 60)) << State();
    // The reloaded counter now drives the special menu: its bar counts down from 15 and then
    // closes with Button_Matching.
    EXPECT_EQ(G::tutoadv_counter, 15);
    ASSERT_TRUE(RunTo("S_SHOW_SPECIAL", 10)) << State();
    // The player's press is ignored while the bar counts down.
    ASSERT_TRUE(MenuWaits());
    PressOnMenu("Button_Album");
    ASSERT_TRUE(RunTo("S_SHOW_CAFE", 60)) << State();
    // The menu's own choice has won over the album press, and the counter has been used up.
    EXPECT_EQ(Flow()->m_special_input, "Button_Matching");
    EXPECT_EQ(G::tutoadv_counter, 0);
    EXPECT_EQ(AlbumOpenings(Flow()->m_uialbumsm()), 0);
    // Cleared before the way home, since entering the loop again with the conditions still met
    // would start another guided visit and raise the count checked at the end.
    G::set_tutoadv_cafe_status(std::nullopt);
    G::tutoadv_disable_home_key = false;
    ASSERT_TRUE(HomeFromCafe()) << State();
    EXPECT_EQ(Flow()->m_uicafesm()->m_kick_count, 1);
}

TEST_F(HomeFeatures, AGuidedVisitGivenUpInTheCafeFreesTheHomeButtonsAndStaysDue) {
    ASSERT_TRUE(Loop()) << State();
    // The level is set before the loop is entered anew, so that it is already in force when the
    // visit makes its check.
    G::pp()->set_closenessLevel(5);  // too low for the cafe: the visit ends at its closeness check
    G::set_tutoadv_cafe_status(false);
    G::tutoadv_disable_home_key = true;
    G::tutoadv_mode = TutoAdvMode::GO_CAFE_FROM_HOME;
    G::tutoadv_counter = 0;
    // The loop is entered anew, as after the away-time calculation, and presses the menu itself.
    Flow()->m_input_key_val = "Button_WindowClose";
    UIMainControl::ForceUpdate();
    ASSERT_TRUE(RunTo("S_SHOW_CAFE", 120)) << State();
    ASSERT_TRUE(HomeFromCafe()) << State();
    EXPECT_EQ(Flow()->m_uicafesm()->m_kick_count, 1);
    // Giving up frees the player but does not finish the tutorial: the status stays false, whereas
    // the key flag and the mode are reset.
    EXPECT_EQ(G::tutoadv_cafe_status(), std::optional<bool>(false)) << "the next visit is guided again";
    EXPECT_FALSE(G::tutoadv_disable_home_key);
    EXPECT_EQ(G::tutoadv_mode, TutoAdvMode::none);
    // The extra frames would bring out a late teardown or a second guided visit before the press
    // of the food button shows that home still answers.
    Run(30);
    EXPECT_FALSE(Visited("S_FADEOUT")) << "nothing to tear down";
    Press("Button_Eat");
    EXPECT_TRUE(RunTo("S_SHOW_UIFOOD", 30)) << State();
    G::set_tutoadv_cafe_status(std::nullopt);
}

// Only the status says that a guided visit is due; the key flag and the mode stay off, so the hook
// at home does nothing and the player opens the menu by hand. The cafe still has to treat the
// visit as a guided one, which m_bTuto shows.
TEST_F(HomeFeatures, ACafeVisitAfterABrokenOffGuidedOneIsGuidedAgainWithoutTheHomeRoad) {
    ASSERT_TRUE(Loop()) << State();
    G::set_tutoadv_cafe_status(false);  // the guided visit was broken off: the home road is not driven
    G::pp()->set_closenessLevel(5);
    OpenMenu();
    PressOnMenu("Button_Matching");
    ASSERT_TRUE(RunTo("S_SHOW_CAFE", 60)) << State();
    ASSERT_TRUE(HomeFromCafe()) << State();
    EXPECT_TRUE(Flow()->m_uicafesm()->m_bTuto);
    EXPECT_FALSE(G::tutoadv_disable_home_key);
    EXPECT_EQ(G::tutoadv_mode, TutoAdvMode::none);
    EXPECT_EQ(Flow()->m_uicafesm()->m_kick_count, 1);
    EXPECT_EQ(G::tutoadv_cafe_status(), std::optional<bool>(false));
    G::set_tutoadv_cafe_status(std::nullopt);
}

// --- Camera and camera mode.

TEST_F(HomeFeatures, TheCameraWaitsForTheCaptureTipThenTakesThePhotograph) {
    ASSERT_TRUE(Loop()) << State();
    // Switched off, the tips component cannot answer, so the request stays pending and the flow is
    // held in S_SHOWTIPS. That makes it visible that no photograph is taken before the answer.
    TipsControl::V->SetEnabled(false);
    Press("Button_Camera");
    ASSERT_TRUE(RunTo("S_SHOWTIPS", 10)) << State();
    Run(5);
    EXPECT_EQ(State(), "S_SHOWTIPS");
    EXPECT_FALSE(AdBannerUtil::m_banner_wanted);
    EXPECT_EQ(TipsControl::V->m_mode, TipsControl::MODE::capture);
    EXPECT_TRUE(TipsControl::V->m_reqcb);
    EXPECT_EQ(SSControl::V->m_shot_count, 0);
    // Now the pending request is answered, and the flow has ten frames to move on.
    TipsControl::V->SetEnabled(true);
    ASSERT_TRUE(RunTo("S_SCREENSHOT1", 10)) << State();
    ASSERT_TRUE(Home()) << State();
    EXPECT_EQ(SSControl::V->m_shot_count, 1);
    EXPECT_FALSE(SSControl::V->m_wGui) << "the interface is hidden";
}

struct RewardCase {
    const char* what;
    bool ownCoins;
};

class CaptureReward : public HomeFeatures, public ::testing::WithParamInterface<RewardCase> {
protected:
    static constexpr std::array<GAD::coin, 1> kCoins{{{GAD::EAct::capture, 5}}};
    // The two ways to a photograph end in different states, one for home and one for the menu. By
    // the time either is reached the reward has been given, and the helper then brings the flow
    // home, ready for the next photograph.
    void Photograph(bool fromMenu) {
        if (fromMenu) {
            OpenMenu();
            PressOnMenu("Button_Camera");
        } else {
            Press("Button_Camera");
        }
        ASSERT_TRUE(RunTo(fromMenu ? "S_REGISTOR_MISSION1" : "S_REGISTOR_MISSION", 120)) << State();
        // A day later the arrival home runs the away-time report.
        ASSERT_TRUE(HomeClosingTheReport()) << State();
    }
};

// Two photographs within a day, then one a day later; the first from home, the others from the
// special menu.
TEST_P(CaptureReward, CoinsEachTimeClosenessOnceADay) {
    // Three photographs separate the two rewards. Coins rise by one share each time, giving 1, 2
    // and 3 shares, while closeness rises by 50 at the first and the third only, because the
    // second falls within a day of the first.
    const RewardCase c = GetParam();
    ASSERT_TRUE(Loop()) << State();
    // Replaces the coin table of the flow for this run; the other row leaves it alone and takes
    // the amount from the shared lookup.
    if (c.ownCoins) Flow()->m_coin_rows = kCoins;
    const int perShot = c.ownCoins ? 5 : LogicUtil::GetConisByAct(GAD::EAct::capture);
    const int closeness = LogicUtil::GetClosenessByAct(GAD::EAct::camera);
    // Fixes the amount before it is used, so a table giving 0 could not let the comparisons below
    // pass unnoticed.
    ASSERT_EQ(closeness, 50);
    PP* pp = G::pp();
    // More than a day back, so that the first photograph earns closeness too.
    pp->set_screencapts(GameTime::now().AddHours(-25));
    const int coin0 = pp->coin();
    const int close0 = pp->closeness();
    const int records0 = Records(GAD::ITID::item_mission_syashin);

    // Emptied before each of the first two photographs, so a value found afterwards shows that a
    // save took place during that one.
    PlayerPrefsUtil::CUR_SAVEVAL.reset();
    Photograph(false);
    EXPECT_EQ(pp->coin(), coin0 + perShot);
    EXPECT_EQ(pp->closeness(), close0 + closeness);
    const DateTime first = pp->screencapts();
    EXPECT_LT((GameTime::now() - first).TotalHours(), 1.0);
    EXPECT_EQ(Records(GAD::ITID::item_mission_syashin), records0 + 1);
    EXPECT_TRUE(PlayerPrefsUtil::CUR_SAVEVAL) << "saved";

    PlayerPrefsUtil::CUR_SAVEVAL.reset();
    Photograph(true);
    EXPECT_EQ(pp->coin(), coin0 + 2 * perShot);
    EXPECT_EQ(pp->closeness(), close0 + closeness) << "once a day";
    // The stamp keeps the time of the photograph that last earned closeness. Were it moved by each
    // one, a player taking several a day would never earn it again.
    EXPECT_EQ(pp->screencapts(), first);
    EXPECT_EQ(Records(GAD::ITID::item_mission_syashin), records0 + 2);
    EXPECT_TRUE(PlayerPrefsUtil::CUR_SAVEVAL) << "saved";

    // Exactly 24 hours back at this moment; the frames that pass until the reward put the
    // difference a little over a day.
    pp->set_screencapts(GameTime::now().AddHours(-24));
    Photograph(true);
    EXPECT_EQ(pp->coin(), coin0 + 3 * perShot);
    EXPECT_EQ(pp->closeness(), close0 + 2 * closeness);
    EXPECT_LT((GameTime::now() - pp->screencapts()).TotalHours(), 1.0) << "moved to now";
    EXPECT_EQ(Records(GAD::ITID::item_mission_syashin), records0 + 3);
}

INSTANTIATE_TEST_SUITE_P(Tables, CaptureReward,
                         ::testing::Values(RewardCase{"shipped table", false}, RewardCase{"capture 5", true}));

// The capture reward adds like every other wallet and closeness change: a reward as large as an
// int and a raw closeness at the int limit (past the setter's clamp) end at the record's ceilings
// instead of wrapping round to its floors.
TEST_F(HomeFeatures, CaptureRewardSaturatesInsteadOfWrapping) {
    static constexpr std::array<GAD::coin, 1> kHuge{{{GAD::EAct::capture, 2147483647.0}}};
    ASSERT_TRUE(Loop()) << State();
    Flow()->m_coin_rows = kHuge;
    PP* pp = G::pp();
    // A wallet of 10 plus 2147483647 does not fit an int, so a plain addition would overflow; the
    // expected result is the ceiling of the wallet.
    pp->set_coin(10);
    pp->set_screencapts(GameTime::now().AddHours(-25));
    Press("Button_Camera");
    // Written while the photograph is taken: at home the raw value would change the away-time check.
    ASSERT_TRUE(RunTo("S_SCREENSHOT1", 60)) << State();
    // Goes past the setter of the record, which would clamp the value. Adding the closeness reward
    // to INT_MAX would overflow as well. The date set above, more than a day back, is what makes
    // the reward due.
    SettingsSaves::set_CLOSENESS(INT_MAX);
    ASSERT_TRUE(RunTo("S_REGISTOR_MISSION", 120)) << State();
    EXPECT_EQ(pp->coin(), PP::kCoinMax);
    EXPECT_EQ(pp->closeness(), PP::kClosenessMax);
}

TEST_F(HomeFeatures, FocusTurnsToTheNextCameraAndShowsItsCaption) {
    ASSERT_TRUE(Loop()) << State();
    // A known start makes the round checkable: FREECAM turns to NESTCAM, then HAMCAM, then back to
    // FREECAM.
    Camera2Control::V->m_mode = Camera2Control::MODE::FREECAM;
    engine::Node* nest = HierarchyUtility::FindGameObject(HomeScreen()->m_panel.get(), "Image_CameraNest");
    ASSERT_NE(nest, nullptr);
    Press("Button_Focus");
    EXPECT_EQ(Camera2Control::V->m_mode, Camera2Control::MODE::NESTCAM);
    EXPECT_TRUE(nest->activeInHierarchy());
    // Changing the camera opens no screen, so 30 frames are enough to be idle at home again.
    ASSERT_TRUE(Home(30)) << State();
    EXPECT_TRUE(AdBannerUtil::m_banner_wanted);
    for (Camera2Control::MODE next : {Camera2Control::MODE::HAMCAM, Camera2Control::MODE::FREECAM}) {
        Press("Button_Focus");
        EXPECT_EQ(Camera2Control::V->m_mode, next);
        ASSERT_TRUE(Home(30)) << State();
    }
}

// --- Stroking.

// The heart icon follows the closeness level (the record's closeness floor keeps it above the
// game-over level, so a hamster at home shows at worst the sick heart).
void SetHeart(GAD::HIcon icon) {
    // The closeness is written first and the level then calculated from it, because the icon
    // follows the level. The final check stops a test from going on with another icon than it
    // asked for, should the thresholds move.
    int closeness = 0;
    switch (icon) {
        case GAD::HIcon::good: closeness = 0; break;
        case GAD::HIcon::bad: closeness = -3000; break;
        default: closeness = -5999; break;
    }
    G::pp()->set_closeness(closeness);
    G::pp()->set_closenessLevel(G::gp().clossenss_level_inner());
    ASSERT_EQ(G::gp().hicon(), icon);
}

struct HeartCase {
    GAD::HIcon icon;
    bool run;
};

class StrokingHeart : public HomeFeatures, public ::testing::WithParamInterface<HeartCase> {};

TEST_P(StrokingHeart, OnlyAGoodOrBadHeartIsStroked) {
    const HeartCase c = GetParam();
    ASSERT_TRUE(Loop()) << State();
    SetHeart(c.icon);
    // Loop() ends on reaching S_GAMEPLAY without asking whether the flow is idle, so the flow is
    // marked idle here before the press.
    Flow()->set_m_ai_ok(true);
    // Counted relative to this moment, so that an earlier run could not distort the result.
    const int runs = Stroking()->m_run_count;
    Press("Button_Touch");
    ASSERT_TRUE(RunTo("S_BACKTO_UIHOME", 60)) << State();
    EXPECT_EQ(Stroking()->m_run_count, runs + (c.run ? 1 : 0));
    // A sick heart turns back before the first state of the stroking part, so the refusal shows in
    // the path as well as in the count.
    EXPECT_EQ(Visited("S_FUREAI_TUTO_PLUNGE1"), c.run);
}

INSTANTIATE_TEST_SUITE_P(Icons, StrokingHeart,
                         ::testing::Values(HeartCase{GAD::HIcon::good, true}, HeartCase{GAD::HIcon::bad, true},
                                           HeartCase{GAD::HIcon::sick, false}));

// The tutorial flag has three values, and no value means that stroking is not open yet: the flow
// goes home without S_TOUCH1 and without asking the scene.
TEST_F(HomeFeatures, StrokingWithTheTutorialFlagUnsetGoesHomeWithoutARun) {
    ASSERT_TRUE(Loop()) << State();
    G::set_fureai_tuto_done(std::nullopt);
    Press("Button_Touch");
    ASSERT_TRUE(RunTo("S_BACKTO_UIHOME", 30)) << State();
    EXPECT_EQ(Stroking()->m_run_count, 0);
    EXPECT_FALSE(Visited("S_TOUCH1"));
}

TEST_F(HomeFeatures, StrokingWithTheTutorialDoneReservesTheTouchTipAndKeepsBannerAndTouch) {
    ASSERT_TRUE(Loop()) << State();
    G::set_fureai_tuto_done(true);
    Stroking()->m_hold = true;  // the run holds
    // The child flag is set on the touch control and expected on the scene below, which shows that
    // the flow carries it over with the request.
    FureaiEnterTouchControl::V->m_is_child = true;
    Press("Button_Touch");
    ASSERT_TRUE(RunTo("S_TOUCH1", 30)) << State();
    Run(3);
    EXPECT_EQ(TipsControl::V->m_mode, TipsControl::MODE::touch) << "the stroking scene asks for it";
    EXPECT_EQ(G::play_ui_mode, PlayUIMode::Touch);
    EXPECT_FALSE(G::msg_onoff());
    EXPECT_TRUE(AdBannerUtil::m_banner_wanted);
    EXPECT_TRUE(G::touch_control_onoff);
    EXPECT_TRUE(AnimalFrendshipControl::V->m_bChild);
    EXPECT_TRUE(AnimalFrendshipControl::V->m_reqcb);
    // Emptied while the run is held, so the single record found at the end must come from the
    // finished run.
    G::mission().Clear();
    Stroking()->m_hold = false;
    ASSERT_TRUE(RunTo("S_BACKTO_UIHOME", 30)) << State();
    EXPECT_EQ(Stroking()->m_run_count, 1);
    EXPECT_TRUE(Stroking()->m_last_bChild);
    EXPECT_EQ(Records(GAD::ITID::item_mission_relation_01_d), 1);
}

// The stroking tutorial's side: it waits with a flag false and clears it once it turned true.
TEST_F(HomeFeatures, StrokingWithTheTutorialPendingSignalsBeforeAndAfterTheRun) {
    ASSERT_TRUE(Loop()) << State();
    G::set_fureai_tuto_done(false);
    // False means that the tutorial is listening. The flow answers by turning the flag true and
    // then waits until the flag has no value any more; each of the two goes through this on its
    // own, one before the run and one after.
    G::fureai_plunge = false;
    G::fureai_exit = false;
    FureaiEnterTouchControl::V->m_kick_fureai = true;  // buttons are ignored while it is pending
    FureaiEnterTouchControl::V->m_is_child = false;
    AnimalFrendshipControl::V->m_bChild = true;
    // No button is pressed here: the double tap pending on the touch control starts the branch by
    // itself.
    ASSERT_TRUE(RunTo("S_FUREAI_TUTO_PLUNGE", 30)) << State();
    EXPECT_FALSE(FureaiEnterTouchControl::V->m_kick_fureai) << "the double tap is taken";
    Run(5);
    EXPECT_EQ(G::fureai_plunge, std::optional<bool>(true));
    EXPECT_EQ(State(), "S_FUREAI_TUTO_PLUNGE") << "waits for the tutorial";
    EXPECT_EQ(Stroking()->m_run_count, 0);
    // Plays the tutorial's part. Only this releases the flow, and the run then takes place between
    // the two waits.
    G::fureai_plunge.reset();
    ASSERT_TRUE(RunTo("S_FUREAI_TUTO_EXIT", 30)) << State();
    EXPECT_EQ(Stroking()->m_run_count, 1);
    EXPECT_FALSE(Stroking()->m_last_bChild);
    Run(5);
    EXPECT_EQ(G::fureai_exit, std::optional<bool>(true));
    EXPECT_EQ(State(), "S_FUREAI_TUTO_EXIT");
    G::fureai_exit.reset();
    ASSERT_TRUE(RunTo("S_BACKTO_UIHOME", 5)) << State();
}

// The tutorial is pending but neither flag has a value, so nobody is listening. Waiting for an
// answer would hold the flow for good; it has to pass both points and still make its run.
TEST_F(HomeFeatures, StrokingPassesAFlagWithNoValueWithoutWaiting) {
    ASSERT_TRUE(Loop()) << State();
    G::set_fureai_tuto_done(false);
    FureaiEnterTouchControl::V->m_kick_fureai = true;
    ASSERT_TRUE(RunTo("S_BACKTO_UIHOME", 30)) << State();
    EXPECT_EQ(Stroking()->m_run_count, 1);
    // An optional converts to whether it holds a value, so this asks that the flag was left
    // without one, not that it is false.
    EXPECT_FALSE(G::fureai_plunge);
    EXPECT_FALSE(G::fureai_exit);
}

// --- Status windows and missions.

TEST_F(HomeFeatures, StatusWindowsAndTheirMissionPoints) {
    ASSERT_TRUE(Loop()) << State();
    G::mission().Clear();
    UITimeLeftControl* timeleft = Flow()->m_uitimeleftsm();

    // The first visit takes the record count from 0 to 1 and saves; the second finds the task
    // already recorded today, leaves the count at 1 and saves nothing.
    for (int visit = 1; visit <= 2; ++visit) {
        SCOPED_TRACE(visit);
        PlayerPrefsUtil::CUR_SAVEVAL.reset();
        Press("Button_FoodArea");
        ASSERT_TRUE(RunTo("S_FOOD_TIMELEFT", 10)) << State();
        Run(5);
        EXPECT_EQ(State(), "S_FOOD_TIMELEFT") << "the time-left window is open";
        EXPECT_TRUE(timeleft->m_panel->activeSelf());
        EXPECT_EQ(Records(GAD::ITID::item_mission_fw_d), visit - 1) << "recorded once the window has closed";
        PressOn("UITimeLeftControl", "Button_WindowClose");
        ASSERT_TRUE(Home(60)) << State();
        EXPECT_FALSE(timeleft->m_panel->activeSelf());
        EXPECT_EQ(Records(GAD::ITID::item_mission_fw_d), 1) << "once a day";
        EXPECT_EQ(PlayerPrefsUtil::CUR_SAVEVAL.has_value(), visit == 1) << "saved when the task was recorded only";
    }

    Press("Button_LevelArea");
    ASSERT_TRUE(RunTo("S_LEVEL_WIN_DIALOG", 10)) << State();
    Run(5);
    EXPECT_EQ(State(), "S_LEVEL_WIN_DIALOG") << "the level window is open";
    EXPECT_EQ(Records(GAD::ITID::item_mission_relation_02_d), 0);
    PressOn("UILevelWinControl", "Button_WindowClose");
    ASSERT_TRUE(Home(60)) << State();
    EXPECT_EQ(Records(GAD::ITID::item_mission_relation_02_d), 1);

    // The total is compared instead of one kind, so a record of whatever kind added by this window
    // would be noticed.
    const int size = G::mission().Size();
    Press("Button_DayArea");
    ASSERT_TRUE(RunTo("S_CHILDDAYS", 10)) << State();
    Run(5);
    EXPECT_EQ(State(), "S_CHILDDAYS") << "the child-days window is open";
    PressOn("UIChildDaysWinControl", "Button_WindowClose");
    ASSERT_TRUE(Home(60)) << State();
    EXPECT_EQ(G::mission().Size(), size) << "no mission point";
    EXPECT_TRUE(AdBannerUtil::m_banner_wanted);
}

TEST_F(HomeFeatures, MissionsSnapshotAtOpeningRuleAtClosingHeaderThenMark) {
    ASSERT_TRUE(Loop()) << State();
    G::mission().Clear();
    UIMissionControl* missions = Flow()->m_uimissionsm();
    // The help pages were read before, so the window takes presses at once.
    engine::Engine::Current().prefs().SetInt(UIMissionControl::NORMALSAVE_HINT_DONE, 1);
    // Used after each press, because the window leaves its waiting state to work on a press and
    // would miss one sent meanwhile.
    auto waitsForAPress = [&] {
        for (int i = 0; i < 300 && missions->GetStateName() != "S_WAIT_EVENT"; ++i) Run(1);
        return missions->GetStateName() == "S_WAIT_EVENT";
    };
    // A finished task worth 321 coins, an amount that is easy to recognise in the wallet and that
    // changes the digits in the header.
    Mission::Item reward = Mission::create_initial_item(GAD::ITID::item_mission_newalbum);
    reward.timestamp = GameTime::now();
    reward.animaltype = G::pp()->animal_type();
    reward.coin = 321;
    G::mission().Register(reward);
    const int coinAtOpening = G::pp()->coin();
    Press("Button_Mission");
    ASSERT_TRUE(RunTo("S_SHOW_MISSIONLIST", 10)) << State();
    ASSERT_TRUE(waitsForAPress()) << missions->GetStateName();
    EXPECT_FALSE(AdBannerUtil::m_banner_wanted);
    // The flow keeps the wallet as it was at the opening. It is compared once more after the
    // reward, when the real wallet is 321 higher, to show that the snapshot is not refreshed.
    EXPECT_EQ(Flow()->m_save.coin, coinAtOpening);
    // The reward is received in the window; meanwhile another record comes and another screen asks
    // for an interstitial.
    PressOn("UIMissionControl", "Button_Repeat");
    Run(2);
    ASSERT_TRUE(waitsForAPress()) << missions->GetStateName();
    PressOn("UIMissionControl", "button_receive_0");
    Run(2);
    ASSERT_TRUE(waitsForAPress()) << missions->GetStateName();
    EXPECT_EQ(missions->m_received_task, 1);
    EXPECT_EQ(G::pp()->coin(), coinAtOpening + 321);
    // Registered while the window is open, so that it counts as new when the flow looks for unseen
    // records after the closing, and the mark appears for it.
    Mission::Item item = Mission::create_initial_item(GAD::ITID::item_mission_syashin);
    item.timestamp = GameTime::now();
    item.animaltype = G::pp()->animal_type();
    item.coin = 3;
    G::mission().Register(item);
    // Set to true beforehand, so that false afterwards shows the flow's own rule was applied and
    // not merely that nobody had asked.
    G::request_interstation_on_uihome = true;
    // Read before the exit, while the header still shows the amount from before the reward.
    const std::string shownBefore = HeaderMoney();
    PressOn("UIMissionControl", "Button_Exit");
    ASSERT_TRUE(RunTo("S_CHECK_NEW_MISSION1", 120)) << State();
    EXPECT_EQ(missions->m_received_task, 1) << "read by the flow after the answer";
    EXPECT_NE(HeaderMoney(), shownBefore) << "the header is refreshed before home";
    EXPECT_FALSE(G::request_interstation_on_uihome) << "the rule overwrites the request";
    EXPECT_EQ(Flow()->m_save.coin, coinAtOpening);
    engine::Node* mark = HierarchyUtility::FindGameObject(HomeScreen()->m_panel.get(), "Image_MissonNew");
    ASSERT_NE(mark, nullptr);
    // The mark is switched in the step after the state is entered, so one frame passes before it
    // is read.
    Step();
    EXPECT_TRUE(mark->activeSelf());
    // The window asked for the full away-time run on the next arrival home.
    ASSERT_TRUE(HomeClosingTheReport()) << State();
    EXPECT_TRUE(Visited("S_CALL_AIPLAY"));
}

}  // namespace

// --- The options screen opened from home.

TEST_F(HomeFeatures, OptionsFromHomeAskATipOfTheOptionsFamilyAndSaveOnOpeningAndClosing) {
    ASSERT_TRUE(Loop()) << State();
    UIOptionControl* options = Flow()->m_uioptionsm();
    Press("Button_Option");
    ASSERT_TRUE(RunTo("S_SHOWOPT2", 60)) << State();
    // The tip state lasts only until the answer comes, so the request is checked on the first
    // frame that shows it.
    for (int i = 0; i < 60 && options->GetStateName() != "S_TIPS"; ++i) Run(1);
    ASSERT_EQ(options->GetStateName(), "S_TIPS");
    EXPECT_TRUE(TipsControl::V->m_reqcb) << "the tip is asked";
    EXPECT_EQ(TipsControl::V->m_mode, TipsControl::MODE::option) << "of the family the flow reserved";
    for (int i = 0; i < 60 && options->GetStateName() != "S_WAIT_EVENT"; ++i) Run(1);
    ASSERT_EQ(options->GetStateName(), "S_WAIT_EVENT");
    EXPECT_TRUE(options->m_panel->activeSelf());
    // Taken when the options are fully open, so saves made during the opening are not counted
    // towards the closing.
    const int saves = PlayerPrefsUtil::saveCount();
    UIUtil::PushEvent_BUTTON(options, "Button_Exit", std::nullopt);
    ASSERT_TRUE(RunTo("S_BACKTO_UIHOME", 120)) << State();
    // The flow can move on before the options have finished their own closing steps, so the count
    // is read only when they wait for the next opening.
    for (int i = 0; i < 10 && options->GetStateName() != "S_WAIT_KICK"; ++i) Run(1);
    EXPECT_GE(PlayerPrefsUtil::saveCount(), saves + 1) << "the closing saves";
    // Closing the options leaves no destroy signal, so the flow returns to the same stage instead
    // of tearing it down.
    EXPECT_EQ(G::sig_destroy, DestroyMode::none);
    ASSERT_TRUE(Home()) << State();
}
