#pragma once
// The owner of the hamster's motion script, one on the app scene: it loads a packaged script
// ("playcmdscript/" + name), runs it on the interpreter as a routine hosted here, fills the
// script's predefined variables with the hamster's state every frame, and lets the rest of the
// game start, replace, stop, forget and pause the script.
//
// A pause or resume request that can no longer be taken (replaced by another request, or
// pending when the interpreter is forgotten or replaced) is answered false at once.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "behaviour/playcmd/WorkSet.h"
#include "behaviour/playcmd/pc_run.h"
#include "engine/Component.h"
#include "engine/Node.h"
#include "engine/Routine.h"

class Move_CMD : public engine::Component {
public:
    static inline Move_CMD* V = nullptr;

    static constexpr const char* kScriptFolder = "playcmdscript/";
    static constexpr const char* kMissingScript = "Unexpected! {E296C83F-1FDD-438F-A908-40E28CAC0613}";
    // A pause request that the script does not take within this much game time is answered false.
    static constexpr double kRequestTimeout = 60.0;

    std::shared_ptr<playcmd::pc_run> m_runexec;
    engine::RoutineHandle m_cmdie;
    std::shared_ptr<playcmd::WorkSet> m_ws;
    engine::Ref<engine::Node> m_allctr;
    engine::Ref<engine::Node> m_past_allctr_obj;
    std::string m_tmp_script;
    std::optional<std::int32_t> m_tmp_arg1;

    ~Move_CMD() override;
    void Start() override;
    void LateUpdate() override;

    // The everyday script "M001Control" with argument 0.
    void RunNormal();
    // The tutorial's opening "MTuto001Control" with argument -1.
    void RunOpening();
    // Loads the packaged script and runs it; a missing script is reported and the previous
    // interpreter stays.
    void RunLoadResouces(const std::string& name, std::optional<std::int32_t> arg = std::nullopt);
    // Runs a script text; with an argument the predefined variables are seeded. Does not stop a
    // script still running.
    void Run(const std::optional<std::string>& text, std::optional<std::int32_t> arg = std::nullopt);
    // The RUN command: stops the running script now and starts the named one a frame later.
    void SendRunScript(const std::string& name, std::int32_t arg);
    void RunScript();
    // Stops every routine here and forgets the script's routine; Stop then plays "n_idle_01".
    void Stop();
    void StopWoPlayIdle();
    // Stops the script without the idle clip, then calls cb at once.
    void destroyCmd(const std::function<void()>& cb);
    // Forgets the interpreter; the store stays.
    void ClearRunExec();
    // An interpreter exists and has not ended (a script stopped from outside still counts).
    bool IsRunning() const;
    // The interpreter holds a pending pause or resume request.
    bool hasRequest() const;
    // Toggles the script: the first call pauses it (true, or false when nothing took the
    // request), the next resumes it (false). Without an interpreter cb(false) comes at once.
    void PauseAndResume(std::function<void(bool)> cb);
    // Restarts the everyday script, or starts it when none runs.
    void RunStop();

private:
    void start0000() { RunLoadResouces("M001Control", 0); }
    void startOpening() { RunLoadResouces("MTuto001Control", -1); }
    void ResetPosition0000() { RunLoadResouces("M001Control", 1); }
    engine::Routine RunScript_co();
    static engine::Routine _pauseAmdResume_wTO(std::weak_ptr<playcmd::pc_run> exec, int serial, double deadline);
    // Answers the current interpreter's pending request false: it is being forgotten or replaced.
    void DropRequest();
    void SeedVariables(std::int32_t arg);
    void RefreshState();
};
