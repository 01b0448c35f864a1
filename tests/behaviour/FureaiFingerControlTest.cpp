// The finger pointer and its stroke detector at 30 frames a second, with fingers put on the
// glass by the input injector, the bad-touch icon, the error dialog and a message line whose
// stroke-count records tell each stroke.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "behaviour/AnimalIcon.h"
#include "behaviour/FureaiDetectControl.h"
#include "behaviour/FureaiFingerControl.h"
#include "engine/Camera.h"
#include "engine/Input.h"
#include "engine/Node.h"
#include "engine/ui/Text.h"
#include "framework/ErrorDlg.h"
#include "framework/ScreenDef.h"
#include "model/G.h"
#include "tests/session/MessageLineWorld.h"
#include "util/HierarchyUtility.h"

namespace {

using engine::Vec2;
using engine::Vec3;

// Not zero, so that a test can tell the finger's own position from the raised position of the
// pointer node.
constexpr float kPointerHeight = 40.0f;
constexpr int kFps = 30;

}  // namespace

// Puts a real finger control on a stage node, with the dialog, icon and message line it reports
// to. Tests inject touches, step frames and read the count, the pointer node and the dialog's
// texts.
class Finger : public MessageLineWorld {
protected:
    void SetUp() override {
        MessageLineWorld::SetUp();
        // Fixing the frame length turns frame counts into times: 30 steps are one second.
        SetFrameSeconds(1.0 / kFps);
        const auto touch = [](const std::string& n) {
            return MessageLineWorld::Record("friendship", "__NAME__seems_confertable", "friendship_mid", "touch," + n);
        };
        dlg = ErrorDlg::CreateWithSceneData(engine::Node::Create("Static"));
        // Record 0 waits for the first stroke and record 1 for the second, which Told() relies on.
        line = Line(File(Records({touch("1"), touch("2")})));
        engine::Node* iconHost = engine::Node::Create("icons");
        icons = iconHost->AddComponent<AnimalIcon>();
        icons->m_fureai_icon_02 = engine::Node::Create("fureai_icon02", iconHost);
        // Starts hidden, as do the camera and pointer nodes below, so finding one active later
        // proves that the control showed it.
        icons->m_fureai_icon_02->SetActive(false);
        engine::Node* stage = engine::Node::Create("stage");
        engine::Node* camNode = engine::Node::Create("FingerCamera", stage);
        camNode->SetActive(false);
        auto* cam = camNode->AddComponent<engine::Camera>();
        cam->orthographic = true;
        pointer = engine::Node::Create("finger", engine::Node::Create("centre", stage));
        // The depth of 3 must survive when the pointer follows a finger; a later test checks it.
        pointer->SetLocalPosition(Vec3(0.0f, 0.0f, 3.0f));
        pointer->SetActive(false);
        finger = stage->AddComponent<FureaiFingerControl>();
        finger->m_cam = cam;
        finger->m_pointer = pointer;
        finger->m_pointer_height = kPointerHeight;
        Step(2);
        // The static instance is set only once the control has come up, and the tests depend on it
        // being this one.
        ASSERT_EQ(FureaiFingerControl::V, finger);
    }
    void TearDown() override {
        // The input is shared by all tests, so a finger left down would reach into the next one.
        engine::Input::Get().Clear();
        MessageLineWorld::TearDown();
    }
    // Writes a request and steps until it is answered; the frames it took.
    int Request(bool enable) {
        // Flag and callback are both written between two frames, so the control sees them
        // together. The wait gives up after 20 frames without failing, which is why tests check
        // `answered` themselves.
        answered = false;
        finger->m_req_enable_or_disable = enable;
        finger->m_reqcb = [this] { answered = true; };
        int frames = 0;
        while (!answered && frames < 20) {
            Step();
            ++frames;
        }
        // These extra frames are not part of the returned number.
        Step(3);  // the detector starts
        return frames;
    }
    // A finger held for the frames at from, moving by step each frame after the first, then lifted.
    void Touch(Vec2 from, Vec2 step, int frames) {
        engine::Input& in = engine::Input::Get();
        in.BeginTouch(1, from);
        Step();
        // Frame i lies at from + step * i, so the finger travels step * (frames - 1) in all: 11
        // frames of 3 units move it 30.
        for (int i = 1; i < frames; ++i) {
            in.MoveTouch(1, from + step * static_cast<float>(i));
            Step();
        }
        in.EndTouch(1);
        // Lets the control see the lifted finger before the caller reads the count or starts
        // another touch.
        Step(2);
    }
    std::vector<std::string> DialogTexts() const {
        std::vector<std::string> out;
        HierarchyUtility::TraverseGameObject(dlg->m_canvas.get(), [&out](engine::Node* n) {
            if (n->name() == "Text")
                if (auto* t = n->GetComponent<engine::Text>()) out.push_back(t->text);
        });
        // Sorting makes the result independent of the order in the node tree, so expected lists
        // must be written in sorted order too.
        std::sort(out.begin(), out.end());
        return out;
    }
    // A record's message is empty until its stroke count is reached, so any text means that it was
    // delivered.
    bool Told(int record) { return !Work(line, record).m_msg.empty(); }

