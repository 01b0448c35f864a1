/*
 * Drives the engine's shared Input object frame by frame and checks what a reader sees after each
 * step. Tests queue raw events (touches, keys, mouse, acceleration) or whole gestures on
 * Input::Get(), then call Step(), which turns what is queued into the snapshot that GetTouch,
 * GetKeyDown, inputString and the other readers report. Phases and one-frame flags describe only
 * the latest step, so the number of Step calls before an expectation matters as much as the event
 * itself. Gestures such as Tap, Drag and Pinch feed the same touch list, one frame at a time.
 */
#include <optional>
#include <stdexcept>

#include "engine/Input.h"
#include "tests/support/TestWorld.h"

using engine::Input;
using engine::KeyCode;
using engine::TouchPhase;
using engine::Vec2;

using InputSnapshot = TestWorld;

TEST_F(InputSnapshot, InjectedTouchesShowInTheNextInputPhaseOnly) {
    Input& in = Input::Get();
    in.BeginTouch(3, Vec2(100.0f, 200.0f));
    EXPECT_EQ(in.touchCount(), 0);
    Step();
    ASSERT_EQ(in.touchCount(), 1);
    EXPECT_EQ(in.GetTouch(0).fingerId, 3);
    EXPECT_EQ(in.GetTouch(0).phase, TouchPhase::Began);
    // A lone finger also acts as mouse button 0 and moves the mouse position, whatever its
    // fingerId.
    EXPECT_TRUE(in.GetMouseButtonDown(0));
    EXPECT_EQ(in.mousePosition(), Vec2(100.0f, 200.0f));

    in.MoveTouch(3, Vec2(110.0f, 190.0f));
    Step();
    EXPECT_EQ(in.GetTouch(0).phase, TouchPhase::Moved);
    // The delta is the new position minus the last one: 110 - 100 = 10 and 190 - 200 = -10.
    EXPECT_EQ(in.GetTouch(0).deltaPosition, Vec2(10.0f, -10.0f));
    EXPECT_TRUE(in.GetMouseButton(0));
    EXPECT_FALSE(in.GetMouseButtonDown(0));

    // With no event queued the finger stays in the list, but its phase becomes Stationary and the
    // old delta must not linger.
    Step();
    EXPECT_EQ(in.GetTouch(0).phase, TouchPhase::Stationary);
    EXPECT_EQ(in.GetTouch(0).deltaPosition, Vec2(0.0f));

    in.EndTouch(3);
    Step();
    // A lifted finger stays listed for one more frame so that Ended can be read; the step after
    // that removes it, and index 0 is then out of range.
    ASSERT_EQ(in.touchCount(), 1);
    EXPECT_EQ(in.GetTouch(0).phase, TouchPhase::Ended);
    EXPECT_TRUE(in.GetMouseButtonUp(0));
    Step();
    EXPECT_EQ(in.touchCount(), 0);
    EXPECT_THROW(in.GetTouch(0), std::out_of_range);
}

TEST_F(InputSnapshot, AFingerLiftedInTheFrameItWentDownLiftsInTheNext) {
    Input& in = Input::Get();
    in.BeginTouch(0, Vec2(5.0f, 5.0f));
    // Both events are queued before one step. The lift is held back a frame, so a reader that
    // looks once per frame sees Began and then Ended instead of missing the touch.
    in.EndTouch(0);
    Step();
    ASSERT_EQ(in.touchCount(), 1);
    EXPECT_EQ(in.GetTouch(0).phase, TouchPhase::Began);
    Step();
    EXPECT_EQ(in.GetTouch(0).phase, TouchPhase::Ended);
}

