/*
 * Runs the growth screen and the adult ceremony in the shared farewell world and checks what each
 * leaves in the player's record. The growth test presses through to the callback, then compares
 * form, date, event status and save count. The ceremony test answers its questions up to the one
 * about postponing, then follows either the departure or the one-day delay.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "family/UIFarewellControl.h"
#include "family/UIGrowthControl.h"
#include "framework/Fade.h"
#include "model/G.h"
#include "model/GameTime.h"
#include "model/PP.h"
#include "model/PlayerPrefsUtil.h"
#include "model/SettingsSaves.h"
#include "tests/family/FarewellWorld.h"

namespace {

// The two page screens of the child's life: growth and the adult ceremony.
class FamilyScreens : public FarewellWorld {
protected:
    void SetUp() override {
        FarewellWorld::SetUp();
        AddTemplate("birthUI2");
        growth = Create<UIGrowthControl>("UIGrowthControl");
        Step(8);
        // Baby, false and 12 all differ from what the growth test expects afterwards, so each of
        // them has to be changed by the screen.
        pp.set_cur_koham_form(KohamForm::baby);
        G::set_kohamu_event_status(false);
        SettingsSaves::set_TOKITOMERU_ADDDAYS(12);
    }

    // Opens the growth screen and turns its pages until it calls back.
    std::string ReadGrowthPages() {
        std::optional<std::string> got;
        growth->m_kickcb = [&got](const std::string& name) { got = name; };
        for (int i = 0; i < 200 && !got; ++i) {
            // Presses next in each frame that finds the screen waiting, so the number of pages
            // doesn't matter. After 200 frames without an answer, the fallback text makes the
            // comparison fail readably.
            if (growth->GetStateName() == "S_WAIT_EVENT") Send(growth, UIGrowthControl::BUTTON_NEXT);
            Step();
        }
        return got.value_or("(no callback)");
    }

    UIGrowthControl* growth = nullptr;
};

}  // namespace

TEST_F(FamilyScreens, TheGrowthScreenRecordsTheChildStageAndSaves) {
    // Counted from before the opening, so the single save allowed covers the whole run, pages
    // included.
    const int saves0 = PlayerPrefsUtil::saveCount();
    EXPECT_EQ(ReadGrowthPages(), UIGrowthControl::BUTTON_NEXT);
    EXPECT_EQ(pp.cur_koham_form(), KohamForm::child);
    EXPECT_EQ(pp.cur_koham_childdate(), kNow);
    EXPECT_EQ(G::kohamu_event_status(), std::optional<bool>(true));
    EXPECT_EQ(SettingsSaves::TOKITOMERU_ADDDAYS(), 0);
    EXPECT_EQ(PlayerPrefsUtil::saveCount(), saves0 + 1);
}

TEST_F(FamilyScreens, TheCeremonyIsHeldOrPutOffByADay) {
    struct Case {
        bool postpone;
        std::optional<bool> status;
    };
    // Holding the ceremony sets the event status to true, while postponing leaves it without a
    // value.
    for (const Case& c : std::vector<Case>{{false, true}, {true, std::nullopt}}) {
        SCOPED_TRACE(c.postpone);
        Mother();
        Slots(1, 1);
        answers.clear();
        OpenToPages();
        ReadPages();
        // Each balloon that comes up is answered with true until a question appears; the loop also
        // ends if neither turns up.
        while (RunUntil([&] { return !Balloon().empty() || !Question().empty(); }) && Question().empty())
            AnswerBalloon(true);
        ASSERT_EQ(Question(), TP::Get(TID::ev_askpostphone));
        Answer(c.postpone);
        if (c.postpone) {
            // The callback is awaited only after the message has been closed.
            ASSERT_TRUE(ClosableMsgUp());
            CloseMsg();
            ASSERT_TRUE(RunUntil([&] { return !answers.empty(); }));
        } else {
            ASSERT_TRUE(RunUntil([&] { return Shown(UIFarewellControl::SELECT_WINDOW); }, 60));
            Step();
            Choose(Bleeding::Parent);
            ThroughDeparture();
        }
        EXPECT_EQ(answers.size(), 1u);
        EXPECT_EQ(G::kohamu_event_status(), c.status);
        EXPECT_EQ(pp.cur_koham_adultceremony_postphone(), c.postpone);
        // A postponed ceremony keeps the child form, while one that is held ends with none.
        EXPECT_EQ(pp.cur_koham_form(), c.postpone ? KohamForm::child : KohamForm::none);
        if (c.postpone) {
            EXPECT_EQ(SettingsSaves::ADULTCELEMONY_POSTONE_DATE(), kNow.AddDays(1));
        }
    }
}
