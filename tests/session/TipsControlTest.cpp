// Tips: which family a start of play and each screen get, how often a family may come, and the
// requests that are answered without a window.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/FriendList.h"
#include "model/GameTime.h"
#include "model/PPList.h"
#include "model/SP.h"
#include "model/SettingsSaves.h"
#include "session/TipsControl.h"
#include "tests/session/NoticeWorld.h"

namespace {

using MODE = TipsControl::MODE;

// Every family with its letters, as the message lists name them.
struct FamilyLetters {
    // The family's part of the message key, which is also the value the test cases compare with.
    const char* family;
    // One character for each text of the family; FamilyOf walks the string up to its closing zero.
    const char* letters;
};
// A family and a letter make one key: "t_nofood" with "ab" stands for tips_t_nofood_a and
// tips_t_nofood_b. A family or letter left out here makes FamilyOf answer "(unknown)" for its
// text.
const std::vector<FamilyLetters> kFamilies = {
    {"t_nofood", "ab"},     {"t_nowater", "ab"},    {"t_cleantoilet", "ab"}, {"t_otheranimal", "abc"},
    {"t_shick", "ab"},      {"t_lvlup11", "ab"},    {"t_advtuto", "a"},      {"t_nofriend", "ab"},
    {"t_child4", "ab"},     {"t_child0", "ab"},     {"t_childbaby", "abcd"}, {"t_childtime", "abcde"},
    {"t_etc", "abcdefghi"}, {"f_friend3", "ab"},    {"f_friend_sc", "a"},    {"c_friend3", "ab"},
    {"o_msg", "a"},         {"c_hint", "ab"},       {"fd_medicine", "ab"},   {"fd_food", "ab"},
    {"fd_water", "ab"},     {"fd_hint", "abcd"},    {"tc_hint", "a"},        {"sp_hint", "ab"},
    {"a_hint", "ab"},       {"sc_vacancy", "a"},    {"sc_hint", "ab"},
};

// OtherAway gives the other hamster this name and FamilyOf puts it into the expected texts, so
// both must use the same constant.
constexpr const char* kOtherName = "Djuna";

// The search goes on behind the inserted text, so a replacement that contains the searched text is
// not replaced again: "a" to "aa" turns "aba" into "aabaa" and ends. An empty search text would
// never end.
void ReplaceAll(std::string& s, const std::string& from, const std::string& to) {
    for (size_t at = s.find(from); at != std::string::npos; at = s.find(from, at + to.size())) s.replace(at, from.size(), to);
}

// The family whose text was shown, "(none)" for no tip and "(unknown)" for a text of none.
std::string FamilyOf(const std::optional<std::string>& shown) {
    // Works backwards from the text: it builds every text of every family, puts in the other
    // hamster's name and compares whole strings. A tip that names the other hamster is therefore
    // recognised only while that hamster is called kOtherName.
    if (!shown) return "(none)";
    for (const FamilyLetters& f : kFamilies) {
        for (const char* l = f.letters; *l; ++l) {
            // The placeholders are passed as their own values, so they survive the lookup and
            // __P1__ can be filled in afterwards.
            std::string text = TP::Get(std::string("tips_") + f.family + "_" + *l, {"__P0__", "__P1__"});
            ReplaceAll(text, "__P1__", kOtherName);
            if (text == *shown) return f.family;
        }
    }
    return "(unknown)";
}

// Holds one TipsControl in a state where no special condition applies, with helpers that change
// one condition at a time. Ask plays the part of a screen: it reserves a mode, requests a tip and
// records what happens.
class Tips : public NoticeWorld {
protected:
    struct Answer {
        int callbacks = 0;
        int frames = 0;          // frames until the callback
        int windows = 0;         // message windows opened
        // Stays empty when no window opened, which FamilyOf reports as "(none)"; with several
        // windows it would hold the last text.
        std::optional<std::string> shown;
        // The mode as the callback finds it, which shows whether the reservation was already
        // dropped before the caller was told.
        MODE modeAtCallback = MODE::none;
    };

