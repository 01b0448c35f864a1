#include <algorithm>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/Camera.h"
#include "engine/Engine.h"
#include "engine/SceneManager.h"
#include "engine/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "framework/MainEventMachine.h"
#include "framework/UH.h"
#include "framework/UICmnEventMachine.h"
#include "framework/UINumber.h"
#include "framework/UIUtil.h"
#include "stage/Camera2Control.h"
#include "model/G.h"
#include "model/PP.h"
#include "services/AdBannerUtil.h"
#include "services/AdMobInitializer.h"
#include "services/AdmobBannerControl.h"
#include "session/UIHomeControl.h"
#include "stage/PinchInOutControl.h"
#include "stage/Stage.h"
#include "tests/support/BootScreenWorld.h"
#include "tests/support/TestWorld.h"
#include "tests/support/ThrownBy.h"
#include "util/HierarchyUtility.h"

namespace {

// The home screen built from its template in the program's boot scene, with the camera, the
// pinch sensor and the stage's routine host beside it.
class HomeScreen : public BootScreenWorld {
protected:
    void BeforeBoot() override {
        G::PlayInBG = false;
        G::set_play_mode(PlayMode::PLAY);
    }
    void SetUp() override {
        BootScreenWorld::SetUp();
        if (HasFatalFailure()) return;
        engine::Node* stage = engine::Node::Create("stage");
        cam = stage->AddComponent<Camera2Control>();
        pinch = stage->AddComponent<PinchInOutControl>();
        // The zooms show on the main camera's focal length, away from the free view's limits.
        mainCam = engine::Node::Create("Main Camera", stage)->AddComponent<engine::Camera>();
        mainCam->SetFocalLength(kStartFocal);
        G::main_cam = mainCam;
        stage->AddComponent<Stage>();
        logToken = engine().log().Subscribe([this](const std::string& m, const std::string&, engine::LogType) { lines.push_back(m); });
        host = UIUtil::Create("UIHomeControl", [this] { ++created; });
        host->Kick();
        home = static_cast<UIHomeControl*>(host->m_statemachine);
        for (int i = 0; i < 10 && home->GetStateName() != "S_0007"; ++i) Step();
        ASSERT_EQ(home->GetStateName(), "S_0007");
    }
    void TearDown() override {
        engine().log().Unsubscribe(logToken);
        G::PlayInBG = false;
        TestWorld::TearDown();
    }
    void Arm() {
        UIUtil::SetField("UIHomeControl", "m_request_input",
                         std::function<void(const std::string&)>([this](const std::string& n) { delivered.push_back(n); }));
    }
    void Press(const std::string& name) { UIUtil::PushEvent_BUTTON(home, name, std::nullopt); }
    engine::Node* NodeOf(const char* name) { return HierarchyUtility::FindGameObject(home->m_panel.get(), name); }
    // The sprites of a number's digit slots, leftmost first; hidden slots give "".
    std::vector<std::string> Digits(const char* name) {
        UINumber* n = NodeOf(name)->GetComponent<UINumber>();
        std::vector<std::string> out;
        for (auto it = n->m_targets.rbegin(); it != n->m_targets.rend(); ++it)
            out.push_back((*it)->node()->activeSelf() ? (*it)->spriteName() : "");
        return out;
    }
    // The focal length after n zoom steps of the percentage from f.
    static float Zoomed(float f, int n, float percent) {
        for (int i = 0; i < n; ++i) f += f * percent / 100.0f;
        return f;
    }
    float Focal() const { return mainCam->focalLength(); }
    bool Logged(const std::string& text) const { return std::find(lines.begin(), lines.end(), text) != lines.end(); }

    UICmnEventMachine* host = nullptr;
    UIHomeControl* home = nullptr;
    Camera2Control* cam = nullptr;
    PinchInOutControl* pinch = nullptr;
    engine::Camera* mainCam = nullptr;
    static constexpr float kStartFocal = 50.0f;
    int created = 0;
    int logToken = 0;
    std::vector<std::string> delivered;
    std::vector<std::string> lines;
};

}  // namespace

TEST_F(HomeScreen, OnePressReachesTheMainFlowInItsFrameAndDisarms) {
    EXPECT_EQ(created, 1);
    EXPECT_FALSE(home->m_panel->activeSelf());
    Arm();
    Step(2);  // captions, then waiting for input
    Press("Button_Eat");
    Step();  // the event needs this frame to come back through the routing
    for (int i = 0; i < 3 && delivered.empty(); ++i) Step();
    ASSERT_EQ(delivered, std::vector<std::string>{"Button_Eat"});
    Step();
    EXPECT_FALSE(static_cast<bool>(home->m_request_input));
    Press("Button_Shop");  // before the main flow arms again: lost
    Step(5);
    EXPECT_EQ(delivered.size(), 1u);
    Arm();
    Step(2);
    Press("Button_Touch");
    for (int i = 0; i < 4 && delivered.size() < 2; ++i) Step();
    EXPECT_EQ(delivered, (std::vector<std::string>{"Button_Eat", "Button_Touch"}));
}

