/*
 * Runs the stroking lesson as a chain of states, from the intro pages to a closing question, and
 * rests between runs with m_stopflg set. Update steps the chain while that flag is clear; Resume
 * clears it, and S_wait then reads G::fureai_tuto_done to wait, start or refuse. Three page series
 * share the states from S_semsg to S_RET000: the prefix goes into m_sermsg_id first, then
 * GoSubState enters them with the state to follow. Balloon and window answers arrive by callback
 * in optional fields, which the showing states poll.
 */
#include "tutorial/FureaiTutoControl.h"

#include <climits>

#include "data/TID.h"
#include "data/TP.h"
#include "engine/Engine.h"
#include "framework/Debug.h"
#include "framework/UIUtil.h"
#include "model/G.h"
#include "stage/DestroyMode.h"

namespace {

constexpr const char* kIntro = "ftuto_intoro_";
constexpr const char* kBegin = "ftuto_begin_";
constexpr const char* kEnd = "ftuto_end_";

double Now() { return engine::Engine::Current().time(); }

}  // namespace

FureaiTutoControl::~FureaiTutoControl() {
    // Clears V only if it still points here, so destroying an old instance does not wipe the
    // pointer of a newer one.
    if (V == this) V = nullptr;
}

// The main flow may wake the tutorial before its first update; S_init sets V again.
void FureaiTutoControl::Awake() {
    V = this;
    m_nextfunc = ST(S_START);
}

void FureaiTutoControl::Update() {
    if (m_stopflg) return;
    Step();
}

// Leaves the current state alone: the chain goes on with whatever state was pending when m_stopflg
// was set.
void FureaiTutoControl::Resume() {
    ++m_resume_count;
    m_stopflg = false;
    m_resume = true;
}

void FureaiTutoControl::Stop() {
    UIUtil::Onesan_abort_hide();
    m_stopflg = true;
}

std::optional<bool> FureaiTutoControl::m_tutodone() const { return G::fureai_tuto_done(); }
void FureaiTutoControl::set_m_tutodone(std::optional<bool> v) { G::set_fureai_tuto_done(v); }

// Captures an engine::Ref instead of a bare this and tests it when the answer comes, since a
// balloon may outlive the component. The member pointer lets one helper serve the page, praise and
// question answers.
std::function<void(bool)> FureaiTutoControl::Answer(std::optional<bool> FureaiTutoControl::*field) {
    engine::Ref<FureaiTutoControl> self(this);
    return [self, field](bool b) {
        if (FureaiTutoControl* t = self.get()) t->*field = b;
    };
}

void FureaiTutoControl::S_START(bool) { GoNow(ST(S_init)); }

void FureaiTutoControl::S_init(bool) {
    V = this;
    UIUtil::Onesan_abort_hide();
    // Stops the machine while S_wait is already scheduled, so the first Resume leads straight into
    // the check of the done flag.
    m_stopflg = true;
    GoNextFrame(ST(S_wait));
}

void FureaiTutoControl::S_wait(bool bFirst) {
    if (bFirst) m_resume = false;
    const std::optional<bool> done = G::fureai_tuto_done();
    if (!done) return;  // the main flow has not offered the tutorial yet
    // Tri-state: unset keeps waiting, false starts the lesson, true goes to S_error.
    GoNextFrame(*done ? ST(S_error) : ST(S_setmsg));
}

// Schedules no further state, so the machine stays here, and bFirst keeps the error to a single
// log line.
void FureaiTutoControl::S_error(bool bFirst) {
    if (bFirst) Debug::LogError(std::string(kWokenWhenDone));
}

void FureaiTutoControl::S_setmsg(bool) {
    m_sermsg_id = kIntro;
    // Blocks the home key during the intro pages; S_touchseyo lifts the block again, so a new path
    // out of the intro must do so too.
    G::homekey_input_desable = true;
    GoNextFrame(ST(S_GSB000));
}

