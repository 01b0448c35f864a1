// The first run's part two, the guided first home visit, as the session flow requests it when
// part one took the first skip switch's road: the opening, the camera sweep, the three blocks of
// lines with forward and back, the stored progress, the how-to-play menu, the closing lines and
// the hand-back with the play camera. The camera preset and the sweep are also checked alone.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "behaviour/Move_CMD.h"
#include "data/SettingIni.h"
#include "engine/Camera.h"
#include "engine/Resources.h"
#include "framework/Fade.h"
#include "framework/SoundManager.h"
#include "model/SettingsSaves.h"
#include "session/UIHomeControl.h"
#include "stage/Camera2Control.h"
#include "tests/behaviour/TouchSceneWorld.h"
#include "tests/support/ScreenPicture.h"
#include "tests/support/TestWorld.h"
#include "tests/tutorial/FirstRunWorld.h"
#include "tutorial/TutoCameraAnim.h"
#include "tutorial/TutoFlow_HowToPlay_Control.h"
#include "tutorial/UITutoControl.h"

namespace {

// Plays part two one frame at a time through Visit(), which writes down what happened, so a test
// can let the flow run on and judge the order of lines and the timing afterwards.
class HomeVisit : public FirstRunWorld {
protected:
    // The skip switches are static members, so a value set by one test would last into the next
    // one in the same process.
    void TearDown() override {
        TutoFlowControl::ResetStatics();
        FirstRunWorld::TearDown();
    }
    // Part one to its early end and the main flow on to its request of part two.
    void StartPartTwo() {
        // Set before the run starts, so that part one already finds the switch on when it comes to
        // it.
        TutoFlowControl::s_skip_op1 = true;
        StartFirstRun();
        // A fatal assertion inside StartFirstRun returns from that function only, so its failure
        // has to be asked for here. The tests do the same after StartPartTwo.
        ASSERT_FALSE(HasFatalFailure());
        ASSERT_TRUE(PlayToMachine("S_WAITREQ1", 900)) << MachineState();
        ASSERT_TRUE(PlayUntil([&] { return State() == "S_TUTO2"; }, 3000)) << State();
        ASSERT_TRUE(PlayToMachine("S_0061", 10)) << MachineState();
        progressOnDisk = SettingsSaves::TUTORIAL_PROGRESS();
        // The stage of the app scene, which this world does not load: its camera, a hamster still
        // on its way into the cage, and the motion runner.
        engine::Node* camNode = engine::Node::Create("MainCamera");
        // The presets move whichever camera G::main_cam holds, so it has to be in place before the
        // flow comes to them.
        G::main_cam = engine::Ref<engine::Camera>(camNode->AddComponent<engine::Camera>());
        ham = engine::Node::Create("Ham");
        ham->SetPosition(engine::Vec3(-1.0f, 0.0f, 0.0f));
        G::main_animal = engine::Ref<engine::Node>(ham);
        engine::Node::Create("MoveCmd")->AddComponent<Move_CMD>();
    }
    // One frame, noting each line as the staff-speech flow takes it and the states around it.
    void Visit() {
        // The frame runs first, so everything noted below describes the state at the end of that
        // frame.
        Frame();
        const TutoFlow_StaffSay_Control* say = TutoFlow_StaffSay_Control::V;
        // Repeats are not filtered here. A line shown twice has to give two entries, which holds
        // as long as the speech flow ends just one frame per showing in this state.
        if (say && std::string(say->m_curfunc.name) == "S_0034") lines.emplace_back(IndexOf(say->m_serif), frame);
        const TutoFlow_HowToPlay_Control* menu = TutoFlow_HowToPlay_Control::V;
        // Only the first frame of the menu's wait is kept; later frames in the same state leave it
        // alone.
        if (menu && menu->StateName() == "S_0067" && !menuFrame) menuFrame = frame;
        engine::Node* ham = G::main_animal.get();
        hamX.push_back(ham ? ham->position().x : 0.0f);
    }
    // The condition is tested before the first frame, so one that already holds plays no frame at
    // all. It is evaluated once more for the result and so should have no side effects.
    bool VisitUntil(const std::function<bool()>& done, int maxFrames = 4000) {
        for (int i = 0; i < maxFrames && !done(); ++i) Visit();
        return done();
    }
    // The state is looked at between frames only, so it must still be current when a frame ends to
    // be found.
    bool VisitTo(const std::string& state, int maxFrames = 4000) {
        return VisitUntil([&] { return MachineState() == state; }, maxFrames);
    }
    // Matches the whole text and returns the first index that has it, or -1 for a text that is not
    // in the list. Two items with equal text would both come out as the earlier index.
    int IndexOf(const std::string& text) const {
        std::vector<TutorialItem> list;
        TutorialTextRead::setTutorialItem(list);
        for (int i = 0; i < static_cast<int>(list.size()); ++i)
            if (list[i].text == text) return i;
        return -1;
    }
    std::vector<int> LineIndexes() const {
        std::vector<int> out;
        for (const auto& [index, f] : lines) out.push_back(index);
        return out;
    }
    // Both ends are included: Range(19, 37) gives 19 numbers.
    static std::vector<int> Range(int from, int to) {
        std::vector<int> out;
        for (int i = from; i <= to; ++i) out.push_back(i);
        return out;
    }
    engine::Node* Cam() const { return G::main_cam ? G::main_cam->node() : nullptr; }
    // Both states must have been reached already, because the looked-up frames are dereferenced
    // unchecked. Call it after an asserted VisitTo that lies at or beyond `to`.
    int Frames(const std::string& from, const std::string& to) const {
        return *MachineFrame(to, *MachineFrame(from)) - *MachineFrame(from);
    }

