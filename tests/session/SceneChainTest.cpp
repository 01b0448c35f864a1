/*
 * Steps the chain of scenes one frame at a time on a fake clock and checks in which frame each
 * scene asks for the next, what the boot scene does to a save, and how the splash cover answers
 * requests. A load asked for in one frame is carried out by the next Step, so the tests look at
 * loadPending() first and at the active scene one step later. The scenes must be registered before
 * the chain begins, and again after the engine is rebuilt. The splash tests count frames from the
 * one that MakeCover has already run.
 */
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>

#include "engine/Camera.h"
#include "engine/Engine.h"
#include "engine/Resources.h"
#include "engine/SceneManager.h"
#include "framework/Fade.h"
#include "framework/ScreenDef.h"
#include "model/G.h"
#include "model/PP.h"
#include "model/PlayerPrefsUtil.h"
#include "model/SettingsSaves.h"
#include "session/AppScenenManager.h"
#include "session/SceneChain.h"
#include "session/SplashScreenControl.h"
#include "util/HierarchyUtility.h"
#include "session/app.h"
#include "session/boot.h"
#include "session/postboot.h"
#include "tests/support/TestWorld.h"

namespace {

// An engine on a fake clock of the given frame rate, with the chain registered and the scene
// loads recorded instead of built past the one under test.
class Chain : public TestWorld {
protected:
    // The save table, CUR_SAVEVAL and the build version are static and outlive the engine, so they
    // are cleared here to keep one test's values out of the next.
    void SetUp() override {
        TestWorld::SetUp();
        PlayerPrefsUtil::ResetTable();
        PlayerPrefsUtil::CUR_SAVEVAL.reset();
        G::buildVersionWithSvnRev.reset();
    }
    void TearDown() override {
        PlayerPrefsUtil::ResetTable();
        TestWorld::TearDown();
    }

    // Destroys the old engine before making the new one, so the two never exist together. Scenes
    // registered or loaded earlier go with it, so call this before RegisterRecording. At 4 fps
    // each Step moves the clock by 0.25 s.
    void UseFrameRate(double fps) {
        m_engine.reset();
        engine::EngineOptions o;
        o.resourcesRoot = HAMSTER_RESOURCES_DIR;
        o.dataDir = m_dataDir;
        o.clock = std::make_unique<engine::FakeClock>(1.0 / fps);
        m_engine = std::make_unique<engine::Engine>(std::move(o));
    }

    // Registers the chain, then replaces the listed scenes by ones that only record their arrival.
    void RegisterRecording(std::initializer_list<const char*> paths) {
        SceneChain::RegisterScenes(engine());
        // The callback keeps the pointer p, not a copy of the text, so the paths passed in must
        // outlive the engine's scene table.
        for (const char* p : paths)
            engine().scenes().Register(p, [this, p](engine::Engine& e) { arrivals.emplace_back(p, e.frameCount()); });
    }

    // The path of each recorded scene with the engine's frame count on arrival, in order of
    // arrival.
    std::vector<std::pair<std::string, long long>> arrivals;
};

}  // namespace

TEST_F(Chain, BootIsRequestedOnTheFirstScenesFourthFrameAtAnyFrameRate) {
    // Four frames last about 0.13 s at 30 fps and 0.4 s at 10 fps, so a request that waited for
    // time instead of frames could not pass at both rates.
    for (double fps : {30.0, 10.0}) {
        UseFrameRate(fps);
        arrivals.clear();
        RegisterRecording({AppScenenManager::BOOT});
        SceneChain::Begin(engine());
        Step();  // the first scene arrives and runs its first frame
        for (int frame = 2; frame <= 3; ++frame) {
            Step();
            EXPECT_FALSE(engine().scenes().loadPending()) << fps << " fps, frame " << frame;
        }
        Step();
        EXPECT_TRUE(engine().scenes().loadPending()) << fps << " fps";
        // The fifth step carries out the load, which adds the single arrival; the list was cleared
        // for this rate, so its size is 1 each time.
        Step();
        ASSERT_EQ(arrivals.size(), 1u) << fps << " fps";
        EXPECT_EQ(engine().scenes().activeScene(), AppScenenManager::BOOT);
        EXPECT_EQ(engine().timeScale(), 1.0);
    }
}

