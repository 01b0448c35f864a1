/*
 * Plays one animation clip per event, as a state machine that idles in S_BRANCH until an event
 * arrives. S_BRANCH sorts the event: a PlayRequest goes to S_PARAM_PLAY, and a text event starts a
 * clip or a test sequence. Each route leads through S_END back to S_BRANCH. The timed states share
 * m_endtime, where 0.0 means no deadline is set, so a state clears it before leaving.
 */
#include "stage/MotionControl.h"

#include <memory>

#include "engine/Engine.h"
#include "framework/EventManager.h"

namespace {

// The TEST03 sequence: clip, fade, and how long it plays before the next one.
struct SequenceStep {
    // The last step's hold is not waited for, because S_TEST03 ends as soon as that clip has
    // started.
    const char* clip;
    float fade;
    double hold;
};
constexpr SequenceStep kTest03[] = {
    {"jump_03", 0.0f, 0.5}, {"jump_04", 0.3f, 0.2}, {"jump_040", 0.3f, 0.1}, {"Stand_Tail", 0.3f, 0.0}};

}  // namespace

double MotionControl::Now() { return engine::Engine::Current().time(); }

void MotionControl::PlayClip(const std::string& name, float fade) {
    if (m_sanim) {
        if (fade > 0.0f)
            m_sanim->CrossFade(name, fade);
        else
            m_sanim->Play(name);
    }
    m_curclip = name;
}

void MotionControl::S_START(bool) {
    m_fadetime = kDefaultFade;
    GoNextFrame(ST(S_BRANCH));
}

void MotionControl::S_BRANCH(bool) {
    const EventRef ev = m_eventmanager ? m_eventmanager->CUR : nullptr;
    if (!ev) return;
    m_eventmanager->CUR.reset();  // taken: the same-frame return here must not take it again
    if (auto p = std::dynamic_pointer_cast<PlayRequest>(ev)) {
        m_param_clipname = p->clipname;
        m_param_fadetime = p->fadetime.value_or(kDefaultFade);
        m_param_play_end = p->play_end.value_or(false);
        m_param_timeout = p->timeout.value_or(0.0);
        m_param_cb = p->cb;
        GoNow(ST(S_PARAM_PLAY));
        return;
    }
    auto text = std::dynamic_pointer_cast<ClipEvent>(ev);
    if (!text) return;
    m_clipname = text->name;
    if (m_clipname == "TEST01" || m_clipname == "TEST02") {
        PlayClip(m_clipname == "TEST01" ? "Stand_Tail" : "koroL_nameB", m_fadetime);
        m_endtime = Now() + kTestHold;
        GoNextFrame(ST(S_HOLD));
    } else if (m_clipname == "TEST03") {
        m_step = 0;
        GoNow(ST(S_TEST03));
    } else {
        // A zero fade makes PlayClip cut straight to the clip, while the two tests above blend
        // over m_fadetime.
        PlayClip(m_clipname, 0.0f);
        GoNow(ST(S_END));
    }
}

void MotionControl::S_HOLD(bool) {
    if (Now() < m_endtime) return;
    m_endtime = 0.0;
    GoNow(ST(S_END));
}

// A zero m_endtime marks the current step as not yet started. From entry at 0 s, jump_04 starts at
// about 0.5 s, jump_040 at 0.7 s and Stand_Tail at 0.8 s, each on the first frame past its
// deadline. The call to itself starts the next clip in the frame in which the previous hold ran
// out.
void MotionControl::S_TEST03(bool bFirst) {
    const SequenceStep& s = kTest03[m_step];
    if (bFirst || m_endtime == 0.0) {
        PlayClip(s.clip, s.fade);
        m_endtime = Now() + s.hold;
    }
    const bool last = m_step + 1 == static_cast<int>(std::size(kTest03));
    if (last) {
        m_endtime = 0.0;
        GoNow(ST(S_END));
        return;
    }
    if (Now() < m_endtime) return;
    ++m_step;
    m_endtime = 0.0;
    S_TEST03(false);
}

void MotionControl::S_PARAM_PLAY(bool bFirst) {
    if (bFirst) {
        if (m_sanim) m_sanim->Rewind(m_param_clipname);
        PlayClip(m_param_clipname, m_param_fadetime);
        m_endtime = m_param_timeout > 0.0 ? Now() + m_param_timeout : 0.0;
        m_check_end = m_param_play_end;
    }
    // With neither a time limit nor a wait for the end, the request is answered in the frame it
    // started.
    bool done = m_endtime == 0.0 && !m_check_end;
    if (m_endtime > 0.0 && Now() >= m_endtime) done = true;
    if (m_check_end) {
        const engine::AnimationState* st = m_sanim ? m_sanim->GetState(m_param_clipname) : nullptr;
        // A clip without a state counts as ended; otherwise this wait could last forever.
        if (!st || st->normalizedTime() >= 1.0) done = true;
    }
    if (!done) return;
    m_endtime = 0.0;
    m_check_end = false;
    const std::function<void()> cb = std::move(m_param_cb);
    // A moved-from std::function has unspecified content, so it is emptied explicitly before the
    // callback runs.
    m_param_cb = {};
    if (cb) cb();
    GoNow(ST(S_END));
}

void MotionControl::S_END(bool) { GoNow(ST(S_BRANCH)); }