    std::vector<std::pair<int, int>> lines;  // list index, frame taken
    std::optional<int> menuFrame;
    std::vector<float> hamX;  // the hamster's world x at the end of each frame
    TutorialProgress progressOnDisk = TutorialProgress::FIRST;
    engine::Node* ham = nullptr;
};

}  // namespace

TEST_F(HomeVisit, TheVisitRunsInItsOrderAndHandsBackWithThePlayCamera) {
    StartPartTwo();
    ASSERT_FALSE(HasFatalFailure());
    // Back on line 17 shows 17 again; back on 19 returns to 18; forward for every other line.
    player.presses = {"Button_TutorialTextBack", "Button_TutorialTextNext", "Button_TutorialTextNext",
                      "Button_TutorialTextBack"};
    ASSERT_TRUE(VisitTo("S_0065", 300)) << MachineState();
    EXPECT_FALSE(UITutoControl::V->m_panel->activeSelf());
    EXPECT_FALSE(UIUtil::GetHomeControl()->m_panel->activeSelf()) << "home hidden for the sweep";
    EXPECT_TRUE(G::touch_control_onoff);
    EXPECT_EQ(Camera2Control::V->m_mode, Camera2Control::MODE::HAMCAM);
    // A second is 30 frames here, and one more frame passes on the change of state: 1 x 30 + 1 =
    // 31. The six seconds further down come to 6 x 30 + 1 = 181 in the same way.
    EXPECT_NEAR(Frames("S_0108", "S_0107"), 31, 1) << "one second before the preset";
    EXPECT_NEAR(Frames("S_0109", "S_0065"), 31, 1) << "one second after the opening script";
    EXPECT_TRUE(Move_CMD::V->m_runexec) << "the opening motion started";
    ASSERT_TRUE(Cam());
    EXPECT_NEAR(Cam()->localEulerAngles().y, 200.0f, 0.01f) << "the tutorial preset";

    ham->SetPosition(engine::Vec3(-1.0f, 0.0f, 0.0f));
    Visit();
    EXPECT_EQ(Fade::Alpha("Fade3D"), 0.0f) << "the 3D overlay cleared";
    // The opening script walks the hamster; here it is held left of the middle until the test lets go.
    for (int i = 0; i < 20; ++i) {
        // Written again before every frame, since the motion that is running would otherwise carry
        // the hamster on and could end the wait early.
        ham->SetPosition(engine::Vec3(-1.0f, 0.0f, 0.0f));
        Visit();
    }
    EXPECT_EQ(MachineState(), "S_0114") << "the hamster is not in yet";
    ham->SetPosition(engine::Vec3(0.0f, 0.0f, 0.0f));
    // The number of the last frame played with the hamster at x -1. The next frame is the first
    // with it at 0 and the one after that is in the sweep state, hence the + 2 below.
    const int arrived = frame;
    ASSERT_TRUE(VisitTo("S_0112", 5)) << MachineState();
    EXPECT_EQ(frame, arrived + 2) << "the sweep starts the frame after the hamster stands at x 0";
    // Taken as the sweep begins, because its x is the upper limit for the camera during the turn;
    // the lower limit is 0.
    const engine::Vec3 start = Cam()->position();
    ASSERT_TRUE(VisitTo("S_0113", 60));
    // From yaw 200 to 180 is 20 degrees at 1.3 a turn: fifteen turns make 19.5, the sixteenth
    // covers the last 0.5, and one further step finds nothing left to turn.
    EXPECT_EQ(Frames("S_0112", "S_0113"), 17) << "sixteen turns and the step that ends it";
    EXPECT_NEAR(Cam()->localEulerAngles().y, 180.0f, 0.01f);
    EXPECT_GE(Cam()->position().x, 0.0f);
    EXPECT_LE(Cam()->position().x, start.x);
    EXPECT_TRUE(Camera2Control::V->m_isstop);

    ASSERT_TRUE(VisitTo("S_SAY7", 400)) << MachineState();
    EXPECT_NEAR(Frames("S_0113", "S_0078"), 181, 1) << "six seconds of the cage";
    ASSERT_TRUE(VisitUntil([&] { return lines.size() >= 2; }, 200));
    const auto shot = SavedScreen("tutorial_home_visit_line17");
    ASSERT_TRUE(shot);
    EXPECT_TRUE(UIUtil::GetHomeControl()->m_panel->activeSelf()) << "line 17 over the home screen";

    ASSERT_TRUE(VisitTo("S_SAY9", 3000)) << MachineState();
    // This looks at the value in memory only. The save on disk is read back after the next block.
    EXPECT_EQ(SettingsSaves::TUTORIAL_PROGRESS(), progressOnDisk) << "nothing stored during chain A";
    ASSERT_TRUE(VisitTo("S_SAY50", 2000)) << MachineState();
    // Emptying the table before loading drops whatever was held in memory only, so the check sees
    // what was really saved and not a value that was merely set.
    PlayerPrefsUtil::ResetTable();
    PlayerPrefsUtil::Load();
    EXPECT_EQ(SettingsSaves::TUTORIAL_PROGRESS(), progressOnDisk) << "the save on disk is unchanged before line 50";
    ASSERT_TRUE(VisitTo("S_0076", 300)) << MachineState();
    PlayerPrefsUtil::ResetTable();
    PlayerPrefsUtil::Load();
    EXPECT_EQ(SettingsSaves::TUTORIAL_PROGRESS(), TutorialProgress::HOWTOPLAY);

    ASSERT_TRUE(VisitTo("S_SAY52", 4000)) << MachineState();
    engine::Node* tap = HierarchyUtility::FindGameObject(UITutoControl::V->m_panel.get(), "Image_TutorialWindowTap");
    ASSERT_NE(tap, nullptr);
    EXPECT_EQ(tap->position(), TutoFlowControl::kClosingWindowPos);
    EXPECT_TRUE(tap->activeInHierarchy());
    ASSERT_TRUE(VisitTo("S_0111", 2000)) << MachineState();
    EXPECT_NEAR(glm::distance(Cam()->position(), engine::Vec3(0.0f, 5.0f, 10.0f)), 0.0f, 1e-4f) << "the play preset";
    EXPECT_NEAR(Cam()->localEulerAngles().y, 180.0f, 1e-3f);
    // The session flow leaves S_TUTO2 once part two has handed back, so this waits on the caller's
    // side and not on the tutorial machine.
    ASSERT_TRUE(VisitUntil([&] { return State() != "S_TUTO2"; }, 100)) << MachineState();
    // The presses traced: Back on 17 shows 17, Next gives 18, Next gives 19, Back gives 18. The
    // scripted presses are then used up and the player goes forward, so the walk continues from
    // 19.
    std::vector<int> want = {17, 17, 18, 19, 18};
    for (int i : Range(19, 37)) want.push_back(i);
    for (int i : Range(40, 50)) want.push_back(i);
    for (int i : Range(55, 64)) want.push_back(i);
    for (int i : Range(122, 130)) want.push_back(i);
    // Compared as a whole, so a line left out, repeated or out of turn fails. The visit passes
    // over 38 and 39, 51 to 54, and 65 to 121, which is why the ranges above have gaps.
    EXPECT_EQ(LineIndexes(), want);
    // Asserted because the value is dereferenced below; it stays empty when the menu never came to
    // its wait.
    ASSERT_TRUE(menuFrame);
    // The entries are pairs of index and frame, so the search goes by index and the comparison
    // below uses the frame.
    const auto line122 = std::find_if(lines.begin(), lines.end(), [](const auto& l) { return l.first == 122; });
    ASSERT_NE(line122, lines.end());
    EXPECT_LT(*menuFrame, line122->second) << "the menu before the closing lines";
    EXPECT_LT(*MachineFrame("S_0100"), line122->second) << "the menu ran to its end first";

    EXPECT_EQ(SoundManager::m_nowPlayngBGM, SoundManager::BGM_KIND::MAIN);
    EXPECT_EQ(G::play_mode(), PlayMode::PLAY);
    EXPECT_TRUE(Camera2Control::V->m_isstop) << "nothing clears it";
    EXPECT_TRUE(MachineVisited("S_0111"));
    EXPECT_EQ(MachineState(), "S_WAITREQ");
    EXPECT_EQ(State(), "S_HAM_CAMERA") << "the session flow goes on to the home camera";
    EXPECT_FALSE(MachineVisited("S_CAMERASET"));
}

