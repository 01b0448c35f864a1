/*
 * Takes one text per Run and moves a three-text dialogue on by one stage. The caller puts the text
 * in m_input; m_phase and m_save_cmd carry the dialogue from one run to the next. Each state picks
 * its successor with GoNextFrame, and Run keeps stepping in a loop until S_END sets m_ended. Game
 * data changes only in issue_cmd, which is reached from S_ISSUE_CMD in the third stage.
 */
#include "debug/console/DebugCommandControl.h"

#include <algorithm>
#include <climits>
#include <regex>
#include <stdexcept>

#include "debug/DebugSetting.h"
#include "debug/DebugLog.h"
#include "engine/Engine.h"
#include "framework/SoundManager.h"
#include "model/G.h"
#include "model/LogicUtil.h"
#include "model/PP.h"
#include "model/SP.h"
#include "debug/panels/GooglePlayGameServiceTest.h"
#include "services/CloudSave2MainControl.h"
#include "util/EnumUtil.h"
#include "util/ParseUtil.h"

namespace {

// Words that take no argument.
constexpr const char* kRapid = "rapid";
constexpr const char* kDeleteAll = "delall";
// This word and the next are prefixes followed by a number. Both must stay five letters long,
// because ArgumentOf cuts the text at that position.
constexpr const char* kSubcageSize = "subce";
constexpr const char* kSubcageFill = "subci";
constexpr const char* kSubcageMax = "submax";
constexpr const char* kTickets = "tiqetsxx";
constexpr const char* kSavedGamesPanel = "cst";

bool StartsWith(const std::string& text, const char* prefix) { return text.rfind(prefix, 0) == 0; }

// The whole number after a five-letter word; INT_MIN (no effect) when there is none.
int ArgumentOf(const std::string& text) {
    // "subce12" gives 12. A bare "subce" gives INT_MIN, which fails the lower bound checked in
    // issue_cmd.
    return ParseUtil::ParseInt(text.size() > 5 ? std::string_view(text).substr(5) : std::string_view(), INT_MIN);
}

void Play(SoundManager::SE_KIND kind) { SoundManager::PlaySE(kind, 1.0f); }

std::string PhaseName(DebugCommandControl::PHASE phase) {
    for (const EnumEntry& e : EnumInfo<DebugCommandControl::PHASE>::declared)
        if (e.value == static_cast<int>(phase)) return std::string(e.name);
    return std::to_string(static_cast<int>(phase));
}

}  // namespace

std::string DebugCommandControl::PRENAME() {
    return DebugSetting::Get(kPrenameKey, kDefaultPrename);
}

std::optional<GAD::RGroup> DebugCommandControl::GroupOf(const std::string& text) {
    static const std::regex pattern("^hamgrp.{2}");
    // The pattern is anchored only at the start and asks for two characters after "hamgrp", so the
    // substr below has at least two to take.
    if (!std::regex_search(text, pattern)) return std::nullopt;
    std::string code = text.substr(6);
    // "hamgrp0a" gives the code "0a", then "a", and looks up "group_a". Codes other than these two
    // are looked up unchanged, so "hamgrp12" asks for "group_12".
    if (code == "0a") code = "a";
    if (code == "0b") code = "b";
    return EnumUtil::TryParse_IgnoreCase<GAD::RGroup>("group_" + code);
}

bool DebugCommandControl::is_valid_cmd(const std::string& text) {
    if (GroupOf(text)) return true;
    for (const char* exact : {kRapid, kDeleteAll, kSubcageMax, kTickets, kSavedGamesPanel})
        if (text == exact) return true;
    // A prefix word is valid even without a usable number; the number is judged only when the
    // command is issued.
    return StartsWith(text, kSubcageSize) || StartsWith(text, kSubcageFill);
}

bool DebugCommandControl::is_valid_any(const std::string& text) { return text == PRENAME() || is_valid_cmd(text); }

void DebugCommandControl::Run() {
    // Only the state of a single run is reset. m_phase and m_save_cmd must survive, or the second
    // and third texts would lose their place.
    m_ended = false;
    m_steps = 0;
    m_curfunc = {};
    m_nextfunc = ST(S_START);
    while (!m_ended) {
        // The longest path through the states visits six of them, so this limit is met only if the
        // states stop leading to S_END.
        if (m_steps >= kMaxSteps) throw std::runtime_error("Unexpected.");
        ++m_steps;
        StepOnce();
    }
}

void DebugCommandControl::S_START(bool) { GoNextFrame(ST(S_CHECK_PHASE)); }