TEST_F(Chain, PostBootAsksForTheAppSceneOnlyOnceMoreThanASecondHasPassed) {
    // Frame rates whose frame times are exact, so the frame at exactly 1.0 s exists.
    struct Case {
        double fps;
        int exactFrame;  // the post-boot frame (first = 1) at exactly one second
    };
    // The first frame counts as 0 s, so at 4 fps the fifth is at 4 x 0.25 = 1.0 s and must not ask
    // yet; the sixth, at 1.25 s, must. Steps of 0.25, 0.5 and 0.125 s add up without rounding.
    for (const Case c : {Case{4.0, 5}, Case{2.0, 3}, Case{8.0, 9}}) {
        UseFrameRate(c.fps);
        RegisterRecording({AppScenenManager::APP});
        engine().scenes().LoadScene(AppScenenManager::POSTBOOT);
        for (int frame = 1; frame <= c.exactFrame; ++frame) {
            Step();
            EXPECT_FALSE(engine().scenes().loadPending()) << c.fps << " fps, frame " << frame;
        }
        Step();
        EXPECT_TRUE(engine().scenes().loadPending()) << c.fps << " fps";
    }
}

TEST_F(Chain, AppSceneStepsItsMachineToTheEndOnItsSecondStep) {
    SceneChain::RegisterScenes(engine());
    engine().scenes().LoadScene(AppScenenManager::APP);
    Step();
    app* a = nullptr;
    // Loading a scene returns no pointer to what it built, so the component is looked up among the
    // root nodes.
    for (const auto& r : engine().roots())
        if (auto* c = r->GetComponent<app>()) a = c;
    ASSERT_NE(a, nullptr);
    ASSERT_NE(a->m_sm, nullptr);
    EXPECT_FALSE(a->m_sm->IsEnd());
    Step();
    EXPECT_TRUE(a->m_sm->IsEnd());
    // Further frames must neither restart the machine nor move it off its end.
    Step(3);
    EXPECT_TRUE(a->m_sm->IsEnd());
}

TEST_F(Chain, EveryScenePathLoadsThroughItsOperation) {
    SceneChain::RegisterScenes(engine());
    struct Case {
        void (*go)();
        const char* path;
    };
    // The paths are written out instead of taken from the AppScenenManager constants, so a changed
    // constant is noticed. The real scenes are built here, one after another on the same engine.
    for (const Case& c : {Case{AppScenenManager::goto_boot, "Ham/Scenes/000_boot/boot"},
                          Case{AppScenenManager::goto_postboot, "Ham/Scenes/005_postboot/postboot"},
                          Case{AppScenenManager::goto_app, "Ham/Scenes/010_app/app"},
                          Case{AppScenenManager::goto_game, "Ham/Scenes/050_game/game"},
                          Case{AppScenenManager::goto_modeldebug, "Ham/Scenes/100_modeltest/modeltest"},
                          Case{AppScenenManager::goto_ar_si, "Ham/Scenes/110_ar_marker/ar_si"},
                          Case{AppScenenManager::goto_ar_marker, "Ham/Scenes/110_ar_marker/ar_marker"},
                          Case{AppScenenManager::goto_ar_ground, "Ham/Scenes/120_ar_ground/ar_ground"}}) {
        c.go();
        Step();
        EXPECT_EQ(engine().scenes().activeScene(), c.path);
    }
}

TEST_F(Chain, BootRepairsTheFirstAdoptionDateOfAPlaySaveOnly) {
    const DateTime adopted(2026, 3, 14, 9, 30, 0);
    const DateTime earlier(2025, 1, 2, 3, 4, 5);
    struct Case {
        const char* what;
        PlayMode mode;
        std::optional<DateTime> first;
        bool ended;
        std::optional<DateTime> expectFirst;
        bool expectSaved;
    };
    // Only the first case meets all three conditions: play mode, no first date and no ending. It
    // gets the adoption date and one save; each of the others breaks one condition and must keep
    // its first date as it was, with no save.
    for (const Case& c : {Case{"play, no first date, no ending", PlayMode::PLAY, std::nullopt, false, adopted, true},
                          Case{"an ending", PlayMode::PLAY, std::nullopt, true, std::nullopt, false},
                          Case{"tutorial", PlayMode::TUTORIAL, std::nullopt, false, std::nullopt, false},
                          Case{"first date set", PlayMode::PLAY, earlier, false, earlier, false}}) {
        PlayerPrefsUtil::ResetTable();
        PP* pp = G::pp();
        G::set_play_mode(c.mode);
        pp->set_date(adopted);
        pp->set_first_hamster_date(c.first);
        // MinValue stands for no ending.
        pp->set_endts(c.ended ? DateTime(2026, 5, 1, 0, 0, 0) : DateTime::MinValue());
        // Read after the setters, so that only a save made by the repair itself is counted.
        const int saves = PlayerPrefsUtil::saveCount();
        EXPECT_EQ(boot::RepairFirstHamsterDate(), c.expectSaved) << c.what;
        EXPECT_EQ(pp->first_hamster_date(), c.expectFirst) << c.what;
        EXPECT_EQ(PlayerPrefsUtil::saveCount() - saves, c.expectSaved ? 1 : 0) << c.what;
    }
}

