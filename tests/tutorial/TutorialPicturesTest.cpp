// Pictures of the tutorial screen as the program draws it, kept in the build's "pictures" folder
// for a person to look at (and in tests/app/reference/tutorial); each checks that its own
// part is drawn.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/Lang.h"
#include "engine/Camera.h"
#include "framework/BG.h"
#include "framework/Fade.h"
#include "framework/UIUtil.h"
#include "model/G.h"
#include "model/PP.h"
#include "session/UIHomeControl.h"
#include "tests/support/ScreenPicture.h"
#include "tests/tutorial/TutoScreenWorld.h"
#include "tutorial/TutoFlow_StaffSay_Control.h"
#include "tutorial/TutorialTextRead.h"

namespace {

// Puts the tutorial screen into chosen states, saves a picture of each and counts pixels near an
// expected colour inside a rectangle to prove that the part was drawn. A test sets the pet's kind
// if it matters, optionally shows the home screen behind, calls Screen() for language and parts,
// fills in details, then takes Shot(). The counts are loose lower bounds, except for the greyed
// button, which has an upper one. Language, pet data and the screens are shared state, so the
// order of these calls matters.
const engine::Color32 kCream{255, 248, 236, 255};
const engine::Color32 kCaramel{180, 80, 31, 255};
const engine::Color32 kGrey{221, 216, 208, 255};

class TutoPictures : public TutoScreenWorld {
protected:
    void BeforeScreens() override {
        engine::Node* bg = engine::Node::Create("BG");
        // The node stays off while it is put together and is switched on once BG has its camera,
        // so BG is never active without one.
        bg->SetActive(false);
        auto* cam = bg->AddComponent<engine::Camera>();
        cam->depth = -10.0f;
        bg->AddComponent<BG>()->m_cam = engine::Ref<engine::Camera>(cam);
        bg->SetActive(true);
        Fade::ShowImmediate();
        // The home screen is made before the tutorial screen, as the main flow makes them.
        UICmnEventMachine* host = UIUtil::Create("UIHomeControl", nullptr);
        // The kick comes before m_statemachine is read, the same order in which the base class
        // opens its screens.
        host->Kick();
        home = static_cast<UIHomeControl*>(host->m_statemachine);
    }
    void TearDown() override {
        G::set_language(Lang::JP);
        TutoScreenWorld::TearDown();
    }
    void ShowHome() {
        // Gives the home screen up to 20 frames to reach S_0007 before the pet is set and the
        // screen shown.
        for (int i = 0; i < 20 && home->GetStateName() != "S_0007"; ++i) Step();
        G::pp()->set_animal_type(AnimalType::HAMSTER);
        G::pp()->set_name("Kinako");
        UIUtil::HomeShow(true);
        // Comes last, after the kind and the name are in place, so that the home screen is
        // refreshed from these values.
        UIUtil::affect_param_im();
    }
    // The tutorial panel with the given parts over a fresh screen, texts in the language.
    void Screen(Lang lang, const std::vector<std::string>& parts) {
        G::set_language(lang);
        // Hides the parts of an earlier call first; the test with two kinds builds the screen
        // twice and must not mix them. The language is already set at this point, because
        // set_text() writes the texts in it.
        tuto->hide_all();
        tuto->set_text();
        tuto->show(true);
        for (const std::string& p : parts) tuto->show_parts(p, true);
    }
    // Line `index` of the packaged script on the staff window, with its guide and marker.
    void SayLine(int index) {
        std::vector<TutorialItem> list;
        // Loads the script in the current language, so Screen() has to run before this.
        TutorialTextRead::setTutorialItem(list);
        const TutorialItem& line = TutorialTextRead::ItemAt(list, index);
        TutoFlow_StaffSay_Control::V->m_serif = line.text;
        // Writes the line into both window forms, so it appears in whichever one the caller has
        // shown.
        TutoFlow_StaffSay_Control::V->set_text();
        tuto->change_guidwindow(line.guidpath);
        tuto->change_guidmaker(line.type);
    }
    std::shared_ptr<engine::Texture> Shot(const std::string& name) {
        // Three frames pass so that changes made just before are drawn. The result can be null,
        // which the tests check before counting.
        Step(3);
        return SavedScreen("tutorial_" + name);
    }
    // Counts the pixels of the rectangle from x0,y0 to x1,y1 that lie within tol of the colour;
    // the tolerance leaves room for blended edges.
    static int Count(const engine::Texture& t, int x0, int y0, int x1, int y1, engine::Color32 c, int tol = 12) {
        return CountNear(t, x0, y0, x1, y1, c, tol);
    }
    // The first sprite goes to Image_HamTypeIcon01, the second to Image_HamTypeIcon02 and so on;
    // the fixed 0 in the name fits up to nine icons.
    void Icons(const std::vector<std::string>& sprites) {
        for (size_t i = 0; i < sprites.size(); ++i)
            UIUtil::FindAndSetSprite(tuto->m_panel.get(), "Image_HamTypeIcon0" + std::to_string(i + 1), sprites[i]);
    }

    UIHomeControl* home = nullptr;
};

}  // namespace

TEST_F(TutoPictures, ATapLineWithItsGuidePanelAndMarkerInEnglish) {
    ShowHome();
    Screen(Lang::ENG, {"Image_TransBG", "Image_TutorialWindowTap"});
    SayLine(124);
    const auto shot = Shot("tap_guide_en");
    ASSERT_TRUE(shot);
    EXPECT_GT(Count(*shot, 100, 620, 650, 1000, engine::Color32{255, 255, 255, 255}, 20), 20000);  // the help card
    EXPECT_TRUE(Shown("Image_TutorialMakerGauge"));
}

