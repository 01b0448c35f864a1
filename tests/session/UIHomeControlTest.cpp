/*
 * Runs the home screen in a small test world, built either on a panel already in the scene or from
 * a template, and checks what it does to the panel's nodes. The fixture sets up a persistent root
 * and a sprite manager; Create then starts the screen's machine, whose completion callback raises
 * a counter. The tests step frames, drive the screen through UIUtil or its own methods, and read
 * sprites, colours, texts and active flags back by node name. A panel or a template has to be in
 * place before Create, since the screen looks for one while it builds.
 */
#include <algorithm>
#include <cctype>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "data/Lang.h"
#include "data/TID.h"
#include "data/TP.h"
#include "engine/Camera.h"
#include "engine/Layers.h"
#include "engine/Node.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "framework/MainEventMachine.h"
#include "framework/UIButtonEvent.h"
#include "framework/UICanvasCameraSetup.h"
#include "framework/UICmnEventMachine.h"
#include "framework/UIControl.h"
#include "framework/UISpace.h"
#include "framework/UISpriteManager.h"
#include "framework/UIUtil.h"
#include "model/G.h"
#include "model/PP.h"
#include "session/UIHomeControl.h"
#include "session/UIMainControl.h"
#include "tests/support/TestWorld.h"
#include "util/HierarchyUtility.h"

using engine::Node;
using engine::Vec4;

namespace {

const char* const kParts[] = {"Image_HomeTop",    "Image_HomeTop_adspace",    "Image_HomeBody",
                              "Image_HomeBottom", "Image_HomeBottom_adspace", "Image_HealthIcon"};

// The home panel's nodes under a panel node of the given name.
Node* MakeHomePanel(const std::string& name, Node* parent) {
    Node* panel = Node::Create(name, parent);
    for (const char* part : kParts) Node::Create(part, panel)->AddComponent<engine::Image>();
    Node::Create("Text_Name", panel)->AddComponent<engine::Text>();
    for (const char* b : {"Button_Eat", "Button_ZoomInCamera", "Button_ZoomOutCamera"}) {
        Node* n = Node::Create(b, panel);
        n->AddComponent<engine::Image>();
        n->AddComponent<engine::Button>();
    }
    return panel;
}

// The persistent root, the screens' sprites and a host node for the home screen.
class Home : public TestWorld {
protected:
    void SetUp() override {
        TestWorld::SetUp();
        root = Node::Create("Static");
        G::static_obj = root;
        Node* sprites = Node::Create("Sprites");
        // Kept inactive until the texture and sprite lists are filled, so the manager is complete
        // when the node is switched on at the end.
        sprites->SetActive(false);
        auto* manager = sprites->AddComponent<UISpriteManager>();
        manager->m_sprite_texure_resources = {"UI/Textures/home"};
        // There is no "home_healthicon_djan_bad" in this list. The health icon test depends on
        // that gap to show what happens when a sprite cannot be found.
        for (const char* s : {"home_bg", "home_Djan_bg", "home_healthicon_sick", "home_healthicon_bad",
                              "home_healthicon_good", "home_healthicon_djan_sick", "home_healthicon_djan_good"})
            manager->m_sprite_list.push_back(engine::SpriteRegistry::Get().Get(s));
        sprites->SetActive(true);
    }

    // Creates and kicks the home screen as the main flow does.
    UIHomeControl* Create() {
        // The callback runs when the screen has finished building, so created is 1 after a
        // successful build and stays 0 while there is no panel to build on.
        host = UICmnEventMachine::Create(Node::Create("Hosts"), "UIHomeControl", [this] { ++created; });
        host->Kick();
        // The cast holds because the host was created under the name "UIHomeControl"; another name
        // here would need another type.
        return static_cast<UIHomeControl*>(host->m_statemachine);
    }

    // Neither the node nor its Image is checked for null, so the name must be one that
    // MakeHomePanel gave an Image.
    engine::Image* ImageOf(Node* panel, const char* name) const {
        return HierarchyUtility::FindGameObject(panel, name)->GetComponent<engine::Image>();
    }

    Node* root = nullptr;
    UICmnEventMachine* host = nullptr;
    int created = 0;
};

}  // namespace

