/*
 * Runs the home message line as an endless loop of states. After reading the conditions once, each
 * round checks that the line is visible and enabled, follows the current UI mode, has the check
 * machine prepare its texts and shows one of them for m_msg_sec seconds. The choice rotates
 * through the priority list and through the records of a type, so that candidates take turns. The
 * check machine exists only from S_INIT_MCC on; calls from outside before that do not reach any
 * record.
 */
#include "session/MessageControl.h"

#include <exception>
#include <optional>

#include "engine/Engine.h"
#include "engine/Resources.h"
#include "framework/Debug.h"
#include "framework/UIUtil.h"
#include "model/G.h"
#include "session/UIHomeControl.h"
#include "util/EnumUtil.h"
#include "util/IniUtil.h"
#include "util/JsonHelper.h"
#include "util/ParseUtil.h"

namespace {

// A conditions file that cannot be used: one error line, naming the file and the reason.
void LogUnusable(const std::string& reason) {
    Debug::LogError(std::string(MessageControl::CONDITION_FILE) + ": " + reason);
}

}  // namespace

MessageControl::~MessageControl() {
    // A later instance may have taken V over; then it must stay.
    if (V == this) V = nullptr;
}

void MessageControl::Start() { m_nextfunc = ST(S_START); }

void MessageControl::Update() { Step(); }

// ---- operations ----

void MessageControl::SetEnable(bool b) {
    // A pending tear-down keeps the line dark until the main flow has carried it out.
    if (b && G::sig_destroy != DestroyMode::none) return;
    m_bEnable = b;
}

void MessageControl::GameStart() {
    ++m_gamestart_count;
    if (!m_mcc) return;
    m_mcc->m_mode = MessageCheckControl::Mode::start;
    m_mcc->Run();
}

void MessageControl::Check() {
    if (!m_mcc) return;
    m_mcc->m_mode = MessageCheckControl::Mode::check;
    // Set on each call, because a friendship notification leaves its own timing in the check
    // machine.
    m_mcc->m_timing = MsgCheckTiming::ai_check;
    m_mcc->Run();
}

void MessageControl::SetMsg(MsgCheckTiming tm) {
    // The prepared text waits in its record for the next search; it does not cut short the text
    // now on the line.
    if (m_mcc) m_mcc->SetMsg(tm);
}

void MessageControl::set_m_item(GAD::ITID id) {
    if (m_mcc) m_mcc->m_item = id;
}

void MessageControl::set_m_eaten(bool b) {
    if (m_mcc) m_mcc->m_eaten = b;
}

void MessageControl::set_m_item_time(const DateTime& t) {
    if (m_mcc) m_mcc->m_item_time = t;
}

// ---- the conditions file ----

void MessageControl::clear_conditions() {
    m_msgconditions.clear();
    m_msg_pri_list.clear();
}

void MessageControl::read_priority(const std::string& text) {
    size_t start = 0;
    // A text that ends in a comma brings start to exactly its length; that last empty item is
    // skipped, and the value length + 1 then ends the loop.
    while (start <= text.size()) {
        const size_t comma = text.find(',', start);
        const std::string item = text.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        start = comma == std::string::npos ? text.size() + 1 : comma + 1;
        if (item.empty()) continue;
        // MAX would index past the per-category entries, and none is no category.
        const MsgType type = EnumUtil::TryParse(item, MsgType::none);
        if (type == MsgType::none || type == MsgType::MAX) {
            Debug::LogError(ERR_PRIORITY);
            continue;
        }
        // The order of the list is the order of the search, and a type named twice gets two places
        // in the rotation.
        m_msg_pri_list.push_back(type);
    }
}

