#pragma once
// The hidden command interpreter behind the rename dialog. Three cancelled texts make one
// command: the access code, a command word, then any other text as the confirmation.
//
//   code:    S_START > S_CHECK_PHASE > S_CHECK_PRENAME > S_NEXT_PHASE > S_DEBUGDUMP > S_END
//   word:    S_START > S_CHECK_PHASE > S_SAVE_COMMAND > S_NEXT_PHASE1 > S_DEBUGDUMP > S_END
//   confirm: S_START > S_CHECK_PHASE > S_ISSUE_CMD > S_RESET_PHASE > S_DEBUGDUMP > S_END
//   other:   ... S_CHECK_PRENAME or S_SAVE_COMMAND > S_DEBUGDUMP > S_END
#include <optional>
#include <string>

#include "data/GAD.h"
#include "framework/StateStepper.h"
#include "util/EnumInfo.h"

#define DEBUGCOMMANDCONTROL_PHASE_VALUES(X) X(none, 0) X(precheck_done, 1) X(command_done, 2)

class DebugCommandControl : public StateStepper<DebugCommandControl> {
public:
    using StateOwner = DebugCommandControl;
    using State = StateStepper<DebugCommandControl>::State;
    ENUM_CLASS(PHASE, DEBUGCOMMANDCONTROL_PHASE_VALUES);

    // The most steps one text may take before the run is given up.
    static constexpr int kMaxSteps = 100000;
    // The access code when debug.ini does not name one.
    static constexpr const char* kDefaultPrename = "~J";
    static constexpr const char* kPrenameKey = "command_access_code";

    // The access code: "command_access_code" of SettingIni/debug.ini, else the default.
    static std::string PRENAME();

    std::string m_input;
    PHASE m_phase = PHASE::none;
    std::string m_save_cmd;

    // Runs the machine from S_START to S_END over m_input; throws std::runtime_error
    // "Unexpected." when S_END is not reached within kMaxSteps.
    void Run();
    // The steps the last run took.
    int lastSteps() const { return m_steps; }

    static bool is_valid_cmd(const std::string& text);
    // The access code or a command word.
    static bool is_valid_any(const std::string& text);
    // The relation group a "hamgrp" word names; none for any other text.
    static std::optional<GAD::RGroup> GroupOf(const std::string& text);

    void S_START(bool bFirst);
    void S_CHECK_PHASE(bool bFirst);
    void S_CHECK_PRENAME(bool bFirst);
    void S_NEXT_PHASE(bool bFirst);
    void S_SAVE_COMMAND(bool bFirst);
    void S_NEXT_PHASE1(bool bFirst);
    void S_ISSUE_CMD(bool bFirst);
    void S_RESET_PHASE(bool bFirst);
    void S_DEBUGDUMP(bool bFirst);
    void S_END(bool bFirst);

private:
    void issue_cmd(const std::string& cmd);
    void StepOnce() { Step(); }

    bool m_ended = false;
    int m_steps = 0;
};

ENUM_INFO(DebugCommandControl::PHASE, DEBUGCOMMANDCONTROL_PHASE_VALUES)