TEST_F(Home, BuildsOnAReadyMadePanelWiresItsButtonsAndHidesIt) {
    Node* panel = MakeHomePanel("Panel_homeUI_ver5", root);
    UIHomeControl* home = Create();
    // The screen can be found right after the kick, before a single frame has run; its panel is
    // only checked after the step.
    EXPECT_EQ(UIUtil::GetHomeControl(), home);
    Step();
    EXPECT_EQ(home->m_panel.get(), panel);
    EXPECT_EQ(created, 1);
    EXPECT_FALSE(panel->activeSelf());
    // Stops the test on an empty list, because calling back() on an empty vector is undefined.
    ASSERT_FALSE(UIMainControl::panel_list.empty());
    EXPECT_EQ(UIMainControl::panel_list.back().get(), panel);

    const UIButtonEvent* eat = HierarchyUtility::FindGameObject(panel, "Button_Eat")->GetComponent<UIButtonEvent>();
    ASSERT_NE(eat, nullptr);
    EXPECT_EQ(eat->m_mode, UIButtonEvent::MODE::DOWN_ONLY);
    EXPECT_EQ(eat->m_se, SoundManager::SE_KIND::ENTER_S);
    EXPECT_EQ(eat->m_control.get(), home);
    // The zoom buttons differ from the eat button in both settings: they use DOWN_AND_UP instead
    // of DOWN_ONLY, and they make no sound.
    for (const char* zoom : {"Button_ZoomInCamera", "Button_ZoomOutCamera"}) {
        const UIButtonEvent* z = HierarchyUtility::FindGameObject(panel, zoom)->GetComponent<UIButtonEvent>();
        ASSERT_NE(z, nullptr) << zoom;
        EXPECT_EQ(z->m_mode, UIButtonEvent::MODE::DOWN_AND_UP) << zoom;
        EXPECT_EQ(z->m_se, SoundManager::SE_KIND::NONE) << zoom;
    }

    // More frames must not call the callback again, and the machine goes on running after the
    // build. It ends only once m_abort is set, here by class and field name, and it gets two
    // frames to do so.
    Step(3);
    EXPECT_EQ(created, 1);
    EXPECT_FALSE(UICmnEventMachine::IsDone("UIHomeControl"));
    UIUtil::SetField("UIHomeControl", "m_abort", true);
    Step(2);
    EXPECT_TRUE(UICmnEventMachine::IsDone("UIHomeControl"));
}

TEST_F(Home, BuildsFromItsTemplateOntoTheSharedCanvas) {
    Node* ui = Node::Create("UI", root);
    // The tree is wired while inactive, so that the canvas, the camera and the prefab list are
    // assigned before the components under it become active.
    ui->SetActive(false);
    Node* space = Node::Create("ui_space", ui);
    auto* canvas = Node::Create("Canvas", space)->AddComponent<engine::Canvas>();
    auto* setup = space->AddComponent<UICanvasCameraSetup>();
    setup->m_canvas = canvas;
    setup->m_cam = Node::Create("UICamera", space)->AddComponent<engine::Camera>();
    space->AddComponent<UISpace>();
    Node* templates = Node::Create("Templates", ui);
    Node* tpl = Node::Create("homeUI_ver5", templates);
    tpl->AddComponent<engine::Canvas>();
    // This panel is called "Panel", not "Panel_homeUI_ver5", so no ready-made panel is found and
    // the screen has to turn to the template.
    Node* source = MakeHomePanel("Panel", tpl);
    auto* control = Node::Create("UIControl", ui)->AddComponent<UIControl>();
    control->m_ui_prefabs = {tpl};
    ui->SetActive(true);
    templates->SetActive(false);

    UIHomeControl* home = Create();
    Step(2);
    Node* panel = home->m_panel.get();
    ASSERT_NE(panel, nullptr);
    // The screen must work on a copy. The copy hangs under the shared canvas and not under the
    // template's own, and it is on the "UI" layer.
    EXPECT_NE(panel, source);
    EXPECT_EQ(panel->parent(), canvas->node());
    EXPECT_EQ(panel->layer(), engine::Layers::NameToLayer("UI"));
    EXPECT_FALSE(panel->activeSelf());
    EXPECT_EQ(created, 1);
    EXPECT_NE(HierarchyUtility::FindGameObject(panel, "Button_Eat")->GetComponent<UIButtonEvent>(), nullptr);
}

