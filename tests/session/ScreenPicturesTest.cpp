// Pictures of the first screens as the program draws them, kept in the build's "pictures" folder
// for a person to look at; each test also checks that its screen's own colours are drawn.
#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "data/Lang.h"
#include "engine/Camera.h"
#include "engine/SceneManager.h"
#include "engine/Texture.h"
#include "engine/render/ScreenRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "framework/BG.h"
#include "framework/Fade.h"
#include "framework/MainEventMachine.h"
#include "framework/UH.h"
#include "framework/UICmnEventMachine.h"
#include "framework/UIUtil.h"
#include "model/G.h"
#include "model/PP.h"
#include "session/UIHomeControl.h"
#include "session/UILogoControl.h"
#include "session/UINewArrivalControl.h"
#include "session/UITitle2Control.h"
#include "session/UIUpdateShowControl.h"
#include "tests/support/BootScreenWorld.h"
#include "tests/support/ScreenPicture.h"
#include "tests/support/TestWorld.h"
#include "util/HierarchyUtility.h"

namespace {

// Each test opens one control by name, steps frames until the control's state name says it is on
// screen, saves the picture and counts pixels near an expected colour in a rectangle. The counts
// are lower bounds well under the area searched, so small shifts in drawing do not fail a test,
// while a missing part does.
class Pictures : public BootScreenWorld {
protected:
    // MinValue stands for a play with no ending. The title shows its start button once an ending
    // time is set, so this value decides what its picture contains.
    void BeforeBoot() override {
        G::pp()->set_endts(DateTime::MinValue());
    }
    // The language is global and several tests switch it, so it goes back to Japanese before the
    // world is torn down.
    void TearDown() override {
        G::set_language(Lang::JP);
        TestWorld::TearDown();
    }
    // Creates the control without a creation callback, kicks its host and hands back the state
    // machine. Callers cast the result with static_cast, which checks nothing, so the name passed
    // here must belong to the type they cast to.
    StateManager* Open(const char* name) {
        UICmnEventMachine* host = UIUtil::Create(name, nullptr);
        host->Kick();
        return host->m_statemachine;
    }
    std::shared_ptr<engine::Texture> Picture(const std::string& name) { return SavedScreen(name); }
    // Home shown with known header values for a golden hamster of that name.
    UIHomeControl* ShowHome(const std::string& name) {
        Fade::ShowImmediate();
        auto* home = static_cast<UIHomeControl*>(Open("UIHomeControl"));
        // The frame limit keeps a control that never reaches the state from hanging the run; the
        // checks after it fail instead.
        for (int i = 0; i < 10 && home->GetStateName() != "S_0007"; ++i) Step();
        G::pp()->set_animal_type(AnimalType::HAMSTER);
        UIUtil::HomeShow(true);
        UH::HeaderValues v;
        v.name = name;
        v.sex = Sex::FEMALE;
        v.staying_days = 12.7f;
        v.closenessLevel = 7;
        v.coin = 98765;
        v.hunger = 7.5f;
        v.thirsty = 4.0f;
        v.hicon = GAD::HIcon::good;
        UH::affect_param(v);
        Step(2);
        return home;
    }
    // The corners go in as low x, low y, high x, high y. The default tolerance of 12 suits flat
    // colours; lettering is counted with 30 or 40, which also takes in shades further from the
    // pure colour.
    static int Count(const engine::Texture& t, int x0, int y0, int x1, int y1, engine::Color32 c, int tolerance = 12) {
        return CountNear(t, x0, y0, x1, y1, c, tolerance);
    }
};

}  // namespace

