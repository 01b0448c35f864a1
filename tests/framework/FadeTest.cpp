/*
 * Runs the screen overlays frame by frame and checks how far they cover the picture, from 0
 * (clear) to 1 (covered). Fade, Fade3D and Fade3Db share one table of overlays looked up by name,
 * so Create has to come before a fade can have an effect. A fade sets its starting value at once
 * and moves on with each Step. The cover drives two other things: the material's _Range, which is
 * 1 minus the cover, and the overlay's camera, which is on while the cover is not 0. The last test
 * covers the background camera behind BG.
 */
#include <string>
#include <vector>

#include "engine/Camera.h"
#include "engine/Layers.h"
#include "engine/Material.h"
#include "engine/Node.h"
#include "engine/Renderer.h"
#include "engine/Shader.h"
#include "framework/BG.h"
#include "framework/Capture.h"
#include "framework/Fade.h"
#include "tests/support/TestWorld.h"

// Polls the cover values from inside the fixture, where Step is reachable.
class FadeRun : public TestWorld {
protected:
    // Reads the value after each Step, so the first entry is the cover after one frame and the
    // value before the call is not included.
    std::vector<float> Poll(int n, const std::string& name = "Fade") {
        std::vector<float> seen;
        for (int i = 0; i < n; ++i) {
            Step();
            seen.push_back(Fade::Alpha(name));
        }
        return seen;
    }
    // Find's result is used unchecked here and in MaterialOf, so the overlay must have been
    // created.
    engine::Camera* CameraOf(const std::string& name) { return Fade::Find(name)->m_cam.get(); }
    std::shared_ptr<engine::Material> MaterialOf(const std::string& name) { return Fade::Find(name)->m_mr->material(); }
};

TEST_F(FadeRun, SetUpMakesTheQuadTheMaterialAndTheCamera) {
    engine::Node* n = Fade::Create();
    EXPECT_EQ(n->name(), "Fade");
    EXPECT_EQ(n->position(), engine::Vec3(0, 0, -10000));
    Fade* f = Fade::Find();
    ASSERT_NE(f, nullptr);
    engine::Node* obj = f->m_obj.get();
    ASSERT_NE(obj, nullptr);
    EXPECT_EQ(obj->name(), "obj");
    EXPECT_EQ(obj->parent(), n);
    // With the node at z -10000 this puts the quad at -9999, one unit in front of the camera and
    // between its clip planes at 0.1 and 10.
    EXPECT_EQ(obj->localPosition(), engine::Vec3(0, 0, 1));
    EXPECT_EQ(obj->localScale(), engine::Vec3(0.7f, 1.2f, 1));
    EXPECT_EQ(obj->layer(), engine::Layers::NameToLayer("UI"));
    auto* mr = obj->GetComponent<engine::MeshRenderer>();
    ASSERT_EQ(mr, f->m_mr.get());
    ASSERT_NE(mr->mesh, nullptr);
    // Scaled by 0.7 and 1.2, this corner lies at (0.385, 0.66). The camera sees 0.5 up and down,
    // so the quad reaches past the top, and it fills the width up to an aspect of 0.77; a 750 x
    // 1334 screen has about 0.56.
    EXPECT_EQ(mr->mesh->vertices[3], engine::Vec3(0.55f, 0.55f, 0));
    auto m = mr->material();
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->shader()->name(), "FadeM/shaders/UI-Fade-Alpha");
    EXPECT_EQ(m->GetTexture("_MaskTex"), f->m_masktex);
    ASSERT_NE(f->m_masktex, nullptr);
    EXPECT_EQ(f->m_masktex->name, "all");
    EXPECT_EQ(m->GetColor("_Color"), engine::Vec4(1));
    // A _Range of 1 is the clear state, which is also why the camera starts switched off.
    EXPECT_EQ(m->GetFloat("_Range"), 1.0f);

    engine::Camera* cam = f->m_cam.get();
    ASSERT_NE(cam, nullptr);
    EXPECT_EQ(cam->node(), n);
    EXPECT_TRUE(cam->orthographic);
    EXPECT_EQ(cam->orthographicSize, 0.5f);
    EXPECT_EQ(cam->nearClipPlane, 0.1f);
    EXPECT_EQ(cam->farClipPlane, 10.0f);
    EXPECT_EQ(cam->depth, 40.0f);
    EXPECT_EQ(cam->cullingMask, 1 << engine::Layers::NameToLayer("UI"));
    EXPECT_EQ(cam->clearFlags, engine::CameraClearFlags::Depth);
    EXPECT_FALSE(cam->enabled());
    // The quad lies inside the camera's view, in front of it.
    const engine::Vec3 p = cam->WorldToViewportPoint(obj->position());
    EXPECT_NEAR(p.x, 0.5f, 1e-4f);
    EXPECT_NEAR(p.y, 0.5f, 1e-4f);
    EXPECT_NEAR(p.z, 1.0f, 1e-4f);
}

