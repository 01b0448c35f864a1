/*
 * Turns queued device events and scripted gestures into one snapshot per frame. The injection
 * calls only append to m_pending, and gestures spread their events over m_timeline, one entry per
 * coming frame. OnFrame ages the old touches, empties the one-frame sets, then runs the pending
 * events and after them the front timeline entry through Apply. A lift that would hide its own
 * press goes to a deferred list, which heads the next frame's queue. The getters read what the
 * last OnFrame left, so an injected event stays invisible until the next one.
 */
#include "engine/Input.h"

#include <algorithm>
#include <cctype>
#include <stdexcept>
#include <utility>

#include "engine/ui/PerEngine.h"

namespace engine {

std::optional<KeyCode> KeyCodeFromName(const std::string& name) {
    static const std::map<std::string, KeyCode> named = {
        {"Backspace", KeyCode::Backspace}, {"Tab", KeyCode::Tab},         {"Return", KeyCode::Return},
        {"Enter", KeyCode::Return},        {"Escape", KeyCode::Escape},   {"Space", KeyCode::Space},
        {"Delete", KeyCode::Delete},       {"UpArrow", KeyCode::UpArrow}, {"DownArrow", KeyCode::DownArrow},
        {"RightArrow", KeyCode::RightArrow}, {"LeftArrow", KeyCode::LeftArrow}, {"Menu", KeyCode::Menu},
    };
    if (auto it = named.find(name); it != named.end()) return it->second;
    if (name.size() == 1) {
        // isdigit and isalpha are undefined for negative values, which a plain char can hold for
        // bytes above 127.
        const unsigned char c = static_cast<unsigned char>(name[0]);
        if (std::isdigit(c)) return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + (c - '0'));
        // Case is dropped: "c" and "C" both give 97 + 2 = 99.
        if (std::isalpha(c)) return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (std::tolower(c) - 'a'));
    }
    return std::nullopt;
}

Input& Input::Get() { return PerEngine<Input>::Get(); }

const Touch& Input::GetTouch(int index) const {
    if (index < 0 || index >= touchCount()) throw std::out_of_range("Index out of bounds.");
    return m_touches[static_cast<size_t>(index)];
}

std::optional<Vec2> Input::SingleTouchPosition(std::optional<TouchPhase> phase) const {
    // A touch that ended this frame is still in the list, so a finger lifting while another lands
    // counts as two and gives none.
    if (m_touches.size() != 1) return std::nullopt;
    if (phase && m_touches.front().phase != *phase) return std::nullopt;
    return m_touches.front().position;
}

bool Input::GetMouseButton(int button) const {
    return m_mouseHeld.count(button) != 0 || (button == 0 && m_touchHeld);
}
bool Input::GetMouseButtonDown(int button) const {
    return m_mouseDown.count(button) != 0 || (button == 0 && m_touchDown);
}
bool Input::GetMouseButtonUp(int button) const {
    return m_mouseUp.count(button) != 0 || (button == 0 && m_touchUp);
}

void Input::BeginTouch(int id, Vec2 p) { m_pending.push_back({Event::Kind::Begin, id, p}); }
void Input::MoveTouch(int id, Vec2 p) { m_pending.push_back({Event::Kind::Move, id, p}); }
void Input::EndTouch(int id) { m_pending.push_back({Event::Kind::End, id}); }
void Input::CancelTouch(int id) { m_pending.push_back({Event::Kind::Cancel, id}); }
void Input::MoveMouse(Vec2 p) { m_pending.push_back({Event::Kind::MouseMove, 0, p}); }
void Input::PressMouseButton(int b) { m_pending.push_back({Event::Kind::MouseDown, b}); }
void Input::ReleaseMouseButton(int b) { m_pending.push_back({Event::Kind::MouseUp, b}); }
void Input::PressKey(KeyCode k) { m_pending.push_back({Event::Kind::KeyDown, 0, {}, k}); }
void Input::ReleaseKey(KeyCode k) { m_pending.push_back({Event::Kind::KeyUp, 0, {}, k}); }