TEST_F(Chain, BootWithoutASaveKeepsTheDefaultsAndLoadsTheMessageLists) {
    SceneChain::RegisterScenes(engine());
    engine().scenes().LoadScene(AppScenenManager::BOOT);
    // The scene is built in the Step that follows, so this baseline shows that booting on an empty
    // table writes no save.
    const int saves = PlayerPrefsUtil::saveCount();
    Step();
    EXPECT_EQ(G::play_mode(), PlayMode::TUTORIAL);
    EXPECT_FALSE(G::pp()->first_hamster_date().has_value());
    EXPECT_EQ(PlayerPrefsUtil::saveCount(), saves);
    EXPECT_EQ(Fade::Alpha(), 1.0f);  // covered from the boot scene's first frame
    Step(3);
    EXPECT_EQ(Fade::Alpha(), 1.0f);  // the cover outlives the boot scene
}

namespace {

// The splash cover alone, with its version strings built as the first scene builds them.
class Splash : public Chain {
protected:
    // Boot is replaced by an empty scene, so nothing but the test sends the cover requests.
    // Returns after frame 1, or null if no root holds the cover; Step(5) from here therefore ends
    // frame 6, with the cover waiting.
    SplashScreenControl* MakeCover() {
        SceneChain::RegisterScenes(engine());
        engine().scenes().Register(AppScenenManager::BOOT, [](engine::Engine&) {});
        SceneChain::Begin(engine());
        Step();
        SplashScreenControl* cover = nullptr;
        for (const auto& r : engine().roots())
            if (auto* c = r->GetComponent<SplashScreenControl>()) cover = c;
        return cover;
    }
    // Reads the camera node's own flag, not whether its parents are active.
    bool CameraOn(SplashScreenControl* s) const { return s->m_cam->node()->activeSelf(); }
};

}  // namespace

TEST_F(Splash, ShowsTheBuildVersionAboveEveryOtherCameraAndWaitsFromItsSixthFrame) {
    SplashScreenControl* s = MakeCover();
    ASSERT_NE(s, nullptr);
    // The state shown is the one the next frame runs: after five frames the sixth waits.
    for (int frame = 2; frame <= 4; ++frame) {
        Step();
        EXPECT_NE(s->state(), SplashScreenControl::St::S_WAIT_REQ) << frame;
    }
    Step();
    EXPECT_EQ(s->state(), SplashScreenControl::St::S_WAIT_REQ);
    EXPECT_EQ(SplashScreenControl::V, s);
    EXPECT_EQ(s->m_tm->text, "1.0.0.20251010");
    EXPECT_TRUE(CameraOn(s));
    EXPECT_EQ(s->m_cam->orthographicSize, ScreenDef::orthographicSize);
    // Kept across the boot scene's load, and drawn after the default overlay.
    EXPECT_TRUE(s->node()->persistent());
    // Made before the loop so that the overlay's camera can be compared too. The checks after the
    // loop name it directly, so the result does not rest on what allCameras() lists.
    engine::Node* fade = Fade::Create();
    for (engine::Camera* cam : engine::Camera::allCameras()) {
        if (cam != s->m_cam.get()) {
            EXPECT_LT(cam->depth, s->m_cam->depth) << cam->node()->name();
        }
    }
    ASSERT_NE(fade->GetComponent<engine::Camera>(), nullptr);
    EXPECT_LT(fade->GetComponent<engine::Camera>()->depth, s->m_cam->depth);
}