TEST_F(HomeVisit, TheSecondSkipSwitchTurnsTheCameraAtOnceAndGoesStraightToTheMenu) {
    // StartPartTwo sets the first switch only, so this one has to be on before part two gets to
    // it.
    TutoFlowControl::s_skip_op2 = true;
    StartPartTwo();
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(VisitTo("S_0079", 1500)) << MachineState();
    // Position and yaw are taken in the state just before the turn, because the checks compare
    // against them and not against fixed numbers.
    const engine::Vec3 before = Cam()->position();
    const float yaw = Cam()->localEulerAngles().y;
    ASSERT_TRUE(VisitTo("S_UISET", 5)) << MachineState();
    // A yaw of 200 becomes 200 - 40 + 360 = 520, and 160 after the modulo. Adding 360 first keeps
    // the value positive: a yaw of 10 gives 330, where fmod alone would give -30.
    EXPECT_NEAR(Cam()->localEulerAngles().y, std::fmod(yaw - 40.0f + 360.0f, 360.0f), 0.05f);
    const engine::Vec3 rel = before - TutoCameraAnim::PIVOT;
    const engine::Vec3 now = Cam()->position() - TutoCameraAnim::PIVOT;
    // A turn about the vertical axis through the pivot keeps the horizontal distance and the
    // height, so these two checks hold whatever the angle was.
    EXPECT_NEAR(glm::length(glm::vec2(now.x, now.z)), glm::length(glm::vec2(rel.x, rel.z)), 1e-3f) << "about the pivot";
    EXPECT_NEAR(now.y, rel.y, 1e-4f);
    EXPECT_TRUE(Camera2Control::V->m_isstop);
    ASSERT_TRUE(VisitUntil([&] { return State() != "S_TUTO2"; }, 3000)) << MachineState();
    // These two states belong to the road that is skipped; the two after them show that the flow
    // still went through the menu and the closing lines.
    EXPECT_FALSE(MachineVisited("S_0090"));
    EXPECT_FALSE(MachineVisited("S_SET_TUTORIAL_PROGRESS2"));
    EXPECT_TRUE(MachineVisited("S_WAITPLAY"));
    EXPECT_TRUE(MachineVisited("S_SAY59"));
    PlayerPrefsUtil::ResetTable();
    PlayerPrefsUtil::Load();
    EXPECT_NE(SettingsSaves::TUTORIAL_PROGRESS(), TutorialProgress::HOWTOPLAY) << "no progress write";
}

