// The newborn baby's scene on the real stage: the entry that hides only the main hamster and
// places the baby in the studio under the birth camera, the camera circling the baby one degree
// a frame also between requests, and the exit under the cover that puts the cage view back.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/Animation.h"
#include "framework/SoundManager.h"
#include "tests/family/FamilySceneWorld.h"

namespace {

// Boots the home stage, sends the birth scene its requests and checks the stage at named states
// and at the callback. RequestGrowth(true) starts the entry and RequestGrowth(false) the exit,
// which only makes sense after an entry has run on the same stage. The helpers read the camera
// from G::birthevent_cam and the circle's centre from Growth()->targetPos at the moment of the
// call, so they are valid only once the entry has placed both. The circling test predicts each
// camera place from one start position instead of adding up steps.
class BirthScene : public FamilySceneWorld {
protected:
    // The state is compared by its exact name, so a renamed state shows up here as a run that uses
    // up maxFrames and returns false.
    bool RunToGrowth(const std::string& state, int maxFrames = 600) {
        return RunUntil([&] { return Growth()->StateName() == state; }, maxFrames);
    }
    // Gives null while there is no birth camera. The helpers below dereference the result
    // directly, so they may be called only after the entry.
    static engine::Node* CamNode() { return G::birthevent_cam ? G::birthevent_cam->node() : nullptr; }
    // The camera's place after turning `degrees` about the world up axis through the centre.
    static engine::Vec3 Turned(const engine::Vec3& start, float degrees) {
        // Rotates the offset from the centre and leaves the height as it is. With the start at (0,
        // -10, -10) and the centre at (0, -9.9, -14.67), the offset is (0, -0.1, 4.67); turned by
        // -90 degrees it becomes (-4.67, -0.1, 0), so the camera is expected at (-4.67, -10,
        // -14.67).
        const engine::Vec3 c = Growth()->targetPos;
        return c + glm::angleAxis(glm::radians(degrees), engine::Vec3(0, 1, 0)) * (start - c);
    }
    static float HorizontalRadius() {
        // The height is left out because the camera stands 0.1 below the centre. The full distance
        // would be about 4.6711, which already misses 4.67 by more than the 1e-3 allowed.
        const engine::Vec3 d = CamNode()->position() - Growth()->targetPos;
        return std::sqrt(d.x * d.x + d.z * d.z);
    }
    // The camera looks at the circle's centre (horizontally).
    static bool FacesTheBaby() {
        // Local +z is the camera's viewing direction. Both vectors are flattened before
        // normalizing, so the 0.1 difference in height does not count; a dot product above 0.9999
        // allows an error of about 0.8 degrees.
        engine::Vec3 f = CamNode()->rotation() * engine::Vec3(0, 0, 1);
        engine::Vec3 to = Growth()->targetPos - CamNode()->position();
        f.y = to.y = 0.0f;
        return glm::dot(glm::normalize(f), glm::normalize(to)) > 0.9999f;
    }
};

}  // namespace

TEST_F(BirthScene, TheEntryShowsTheBabyAloneInTheStudioAndCallsBackWithTheSceneUp) {
    ASSERT_TRUE(BootToHome()) << FlowState();
    // Switched on before the request, so that the later check shows the entry leaving the child's
    // renderers alone while it turns off the main hamster's.
    G::set_child_animal_renders_onoff(true);
    ASSERT_TRUE(G::child_animal_renders_onoff());
    RequestGrowth(true);
    float maxCover = 0.0f;
    ASSERT_TRUE(RunUntil([&] {
        // Sampled inside the wait, so a cover that rises and falls again before S_SETUP_CAM is
        // still caught. It is read once more at the callback.
        maxCover = std::max(maxCover, Fade::Alpha());
        return Growth()->StateName() == "S_SETUP_CAM";
    }));
    engine::Node* baby = G::baby_animal.get();
    ASSERT_NE(baby, nullptr);
    EXPECT_TRUE(Near(baby->position(), {0.0f, -9.9f, -15.0f}));
    EXPECT_TRUE(SameAngles(baby->eulerAngles(), {0, 0, 0}));
    EXPECT_TRUE(baby->activeSelf());
    // The circle is centred 0.33 in front of the baby, not on it: -14.67 against -15. With the
    // camera at z -10 this gives the radius of 4.67 that the circling test expects.
    EXPECT_TRUE(Near(Growth()->targetPos, {0.0f, -9.9f, -14.67f}, 1e-4f));
    EXPECT_TRUE(CamNode()->activeSelf());
    EXPECT_TRUE(Near(CamNode()->position(), {0.0f, -10.0f, -10.0f}, 1e-4f));
    EXPECT_TRUE(SameAngles(CamNode()->eulerAngles(), {0, 180, 0}));
    EXPECT_FLOAT_EQ(G::birthevent_cam->fieldOfView, 10.0f);

    ASSERT_TRUE(RunToCallback());
    maxCover = std::max(maxCover, Fade::Alpha());
    EXPECT_EQ(maxCover, 0.0f) << "no fade of its own";
    EXPECT_FALSE(G::main_animal_renders_onoff());
    EXPECT_TRUE(G::child_animal_renders_onoff()) << "a child keeps its own renderers";
    EXPECT_TRUE(Growth()->m_bCmdpaused) << "scripted motion paused";
    const Stage s = Now();
    EXPECT_FALSE(s.touch);
    EXPECT_FALSE(s.rig);
    EXPECT_FALSE(s.fade3db);
    EXPECT_FALSE(s.toilets);
    EXPECT_FALSE(HomeShown());
    EXPECT_TRUE(SoundManager::IsSEPlaying(SoundManager::SE_KIND::KOHAMAPPRS));
    engine::Animation* anim = Growth()->Sa();
    ASSERT_NE(anim, nullptr);
    EXPECT_TRUE(anim->IsPlaying("n_idle_01-b"));
    EXPECT_TRUE(Growth()->isRotate);
    Step(30);
    EXPECT_TRUE(baby->activeSelf() && CamNode()->activeSelf()) << "the scene stays up after the callback";
    EXPECT_TRUE(Growth()->m_studio && Growth()->m_studio->activeSelf()) << "with its studio";
    EXPECT_EQ(ErrorBoxes(), std::vector<std::string>{});
}