void DebugCommandControl::S_CHECK_PHASE(bool) {
    switch (m_phase) {
        case PHASE::none: GoNextFrame(ST(S_CHECK_PRENAME)); break;
        case PHASE::precheck_done: GoNextFrame(ST(S_SAVE_COMMAND)); break;
        case PHASE::command_done: GoNextFrame(ST(S_ISSUE_CMD)); break;
    }
}

void DebugCommandControl::S_CHECK_PRENAME(bool) {
    // A wrong code leaves the phase at none, so the next text is again compared with the access
    // code.
    GoNextFrame(m_input == PRENAME() ? ST(S_NEXT_PHASE) : ST(S_DEBUGDUMP));
}

void DebugCommandControl::S_NEXT_PHASE(bool) {
    m_phase = PHASE::precheck_done;
    Play(SoundManager::SE_KIND::ENTER_L);
    GoNextFrame(ST(S_DEBUGDUMP));
}

void DebugCommandControl::S_SAVE_COMMAND(bool) {
    // An unknown word leaves the phase at precheck_done, so another word can be tried without
    // giving the access code again.
    if (!is_valid_cmd(m_input)) {
        GoNextFrame(ST(S_DEBUGDUMP));
        return;
    }
    // Kept apart from m_input, because the confirming text takes that field before the command is
    // issued.
    m_save_cmd = m_input;
    GoNextFrame(ST(S_NEXT_PHASE1));
}

void DebugCommandControl::S_NEXT_PHASE1(bool) {
    m_phase = PHASE::command_done;
    Play(SoundManager::SE_KIND::ENTER_L);
    GoNextFrame(ST(S_DEBUGDUMP));
}

void DebugCommandControl::S_ISSUE_CMD(bool) {
    // A confirmation that is itself the access code or a command word cancels the saved command.
    // The phase is reset in both cases, so the next command starts from the access code.
    if (!is_valid_any(m_input)) issue_cmd(m_save_cmd);
    GoNextFrame(ST(S_RESET_PHASE));
}

void DebugCommandControl::S_RESET_PHASE(bool) {
    // m_save_cmd may keep its old text: command_done is reached only through S_SAVE_COMMAND, which
    // overwrites it.
    m_phase = PHASE::none;
    GoNextFrame(ST(S_DEBUGDUMP));
}

void DebugCommandControl::S_DEBUGDUMP(bool) {
    DebugLog::Silent("!! DebugCommand:" + PhaseName(m_phase));
    GoNextFrame(ST(S_END));
}

void DebugCommandControl::S_END(bool) { m_ended = true; }

void DebugCommandControl::issue_cmd(const std::string& cmd) {
    PP& pp = *G::pp();
    if (const auto group = GroupOf(cmd)) {
        pp.set_closeness(LogicUtil::GetClosenesspoint_by_group(*group));
        pp.set_coin(pp.coin() + 5000);
        DebugLog::Silent("Cheat completed: Changed point to " + std::to_string(pp.closeness()));
        Play(SoundManager::SE_KIND::REPORT);
    } else if (cmd == kRapid) {
        G::release_rapid_mode = true;
        Play(SoundManager::SE_KIND::REPORT);
    } else if (cmd == kDeleteAll) {
        if (CloudSave2MainControl* cloud = CloudSave2MainControl::V) {
            cloud->m_mode = CloudSave2MainControl::MODE_DELETEALL;
            cloud->m_reqcb = [] {};
        }
    } else if (StartsWith(cmd, kSubcageSize)) {
        const int n = ArgumentOf(cmd);
        // Zero is accepted here, and larger numbers are cut to SP::kMaxSlots. Negative numbers and
        // a missing argument do nothing.
        if (n >= 0) G::sp().create_empty_items(std::min(n, SP::kMaxSlots));
    } else if (StartsWith(cmd, kSubcageFill)) {
        const int n = ArgumentOf(cmd);
        // Unlike the size command, zero does nothing here.
        if (n >= 1) G::sp().create_dummy_items(n);
    } else if (cmd == kSubcageMax) {
        // The empty slots are created first, then filled.
        G::sp().create_empty_items(SP::kMaxSlots);
        G::sp().create_dummy_items(SP::kMaxSlots);
    } else if (cmd == kTickets) {
        pp.set_ticket(pp.ticket() + 100);
    } else if (cmd == kSavedGamesPanel) {
        if (GooglePlayGameServiceTest::V) GooglePlayGameServiceTest::V->m_enabled = true;
    }
}