TEST_F(FadeRun, DefaultFadeOutTakesEightFrameEnds) {
    Fade::Create();
    Fade::FadeOut(-1);
    EXPECT_EQ(Fade::Alpha(), 0.0f);
    EXPECT_FALSE(Fade::IsDoneFadeOut());
    // A time of -1 takes the default of eight steps, 1/8 each. The ninth value shows that the
    // cover then holds at 1.
    const std::vector<float> want = {0.125f, 0.25f, 0.375f, 0.5f, 0.625f, 0.75f, 0.875f, 1.0f, 1.0f};
    const std::vector<float> seen = Poll(9);
    ASSERT_EQ(seen.size(), want.size());
    for (size_t i = 0; i < want.size(); ++i) EXPECT_FLOAT_EQ(seen[i], want[i]) << "frame " << i + 1;
    EXPECT_TRUE(Fade::IsDoneFadeOut());
    EXPECT_FALSE(Fade::IsDoneFadeIn());
}

TEST_F(FadeRun, StepsFollowTheRequestedTimeNotTheFrameRate) {
    Fade::Create();
    Fade::FadeIn(0.1f);  // ceil(3) steps from 1
    EXPECT_EQ(Fade::Alpha(), 1.0f);
    // The 0.1 seconds become three steps of 1/3, and the fourth poll shows that the value does not
    // run below 0.
    const std::vector<float> seen = Poll(4);
    EXPECT_NEAR(seen[0], 2.0f / 3.0f, 1e-6f);
    EXPECT_NEAR(seen[1], 1.0f / 3.0f, 1e-6f);
    // The last step has to land on exactly 0, not near it: the camera stays on for any cover other
    // than 0.
    EXPECT_EQ(seen[2], 0.0f);
    EXPECT_EQ(seen[3], 0.0f);
    EXPECT_TRUE(Fade::IsDoneFadeIn());
}

TEST_F(FadeRun, TheCameraIsOnExactlyWhileTheOverlayCoversSomething) {
    Fade::Create();
    engine::Camera* cam = CameraOf("Fade");
    Fade::FadeOut(-1);
    EXPECT_FALSE(cam->enabled());  // 0 at once
    Step();
    EXPECT_TRUE(cam->enabled());
    Poll(8);
    EXPECT_TRUE(cam->enabled());
    Fade::FadeIn(-1);
    // The first pass checks the cover of 1 before any step. It reaches 0 at i = 8, so the last two
    // passes check the clear state.
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(cam->enabled(), Fade::Alpha() != 0.0f) << "frame " << i;
        Step();
    }
    EXPECT_FALSE(cam->enabled());
    // Hide and Show refer to the picture behind the overlay: hiding it means full cover and a
    // _Range of 0, showing it the reverse.
    Fade::HideImmediate();
    EXPECT_TRUE(cam->enabled());
    EXPECT_EQ(MaterialOf("Fade")->GetFloat("_Range"), 0.0f);
    Fade::ShowImmediate();
    EXPECT_FALSE(cam->enabled());
    EXPECT_EQ(MaterialOf("Fade")->GetFloat("_Range"), 1.0f);
}

TEST_F(FadeRun, FadeInJumpsToCoverButSmoothStartsFromTheCurrentValue) {
    Fade::Create();
    Fade::FadeIn(-1);
    EXPECT_EQ(Fade::Alpha(), 1.0f);
    Poll(9);
    EXPECT_EQ(Fade::Alpha(), 0.0f);
    // FadeIn would jump to 1 here and flash the cover over a clear picture; the smooth form starts
    // from the current 0 and has nowhere to go.
    Fade::FadeInSmooth(-1);
    EXPECT_EQ(Fade::Alpha(), 0.0f);
    EXPECT_EQ(Poll(9), std::vector<float>(9, 0.0f));

    Fade::HideImmediate();
    Fade::FadeOutSmooth(-1);
    EXPECT_EQ(Poll(9), std::vector<float>(9, 1.0f));
}

TEST_F(FadeRun, TimeZeroSetsAtOnceAndStopsTheRunningFade) {
    Fade::Create();
    Fade::FadeOut(-1);
    Poll(3);
    // The fade out stands at 0.375. If it were still running, the polls below would find 0.5 after
    // the first Step instead of 0.
    Fade::FadeIn(0);
    EXPECT_EQ(Fade::Alpha(), 0.0f);
    EXPECT_EQ(Poll(8), std::vector<float>(8, 0.0f));
    Fade::FadeOut(0);
    EXPECT_EQ(Fade::Alpha(), 1.0f);
}

