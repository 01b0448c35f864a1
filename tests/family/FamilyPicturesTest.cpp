// Pictures of the family scenes as the program draws them on the generated content, kept in the
// build's "pictures" folder for a person to look at: the meeting with a golden and a panda
// partner, the matching halfway through its clip, the end of the refusal, the newborn baby in
// its studio at two points of the circling with the first story page over it, and a details
// page. Each also checks that the scene's own colours are drawn.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "data/Lang.h"
#include "data/TP.h"
#include "engine/Animation.h"
#include "tests/family/FamilySceneWorld.h"
#include "tests/support/ScreenPicture.h"

namespace {

using MotionType = AnimalCafeControl::MotionType;

class FamilyPictures : public FamilySceneWorld {
protected:
    void TearDown() override {
        G::set_language(Lang::JP);
        FamilySceneWorld::TearDown();
    }
    bool Boot() {
        return BootToHome([] { G::set_language(Lang::ENG); });
    }
    bool Watch(const std::string& coat) {
        // The cafe visit has its own screens up, not the home.
        UIUtil::HomeShow(false);
        RequestCafe(MotionType::Watch, Coat(coat));
        if (!RunToCallback()) return false;
        Step(20);
        return true;
    }
    bool RunToBirth(const std::string& state, int maxFrames = 900) {
        return RunUntil([&] { return Birth()->GetStateName() == state; }, maxFrames);
    }
    static constexpr engine::Color32 kClothRed{200, 88, 88, 255};
    static constexpr engine::Color32 kChina{235, 235, 232, 255};
    static constexpr engine::Color32 kGoldenFur{215, 130, 50, 255};
    static constexpr engine::Color32 kBackdrop{255, 224, 232, 255};
    static constexpr engine::Color32 kBalloon{255, 255, 255, 255};
    static constexpr engine::Color32 kNextButton{180, 76, 32, 255};

    static int Count(const engine::Texture& t, int x0, int y0, int x1, int y1, engine::Color32 c, int tolerance = 30) {
        return CountNear(t, x0, y0, x1, y1, c, tolerance);
    }
};

}  // namespace

TEST_F(FamilyPictures, TheMeetingWithAGoldenAndWithAPandaPartner) {
    ASSERT_TRUE(Boot()) << FlowState();
    for (const char* coat : {"ham_gold-a", "ham_gold-b"}) {
        SCOPED_TRACE(coat);
        ASSERT_TRUE(Watch(coat));
        const auto shot = SavedScreen(std::string("cafe_watch_") + coat);
        ASSERT_TRUE(shot);
        EXPECT_GT(Count(*shot, 0, 200, 750, 650, kClothRed), 30000) << "the cafe table's cloth";
        EXPECT_GT(Count(*shot, 0, 550, 750, 850, kChina, 12), 3000) << "the cup and the sugar pot";
        RequestCafe(MotionType::Fin);
        ASSERT_TRUE(RunToCallback());
    }
}

TEST_F(FamilyPictures, TheMatchingHalfwayThroughItsClip) {
    ASSERT_TRUE(Boot()) << FlowState();
    ASSERT_TRUE(Watch("ham_gold-b"));
    UICafeControl::m_born_ok = true;
    RequestCafe(MotionType::Matching, Coat("ham_gold-b"));
    ASSERT_TRUE(RunUntil([] {
        engine::Animation* a = Cafe()->Sa();
        engine::AnimationState* s = a ? a->GetState("u_mating_01-f") : nullptr;
        return s && a->IsPlaying("u_mating_01-f") && s->normalizedTime() >= 0.5;
    }));
    const auto shot = SavedScreen("cafe_matching_half");
    ASSERT_TRUE(shot);
    EXPECT_GT(Count(*shot, 200, 450, 560, 850, kGoldenFur, 40), 2000) << "the pair close up";
}

TEST_F(FamilyPictures, TheEndOfTheRefusal) {
    ASSERT_TRUE(Boot()) << FlowState();
    ASSERT_TRUE(Watch("ham_gold-b"));
    RequestCafe(MotionType::Matching, Coat("ham_gold-b"));
    ASSERT_TRUE(RunToCallback());
    Step(10);
    const auto shot = SavedScreen("cafe_refusal_end");
    ASSERT_TRUE(shot);
    EXPECT_GT(Count(*shot, 0, 200, 750, 650, kClothRed), 30000) << "still at the cafe table, uncovered";
}

TEST_F(FamilyPictures, TheBabyInItsStudioWithTheFirstPageAndADetailsPage) {
    ASSERT_TRUE(Boot()) << FlowState();
    Birth()->Kick([](const std::string&) {});
    ASSERT_TRUE(RunToBirth("S_WAIT_EVENT2"));
    for (const char* name : {"birth_studio_page1_start", "birth_studio_page1_half_turn"}) {
        const auto shot = SavedScreen(name);
        ASSERT_TRUE(shot);
        EXPECT_GT(Count(*shot, 0, 860, 750, 1240, kBackdrop, 12), 100000) << name << ": the studio's backdrop";
        EXPECT_GT(Count(*shot, 0, 80, 750, 390, kBalloon, 4), 100000) << name << ": the story balloon";
        Step(180);
    }
    for (int i = 0; i < 5; ++i) {
        UIUtil::PushEvent_BUTTON(Birth(), "Button_TapTranslate", std::nullopt);
        Step(3);
    }
    ASSERT_TRUE(RunToBirth("S_WAIT_EVENT"));
    Step(2);
    ASSERT_TRUE(SavedScreen("birth_question"));
    UIUtil::PushEvent_BUTTON(Birth(), "Button_YES", std::nullopt);
    ASSERT_TRUE(RunToBirth("S_WAIT_EVENT1"));
    Step(2);
    const auto shot = SavedScreen("birth_details_page1");
    ASSERT_TRUE(shot);
    EXPECT_GT(Count(*shot, 0, 80, 750, 390, kBalloon, 4), 100000) << "the details balloon";
    EXPECT_GT(Count(*shot, 400, 70, 560, 140, kNextButton, 30), 3000) << "the forward button";
}