// ---- The camera preset and the sweep alone.

namespace {

// Only a camera node and no running flow: set_tutocam is static and TutoCameraAnim takes the node,
// so both can be called directly.
class TutoCamera : public TestWorld {
protected:
    void SetUp() override {
        TestWorld::SetUp();
        node = engine::Node::Create("MainCamera");
        cam = node->AddComponent<engine::Camera>();
        G::main_cam = engine::Ref<engine::Camera>(cam);
    }
    void TearDown() override {
        // The reference is global and would otherwise outlast the node that SetUp made for this
        // test.
        G::main_cam = {};
        TestWorld::TearDown();
    }
    void Place(const engine::Vec3& pos, const engine::Vec3& euler) {
        node->SetPosition(pos);
        node->SetLocalEulerAngles(euler);
    }
    engine::Node* node = nullptr;
    engine::Camera* cam = nullptr;
};

}  // namespace

TEST_F(TutoCamera, ThePresetsComeFromCameraIniAndTheFovIsAFocalLength) {
    struct Case {
        bool istuto;
        engine::Vec3 pos, rot;
        float focal;
    };
    for (const Case& c :
         {Case{true, {4.2f, 4.6f, 9.4f}, {16, 200, 0}, 35}, Case{false, {0, 5, 10}, {19, 180, 0}, 35}}) {
        SCOPED_TRACE(c.istuto);
        // A pose and a field of view that match neither preset, so a call that changed nothing
        // would fail.
        Place({1, 1, 1}, {0, 0, 0});
        cam->fieldOfView = 10.0f;
        TutoFlowControl::set_tutocam(c.istuto);
        EXPECT_NEAR(glm::distance(node->position(), c.pos), 0.0f, 1e-4f);
        EXPECT_NEAR(glm::distance(node->localEulerAngles(), c.rot), 0.0f, 1e-3f);
        // The engine's own conversion gives the expected angle, so the test does not need the
        // sensor size behind a focal length of 35.
        engine::Camera ref;
        ref.SetFocalLength(c.focal);
        EXPECT_FLOAT_EQ(cam->fieldOfView, ref.fieldOfView);
    }
}