namespace {

// Stands in for the main flow: counts the steps it is given.
class MainFlowProbe : public StateManager {
    HAM_MACHINE(MainFlowProbe)
public:
    int steps = 0;
    void S_START(bool) { ++steps; }
    void S_END(bool) {}
};

}  // namespace

TEST_F(HomeScreen, ADeliveredPressStepsTheMainFlowOnceInTheSameFrame) {
    // The probe takes the main flow's place in the registry for this test.
    StateManager* mainFlow = MainEventMachine::GetStateManager("UIMainControl");
    if (mainFlow) MainEventMachine::Revoke("UIMainControl");
    MainFlowProbe flow;
    flow.Start();
    MainEventMachine::Register("UIMainControl", &flow);
    int stepsAtDelivery = -1;
    UIUtil::SetField("UIHomeControl", "m_request_input",
                     std::function<void(const std::string&)>([&](const std::string&) { stepsAtDelivery = flow.steps; }));
    Step(2);
    Press("Button_Eat");
    for (int i = 0; i < 4 && stepsAtDelivery < 0; ++i) Step();
    ASSERT_EQ(stepsAtDelivery, 0);
    EXPECT_EQ(flow.steps, 1);  // one forced step, right after the delivery
    Step(3);
    EXPECT_EQ(flow.steps, 1);
    MainEventMachine::Revoke("UIMainControl");
    if (mainFlow) MainEventMachine::Register("UIMainControl", mainFlow);
}

TEST_F(HomeScreen, UnderPlayInBackgroundAPressIsDroppedAndTheScreenKeepsWaiting) {
    Arm();
    Step(2);
    G::PlayInBG = true;
    Press("Button_Eat");
    Step(5);
    EXPECT_TRUE(delivered.empty());
    EXPECT_EQ(home->GetStateName(), "S_0006");
    G::PlayInBG = false;
    Press("Button_Shop");
    for (int i = 0; i < 4 && delivered.empty(); ++i) Step();
    EXPECT_EQ(delivered, std::vector<std::string>{"Button_Shop"});
}

TEST_F(HomeScreen, ZoomNamesGiveTheirValues) {
    struct Case {
        const char* name;
        int zm;
    };
    for (const Case c : {Case{"Button_ZoomInCamera@down", 1}, Case{"Button_ZoomInCamera@up", 3}, Case{"Button_ZoomOutCamera@down", 2},
                         Case{"Button_ZoomOutCamera@up", 3}, Case{"Button_ZoomInCamera@left", 0}, Case{"Button_Eat", 0},
                         Case{"Button_ZoomInCamera@down@up", 0}, Case{"Button_ZoomOutCamera", 0}}) {
        G::set_play_mode(PlayMode::PLAY);
        EXPECT_EQ(UIHomeControl::ZoomCheck(c.name), c.zm) << c.name;
        G::set_play_mode(PlayMode::TUTORIAL);
        EXPECT_EQ(UIHomeControl::ZoomCheck(c.name), 0) << c.name << " in the tutorial";
    }
    G::set_play_mode(PlayMode::PLAY);
    EXPECT_EQ(ThrownBy([] { UIHomeControl::ZoomCheck("Button_ZoomFoo@down"); }), "Unexpected! {9F21C7F1-5892-48FD-8380-422CF448D5C6}");
}

TEST_F(HomeScreen, AHeldZoomButtonZoomsEveryFrameUntilReleasedAndDeliversNothing) {
    Arm();
    Step(2);
    Press("Button_ZoomInCamera@down");
    Step(2);
    float f = Focal();
    Step(5);
    EXPECT_NEAR(Focal(), Zoomed(f, 5, 2.0f), 1e-3f);
    EXPECT_FALSE(home->m_panel->activeSelf());  // it zooms while hidden too
    Press("Button_ZoomInCamera@up");
    Step(2);
    f = Focal();
    Step(3);
    EXPECT_FLOAT_EQ(Focal(), f);  // the stop code changes nothing
    EXPECT_TRUE(delivered.empty());
    Press("Button_ZoomOutCamera@down");
    f = Focal();
    Step(2);
    EXPECT_LT(Focal(), f);
}