TEST_F(TutoPictures, AButtonLineInJapanese) {
    ShowHome();
    Screen(Lang::JP, {"Image_TransBG", "Image_TutorialWindowButton"});
    SayLine(26);
    const auto shot = Shot("button_jp");
    ASSERT_TRUE(shot);
    // The rectangle is 180 by 100, so 18000 pixels, and more than a sixth of them must have the
    // button's colour.
    EXPECT_GT(Count(*shot, 560, 280, 740, 380, kCaramel), 3000);  // the forward button
}

TEST_F(TutoPictures, TheTermsPanel) {
    Screen(Lang::ENG, {"Image_WhiteBG", "Image_TutorialBG", "Image_AgreeBG"});
    const auto shot = Shot("terms");
    ASSERT_TRUE(shot);
    EXPECT_GT(Count(*shot, 150, 400, 600, 900, kCream), 50000);
}

TEST_F(TutoPictures, BothKindPanels) {
    // The kind is set before the panel is built, because the panel offers a switch to the other
    // kind: blue for one and orange for the other, looked for in the same rectangle.
    G::pp()->set_animal_type(AnimalType::HAMSTER);
    Screen(Lang::ENG, {"Image_WhiteBG", "Image_TutorialBG", "Image_TypeSelectBG"});
    Icons({"ham_golden", "ham_kinkuma", "ham_albino", "ham_panda"});
    const auto golden = Shot("kind_golden");
    ASSERT_TRUE(golden);
    EXPECT_GT(Count(*golden, 120, 330, 630, 450, engine::Color32{91, 147, 201, 255}), 3000);  // offers the djungarian
    G::pp()->set_animal_type(AnimalType::JUNGARIAN);
    Screen(Lang::ENG, {"Image_WhiteBG", "Image_TutorialBG", "Image_TypeSelectBG"});
    Icons({"djan_normal", "djan_white", "djan_blue", "djan_yellow"});
    const auto djan = Shot("kind_djan");
    ASSERT_TRUE(djan);
    EXPECT_GT(Count(*djan, 120, 330, 630, 450, engine::Color32{224, 138, 76, 255}), 3000);  // offers the golden hamster
}

TEST_F(TutoPictures, AGoldenHamsterConfirmed) {
    G::pp()->set_animal_type(AnimalType::HAMSTER);
    Screen(Lang::ENG, {"Image_WhiteBG", "Image_TutorialBG", "Image_TypeDecideBG"});
    // Fills in the kind's name on the panel already shown; the text check below reads it back in
    // English.
    tuto->set_type(HAMSTERTYPE::GOLDEN);
    const auto shot = Shot("golden_confirmed");
    ASSERT_TRUE(shot);
    EXPECT_EQ(TextOf(tuto->m_panel.get(), "Text_HamType"), "Golden Hamster");
    EXPECT_GT(Count(*shot, 150, 400, 600, 900, kCream), 50000);
}

TEST_F(TutoPictures, AFemaleConfirmed) {
    Screen(Lang::ENG, {"Image_WhiteBG", "Image_TutorialBG", "Image_GenderDecideBG"});
    tuto->set_gender(Sex::FEMALE);
    const auto shot = Shot("female_confirmed");
    ASSERT_TRUE(shot);
    // The symbol is small and its edges blend, so the tolerance is wider and the bound lower than
    // for the panels.
    EXPECT_GT(Count(*shot, 275, 600, 475, 800, engine::Color32{255, 114, 184, 255}, 30), 1000);  // the pink symbol
}

TEST_F(TutoPictures, TheNamingPanelWithOkGreyed) {
    Screen(Lang::ENG, {"Image_WhiteBG", "Image_TutorialBG", "Image_NamingBG"});
    tuto->enable_okbtn(false);
    const auto shot = Shot("naming_disabled");
    ASSERT_TRUE(shot);
    // The greyed button is no longer the positive colour.
    EXPECT_LT(Count(*shot, 235, 550, 515, 650, kCaramel), 500);
}

TEST_F(TutoPictures, TheHowToPlayMenu) {
    ShowHome();
    Screen(Lang::ENG, {"Image_TransBG", "Image_ButtonTutorialWindowBG"});
    const auto shot = Shot("menu");
    ASSERT_TRUE(shot);
    EXPECT_GT(Count(*shot, 100, 300, 650, 1000, engine::Color32{243, 227, 195, 255}), 30000);  // the topic buttons
}

TEST_F(TutoPictures, TheEpisodeMidWipe) {
    Screen(Lang::ENG, {"Image_TutorialEpisode"});
    tuto->setEpisodeAnim();
    // The sum is 205 frames from the start of the animation, a point between the two groups' ends,
    // so the picture catches a wipe in progress.
    Step(45 + 95 + 15 + 50);  // the first group gone, the second under way
    const auto shot = Shot("episode_midwipe");
    ASSERT_TRUE(shot);
    EXPECT_FALSE(tuto->isanimend);
    // The second wipe has moved off its start while the fourth still rests at 0, which shows that
    // the wipes run one after another and not all at once.
    EXPECT_GT(TutoNode("Image_TextFade2")->position().x, 0.0f);
    EXPECT_FLOAT_EQ(TutoNode("Image_TextFade4")->position().x, 0.0f);
}
