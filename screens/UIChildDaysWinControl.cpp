/*
 * Shows how long the young hamster's present form will last, or that there is none. Opening the
 * window reads the form from the player record, picks the matching texts and formats the time
 * left. That time is computed afresh from the game clock at each call of show() and does not tick
 * on while the window waits.
 */
#include "screens/UIChildDaysWinControl.h"

#include <cstdio>
#include <limits>

#include "data/TID.h"
#include "data/TP.h"
#include "model/G.h"
#include "model/GameTime.h"
#include "model/KohamForm.h"
#include "model/PP.h"
#include "model/SettingsSaves.h"
#include "util/EnumUtil.h"
#include "util/TimeSpan.h"

HAM_REGISTER_MACHINE(UIChildDaysWinControl);

namespace {

// The span plus whole days; a sum past the span's range stays at the end of the range, so a
// time stop past the largest span reads as the never-ending one.
__extension__ typedef __int128 WideTicks;  // the sum's range is beyond 64 bits

// The day count is widened before the multiplication, as the product alone may already exceed 64
// bits.
TimeSpan PlusDaysSaturated(TimeSpan span, long long days) {
    const WideTicks ticks = static_cast<WideTicks>(span.Ticks()) + static_cast<WideTicks>(days) * TimeSpan::TicksPerDay;
    if (ticks >= TimeSpan::MaxValue().Ticks()) return TimeSpan::MaxValue();
    if (ticks <= TimeSpan::MinValue().Ticks()) return TimeSpan::MinValue();
    return TimeSpan(static_cast<long long>(ticks));
}

// Zero without a player record, for forms other than baby and child, and once the time has run
// out. A baby's time runs from cur_koham_date, a child's from cur_koham_childdate plus the added
// days.
TimeSpan TimeLeft() {
    const PP* pp = G::pp();
    if (!pp) return TimeSpan();
    TimeSpan left;
    const KohamForm form = pp->cur_koham_form();
    if (form == KohamForm::baby) {
        left = pp->cur_koham_date().AddDays(UIChildDaysWinControl::BABY_DAYS) - GameTime::now();
    } else if (form == KohamForm::child) {
        const int add = SettingsSaves::TOKITOMERU_ADDDAYS();
        // The largest int marks a time stop without end, and MakeLeftStr() recognises the returned
        // MaxValue.
        if (add == std::numeric_limits<int>::max()) return TimeSpan::MaxValue();
        // As a span, never as a date: a large stored count would pass the calendar's end.
        left = PlusDaysSaturated(pp->cur_koham_childdate() - GameTime::now(),
                                 static_cast<long long>(add) + UIChildDaysWinControl::CHILD_DAYS);
    }
    return left < TimeSpan() ? TimeSpan() : left;
}

}  // namespace

std::string UIChildDaysWinControl::MakeLeftStr() {
    const TimeSpan left = TimeLeft();
    // Must come before the arithmetic, which would print the marker as a huge number of days.
    if (left == TimeSpan::MaxValue()) return TP::Get(TID::ksw_forever);
    const long long minutes = static_cast<long long>(left.TotalMinutes());
    // Seconds are dropped. 1565 minutes give 1 day, 26 % 24 = 2 hours and 5 minutes, shown as "1",
    // the day word and "02:05"; 125 minutes give just "02:05".
    const long long d = minutes / (24 * 60);
    char hm[16];
    std::snprintf(hm, sizeof hm, "%02lld:%02lld", (minutes / 60) % 24, minutes % 60);
    if (d == 0) return hm;
    return std::to_string(d) + " " + TP::Get(TID::ksw_day) + " " + hm;
}

void UIChildDaysWinControl::show(bool b) {
    engine::Node* panel = m_panel.get();
    if (!panel) return;
    panel->SetActive(b);
    UIUtil::FindAndSetText(panel, "Text_Title", TP::Get(TID::ksw_title));
    // All three lines start hidden, so the early return below leaves only the no-child message
    // visible.
    for (const char* n : {"Text_Time", "Text_Child", "Text_TimeLeft"}) UIWindowParts::ShowNode(panel, n, false);
    const KohamForm form = G::pp() ? G::pp()->cur_koham_form() : KohamForm::none;
    if (form == KohamForm::none) {
        UIUtil::FindAndSetText(panel, "Text_Child", TP::Get(TID::ksw_nochild));
        UIWindowParts::ShowNode(panel, "Text_Child", true);
        return;
    }
    UIUtil::FindAndSetText(panel, "Text_Time", TP::Get(TID::ksw_left));
    // Matches any form whose name contains "baby"; every other form here gets the child text.
    const bool baby = EnumUtil::ToString(form).find("baby") != std::string::npos;
    UIUtil::FindAndSetText(panel, "Text_Child", TP::Get(baby ? TID::ksw_baby : TID::ksw_child));
    UIUtil::FindAndSetText(panel, "Text_TimeLeft", MakeLeftStr());
    for (const char* n : {"Text_Time", "Text_Child", "Text_TimeLeft"}) UIWindowParts::ShowNode(panel, n, true);
}

void UIChildDaysWinControl::S_SHOW(bool) {
    show(true);
    GoNextFrame(WINDOW_ST(S_WAIT_EVENT));
}