TEST_F(FadeRun, ANewFadeReplacesTheOldOneOnTheSameOverlayOnly) {
    Fade::Create();
    Fade3D::Create("Fade3D", 10);
    Fade::FadeOut(-1);
    Fade3D::FadeOut(-1);
    Poll(4);           // both at 0.5
    Fade::FadeIn(-1);  // jumps to 1 and falls
    const std::vector<float> fade = Poll(2);
    EXPECT_FLOAT_EQ(fade[0], 0.875f);
    EXPECT_FLOAT_EQ(fade[1], 0.75f);
    EXPECT_FLOAT_EQ(Fade3D::Alpha(), 0.75f);  // the 3D overlay goes on rising
    // Fade needs six more steps to come down from 0.75 and Fade3D two to reach 1, so seven are
    // enough for both.
    Poll(7);
    EXPECT_EQ(Fade::Alpha(), 0.0f);
    EXPECT_EQ(Fade3D::Alpha(), 1.0f);
}

TEST_F(FadeRun, ShowDuringAFadeSetsClearAndTheFadeGoesOnFromItsNextStep) {
    Fade::Create();
    Fade::FadeOut(-1);
    Poll(2);
    // Show clears the cover but does not stop the fade. The next step is worked out from the
    // fade's own progress: after two steps of 1/8 it gives 0.375, not 0 plus 0.125.
    Fade::Show();
    EXPECT_EQ(Fade::Alpha(), 0.0f);
    Step();
    EXPECT_FLOAT_EQ(Fade::Alpha(), 0.375f);
}

// A missing overlay reads as cover 0, so a fade in counts as done and a fade out does not. Code
// that waits for cover under a misspelt name would therefore go on waiting.
TEST_F(FadeRun, UnknownOverlaysAreClearAndNeverCovered) {
    EXPECT_EQ(Fade::Alpha(), 0.0f);
    EXPECT_TRUE(Fade::IsDoneFadeIn());
    EXPECT_FALSE(Fade::IsDoneFadeOut());
    Fade::Create();
    Fade::HideImmediate();
    EXPECT_EQ(Fade::Alpha("Nope"), 0.0f);
    EXPECT_TRUE(Fade::IsDoneFadeIn("Nope"));
    EXPECT_FALSE(Fade::IsDoneFadeOut("Nope"));
    // Calls for an unknown name are ignored; they neither create an overlay nor fall back on the
    // default one.
    Fade::FadeOut(0, "Nope");
    Fade::HideImmediate("Nope");
    EXPECT_FALSE(Fade::IsDoneFadeOut("Nope"));
    EXPECT_TRUE(Fade::IsDoneFadeOut());
}

TEST_F(FadeRun, SecondCreateUnderTheSameNameChangesNothing) {
    engine::Node* first = Fade3Db::Create("Fade3Db", 9);
    // The name is taken, so the existing node comes back and the new depth and red colour are
    // ignored. No second camera or quad is added either.
    engine::Node* again = Fade::Create("Fade3Db", 30.0f, engine::Vec4(1, 0, 0, 1));
    EXPECT_EQ(again, first);
    EXPECT_EQ(Fade::Find("Fade3Db")->m_fadeColor, engine::Vec4(0, 0, 0, 1));
    EXPECT_EQ(CameraOf("Fade3Db")->depth, 9.0f);
    EXPECT_EQ(first->GetComponents<engine::Camera>().size(), 1u);
    EXPECT_EQ(first->childCount(), 1);
}

TEST_F(FadeRun, AColourGivenToCreateShowsFromTheFirstChange) {
    Fade3Db::Create("Fade3Db", 9);
    // Set-up ran before the colour was stored.
    EXPECT_EQ(MaterialOf("Fade3Db")->GetColor("_Color"), engine::Vec4(1));
    Fade3Db::HideImmediate();
    EXPECT_EQ(MaterialOf("Fade3Db")->GetColor("_Color"), engine::Vec4(0, 0, 0, 1));
    // The colour is read again at each change of cover, so a new value shows with the next change.
    Fade::Find("Fade3Db")->m_fadeColor = engine::Vec4(0.5f);
    Fade3Db::ShowImmediate();
    EXPECT_EQ(MaterialOf("Fade3Db")->GetColor("_Color"), engine::Vec4(0.5f));
}

