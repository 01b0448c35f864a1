/*
 * Interprets a loaded motion script as a coroutine: Execute takes the command at m_index,
 * dispatches on its first token and steps on by one. Instant commands act at once; waiting ones
 * are nested routines that Execute awaits. Branches set m_index to a label's command, which the
 * step then passes. A request is a one-shot callback: while pending it cuts play, move, rot and
 * wait short, and Execute answers it at the pause point. Commands share the variables in the
 * WorkSet and the target flag in G.
 */
#include "behaviour/playcmd/pc_run.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "behaviour/MoveCmdEventControl.h"
#include "behaviour/Move_CMD.h"
#include "behaviour/playcmd/AnimalUtil.h"
#include "behaviour/playcmd/util.h"
#include "engine/Engine.h"
#include "framework/Debug.h"
#include "framework/Fade.h"
#include "model/G.h"
#include "model/GP.h"
#include "model/PP.h"
#include "stage/AnimalUnit.h"

namespace playcmd {

namespace {

// Ends the operand loop in calc: beyond the last token the id is UNKNOWN, which is no value, and a
// trailing comment ends it too.
bool IsValueToken(WORDID id) {
    return id == WORDID::INT || id == WORDID::VAR || id == WORDID::VEC || id == WORDID::VECSEL;
}

// Wrap-around arithmetic of the language, done unsigned: signed overflow is undefined.
std::int32_t Wrap(std::uint32_t v) { return static_cast<std::int32_t>(v); }

// Wraps at 32 bits, so INT_MAX plus 1 becomes INT_MIN. An operator other than += and -= gives
// INT_MAX, which calc reports.
std::int32_t addsub(WORDID op, std::int32_t a, std::int32_t b) {
    if (op == WORDID::PLUSEQ) return Wrap(static_cast<std::uint32_t>(a) + static_cast<std::uint32_t>(b));
    if (op == WORDID::MINSEQ) return Wrap(static_cast<std::uint32_t>(a) - static_cast<std::uint32_t>(b));
    return INT_MAX;
}

// Splits "@NAME.XYZ" into the vector name and its selector letters.
std::pair<std::string, std::string> SplitSelector(const std::string& upper) {
    const size_t dot = upper.find('.');
    if (dot == std::string::npos) return {upper, std::string()};
    return {upper.substr(0, dot), upper.substr(dot + 1)};
}

double GameTime() { return engine::Engine::Current().time(); }

}  // namespace

bool pc_run::m_bChild() { return G::bMoveCmdTargetChild; }
void pc_run::set_m_bChild(bool b) { G::bMoveCmdTargetChild = b; }
// Looked up afresh at each call, because the flag and the node may change while a routine waits.
engine::Node* pc_run::m_uo() { return G::bMoveCmdTargetChild ? G::child_animal.get() : G::main_animal.get(); }
engine::Animation* pc_run::m_sa() { return G::bMoveCmdTargetChild ? G::child_sa() : G::main_sa(); }

void pc_run::error(const std::string& text) const { util::error(m_linenum, text); }

// Requests.

int pc_run::Request(std::function<void(bool)> cb) {
    auto replaced = TakeRequest();
    m_reqcb = std::move(cb);
    const int serial = ++m_reqserial;
    // Called last, since the old callback may itself call Request and must then find the new state
    // already in place.
    if (replaced) replaced(false);
    return serial;
}

void pc_run::DropRequest() {
    if (auto cb = TakeRequest()) cb(false);
}

// Empties the slot before the caller invokes the callback, so it runs at most once and may set a
// new request. The explicit reset is needed because a moved-from std::function is left
// unspecified.
std::function<void(bool)> pc_run::TakeRequest() {
    auto cb = std::move(m_reqcb);
    m_reqcb = {};
    return cb;
}

// The routine.

engine::Routine pc_run::Run(std::shared_ptr<WorkSet> ws) { return Execute(shared_from_this(), std::move(ws)); }

// Counts the commands of one engine frame and returns true beyond kCommandBudget, whereupon
// Execute waits a frame. Without it, a script that loops without a waiting command would hold up
// the frame forever. The log line is written once, as nothing here resets m_budget_reported.
bool pc_run::CountCommand() {
    const long long frame = engine::Engine::Current().currentFrame();
    if (frame != m_budget_frame) {
        m_budget_frame = frame;
        m_budget_count = 0;
    }
    if (++m_budget_count <= kCommandBudget) return false;
    if (!m_budget_reported) {
        m_budget_reported = true;
        engine::Engine::Current().log().Info(kBudgetLine + std::to_string(m_linenum));
    }
    return true;
}

// The coroutine keeps its own copy of self, so r stays valid even if the caller drops its pointer.
engine::Routine pc_run::Execute(std::shared_ptr<pc_run> self, std::shared_ptr<WorkSet> ws) {
    pc_run& r = *self;
    r.m_running = true;
    r.m_index = 0;
    r.m_ws = std::move(ws);
    while (r.m_index >= 0 && static_cast<size_t>(r.m_index) < r.m_ws->cmds.size()) {
        // Points into the store, which m_ws keeps alive and whose cmds nothing here changes during
        // the run.
        r.m_cmd = &r.m_ws->cmds[static_cast<size_t>(r.m_index)];
        r.m_linenum = r.m_cmd->linenum;
        r.m_id0 = r.m_cmd->id0();
        r.m_id1 = r.m_cmd->id1();
        if (r.CountCommand()) co_await engine::NextFrame{};
        switch (r.m_id0) {
        case WORDID::VAR:
        case WORDID::VEC:
        case WORDID::VECSEL: r.calc(); break;
        case WORDID::VARSTR: r.inputstr(); break;
        case WORDID::IF: r.ifwork(); break;
        case WORDID::JUMP: r.jump(); break;
        case WORDID::GOSUB: r.gosub(); break;
        case WORDID::RETURN: r.returnsub(); break;
        case WORDID::PLAY: co_await r.play(); break;
        case WORDID::PLAYA: co_await r.playa(); break;
        case WORDID::MOVE: {
            const auto [goal, speed] = r.MoveOperands();
            co_await move(self, goal, speed, r.m_linenum);
            break;
        }
        case WORDID::MOVEA: r.movea(); break;
        case WORDID::ROT: co_await r.rot(); break;
        case WORDID::PLACE: r.place(); break;
        case WORDID::WAIT: co_await r.wait(); break;
        case WORDID::TICK: co_await engine::NextFrame{}; break;
        case WORDID::RANDOM: r.random(); break;
        case WORDID::LOG: r.log(); break;
        case WORDID::EVBEGIN: co_await r.evbegin(MoveCmdEventType::parent_only); break;
        case WORDID::EVBEGIN_C: co_await r.evbegin(MoveCmdEventType::child_only); break;
        case WORDID::EVBEGIN_PC: co_await r.evbegin(MoveCmdEventType::parent_and_child); break;
        case WORDID::FADEOUT: Fade3Db::FadeOutIfNeed(-1.0f); break;
        case WORDID::FADEIN: Fade3Db::FadeInIfNeed(-1.0f); break;
        case WORDID::RUN: co_await r.run(); break;
        // The operand picks the target here, while the next four keywords fix it. The flag says
        // whether the hamsters are also put in place.
        case WORDID::SETMVT: r.switch_target(r.m_cmd->n1(), true); break;
        case WORDID::SETMVT_C: r.switch_target(1, false); break;
        case WORDID::SETMVT_P: r.switch_target(0, false); break;
        case WORDID::SETMVT_C_PH: r.switch_target(1, true); break;
        case WORDID::SETMVT_P_CH: r.switch_target(0, true); break;
        // Leaves at once, ahead of the pause point: a pending request is not answered here.
        case WORDID::EXIT: r.m_running = false; co_return;
        // Labels, comments, blank lines and unknown words do nothing, yet they count toward the
        // budget and reach the pause point.
        default: break;
        }
        // Stopped from outside (in a callback this routine called): no further step.
        while (r.m_halted) co_await engine::NextFrame{};
        // After a branch to a label at index 4 this gives 5, the line after the label.
        ++r.m_index;
        // Pause point: one request pauses, the next resumes.
        if (r.Pending()) {
            // The slot is emptied first, so the loop below waits for a fresh request. One that the
            // callback sets at once resumes the script without a wait.
            r.TakeRequest()(true);
            while (!r.Pending()) co_await engine::NextFrame{};
            // The callback may halt the routine, hence the check right after it.
            r.TakeRequest()(false);
            while (r.m_halted) co_await engine::NextFrame{};
        }
    }
    r.m_running = false;
}

// Values.

std::optional<std::vector<std::int32_t>> pc_run::get_var(const WITEM* w) {
    // Null means no value: an absent token, an undefined variable (reported) or a kind that
    // carries none. INT and VAR give one number, VEC three and VECSEL one per letter.
    if (!w) return std::nullopt;
    switch (w->id) {
    case WORDID::INT: return std::vector<std::int32_t>{w->num};
    case WORDID::VAR: {
        // The word analyser gives every VAR, VEC and VECSEL a text, so S() can be dereferenced.
        // Keys are upper case: "$a" and "$A" are one variable.
        auto it = m_ws->value_list.find(*w->S());
        if (it == m_ws->value_list.end()) {
            error("VAR NOT DEFINE");
            return std::nullopt;
        }
        return std::vector<std::int32_t>{it->second};
    }
    case WORDID::VEC: {
        auto it = m_ws->vec_list.find(*w->S());
        if (it == m_ws->vec_list.end()) {
            error("VEC NOT DEFINE");
            return std::nullopt;
        }
        return std::vector<std::int32_t>{it->second.x, it->second.y, it->second.z};
    }
    case WORDID::VECSEL: {
        const auto [name, letters] = SplitSelector(*w->S());
        auto it = m_ws->vec_list.find(name);
        if (it == m_ws->vec_list.end()) {
            error("VEC SLECTORS NOT DEFINE");
            return std::nullopt;
        }
        std::vector<std::int32_t> out;
        for (char c : letters) {
            // A letter other than X, Y and Z repeats the number before it, or 0 at the start:
            // ".XQZ" on (1, 2, 3) gives 1, 1, 3.
            const std::int32_t prev = out.empty() ? 0 : out.back();
            out.push_back(c == 'X' ? it->second.x : c == 'Y' ? it->second.y : c == 'Z' ? it->second.z : prev);
        }
        return out;
    }
    default: return std::nullopt;
    }
}

// Takes the first number only, so a vector counts by its x. The default for a missing value is
// left to the caller.
std::optional<std::int32_t> pc_run::getint(const WITEM* w) {
    if (!w || !IsValueToken(w->id)) return std::nullopt;
    auto v = get_var(w);
    if (!v || v->empty()) return std::nullopt;
    return v->front();
}

// Scripts write thousandths, so 1500 gives 1.5. The speed of a move is read this way too.
std::optional<double> pc_run::gettime(const WITEM* w) {
    auto v = getint(w);
    if (!v) return std::nullopt;
    return *v / 1000.0;
}

// Accepts a whole vector only, for which get_var gives exactly three numbers; (1500, 1000, -2000)
// becomes (1.5, 1, -2).
std::optional<engine::Vec3> pc_run::getpos(const WITEM* w) {
    if (!w || w->id != WORDID::VEC) return std::nullopt;
    auto v = get_var(w);
    if (!v) return std::nullopt;
    return engine::Vec3(static_cast<float>((*v)[0] / 1000.0), static_cast<float>((*v)[1] / 1000.0),
                        static_cast<float>((*v)[2] / 1000.0));
}

void pc_run::input(const WITEM* target, const std::optional<std::vector<std::int32_t>>& nums) {
    if (!target) return;
    // Places without a number count as 0, so "@A = 5" stores (5, 0, 0).
    auto at = [&](size_t i) { return nums && i < nums->size() ? (*nums)[i] : 0; };
    switch (target->id) {
    case WORDID::VECSEL: {
        if (!nums) {
            error("INPUT VECSEL NUM ERROR");
            return;
        }
        const auto [name, letters] = SplitSelector(*target->S());
        // Creates the vector with zeros when the name is new. Numbers go by letter position:
        // "@A.ZX = 1 2" sets z to 1 and x to 2 and keeps y.
        VEC& v = m_ws->vec_list[name];
        for (size_t i = 0; i < letters.size(); ++i) {
            if (letters[i] == 'X') v.x = at(i);
            if (letters[i] == 'Y') v.y = at(i);
            if (letters[i] == 'Z') v.z = at(i);
        }
        return;
    }
    case WORDID::VEC:
        if (!nums) {
            error("INPUT VEC NUM ERROR");
            return;
        }
        m_ws->vec_list[*target->S()] = VEC{at(0), at(1), at(2)};
        return;
    case WORDID::VAR:
        if (!nums || nums->empty()) {
            error("INPUT NUM ERROR");
            return;
        }
        m_ws->value_list[*target->S()] = nums->front();
        return;
    default: return;
    }
}

// Flattens the operands from position 2 on into one list, so "@A = $X 2000 @B.Z" fills x, y and z
// in turn.
void pc_run::calc() {
    std::vector<std::int32_t> values;
    bool undefined = false;
    for (int i = 2; IsValueToken(m_cmd->id(i)); ++i) {
        auto v = get_var(m_cmd->p(i));
        if (!v) {
            undefined = true;
            // Goes on instead of stopping, so each undefined operand of the line gets its own
            // report.
            continue;
        }
        values.insert(values.end(), v->begin(), v->end());
    }
    // A value from an undefined variable (reported above) leaves the target as it is.
    if (undefined) return;
    if (m_id1 == WORDID::EQUAL) {
        input(m_cmd->p0(), values);
        return;
    }
    // Adding and subtracting need a target that exists; get_var reports one that does not.
    auto current = get_var(m_cmd->p0());
    if (!current) return;
    // Only pairs are combined: "@A += 5" changes x and leaves y and z.
    const size_t places = std::min(current->size(), values.size());
    for (size_t k = 0; k < places; ++k) {
        (*current)[k] = addsub(m_id1, (*current)[k], values[k]);
        if ((*current)[k] == INT_MAX) error("OPERATION ERROR");
    }
    input(m_cmd->p0(), current);
}

void pc_run::inputstr() {
    if (m_id1 != WORDID::EQUAL) return;
    // An INT token has no text, so "%A = 5" stores nothing. The text keeps its spelling, while the
    // name is upper-cased.
    const auto& text = m_cmd->s2();
    if (!text) return;
    m_ws->str_list[*m_cmd->S0()] = *text;
}

// Branches.

void pc_run::ifwork() {
    // The form is IF a op b :then :else, with the second label optional. With $N at 3, "IF $N >= 3
    // :A :B" goes to :A.
    const auto a = get_var(m_cmd->p1());
    const auto b = get_var(m_cmd->p3());
    const WORDID op = m_cmd->id2();
    std::optional<std::string> then;
    if (m_cmd->id4() == WORDID::LABEL) then = m_cmd->S4();
    else error("LABEL?");
    std::optional<std::string> otherwise;
    if (m_cmd->id5() == WORDID::LABEL) otherwise = m_cmd->S5();
    // The first label is required even if the comparison would fail. Vectors compare by their
    // first number alone.
    if (!a || a->empty() || !b || b->empty() || !then) {
        error("ifword");
        return;
    }
    const std::int32_t x = a->front(), y = b->front();
    bool holds = false;
    switch (op) {
    case WORDID::EQEQ: holds = x == y; break;
    case WORDID::NOTEQ: holds = x != y; break;
    case WORDID::LESEQ: holds = x <= y; break;
    case WORDID::LES: holds = x < y; break;
    case WORDID::GTREQ: holds = x >= y; break;
    case WORDID::GTR: holds = x > y; break;
    // Counts as not holding, so a second label is still followed.
    default: error("compare"); break;
    }
    // When the comparison fails without a second label, the script goes on with the next line.
    if (holds) jump_label(*then, false);
    else if (otherwise) jump_label(*otherwise, true);
}

void pc_run::jump() {
    if (m_id1 == WORDID::LABEL) {
        jump_label(*m_cmd->S1(), false);
        return;
    }
    error("LABEL?");
    error("DEFINED?");
}

// An unknown label leaves m_index alone, so the script continues with the next line. Unless
// silent, that is reported.
void pc_run::jump_label(const std::string& label, bool silent) {
    if (auto it = m_ws->label_list.find(label); it != m_ws->label_list.end()) m_index = it->second;
    else if (!silent) error("DEFINED?");
    // Counts jumps to the same label in a row, also across frames. The first sets the count to 0,
    // so the guard acts from jump kLoopGuard + 2 on; a jump to another label starts over.
    if (label != m_save_latest_label) {
        m_save_latest_label = label;
        m_save_latest_label_count = 0;
        return;
    }
    if (m_save_latest_label_count < INT_MAX) ++m_save_latest_label_count;
    if (m_save_latest_label_count > kLoopGuard) {
        engine::Engine::Current().log().Info(kLoopGuardLine + label);
        // A request that does nothing: the script pauses at the end of this command and waits
        // for the runner's next request.
        Request([](bool) {});
    }
}

void pc_run::gosub() {
    // The way back is the second label, not the line after the command: "GOSUB :SUB :BACK" returns
    // to :BACK.
    m_ws->gosub_return_list.push_front(m_cmd->S2().value_or(std::string()));
    jump_label(m_cmd->S1().value_or(std::string()), false);
}

void pc_run::returnsub() {
    // A RETURN with nothing remembered goes on with the next line.
    if (m_ws->gosub_return_list.empty()) return;
    // Copied before pop_front destroys the entry. Taking the front unwinds nested calls from the
    // innermost outwards.
    const std::string label = m_ws->gosub_return_list.front();
    m_ws->gosub_return_list.pop_front();
    jump_label(label, false);
}

// Instant commands.

void pc_run::place() {
    engine::Node* uo = m_uo();
    if (!uo) return;
    const std::int32_t heading = getint(m_cmd->p2()).value_or(0);
    std::optional<engine::Vec3> pos = getpos(m_cmd->p1());
    // Without a usable vector or without any heading token the hamster goes to (0, 1, 0). An
    // undefined heading variable only counts as 0 and keeps the position.
    if (!pos || !m_cmd->p2()) {
        error("PLACE ERROR");
        pos = engine::Vec3(0.0f, 1.0f, 0.0f);
    }
    uo->SetPosition(*pos);
    uo->SetRotation(engine::EulerToQuat(engine::Vec3(0.0f, static_cast<float>(heading), 0.0f)));
}

void pc_run::random() {
    // The bounds are read as literals, since a variable token has num 0. A missing bound is
    // kAbsent, hence negative, and is refused.
    const std::int32_t lo = m_cmd->n2();
    const std::int32_t hi = m_cmd->n3();
    if (lo < 0 || hi < 0 || hi < lo) {
        error("random");
        return;
    }
    // The game's one generator (seeded by --seed): a draw from 0 to 2,147,483,646.
    const long long r = engine::Engine::Current().random().Range(0, INT_MAX);
    // Computed in 64 bits, as the bounds 0 and INT_MAX give 2^31 values. For 1 to 6 the span is 6,
    // and a draw of 13 gives 1 + 13 % 6 = 2.
    const long long span = static_cast<long long>(hi) - lo + 1;
    input(m_cmd->p1(), std::vector<std::int32_t>{static_cast<std::int32_t>(lo + r % span)});
}

// Reads each value operand and drops it; what remains is get_var's report of an undefined
// variable.
void pc_run::log() {
    for (int i = 1; m_cmd->p(i); ++i)
        if (IsValueToken(m_cmd->id(i))) get_var(m_cmd->p(i));
}

void pc_run::movea() {
    // The operands are read now and passed by value, because the script goes on at once and m_cmd
    // changes while the move runs. The main unit hosts the routine whichever hamster is the
    // target.
    const auto [goal, speed] = MoveOperands();
    if (AnimalUnit* unit = G::main_animal_unit()) unit->StartExternalCorountine(move(shared_from_this(), goal, speed, m_linenum));
}

void pc_run::switch_target(std::int32_t n, bool home) {
    // Any number but 1 selects the main hamster, an absent operand included.
    const bool child = n == 1;
    set_m_bChild(child);
    // The driven hamster goes to the start spot and the other to its house spot; the child is made
    // active in both cases.
    if (home) {
        const engine::Ref<engine::Node>& driven = child ? G::child_animal : G::main_animal;
        if (engine::Node* h = driven.get()) {
            h->SetPosition(engine::Vec3(0.0f, 1.0f, 0.0f));
            h->SetRotation(engine::Quat(1.0f, 0.0f, 0.0f, 0.0f));
            if (child) h->SetActive(true);
            if (engine::Animation* sa = child ? G::child_sa() : G::main_sa()) sa->Play("n_idle_01");
        }
        if (child) {
            AnimalUtil::set_main_animal_to_house();
        } else {
            if (engine::Node* c = G::child_animal.get()) c->SetActive(true);
            AnimalUtil::set_child_animal_to_house();
        }
    }
    // Lets a script ask for the target with "IF $MVT == 1"; the key is upper case to match the
    // lookups.
    m_ws->value_list["$MVT"] = child ? 1 : 0;
}

// Waiting commands.

engine::Routine pc_run::play() {
    const std::string name = m_cmd->s1().value_or(std::string());
    const double fade = gettime(m_cmd->p2()).value_or(0.0);
    if (engine::Animation* sa = m_sa()) {
        sa->CrossFade(name, fade);
        G::main_animal_playing = name;
    }
    // Fetched anew for each test, as the target or its animation may be gone after a wait. Without
    // a state the wait ends at once.
    auto state = [&]() -> engine::AnimationState* {
        engine::Animation* sa = m_sa();
        return sa ? sa->GetState(name) : nullptr;
    };
    bool paused = false;
    while (state() && state()->normalizedTime() < 1.0) {
        // The request is only looked at; Execute takes and answers it at the pause point.
        if (Pending()) {
            Debug::Log("PAUSE AT play()");
            paused = true;
            break;
        }
        co_await engine::NextFrame{};
    }
    // Cut short, the clip is set to its end and sampled, so the next command starts from the end
    // pose. No wait lies between this test and the use of sa, so sa is not null.
    if (paused && state() && state()->normalizedTime() < 1.0) {
        engine::Animation* sa = m_sa();
        sa->Stop();
        sa->Play(name);
        state()->SetNormalizedTime(1.0);
        sa->Sample();
        Debug::Log("Adjust for play()");
    }
    co_await engine::NextFrame{};
}

// Like play, but the script goes on after one frame while the clip keeps running.
engine::Routine pc_run::playa() {
    const std::string name = m_cmd->s1().value_or(std::string());
    const double fade = gettime(m_cmd->p2()).value_or(0.0);
    if (engine::Animation* sa = m_sa()) {
        sa->CrossFade(name, fade);
        G::main_animal_playing = name;
    }
    co_await engine::NextFrame{};
}

std::pair<engine::Vec3, double> pc_run::MoveOperands() {
    const engine::Vec3 goal = getpos(m_cmd->p1()).value_or(engine::Vec3(0.0f));
    const auto speed = gettime(m_cmd->p2());
    // The default is already in units per second: a written 1000 means 1, a missing speed means
    // 1000.
    return {goal, speed.value_or(1000.0)};
}

// Takes its operands by value, since a move started by MOVEA outlives its command.
engine::Routine pc_run::move(std::shared_ptr<pc_run> self, engine::Vec3 goal, double speed, std::int32_t linenum) {
    engine::Node* uo = m_uo();
    if (!uo) co_return;
    const engine::Vec3 start = uo->position();
    double frames = 0.0;
    // Counts 30 steps per second, one per engine frame: 3 units at speed 1.5 take 3 / 1.5 * 30 =
    // 60 frames. A speed of 0 or less leaves 0 frames, so the goal is set at once.
    if (speed > 0.0) frames = glm::length(goal - start) / speed * 30.0;
    else util::error(linenum, "speed");
    // f stays below frames, so the loop itself stops short of the goal.
    for (double f = 0.0; f < frames; f += 1.0) {
        uo = m_uo();
        if (!uo) co_return;
        const float t = static_cast<float>(std::clamp(f / frames, 0.0, 1.0));
        uo->SetPosition(start + (goal - start) * t);
        co_await engine::NextFrame{};
        if (self->Pending()) {
            Debug::Log("PAUSE AT move()");
            break;
        }
    }
    uo = m_uo();
    if (!uo) co_return;
    // A full run and a pause both end here, so the next command starts from the exact goal.
    uo->SetPosition(goal);
    Debug::Log("Move END");
}

engine::Routine pc_run::rot() {
    Debug::Log("ROT ASYNC " + m_cmd->S1().value_or(std::string()));
    // The angle is relative to the present heading. Both operands are whole degrees and, unlike
    // those of a move, are not divided by 1000.
    const double angle = getint(m_cmd->p1()).value_or(0);
    const double speed = getint(m_cmd->p2()).value_or(1000);
    engine::Node* uo = m_uo();
    if (!uo) co_return;
    const double start = uo->eulerAngles().y;
    const double goal = start + angle;
    double frames = 0.0;
    // The sign of the angle sets only the direction: -90 at speed 45 takes 90 / 45 * 30 = 60
    // frames.
    if (speed > 0.0) frames = std::fabs(angle) / speed * 30.0;
    else error("speed");
    auto turn = [](engine::Node* n, double y) {
        engine::Vec3 e = n->eulerAngles();
        e.y = static_cast<float>(y);
        n->SetRotation(engine::EulerToQuat(e));
    };
    for (double f = 0.0; f < frames; f += 1.0) {
        uo = m_uo();
        if (!uo) co_return;
        turn(uo, start + (goal - start) * std::clamp(f / frames, 0.0, 1.0));
        co_await engine::NextFrame{};
        if (Pending()) {
            Debug::Log("PAUSE AT rot()");
            break;
        }
    }
    uo = m_uo();
    if (!uo) co_return;
    turn(uo, goal);
}

engine::Routine pc_run::wait() {
    const auto seconds = gettime(m_cmd->p1());
    // A missing, undefined, zero or negative time costs no frame.
    if (!seconds || *seconds <= 0.0) co_return;
    const double end = GameTime() + *seconds;
    for (;;) {
        // The small tolerance keeps a rounding error in the sum from costing one more frame.
        if (GameTime() + 1e-9 >= end) co_return;
        if (Pending()) {
            Debug::Log("PAUSE AT wait()");
            co_return;
        }
        co_await engine::NextFrame{};
    }
}

// Hands a motion event to MoveCmdEventControl and waits for its callback. A pending request does
// not cut the wait short; it is answered once the event is over.
engine::Routine pc_run::evbegin(MoveCmdEventType type) {
    evbegin_motion_id = m_cmd->s1().value_or(std::string());
    if (!m_cmd->s1()) {
        error("NAME?");
        co_return;
    }
    // Ends a move that MOVEA left running on the main unit, which would otherwise go on moving a
    // hamster during the event.
    if (AnimalUnit* unit = G::main_animal_unit()) unit->StopExternalCoroutine();
    if (G::gp().has_koham() && G::pp()->cur_koham_form() == KohamForm::child)
        if (AnimalUnit* unit = G::child_animal_unit()) unit->StopExternalCoroutine();
    // Only a value of false blocks the event; no value lets it go on.
    const std::optional<bool> tuto = G::fureai_tuto_done();
    if ((tuto && !*tuto) || !MoveCmdEventControl::V) {
        // No event while the touch tutorial runs (nor without an event player).
        co_await engine::NextFrame{};
        co_return;
    }
    // Shared with the callback, which may be called after this routine is gone; a reference to a
    // local would then dangle.
    auto done = std::make_shared<bool>(false);
    MoveCmdEventControl::V->m_reqmo = evbegin_motion_id;
    MoveCmdEventControl::V->m_reqtyp = type;
    MoveCmdEventControl::V->m_reqcb = [done] { *done = true; };
    // Gives up when the event player disappears, since no callback could be expected then.
    do {
        co_await engine::NextFrame{};
    } while (!*done && MoveCmdEventControl::V);
    co_await engine::NextFrame{};
}

engine::Routine pc_run::run() {
    const auto& name = m_cmd->s1();
    if (!name) {
        error("NAME?");
        co_return;
    }
    // Takes the raw num, so a variable or word gives 0, and a missing operand is 0 as well, not
    // kAbsent.
    const std::int32_t arg = m_cmd->p2() ? m_cmd->p2()->num : 0;
    if (!Move_CMD::V) co_return;
    // Stops every routine of the runner, this one included, and starts the script next frame.
    Move_CMD::V->SendRunScript(*name, arg);
    Debug::Log("STOP RUNNING FOR RUN ANOTHER SCRIPT");
    // Returning here would let Execute go on with the next command of the old script.
    for (;;) co_await engine::NextFrame{};
}

}  // namespace playcmd