void MessageControl::read_ini() {
    // Everything is reset before the file is read, so each early return below leaves no conditions
    // and the default times. The machine then keeps running with nothing to show.
    clear_conditions();
    m_repeat_default_sec = DEFAULT_REPEAT_SEC;
    m_msg_sec = DEFAULT_MSG_SEC;
    m_msgtype_index_list.fill(0);

    // Having no engine is treated like a missing file.
    const std::optional<std::string> text =
        engine::Engine::HasCurrent() ? engine::Engine::Current().resources().LoadText(CONDITION_FILE) : std::nullopt;
    if (!text) return LogUnusable("not found");
    std::optional<IniTable> table;
    try {
        table = IniUtil::CreateHashtable(*text);
    } catch (const std::exception& e) {
        return LogUnusable(e.what());
    }
    if (!table) return LogUnusable("empty");

    const auto priority = IniUtil::GetValueFromHashtable("Control", "priority", table);
    const auto data = IniUtil::GetValueFromHashtable("Condition", "data", table);
    if (!priority) return LogUnusable("no \"priority\" in [Control]");
    if (!data) return LogUnusable("no \"data\" in [Condition]");
    try {
        m_msgconditions = JsonHelper::ListFromJson<MsgCondition>(*data);
    } catch (const std::exception& e) {
        return LogUnusable(e.what());
    }
    if (m_msgconditions.empty()) return LogUnusable("\"data\" holds no record");

    // Unlike "priority" and "data", these two keys may be absent: the defaults set above then
    // stay, and the parsers are given the same defaults.
    if (const auto repeat = IniUtil::GetValueFromHashtable("Control", "repeat_def_sec", table))
        m_repeat_default_sec = ParseUtil::ParseInt(*repeat, DEFAULT_REPEAT_SEC);
    if (const auto sec = IniUtil::GetValueFromHashtable("Control", "msg_sec", table))
        m_msg_sec = ParseUtil::ParseFloat(*sec, DEFAULT_MSG_SEC);
    read_priority(*priority);
}

// ---- choosing and showing ----

int MessageControl::find_index(MsgType type) {
    const int t = static_cast<int>(type);
    if (t < 0 || t >= TYPE_COUNT) return -1;
    int found = -1;
    const int n = m_mcc ? static_cast<int>(m_mcc->m_workdata.size()) : 0;
    if (n > 0) {
        // After the record shown last; the entries start at 0, so a first search begins at 1.
        const long long s = static_cast<long long>(m_msgtype_index_list[static_cast<size_t>(t)]) + 1;
        // Makes one full turn: with 4 records and 2 shown last, s is 3 and the order is 3, 0, 1,
        // 2. The record shown last is thus tried again only after all the others.
        for (int i = 0; i < n; ++i) {
            const int p = static_cast<int>((s + i) % n);
            const MessageCheckControl::WorkData& wk = m_mcc->m_workdata[static_cast<size_t>(p)];
            // Only the prepared text counts, not bValid, so a record picked by a notification can
            // be shown even when it takes no part in the passes.
            if (wk.type == type && !wk.m_msg.empty()) {
                found = p;
                break;
            }
        }
    }
    // A failed search stores -1, which makes the next one begin at record 0.
    m_msgtype_index_list[static_cast<size_t>(t)] = found;
    return found;
}

bool MessageControl::try_setmsg() {
    int index = -1;
    // A type filter bypasses the priority list and leaves m_cur alone, so the rotation goes on
    // from its old place once the filter is lifted.
    if (m_onlyType != MsgType::none) {
        index = find_index(m_onlyType);
    } else {
        const int n = static_cast<int>(m_msg_pri_list.size());
        // An empty priority list skips the loop, which also keeps the remainder below from
        // dividing by zero.
        for (int k = 0; k < n && index < 0; ++k) {
            const int p = static_cast<int>((static_cast<long long>(m_cur) + k) % n);
            index = find_index(m_msg_pri_list[static_cast<size_t>(p)]);
            // The next search begins behind the type that had a text, so the other types get their
            // turn first. After a hit at the last of 3 places m_cur is 3, and the remainder brings
            // it back to 0.
            if (index >= 0) m_cur = p + 1;
        }
    }
    if (index < 0) return false;
    // An index of 0 or more implies that m_mcc exists, since find_index returns -1 without it.
    MessageCheckControl::WorkData& wk = m_mcc->m_workdata[static_cast<size_t>(index)];
    SetLineText(wk.m_msg);
    // Other texts stay prepared and can be shown again until a pass clears them.
    if (wk.bOnce) wk.m_msg.clear();
    return true;
}

void MessageControl::SetLineText(const std::string& s) {
    if (UIHomeControl* home = UIUtil::GetHomeControl()) home->TSet_Text_Message(s);
}

void MessageControl::SetOnlyType(MsgType type) {
    m_onlyType = type;
    // Goes round S_CHECK_LIMIT, so a change of mode does not wait for the time of the text on the
    // line to run out.
    GoNextFrame(ST(S_MESSAGE_CHECK));
}

// ---- the machine ----

void MessageControl::S_START(bool) { GoNextFrame(ST(S_INIT)); }