TEST_F(Home, HomeShowSetsTheBackgroundOfTheAnimalType) {
    Node* panel = MakeHomePanel("Panel_homeUI_ver5", root);
    Create();
    Step();
    struct Case {
        AnimalType type;
        const char* sprite;
        Vec4 strip;
    };
    // This object is never handed to the screen, yet the type set through it decides the
    // background, so the value is shared beyond this one instance.
    PP pp;
    // The order matters: the jungarian comes last, and the check after the loop expects its sprite
    // to be still in place.
    for (const Case& c :
         {Case{AnimalType::HAMSTER, "home_bg", Vec4(161 / 255.0f, 199 / 255.0f, 174 / 255.0f, 1.0f)},
          Case{AnimalType::JUNGARIAN, "home_Djan_bg", Vec4(219 / 255.0f, 190 / 255.0f, 206 / 255.0f, 1.0f)}}) {
        // The type is set before HomeShow(true) because the background is chosen when the home is
        // shown. Changing the type on its own is not expected to repaint anything.
        pp.set_animal_type(c.type);
        UIUtil::HomeShow(true);
        EXPECT_TRUE(panel->activeSelf());
        EXPECT_EQ(ImageOf(panel, "Image_HomeTop")->spriteName(), c.sprite);
        EXPECT_EQ(ImageOf(panel, "Image_HomeBottom")->spriteName(), c.sprite);
        // The strip beside the top image is tinted rather than given a sprite. For the hamster its
        // red is 161 / 255, about 0.63, written as the same expression so that the float
        // comparison is exact.
        EXPECT_EQ(ImageOf(panel, "Image_HomeTop_adspace")->color, c.strip);
        UIUtil::HomeShow(false);
        EXPECT_FALSE(panel->activeSelf());
    }
    // Another type changes nothing.
    pp.set_animal_type(AnimalType::none);
    UIUtil::HomeShow(true);
    // The Djan sprite is left over from the loop's second pass; a type without a background of its
    // own keeps the last one.
    EXPECT_EQ(ImageOf(panel, "Image_HomeTop")->spriteName(), "home_Djan_bg");
}

TEST_F(Home, PartSwitchesAndButtonsFollowTheServiceLayer) {
    Node* panel = MakeHomePanel("Panel_homeUI_ver5", root);
    Create();
    Step();
    // Reads the node's own flag, whatever the panel's state. The lookup has to find inactive nodes
    // too, as several checks are on hidden parts.
    auto active = [&](const char* name) { return HierarchyUtility::FindGameObject(panel, name)->activeSelf(); };

    // The panel is still hidden from the build, so this call must switch the panel on as well as
    // hide the lower parts.
    UIUtil::HomeTopOnlyShow(true);
    EXPECT_TRUE(panel->activeSelf());
    EXPECT_TRUE(active("Image_HomeTop"));
    for (const char* hidden : {"Image_HomeBody", "Image_HomeBottom", "Image_HomeBottom_adspace"})
        EXPECT_FALSE(active(hidden));
    UIUtil::HomeTopOnlyShow(false);
    for (const char* shown : {"Image_HomeBody", "Image_HomeBottom", "Image_HomeBottom_adspace"})
        EXPECT_TRUE(active(shown));

    UIUtil::HomeBottomOnlyShow(true);
    EXPECT_FALSE(active("Image_HomeBody"));
    EXPECT_FALSE(active("Image_HomeTop"));
    // Only the top image itself goes; the strip next to it stays on in the bottom-only view.
    EXPECT_TRUE(active("Image_HomeTop_adspace"));
    EXPECT_TRUE(active("Image_HomeBottom"));
    UIUtil::HomeBottomOnlyShow(false);
    EXPECT_TRUE(active("Image_HomeTop"));

    UIUtil::HomeButtonEnable(false);
    // The argument true includes inactive children, so a button on a hidden node would be checked
    // as well.
    for (engine::Button* b : panel->GetComponentsInChildren<engine::Button>(true)) EXPECT_FALSE(b->interactable);
    UIUtil::HomeButtonEnable(true);
    for (engine::Button* b : panel->GetComponentsInChildren<engine::Button>(true)) EXPECT_TRUE(b->interactable);
}

TEST_F(Home, TheHealthIconChangesOnlyForSickBadAndGood) {
    Node* panel = MakeHomePanel("Panel_homeUI_ver5", root);
    UIHomeControl* home = Create();
    Step();
    PP pp;
    pp.set_animal_type(AnimalType::HAMSTER);
    struct Case {
        GAD::HIcon icon;
        const char* shown;
    };
    // Each case starts from the icon left by the one before, so the order carries the test: none
    // follows good and must still show good, and game_over follows sick and must still show sick.
    for (const Case& c :
         {Case{GAD::HIcon::good, "home_healthicon_good"}, Case{GAD::HIcon::none, "home_healthicon_good"},
          Case{GAD::HIcon::sick, "home_healthicon_sick"}, Case{GAD::HIcon::game_over, "home_healthicon_sick"},
          Case{GAD::HIcon::bad, "home_healthicon_bad"}}) {
        home->set_health_icon(c.icon);
        EXPECT_EQ(ImageOf(panel, "Image_HealthIcon")->spriteName(), c.shown);
    }
    pp.set_animal_type(AnimalType::JUNGARIAN);
    home->set_health_icon(GAD::HIcon::good);
    EXPECT_EQ(ImageOf(panel, "Image_HealthIcon")->spriteName(), "home_healthicon_djan_good");
    home->set_health_icon(GAD::HIcon::bad);  // no such sprite: the icon stays
    EXPECT_EQ(ImageOf(panel, "Image_HealthIcon")->spriteName(), "home_healthicon_djan_good");
}