void Input::TypeText(const std::string& utf8) {
    if (!utf8.empty()) m_pending.push_back({Event::Kind::Text, 0, {}, KeyCode::None, utf8});
}

// Grows the timeline with empty frames up to the offset. The empty ones are played too, and that
// is how a gesture waits: Hold(p, 3) fills offsets 0 and 4 from its start and leaves 1 to 3 empty.
std::vector<Input::Event>& Input::FrameAt(size_t offset) {
    while (m_timeline.size() <= offset) m_timeline.emplace_back();
    return m_timeline[offset];
}

void Input::Tap(Vec2 p) { Hold(p, 0); }

void Input::Hold(Vec2 p, int frames) {
    // Must be read before the first Queue, which grows the timeline. The current size is the first
    // frame after the gestures already queued.
    const size_t start = m_timeline.size();
    const int key = NextGestureKey();
    // A negative count acts as 0, which puts the lift in the frame right after the press.
    const size_t still = static_cast<size_t>(std::max(frames, 0));
    Queue(start, {Event::Kind::Begin, key, p, KeyCode::None, "", true});
    Queue(start + 1 + still, {Event::Kind::End, key, p, KeyCode::None, "", true});
}

void Input::Drag(Vec2 from, Vec2 to, int frames) {
    const size_t start = m_timeline.size();
    const int key = NextGestureKey();
    const int n = std::max(frames, 1);
    Queue(start, {Event::Kind::Begin, key, from, KeyCode::None, "", true});
    for (int i = 1; i <= n; ++i) {
        // i runs from 1 to n, so the last move has t = 1 and lands on the target. From x = 0 to
        // 100 with n = 4, the moves go to 25, 50, 75 and 100 at offsets 1 to 4, and the lift
        // follows at offset 5.
        const float t = static_cast<float>(i) / static_cast<float>(n);
        Queue(start + static_cast<size_t>(i), {Event::Kind::Move, key, from + (to - from) * t, KeyCode::None, "", true});
    }
    Queue(start + static_cast<size_t>(n) + 1, {Event::Kind::End, key, to, KeyCode::None, "", true});
}

void Input::Pinch(Vec2 center, float fromDistance, float toDistance, int frames) {
    const size_t start = m_timeline.size();
    const int left = NextGestureKey();
    const int right = NextGestureKey();
    const int n = std::max(frames, 1);
    // Each finger sits half the distance from the centre: with the centre at x = 200 and d = 100,
    // they are at 150 and 250.
    auto at = [&](float d, int side) { return center + Vec2(side * d / 2.0f, 0.0f); };
    Queue(start, {Event::Kind::Begin, left, at(fromDistance, -1), KeyCode::None, "", true});
    Queue(start, {Event::Kind::Begin, right, at(fromDistance, 1), KeyCode::None, "", true});
    for (int i = 1; i <= n; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(n);
        const float d = fromDistance + (toDistance - fromDistance) * t;
        Queue(start + static_cast<size_t>(i), {Event::Kind::Move, left, at(d, -1), KeyCode::None, "", true});
        Queue(start + static_cast<size_t>(i), {Event::Kind::Move, right, at(d, 1), KeyCode::None, "", true});
    }
    // Apply takes the lift position from the touch itself, so these events need none.
    Queue(start + static_cast<size_t>(n) + 1, {Event::Kind::End, left, {}, KeyCode::None, "", true});
    Queue(start + static_cast<size_t>(n) + 1, {Event::Kind::End, right, {}, KeyCode::None, "", true});
}

void Input::KeyPress(KeyCode k) {
    const size_t start = m_timeline.size();
    Queue(start, {Event::Kind::KeyDown, 0, {}, k});
    Queue(start + 1, {Event::Kind::KeyUp, 0, {}, k});
}