TEST_F(BirthScene, TheCameraCirclesTheBabyOneDegreeAFrameAlsoWhileThePlayerWaits) {
    ASSERT_TRUE(BootToHome()) << FlowState();
    RequestGrowth(true);
    ASSERT_TRUE(RunToGrowth("S_PLAY_START"));
    // Taken before the first turn, so every case below counts its degrees from this place.
    const engine::Vec3 start = CamNode()->position();
    EXPECT_NEAR(HorizontalRadius(), 4.67f, 1e-3f);
    struct Case {
        int frames;
        float turned;
    };
    int done = 0;
    for (const Case& c : {Case{1, -1.0f}, Case{90, -90.0f}, Case{180, -180.0f}, Case{360, -360.0f}}) {
        SCOPED_TRACE(c.frames);
        // The cases hold total frame counts, so only the difference is stepped: 1, 89, 90 and 180
        // frames. The errors of single frames can therefore add up and be noticed.
        Step(c.frames - done);
        done = c.frames;
        EXPECT_TRUE(Near(CamNode()->position(), Turned(start, c.turned), 2e-3f));
        EXPECT_NEAR(HorizontalRadius(), 4.67f, 2e-3f);
        EXPECT_NEAR(CamNode()->position().y, -10.0f, 1e-4f);
        EXPECT_TRUE(FacesTheBaby());
    }
    EXPECT_EQ(Growth()->StateName(), "S_WAITREQ") << "it turned while waiting for the next request";
    EXPECT_TRUE(Near(CamNode()->position(), start, 2e-3f)) << "a full turn";
}

TEST_F(BirthScene, TheExitCoversTheScreenAndPutsTheCageViewBack) {
    ASSERT_TRUE(BootToHome()) << FlowState();
    RequestGrowth(true);
    ASSERT_TRUE(RunToCallback());
    Step(20);
    RequestGrowth(false);
    ASSERT_TRUE(RunToCallback());
    EXPECT_EQ(Fade::Alpha(), 1.0f);
    EXPECT_FALSE(Growth()->isRotate);
    // Taken after the callback. If the circling still ran, each frame would move the camera by
    // about 0.08 (one degree at radius 4.67), far more than the 1e-6 allowed.
    const engine::Vec3 cam = CamNode()->position();
    Step(3);
    EXPECT_TRUE(Near(CamNode()->position(), cam, 1e-6f)) << "circling off";
    EXPECT_FALSE(G::baby_animal->activeSelf());
    EXPECT_TRUE(Near(G::baby_animal->position(), {0.0f, -9.9f, -15.0f})) << "left at its studio place";
    EXPECT_FALSE(CamNode()->activeSelf());
    EXPECT_TRUE(G::main_animal_renders_onoff());
    EXPECT_FALSE(Growth()->m_bCmdpaused) << "resumed";
    const Stage s = Now();
    EXPECT_TRUE(s.touch);
    EXPECT_TRUE(s.rig);
    EXPECT_TRUE(s.fade3db);
    EXPECT_TRUE(s.toilets);
    EXPECT_TRUE(s.uiCam);
    EXPECT_TRUE(HomeShown());
    EXPECT_FALSE(Growth()->m_studio->activeSelf());
}