void FureaiTutoControl::S_GSB000(bool) {
    GoSubState(ST(S_semsg), ST(S_touchseyo));
    NoWait();
}

// The page series: pages 1 to num - 1 of the prefix, with back and next.
void FureaiTutoControl::S_semsg(bool) { GoNow(ST(S_msg_read_num)); }

void FureaiTutoControl::S_msg_read_num(bool) {
    // The count is one past the last page. With 4, pages 1, 2 and 3 are shown, and next on page 3
    // makes the index 4, which ends the series. A count of INT_MIN would end it after page 1.
    m_sermsg_num = TP::GetInt(m_sermsg_id + "num", INT_MIN);
    GoNextFrame(ST(S_msg_init));
}

void FureaiTutoControl::S_msg_init(bool) {
    m_sermsg_idx = 1;
    GoNextFrame(ST(S_msg_show));
}

void FureaiTutoControl::S_msg_show(bool bFirst) {
    if (bFirst) {
        // Forgets the previous page's answer before showing this one; otherwise the old value
        // would turn the page at once.
        m_page_answer.reset();
        UIUtil::Onesan_show(TP::Get(m_sermsg_id + std::to_string(m_sermsg_idx)), false,
                            Answer(&FureaiTutoControl::m_page_answer), m_sermsg_idx > 1, true);
    }
    if (!m_page_answer) return;  // the player reads the page
    GoNextFrame(*m_page_answer ? ST(S_msg_next) : ST(S_msg_prev));
}

void FureaiTutoControl::S_msg_next(bool) {
    ++m_sermsg_idx;
    GoNextFrame(m_sermsg_idx < m_sermsg_num ? ST(S_msg_show) : ST(S_msg_hide));
}

void FureaiTutoControl::S_msg_prev(bool) {
    // The first page has no back button; a stray back answer stays on it.
    if (m_sermsg_idx > 1) --m_sermsg_idx;
    GoNextFrame(ST(S_msg_show));
}

void FureaiTutoControl::S_msg_hide(bool) {
    UIUtil::Onesan_hide();
    GoNextFrame(ST(S_RET000));
}

void FureaiTutoControl::S_RET000(bool) {
    if (ReturnState()) NoWait();
}

void FureaiTutoControl::S_touchseyo(bool) {
    G::homekey_input_desable = false;
    // This balloon has an empty callback: the player leaves it by the double tap, seen through
    // G::fureai_plunge, and S_onesanhide takes it down.
    UIUtil::Onesan_show(TP::Get(TID::ftuto_touch), false, {}, false, false);
    GoNow(ST(S_catch_plunge));
}

void FureaiTutoControl::S_catch_plunge(bool bFirst) {
    if (bFirst) G::fureai_plunge = false;
    // Only an explicit false holds the state; true lets it go on, and so does an unset flag. The
    // waits on fureai_begin and fureai_exit work the same way.
    if (G::fureai_plunge == std::optional<bool>(false)) return;  // the player has not double-tapped yet
    GoNextFrame(ST(S_onesanhide));
}

void FureaiTutoControl::S_onesanhide(bool) {
    UIUtil::Onesan_abort_hide();
    GoNextFrame(ST(S_WT));
}

void FureaiTutoControl::S_WT(bool bFirst) {
    if (bFirst) m_wait_end = Now() + kPlungePause;
    // Ends the pause when at most a millisecond is left, so rounding in the clock does not cost
    // another frame. Entered at 10.0, it ends at 10.5, and a frame at 10.4995 already passes.
    if (m_wait_end - Now() > 1e-3) return;  // a short pause before the praise
    GoNextFrame(ST(S_touchseyo1));
}

void FureaiTutoControl::S_touchseyo1(bool bFirst) {
    if (bFirst) {
        m_suc_answer.reset();
        UIUtil::Onesan_show(TP::Get(TID::ftuto_suc), false, Answer(&FureaiTutoControl::m_suc_answer), false, true);
    }
    if (!m_suc_answer) return;  // the praise is up
    GoNextFrame(ST(S_onesanhide1));
}