    MessageControl* line = nullptr;
    ErrorDlg* dlg = nullptr;
    AnimalIcon* icons = nullptr;
    engine::Node* pointer = nullptr;
    FureaiFingerControl* finger = nullptr;
    bool answered = false;
};

TEST_F(Finger, EnablingShowsThePointerAndItsCameraAndStartsACount) {
    EXPECT_EQ(finger->m_count(), 0);
    Request(true);
    EXPECT_TRUE(answered);
    // The callback is dropped once it has been called, so one request is answered once.
    EXPECT_FALSE(finger->m_reqcb);
    EXPECT_TRUE(pointer->activeSelf());
    EXPECT_TRUE(finger->m_cam->node()->activeSelf());
    EXPECT_FLOAT_EQ(finger->m_cam->orthographicSize, ScreenDef::orthographicSize);
    ASSERT_NE(finger->m_fdc, nullptr);
    EXPECT_EQ(finger->m_count(), 0);
    Request(false);
    EXPECT_TRUE(answered);
    EXPECT_FALSE(pointer->activeSelf());
    EXPECT_FALSE(finger->m_cam->node()->activeSelf());
    // Disabling also lets go of the detector, and the count reads 0 without one.
    EXPECT_EQ(finger->m_fdc, nullptr);
    // Both requests changed something, so neither left an error line.
    EXPECT_TRUE(DialogTexts().empty());
}

TEST_F(Finger, StrokesAreCountedByRestOrDistanceOncePerTouch) {
    struct Case {
        const char* what;
        Vec2 step;  // per frame after the first
        int frames;
        int strokes;
    };
    // Rest needs more than 20 frames (0.67 s) and at most 30 (1 s). The long swipe lasts 40 frames
    // and goes far, yet both together still give one stroke.
    const Case cases[] = {
        {"a short tap moving 5 units", Vec2(0.5f, 0.0f), 10, 0},
        {"resting still for 30 frames", Vec2(0.0f), 30, 1},
        {"resting still for 20 frames", Vec2(0.0f), 20, 0},
        {"a long swipe", Vec2(9.0f, 4.0f), 40, 1},
    };
    for (const Case& c : cases) {
        // Each case enables the pointer anew, so its count starts from 0 and is not a running
        // total.
        Request(true);
        Touch(Vec2(300.0f, 500.0f), c.step, c.frames);
        EXPECT_EQ(finger->m_count(), c.strokes) << c.what;
        Request(false);
        EXPECT_EQ(finger->m_count(), 0) << c.what;
    }
}

TEST_F(Finger, ASwipeCountsOnTheFrameAfterTheTouchBegan) {
    Request(true);
    engine::Input& in = engine::Input::Get();
    in.BeginTouch(1, Vec2(300.0f, 500.0f));
    Step();
    // On its first frame a touch has covered no distance yet, so it can't count.
    EXPECT_EQ(finger->m_count(), 0);
    // 12 units in a single frame are enough for a stroke, long before the rest time is up.
    in.MoveTouch(1, Vec2(312.0f, 500.0f));
    Step();
    EXPECT_EQ(finger->m_count(), 1);
    EXPECT_TRUE(Told(0));
    EXPECT_FALSE(Told(1));
    // Further on, the same touch counts no more.
    in.MoveTouch(1, Vec2(500.0f, 700.0f));
    Step(30);
    EXPECT_EQ(finger->m_count(), 1);
    in.EndTouch(1);
    Step(2);
    // Two moves of 15 make 30 units straight up: vertical distance counts as well, and a new touch
    // can add the second stroke.
    Touch(Vec2(300.0f, 500.0f), Vec2(0.0f, 15.0f), 3);
    EXPECT_EQ(finger->m_count(), 2);
    EXPECT_TRUE(Told(1));
}

