// Pictures of the two offer windows of the reward mail, the pellet mail's in English and the
// lucky mail's in Japanese, as the program draws them; kept in the build's "pictures" folder for a
// person to look at. Each checks that the window's body, its letter and its buttons are drawn.
#include <string>

#include "data/Lang.h"
#include "engine/Texture.h"
#include "framework/Fade.h"
#include "framework/UICmnEventMachine.h"
#include "framework/UIUtil.h"
#include "model/G.h"
#include "services/UIAdWin2Control.h"
#include "services/UIAdwinControl.h"
#include "tests/support/BootScreenWorld.h"
#include "tests/support/ScreenPicture.h"

namespace {

const engine::Color32 kCream{255, 248, 236, 255};
const engine::Color32 kPositive{180, 80, 31, 255};
const engine::Color32 kNegative{95, 107, 122, 255};
const engine::Color32 kInk{74, 50, 34, 255};
const engine::Color32 kPeach{255, 217, 168, 255};

class AdOfferPictures : public BootScreenWorld {
protected:
    void TearDown() override {
        G::set_language(Lang::JP);
        TestWorld::TearDown();
    }
    // The offer of that class up and waiting for a press, the view clear.
    void ShowOffer(const char* className, Lang lang) {
        G::set_language(lang);
        Fade::ShowImmediate();
        UICmnEventMachine* host = UIUtil::Create(className, nullptr);
        host->Kick();
        StateManager* w = host->m_statemachine;
        for (int i = 0; i < 60 && w->GetStateName() != "S_WAIT_KICK"; ++i) Step();
        ASSERT_EQ(w->GetStateName(), "S_WAIT_KICK");
        dynamic_cast<UIKickInterface*>(w)->m_kickcb = [](const std::string&) {};
        for (int i = 0; i < 10 && w->GetStateName() != "S_WAIT_EVENT"; ++i) Step();
        ASSERT_EQ(w->GetStateName(), "S_WAIT_EVENT");
        Step(2);
    }
    static int Count(const engine::Texture& t, int x0, int y0, int x1, int y1, engine::Color32 c, int tolerance = 12) {
        return CountNear(t, x0, y0, x1, y1, c, tolerance);
    }
    // Areas from the bottom left of the 750 x 1334 screen: the cream window, the play mark of the
    // letter, the title's lettering on its ribbon, the message lines and the two buttons.
    static void ExpectOffer(const engine::Texture& shot) {
        EXPECT_GT(Count(shot, 60, 290, 690, 1040, kCream), 150000);      // the window's body
        EXPECT_GT(Count(shot, 300, 740, 450, 880, kPositive, 20), 2000);  // the letter's rim and play mark
        EXPECT_GT(Count(shot, 300, 740, 450, 880, kPeach, 20), 500);      // the play mark's disc
        EXPECT_GT(Count(shot, 110, 930, 640, 1005, kInk, 50), 300);       // the title on its ribbon
        EXPECT_GT(Count(shot, 90, 560, 660, 700, kInk, 40), 400);         // the first two lines
        EXPECT_GT(Count(shot, 410, 335, 640, 420, kPositive, 20), 8000);  // yes
        EXPECT_GT(Count(shot, 110, 335, 340, 420, kNegative, 20), 8000);  // no
    }
};

}  // namespace

TEST_F(AdOfferPictures, ThePelletMailsOfferInEnglish) {
    ShowOffer(UIAdwinControl::ClassName, Lang::ENG);
    const auto shot = SavedScreen("ad_offer_pellet_eng");
    ASSERT_TRUE(shot);
    ExpectOffer(*shot);
}

TEST_F(AdOfferPictures, TheLuckyMailsOfferInJapanese) {
    ShowOffer(UIAdWin2Control::ClassName, Lang::JP);
    const auto shot = SavedScreen("ad_offer_lucky_jp");
    ASSERT_TRUE(shot);
    ExpectOffer(*shot);
}