// Nothing is lifted here. The queues are emptied first, then a release is queued for whatever is
// still down, so the getters change only at the next OnFrame. The cancels carry real finger ids,
// so they need no gesture mapping.
void Input::Clear() {
    m_pending.clear();
    m_timeline.clear();
    m_gestureFingers.clear();
    for (const Touch& t : m_touches)
        if (t.phase != TouchPhase::Ended && t.phase != TouchPhase::Canceled) m_pending.push_back({Event::Kind::Cancel, t.fingerId});
    for (int b : m_mouseHeld) m_pending.push_back({Event::Kind::MouseUp, b});
    for (KeyCode k : m_keysHeld) m_pending.push_back({Event::Kind::KeyUp, 0, {}, k});
}

Touch* Input::FindTouch(int id) {
    for (Touch& t : m_touches)
        if (t.fingerId == id && t.phase != TouchPhase::Ended && t.phase != TouchPhase::Canceled) return &t;
    return nullptr;
}

// Returns the lowest id not in the list: with 0 and 2 present it gives 1. Ended touches count as
// used until OnFrame removes them, so a new gesture finger is not confused with one that just
// lifted.
int Input::FreeFingerId() const {
    for (int id = 0;; ++id) {
        const bool used = std::any_of(m_touches.begin(), m_touches.end(), [id](const Touch& t) { return t.fingerId == id; });
        if (!used) return id;
    }
}

// Device events carry a real finger id and pass through unchanged. A gesture event carries a key,
// which gets a free id at its Begin and keeps it until the lift is applied. Any other event with
// an unmapped key gives -1.
int Input::ResolveGestureFinger(const Event& e) {
    if (!e.gestureFinger) return e.id;
    auto it = m_gestureFingers.find(e.id);
    if (it != m_gestureFingers.end()) return it->second;
    if (e.kind != Event::Kind::Begin) return -1;
    const int id = FreeFingerId();
    m_gestureFingers[e.id] = id;
    return id;
}

bool Input::ApplyBegin(int id, Vec2 pos) {
    if (FindTouch(id)) return true;  // that finger is down already
    // The same finger lifted in this frame: its new touch begins in the next, so the end is seen.
    if (std::any_of(m_touches.begin(), m_touches.end(), [id](const Touch& t) { return t.fingerId == id; })) return false;
    const double now = Engine::Current().unscaledTime();
    Touch t;
    t.fingerId = id;
    t.position = pos;
    t.phase = TouchPhase::Began;
    // Both limits are inclusive and measured from the last lift, not the last press. After a
    // single tap lifted at 10.0 s at (100, 100), a touch at 10.3 s at (130, 140) is exactly 50
    // pixels away and gets tapCount 2. The far negative start value of m_lastTapEnd keeps the
    // first touch at 1.
    const bool again = now - m_lastTapEnd <= kMultiTapSeconds && glm::length(pos - m_lastTapPosition) <= kMultiTapPixels;
    t.tapCount = again ? m_lastTapCount + 1 : 1;
    m_touches.push_back(t);
    m_beganThisFrame.insert(id);
    return true;
}