TEST_F(HomeScreen, InTheTutorialZoomEventsGoOutAsNames) {
    G::set_play_mode(PlayMode::TUTORIAL);
    Arm();
    Step(2);
    Press("Button_ZoomInCamera@down");
    for (int i = 0; i < 4 && delivered.empty(); ++i) Step();
    Step();  // the screen disarms before the main flow arms it again
    Arm();
    Step(2);
    Press("Button_ZoomInCamera@up");
    for (int i = 0; i < 4 && delivered.size() < 2; ++i) Step();
    EXPECT_EQ(delivered, (std::vector<std::string>{"Button_ZoomInCamera@down", "Button_ZoomInCamera@up"}));
}

TEST_F(HomeScreen, APinchZoomsByItsDirectionAndItsEndReleases) {
    struct Case {
        bool closing;
        int zm;
        const char* line;
    };
    for (const Case c : {Case{true, 2, "PinchInOutControl = True"}, Case{false, 1, "PinchInOutControl = False"}}) {
        Arm();
        Step(2);
        lines.clear();
        pinch->m_bInOrOut = c.closing;
        Step(2);
        const float f = Focal();
        Step(4);
        // A pending pinch doubles each step: 4 % a frame, longer when spreading (code 1).
        EXPECT_NEAR(Focal(), Zoomed(f, 4, c.zm == 1 ? 4.0f : -4.0f), 1e-3f) << c.closing;
        EXPECT_TRUE(Logged(c.line)) << c.closing;
        pinch->m_bInOrOut.reset();
        Step(2);
        EXPECT_EQ(home->m_zm, 3) << c.closing;
        const float stopped = Focal();
        Step(2);
        EXPECT_FLOAT_EQ(Focal(), stopped) << c.closing;
        EXPECT_FALSE(home->m_savedInOrOut.has_value());
        EXPECT_TRUE(delivered.empty());
    }
}

TEST_F(HomeScreen, TheHeaderShowsTheValuesInItsOwnWay) {
    struct Case {
        Sex sex;
        const char* mark;
        engine::Vec4 colour;
    };
    for (const Case c : {Case{Sex::MALE, "♂", UIUtil::HtmlColor("#174ea4")}, Case{Sex::FEMALE, "♀", UIUtil::HtmlColor("#d3486f")},
                         Case{Sex::none, "♀", UIUtil::HtmlColor("#d3486f")}}) {
        UH::HeaderValues v;
        v.name = "Momo";
        v.sex = c.sex;
        v.staying_days = 3.9f;
        v.closenessLevel = 12;
        v.coin = 4321;
        v.hunger = 7.5f;
        v.thirsty = 2.0f;
        UH::affect_param(v);
        const auto* sex = NodeOf("Text_Sex")->GetComponent<engine::Text>();
        EXPECT_EQ(sex->text, c.mark);
        EXPECT_EQ(sex->color, c.colour);
    }
    EXPECT_EQ(NodeOf("Text_Name")->GetComponent<engine::Text>()->text, "Momo");
    // 3.9 days show 3, one digit in the rightmost slot, moved onto the number's centre.
    EXPECT_EQ(Digits("DayNumber"), (std::vector<std::string>{"", "", "number_l_03"}));
    UINumber* day = NodeOf("DayNumber")->GetComponent<UINumber>();
    EXPECT_NEAR(day->m_targets.front()->node()->position().x, NodeOf("DayNumber")->position().x, 1e-3);
    EXPECT_EQ(Digits("LevelNumber"), (std::vector<std::string>{"number_l_01", "number_l_02"}));
    EXPECT_EQ(Digits("MoneyNumber"), (std::vector<std::string>{"", "", "number_l_04", "number_l_03", "number_l_02", "number_l_01"}));
    EXPECT_FLOAT_EQ(NodeOf("Image_FoodOyatuGauge")->localScale().y, 0.75f);
    EXPECT_FLOAT_EQ(NodeOf("Image_FoodWaterGauge")->localScale().y, 0.2f);
    EXPECT_FLOAT_EQ(NodeOf("Image_FoodOyatuGauge")->localScale().x, 1.0f);
}

TEST_F(HomeScreen, TheCameraCaptionShowsTheModeForOneSecondAndASecondCallRestartsIt) {
    engine::Node* area = NodeOf("Image_CameraTelopArea");
    cam->m_mode = Camera2Control::MODE::NESTCAM;
    home->ShowCameraModeText();
    EXPECT_TRUE(area->activeSelf());
    EXPECT_TRUE(NodeOf("Image_CameraNest")->activeSelf());
    EXPECT_FALSE(NodeOf("Image_CameraFree")->activeSelf());
    Step(15);  // half a second
    cam->m_mode = Camera2Control::MODE::HAMCAM;
    home->ShowCameraModeText();
    EXPECT_TRUE(NodeOf("Image_CameraHamster")->activeSelf());
    EXPECT_FALSE(NodeOf("Image_CameraNest")->activeSelf());
    Step(25);  // past the first caption's end, within the second's
    EXPECT_TRUE(area->activeSelf());
    Step(10);
    EXPECT_FALSE(area->activeSelf());
    EXPECT_FALSE(home->m_showcam_co.IsRunning());
}