    void SetUp() override {
        NoticeWorld::SetUp();
        tips = engine::Node::Create("Tips", root)->AddComponent<TipsControl>();
        Step(2);
        ASSERT_EQ(TipsControl::V, tips);
        // Past every branch of the start of play: the cafe tutorial done, one friend, no child.
        G::set_tutoadv_cafe_status(true);
        G::friend_list = std::vector<FriendList::Item>(1);
        G::pp()->set_animal_type(AnimalType::HAMSTER);
        // Two empty places, because a single empty one brings the vacancy tip instead of the
        // ordinary hint.
        G::sp().m_itemlist = std::vector<SP::Item>(2);
    }

    // Reserves the group, asks, and closes a window that opens; stops at the callback.
    Answer Ask(MODE mode, int maxFrames = 60) {
        // Shared with the callback: if the frames run out first, the control still holds the
        // callback after this method returns, and a late call must not write to a dead local.
        auto a = std::make_shared<Answer>();
        // The mode goes in before the callback, since setting m_reqcb is the request and the mode
        // must be there when it is taken up.
        tips->m_mode = mode;
        tips->m_reqcb = [a, this] {
            ++a->callbacks;
            a->modeAtCallback = tips->m_mode;
        };
        // Runs until the callback or the frame limit. A window is closed in the frame it is seen,
        // because the callback does not come while it is open.
        for (int i = 0; i < maxFrames && a->callbacks == 0; ++i) {
            Step();
            ++a->frames;
            if (auto m = OpenMessage()) {
                ++a->windows;
                a->shown = m;
                CloseMessage();
            }
        }
        Step(3);  // no second callback follows
        return *a;
    }
    std::string FamilyFor(MODE mode) { return FamilyOf(Ask(mode).shown); }

    // The djungarian's record in play, away for the hours given.
    void OtherAway(double hours, PlayMode mode = PlayMode::PLAY) {
        // The record goes in second place behind a default one. Its last time stamp lies the given
        // hours before the game's clock, so 25 hours brings the missing tip and 23 hours does not.
        auto other = std::make_shared<PPList::Item>();
        other->animalType = AnimalType::JUNGARIAN;
        other->playMode = mode;
        other->name = kOtherName;
        other->LATESTTIMESTAMP = GameTime::now().AddHours(-hours);
        G::pplist = std::vector<std::shared_ptr<PPList::Item>>{std::make_shared<PPList::Item>(), other};
    }
    // Zero gives an empty list, which is not the same as no list at all; the tests cover both.
    static void Friends(int n) { G::friend_list = std::vector<FriendList::Item>(static_cast<size_t>(n)); }
    // A closeness whose heart icon is not good.
    static void Unwell() { G::pp()->set_closeness(-3000); }

    TipsControl* tips = nullptr;
};

}  // namespace