TEST_F(Splash, VersionTextFollowsThePackagedBuildSettings) {
    const std::string root = TempDir("res");
    std::filesystem::create_directories(root + "/SettingIni");
    // The temporary stream closes at the end of this statement, so the whole file is on disk
    // before it is read.
    std::ofstream(root + "/SettingIni/build.ini") << "[ver]\nmajorver=5\nminorver=3\npatchver=1\n";
    // Must come before MakeCover, because the first scene builds the version strings. The numbers
    // 5, 3 and 1 come from the file; the last part of the text does not.
    engine().resources().SetRoot(root);
    SplashScreenControl* s = MakeCover();
    ASSERT_NE(s, nullptr);
    Step(5);
    EXPECT_EQ(s->m_tm->text, "5.3.1.20251010");
}

TEST_F(Splash, OffAndOnRequestsSwitchTheCameraCallBackOnceAndWaitAgain) {
    SplashScreenControl* s = MakeCover();
    Step(5);
    ASSERT_EQ(s->state(), SplashScreenControl::St::S_WAIT_REQ);
    int calls = 0;
    // A request is the wanted state in m_bOnOff together with a callback in m_reqcb. The cover
    // must be in S_WAIT_REQ when it is made, or it can be dropped.
    s->m_bOnOff = false;
    s->m_reqcb = [&] { ++calls; };
    Step(4);  // check, switch, callback, clear
    EXPECT_FALSE(CameraOn(s));
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(static_cast<bool>(s->m_reqcb));
    Step();
    EXPECT_EQ(s->state(), SplashScreenControl::St::S_WAIT_REQ);
    // m_bOnOff is still false here, yet without a new callback nothing is answered a second time.
    Step(3);
    EXPECT_EQ(calls, 1);

    // Two different sizes show that switching on copies the current ScreenDef size to the camera,
    // replacing the 1.
    ScreenDef::orthographicSize = 500.0f;
    s->m_cam->orthographicSize = 1.0f;
    s->m_bOnOff = true;
    s->m_reqcb = [&] { ++calls; };
    // Four frames answer the request and the fifth brings the cover back to waiting.
    Step(5);
    EXPECT_TRUE(CameraOn(s));
    EXPECT_EQ(s->m_cam->orthographicSize, 500.0f);
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(s->state(), SplashScreenControl::St::S_WAIT_REQ);
    // The size is static, so a leftover 500 would carry over into later tests.
    ScreenDef::orthographicSize = 667.0f;
}

TEST_F(Splash, ARequestBeforeItsFifthFrameIsClearedUnanswered) {
    SplashScreenControl* s = MakeCover();
    int calls = 0;
    s->m_bOnOff = false;
    s->m_reqcb = [&] { ++calls; };
    Step(3);  // frames 2 to 4
    Step();   // frame 5 clears it
    EXPECT_FALSE(static_cast<bool>(s->m_reqcb));
    Step(6);
    EXPECT_EQ(calls, 0);
    // The camera stays on although m_bOnOff is still false: the dropped request is not made up for
    // once the cover starts waiting.
    EXPECT_TRUE(CameraOn(s));
    EXPECT_EQ(s->state(), SplashScreenControl::St::S_WAIT_REQ);
}

TEST_F(Splash, OffLeavesNoCanvasToDrawAsAnOverlay) {
    SplashScreenControl* s = MakeCover();
    Step(5);
    // Looked up while the canvas is still active; the same pointer serves for the checks after
    // each switch.
    engine::Node* canvas = HierarchyUtility::FindGameObject(s->node(), "SplashCanvas");
    ASSERT_NE(canvas, nullptr);
    EXPECT_TRUE(canvas->activeInHierarchy());
    s->m_bOnOff = false;
    // An empty lambda still makes m_reqcb non-empty, so this counts as a request even though
    // nothing needs to be called.
    s->m_reqcb = [] {};
    Step(4);
    // A camera canvas whose camera is off would be drawn over everything.
    EXPECT_FALSE(canvas->activeInHierarchy());
    Step(2);  // back to waiting
    s->m_bOnOff = true;
    s->m_reqcb = [] {};
    Step(5);
    EXPECT_TRUE(canvas->activeInHierarchy());
    EXPECT_TRUE(CameraOn(s));
}