TEST_F(FadeRun, FadeInIfNeedDiffersBetweenTheTwoOverlays) {
    Fade3D::Create("Fade3D", 10);
    Fade3Db::Create("Fade3Db", 9);
    // Both at 0.5, halfway through a fade out.
    for (const char* name : {"Fade3D", "Fade3Db"}) {
        // The fade in with time 0 puts the overlay at exactly 0 and ends any running fade, so both
        // start the fade out from the same point.
        Fade::FadeIn(0, std::string(name));
        Fade::FadeOut(-1, std::string(name));
    }
    Poll(4);
    ASSERT_FLOAT_EQ(Fade3D::Alpha(), 0.5f);
    ASSERT_FLOAT_EQ(Fade3Db::Alpha(), 0.5f);

    Fade3D::FadeInIfNeed(-1);   // not at full cover: nothing, the running fade goes on
    // The eight steps divide what is left of the cover: 0.5 / 8 is 0.0625, so the first step gives
    // 0.4375.
    Fade3Db::FadeInIfNeed(-1);  // from 0.5 down
    Step();
    EXPECT_FLOAT_EQ(Fade3D::Alpha(), 0.625f);
    EXPECT_FLOAT_EQ(Fade3Db::Alpha(), 0.4375f);
    Poll(8);
    EXPECT_EQ(Fade3Db::Alpha(), 0.0f);
    EXPECT_EQ(Fade3D::Alpha(), 1.0f);
    // Now at full cover, the same call does start a fade; the value stays at 1 until the next
    // Step.
    Fade3D::FadeInIfNeed(-1);
    EXPECT_EQ(Fade3D::Alpha(), 1.0f);
    Step();
    EXPECT_FLOAT_EQ(Fade3D::Alpha(), 0.875f);
    Fade3Db::FadeOutIfNeed(0);
    EXPECT_EQ(Fade3Db::Alpha(), 1.0f);
}

TEST_F(FadeRun, RenderOnOffHidesTheQuadButLeavesCoverAndCamera) {
    Fade3Db::Create("Fade3Db", 9);
    Fade3Db::HideImmediate();
    // Switches off the renderer alone. Cover and camera keep their state, so the overlay still
    // counts as covered while its quad is not drawn.
    Fade3Db::RenderOnOff(false);
    EXPECT_FALSE(Fade::Find("Fade3Db")->m_mr->enabled());
    EXPECT_TRUE(CameraOf("Fade3Db")->enabled());
    EXPECT_EQ(Fade3Db::Alpha(), 1.0f);
    Fade3Db::RenderOnOff(true);
    EXPECT_TRUE(Fade::Find("Fade3Db")->m_mr->enabled());
}

TEST_F(FadeRun, OverlaysDrawInDepthOrderAndDestroyedOnesLeaveTheTable) {
    engine::Node* top = Fade::Create();
    Fade3D::Create("Fade3D", 10);
    Fade3Db::Create("Fade3Db", 9);
    // Full cover turns the cameras on. They were created with depths 40, 10 and 9, so the rising
    // order below does not come from the order of creation.
    for (const char* name : {"Fade", "Fade3D", "Fade3Db"}) Fade::HideImmediate(std::string(name));
    std::vector<float> depths;
    for (engine::Camera* c : engine::Camera::allCameras()) depths.push_back(c->depth);
    EXPECT_EQ(depths, (std::vector<float>{9, 10, 40}));
    engine::Node::DestroyImmediate(top);
    EXPECT_EQ(Fade::Find(), nullptr);
    EXPECT_EQ(Fade::Alpha(), 0.0f);
    EXPECT_NE(Fade::Find("Fade3D"), nullptr);
}

TEST_F(FadeRun, AnOverlayAddedWithoutCreateIsAnErrorAtStart) {
    std::vector<std::string> errors;
    engine().log().Subscribe([&](const std::string& m, const std::string&, engine::LogType t) {
        if (t == engine::LogType::Exception) errors.push_back(m);
    });
    engine::Node::Create("Stray")->AddComponent<Fade>();
    Fade::Create();
    // The error comes when the component starts, in this Step, and not when it is added. The
    // overlay made by Create starts in the same Step and adds no second error.
    Step();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0], "");
}

TEST_F(FadeRun, BackgroundCameraTakesTheColourAndCanBeHidden) {
    BG::Hide();  // nothing without the component
    BG::SetColor(engine::Vec4(1));
    engine::Node* bg = engine::Node::Create("BG");
    bg->AddComponent<Capture>();
    engine::Node* camNode = engine::Node::Create("Camera", bg);
    auto* cam = camNode->AddComponent<engine::Camera>();
    bg->AddComponent<BG>();
    Step();
    ASSERT_NE(BG::V, nullptr);
    // The camera sits on a child node, and BG has found it by the end of the first Step.
    EXPECT_EQ(BG::V->m_cam.get(), cam);
    BG::Hide();
    EXPECT_FALSE(cam->enabled());
    // Setting a colour also switches a hidden camera back on.
    BG::SetColor(engine::Vec4(1, 1, 1, 1));
    EXPECT_TRUE(cam->enabled());
    EXPECT_EQ(cam->backgroundColor, engine::Vec4(1, 1, 1, 1));
    BG::Hide();
    BG::Show();
    EXPECT_TRUE(cam->enabled());
    engine::Node::DestroyImmediate(bg);
    // The instance pointer is cleared with the component, so later static calls do not reach a
    // destroyed object.
    EXPECT_EQ(BG::V, nullptr);
}