TEST_F(Tips, TheStartOfPlayTakesTheFirstConditionThatHolds) {
    struct Case {
        const char* name;
        std::function<void()> set;
        const char* family;
    };
    // Makes every condition that ranks below hunger hold at once, so a tip about hunger or thirst
    // can only come from its place in the order.
    const auto everythingAfterHunger = [this] {
        G::pp()->set_thirsty(0.0f);
        G::pp()->set_toiletnum(3);
        OtherAway(48);
        Unwell();
        G::set_tutoadv_cafe_status(std::nullopt);
        Friends(0);
        G::pp()->set_num_of_adult_ceremony(4);
    };
    // Many rows also set conditions that rank lower than the one they expect. "Four ceremonies"
    // adds a baby and must still give t_child4, so the rows check the order as well as the
    // conditions.
    const std::vector<Case> cases = {
        {"hunger 0 before everything else", [&] { everythingAfterHunger(); G::pp()->set_hunger(0.0f); }, "t_nofood"},
        {"thirst 0", [&] { everythingAfterHunger(); }, "t_nowater"},
        {"droppings", [&] { G::pp()->set_toiletnum(1); OtherAway(48); Unwell(); }, "t_cleantoilet"},
        {"the other type away 25 h", [&] { OtherAway(25); Unwell(); Friends(0); }, "t_otheranimal"},
        {"the other type away 23 h", [&] { OtherAway(23); Unwell(); }, "t_shick"},
        {"the other type in its tutorial", [&] { OtherAway(48, PlayMode::TUTORIAL); Unwell(); }, "t_shick"},
        {"heart icon not good", [&] { Unwell(); G::set_tutoadv_cafe_status(std::nullopt); }, "t_shick"},
        {"cafe tutorial not begun", [&] { G::set_tutoadv_cafe_status(std::nullopt); Friends(0); }, "t_lvlup11"},
        {"cafe tutorial under way", [&] { G::set_tutoadv_cafe_status(false); Friends(0); }, "t_advtuto"},
        {"no friend", [&] { Friends(0); G::pp()->set_num_of_adult_ceremony(4); }, "t_nofriend"},
        {"no friend list", [&] { G::friend_list.reset(); }, "t_nofriend"},
        {"four ceremonies", [&] { G::pp()->set_num_of_adult_ceremony(4); G::pp()->set_cur_koham_form(KohamForm::baby); }, "t_child4"},
        {"three ceremonies, no child", [&] { G::pp()->set_num_of_adult_ceremony(3); }, "t_child0"},
        {"a baby", [&] { G::pp()->set_cur_koham_form(KohamForm::baby); }, "t_childbaby"},
        {"a child", [&] { G::pp()->set_cur_koham_form(KohamForm::child); }, "t_childtime"},
        {"an adult", [&] { G::pp()->set_cur_koham_form(KohamForm::adult); }, "t_etc"},
        {"a doping baby", [&] { G::pp()->set_cur_koham_form(KohamForm::doping_baby); }, "t_etc"},
        {"a doping child", [&] { G::pp()->set_cur_koham_form(KohamForm::doping_child); }, "t_etc"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PP* pp = G::pp();
        // Each round first goes back to a fed, watered, clean and well hamster with one friend and
        // no child, since the row before has left its changes in the globals. Only then does the
        // row apply its own.
        pp->set_hunger(1000.0f);
        pp->set_thirsty(1000.0f);
        pp->set_toiletnum(0);
        pp->set_closeness(0);
        pp->set_num_of_adult_ceremony(0);
        pp->set_cur_koham_form(KohamForm::none);
        G::pplist.reset();
        G::set_tutoadv_cafe_status(true);
        Friends(1);
        c.set();
        const Answer a = Ask(MODE::starting);
        EXPECT_EQ(FamilyOf(a.shown), c.family);
        EXPECT_EQ(a.callbacks, 1);
        EXPECT_EQ(a.windows, 1);
    }
}

TEST_F(Tips, TheOtherHamsterIsMissedAtEveryStartWithItsNameAsTyped) {
    // The second name looks like placeholders itself. It must appear exactly as typed, so the name
    // may not be run through another round of replacing.
    for (const char* name : {"Djuna", "__NAME__ & __P0__"}) {
        SCOPED_TRACE(name);
        OtherAway(30);
        (*G::pplist)[1]->name = name;
        // Repeated starts show that this family is not used up as the screen hints are, and give
        // its several texts a chance to come.
        for (int start = 0; start < 7; ++start) {
            const Answer a = Ask(MODE::starting);
            ASSERT_TRUE(a.shown.has_value());
            EXPECT_NE(a.shown->find(name), std::string::npos) << *a.shown;
            // Neither name contains __P1__, so finding it would mean that the placeholder was left
            // unfilled.
            EXPECT_EQ(a.shown->find("__P1__"), std::string::npos) << *a.shown;
        }
    }
}

TEST_F(Tips, EachScreenGetsItsFamily) {
    struct Case {
        const char* name;
        MODE mode;
        std::function<void()> set;
        const char* family;
    };
    // The food rows fix an order: unwell beats hunger, and hunger beats thirst. The friend rows
    // fix a limit: three friends or no list still bring the tip, four do not. The cafe tip also
    // needs its tutorial to be done.
    const std::vector<Case> cases = {
        {"food, unwell and hungry", MODE::food, [] { Unwell(); G::pp()->set_hunger(0.0f); }, "fd_medicine"},
        {"food, hungry and thirsty", MODE::food, [] { G::pp()->set_hunger(0.0f); G::pp()->set_thirsty(0.0f); }, "fd_food"},
        {"food, thirsty", MODE::food, [] { G::pp()->set_thirsty(0.0f); }, "fd_water"},
        {"food, all well", MODE::food, [] {}, "fd_hint"},
        {"friend, three friends", MODE::friend_, [] { Friends(3); }, "f_friend3"},
        {"friend, no list", MODE::friend_, [] { G::friend_list.reset(); }, "f_friend3"},
        {"friend, four friends", MODE::friend_, [] { Friends(4); }, "(none)"},
        {"cafe, done, three friends", MODE::cafe, [] { Friends(3); }, "c_friend3"},
        {"cafe, done, four friends", MODE::cafe, [] { Friends(4); }, "(none)"},
        {"cafe, under way", MODE::cafe, [] { G::set_tutoadv_cafe_status(false); Friends(0); }, "(none)"},
        {"cafe, not begun", MODE::cafe, [] { G::set_tutoadv_cafe_status(std::nullopt); Friends(0); }, "(none)"},
        {"sub-cage, one empty place", MODE::subcage, [] { G::sp().m_itemlist = std::vector<SP::Item>(1); }, "sc_vacancy"},
        {"sub-cage, one place in use", MODE::subcage,
         [] {
             G::sp().m_itemlist = std::vector<SP::Item>(1);
             // The same single place now in use, so the vacancy tip must give way to the hint.
             G::sp().m_itemlist[0].inuse = true;
         },
         "sc_hint"},
        {"sub-cage, two empty places", MODE::subcage, [] {}, "sc_hint"},
        {"option", MODE::option, [] {}, "o_msg"},
        {"capture", MODE::capture, [] {}, "c_hint"},
        {"touch", MODE::touch, [] {}, "tc_hint"},
        {"shop", MODE::shop, [] {}, "sp_hint"},
        {"album", MODE::album, [] {}, "a_hint"},
        {"friend's code", MODE::friend_showcode, [] {}, "f_friend_sc"},
    };
    // The shared state is put back before each row's own change, as the rows write to globals that
    // outlive them.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PP* pp = G::pp();
        pp->set_hunger(1000.0f);
        pp->set_thirsty(1000.0f);
        pp->set_closeness(0);
        G::set_tutoadv_cafe_status(true);
        Friends(1);
        G::sp().m_itemlist = std::vector<SP::Item>(2);
        tips->m_suptbl.clear();  // a fresh period of play for each case
        c.set();
        const Answer a = Ask(c.mode);
        EXPECT_EQ(FamilyOf(a.shown), c.family);
        EXPECT_EQ(a.callbacks, 1);
        // The reservation is already gone when the caller hears back, so the caller can reserve
        // again from within its callback without having it wiped by this request.
        EXPECT_EQ(a.modeAtCallback, MODE::none);
    }
}