TEST_F(InputSnapshot, TheSingleTouchPositionNeedsExactlyOneTouch) {
    Input& in = Input::Get();
    EXPECT_EQ(in.SingleTouchPosition(), std::nullopt);
    in.BeginTouch(0, Vec2(10.0f, 20.0f));
    Step();
    EXPECT_EQ(in.SingleTouchPosition(), std::optional<Vec2>(Vec2(10.0f, 20.0f)));
    EXPECT_EQ(in.SingleTouchPosition(TouchPhase::Began), std::optional<Vec2>(Vec2(10.0f, 20.0f)));
    // The phase argument is a filter: the one finger is in Began, so asking for Moved gives
    // nothing.
    EXPECT_EQ(in.SingleTouchPosition(TouchPhase::Moved), std::nullopt);
    in.BeginTouch(1, Vec2(300.0f, 400.0f));
    Step();
    EXPECT_EQ(in.touchCount(), 2);
    // A second finger makes the position ambiguous, so the result is empty although both touches
    // can still be read by index.
    EXPECT_EQ(in.SingleTouchPosition(), std::nullopt);
    EXPECT_EQ(in.GetTouch(1).position, Vec2(300.0f, 400.0f));
}

TEST_F(InputSnapshot, GesturesPlayOverFramesOneAfterTheOther) {
    Input& in = Input::Get();
    in.Tap(Vec2(50.0f, 60.0f));
    in.Drag(Vec2(0.0f, 0.0f), Vec2(100.0f, 0.0f), 4);
    // A tap takes 2 frames, down and up. A drag of 4 steps takes 6: down, four moves, up. The drag
    // waits for the tap to finish, so the counts add up.
    EXPECT_EQ(in.pendingGestureFrames(), 2 + 6);
    Step();
    EXPECT_EQ(in.GetTouch(0).phase, TouchPhase::Began);
    Step();
    EXPECT_EQ(in.GetTouch(0).phase, TouchPhase::Ended);
    Step();  // the drag's finger goes down where the tap's was lifted
    ASSERT_EQ(in.touchCount(), 1);
    EXPECT_EQ(in.GetTouch(0).phase, TouchPhase::Began);
    for (int i = 1; i <= 4; ++i) {
        Step();
        EXPECT_EQ(in.GetTouch(0).phase, TouchPhase::Moved);
        // The 100 units are split evenly over 4 moves, 25 each, so the last move lands exactly on
        // the end point and the lift needs a frame of its own.
        EXPECT_EQ(in.GetTouch(0).position, Vec2(25.0f * static_cast<float>(i), 0.0f));
    }
    Step();
    EXPECT_EQ(in.GetTouch(0).phase, TouchPhase::Ended);
    EXPECT_EQ(in.pendingGestureFrames(), 0);
}

TEST_F(InputSnapshot, APinchMovesTwoFingersApartAroundTheCentre) {
    Input& in = Input::Get();
    // The two distances are the full gap between the fingers, half on either side of the centre:
    // 375 -/+ 50 gives 325 and 425 at the start, and 375 -/+ 150 gives 225 and 525 after the 2
    // moves.
    in.Pinch(Vec2(375.0f, 667.0f), 100.0f, 300.0f, 2);
    Step();
    ASSERT_EQ(in.touchCount(), 2);
    EXPECT_EQ(in.GetTouch(0).position, Vec2(325.0f, 667.0f));
    EXPECT_EQ(in.GetTouch(1).position, Vec2(425.0f, 667.0f));
    EXPECT_NE(in.GetTouch(0).fingerId, in.GetTouch(1).fingerId);
    Step(2);
    EXPECT_EQ(in.GetTouch(0).position, Vec2(225.0f, 667.0f));
    EXPECT_EQ(in.GetTouch(1).position, Vec2(525.0f, 667.0f));
    Step();
    EXPECT_EQ(in.GetTouch(0).phase, TouchPhase::Ended);
    EXPECT_EQ(in.GetTouch(1).phase, TouchPhase::Ended);
    Step();
    EXPECT_EQ(in.touchCount(), 0);
}