void MessageControl::S_INIT(bool) {
    // Other code finds this object through V only once the machine has come this far, and the line
    // stays dark until SetEnable(true).
    V = this;
    m_bEnable = false;
    GoNextFrame(ST(S_READ_INI));
}

void MessageControl::S_READ_INI(bool) {
    read_ini();
    GoNextFrame(ST(S_INIT_MCC));
}

void MessageControl::S_INIT_MCC(bool) {
    // The conditions must have been read by now, because the init run copies them into the work
    // records.
    m_mcc = std::make_unique<MessageCheckControl>(this);
    m_mcc->m_mode = MessageCheckControl::Mode::init;
    m_mcc->Run();
    GoNextFrame(ST(S_MSG_INIT));
}

void MessageControl::S_MSG_INIT(bool) {
    m_cur = 0;
    // A limit of 0 is never ahead of the clock, so the first round does not wait.
    m_limit = 0.0f;
    GoNextFrame(ST(S_CHECK_MSG_UI));
}

void MessageControl::S_CHECK_MSG_UI(bool) {
    UIHomeControl* home = UIUtil::GetHomeControl();
    // While the line is not on screen the loop idles here: no condition is checked and the
    // rotation stands still.
    GoNextFrame(home && home->IsActive_Text_Message() ? ST(S_CHECK_ENABLE) : ST(S_BACKTO_CHECK_MSG_UI));
}

void MessageControl::S_BACKTO_CHECK_MSG_UI(bool) { GoNextFrame(ST(S_CHECK_MSG_UI)); }

void MessageControl::S_CHECK_ENABLE(bool) { GoNextFrame(m_bEnable ? ST(S_CHECK_UIMODE) : ST(S_CLEAR_MSG)); }

void MessageControl::S_CLEAR_MSG(bool) {
    // Repeated in each round while the line is disabled, so a text set in the meantime is blanked
    // as well.
    SetLineText("");
    GoNextFrame(ST(S_BACKTO_CHECK_MSG_UI));
}

void MessageControl::S_CHECK_UIMODE(bool) {
    // The mode is not looked at while the line is disabled, so a change made then takes effect in
    // the first enabled round.
    if (G::play_ui_mode == m_save_ui_mode) return GoNextFrame(ST(S_CHECK_LIMIT));
    m_save_ui_mode = G::play_ui_mode;
    switch (m_save_ui_mode) {
        case PlayUIMode::Home:
            GoNextFrame(ST(S_SET_SHOP_MODE1));
            break;
        case PlayUIMode::Food:
            GoNextFrame(ST(S_SET_FOOD));
            break;
        case PlayUIMode::Touch:
            GoNextFrame(ST(S_SET_FRIENDSHIP));
            break;
        case PlayUIMode::Shop:
            GoNextFrame(ST(S_SET_SHOP_MODE));
            break;
        default:
            GoNextFrame(ST(S_CHECK_LIMIT));
            break;  // the filter of the previous mode stays
    }
}

// The value none lifts the filter, and the priority list decides again.
void MessageControl::S_SET_SHOP_MODE1(bool) { SetOnlyType(MsgType::none); }

void MessageControl::S_SET_FOOD(bool) { SetOnlyType(MsgType::feed); }

void MessageControl::S_SET_FRIENDSHIP(bool) { SetOnlyType(MsgType::friendship); }

void MessageControl::S_SET_SHOP_MODE(bool) { SetOnlyType(MsgType::shop); }

void MessageControl::S_CHECK_LIMIT(bool) {
    // A text shown at 20 s with m_msg_sec at 5 sets the limit to 25, and the next check comes once
    // the clock has reached it.
    GoNextFrame(m_limit > MessageCheckControl::RunningClock() ? ST(S_BACKTO_CHECK_MSG_UI) : ST(S_MESSAGE_CHECK));
}

void MessageControl::S_MESSAGE_CHECK(bool) {
    // Runs right before the choice, so texts of conditions that have ended can drop out first.
    Check();
    GoNextFrame(ST(S_TRY_SETMSG));
}

void MessageControl::S_TRY_SETMSG(bool) {
    // Only a text that was shown moves the limit; with nothing found the line is blanked and the
    // old limit stays.
    if (try_setmsg())
        m_limit = MessageCheckControl::RunningClock() + m_msg_sec;
    else
        SetLineText("");
    GoNextFrame(ST(S_BACKTO_CHECK_MSG_UI));
}
