/*
 * Turns the distance between two fingers into a closing, opening or neutral signal once per frame.
 * After two fingers are down, the machine stores their distance, then loops from S_TICK through
 * the count and distance checks and back. A lifted finger sends it through S_RESET to wait for a
 * new pair.
 */
#include "stage/PinchInOutControl.h"

#include <vector>

#include "engine/Input.h"

namespace {

// The fingers still on the glass: a touch that ended shows once more with its last position, but
// it no longer counts as one of the pinching fingers.
std::vector<engine::Vec2> FingersDown() {
    std::vector<engine::Vec2> out;
    for (const engine::Touch& t : engine::Input::Get().touches())
        if (t.phase != engine::TouchPhase::Ended && t.phase != engine::TouchPhase::Canceled) out.push_back(t.position);
    return out;
}

}  // namespace

PinchInOutControl::~PinchInOutControl() {
    // Another instance may have taken V since, and its pointer must stay.
    if (V == this) V = nullptr;
}

void PinchInOutControl::Start() { m_nextfunc = ST(S_START); }

void PinchInOutControl::Update() { Step(); }

bool PinchInOutControl::ReadPositions() {
    const std::vector<engine::Vec2> down = FingersDown();
    if (down.size() < 2) return false;
    m_posA = engine::Vec3(down[0], 0.0f);
    m_posB = engine::Vec3(down[1], 0.0f);
    return true;
}

void PinchInOutControl::S_START(bool) { GoNextFrame(ST(S_INIT)); }

void PinchInOutControl::S_INIT(bool) {
    V = this;
    m_bInOrOut.reset();
    m_posA = m_posB = engine::Vec3(0.0f);
    m_len = 0.0f;
    GoNextFrame(ST(S_WAIT_INPUT_2COUNT));
}

void PinchInOutControl::S_WAIT_INPUT_2COUNT(bool) {
    if (FingersDown().size() < 2) return;  // nothing to do yet
    GoNow(ST(S_CHECK_SAVEPOS));
}

void PinchInOutControl::S_CHECK_SAVEPOS(bool) {
    // The result needs no test: S_WAIT_INPUT_2COUNT has just counted two fingers.
    ReadPositions();
    m_len = glm::length(m_posB - m_posA);
    GoNow(ST(S_TICK));
}

// The loop's only frame break; with GoNow here it would never leave the frame.
void PinchInOutControl::S_TICK(bool) { GoNextFrame(ST(S_CHECK_INPUTCOUNT1)); }

void PinchInOutControl::S_CHECK_INPUTCOUNT1(bool) {
    if (FingersDown().size() < 2) GoNow(ST(S_RESET));
    else GoNow(ST(S_CHECK_INPUTCOUNT2));
}

void PinchInOutControl::S_CHECK_INPUTCOUNT2(bool) {
    ReadPositions();
    m_tlen = glm::length(m_posB - m_posA);
    // With m_len at 100, a distance of 100.6 gives 0.6 and stays neutral; 101.2 gives 1.2 and
    // counts as apart.
    const float d = m_tlen - m_len;
    if (d > MOVETH) GoNow(ST(S_LARGER));
    else if (d < -MOVETH) GoNow(ST(S_SMALER));
    else GoNow(ST(S_UNKNOWN));
}

void PinchInOutControl::S_LARGER(bool) {
    m_bInOrOut = false;
    GoNow(ST(S_SETLEN));
}

void PinchInOutControl::S_SMALER(bool) {
    m_bInOrOut = true;
    GoNow(ST(S_SETLEN));
}

void PinchInOutControl::S_SETLEN(bool) {
    // Only a registered movement moves the reference. S_UNKNOWN leaves m_len alone, which lets
    // small changes accumulate.
    m_len = m_tlen;
    GoNow(ST(S_BACKTO_TICK));
}

void PinchInOutControl::S_UNKNOWN(bool) {
    m_bInOrOut.reset();
    GoNow(ST(S_BACKTO_TICK));
}

void PinchInOutControl::S_BACKTO_TICK(bool) { GoNow(ST(S_TICK)); }

void PinchInOutControl::S_RESET(bool) {
    m_posA = m_posB = engine::Vec3(0.0f);
    m_len = 0.0f;
    m_bInOrOut.reset();
    GoNextFrame(ST(S_WAIT_INPUT_2COUNT));
}