TEST_F(Pictures, TheMakersLogoOnWhite) {
    // The background camera, as the stage holds it.
    engine::Node* bg = engine::Node::Create("BG");
    // The node stays inactive while its camera and BG are put together, so BG first becomes active
    // with m_cam already set.
    bg->SetActive(false);
    auto* bgCam = bg->AddComponent<engine::Camera>();
    bgCam->depth = -10.0f;  // behind the screens
    bg->AddComponent<BG>()->m_cam = engine::Ref<engine::Camera>(bgCam);
    bg->SetActive(true);
    Fade::ShowImmediate();
    StateManager* logo = Open("UILogoControl");
    // S_0005 is the state in which the logo waits after its fade in has begun.
    for (int i = 0; i < 30 && logo->GetStateName() != "S_0005"; ++i) Step();
    // Ten frames outlast the 0.2 second fade, about six frames at 30 a second, and end well before
    // the two second wait is over, so the logo is fully drawn.
    Step(10);
    const auto shot = Picture("logo");
    ASSERT_TRUE(shot);
    // The strip has 750 * 200 = 150000 pixels and more than 142500 of them, 95 percent, must be
    // white within a tolerance of 2.
    EXPECT_GT(Count(*shot, 0, 0, 750, 200, engine::Color32{255, 255, 255, 255}, 2), 750 * 190);  // white around it
    EXPECT_GT(Count(*shot, 135, 587, 615, 827, engine::Color32{180, 80, 31, 255}), 2000);         // the caramel ring
}

TEST_F(Pictures, TheEnglishTitle) {
    G::set_language(Lang::ENG);
    auto* title = static_cast<UITitle2Control*>(Open("UITitle2Control"));
    for (int i = 0; i < 10 && title->GetStateName() != "S_0007"; ++i) Step();
    // Giving the built title a callback is what makes it open, so an empty one is enough here. It
    // must come after S_0007 is reached, when the panel exists.
    title->m_kickcb = [] {};
    for (int i = 0; i < 30 && title->GetStateName() != "S_0006"; ++i) Step();
    Step(12);  // past the overlay's fade in
    const auto shot = Picture("title_eng");
    ASSERT_TRUE(shot);
    // The rectangle is 600 by 300, 180000 pixels, so the card's colour has to fill a little more
    // than a ninth of it.
    EXPECT_GT(Count(*shot, 75, 847, 675, 1147, engine::Color32{255, 217, 168, 255}), 20000);  // the logo's card
    EXPECT_GT(Count(*shot, 75, 847, 675, 1147, engine::Color32{90, 58, 34, 255}, 30), 500);  // its lettering
}

TEST_F(Pictures, TheHomeHeaderWithKnownValues) {
    ShowHome("Kinako");
    const auto shot = Picture("home_header");
    ASSERT_TRUE(shot);
    EXPECT_GT(Count(*shot, 0, 1100, 750, 1334, engine::Color32{161, 199, 174, 255}), 1000);  // the green rim of the bar
}

TEST_F(Pictures, TheNewArrivalPagesOfGroupFourInJapanese) {
    G::set_language(Lang::JP);
    G::pp()->set_name("きなこ");
    auto* pages = static_cast<UINewArrivalControl*>(Open("UINewArrivalControl"));
    for (int i = 0; i < 20 && pages->GetStateName() != "S_WAIT_KICK"; ++i) Step();
    // The group and the callback below are meant for a control that is waiting for them, so the
    // test stops here if it has not got that far.
    ASSERT_EQ(pages->GetStateName(), "S_WAIT_KICK");
    // Set before the callback, because the callback starts the pages and the group must be known
    // by then.
    pages->m_req_rgroup = GAD::RGroup::group_04;
    pages->m_kickcb = [](const std::string&) {};
    for (int i = 0; i < 60 && pages->GetStateName() != "S_WAIT_EVENT"; ++i) Step();
    ASSERT_EQ(pages->GetStateName(), "S_WAIT_EVENT");
    const auto shot = Picture("newarrival_jp");
    ASSERT_TRUE(shot);
    EXPECT_GT(Count(*shot, 100, 400, 650, 900, engine::Color32{255, 248, 236, 255}), 100000);  // the cream card
    // Each button area is 200 by 60, 12000 pixels; 5000 leaves room for the caption and the edges.
    EXPECT_GT(Count(*shot, 420, 340, 620, 400, engine::Color32{180, 80, 31, 255}), 5000);     // the next button
    EXPECT_GT(Count(*shot, 120, 340, 320, 400, engine::Color32{95, 107, 122, 255}), 5000);    // the back button
    EXPECT_GT(Count(*shot, 100, 600, 650, 800, engine::Color32{74, 50, 34, 255}, 40), 300);  // the page's lettering
}

