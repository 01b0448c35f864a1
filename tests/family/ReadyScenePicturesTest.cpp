// Pictures of the scenes no flow requests, as the program draws them on the generated content,
// kept in the build's "pictures" folder for a person to look at: the farewell of the child and of
// the parent halfway through the motion before the curtain, the second birth scene faded in with
// the child in a panda coat, the direct matching halfway through its clip, and the matching
// screen's confirmation window with the two hamsters.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "data/Lang.h"
#include "engine/Clipboard.h"
#include "family/UICafeControl.h"
#include "family/UIMatchingControl.h"
#include "model/PP.h"
#include "tests/family/ReadySceneWorld.h"
#include "tests/support/ScreenPicture.h"

namespace {

using Stays = UIFarewellControl::HamBleedingType;

// Each test boots to the home, requests one scene or screen, steps to a known moment and saves the
// picture. It then counts pixels close to a few reference colours inside a rectangle, so an empty
// or wrongly drawn picture fails without a stored image to compare. The minimum counts lie far
// below the rectangle's area, which leaves room for small changes in drawing. Coats and scene
// choices must be set before the request, and the scene or window is then run to its end.
class ReadyScenePictures : public ReadySceneWorld {
protected:
    // The language is global and Boot switches it to English, so it is put back for the tests that
    // follow.
    void TearDown() override {
        G::set_language(Lang::JP);
        ReadySceneWorld::TearDown();
    }
    bool Boot() {
        return BootToHome([] {
            G::set_language(Lang::ENG);
            G::pp()->set_sex(Sex::MALE);
            G::pp()->set_closenessLevel(12);
        });
    }
    // Polled every step, so a missing animation or clip simply means not yet. The test is "at
    // least half" because a frame step seldom lands on exactly 0.5, and the clip must still be
    // playing.
    static bool AtHalf(engine::Animation* a, const char* clip) {
        engine::AnimationState* s = a ? a->GetState(clip) : nullptr;
        return s && a->IsPlaying(clip) && s->normalizedTime() >= 0.5;
    }
    static int Count(const engine::Texture& t, int x0, int y0, int x1, int y1, engine::Color32 c, int tol = 30) {
        return CountNear(t, x0, y0, x1, y1, c, tol);
    }
    static constexpr engine::Color32 kCurtain{250, 236, 206, 255};
    static constexpr engine::Color32 kBackdrop{255, 224, 232, 255};
    static constexpr engine::Color32 kGoldenFur{215, 130, 50, 255};
    static constexpr engine::Color32 kWindow{255, 255, 255, 255};
    static constexpr engine::Color32 kCream{255, 246, 234, 255};
};

}  // namespace

TEST_F(ReadyScenePictures, TheFarewellOfTheChildAndOfTheParentAtHalfTheirMotion) {
    ASSERT_TRUE(Boot()) << FlowState();
    struct Case {
        Stays stays;
        const char* picture;
        const char* clip;
        bool child;
    };
    // The type names who stays, so Parent shows the child leaving with clip 02, and Child shows
    // the parent leaving with clip 01.
    for (const Case& c : {Case{Stays::Parent, "farewell_child_leaves_half", "e_farewell_02", true},
                          Case{Stays::Child, "farewell_parent_leaves_half", "e_farewell_01", false}}) {
        SCOPED_TRACE(c.picture);
        UIFarewellControl::bleedingtype = c.stays;
        // The ceremony's screen has the home hidden.
        UIUtil::HomeShow(false);
        Request(Farewell());
        // The animation is fetched again at each step, from the child or the parent, whichever
        // leaves in this case.
        ASSERT_TRUE(RunUntil([&] { return AtHalf(c.child ? Farewell()->SaChild() : Farewell()->Sa(), c.clip); }));
        const auto shot = SavedScreen(c.picture);
        ASSERT_TRUE(shot);
        EXPECT_GT(Count(*shot, 0, 300, 750, 1100, kCurtain, 16), 100000) << "the curtain behind";
        // Fur is shaded by the light, hence the wider tolerance of 45 against 16 for the flat
        // curtain.
        EXPECT_GT(Count(*shot, 150, 200, 600, 1100, kGoldenFur, 45), 3000) << "the leaving hamster";
        // The first farewell has to finish before the loop requests the second; the fade-in and
        // ten steps then clear the screen for the next picture.
        ASSERT_TRUE(RunToCallback());
        Fade::FadeIn();
        Step(10);
    }
}