TEST_F(TutoCamera, AZeroFovOrAZeroPositionLeavesTheCamera) {
    for (const char* ini :
         {"[tutorial]\npos=4.2,4.6,9.4\nrot=16,200,0\nfov=0\n", "[tutorial]\npos=0,0,0\nrot=16,200,0\nfov=35\n"}) {
        SCOPED_TRACE(ini);
        const std::string root = TempDir("res");
        std::filesystem::create_directories(root + "/SettingIni");
        // The temporary stream is closed at the end of this statement, so the file is complete
        // before it is read, and opening it truncates what the earlier case wrote.
        std::ofstream(root + "/SettingIni/camera.ini") << ini;
        engine().resources().SetRoot(root);
        Place({1, 2, 3}, {10, 20, 0});
        cam->fieldOfView = 50.0f;
        TutoFlowControl::set_tutocam(true);
        // One zero entry cancels the whole preset: position, angles and field of view all stay,
        // although the other entries in the file are valid.
        EXPECT_EQ(node->position(), engine::Vec3(1, 2, 3));
        EXPECT_NEAR(node->localEulerAngles().y, 20.0f, 1e-3f);
        EXPECT_EQ(cam->fieldOfView, 50.0f);
    }
}

TEST_F(TutoCamera, TheSweepTurnsAboutThePivotToAYawOf180WithinItsStartX) {
    Place({4.2f, 4.6f, 9.4f}, {16, 200, 0});
    TutoCameraAnim anim(node);
    std::vector<float> yaws;
    // The limit of 100 lets a sweep that does not end fail the count below instead of hanging the
    // test.
    while (anim.MoveNext() && yaws.size() < 100) {
        yaws.push_back(node->localEulerAngles().y);
        EXPECT_GE(node->position().x, 0.0f);
        EXPECT_LE(node->position().x, 4.2f + 1e-5f);
        EXPECT_NEAR(node->localEulerAngles().x, 16.0f, 1e-3f);
    }
    ASSERT_EQ(yaws.size(), 16u) << "sixteen turns, the seventeenth step ends it";
    // The step that returns false is counted too: 16 turns and 1 end.
    EXPECT_EQ(anim.steps(), 17);
    // The first entry is 198.7 and the fifteenth 180.5. The last one is left out because 1.3 more
    // would give 179.2, and it is checked for the clamp on its own.
    for (size_t i = 0; i + 1 < yaws.size(); ++i) EXPECT_NEAR(yaws[i], 200.0f - 1.3f * (i + 1), 1e-3f);
    EXPECT_NEAR(yaws.back(), 180.0f, 1e-3f) << "the last turn clamped";
    EXPECT_FALSE(anim.MoveNext()) << "ended for good";
}

