#include "behaviour/Move_CMD.h"

#include <climits>
#include <cmath>

#include "behaviour/playcmd/pc_main.h"
#include "engine/Animation.h"
#include "engine/Engine.h"
#include "engine/Resources.h"
#include "framework/Debug.h"
#include "model/G.h"
#include "model/GP.h"
#include "model/PP.h"
#include "util/HierarchyUtility.h"

namespace {

// A real number truncated toward zero, held to the 32-bit range (no number gives 0).
std::int32_t Trunc(double v) {
    if (!std::isfinite(v)) return 0;
    return static_cast<std::int32_t>(std::clamp(std::trunc(v), static_cast<double>(INT_MIN), static_cast<double>(INT_MAX)));
}

// Whole degrees from 0 up to 360, 360 excluded.
std::int32_t WholeDegrees(float deg) {
    std::int32_t d = Trunc(deg);
    d %= 360;
    return d < 0 ? d + 360 : d;
}

}  // namespace

Move_CMD::~Move_CMD() {
    if (V == this) V = nullptr;
}

void Move_CMD::Start() { V = this; }

void Move_CMD::RunNormal() { start0000(); }
void Move_CMD::RunOpening() { startOpening(); }

void Move_CMD::RunLoadResouces(const std::string& name, std::optional<std::int32_t> arg) {
    G::bMoveCmdTargetChild = false;
    auto text = engine::Engine::Current().resources().LoadText(kScriptFolder + name);
    if (!text) {
        Debug::LogError(kMissingScript);
        return;
    }
    Run(text, arg);
}

void Move_CMD::Run(const std::optional<std::string>& text, std::optional<std::int32_t> arg) {
    engine::Routine routine;
    std::shared_ptr<playcmd::WorkSet> ws;
    auto exec = playcmd::pc_main::Load(text, routine, ws);
    DropRequest();
    m_runexec = exec;
    m_ws = ws;
    if (arg) SeedVariables(*arg);
    m_cmdie = StartRoutine(std::move(routine));
}

void Move_CMD::SeedVariables(std::int32_t arg) {
    auto& v = m_ws->value_list;
    v["$ARG1"] = arg;
    RefreshState();
    v["$CHILD"] = G::pp()->cur_koham_form() == KohamForm::child ? 1 : 0;
    v["$MVT"] = G::bMoveCmdTargetChild ? 1 : 0;
    const std::optional<bool> tuto = G::fureai_tuto_done();
    v["$FTUTO"] = tuto && *tuto ? 0 : 1;
}

void Move_CMD::RefreshState() {
    auto& v = m_ws->value_list;
    v["$GPH"] = static_cast<std::int32_t>(G::gp().hicon());
    v["$GRG"] = static_cast<std::int32_t>(G::gp().rgroup()) - 2;
    v["$GPF"] = Trunc(G::pp()->hunger());
    v["$GPW"] = Trunc(G::pp()->thirsty());
}

void Move_CMD::SendRunScript(const std::string& name, std::int32_t arg) {
    m_tmp_script = name;
    m_tmp_arg1 = arg;
    RunScript();
}

void Move_CMD::RunScript() {
    StopWoPlayIdle();
    // The stopped script can take no request any more.
    DropRequest();
    StartRoutine(RunScript_co());
}

engine::Routine Move_CMD::RunScript_co() {
    co_await engine::NextFrame{};
    RunLoadResouces(m_tmp_script, m_tmp_arg1);
}

void Move_CMD::Stop() {
    StopWoPlayIdle();
    if (engine::Animation* sa = G::main_sa()) sa->Play("n_idle_01");
}

void Move_CMD::StopWoPlayIdle() {
    if (m_runexec) m_runexec->m_halted = true;
    StopAllRoutines();
    m_cmdie = {};
}

void Move_CMD::destroyCmd(const std::function<void()>& cb) {
    StopWoPlayIdle();
    if (cb) cb();
}

void Move_CMD::ClearRunExec() {
    DropRequest();
    m_runexec = nullptr;
}

void Move_CMD::DropRequest() {
    if (m_runexec) m_runexec->DropRequest();
}

bool Move_CMD::IsRunning() const { return m_runexec && m_runexec->m_running; }

bool Move_CMD::hasRequest() const { return m_runexec && static_cast<bool>(m_runexec->m_reqcb); }

void Move_CMD::PauseAndResume(std::function<void(bool)> cb) {
    if (!m_runexec) {
        if (cb) cb(false);
        return;
    }
    const int serial = m_runexec->Request(std::move(cb));
    const double deadline = engine::Engine::Current().time() + kRequestTimeout;
    // On the global host, so that stopping this component's routines does not stop the time-out
    // (on this component only where no global host exists, as in a bare test scene).
    engine::Component* host = G::mono ? G::mono.get() : this;
    host->StartRoutine(_pauseAmdResume_wTO(m_runexec, serial, deadline));
}

engine::Routine Move_CMD::_pauseAmdResume_wTO(std::weak_ptr<playcmd::pc_run> exec, int serial, double deadline) {
    auto current = [exec]() -> playcmd::pc_run* {
        auto e = exec.lock();
        return e && V && V->m_runexec == e ? e.get() : nullptr;
    };
    do {
        co_await engine::NextFrame{};
    } while (current() && current()->HoldsRequest(serial) && engine::Engine::Current().time() < deadline);
    playcmd::pc_run* e = current();
    // Forgotten or replaced interpreters answered already; a taken request was answered by the script.
    if (e && e->HoldsRequest(serial)) e->DropRequest();
}

void Move_CMD::RunStop() {
    if (IsRunning()) {
        Stop();
        ResetPosition0000();
    } else {
        start0000();
    }
}

void Move_CMD::LateUpdate() {
    engine::Node* target = G::moveCmdTarget_animal();
    if (!m_past_allctr_obj || m_past_allctr_obj.get() != target) {
        m_past_allctr_obj = engine::Ref<engine::Node>(target);
        m_allctr = engine::Ref<engine::Node>(target ? HierarchyUtility::FindGameObject(target, "All_Ctrl") : nullptr);
    }
    if (!m_ws || !m_allctr) return;
    const engine::Vec3 p = m_allctr->position();
    const engine::Vec3 r = m_allctr->eulerAngles();
    m_ws->vec_list["@TP"] = playcmd::VEC{Trunc(p.x * 1000.0), Trunc(p.y * 1000.0), Trunc(p.z * 1000.0)};
    m_ws->vec_list["@TR"] = playcmd::VEC{WholeDegrees(r.x), WholeDegrees(r.y), WholeDegrees(r.z)};
    RefreshState();
}
