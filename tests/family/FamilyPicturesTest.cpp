// Pictures of the family scenes as the program draws them on the generated content, kept in the
// build's "pictures" folder for a person to look at: the meeting with a golden and a panda
// partner, the matching halfway through its clip, the end of the refusal, the newborn baby in
// its studio at two points of the circling with the first story page over it, and a details
// page. Each also checks that the scene's own colours are drawn, and that the portrait screen
// frames the hamsters: whole, below the banner, about its middle.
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
    static constexpr engine::Color32 kCounter{130, 90, 60, 255};

    static int Count(const engine::Texture& t, int x0, int y0, int x1, int y1, engine::Color32 c, int tolerance = 30) {
        return CountNear(t, x0, y0, x1, y1, c, tolerance);
    }

    // The screen box (pixels, bottom-left origin) of the node's drawn renderers as the camera
    // projects their bounds.
    struct Box {
        engine::Vec2 lo{1e9f}, hi{-1e9f};
        void Add(const Box& b) { lo = glm::min(lo, b.lo), hi = glm::max(hi, b.hi); }
        float midX() const { return (lo.x + hi.x) / 2.0f; }
    };
    static Box OnScreen(engine::Node* n, const engine::Camera& cam) {
        Box box;
        for (engine::Renderer* r : n->GetComponentsInChildren<engine::Renderer>(false)) {
            const engine::Bounds b = r->bounds();
            for (int i = 0; i < 8; ++i) {
                const engine::Vec3 corner((i & 1) ? b.max().x : b.min().x, (i & 2) ? b.max().y : b.min().y,
                                          (i & 4) ? b.max().z : b.min().z);
                const engine::Vec3 p = cam.WorldToScreenPoint(corner);
                box.lo = glm::min(box.lo, engine::Vec2(p)), box.hi = glm::max(box.hi, engine::Vec2(p));
            }
        }
        return box;
    }
    // Whole on the screen, below the banner at its top, and not a speck.
    static void ExpectWhole(const Box& b, const char* what) {
        EXPECT_GT(b.lo.x, 0.0f) << what;
        EXPECT_LT(b.hi.x, 750.0f) << what;
        EXPECT_GT(b.lo.y, 0.0f) << what;
        EXPECT_LT(b.hi.y, 1334.0f - kBanner) << what;
        EXPECT_GT(b.hi.x - b.lo.x, 40.0f) << what << ": too small to see";
    }
    static void ExpectCentred(const Box& b, const char* what) {
        EXPECT_NEAR(b.midX(), 375.0f, 750.0f * 0.1f) << what;
    }
    // The meeting's pair: both whole, side by side about the middle of the screen.
    static void ExpectThePairFramed() {
        ASSERT_TRUE(G::event_animal && G::spouse_animal && G::event_cam);
        const Box player = OnScreen(G::event_animal.get(), *G::event_cam);
        const Box partner = OnScreen(G::spouse_animal.get(), *G::event_cam);
        ExpectWhole(player, "the player's hamster");
        ExpectWhole(partner, "the partner");
        Box pair = player;
        pair.Add(partner);
        ExpectCentred(pair, "the pair");
    }
    static constexpr float kBanner = 90.0f;  // the advertisement's strip
};

}  // namespace

TEST_F(FamilyPictures, TheMeetingWithAGoldenAndWithAPandaPartner) {
    ASSERT_TRUE(Boot()) << FlowState();
    for (const char* coat : {"ham_gold-a", "ham_gold-b"}) {
        SCOPED_TRACE(coat);
        ASSERT_TRUE(Watch(coat));
        const auto shot = SavedScreen(std::string("cafe_watch_") + coat);
        ASSERT_TRUE(shot);
        ExpectThePairFramed();
        EXPECT_GT(Count(*shot, 0, 450, 750, 700, kClothRed), 15000) << "the cafe table's cloth";
        EXPECT_GT(Count(*shot, 250, 600, 550, 720, kChina, 12), 500) << "the cup and the sugar pot";
        EXPECT_GT(Count(*shot, 0, 0, 750, 250, kCounter, 30), 150000) << "the counter in front of the cage";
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
    ExpectThePairFramed();
    EXPECT_GT(Count(*shot, 0, 450, 750, 700, kClothRed), 15000) << "still at the cafe table, uncovered";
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
        ASSERT_TRUE(G::baby_animal && G::birthevent_cam);
        const Box baby = OnScreen(G::baby_animal.get(), *G::birthevent_cam);
        ExpectWhole(baby, name);
        ExpectCentred(baby, name);
        EXPECT_GT(baby.lo.y, 390.0f) << name << ": above the story balloon";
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