void FureaiTutoControl::S_onesanhide1(bool) {
    UIUtil::Onesan_hide();
    GoNextFrame(ST(S_fureai_plunge_off));
}

// Unset only after the praise has been answered and hidden, because the partner waits on this flag
// in the meantime.
void FureaiTutoControl::S_fureai_plunge_off(bool) {
    G::fureai_plunge.reset();
    GoNextFrame(ST(S_catch_begin));
}

void FureaiTutoControl::S_catch_begin(bool bFirst) {
    // Lowered on entry only; doing so on later frames would erase the true set by the partner.
    if (bFirst) G::fureai_begin = false;
    if (G::fureai_begin == std::optional<bool>(false)) return;  // the stroking scene is not there yet
    GoNextFrame(ST(S_beginmsg));
}

void FureaiTutoControl::S_beginmsg(bool) {
    // The prefix must be in place before S_GSB001 enters the shared page states, which build their
    // text names from it.
    m_sermsg_id = kBegin;
    GoNextFrame(ST(S_GSB001));
}

void FureaiTutoControl::S_GSB001(bool) {
    GoSubState(ST(S_semsg), ST(S_fureai_begin_end));
    NoWait();
}

void FureaiTutoControl::S_fureai_begin_end(bool) {
    G::fureai_begin.reset();
    GoNextFrame(ST(S_catch_exit));
}

void FureaiTutoControl::S_catch_exit(bool bFirst) {
    if (bFirst) G::fureai_exit = false;
    if (G::fureai_exit == std::optional<bool>(false)) return;  // the strokes go on
    GoNextFrame(ST(S_endmsg));
}

void FureaiTutoControl::S_endmsg(bool) {
    m_sermsg_id = kEnd;
    GoNextFrame(ST(S_GSB002));
}

void FureaiTutoControl::S_GSB002(bool) {
    GoSubState(ST(S_semsg), ST(S_0008));
    NoWait();
}

void FureaiTutoControl::S_0008(bool bFirst) {
    if (bFirst) {
        m_ask_answer.reset();
        UIUtil::Show2btnwin2(TP::Get(TID::ftuto_ask), TP::Get(TID::g_no), TP::Get(TID::g_yes),
                             Answer(&FureaiTutoControl::m_ask_answer));
    }
    if (!m_ask_answer) return;  // the question is open
    // True means No, the first button: S_0009 then records the tutorial as done. Yes skips that
    // state and leaves the stored result as it was, so the next wake can run the lesson again.
    GoNextFrame(*m_ask_answer ? ST(S_0009) : ST(S_endflg_off));
}

void FureaiTutoControl::S_0009(bool) {
    G::set_fureai_tuto_done(true);
    GoNextFrame(ST(S_endflg_off));
}

// Both answers meet here, so the partner waiting on fureai_exit is released whichever button was
// pressed.
void FureaiTutoControl::S_endflg_off(bool) {
    G::fureai_exit.reset();
    GoNextFrame(ST(S_endflg_off2));
}

void FureaiTutoControl::S_endflg_off2(bool) {
    // The models are rebuilt; on the way back home the main flow wakes the tutorial again if due.
    G::sig_destroy = DestroyMode::destroy_hamobj;
    GoNextFrame(ST(S_Tuto_off));
}

void FureaiTutoControl::S_Tuto_off(bool) {
    UIUtil::Onesan_abort_hide();
    // The machine sleeps with S_BACKTO pending; the next Resume passes through it to S_wait, where
    // the done flag is read afresh.
    m_stopflg = true;
    GoNextFrame(ST(S_BACKTO));
}

void FureaiTutoControl::S_BACKTO(bool) { GoNow(ST(S_wait)); }