TEST_F(Tips, FamiliesComeAtMostTheirLimitPerPeriodOfPlay) {
    struct Case {
        MODE mode;
        const char* family;
        int limit;
    };
    // The limits are the expected number of windows for each family in one period.
    for (const Case& c : {Case{MODE::food, "fd_hint", 5}, Case{MODE::capture, "c_hint", 1},
                          Case{MODE::friend_showcode, "f_friend_sc", 3}}) {
        SCOPED_TRACE(c.family);
        // The second round shows that a new start gives the full allowance back.
        for (int period = 0; period < 2; ++period) {
            // With the fixture's state, no child and no ceremonies, a start gives t_child0. The
            // request matters more for its effect: it begins the period in which the visits below
            // are counted.
            EXPECT_EQ(FamilyFor(MODE::starting), "t_child0");  // a new period of play
            std::vector<std::string> got;
            // Asks once more than the limit allows: for fd_hint that is six visits, five with the
            // tip and a last one with "(none)".
            for (int visit = 0; visit <= c.limit; ++visit) got.push_back(FamilyFor(c.mode));
            std::vector<std::string> want(static_cast<size_t>(c.limit), c.family);
            want.push_back("(none)");
            EXPECT_EQ(got, want);
        }
    }
}

TEST_F(Tips, SomeRequestsAreAnsweredAtOnceWithoutAWindow) {
    struct Case {
        const char* name;
        MODE mode;
        std::function<void()> set;
    };
    // Each row has its own reason for silence, but all must end alike: the callback comes once and
    // soon, no window opens and no reservation is left behind.
    const std::vector<Case> cases = {
        {"nothing reserved", MODE::none, [] {}},
        {"a value outside the list", static_cast<MODE>(42), [] {}},
        {"tips off", MODE::food, [] { SettingsSaves::set_TIPS_ENABLE(false); }},
        {"the touch tutorial not done", MODE::starting, [] { G::set_fureai_tuto_done(false); }},
        {"a cafe-tutorial step pending", MODE::shop, [] { G::tutoadv_mode = TutoAdvMode::GO_CAFE_FROM_HOME; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SettingsSaves::set_TIPS_ENABLE(true);
        // Not set at all does not hold tips back; only the explicit false in one of the rows does.
        G::set_fureai_tuto_done(std::nullopt);
        G::tutoadv_mode = TutoAdvMode::none;
        c.set();
        const Answer a = Ask(c.mode);
        EXPECT_EQ(a.callbacks, 1);
        // A screen waits for this answer before it goes on, so a silent one may take four frames
        // at most.
        EXPECT_LE(a.frames, 4);
        EXPECT_EQ(a.windows, 0);
        EXPECT_EQ(a.modeAtCallback, MODE::none);
        EXPECT_EQ(tips->m_mode, MODE::none);
        EXPECT_FALSE(tips->m_msg.has_value());
    }
    // The touch tutorial done counts as done: the tips come again.
    G::tutoadv_mode = TutoAdvMode::none;
    SettingsSaves::set_TIPS_ENABLE(true);
    G::set_fureai_tuto_done(true);
    // The row before left a cafe-tutorial step pending, hence the reset above; otherwise that
    // would silence this request too.
    EXPECT_EQ(FamilyFor(MODE::shop), "sp_hint");
}

TEST_F(Tips, AReservationLastsUntilTheRequestAndTheWindowHoldsTheAnswer) {
    // Only the mode is set here, without a callback, so this is a reservation and not yet a
    // request.
    tips->m_mode = MODE::album;
    Step(10);  // reserved well before the request
    int callbacks = 0;
    tips->m_reqcb = [&callbacks] { ++callbacks; };
    int frames = 0;
    // Opening may take some frames; the limit of 30 turns a window that never comes into a failed
    // check instead of an endless loop.
    while (!OpenMessage() && frames < 30) {
        Step();
        ++frames;
    }
    ASSERT_TRUE(OpenMessage().has_value());
    EXPECT_EQ(FamilyOf(OpenMessage()), "a_hint");
    // The control keeps the text it is showing, and it must be the very text in the window.
    EXPECT_EQ(tips->m_msg, OpenMessage());
    Step(20);
    EXPECT_EQ(callbacks, 0);  // the caller waits while the window is open
    CloseMessage();
    Step(4);
    EXPECT_EQ(callbacks, 1);
    EXPECT_EQ(tips->m_mode, MODE::none);
    // The callback is dropped after its one call, so the same request cannot be answered twice.
    EXPECT_FALSE(tips->m_reqcb);
}