TEST_F(Finger, HeldTooLongTheBadTouchIconStaysUpUntilTheNextTouch) {
    Request(true);
    engine::Input& in = engine::Input::Get();
    in.BeginTouch(1, Vec2(300.0f, 500.0f));
    Step(2 * kFps);  // 2.0 s: not yet longer
    // Resting has already counted as a stroke, well before the icon is due.
    EXPECT_EQ(finger->m_count(), 1);
    EXPECT_FALSE(icons->m_fureai_icon_02->activeSelf());
    Step(3);
    EXPECT_TRUE(icons->m_fureai_icon_02->activeSelf());
    // Restarted every frame: up 12 s after it first showed while the finger stays.
    Step(12 * kFps);
    EXPECT_TRUE(icons->m_fureai_icon_02->activeSelf());
    in.EndTouch(1);
    Step(3 * kFps);
    // Lifting the finger does not hide the icon; only the next touch does.
    EXPECT_TRUE(icons->m_fureai_icon_02->activeSelf());
    // A new touch hides it and counts again.
    in.BeginTouch(1, Vec2(100.0f, 200.0f));
    Step();
    EXPECT_FALSE(icons->m_fureai_icon_02->activeSelf());
    EXPECT_FALSE(icons->Check_fi02());
    // One second of rest makes the new touch a stroke of its own.
    Step(kFps);
    EXPECT_EQ(finger->m_count(), 2);
}

TEST_F(Finger, ThePointerFollowsInReferenceUnitsAndStopsBelowTheHeader) {
    Request(true);
    engine::Input& in = engine::Input::Get();
    in.BeginTouch(1, Vec2(500.0f, 300.0f));  // reference point (500, 1034)
    Step();
    EXPECT_TRUE(finger->m_bpos);
    // Measured from the screen's centre at (375, 667): 500 - 375 = 125 and 300 - 667 = -367. The
    // pointer height is added to the node only, not to m_pos.
    EXPECT_NEAR(glm::length(finger->m_pos - Vec3(125.0f, -367.0f, 0.0f)), 0.0f, 1e-3f);
    EXPECT_NEAR(glm::length(pointer->localPosition() - Vec3(125.0f, -367.0f + kPointerHeight, 3.0f)), 0.0f, 1e-3f);
    in.EndTouch(1);
    Step(2);
    EXPECT_FALSE(finger->m_bpos);
    EXPECT_NEAR(finger->m_pos.x, 125.0f, 1e-3f);  // kept while no finger touches

    // Under a banner of 100 and a safe-area top of 20 the limit is 667 - 120.
    G::ad_banner_height = 100.0f;
    G::safeAreaPos = Vec2(0.0f, 20.0f);
    // 667 - 100 - 20 = 547, measured upwards from the centre.
    const float limit = 547.0f;
    EXPECT_FLOAT_EQ(FureaiFingerControl::PointerTopLimit(), limit);
    const int before = finger->m_count();
    // Far up and moving further up by 30: clamped, it has not moved 10 units.
    Touch(Vec2(375.0f, 1290.0f), Vec2(0.0f, 3.0f), 11);
    EXPECT_FLOAT_EQ(finger->m_pos.y, limit);
    EXPECT_NEAR(pointer->localPosition().y, limit + kPointerHeight, 1e-3f);
    EXPECT_EQ(finger->m_count(), before);
}

TEST_F(Finger, RequestsThatFindThePointerAlreadyThereAreAnsweredWithAnErrorLine) {
    Request(false);
    EXPECT_TRUE(answered);
    // Disabling a hidden pointer is still answered, but leaves its line in the dialog.
    EXPECT_EQ(DialogTexts(), std::vector<std::string>{"{2917681E-378F-4740-830A-BD44BDD04049}"});
    EXPECT_EQ(finger->m_count(), 0);
    // Strokes in a corner, off the dialog's button, which a tap would press.
    Request(true);
    Touch(Vec2(60.0f, 60.0f), Vec2(0.0f, 20.0f), 3);
    ASSERT_EQ(finger->m_count(), 1);
    Request(true);
    EXPECT_TRUE(answered);
    EXPECT_EQ(DialogTexts(), (std::vector<std::string>{"{2917681E-378F-4740-830A-BD44BDD04049}",
                                                       "{78C4E121-B2D2-4EC6-A84C-C4AEDBAF2D1D}"}));
    // Enabling twice adds a second line and starts the count over, while the pointer stays up and
    // goes on counting.
    EXPECT_EQ(finger->m_count(), 0);
    EXPECT_TRUE(pointer->activeSelf());
    Touch(Vec2(60.0f, 60.0f), Vec2(0.0f, 20.0f), 3);
    EXPECT_EQ(finger->m_count(), 1);
}