// 180 itself already counts as arrived. The sweep only turns the yaw downwards, so a smaller one
// is not brought back up, and the ending step does not move the camera.
TEST_F(TutoCamera, TheSweepEndsAtItsFirstStepFromAYawOf180OrLess) {
    for (float yaw : {180.0f, 170.0f, 90.0f}) {
        SCOPED_TRACE(yaw);
        Place({4.2f, 4.6f, 9.4f}, {16, yaw, 0});
        TutoCameraAnim anim(node);
        EXPECT_FALSE(anim.MoveNext());
        EXPECT_EQ(anim.steps(), 1);
        EXPECT_EQ(node->position(), engine::Vec3(4.2f, 4.6f, 9.4f));
    }
    TutoCameraAnim none;
    EXPECT_FALSE(none.MoveNext()) << "no camera ends it";
}

// ---- A picture of the sweep over the real cage, the whole program in this process.

namespace {

// Adds nothing to its base; the separate type gives the picture test a suite of its own.
class SweepPicture : public TouchSceneWorld {};

}  // namespace

TEST_F(SweepPicture, AFrameMidSweepShowsTheCageTurnedPartWay) {
    ASSERT_TRUE(BootToHome());
    // As part two has it: the in-game camera held, the tutorial preset, the home screen hidden.
    G::set_play_mode(PlayMode::TUTORIAL);
    Camera2Control::V->m_isstop = true;
    UIUtil::GetHomeControl()->Show(false);
    TutoFlowControl::set_tutocam(true);
    // A frame has to pass with the new pose before the picture, or it would still show the earlier
    // view.
    Step();
    const auto before = SavedScreen("tutorial_home_visit_sweep_start");
    // The test drives the sweep itself, one turn per frame, so it can stop after exactly eight:
    // 200 - 8 x 1.3 = 189.6.
    TutoCameraAnim anim(G::main_cam->node());
    for (int i = 0; i < 8; ++i) {
        ASSERT_TRUE(anim.MoveNext());
        Step();
    }
    const auto mid = SavedScreen("tutorial_home_visit_midsweep");
    ASSERT_TRUE(before && mid);
    EXPECT_NEAR(G::main_cam->node()->localEulerAngles().y, 200.0f - 8 * 1.3f, 1e-3f);
    // The view has turned: a clear share of the picture differs from the start.
    int differing = 0, all = 0;
    // Every fourth pixel in both directions is enough, one in sixteen. `all` counts the samples,
    // and both pictures are read at the same coordinates.
    for (int y = 0; y < mid->height(); y += 4)
        for (int x = 0; x < mid->width(); x += 4, ++all) {
            const engine::Color32 p = mid->GetPixel32(x, y), q = before->GetPixel32(x, y);
            // The channel differences are summed first and then compared, so each sample adds 0 or
            // 1. Differences up to 40 in total are taken as no change.
            differing += std::abs(p.r - q.r) + std::abs(p.g - q.g) + std::abs(p.b - q.b) > 40;
        }
    EXPECT_GT(differing, all / 10);
    // The play mode is global, so it is put back after the tutorial mode set above.
    G::set_play_mode(PlayMode::PLAY);
}
