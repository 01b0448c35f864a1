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
#include "tests/framework/UIWindowTestWorld.h"

namespace {

class FamilyScreens : public UIWindowTestWorld {
protected:
    void SetUp() override {
        UIWindowTestWorld::SetUp();
        PlayerPrefsUtil::ResetTable();
        PP::current = &pp;
        DateTime::SetNowOverride(kNow);
        AddTemplate("birthUI2");
        Fade::Create();
        Fade3D::Create("Fade3D", 10.0f);
        growth = Create<UIGrowthControl>("UIGrowthControl");
        farewell = Create<UIFarewellControl>("UIFarewellControl");
        Step(8);
        pp.set_name("Hamu");
        pp.set_cur_koham_form(KohamForm::baby);
        G::set_kohamu_event_status(false);
        SettingsSaves::set_TOKITOMERU_ADDDAYS(12);
    }
    void TearDown() override {
        DateTime::SetNowOverride(std::nullopt);
        PP::current = nullptr;
        PlayerPrefsUtil::ResetTable();
        UIWindowTestWorld::TearDown();
    }
    std::string Kick(UIKickAnswerScreen* screen) {
        std::string got;
        screen->m_kickcb = [&got](const std::string& name) { got = name; };
        Step(2);
        return got;
    }

    // Opens the growth screen and turns its pages (two without message lists) until it calls back.
    std::string ReadGrowthPages() {
        std::optional<std::string> got;
        growth->m_kickcb = [&got](const std::string& name) { got = name; };
        for (int i = 0; i < 200 && !got; ++i) {
            if (growth->GetStateName() == "S_WAIT_EVENT") Send(growth, UIGrowthControl::BUTTON_NEXT);
            Step();
        }
        return got.value_or("(no callback)");
    }

    static inline const DateTime kNow = DateTime(2024, 5, 2, 10, 0, 0, DateTimeKind::Utc);
    PP pp;
    UIGrowthControl* growth = nullptr;
    UIFarewellControl* farewell = nullptr;
};

}  // namespace

TEST_F(FamilyScreens, TheGrowthScreenRecordsTheChildStageAndSaves) {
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
    for (const Case& c : std::vector<Case>{{false, true}, {true, std::nullopt}}) {
        SCOPED_TRACE(c.postpone);
        G::set_kohamu_event_status(false);
        pp.set_cur_koham_adultceremony_postphone(false);
        farewell->m_postpone = c.postpone;
        EXPECT_EQ(Kick(farewell), UIKickAnswerScreen::kCloseButton);
        EXPECT_EQ(G::kohamu_event_status(), c.status);
        EXPECT_EQ(pp.cur_koham_adultceremony_postphone(), c.postpone);
        if (c.postpone) {
            EXPECT_EQ(SettingsSaves::ADULTCELEMONY_POSTONE_DATE(), kNow.AddDays(1));
        }
    }
}