namespace {

// A node's extent from the screen's bottom in pixels: lowest and highest row.
std::pair<float, float> RowsOf(engine::Node* n) {
    const auto corners = engine::ScreenCornersOf(*engine::RectOf(n));
    if (!corners) return {0.0f, 0.0f};
    float lo = corners->front().y, hi = lo;
    for (const engine::Vec2& c : *corners) {
        lo = std::min(lo, c.y);
        hi = std::max(hi, c.y);
    }
    return {lo, hi};
}

engine::Node* RootNamed(const std::string& name) {
    for (const auto& root : engine::Engine::Current().roots())
        if (root->name() == name) return root.get();
    return nullptr;
}

}  // namespace

// The banner wished at the top takes a strip above the header: the header's rows, and the
// buttons and the caption hanging from the top edge, all lie below the stand-in banner.
TEST_F(HomeScreen, TheTopBannerHasItsStripAboveTheUncoveredHeader) {
    // The app scene's banner machine, which this world does not load; the strip is drawn once the
    // banner's load has answered.
    engine::Node* ads = engine::Node::Create("AdMobInitializer");
    ads->AddComponent<AdMobInitializer>();
    ads->AddComponent<AdmobBannerControl>();
    Step(3);
    AdBannerUtil::ShowBanner(1);
    UIUtil::HomeShow(true);
    NodeOf("Image_CameraTelopArea")->SetActive(true);
    Step(60);
    engine::Node* banner = RootNamed(AdBannerUtil::STANDIN_NODE);
    ASSERT_NE(banner, nullptr);
    const float bannerBottom = RowsOf(banner->GetChild(0)).first;
    const float screenTop = static_cast<float>(engine::Screen::height());
    EXPECT_NEAR(screenTop - bannerBottom, AdBannerUtil::GetSmartBannerHeight(0.0f), 0.5f);

    // The strip was made by the home screen, once, and reaches below the banner.
    engine::Node* strip = NodeOf("Image_HomeTop_adspace");
    ASSERT_NE(strip, nullptr);
    EXPECT_NEAR(RowsOf(strip).second, screenTop, 0.5f);
    EXPECT_LE(RowsOf(strip).first, bannerBottom);
    EXPECT_GT(G::ad_banner_height, 0.0f);

    for (const char* row : {"Image_HomeTop", "Text_Name", "Text_Sex", "Image_Money", "Button_DayArea", "Button_LevelArea",
                            "Image_HealthIcon", "Button_FoodArea", "Button_Mission", "Button_Mail", "Button_Lucky",
                            "Button_ShowUpdate", "Image_CameraTelopArea"})
        EXPECT_LE(RowsOf(NodeOf(row)).second, bannerBottom + 0.5f) << row;
    // Below the header sit the caption and the side buttons, not on its lower edge.
    const float headerBottom = RowsOf(NodeOf("Image_HomeTop")).first;
    for (const char* below : {"Image_CameraTelopArea", "Button_Mail", "Button_Mission"})
        EXPECT_LE(RowsOf(NodeOf(below)).second, headerBottom + 0.5f) << below;
    AdBannerUtil::HideBanner();
}

// During a scene (the food shop's eating scene, the stroking scene) only the header shows: the
// gauges and the message line with it, but not the side buttons of the home view.
TEST_F(HomeScreen, TheTopOnlyViewKeepsTheHeaderGaugesAndMessageLine) {
    UIUtil::HomeShow(true);
    UIUtil::HomeTopOnlyShow(true);
    Step();
    for (const char* shown : {"Image_HomeTop", "Button_FoodArea", "Image_FoodBG", "Text_Message"})
        EXPECT_TRUE(NodeOf(shown)->activeInHierarchy()) << shown;
    for (const char* hidden : {"Button_Mission", "Button_Mail", "Button_Lucky", "Button_ZoomInCamera", "Button_Eat"})
        EXPECT_FALSE(NodeOf(hidden)->activeInHierarchy()) << hidden;
    UIUtil::HomeTopOnlyShow(false);
    Step();
    EXPECT_TRUE(NodeOf("Button_Mission")->activeInHierarchy());
}
