// The second birth scene on the real stage: the 3D view covered first, the child in its fetched
// coat in the studio behind the cage under the birth camera, the 3D view uncovered over two
// seconds with the screen cover untouched; a missing coat leaves the nodes bare; the exit puts the
// stage back and ends covered.
#include <gtest/gtest.h>

#include <vector>

#include "tests/family/ReadySceneWorld.h"

namespace {

class SecondBirthScene : public ReadySceneWorld {
protected:
    void Enter() {
        AnimalBirthControl::SetEntry(true);
        Request(Birth2());
    }
};

}  // namespace

TEST_F(SecondBirthScene, TheChildInItsCoatFadesInOverTwoSecondsAndTheExitEndsCovered) {
    ASSERT_TRUE(BootToHome()) << FlowState();
    const auto coat = Coat("ham_gold-b");
    ASSERT_TRUE(coat);
    UIBirthControl::m_child_tex = coat;
    Enter();
    ASSERT_TRUE(RunToState(Birth2(), "S_MAIN_ANIMAL_RENDER_OFF1"));
    EXPECT_EQ(Fade3D::Alpha(), 1.0f) << "the 3D view covered first";
    ASSERT_TRUE(RunToState(Birth2(), "S_FADEIN"));
    EXPECT_FALSE(G::main_animal_renders_onoff());
    EXPECT_TRUE(G::child_animal_renders_onoff()) << "the main hamster's renderers only";
    ASSERT_TRUE(G::child_animal);
    EXPECT_TRUE(G::child_animal->activeSelf());
    EXPECT_TRUE(Near(G::child_animal->position(), {0, 1, -17}));
    EXPECT_TRUE(SameAngles(G::child_animal->eulerAngles(), {0, 0, 0}));
    EXPECT_TRUE(Wears(G::child_animal.get(), coat));
    engine::Camera* cam = G::birthevent_cam.get();
    EXPECT_TRUE(cam->node()->activeInHierarchy());
    EXPECT_TRUE(Near(cam->node()->position(), {0, 1.15f, -10}));
    EXPECT_TRUE(SameAngles(cam->node()->eulerAngles(), {0, 180, 0}));
    EXPECT_FLOAT_EQ(cam->fieldOfView, 10.0f);
    const Stage s = Now();
    EXPECT_FALSE(s.toilets || s.rig || s.touch);
    EXPECT_FALSE(HomeShown());
    ASSERT_NE(Birth2()->Sa(), nullptr);
    EXPECT_TRUE(Birth2()->Sa()->IsPlaying("n_idle_02"));
    int fading = 0;
    for (; fading < 200 && called == 0; ++fading) Step();
    ASSERT_EQ(called, 1);
    EXPECT_EQ(Fade3D::Alpha(), 0.0f);
    EXPECT_NEAR(fading, 60, 2) << "60 steps of fade";
    EXPECT_EQ(Fade::Alpha(), 0.0f) << "the screen cover untouched";
    EXPECT_EQ(called, 1);
    const engine::Vec3 camAt = cam->node()->position();
    Step(30);
    EXPECT_TRUE(Near(cam->node()->position(), camAt)) << "no circling";

    AnimalBirthControl::SetEntry(false);
    Request(Birth2());
    ASSERT_TRUE(RunToCallback());
    EXPECT_EQ(Fade::Alpha(), 1.0f) << "ends covered";
    EXPECT_FALSE(G::child_animal->activeSelf());
    EXPECT_FALSE(cam->node()->activeSelf());
    EXPECT_TRUE(HomeShown());
    EXPECT_TRUE(StageBack(Birth2()));
    EXPECT_EQ(ErrorBoxes(), std::vector<std::string>{});
}

TEST_F(SecondBirthScene, WithoutAFetchedCoatTheNodesStayBare) {
    ASSERT_TRUE(BootToHome()) << FlowState();
    UIBirthControl::m_child_tex = nullptr;
    Enter();
    ASSERT_TRUE(RunToCallback());
    EXPECT_TRUE(Wears(G::child_animal.get(), nullptr));
}