TEST_F(ReadyScenePictures, TheSecondBirthSceneWithTheChildInAPandaCoat) {
    ASSERT_TRUE(Boot()) << FlowState();
    // The coat and the entry flag are static and must be in place before the request. The
    // assertion stops the test if the coat could not be loaded.
    UIBirthControl::m_child_tex = Coat("ham_gold-b");
    ASSERT_TRUE(UIBirthControl::m_child_tex);
    AnimalBirthControl::SetEntry(true);
    Request(Birth2());
    // Unlike the farewells, this picture is taken after the callback, when the scene has faded in.
    ASSERT_TRUE(RunToCallback());
    Step(2);
    const auto shot = SavedScreen("second_birth_child_coat");
    ASSERT_TRUE(shot);
    EXPECT_GT(Count(*shot, 0, 700, 750, 1240, kBackdrop, 12), 60000) << "the studio's backdrop";
    EXPECT_GT(Count(*shot, 150, 300, 600, 1000, kWindow, 30), 2000) << "the panda's white";
}

TEST_F(ReadyScenePictures, TheDirectMatchingHalfwayThroughItsClip) {
    ASSERT_TRUE(Boot()) << FlowState();
    // The spouse's coat is set on the player itself before the request starts it.
    Matching()->m_spouse_tex = Coat("ham_gold-b");
    // The matching screen has the home hidden.
    UIUtil::HomeShow(false);
    Request(Matching());
    ASSERT_TRUE(RunUntil([] { return AtHalf(Matching()->Sa(), "u_mating_01-m"); }));
    const auto shot = SavedScreen("direct_matching_half");
    ASSERT_TRUE(shot);
    EXPECT_GT(Count(*shot, 150, 300, 600, 1000, kGoldenFur, 40), 2000) << "the pair close up";
    ASSERT_TRUE(RunToCallback());
}

TEST_F(ReadyScenePictures, TheConfirmationWindowWithTwoHamsters) {
    ASSERT_TRUE(Boot()) << FlowState();
    UICmnEventMachine* host = UIUtil::Create("UIMatchingControl", [] {});
    ASSERT_NE(host, nullptr);
    host->Kick();
    auto* screen = dynamic_cast<UIMatchingControl*>(host->m_statemachine);
    ASSERT_NE(screen, nullptr);
    // Each wait has a limit of 300 frames, so a screen stuck in another state fails here instead
    // of hanging.
    auto runTo = [&](const char* state) { return RunUntil([&] { return screen->GetStateName() == state; }, 300); };
    ASSERT_TRUE(runTo("S_WAIT_KICK"));
    PP* pp = G::pp();
    const std::string name = pp->name();
    // The code is built from the current player, so the player briefly becomes a female panda
    // called Kinako. Name, sex and coat are changed back before the screen opens, so that the
    // window shows two different hamsters.
    pp->set_name("Kinako");
    pp->set_sex(Sex::FEMALE);
    pp->set_ham_type(HAMSTERTYPE::PANDA);
    const std::string text = UICafeControl::encode_qrtext_for_display_work(screen->qrstring().value_or(""));
    pp->set_name(name);
    pp->set_sex(Sex::MALE);
    pp->set_ham_type(HAMSTERTYPE::GOLDEN);
    screen->Kick([](const std::string&) {});
    ASSERT_TRUE(runTo("S_SHOW_SELECT"));
    UIUtil::PushEvent_BUTTON(screen, "Button_InputData", std::nullopt);
    ASSERT_TRUE(runTo("S_SHOW_INPUTDATADLG"));
    // The clipboard is filled before Button_Cancel, which leaves this dialog open. The three steps
    // let the press be handled, so the state check is not met merely by the state from before it.
    engine::Clipboard::SetText(text);
    UIUtil::PushEvent_BUTTON(screen, "Button_Cancel", std::nullopt);
    Step(3);
    ASSERT_TRUE(runTo("S_SHOW_INPUTDATADLG"));
    UIUtil::PushEvent_BUTTON(screen, "Button_OK", std::nullopt);
    ASSERT_TRUE(runTo("S_SHOW_SCANDLG"));
    Step(3);
    const auto shot = SavedScreen("matching_confirmation");
    ASSERT_TRUE(shot);
    // The rectangle holds about 460,000 pixels, so roughly a third must be cream.
    EXPECT_GT(Count(*shot, 80, 280, 670, 1060, kCream, 14), 150000) << "the window and its two cards";
    // Answering no returns the screen to its idle state.
    UIUtil::PushEvent_BUTTON(screen, "Button_NO", std::nullopt);
    ASSERT_TRUE(runTo("S_WAIT_KICK"));
}
