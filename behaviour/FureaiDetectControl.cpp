/*
 * Tells strokes from over-long touches with a small state machine. With no finger down it loops
 * through S_CV and S_TICK2; a touch has its start stored, is measured frame by frame until it
 * counts, and from then on is watched for its length alone. GoNow chains states within one frame,
 * while the S_TICK states end the frame; without them these loops would never leave a step.
 */
#include "behaviour/FureaiDetectControl.h"

#include "behaviour/AnimalIcon.h"
#include "behaviour/FureaiFingerControl.h"
#include "engine/Engine.h"
#include "model/G.h"

namespace {

float Now() { return static_cast<float>(engine::Engine::Current().time()); }

}  // namespace

void FureaiDetectControl::set_badtouch(bool b) {
    AnimalIcon* icon = AnimalIcon::V;
    if (!icon) return;
    if (b) icon->Show_fureai_icon02(BADTOUCH_ICON_SECONDS);
    else icon->Hide_fureai_icon02();
}

bool FureaiDetectControl::FingerDown() const { return m_p && m_p->m_bpos; }

// Uses m_p unchecked, so it belongs in states entered after FingerDown was true in the same step.
void FureaiDetectControl::Refresh() {
    m_diff_start = m_p->m_pos - m_startpos;
    m_diff_time = Now() - m_start_time;
}

void FureaiDetectControl::S_START(bool) { GoNextFrame(ST(S_CV)); }

void FureaiDetectControl::S_CV(bool) {
    if (FingerDown()) GoNow(ST(S_CLEAR_BADTOUCH));
    else GoNow(ST(S_TICK2));
}

void FureaiDetectControl::S_TICK2(bool) { GoNextFrame(ST(S_CV)); }

// A new touch takes down an icon left by the last one; lifting the finger does not hide it.
void FureaiDetectControl::S_CLEAR_BADTOUCH(bool) {
    set_badtouch(false);
    GoNow(ST(S_CLEAR));
}

void FureaiDetectControl::S_CLEAR(bool) {
    m_start_time = Now();
    m_startpos = m_p->m_pos;
    GoNow(ST(S_TICK));
}

void FureaiDetectControl::S_TICK(bool) { GoNextFrame(ST(S_CHECK_VALID1)); }

void FureaiDetectControl::S_CHECK_VALID1(bool) {
    if (FingerDown()) GoNow(ST(S_UPADTE_MIN_MAX));
    else GoNow(ST(S_TICK2));
}

// Moving and resting count alike; the distance is taken from the start, not along the path.
void FureaiDetectControl::S_UPADTE_MIN_MAX(bool) {
    Refresh();
    if (glm::length(m_diff_start) >= TH_MOVE_LEN || m_diff_time >= TH_STAY_TIME) GoNow(ST(S_CU));
    else GoNow(ST(S_TICK));
}

// The start time is kept, so a bad touch is measured from first contact: a resting finger counts
// at 0.8 seconds and brings up the icon once past 2.0.
void FureaiDetectControl::S_CU(bool) {
    ++m_count;
    G::msg_set(MsgCheckTiming::friendship_mid);
    GoNow(ST(S_TICK1));
}

void FureaiDetectControl::S_TICK1(bool) { GoNextFrame(ST(S_CV1)); }

void FureaiDetectControl::S_CV1(bool) {
    if (FingerDown()) GoNow(ST(S_CHECK_BADTOUCH));
    else GoNow(ST(S_TICK2));
}

void FureaiDetectControl::S_CHECK_BADTOUCH(bool) {
    Refresh();
    if (m_diff_time > TH_STAYLONG_TIME) GoNow(ST(S_BADTOUCH));
    else GoNow(ST(S_TICK1));
}

void FureaiDetectControl::S_BADTOUCH(bool) {
    set_badtouch(true);
    GoNow(ST(S_TICK1));
}
