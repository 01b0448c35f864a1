/*
 * Decides which condition records have a text ready, as a state machine that a plain loop drives
 * to its end inside Run. An init run turns the owner's conditions into m_workdata and must come
 * first; a check run takes a snapshot of the player and game values and walks the records one by
 * one. Some state outlives a run: the baseline snapshot, and the in-range flag and time stamp of
 * each record. The result is left in each record's m_msg, where MessageControl looks for it.
 */
#include "session/MessageCheckControl.h"

#include <stdexcept>
#include <string_view>

#include "behaviour/FureaiFingerControl.h"
#include "data/TP.h"
#include "engine/Engine.h"
#include "framework/Debug.h"
#include "model/G.h"
#include "model/KohamForm.h"
#include "model/LogicItemUtil.h"
#include "session/MessageControl.h"
#include "util/EnumUtil.h"
#include "util/ParseUtil.h"
#include "util/RegexUtil.h"
#include "util/Utf16.h"

namespace {

// A comparison word: the first run of '<', '>' and '=' and the text after as many characters.
struct Comparison {
    std::string op;
    std::string operand;
};

// Reads ">=3" as the operator ">=" and the operand "3". A word with no operator keeps its whole
// text as the operand and gets an empty operator, for which Holds is false.
Comparison SplitComparison(std::string_view word) {
    const size_t begin = word.find_first_of("<>=");
    if (begin == std::string_view::npos) return {"", std::string(word)};
    size_t end = begin;
    while (end < word.size() && (word[end] == '<' || word[end] == '>' || word[end] == '=')) ++end;
    const std::string op(word.substr(begin, end - begin));
    return {op, std::string(word.substr(op.size()))};
}

// Whether "v op limit" holds; any operator but the four never holds.
template <class T>
bool Holds(const std::string& op, T v, T limit) {
    if (op == "<") return v < limit;
    if (op == "<=") return v <= limit;
    if (op == ">") return v > limit;
    if (op == ">=") return v >= limit;
    return false;
}

// A relation group named by the text, none for a text that is none or names no group.
GAD::RGroup GroupOf(std::string_view name) { return EnumUtil::TryParse(name, GAD::RGroup::none); }

// Groups are compared by enumerator value, so the numbering in GAD::RGroup decides what "<" and
// ">=" mean in a condition.
int GroupNumber(GAD::RGroup g) { return static_cast<int>(g); }

// The food or water value scaled by the item's effect time in whole hours.
float ScaledByItem(float v, GAD::ITID item) {
    const int h = LogicItemUtil::get_effect_time(item);
    // With an effect time of 5 hours a stored 4 becomes 5 * 4 * 0.1 = 2. A time of zero or less
    // leaves the value unscaled.
    return h > 0 ? static_cast<float>(h) * v * 0.1f : v;
}

// Empty pieces are kept, so a word's position is its argument number: "a,,b" gives "a", "" and
// "b". The result has at least one word, even for an empty program.
std::vector<std::string> SplitProgram(const std::string& program) {
    std::vector<std::string> words;
    size_t start = 0;
    while (true) {
        const size_t comma = program.find(',', start);
        const std::string_view piece =
            std::string_view(program).substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        words.emplace_back(Utf16::TrimUtf8(piece));
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    return words;
}

// A missing word reads as empty, so callers can test keywords and arguments without checking the
// length first. The static string keeps the returned reference valid in that case.
const std::string& Word(const std::vector<std::string>& words, size_t i) {
    static const std::string empty;
    return i < words.size() ? words[i] : empty;
}

}  // namespace

// Stays at 0 while no engine exists, so timed conditions then see no time pass.
float MessageCheckControl::RunningClock() {
    return engine::Engine::HasCurrent() ? static_cast<float>(engine::Engine::Current().realtimeSinceStartup()) : 0.0f;
}

void MessageCheckControl::Run() {
    // The machine may still stand in S_END from the last run; clearing the current state keeps
    // IsEnd false until this run gets there itself.
    m_curfunc = {};
    m_nextfunc = ST(S_START);
    m_callstack.clear();
    // A check run visits up to four states per record and six around the loop, so 10 valid records
    // can take 46 states. The limit therefore also bounds how long the record list may be.
    for (int steps = 0; steps < MAX_STEPS; ++steps) {
        Step();
        if (IsEnd()) return;
    }
    throw std::runtime_error(RUN_ERROR);
}

int MessageCheckControl::repeat_sec() const {
    return m_p ? m_p->m_repeat_default_sec : MessageControl::DEFAULT_REPEAT_SEC;
}

// ---- the machine ----

void MessageCheckControl::S_START(bool) { GoNextFrame(ST(S_CHECK_MODE)); }

void MessageCheckControl::S_CHECK_MODE(bool) {
    switch (m_mode) {
        case Mode::start:
            GoNextFrame(ST(S_GAMESTART));
            break;
        case Mode::init:
            GoNextFrame(ST(S_INIT));
            break;
        case Mode::check:
            GoNextFrame(ST(S_INITMSG));
            break;
        default:
            GoNextFrame(ST(S_END));
            break;
    }
}

void MessageCheckControl::S_INIT(bool) {
    init_workdata();
    GoNextFrame(ST(S_END));
}

void MessageCheckControl::S_GAMESTART(bool) {
    // These values become the baseline, so the next ai_check pass reports only a closeness level
    // that has changed since the game start. G::pp() must already point to an object here.
    m_save_pp = G::pp()->Save();
    m_save_gp = G::gp().Save();
    GoNextFrame(ST(S_CLRMSG));
}

void MessageCheckControl::S_CLRMSG(bool) {
    // The time stamps are kept, so a running "baby_in_house" period goes on across a game start.
    for (WorkData& wk : m_workdata) {
        wk.m_msg.clear();
        wk.bEnter = false;
    }
    GoNextFrame(ST(S_END));
}

void MessageCheckControl::S_INITMSG(bool) {
    m_now_pp = G::pp()->Save();
    m_now_gp = G::gp().Save();
    // Without a baseline the current snapshot serves as its own, so a first pass sees no change of
    // level and check_state can read m_save_pp without a test.
    if (!m_save_pp) m_save_pp = m_now_pp;
    if (!m_save_gp) m_save_gp = m_now_gp;
    GoNextFrame(ST(S_LOOP_INIT));
}

void MessageCheckControl::S_LOOP_INIT(bool) {
    m_i = 0;
    // An empty list must skip S_SET, which takes element m_i without a bounds check.
    GoNextFrame(m_workdata.empty() ? ST(S_SAVE) : ST(S_SET));
}

void MessageCheckControl::S_SET(bool) {
    // The pointer holds for the whole pass because m_workdata is rebuilt only by an init run.
    m_wk = &m_workdata[static_cast<size_t>(m_i)];
    GoNextFrame(m_wk->bValid ? ST(S_CHECK_TIMING) : ST(S_LOOPNEXT));
}

void MessageCheckControl::S_CHECK_TIMING(bool) {
    // The pass chooses its checker by m_timing and does not look at the record's own timing. A
    // record takes part when its first program word is a keyword of that checker, whatever
    // "check_timing" says.
    switch (m_timing) {
        case MsgCheckTiming::ai_check:
            GoNextFrame(ST(S_CHECK));
            break;
        case MsgCheckTiming::friendship_mid:
            GoNextFrame(ST(S_CHECK3));
            break;
        case MsgCheckTiming::friendship_start:
            GoNextFrame(ST(S_CHECK4));
            break;
        default:
            GoNextFrame(ST(S_LOOPNEXT));
            break;
    }
}

void MessageCheckControl::S_CHECK(bool) {
    check_state(*m_wk);
    GoNextFrame(ST(S_LOOPNEXT));
}

void MessageCheckControl::S_CHECK3(bool) {
    check_touch(*m_wk);
    GoNextFrame(ST(S_LOOPNEXT));
}

void MessageCheckControl::S_CHECK4(bool) {
    check_rgroup_start(*m_wk);
    GoNextFrame(ST(S_LOOPNEXT));
}

void MessageCheckControl::S_LOOPNEXT(bool) {
    ++m_i;
    GoNextFrame(m_i < static_cast<int>(m_workdata.size()) ? ST(S_SET) : ST(S_SAVE));
}

void MessageCheckControl::S_SAVE(bool) {
    // Only an ai_check pass moves the baseline. A friendship pass takes new snapshots too, and
    // storing them here would hide a change of closeness level from the next
    // "param_rgroup_changed" test.
    if (m_timing == MsgCheckTiming::ai_check) {
        m_save_pp = m_now_pp;
        m_save_gp = m_now_gp;
    }
    m_wk = nullptr;
    GoNextFrame(ST(S_END));
}

void MessageCheckControl::S_END(bool) {}

// ---- records ----

void MessageCheckControl::init_workdata() {
    m_save_pp.reset();
    m_save_gp.reset();
    m_wk = nullptr;
    m_workdata.clear();
    // Without an owner there are no conditions, and the machine is left with an empty list.
    if (!m_p) return;
    const std::vector<MsgCondition>& conditions = m_p->m_msgconditions;
    m_workdata.reserve(conditions.size());
    for (size_t i = 0; i < conditions.size(); ++i) {
        WorkData wk;
        wk.index = static_cast<int>(i);
        wk.cond = conditions[i];
        wk.timing = EnumUtil::TryParse(wk.cond.check_timing, MsgCheckTiming::none);
        wk.type = EnumUtil::TryParse(wk.cond.type, MsgType::none);
        wk.tid = EnumUtil::TryParse(wk.cond.message_id, TID::st_NONE);
        if (wk.tid != TID::st_NONE) {
            if (!wk.cond.program.empty()) wk.prglist = SplitProgram(wk.cond.program);
            wk.bValid = true;
            // A pattern is checked here, once: one that does not compile would fail every pass.
            if (Word(wk.prglist, 0) == "motion") {
                try {
                    // The program was split at commas before this, so a motion pattern cannot
                    // contain one.
                    wk.motion.emplace(Word(wk.prglist, 1));
                } catch (const std::exception& e) {
                    wk.bValid = false;
                    Debug::LogError(std::string(MessageControl::CONDITION_FILE) + ": record " + std::to_string(i) +
                                    " has a motion pattern that does not compile: " + e.what());
                }
            }
        }
        // Records that are not valid are stored as well, so that positions here match those in the
        // owner's list and setmsg can still find them by timing.
        m_workdata.push_back(std::move(wk));
    }
}

void MessageCheckControl::set_msg_and_timestamp(WorkData& wk) {
    // A record without a known text can get here through setmsg, which does not test bValid.
    wk.m_msg = wk.tid == TID::st_NONE ? std::string(ERROR_TEXT) : TP::Get(wk.tid);
    wk.m_timestamp = RunningClock();
}

// ---- the ai_check pass ----

void MessageCheckControl::check_state(WorkData& wk) {
    // A keyword this pass does not know, or an empty one, matches no branch and leaves the record
    // as it was.
    const std::string& keyword = Word(wk.prglist, 0);
    const PP_save& now = *m_now_pp;
    if (keyword == "param_hunger") {
        // The marker has to be tested before scaling: an effect time of 2 hours would turn -9999
        // into -1999.8, which no longer equals NO_VALUE. The record keeps its text and in-range
        // flag.
        if (now.hunger == NO_VALUE) return;
        check_numeric_val(wk, ScaledByItem(now.hunger, now.food));
    } else if (keyword == "param_thirsty") {
        if (now.thirsty == NO_VALUE) return;
        check_numeric_val(wk, ScaledByItem(now.thirsty, now.water));
    } else if (keyword == "param_toiletnum") {
        check_numeric_val(wk, static_cast<float>(now.toiletnum));
    } else if (keyword == "param_rgroup") {
        check_rgroup_val(wk, m_now_gp->rgroup);
    } else if (keyword == "motion") {
        check_motion(wk);
    } else if (keyword == "param_rgroup_changed") {
        // The change is measured against the baseline, which S_SAVE moves at the end of this pass,
        // so one change prepares one message. Both levels are set in TP before the text is
        // fetched, so they are in place when it is made.
        if (m_save_pp->closenessLevel != now.closenessLevel) {
            TP::CLSLVL_FROM = m_save_pp->closenessLevel;
            TP::CLSLVL_TO = now.closenessLevel;
            set_msg_and_timestamp(wk);
            wk.bOnce = true;
        }
    } else if (keyword == "baby_in_house") {
        // The time stamp starts at 0, so the clock must pass 30 s first; a message prepared at 40
        // s is followed by another after 70 s. The period counts from preparing the text, not from
        // showing it.
        if (G::gp().has_koham() && G::pp()->cur_koham_form() == KohamForm::baby &&
            RunningClock() > wk.m_timestamp + BABY_PERIOD_SEC) {
            set_msg_and_timestamp(wk);
            wk.bOnce = true;
        }
    } else if (keyword == "skip_ad") {
        // The first "skip_ad" record of the pass uses up the request, so a second one finds
        // nothing.
        if (G::request_statemsg_skipping_inters) {
            G::request_statemsg_skipping_inters = false;
            set_msg_and_timestamp(wk);
            wk.bOnce = true;
        }
    }
}

// Uses two thresholds so that a value near the limit does not switch the message on and off. With
// ">=3" and ">=1", a value of 3 enters the range; at 2 the stay comparison still holds, and the
// text and its time stamp are renewed once every repeat period; at 0 the record leaves the range
// at the first look after the period.
void MessageCheckControl::check_level(WorkData& wk, bool entryHolds, bool stayHolds) {
    if (!wk.bEnter) {
        if (entryHolds) {
            wk.bEnter = true;
            set_msg_and_timestamp(wk);
        }
        return;
    }
    // Inside the range the exit is looked at only once every repeat period.
    if (RunningClock() - wk.m_timestamp < static_cast<float>(repeat_sec())) return;
    if (stayHolds) {
        set_msg_and_timestamp(wk);
    } else {
        // Entry is not timed, so the record can come back into its range on the very next pass.
        wk.m_msg.clear();
        wk.bEnter = false;
    }
}

void MessageCheckControl::check_numeric_val(WorkData& wk, float v) {
    const Comparison entry = SplitComparison(Word(wk.prglist, 1));
    const Comparison stay = SplitComparison(Word(wk.prglist, 2));
    const std::optional<float> entryLimit = ParseUtil::TryParseFloat(entry.operand);
    const std::optional<float> stayLimit = ParseUtil::TryParseFloat(stay.operand);
    // Both limits must be numbers. Otherwise the error is logged again on each ai_check pass, and
    // the record keeps its state.
    if (!entryLimit || !stayLimit) {
        Debug::LogError(ERR_NUMBER);
        return;
    }
    check_level(wk, Holds(entry.op, v, *entryLimit), Holds(stay.op, v, *stayLimit));
}

void MessageCheckControl::check_rgroup_val(WorkData& wk, GAD::RGroup v) {
    try {
        // Only a missing entry comparison is logged; a record that lacks just the stay comparison
        // is passed over silently.
        if (wk.prglist.size() < 2) throw std::out_of_range("the entry comparison is missing");
        if (wk.prglist.size() < 3) return;
        const Comparison entry = SplitComparison(wk.prglist[1]);
        const Comparison stay = SplitComparison(wk.prglist[2]);
        const GAD::RGroup entryGroup = GroupOf(entry.operand);
        const GAD::RGroup stayGroup = GroupOf(stay.operand);
        // The value none doubles as the sign of an unknown name, so a condition cannot compare
        // with the group none itself.
        if (entryGroup == GAD::RGroup::none || stayGroup == GAD::RGroup::none) {
            Debug::LogError(ERR_RGROUP);
            return;
        }
        const int n = GroupNumber(v);
        check_level(wk, Holds(entry.op, n, GroupNumber(entryGroup)), Holds(stay.op, n, GroupNumber(stayGroup)));
    } catch (const std::exception& e) {
        Debug::LogError(std::string(ERR_RGROUP_FAULT) + e.what());
    }
}

void MessageCheckControl::check_motion(WorkData& wk) {
    // The text is decided afresh on each pass and lasts until the next one; neither the in-range
    // flag nor the repeat period applies here.
    wk.m_msg.clear();
    engine::Node* model = G::main_animal.get();
    // A model that is absent, inactive or not rendered gives no message, whatever motion is
    // recorded as playing.
    if (!model || !model->activeInHierarchy() || !G::main_animal_renders_onoff()) return;
    try {
        if (wk.motion && !wk.motion->Get1stMatch(G::main_animal_playing).empty()) set_msg_and_timestamp(wk);
    } catch (const std::exception& e) {
        // A match that fails (a resource limit) counts as no match.
        Debug::LogError(std::string(MessageControl::CONDITION_FILE) + ": record " + std::to_string(wk.index) + ": " +
                        e.what());
    }
}

// ---- the friendship passes ----

void MessageCheckControl::check_touch(WorkData& wk) {
    if (Word(wk.prglist, 0) != "touch") return;
    const std::optional<int64_t> n = ParseUtil::TryParseInteger(Word(wk.prglist, 1));
    if (!n || *n < 1 || !FureaiFingerControl::V) return;
    // The count has to be equal, not just reached: "touch,5" prepares its text when a pass runs at
    // a count of 5, and a pass at 4 or 6 does nothing.
    if (*n == FureaiFingerControl::V->m_count()) {
        set_msg_and_timestamp(wk);
        wk.bOnce = true;
    }
}

void MessageCheckControl::check_rgroup_start(WorkData& wk) {
    const std::string& keyword = Word(wk.prglist, 0);
    // The group is read live here, whereas the ai_check pass uses the one in its snapshot.
    const int current = GroupNumber(G::gp().rgroup());
    if (keyword == "param_rgroup_between") {
        const GAD::RGroup a = GroupOf(Word(wk.prglist, 1));
        const GAD::RGroup b = GroupOf(Word(wk.prglist, 2));
        if (a == GAD::RGroup::none || b == GAD::RGroup::none) return;
        // Both ends belong to the range. If the first group has the higher number, the range is
        // empty and the condition never holds.
        if (GroupNumber(a) <= current && current <= GroupNumber(b)) {
            set_msg_and_timestamp(wk);
            wk.bOnce = true;
        }
    } else if (keyword == "param_rgroup_once") {
        const std::string& word = Word(wk.prglist, 1);
        // Here the operator must lead the word.
        size_t end = 0;
        while (end < word.size() && (word[end] == '<' || word[end] == '>' || word[end] == '=')) ++end;
        const GAD::RGroup group = GroupOf(std::string_view(word).substr(end));
        // Any operator other than ">=", or none at all, makes the record pass silently.
        if (group == GAD::RGroup::none || word.substr(0, end) != ">=") return;
        if (current >= GroupNumber(group)) {
            set_msg_and_timestamp(wk);
            // This ends the text after one showing, but it does not retire the record: a later
            // friendship_start pass prepares it again while the group still qualifies.
            wk.bOnce = true;
        }
    }
}

// ---- notifications ----

void MessageCheckControl::setmsg(MsgCheckTiming tm) {
    // These two are refused because none is no moment, and an ai_check pass is started by setting
    // the mode and calling Run.
    if (tm == MsgCheckTiming::none || tm == MsgCheckTiming::ai_check) {
        Debug::LogError(ERR_TIMING);
        return;
    }
    if (tm == MsgCheckTiming::friendship_mid || tm == MsgCheckTiming::friendship_start) {
        m_mode = Mode::check;
        m_timing = tm;
        Run();
        return;
    }
    // Only the first record of the moment is ever used, valid or not.
    for (WorkData& wk : m_workdata) {
        if (wk.timing != tm) continue;
        m_wk = &wk;
        // No condition is evaluated for these moments: the text is prepared outright and replaces
        // one that still waits to be shown.
        set_msg_and_timestamp(wk);
        wk.bOnce = true;
        m_wk = nullptr;
        return;
    }
}