TEST_F(Pictures, TheUpdateNoticeInEnglish) {
    G::set_language(Lang::ENG);
    auto* notice = static_cast<UIUpdateShowControl*>(Open("UIUpdateShowControl"));
    for (int i = 0; i < 20 && notice->GetStateName() != "S_WAIT_KICK"; ++i) Step();
    ASSERT_EQ(notice->GetStateName(), "S_WAIT_KICK");
    notice->m_kickcb = [](const std::string&) {};
    // The notice gets up to 200 frames to open, against 60 for the new arrival pages; the loop
    // ends as soon as the state is reached.
    for (int i = 0; i < 200 && notice->GetStateName() != "S_WAIT_EVENT"; ++i) Step();
    ASSERT_EQ(notice->GetStateName(), "S_WAIT_EVENT");
    const auto shot = Picture("updatenotice_eng");
    ASSERT_TRUE(shot);
    EXPECT_GT(Count(*shot, 0, 0, 750, 200, engine::Color32{255, 217, 168, 255}), 750 * 190);  // the peach page
    EXPECT_GT(Count(*shot, 420, 340, 620, 400, engine::Color32{180, 80, 31, 255}), 5000);     // the next button
    EXPECT_GT(Count(*shot, 100, 600, 650, 800, engine::Color32{74, 50, 34, 255}, 40), 300);  // the page's lettering
}

TEST_F(Pictures, TheHomeInJapaneseHasNoEnglishWord) {
    G::set_language(Lang::JP);
    UIHomeControl* home = ShowHome("きなこ");
    const auto shot = Picture("home_jp");
    ASSERT_TRUE(shot);
    // Brings the canvases up to date, so that the corners read further down match the layout.
    engine::Canvas::ForceUpdateCanvases();
    for (engine::Text* text : home->m_panel->GetComponentsInChildren<engine::Text>(false)) {
        const std::string& s = text->text;
        // Counts letters byte by byte. In the C locale the bytes of Japanese text in UTF-8 are not
        // letters, so "Lv" would give 2 and a kana or a digit 0. The unsigned char parameter
        // matters: isalpha is undefined for the negative values a plain char can hold.
        EXPECT_EQ(std::count_if(s.begin(), s.end(), [](unsigned char c) { return std::isalpha(c); }), 0)
            << text->node()->name() << " shows '" << s << "'";
    }
    // Each label and caption of the header and the bottom bar draws its lettering.
    for (const char* name : {"Text_DayLabel", "Text_LevelLabel", "Text_EatCaption", "Text_TouchCaption",
                             "Text_ShopCaption", "Text_CameraCaption", "Text_FocusCaption", "Text_SpecialCaption",
                             "Text_SwitchCaption", "Text_OptionCaption"}) {
        // The search area comes from the label's own rectangle, so the check follows the label
        // when the layout moves.
        const auto corners =
            engine::ScreenCornersOf(*engine::RectOf(HierarchyUtility::FindGameObject(home->m_panel.get(), name)));
        ASSERT_TRUE(corners) << name;
        // Folds the corners into their lowest and highest x and y, which gives the right box
        // whatever order the corners come in.
        engine::Vec2 lo = corners->front(), hi = corners->front();
        for (const engine::Vec2& p : *corners) lo = glm::min(lo, p), hi = glm::max(hi, p);
        EXPECT_GT(Count(*shot, int(lo.x), int(lo.y), int(hi.x), int(hi.y), engine::Color32{74, 50, 34, 255}, 40), 40)
            << name;
    }
}
