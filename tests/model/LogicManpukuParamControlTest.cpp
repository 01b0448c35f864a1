/*
 * Runs LogicManpukuParamControl frame by frame on a fixed clock and a player record, checking when
 * it lets hunger and thirst fall and how it serves requests. A request is posted by writing m_req
 * and m_reqcb between frames; the machine picks it up during a later Step and runs the callback.
 * The regular decay needs m_calc_enable and 20 seconds since CALCMANPUKUTS, while requests are
 * served with the switch on or off. The last two tests cover init, for the first hamster and for a
 * second type.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/Node.h"
#include "model/G.h"
#include "model/GameTime.h"
#include "model/LogicManpukuParamControl.h"
#include "model/Mission.h"
#include "model/PP.h"
#include "model/PPList.h"
#include "model/PlayerPrefsUtil.h"
#include "model/SP.h"
#include "model/SettingsSaves.h"
#include "tests/support/TestWorld.h"

namespace {

using Mode = LogicManpukuParamControl::Mode;

DateTime Utc(int h, int mi = 0, int s = 0) { return DateTime(2021, 3, 4, h, mi, s, DateTimeKind::Utc); }

}  // namespace

class LogicManpukuParamControlTest : public TestWorld {
protected:
    void SetUp() override {
        TestWorld::SetUp();
        PlayerPrefsUtil::ResetTable();
        PP::current = &m_pp;
        DateTime::SetNowOverride(m_t0);
        m_lmp = engine::Node::Create("Logic")->AddComponent<LogicManpukuParamControl>();
        Step(2);  // S_START, then S_INIT
    }
    // Clears what lives outside the fixture: the clock, the pointer to m_pp, the pplist that one
    // test fills, and the key store. Left set, they would reach the next test.
    void TearDown() override {
        DateTime::SetNowOverride(std::nullopt);
        PP::current = nullptr;
        G::pplist.reset();
        PlayerPrefsUtil::ResetTable();
        TestWorld::TearDown();
    }

    // A half-full dish and bottle, fresh, last brought up to date at the given time.
    void Feed(const DateTime& lastCalc) {
        m_pp.set_hunger(5.0f);
        m_pp.set_thirsty(5.0f);
        m_pp.set_food(GAD::ITID::item_pellet);
        m_pp.set_foodts(m_t0);
        m_pp.set_water(GAD::ITID::item_normal_water);
        m_pp.set_waterts(m_t0);
        SettingsSaves::set_CALCMANPUKUTS(lastCalc);
    }
    // Asks and runs frames until the callback came; the number of frames it took (0: never).
    int Ask(Mode m, int maxFrames = 10) {
        bool done = false;
        m_lmp->m_req = m;
        m_lmp->m_reqcb = [&done] { done = true; };
        for (int i = 1; i <= maxFrames; ++i) {
            Step();
            if (done) return i;
        }
        return 0;
    }
    std::string StateName() const { return m_lmp->m_curfunc.name; }

    const DateTime m_t0 = Utc(12);
    PP m_pp;
    LogicManpukuParamControl* m_lmp = nullptr;
};

TEST_F(LogicManpukuParamControlTest, PublishesItselfOnItsSecondFrameAndClearsTheSingletonWhenDestroyed) {
    EXPECT_EQ(LogicManpukuParamControl::V, m_lmp);
    EXPECT_EQ(StateName(), "S_INIT");
    EXPECT_FALSE(m_lmp->m_calc_enable);
    // Idle and disabled: it cycles between the request check and the enable check.
    Step();
    EXPECT_EQ(StateName(), "S_CHECKREQ");
    Step();
    EXPECT_EQ(StateName(), "S_CHECKENABLE");
    Step();
    EXPECT_EQ(StateName(), "S_CHECKREQ");
    EXPECT_FALSE(m_lmp->IsEnd());

    engine::Component::Destroy(m_lmp);
    Step();
    EXPECT_EQ(LogicManpukuParamControl::V, nullptr);
}

// Both gauges and the stamp stay untouched at 19 seconds and change at exactly 20. An enabled
// round takes three frames, so the final Step(3) passes the time check once.
TEST_F(LogicManpukuParamControlTest, TheDecayWaitsTwentySecondsSinceTheLast) {
    Feed(m_t0);
    m_lmp->m_calc_enable = true;

    DateTime::SetNowOverride(m_t0.AddSeconds(19));
    Step(6);  // two idle rounds, each reaching S_ELAPSED
    EXPECT_EQ(m_pp.hunger(), 5.0f);
    EXPECT_EQ(m_pp.thirsty(), 5.0f);
    EXPECT_EQ(SettingsSaves::CALCMANPUKUTS(), m_t0);

    const DateTime at20 = m_t0.AddSeconds(20);
    DateTime::SetNowOverride(at20);
    Step(3);
    EXPECT_LT(m_pp.hunger(), 5.0f);
    EXPECT_LT(m_pp.thirsty(), 5.0f);
    EXPECT_EQ(SettingsSaves::CALCMANPUKUTS(), at20);
}

TEST_F(LogicManpukuParamControlTest, NothingDecaysWhileDisabled) {
    Feed(m_t0);
    DateTime::SetNowOverride(m_t0.AddMinutes(10));
    Step(9);
    EXPECT_EQ(m_pp.hunger(), 5.0f);
    EXPECT_EQ(SettingsSaves::CALCMANPUKUTS(), m_t0);
}

// The forced decay has to write CALCMANPUKUTS. Without that, its five seconds would be taken off
// again in the next span, and the gate would open 20 seconds after m_t0 instead of 25.
TEST_F(LogicManpukuParamControlTest, ForcecalcActsAtOnceAndRestartsTheTwentySecondGate) {
    Feed(m_t0);
    m_lmp->m_calc_enable = true;
    const DateTime at5 = m_t0.AddSeconds(5);
    DateTime::SetNowOverride(at5);
    EXPECT_GT(Ask(Mode::forcecalc), 0);
    const float afterForce = m_pp.hunger();
    EXPECT_LT(afterForce, 5.0f);
    EXPECT_EQ(SettingsSaves::CALCMANPUKUTS(), at5);

    // 20 seconds after the first decay but only 19 after the forced one: nothing.
    DateTime::SetNowOverride(at5.AddSeconds(19));
    Step(6);
    EXPECT_EQ(m_pp.hunger(), afterForce);
    DateTime::SetNowOverride(at5.AddSeconds(20));
    Step(3);
    EXPECT_LT(m_pp.hunger(), afterForce);
}

TEST_F(LogicManpukuParamControlTest, RequestsAreServedWhileDisabledAndKeepTheSwitchUnlessTheyAreAboutIt) {
    struct Case {
        Mode mode;
        bool before;
        bool after;
    };
    // Mode::none with a callback and the out-of-range value 9 are still answered, so a caller does
    // not wait forever. forcecalc runs with the switch off and leaves it off.
    const std::vector<Case> cases = {
        {Mode::enable, false, true},   {Mode::disable, true, false},         {Mode::none, false, false},
        {Mode::none, true, true},      {Mode::forcecalc, false, false},      {static_cast<Mode>(9), true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        SCOPED_TRACE(c.before);
        Feed(m_t0);
        m_lmp->m_calc_enable = c.before;
        EXPECT_GT(Ask(c.mode), 0);
        EXPECT_EQ(m_lmp->m_calc_enable, c.after);
        EXPECT_EQ(m_lmp->m_req, Mode::none);
        EXPECT_FALSE(m_lmp->m_reqcb);
        Step(3);
    }
}

TEST_F(LogicManpukuParamControlTest, ARequestIsAnsweredOnceAndACallbackMayAskAgain) {
    int first = 0;
    int second = 0;
    m_lmp->m_req = Mode::enable;
    // The callback writes a new request into the same two fields it came from, so the machine has
    // to clear them before it calls. Clearing afterwards would wipe the disable request: second
    // would stay 0 and the switch would stay on.
    m_lmp->m_reqcb = [&] {
        ++first;
        m_lmp->m_req = Mode::disable;
        m_lmp->m_reqcb = [&] { ++second; };
    };
    Step(12);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 1);
    EXPECT_FALSE(m_lmp->m_calc_enable);
}

TEST_F(LogicManpukuParamControlTest, InitSetsUpTheFirstHamster) {
    m_pp.set_coin(120);
    m_pp.set_numof_pellet(2);
    m_pp.set_closeness(900);
    m_pp.set_toiletnum(4);
    m_pp.set_cur_koham_form(KohamForm::child);
    m_pp.set_cur_koham_name("Pip");
    SettingsSaves::set_TIPS_ENABLE(false);
    SettingsSaves::set_TOILETSINPOS(std::vector<int>{1, 2});
    SettingsSaves::set_TOKITOMERU_ADDDAYS(7);
    SettingsSaves::set_LATEST_GAMESTART_W_PRESENT(Utc(1));
    G::mission().Register(GAD::ITID::item_mission_fureai);
    ASSERT_GT(G::mission().Size(), 0);
    G::set_tutoadv_cafe_status(true);
    SettingsSaves::set_SUBCAGE_ITEMMAX(2);
    G::sp().IncreaseCages(2);
    // Switched on so that the false expected below has to come from init.
    m_lmp->m_calc_enable = true;

    EXPECT_GT(Ask(Mode::init), 0);

    EXPECT_EQ(m_pp.hunger(), 5.0f);
    EXPECT_EQ(m_pp.thirsty(), 5.0f);
    EXPECT_EQ(m_pp.food(), GAD::ITID::item_pellet);
    // The stamps fit the half-full gauges: a pellet lasts 6 h for 10 points, so 3 h ago leaves 5,
    // and the water lasts 12 h, so 6 h ago leaves 5.
    EXPECT_EQ(m_pp.foodts(), m_t0.AddHours(-3));
    EXPECT_EQ(m_pp.water(), GAD::ITID::item_normal_water);
    EXPECT_EQ(m_pp.waterts(), m_t0.AddHours(-6));
    EXPECT_EQ(SettingsSaves::CALCMANPUKUTS(), m_t0);
    EXPECT_EQ(SettingsSaves::LATEST_GAMESTART_W_PRESENT(), DateTime::MinValue());
    EXPECT_EQ(G::mission().Size(), 0);
    EXPECT_TRUE(SettingsSaves::TIPS_ENABLE());
    // The record started with 120 coins and 2 pellets and ends at 500 and 3; the next test keeps
    // 3000 and 9.
    EXPECT_EQ(m_pp.coin(), 500);
    EXPECT_EQ(m_pp.numof_pellet(), 3);
    EXPECT_FALSE(m_lmp->m_calc_enable);
    EXPECT_EQ(m_pp.closeness(), 0);
    EXPECT_EQ(SettingsSaves::CLOSENESS_BEST(), 0);
    EXPECT_EQ(m_pp.date(), m_t0);
    EXPECT_EQ(m_pp.friendshipts(), m_t0.AddHours(-24));
    EXPECT_EQ(m_pp.toiletnum(), 0);
    EXPECT_EQ(m_pp.enddays(), -1);
    EXPECT_EQ(SettingsSaves::TOILETSINPOS(), std::nullopt);
    EXPECT_EQ(SettingsSaves::LATESTTIMESTAMP(), m_t0);  // stamped again after being cleared
    EXPECT_EQ(m_pp.cur_koham_form(), KohamForm::none);
    EXPECT_EQ(m_pp.cur_koham_name(), "");
    EXPECT_EQ(m_pp.cur_koham_date(), m_t0);
    // The status goes back to unset, which is not the same as false.
    EXPECT_EQ(G::tutoadv_cafe_status(), std::nullopt);
    // Init keeps the two cages added above, with none in use.
    EXPECT_EQ(G::sp().Size(), 2);
    EXPECT_EQ(G::sp().usingSize(), 0);
    EXPECT_EQ(SettingsSaves::TOKITOMERU_ADDDAYS(), 0);
    EXPECT_EQ(SettingsSaves::LATEST_NEW_ARRIVAL_EVENT_GROUP(), GAD::RGroup::group_03);
}

// An entry already in PLAY makes this the second type, so init has to split the state: closeness
// and toiletnum start again at 0, while the gauge, dish, coins, pellets, missions and game start
// stamp are kept. The 8.5 and ITID::none differ from init's 5.0 and item_pellet, so an unwanted
// reset would show.
TEST_F(LogicManpukuParamControlTest, InitForASecondTypeKeepsThePlayersFeedingStateAndMissions) {
    auto golden = std::make_shared<PPList::Item>();
    golden->playMode = PlayMode::PLAY;
    G::pplist.emplace(std::vector<std::shared_ptr<PPList::Item>>{golden, nullptr});
    m_pp.set_hunger(8.5f);
    m_pp.set_food(GAD::ITID::none);
    m_pp.set_coin(3000);
    m_pp.set_numof_pellet(9);
    m_pp.set_closeness(700);
    m_pp.set_toiletnum(3);
    SettingsSaves::set_LATEST_GAMESTART_W_PRESENT(Utc(1));
    G::mission().Register(GAD::ITID::item_mission_fureai);
    const int missions = G::mission().Size();

    // Called directly, so no request, callback or frame is involved.
    m_lmp->set_param_init();

    EXPECT_EQ(m_pp.hunger(), 8.5f);
    EXPECT_EQ(m_pp.food(), GAD::ITID::none);
    EXPECT_EQ(G::mission().Size(), missions);
    EXPECT_EQ(SettingsSaves::LATEST_GAMESTART_W_PRESENT(), Utc(1));
    EXPECT_EQ(m_pp.coin(), 3000);
    EXPECT_EQ(m_pp.numof_pellet(), 9);
    EXPECT_EQ(m_pp.closeness(), 0);
    EXPECT_EQ(m_pp.toiletnum(), 0);
}
