#pragma once
// The motion-script interpreter: one loaded script executed as a resumable routine on the driven
// hamster (the main hamster, or its child while G::bMoveCmdTargetChild is set).
//
// Commands that do not wait follow one another within a frame; waiting commands (PLAY, MOVE,
// ROT, WAIT, TICK, PLAYA, event commands) hand the engine a nested routine. After every command
// a pending request (m_reqcb) toggles the script: a running script pauses and answers true, a
// paused one resumes and answers false. Errors are reported through util::error and the script
// goes on.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "behaviour/MoveCmdEventType.h"
#include "behaviour/playcmd/WorkSet.h"
#include "engine/Animation.h"
#include "engine/Math.h"
#include "engine/Node.h"
#include "engine/Routine.h"

namespace playcmd {

class pc_run : public std::enable_shared_from_this<pc_run> {
public:
    // More than this many jumps in a row to one label pause the script.
    static constexpr int kLoopGuard = 1000;
    // After this many commands without a wait in one frame the script waits a frame, so a loop
    // that never waits cannot hold the frame.
    static constexpr int kCommandBudget = 10000;
    static constexpr const char* kLoopGuardLine = "## MOVE UNEXPECTED LOOP MORE THAN 1000 : label = ";
    static constexpr const char* kBudgetLine = "## MOVE MORE THAN 10000 COMMANDS WITHOUT A WAIT IN ONE FRAME : line = ";

    std::shared_ptr<WorkSet> m_ws;
    std::int32_t m_index = 0;
    const CMDITEM* m_cmd = nullptr;
    std::int32_t m_linenum = 0;
    WORDID m_id0 = WORDID::UNKNOWN;
    WORDID m_id1 = WORDID::UNKNOWN;
    // True from the routine's first step until EXIT or the end of the commands.
    bool m_running = false;
    // A pending pause or resume request; write it through Request.
    std::function<void(bool)> m_reqcb;
    std::string m_save_latest_label;
    std::int32_t m_save_latest_label_count = 0;
    std::string evbegin_motion_id;

    // The shared flag G::bMoveCmdTargetChild.
    static bool m_bChild();
    static void set_m_bChild(bool b);
    // The driven hamster and its animation component, read anew at every use.
    static engine::Node* m_uo();
    static engine::Animation* m_sa();

    // The execution of the script in the store; the caller starts it on a host.
    engine::Routine Run(std::shared_ptr<WorkSet> ws);

    // Writes a request and returns its number. A request still pending is answered false at
    // once: nobody else would answer it.
    int Request(std::function<void(bool)> cb);
    // Whether the request of that number is still pending.
    bool HoldsRequest(int serial) const { return m_reqcb && m_reqserial == serial; }
    // Answers a pending request false and clears it (the interpreter is being forgotten).
    void DropRequest();
    // Set by the runner when it stops the routine from outside: the routine takes no further
    // step even if a callback it is calling stopped it.
    bool m_halted = false;

private:
    static engine::Routine Execute(std::shared_ptr<pc_run> self, std::shared_ptr<WorkSet> ws);
    // Counts a command against the budget of the current frame; true when the budget is spent.
    bool CountCommand();
    std::function<void(bool)> TakeRequest();

    // Values.
    std::optional<std::vector<std::int32_t>> get_var(const WITEM* w);
    std::optional<std::int32_t> getint(const WITEM* w);
    std::optional<double> gettime(const WITEM* w);
    std::optional<engine::Vec3> getpos(const WITEM* w);
    void input(const WITEM* target, const std::optional<std::vector<std::int32_t>>& nums);
    void calc();
    void inputstr();

    // Branches.
    void ifwork();
    void jump();
    void jump_label(const std::string& label, bool silent);
    void gosub();
    void returnsub();

    // Instant commands.
    void place();
    void random();
    void log();
    void movea();
    void switch_target(std::int32_t n, bool home);

    // Waiting commands.
    engine::Routine play();
    engine::Routine playa();
    engine::Routine rot();
    engine::Routine wait();
    engine::Routine evbegin(MoveCmdEventType type);
    engine::Routine run();
    // The walk of MOVE and MOVEA; it holds the interpreter, since MOVEA outlives the script.
    static engine::Routine move(std::shared_ptr<pc_run> self, engine::Vec3 goal, double speed, std::int32_t linenum);
    std::pair<engine::Vec3, double> MoveOperands();

    bool Pending() const { return static_cast<bool>(m_reqcb); }
    void error(const std::string& text) const;

    int m_reqserial = 0;
    long long m_budget_frame = -1;
    int m_budget_count = 0;
    bool m_budget_reported = false;
};

}  // namespace playcmd
