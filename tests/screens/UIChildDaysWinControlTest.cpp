// The window of the child's days and its time-left text.
#include <functional>
#include <string>
#include <vector>

#include "data/TP.h"
#include "model/GameTime.h"
#include "model/KohamForm.h"
#include "model/PP.h"
#include "model/SettingsSaves.h"
#include "screens/UIChildDaysWinControl.h"
#include "tests/framework/UIWindowTestWorld.h"
#include "tests/support/PreparedSave.h"

namespace {

// Each case sets a form, a birth date and a number of added days in the save, then reads the time
// left through MakeLeftStr or from the window. pp() dereferences G::pp(), so it may be used only
// once SetUp has prepared the save.
class ChildDays : public UIWindowTestWorld {
protected:
    void SetUp() override {
        UIWindowTestWorld::SetUp();
        PreparedSaveInEnglish();
        win = CreateWindow<UIChildDaysWinControl>();
    }
    static PP& pp() { return *G::pp(); }
    // Looks at the node's own flag alone, not at its parents'. A name that isn't found under the
    // panel counts as not shown.
    bool Shown(const std::string& name) const {
        engine::Node* n = HierarchyUtility::FindGameObject(win->m_panel.get(), name);
        return n && n->activeSelf();
    }
    UIChildDaysWinControl* win = nullptr;
};

// The clock runs while a case is set up: each birth lies half a minute later than the whole
// minutes named, so the minute shown is that of the case.
DateTime Ago(int days, int hours, int minutes) {
    // At 12:00:00 on the 10th, Ago(2, 3, 4) gives 08:56:30 on the 8th. A stage of three days from
    // there ends at 08:56:30 on the 11th, so 20:56:30 is left, and the text stays at 20:56 for the
    // next half minute.
    return GameTime::now().AddDays(-days).AddHours(-hours).AddMinutes(-minutes).AddSeconds(30);
}

}  // namespace

TEST_F(ChildDays, TheTimeLeftByFormAndStoppedDays) {
    const std::string day = TP::Get(TID::ksw_day);
    struct Case {
        const char* what;
        KohamForm form;
        std::function<void()> set;
        std::string text;
    };
    // The expected texts follow from three days for a baby and seven plus the added days for a
    // child: 7 + 7 - 1 = 13, 7 + 3000000 - 1 = 3000006, and 7 - 10 - 1 is below zero and shows
    // 00:00. The births sit inside lambdas so that Ago reads the clock when its case runs, not
    // when the table is built.
    const std::vector<Case> cases = {
        {"baby born 2 d 3 h 4 min ago", KohamForm::baby, [] { pp().set_cur_koham_date(Ago(2, 3, 4)); }, "20:56"},
        {"child since 1 d with 7 days added", KohamForm::child,
         [] { pp().set_cur_koham_childdate(Ago(1, 0, 0)); SettingsSaves::set_TOKITOMERU_ADDDAYS(7); }, "13 " + day + " 00:00"},
        {"child whose stage is over", KohamForm::child, [] { pp().set_cur_koham_childdate(Ago(30, 0, 0)); }, "00:00"},
        {"child stopped for good", KohamForm::child, [] { SettingsSaves::set_TOKITOMERU_ADDDAYS(2147483647); },
         TP::Get(TID::ksw_forever)},
        {"baby ignores the stopped days", KohamForm::baby,
         [] { pp().set_cur_koham_date(Ago(0, 0, 1)); SettingsSaves::set_TOKITOMERU_ADDDAYS(2147483647); }, "2 " + day + " 23:59"},
        {"doping baby", KohamForm::doping_baby, [] { pp().set_cur_koham_date(GameTime::now()); }, "00:00"},
        {"doping child", KohamForm::doping_child, [] { pp().set_cur_koham_childdate(GameTime::now()); }, "00:00"},
        {"no child", KohamForm::none, [] {}, "00:00"},
        // Time-stop days past the calendar's end count as a span, saturating at its largest.
        {"child stopped one day short of for good", KohamForm::child,
         [] { pp().set_cur_koham_childdate(Ago(1, 0, 0)); SettingsSaves::set_TOKITOMERU_ADDDAYS(2147483646); },
         TP::Get(TID::ksw_forever)},
        {"child stopped 3,000,000 days", KohamForm::child,
         [] { pp().set_cur_koham_childdate(Ago(1, 0, 0)); SettingsSaves::set_TOKITOMERU_ADDDAYS(3000000); },
         "3000006 " + day + " 00:00"},
        {"child with days taken away", KohamForm::child,
         [] { pp().set_cur_koham_childdate(Ago(1, 0, 0)); SettingsSaves::set_TOKITOMERU_ADDDAYS(-10); }, "00:00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Only the added days and the form are set afresh for each case; birth dates carry over
        // from the case before. The reset must come before c.set(), which may write its own number
        // of days.
        SettingsSaves::set_TOKITOMERU_ADDDAYS(0);
        pp().set_cur_koham_form(c.form);
        c.set();
        std::string text;
        // If the call throws, the text stays empty, so the comparison below fails too and the loop
        // goes on to the next case.
        EXPECT_NO_THROW(text = UIChildDaysWinControl::MakeLeftStr());
        EXPECT_EQ(text, c.text);
    }
}

TEST_F(ChildDays, TheWindowShowsTheStageWordAndTheTimeOrTheNoChildText) {
    struct Case {
        KohamForm form;
        TID word;
        bool timeShown;
    };
    for (const Case& c : {Case{KohamForm::none, TID::ksw_nochild, false}, Case{KohamForm::baby, TID::ksw_baby, true},
                          Case{KohamForm::doping_baby, TID::ksw_baby, true}, Case{KohamForm::child, TID::ksw_child, true},
                          Case{KohamForm::doping_child, TID::ksw_child, true}}) {
        SCOPED_TRACE(static_cast<int>(c.form));
        pp().set_cur_koham_form(c.form);
        // With a birth at this moment slightly less than three days are left a few frames later.
        // The baby's text therefore keeps its minute for nearly a minute, and the window and the
        // later call to MakeLeftStr agree.
        pp().set_cur_koham_date(GameTime::now());
        std::string closedWith;
        // Setting the callback is what opens the window. It holds a reference to a string of this
        // loop pass, so the check at the end that the window has dropped it also shows that
        // nothing outlives the pass.
        win->m_kickcb = [&](const std::string& b) { closedWith = b; };
        Step(2);
        EXPECT_TRUE(win->m_panel->activeSelf());
        EXPECT_EQ(TextOf(win->m_panel.get(), "Text_Title"), TP::Get(TID::ksw_title));
        EXPECT_EQ(TextOf(win->m_panel.get(), "Text_Child"), TP::Get(c.word));
        EXPECT_TRUE(Shown("Text_Child"));
        EXPECT_EQ(Shown("Text_Time"), c.timeShown);
        EXPECT_EQ(Shown("Text_TimeLeft"), c.timeShown);
        if (c.timeShown) {
            EXPECT_EQ(TextOf(win->m_panel.get(), "Text_TimeLeft"), UIChildDaysWinControl::MakeLeftStr());
        }
        Press(win->m_panel.get(), "Button_WindowClose");
        Step(2);
        EXPECT_EQ(closedWith, "Button_WindowClose");
        EXPECT_FALSE(win->m_panel->activeSelf());
        EXPECT_FALSE(win->m_kickcb);
    }
}
