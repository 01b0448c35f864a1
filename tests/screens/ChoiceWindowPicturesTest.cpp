// Pictures of the hamster-kind choice (with and without its question) and of the backup window,
// in English and Japanese, as the program draws them; kept in the build's "pictures" folder for a
// person to look at. Each test also checks that the window's own colours are drawn.
#include <string>

#include "data/Lang.h"
#include "engine/Texture.h"
#include "framework/Fade.h"
#include "framework/UI2BtnwinControl.h"
#include "framework/UICmnEventMachine.h"
#include "framework/UIUtil.h"
#include "model/G.h"
#include "screens/UIBackupControl.h"
#include "screens/UISelectHamControl.h"
#include "tests/support/BootScreenWorld.h"
#include "tests/support/ScreenPicture.h"

namespace {

const engine::Color32 kCream{255, 248, 236, 255};
const engine::Color32 kPositive{180, 80, 31, 255};
const engine::Color32 kNegative{95, 107, 122, 255};
const engine::Color32 kNeutral{243, 227, 195, 255};
const engine::Color32 kInk{74, 50, 34, 255};

class ChoicePictures : public BootScreenWorld {
protected:
    void TearDown() override {
        G::set_language(Lang::JP);
        TestWorld::TearDown();
    }
    template <class T>
    T* Open(const char* name) {
        UICmnEventMachine* host = UIUtil::Create(name, nullptr);
        host->Kick();
        return static_cast<T*>(host->m_statemachine);
    }
    template <class T>
    void StepTo(T* w, const std::string& state, int limit = 60) {
        for (int i = 0; i < limit && w->GetStateName() != state; ++i) Step();
        ASSERT_EQ(w->GetStateName(), state);
    }
    // The choice up and waiting for a pick, the view clear.
    UISelectHamControl* ShowChoice(Lang lang) {
        G::set_language(lang);
        Fade::ShowImmediate();
        confirm = Open<UI2BtnwinControl>("UI2BtnwinControl");
        auto* sel = Open<UISelectHamControl>("UISelectHamControl");
        StepTo(sel, "S_WAIT_KICK");
        sel->m_kickcb = [](const std::string&) {};
        StepTo(sel, "S_WAIT_EVENT");
        Step(2);
        return sel;
    }
    // The question over the choice, once the view is clear again.
    void ShowQuestion(UISelectHamControl* sel, const char* kind) {
        UIUtil::PushEvent_BUTTON(sel, kind, std::nullopt);
        StepTo(sel, "S_WAIT_CONFIRM", 120);
        Step(2);
    }
    UIBackupControl* ShowBackup(Lang lang) {
        G::set_language(lang);
        Fade::ShowImmediate();
        auto* w = Open<UIBackupControl>("UIBackupControl");
        StepTo(w, "S_WAIT_KICK");
        w->set_text();
        w->m_kickcb = [](const std::string&) {};
        StepTo(w, "S_WAIT_EVENT");
        Step(2);
        return w;
    }
    static int Count(const engine::Texture& t, int x0, int y0, int x1, int y1, engine::Color32 c, int tolerance = 12) {
        return CountNear(t, x0, y0, x1, y1, c, tolerance);
    }
    // The two cards of the choice (neutral buttons, one above the other) with their lettering,
    // on the cream window, and the close button at its corner.
    static void ExpectChoice(const engine::Texture& shot) {
        EXPECT_GT(Count(shot, 50, 270, 700, 1060, kCream), 20000);          // the window's body
        EXPECT_GT(Count(shot, 90, 640, 660, 870, kNeutral), 40000);         // the golden card
        EXPECT_GT(Count(shot, 90, 350, 660, 590, kNeutral), 40000);         // the djungarian card
        EXPECT_GT(Count(shot, 240, 640, 660, 870, kInk, 40), 400);          // the golden card's lettering
        EXPECT_GT(Count(shot, 240, 350, 660, 590, kInk, 40), 400);          // the djungarian card's
        EXPECT_GT(Count(shot, 645, 1010, 735, 1100, kPositive, 20), 1500);  // the close button
    }

    UI2BtnwinControl* confirm = nullptr;
};

}  // namespace

TEST_F(ChoicePictures, TheKindChoiceInEnglish) {
    ShowChoice(Lang::ENG);
    const auto shot = SavedScreen("selectham_eng");
    ASSERT_TRUE(shot);
    ExpectChoice(*shot);
}

TEST_F(ChoicePictures, TheKindChoiceInJapanese) {
    ShowChoice(Lang::JP);
    const auto shot = SavedScreen("selectham_jp");
    ASSERT_TRUE(shot);
    ExpectChoice(*shot);
}

TEST_F(ChoicePictures, TheQuestionOverTheChoiceInJapanese) {
    UISelectHamControl* sel = ShowChoice(Lang::JP);
    ShowQuestion(sel, UISelectHamControl::BUTTON_DJUNGARIAN);
    const auto shot = SavedScreen("selectham_confirm_jp");
    ASSERT_TRUE(shot);
    EXPECT_GT(Count(*shot, 150, 500, 600, 800, kPositive), 5000);  // the OK button
    EXPECT_GT(Count(*shot, 150, 500, 600, 800, kNegative), 5000);  // the CANCEL button
    EXPECT_LT(Count(*shot, 100, 400, 360, 900, kNeutral), 2000);   // the choice is behind the backdrop
}

TEST_F(ChoicePictures, TheBackupWindowInEnglish) {
    ShowBackup(Lang::ENG);
    const auto shot = SavedScreen("backup_eng");
    ASSERT_TRUE(shot);
    EXPECT_GT(Count(*shot, 120, 420, 630, 900, kCream), 60000);
    EXPECT_GT(Count(*shot, 120, 420, 630, 900, kPositive), 5000);  // yes
    EXPECT_GT(Count(*shot, 120, 420, 630, 900, kNegative), 5000);  // no
    EXPECT_GT(Count(*shot, 120, 600, 630, 800, kInk, 40), 300);    // the notice's lettering
}

TEST_F(ChoicePictures, TheBackupWindowInJapanese) {
    ShowBackup(Lang::JP);
    const auto shot = SavedScreen("backup_jp");
    ASSERT_TRUE(shot);
    EXPECT_GT(Count(*shot, 120, 420, 630, 900, kCream), 60000);
    EXPECT_GT(Count(*shot, 120, 600, 630, 800, kInk, 40), 300);
}