// Here a panel of the right name exists but Create is not called. Each of the first four calls
// asks for the opposite of the panel's starting state, so a call that took effect would show up in
// the checks below.
TEST_F(Home, HomeOperationsDoNothingWithoutAHomeScreen) {
    Node* panel = MakeHomePanel("Panel_homeUI_ver5", root);
    UIUtil::HomeShow(false);
    UIUtil::HomeTopOnlyShow(true);
    UIUtil::HomeBottomOnlyShow(true);
    UIUtil::HomeButtonEnable(false);
    UIUtil::affect_param_im();
    EXPECT_TRUE(panel->activeSelf());
    EXPECT_TRUE(HierarchyUtility::FindGameObject(panel, "Image_HomeBody")->activeSelf());
    EXPECT_TRUE(HierarchyUtility::FindGameObject(panel, "Button_Eat")->GetComponent<engine::Button>()->interactable);
}

TEST_F(Home, WithoutPanelOrTemplateTheScreenReportsItOnceAndWaits) {
    std::vector<std::string> errors;
    engine().log().Subscribe([&](const std::string& m, const std::string&, engine::LogType t) {
        if (t == engine::LogType::Error) errors.push_back(m);
    });
    UIHomeControl* home = Create();
    // Five frames are enough to catch a message repeated on each frame: the comparison below
    // demands a list of exactly one error.
    Step(5);
    EXPECT_EQ(errors, std::vector<std::string>{"Unexpected! {F729BA5D-CA20-4B5C-B54C-DCB6C5769A49} homeUI_ver5"});
    EXPECT_EQ(home->m_panel.get(), nullptr);
    // The callback has not run, so whoever waits for the screen is not told that it is ready.
    EXPECT_EQ(created, 0);
}

TEST_F(Home, EveryWordOfTheHeaderAndTheBottomBarComesFromTheChosenLanguage) {
    struct Caption {
        const char* node;
        TID id;
        const char* english;
    };
    const Caption captions[] = {
        {"Text_DayLabel", TID::home_day_label, "Day"},          {"Text_LevelLabel", TID::home_level_label, "Lv"},
        {"Text_EatCaption", TID::home_cap_eat, "Food"},         {"Text_TouchCaption", TID::home_cap_touch, "Touch"},
        {"Text_ShopCaption", TID::home_cap_shop, "Shop"},       {"Text_CameraCaption", TID::home_cap_camera, "Camera"},
        {"Text_FocusCaption", TID::home_cap_focus, "Focus"},    {"Text_SpecialCaption", TID::home_cap_special, "Menu"},
        {"Text_SwitchCaption", TID::home_cap_switch, "Switch"}, {"Text_OptionCaption", TID::home_cap_option, "Option"},
        {"Text_Misson", TID::icon_mission, "Missions"},
    };
    // The list is made once, ahead of the loop, so TP::Get has to follow the language set in each
    // pass.
    TP::CreateList();
    for (const Lang lang : {Lang::JP, Lang::ENG, Lang::SC, Lang::TC, Lang::K}) {
        SCOPED_TRACE(static_cast<int>(lang));
        // Set before Create, because the screen writes its captions while it builds.
        G::set_language(lang);
        // The template's own words, which the screen must replace on building.
        Node* panel = MakeHomePanel("Panel_homeUI_ver5", root);
        for (const Caption& c : captions) Node::Create(c.node, panel)->AddComponent<engine::Text>()->text = "template";
        Create();
        Step(2);
        std::set<std::string> words;
        for (const Caption& c : captions) {
            const std::string& shown =
                HierarchyUtility::FindGameObject(panel, c.node)->GetComponent<engine::Text>()->text;
            EXPECT_EQ(shown, TP::Get(c.id)) << c.node;
            // Counts Latin letters to catch captions left in English. The parameter is unsigned
            // char because std::isalpha is undefined for negative values, which the bytes of
            // Japanese or Chinese text can be where char is signed.
            const auto letters =
                std::count_if(shown.begin(), shown.end(), [](unsigned char ch) { return std::isalpha(ch); });
            if (lang == Lang::ENG) {
                EXPECT_EQ(shown, c.english) << c.node;
            } else {
                EXPECT_EQ(letters, 0) << c.node << " shows '" << shown << "'";
            }
            words.insert(shown);
        }
        EXPECT_EQ(words.size(), std::size(captions));  // no two buttons share a caption
        // Each language needs a fresh screen: the machine is ended first, then its panel and host
        // are destroyed at once, so the next pass cannot find the old panel by name. The list is
        // cleared because it still holds an entry for the destroyed panel.
        UIUtil::SetField("UIHomeControl", "m_abort", true);
        Step(2);
        Node::DestroyImmediate(panel);
        Node::DestroyImmediate(host->node());
        UIMainControl::panel_list.clear();
    }
}