void Input::Apply(const Event& e, std::vector<Event>& deferred) {
    using K = Event::Kind;
    switch (e.kind) {
    case K::Begin: {
        const int id = ResolveGestureFinger(e);
        // A Begin with a negative id is dropped. One whose finger lifted in this frame is tried
        // again in the next.
        if (id >= 0 && !ApplyBegin(id, e.position)) deferred.push_back(e);
        break;
    }
    case K::Move: {
        Touch* t = FindTouch(ResolveGestureFinger(e));
        if (!t) break;
        // Several moves in one frame add up: 10 to 14 to 20 gives 4 + 6 = 10. The delta must be
        // taken before the position is overwritten.
        t->deltaPosition += e.position - t->position;
        t->position = e.position;
        // A touch that began in this frame keeps the phase Began even when it also moves, so
        // readers do not miss the press.
        if (t->phase == TouchPhase::Stationary) t->phase = TouchPhase::Moved;
        break;
    }
    case K::End:
    case K::Cancel: {
        const int id = ResolveGestureFinger(e);
        Touch* t = FindTouch(id);
        if (!t) break;
        if (m_beganThisFrame.count(id)) {
            deferred.push_back(e);
            break;
        }
        t->phase = e.kind == K::End ? TouchPhase::Ended : TouchPhase::Canceled;
        // Erased only once the lift takes effect. A deferred End comes back through
        // ResolveGestureFinger and still needs the mapping.
        if (e.gestureFinger) m_gestureFingers.erase(e.id);
        // A cancelled touch is no tap, so it leaves the record of the last one as it was.
        if (e.kind == K::End) {
            m_lastTapEnd = Engine::Current().unscaledTime();
            m_lastTapPosition = t->position;
            m_lastTapCount = t->tapCount;
        }
        break;
    }
    case K::MouseMove:
        m_mouse = e.position;
        m_mouseMoved = true;
        break;
    case K::MouseDown:
        // A repeated press of a held button inserts nothing and reports no second down.
        if (m_mouseHeld.insert(e.id).second) m_mouseDown.insert(e.id);
        break;
    case K::MouseUp:
        // A release in the frame of its press waits for the next frame, so down and up never show
        // together for one button. Releasing a button that is not held does nothing.
        if (m_mouseDown.count(e.id)) deferred.push_back(e);
        else if (m_mouseHeld.erase(e.id)) m_mouseUp.insert(e.id);
        break;
    case K::KeyDown:
        if (m_keysHeld.insert(e.key).second) m_keysDown.insert(e.key);
        break;
    case K::KeyUp:
        if (m_keysDown.count(e.key)) deferred.push_back(e);
        else if (m_keysHeld.erase(e.key)) m_keysUp.insert(e.key);
        break;
    case K::Text: m_inputString += e.text; break;
    }
}

void Input::OnFrame() {
    // What ended last frame is gone; what stays is still until it moves.
    std::erase_if(m_touches, [](const Touch& t) { return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled; });
    // Must come before the events are applied: Move turns only Stationary into Moved, and the
    // delta has to start from zero.
    for (Touch& t : m_touches) {
        t.phase = TouchPhase::Stationary;
        t.deltaPosition = Vec2(0.0f);
    }
    m_beganThisFrame.clear();
    m_mouseDown.clear();
    m_mouseUp.clear();
    m_keysDown.clear();
    m_keysUp.clear();
    m_inputString.clear();
    m_mouseMoved = false;
    if (m_pendingAcceleration) m_acceleration = *std::exchange(m_pendingAcceleration, std::nullopt);

    std::vector<Event> events = std::exchange(m_pending, {});
    if (!m_timeline.empty()) {
        for (Event& e : m_timeline.front()) events.push_back(std::move(e));
        m_timeline.pop_front();
    }
    std::vector<Event> deferred;
    for (const Event& e : events) Apply(e, deferred);
    // Held-back events go to the front so that they apply before anything injected after this
    // snapshot.
    m_pending.insert(m_pending.begin(), deferred.begin(), deferred.end());

    // Touches press button 0 as a group: down when the first finger lands, up when the last one
    // lifts. A second finger changes neither.
    const bool wasHeld = m_touchHeld;
    m_touchHeld = std::any_of(m_touches.begin(), m_touches.end(), [](const Touch& t) {
        return t.phase != TouchPhase::Ended && t.phase != TouchPhase::Canceled;
    });
    m_touchDown = m_touchHeld && !wasHeld;
    m_touchUp = wasHeld && !m_touchHeld;
    // An ended touch is still listed, so the pointer stays at the lift position in the frame of
    // the release. Afterwards it stays there until the mouse moves, rather than jumping back to an
    // older mouse position.
    if (!m_touches.empty()) m_pointer = m_touches.front().position;
    else if (m_mouseMoved) m_pointer = m_mouse;
}

} // namespace engine