TEST_F(InputSnapshot, QuickTapsAtOnePlaceCountUp) {
    Input& in = Input::Get();
    struct Case { Vec2 at; int waitFrames; int tapCount; };
    // Rows depend on one another, since each tap is judged against the one before it: 10 units
    // away at once counts as 2, the same place after 30 frames starts again at 1, and so does a
    // jump of 290 units.
    const Case cases[] = {
        {{100.0f, 100.0f}, 0, 1},
        {{110.0f, 100.0f}, 0, 2},   // close and quick
        {{110.0f, 100.0f}, 30, 1},  // a second later
        {{400.0f, 100.0f}, 0, 1},   // far away
    };
    for (const auto& c : cases) {
        Step(c.waitFrames);
        in.Tap(c.at);
        Step();
        EXPECT_EQ(in.GetTouch(0).tapCount, c.tapCount) << c.at.x << " after " << c.waitFrames;
        // The tap's second frame lifts the finger; without this step the next row's tap would
        // still be waiting behind it.
        Step();
    }
}

TEST_F(InputSnapshot, KeysAndTypedTextLastOneFrame) {
    Input& in = Input::Get();
    in.KeyPress(KeyCode::Escape);
    in.TypeText("ab");
    Step();
    EXPECT_TRUE(in.GetKeyDown(KeyCode::Escape));
    EXPECT_TRUE(in.GetKey(KeyCode::Escape));
    EXPECT_EQ(in.inputString(), "ab");
    Step();
    // KeyPress is a press followed by a release one frame later. In the release frame GetKeyUp is
    // true while GetKey is already false.
    EXPECT_TRUE(in.GetKeyUp(KeyCode::Escape));
    EXPECT_FALSE(in.GetKey(KeyCode::Escape));
    EXPECT_EQ(in.inputString(), "");
    EXPECT_EQ(engine::KeyCodeFromName("Return"), std::optional<KeyCode>(KeyCode::Return));
    EXPECT_EQ(engine::KeyCodeFromName("q"), std::optional<KeyCode>(KeyCode::Q));
    EXPECT_EQ(engine::KeyCodeFromName("7"), std::optional<KeyCode>(KeyCode::Alpha7));
    EXPECT_EQ(engine::KeyCodeFromName("Hyper"), std::nullopt);
}

TEST_F(InputSnapshot, AccelerationAndMouse) {
    Input& in = Input::Get();
    EXPECT_EQ(in.acceleration(), engine::Vec3(0.0f, 0.0f, -1.0f));
    in.SetAcceleration(engine::Vec3(0.5f, 0.0f, -0.5f));
    in.MoveMouse(Vec2(7.0f, 8.0f));
    in.PressMouseButton(1);
    Step();
    EXPECT_EQ(in.acceleration(), engine::Vec3(0.5f, 0.0f, -0.5f));
    EXPECT_EQ(in.mousePosition(), Vec2(7.0f, 8.0f));
    EXPECT_TRUE(in.GetMouseButtonDown(1));
    EXPECT_EQ(in.touchCount(), 0);
    EXPECT_EQ(in.SingleTouchPosition(), std::nullopt);  // the mouse is no touch
}

TEST_F(InputSnapshot, ClearLiftsEverything) {
    Input& in = Input::Get();
    in.BeginTouch(0, Vec2(1.0f, 1.0f));
    in.PressKey(KeyCode::A);
    Step();
    // The hold is still waiting when Clear runs, so it is dropped without ever touching down. The
    // finger and key that are already down are released in the next frame, the finger as Canceled
    // rather than Ended so that readers can tell it from a real lift.
    in.Hold(Vec2(2.0f, 2.0f), 10);
    in.Clear();
    Step();
    EXPECT_EQ(in.GetTouch(0).phase, TouchPhase::Canceled);
    EXPECT_TRUE(in.GetKeyUp(KeyCode::A));
    EXPECT_EQ(in.pendingGestureFrames(), 0);
    Step();
    EXPECT_EQ(in.touchCount(), 0);
}
