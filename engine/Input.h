#pragma once
// Device input as the frame sees it: touches, the single pointer, keyboard keys, typed text and
// the accelerometer. Everything read here is a snapshot taken in the frame loop's input phase,
// constant for the rest of the frame.
//
// Devices (and tests) feed input through the injection calls; whatever was injected since the
// last snapshot shows in the next one. Gestures (Tap, Hold, Drag, Pinch, KeyPress) play over
// several frames, one after the other in the order they were asked for.
//
// Positions are pixels from the bottom-left corner of the screen.
#include <deque>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/Math.h"

namespace engine {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;
    Vec2 position{0.0f};
    Vec2 deltaPosition{0.0f};  // movement since the previous frame
    TouchPhase phase = TouchPhase::Began;
    int tapCount = 1;  // 2 for the second of two quick taps at one place, and so on
};

// Keys by their character where they have one.
enum class KeyCode : int {
    None = 0,
    Backspace = 8,
    Tab = 9,
    Return = 13,
    Escape = 27,
    Space = 32,
    Alpha0 = 48, Alpha1, Alpha2, Alpha3, Alpha4, Alpha5, Alpha6, Alpha7, Alpha8, Alpha9,
    A = 97, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    Delete = 127,
    UpArrow = 273, DownArrow, RightArrow, LeftArrow,
    Menu = 319,
};

// The key of a name as scripts write it ("Escape", "Return", "A", "7", "Backspace"...), or none.
std::optional<KeyCode> KeyCodeFromName(const std::string& name);

class Input {
public:
    static constexpr Engine::Phase kPhase = Engine::Phase::Input;
    // How long after a touch ends, and how near it, the next one counts as a further tap.
    static constexpr double kMultiTapSeconds = 0.5;
    static constexpr float kMultiTapPixels = 50.0f;

    // The input of the running engine (made on first use).
    static Input& Get();

    // Touches of this frame, in the order they began. A touch that ended shows once with the
    // phase Ended and is gone in the next frame.
    int touchCount() const { return static_cast<int>(m_touches.size()); }
    // Throws std::out_of_range for an index outside 0 .. touchCount - 1.
    const Touch& GetTouch(int index) const;
    const std::vector<Touch>& touches() const { return m_touches; }
    // The position of the only touch, when exactly one is on the screen (of any phase when none
    // is given); none with no touch or with two or more.
    std::optional<Vec2> SingleTouchPosition(std::optional<TouchPhase> phase = std::nullopt) const;

    // The single pointer: it follows the first touch while there is one, else the mouse.
    // Button 0 is the primary button (a touch presses it).
    Vec2 mousePosition() const { return m_pointer; }
    bool GetMouseButton(int button) const;
    bool GetMouseButtonDown(int button) const;
    bool GetMouseButtonUp(int button) const;

    bool GetKey(KeyCode k) const { return m_keysHeld.count(k) != 0; }
    bool GetKeyDown(KeyCode k) const { return m_keysDown.count(k) != 0; }
    bool GetKeyUp(KeyCode k) const { return m_keysUp.count(k) != 0; }
    bool anyKey() const { return !m_keysHeld.empty(); }
    bool anyKeyDown() const { return !m_keysDown.empty(); }
    // Text typed in this frame (UTF-8); "\b" stands for a backspace and "\n" for return.
    const std::string& inputString() const { return m_inputString; }
    // The device's acceleration in units of gravity; lying face up it reads (0, 0, -1).
    Vec3 acceleration() const { return m_acceleration; }

    // Injection: a finger goes down, moves, lifts or is cancelled. A finger that lifts in the
    // frame it went down lifts in the next frame, so its press is seen.
    void BeginTouch(int fingerId, Vec2 position);
    void MoveTouch(int fingerId, Vec2 position);
    void EndTouch(int fingerId);
    void CancelTouch(int fingerId);
    void MoveMouse(Vec2 position);
    void PressMouseButton(int button);
    void ReleaseMouseButton(int button);
    void PressKey(KeyCode k);
    void ReleaseKey(KeyCode k);
    // Appends to the next frame's typed text.
    void TypeText(const std::string& utf8);
    void SetAcceleration(Vec3 a) { m_pendingAcceleration = a; }

    // Gestures, queued after the ones still playing. Frames below 1 count as 1.
    // Tap: down in one frame, up in the next.
    void Tap(Vec2 position);
    // Down, still for `frames` frames, then up.
    void Hold(Vec2 position, int frames);
    // Down at `from`, moving in equal steps to reach `to` after `frames` frames, then up.
    void Drag(Vec2 from, Vec2 to, int frames = 10);
    // Two fingers on either side of the centre (left and right), their distance going from
    // `fromDistance` to `toDistance` over `frames` frames, then both lift.
    void Pinch(Vec2 center, float fromDistance, float toDistance, int frames = 10);
    // A key down in one frame and up in the next.
    void KeyPress(KeyCode k);
    // Frames of queued gestures still to play (0 when none is queued).
    int pendingGestureFrames() const { return static_cast<int>(m_timeline.size()); }

    // Lifts every finger and key and drops every queued gesture.
    void Clear();

    // Takes the snapshot; the frame loop calls it once per frame in its input phase.
    void OnFrame();

private:
    struct Event {
        enum class Kind { Begin, Move, End, Cancel, MouseMove, MouseDown, MouseUp, KeyDown, KeyUp, Text };
        Event(Kind k, int i = 0, Vec2 p = Vec2(0.0f), KeyCode kc = KeyCode::None, std::string t = {}, bool g = false)
            : kind(k), id(i), position(p), key(kc), text(std::move(t)), gestureFinger(g) {}
        Kind kind;
        int id = 0;  // finger id, gesture finger key, or mouse button
        Vec2 position{0.0f};
        KeyCode key = KeyCode::None;
        std::string text;
        bool gestureFinger = false;  // id is a gesture's finger key, mapped to a free finger id
    };

    void Apply(const Event& e, std::vector<Event>& deferred);
    bool ApplyBegin(int id, Vec2 pos);
    Touch* FindTouch(int id);
    int FreeFingerId() const;
    int ResolveGestureFinger(const Event& e);
    std::vector<Event>& FrameAt(size_t offset);
    int NextGestureKey() { return m_nextGestureKey++; }
    void Queue(size_t frame, Event e) { FrameAt(frame).push_back(std::move(e)); }

    std::vector<Touch> m_touches;
    std::set<int> m_beganThisFrame;
    Vec2 m_pointer{0.0f};
    Vec2 m_mouse{0.0f};
    bool m_mouseMoved = false;
    std::set<int> m_mouseHeld, m_mouseDown, m_mouseUp;
    bool m_touchHeld = false, m_touchDown = false, m_touchUp = false;  // button 0 as touches press it
    std::set<KeyCode> m_keysHeld, m_keysDown, m_keysUp;
    std::string m_inputString;
    Vec3 m_acceleration{0.0f, 0.0f, -1.0f};
    std::optional<Vec3> m_pendingAcceleration;

    std::vector<Event> m_pending;                // injected since the last snapshot
    std::deque<std::vector<Event>> m_timeline;  // gesture events, one entry per coming frame
    std::map<int, int> m_gestureFingers;         // gesture finger key -> finger id
    int m_nextGestureKey = 1;

    double m_lastTapEnd = -1e9;
    Vec2 m_lastTapPosition{0.0f};
    int m_lastTapCount = 0;
};

} // namespace engine
