// The adult ceremony screen: the course by the roster, the page runs, the postponement offer and
// its answer, the selection and confirmation windows, the departure with its gift, the sub-cage
// course with its explanation, the common closing, and the records it writes.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <set>
#include <string>
#include <vector>

#include "tests/family/FarewellWorld.h"
#include "util/EnumUtil.h"

namespace {

// 36 characters: lower-case hexadecimal digits in groups of 8, 4, 4, 4 and 12 joined by "-".
bool IsGuidText(const std::string& s) {
    // With the length fixed first, the loop below can rely on the four dash positions being inside
    // the text.
    if (s.size() != 36) return false;
    for (size_t i = 0; i < s.size(); ++i) {
        // The dashes follow from the group lengths: 8, then 8+1+4 = 13, then 18 and 23, which
        // leaves 24 to 35 for the twelve last digits.
        const bool dash = i == 8 || i == 13 || i == 18 || i == 23;
        const char c = s[i];
        // A dash position must hold "-" and any other position must not, so the groups are checked
        // together with the digits. Upper-case digits are refused.
        if (dash ? c != '-' : !((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    }
    return true;
}

// Matches a whole line, not a part of it. The lines pile up until ClearLines is called, so a test
// that repeats a ceremony clears them before it asks again.
bool Analytics(const std::string& line) {
    const auto& lines = FirebaseAnalytics::lines();
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

// Engine time in seconds, which moves with the stepped frames. The tests take differences of it to
// measure pauses.
double Now(engine::Engine& e) { return e.time(); }

// Adds nothing to the world; it gives the plain tests a suite name of their own beside the two
// parameterised suites.
class Ceremony : public FarewellWorld {};

}  // namespace

// ---- The course.

TEST_F(Ceremony, TheCourseFollowsTheFreeSubcageSlots) {
    // A single free slot is enough for the sub-cage course: 1 of 1 free and 1 of 5 free both lead
    // there, while 3 taken of 3 lead to the departure.
    struct Case {
        const char* name;
        int total, occupied;
        bool subcage;
    };
    for (const Case& c : std::vector<Case>{{"one slot, empty", 1, 0, true},
                                           {"three slots, all taken", 3, 3, false},
                                           {"five slots, one free", 5, 4, true}}) {
        SCOPED_TRACE(c.name);
        // The previous pass ended with a finished ceremony that wrote to the records, so the
        // family and the roster are set up again before the next opening.
        Mother();
        Slots(c.total, c.occupied);
        answers.clear();
        OpenToPages();
        // The two courses wait for page buttons in different states: S_WAIT_EVENT1 on the sub-cage
        // course and S_WAIT_EVENT on the departure course.
        EXPECT_EQ(State(), c.subcage ? "S_WAIT_EVENT1" : "S_WAIT_EVENT");
        EXPECT_EQ(Page(), TP::Get(c.subcage ? TID::ev_subcage_1 : TID::ev_farewell_1));
        EXPECT_TRUE(Shown(Screen::IMAGE_WINDOW));
        EXPECT_TRUE(Shown(Screen::IMAGE_REPLETION));
        EXPECT_FALSE(homePanel->activeSelf());
        // Finish this ceremony keeping the parent, so the next case opens a fresh one.
        ToSelection();
        Choose(Bleeding::Parent);
        // The course is passed on because the endings differ: a departure shows its messages and
        // the gift, the sub-cage course asks about the explanation.
        FinishAfterChoice(c.subcage);
        ASSERT_EQ(answers.size(), 1u);
    }
}

// ---- Pages.

struct PageCase {
    // Becomes the suffix of the test name, so it may hold letters, digits and underscores but no
    // spaces.
    const char* name;
    bool subcage;
    const char* count;  // the text of the count, swapped in
    // For a count that is no number this is 2, the fallback length of both page runs.
    int pages;          // the pages the run shows
};

class CeremonyPages : public FarewellWorld, public ::testing::WithParamInterface<PageCase> {};

// With a count of 5 the run is: back on page 1 changes nothing, four presses of next show pages 2
// to 5, and the fifth press ends the run and hides its windows.
TEST_P(CeremonyPages, BackStaysOnPageOneAndNextOnTheLastEndsThem) {
    const PageCase& c = GetParam();
    const TID numId = c.subcage ? TID::ev_subcage_num : TID::ev_farewell_num;
    const std::string base = c.subcage ? "ev_subcage_" : "ev_farewell_";
    ReplaceText(numId, c.count);
    // A full roster forces the departure course. The sub-cage cases leave the world's starting
    // roster alone, which has a free slot.
    if (!c.subcage) Slots(1, 1);
    // Builds the identifier's name from the page number, such as "ev_farewell_3", and looks it up.
    // A name that the enumeration does not hold gives the text of TID::none, which is what the
    // screen is expected to show beyond its last text.
    const auto pageText = [&](int n) {
        const auto id = EnumUtil::TryParse(EnumType::Of<TID>(), base + std::to_string(n));
        return TP::Get(id ? static_cast<TID>(*id) : TID::none);
    };
    OpenToPages();
    // Kept because the name depends on the course. Turning pages must stay in this state, and the
    // press after the last page must leave it.
    const std::string waiting = State();
    Tap(Screen::BUTTON_BACK);
    Step();
    EXPECT_EQ(Page(), pageText(1));
    // The courses keep separate page numbers and separate end flags, m_msg_id2 with bEndText2 for
    // the sub-cage and m_msg_id with bEndText for the departure.
    EXPECT_EQ(c.subcage ? screen->m_msg_id2 : screen->m_msg_id, 1);
    for (int n = 2; n <= c.pages; ++n) {
        Tap(Screen::BUTTON_NEXT);
        Step();
        EXPECT_EQ(Page(), pageText(n)) << n;
        EXPECT_EQ(State(), waiting);
    }
    // A press of any other button turns nothing.
    Send(screen, "Button_Elsewhere");
    // Two frames are enough for the screen to take the event, so an unchanged page means it was
    // ignored and not merely late.
    Step(2);
    EXPECT_EQ(Page(), pageText(c.pages));
    Tap(Screen::BUTTON_NEXT);
    Step();
    EXPECT_TRUE(c.subcage ? screen->bEndText2 : screen->bEndText);
    EXPECT_FALSE(Shown(Screen::IMAGE_WINDOW));
    EXPECT_FALSE(Shown(Screen::IMAGE_REPLETION));
    EXPECT_NE(State(), waiting);
}

// Both courses run with a readable count, an unreadable one and one that is a page larger than the
// texts available, so the fallback to 2 and the missing identifier are tested on each.
INSTANTIATE_TEST_SUITE_P(
    Runs, CeremonyPages,
    ::testing::Values(PageCase{"farewell_five", false, "5", 5}, PageCase{"farewell_unreadable", false, "x", 2},
                      PageCase{"farewell_beyond_the_texts", false, "6", 6}, PageCase{"subcage_three", true, "3", 3},
                      PageCase{"subcage_unreadable", true, "x", 2}, PageCase{"subcage_beyond_the_texts", true, "4", 4}),
    [](const auto& info) { return std::string(info.param.name); });

// Starting from page 1, five presses reach page 6, for which there is no identifier. The page
// number still advances and the text falls back.
TEST_F(Ceremony, APageWithoutIdentifierShowsTheTextOfNone) {
    ReplaceText(TID::ev_farewell_num, "6");
    Slots(1, 1);
    OpenToPages();
    for (int i = 0; i < 5; ++i) {
        Tap(Screen::BUTTON_NEXT);
        Step();
    }
    EXPECT_EQ(screen->m_msg_id, 6);
    EXPECT_EQ(Page(), TP::Get(TID::none));
}

// ---- The postponement offer.

struct OfferCase {
    const char* name;
    bool subcage;
    bool postponedBefore;
    KohamForm form;
    // nullptr keeps the packaged count, which gives the four advice pages of the first case.
    const char* adviceCount;  // swapped in when set
    int advicePages;          // 0: no offer
};

class CeremonyOffer : public FarewellWorld, public ::testing::WithParamInterface<OfferCase> {};

// The offer needs all of three things: the departure course, no earlier postponement and the form
// KohamForm::child. The cases break one condition at a time and expect the selection window
// straight away, with neither balloon nor question.
TEST_P(CeremonyOffer, IsMadeOnlyOnceForAChildOnTheDepartureCourse) {
    const OfferCase& c = GetParam();
    // Three slots, all taken, give the departure course. Without this call the free slot of the
    // starting roster leads to the sub-cage course.
    if (!c.subcage) Slots(3, 3);
    pp.set_cur_koham_adultceremony_postphone(c.postponedBefore);
    pp.set_cur_koham_form(c.form);
    if (c.adviceCount) ReplaceText(TID::ev_postphone_num, c.adviceCount);
    OpenToPages();
    ReadPages();
    const double pagesDone = Now(engine());
    // Waits for whichever comes first, so the same line serves the cases with an offer and those
    // without; the branch below then checks which one it was.
    ASSERT_TRUE(RunUntil([&] { return !Balloon().empty() || Shown(Screen::SELECT_WINDOW); })) << State();
    if (c.advicePages == 0) {
        EXPECT_TRUE(Shown(Screen::SELECT_WINDOW));
        EXPECT_TRUE(Balloon().empty());
        EXPECT_TRUE(Question().empty());
        return;
    }
    // The lower bound proves the two-second pause before the advice. The upper one leaves half a
    // second for the frames that the windows and states take.
    EXPECT_GE(Now(engine()) - pagesDone, 2.0);
    EXPECT_LT(Now(engine()) - pagesDone, 2.5);
    EXPECT_EQ(Balloon(), TP::Get(TID::ev_postphone_1));
    AnswerBalloon(false);  // back on the first page stays there
    ASSERT_TRUE(BalloonUp());
    EXPECT_EQ(Balloon(), TP::Get(TID::ev_postphone_1));
    // With four pages this covers 2, 3 and 4. With a single page the loop does not run, and the
    // next forward answer already ends the advice.
    for (int n = 2; n <= c.advicePages; ++n) {
        AnswerBalloon(true);
        ASSERT_TRUE(BalloonUp());
        EXPECT_EQ(Balloon(), TP::Get("ev_postphone_" + std::to_string(n)));
    }
    // Four pages give a step back to page 3 and forward to 4 again. With one page there is nothing
    // to go back to; staying on page 1 was checked above.
    if (c.advicePages > 1) {  // back one page and forward again
        AnswerBalloon(false);
        ASSERT_TRUE(BalloonUp());
        EXPECT_EQ(Balloon(), TP::Get("ev_postphone_" + std::to_string(c.advicePages - 1)));
        AnswerBalloon(true);
        ASSERT_TRUE(BalloonUp());
    }
    // Forward on the last page ends the advice, and the question follows after a pause of one
    // second.
    AnswerBalloon(true);
    const double adviceDone = Now(engine());
    ASSERT_TRUE(QuestionUp());
    EXPECT_GE(Now(engine()) - adviceDone, 1.0);
    EXPECT_LT(Now(engine()) - adviceDone, 1.5);
    EXPECT_EQ(Question(), TP::Get(TID::ev_askpostphone));
    EXPECT_EQ(QuestionButton("Text_NO"), TP::Get(TID::g_no));
    EXPECT_EQ(QuestionButton("Text_YES"), TP::Get(TID::g_yes));
    // Declining leads on to the selection within ten frames, so the ceremony goes on as if nothing
    // had been offered.
    Answer(false);
    EXPECT_TRUE(RunUntil([&] { return Shown(Screen::SELECT_WINDOW); }, 10));
}

// An unreadable advice count gives one page here, whereas an unreadable count of the ceremony
// pages gives two. The fallbacks differ, so one cannot stand in for the other.
INSTANTIATE_TEST_SUITE_P(
    Cases, CeremonyOffer,
    ::testing::Values(OfferCase{"child", false, false, KohamForm::child, nullptr, 4},
                      OfferCase{"postponed_before", false, true, KohamForm::child, nullptr, 0},
                      OfferCase{"grown_by_the_item", false, false, KohamForm::doping_child, nullptr, 0},
                      OfferCase{"subcage_course", true, false, KohamForm::child, nullptr, 0},
                      OfferCase{"unreadable_advice_count", false, false, KohamForm::child, "x", 1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Ceremony, YesPutsTheCeremonyOffByADayWithoutChoiceCoinsOrSave) {
    Slots(1, 1);
    // Set beforehand so that the check at the end can tell whether the postponement wrote a
    // choice.
    Screen::bleedingtype = Bleeding::Parent;
    const int saves0 = PlayerPrefsUtil::saveCount();
    OpenToPages();
    ReadPages();
    // Pages forward through however many advice pages there are. The loop ends when the question
    // appears or when the wait runs out, and the ASSERT after it tells the two apart.
    while (RunUntil([&] { return !Balloon().empty() || !Question().empty(); }) && Question().empty())
        AnswerBalloon(true);
    ASSERT_FALSE(Question().empty());
    Answer(true);
    const double answered = Now(engine());
    // The flag is written after the pause that follows the answer, so it is polled and the elapsed
    // time is checked to be at least one second.
    ASSERT_TRUE(RunUntil([&] { return pp.cur_koham_adultceremony_postphone(); }, 60));
    EXPECT_GE(Now(engine()) - answered, 1.0);
    EXPECT_EQ(SettingsSaves::ADULTCELEMONY_POSTONE_DATE(), kNow.AddDays(1));
    // An empty status is distinct from both others: it is false while a ceremony is due and true
    // once one has been recorded.
    EXPECT_EQ(G::kohamu_event_status(), std::nullopt);
    ASSERT_TRUE(ClosableMsgUp(10));
    EXPECT_EQ(Msg(), TP::Get(TID::ev_1daypostphone));
    // The callback waits for the player to close the message, so it must still be outstanding at
    // this point.
    EXPECT_TRUE(answers.empty());
    CloseMsg();
    ASSERT_TRUE(RunUntil([&] { return !answers.empty(); }, 10));
    EXPECT_TRUE(G::request_interstation_on_uihome);
    EXPECT_EQ(answers.size(), 1u);
    // The starting balance of the world: no gift was paid. The form and the ceremony count below
    // show that the child is still there to be celebrated later.
    EXPECT_EQ(pp.coin(), 300);
    EXPECT_EQ(Screen::bleedingtype, Bleeding::Parent);
    EXPECT_EQ(pp.cur_koham_form(), KohamForm::child);
    EXPECT_EQ(pp.num_of_adult_ceremony(), 0);
    // The new values are set, but the postponement itself asks for no save.
    EXPECT_EQ(PlayerPrefsUtil::saveCount(), saves0);
}

// ---- Selection and confirmation.

TEST_F(Ceremony, TheSelectionAsksWhoStaysAndTheConfirmationDecides) {
    // Walks through the parent's button, a no, the child's button and a yes, on both courses. They
    // use the same windows and differ in the question text above the two buttons.
    struct Case {
        const char* name;
        bool subcage;
        TID info;
    };
    for (const Case& c :
         std::vector<Case>{{"departure", false, TID::evf_select}, {"sub-cage", true, TID::evf_select_main}}) {
        SCOPED_TRACE(c.name);
        Mother();
        if (c.subcage)
            Slots(1, 0);
        else
            Slots(1, 1);
        pp.set_cur_koham_adultceremony_postphone(true);  // straight to the selection
        answers.clear();
        // Cleared so that the check after the yes means something on the departure course. On the
        // sub-cage course the flag is already set before the sex is asked.
        G::bleedchild = false;
        OpenToPages();
        ToSelection();
        // The two windows are found separately and their texts read below each, as both belong to
        // the same panel.
        engine::Node* select = HierarchyUtility::FindGameObject(Panel(), Screen::SELECT_WINDOW);
        engine::Node* decide = HierarchyUtility::FindGameObject(Panel(), Screen::DECIDE_WINDOW);
        EXPECT_EQ(TextOf(select, Screen::TEXT_SELECT_INFO), TP::Get(c.info));
        EXPECT_EQ(TextOf(select, Screen::TEXT_PARENT), TP::Get(TID::evf_parent));
        EXPECT_EQ(TextOf(select, Screen::TEXT_CHILD), TP::Get(TID::evf_child));
        EXPECT_FALSE(Shown(Screen::DECIDE_WINDOW));

        Send(screen, "Button_Elsewhere");  // ignored
        Step(2);
        EXPECT_FALSE(Shown(Screen::DECIDE_WINDOW));

        Tap(Screen::BUTTON_PARENT);
        Step();
        EXPECT_TRUE(Shown(Screen::DECIDE_WINDOW));
        EXPECT_TRUE(Shown(Screen::IMAGE_PARENT));
        EXPECT_FALSE(Shown(Screen::IMAGE_CHILD));
        EXPECT_EQ(TextOf(decide, Screen::TEXT_DECIDE_INFO), TP::Get(TID::evf_confirm));
        EXPECT_EQ(TextOf(decide, "Text_YES"), TP::Get(TID::g_yes));
        EXPECT_EQ(TextOf(decide, "Text_NO"), TP::Get(TID::g_no));
        // The choice is stored as soon as a button is pressed, before it is confirmed.
        EXPECT_EQ(Screen::bleedingtype, Bleeding::Parent);

        Tap("Button_NO_Decide");
        EXPECT_FALSE(Shown(Screen::DECIDE_WINDOW));
        EXPECT_FALSE(Shown(Screen::IMAGE_PARENT));
        EXPECT_TRUE(Shown(Screen::SELECT_WINDOW));
        // A no does not take the stored choice back; it remains Parent until another button is
        // pressed. Code that needs a confirmed choice must look at m_selectdone, not at
        // bleedingtype.
        EXPECT_EQ(Screen::bleedingtype, Bleeding::Parent);
        EXPECT_FALSE(screen->m_selectdone);

        Step();
        Tap(Screen::BUTTON_CHILD);
        Step();
        EXPECT_TRUE(Shown(Screen::IMAGE_CHILD));
        EXPECT_FALSE(Shown(Screen::IMAGE_PARENT));
        // Both flags, the stored choice and the closing of the two windows are checked right after
        // the frame that reads the press, so they have to change together.
        Press(Panel(), "Button_YES_Decide");
        Step();  // the press is read in this frame
        EXPECT_TRUE(screen->m_selectdone);
        EXPECT_TRUE(screen->isdecide);
        EXPECT_EQ(Screen::bleedingtype, Bleeding::Child);
        EXPECT_TRUE(G::bleedchild);
        EXPECT_FALSE(Shown(Screen::SELECT_WINDOW));
        EXPECT_FALSE(Shown(Screen::DECIDE_WINDOW));
        FinishAfterChoice(c.subcage);
        ASSERT_EQ(answers.size(), 1u);
    }
}

// The four routines wait for events from the screen's queue. Without one they must log a code and
// finish, leaving both decision flags false so that nobody takes the end for a choice.
TEST_F(Ceremony, ARoutineWithoutEventQueueLogsItsCodeAndEndsWithoutChoice) {
    struct Case {
        const char* name;
        // The routines are static and get the screen as an engine::Ref, which is what lets a bare
        // object be passed to them here.
        engine::Routine (*routine)(engine::Ref<UIFarewellControl>);
        const char* code;
    };
    for (const Case& c :
         std::vector<Case>{{"selection", &Screen::select_ham_co, Screen::NO_QUEUE_SELECT},
                           {"sub-cage selection", &Screen::select_ham_maincage_co, Screen::NO_QUEUE_SELECT},
                           {"confirmation", &Screen::decide_ham_co, Screen::NO_QUEUE_DECIDE},
                           {"sub-cage confirmation", &Screen::decide_ham_main_co, Screen::NO_QUEUE_DECIDE}}) {
        SCOPED_TRACE(c.name);
        // The selection routines share one code and the confirmation routines another, so the
        // count is compared with its value before the run rather than with one.
        const int before = ErrorsWith(c.code);
        // Built directly instead of through AddComponent, so it belongs to no node and has no
        // event queue. The unique_ptr keeps it alive while the routine runs in the frames below.
        auto hostless = std::make_unique<UIFarewellControl>();
        ASSERT_EQ(hostless->GetEventManager(), nullptr);
        // Started on G::mono, since the screen itself has no node in the program that could run
        // it.
        G::mono->StartRoutine(c.routine(engine::Ref<UIFarewellControl>(hostless.get())));
        Step(3);
        EXPECT_EQ(ErrorsWith(c.code), before + 1);
        EXPECT_FALSE(hostless->m_selectdone);
        EXPECT_FALSE(hostless->isdecide);
    }
}

// ---- Departure.

TEST_F(Ceremony, KeepingTheChildTheParentLeavesWithAGiftAndTheChildIsNamed) {
    // A full roster and a postponement already used lead past the sub-cage course and the offer,
    // so the pages end at the selection.
    Slots(1, 1);
    pp.set_cur_koham_adultceremony_postphone(true);
    OpenToPages();
    ToSelection();
    Choose(Bleeding::Child);
    ASSERT_TRUE(RunUntil([&] { return !Msg().empty(); }, 5));
    EXPECT_EQ(Fade::Alpha(), 1.0f);  // covered at once, with the message
    EXPECT_EQ(Msg(), TP::Get(TID::ev_parentleave));
    EXPECT_FALSE(MsgClosable());
    const double shown = Now(engine());
    // This message cannot be closed by the player and goes away by itself after seven seconds; 400
    // frames leave room for that.
    ASSERT_TRUE(RunUntil([&] { return Msg().empty(); }, 400));
    EXPECT_GE(Now(engine()) - shown, 7.0);
    EXPECT_LT(Now(engine()) - shown, 7.3);
    const double hidden = Now(engine());
    // Two seconds of cover without a message come between the farewell and the gift.
    ASSERT_TRUE(ClosableMsgUp(200));
    EXPECT_GE(Now(engine()) - hidden, 2.0);
    EXPECT_LT(Now(engine()) - hidden, 2.3);
    // The amount is drawn at random, so it is read from the screen and compared with the text and
    // the balance.
    const int gift = screen->m_coin;
    EXPECT_EQ(Msg(), TP::Get(TID::subc_getcoin, {std::to_string(gift)}));
    // The coins are already in the balance while the message is up; closing it pays nothing more.
    EXPECT_EQ(pp.coin(), 300 + gift);
    // No question before the message is closed.
    EXPECT_FALSE(gender->m_reqcb);
    EXPECT_EQ(pp.cur_koham_name(), "");
    CloseMsg();
    // m_reqcb is a callback, set while a request is open, so its presence shows that the sex
    // choice has been asked for. The name must not be asked yet.
    ASSERT_TRUE(RunUntil([&] { return static_cast<bool>(gender->m_reqcb); }, 200));
    EXPECT_FALSE(naming->m_reqcb);
    // The player answers the sex choice; the name is asked once it is done.
    ASSERT_TRUE(RunUntil([&] { return static_cast<bool>(naming->m_reqcb); }, 900)) << gender->StateName();
    // The answers go to the child's own fields first. They reach the main record with the
    // departure record at the end, which is why the mother's sex is still unchanged here.
    EXPECT_EQ(pp.cur_koham_sex(), kChosenSex);
    EXPECT_EQ(pp.sex(), Sex::FEMALE) << "the mother keeps hers until the child takes her place";
    ASSERT_TRUE(RunUntil([&] { return !answers.empty(); }, 300));
    EXPECT_TRUE(Analytics(Screen::EVENT_CHILD));
    EXPECT_FALSE(Analytics(Screen::EVENT_PARENT));
    // Now the child has taken the main cage: its name and sex stand in the main record and the
    // type is NONE, no longer the mother's.
    EXPECT_EQ(pp.name(), sexPlayer.name);
    EXPECT_EQ(pp.sex(), kChosenSex);
    EXPECT_EQ(pp.ham_type(), HAMSTERTYPE::NONE);
    EXPECT_EQ(pp.num_of_adult_ceremony(), 1);
    // The same sum as when the gift was announced, so the record did not pay it a second time.
    EXPECT_EQ(pp.coin(), 300 + gift);
}

TEST_F(Ceremony, KeepingTheParentTheChildLeavesWithAGiftAndNothingIsAsked) {
    Slots(1, 1);
    pp.set_cur_koham_adultceremony_postphone(true);
    pp.set_cur_koham_sex(Sex::MALE);
    OpenToPages();
    ToSelection();
    Choose(Bleeding::Parent);
    ASSERT_TRUE(RunUntil([&] { return !Msg().empty(); }, 5));
    EXPECT_EQ(Msg(), TP::Get(TID::ev_childleave));
    // Covers the seven seconds of the farewell message and the two seconds after it; the farewell
    // message does not count, as it is not closable.
    ASSERT_TRUE(ClosableMsgUp(600));
    const int gift = screen->m_coin;
    EXPECT_EQ(Msg(), TP::Get(TID::subc_getcoin, {std::to_string(gift)}));
    bool asked = false;
    CloseMsg();
    ASSERT_TRUE(RunUntil([&] {
        // Collected in every frame of the wait, because a request that was opened and answered in
        // between would be gone by the time the ceremony ends.
        asked = asked || gender->m_reqcb || naming->m_reqcb;
        return !answers.empty();
    }));
    EXPECT_FALSE(asked);
    EXPECT_TRUE(Analytics(Screen::EVENT_PARENT));
    EXPECT_FALSE(Analytics(Screen::EVENT_CHILD));
    // The main record is still the mother's, while the child's form is back to none.
    EXPECT_EQ(pp.name(), "Hamu");
    EXPECT_EQ(pp.ham_type(), HAMSTERTYPE::GOLDEN);
    EXPECT_EQ(pp.coin(), 300 + gift);
    EXPECT_EQ(pp.cur_koham_form(), KohamForm::none);
    EXPECT_EQ(pp.num_of_adult_ceremony(), 1);
}

TEST_F(Ceremony, TheGiftIsAHundredToAThousandInHundreds) {
    std::set<int> seen;
    for (unsigned seed = 0; seed < 200; ++seed) {
        // Fixed seeds make the draws repeatable, and 200 of them are enough for all ten amounts
        // from 100 to 1000 to turn up.
        engine().random().Seed(seed);
        const int a = Screen::DrawCoins();
        ASSERT_EQ(a % 100, 0) << a;
        ASSERT_GE(a, 100);
        ASSERT_LE(a, 1000);
        seen.insert(a);
    }
    EXPECT_EQ(seen.size(), 10u);
    // The payment adds exactly the amount; reading the coins caps them.
    pp.set_coin(500);
    // 500 + 700 = 1200, below the limit.
    Screen::payment_record(700);
    EXPECT_EQ(pp.coin(), 1200);
    pp.set_coin(99950);
    // 99950 + 700 = 100650, which is over the limit and reads back as 99999.
    Screen::payment_record(700);
    EXPECT_EQ(pp.coin(), 99999);
}

// ---- The departure record.

TEST_F(Ceremony, TheDepartureRecordGivesTheMainCageToTheOneWhoStays) {
    pp.set_cur_koham_name("Mochi");
    pp.set_cur_koham_sex(Sex::MALE);
    pp.set_cur_koham_adultceremony_postphone(true);
    // An extreme value, so that the 0 expected afterwards can only come from the record's own
    // reset.
    SettingsSaves::set_TOKITOMERU_ADDDAYS(INT_MAX);
    const int saves0 = PlayerPrefsUtil::saveCount();

    Screen::bleedingtype = Bleeding::Child;
    Screen::ceremony_record();
    EXPECT_EQ(pp.date(), kChildDate);
    EXPECT_EQ(pp.ham_type(), HAMSTERTYPE::NONE);
    EXPECT_EQ(static_cast<int>(pp.ham_type()), 8);
    EXPECT_EQ(pp.ham_skin(), "ag_calico");
    EXPECT_EQ(pp.sex(), Sex::MALE);
    EXPECT_EQ(pp.name(), "Mochi");
    // On the departure course the main cage keeps its identifier even though another hamster lives
    // in it. The sub-cage record gives the child a new one instead.
    EXPECT_EQ(pp.uuid(), kMotherUuid);
    EXPECT_EQ(pp.cur_koham_name(), "");
    // DateTime::MinValue marks an empty date in the child's block, as the empty text does for
    // names and skins.
    EXPECT_EQ(pp.cur_koham_date(), DateTime::MinValue());
    EXPECT_EQ(pp.cur_koham_childdate(), DateTime::MinValue());
    EXPECT_EQ(pp.cur_koham_form(), KohamForm::none);
    EXPECT_EQ(pp.cur_koham_skin(), "");
    EXPECT_EQ(pp.cur_koham_spous(), "");
    EXPECT_EQ(pp.cur_koham_sex(), Sex::none);
    EXPECT_FALSE(pp.cur_koham_adultceremony_postphone());
    EXPECT_EQ(SettingsSaves::TOKITOMERU_ADDDAYS(), 0);
    EXPECT_EQ(pp.first_hamster_date(), std::optional<DateTime>(kMotherDate));  // earlier, kept
    EXPECT_EQ(G::kohamu_event_status(), std::optional<bool>(true));
    EXPECT_EQ(pp.num_of_adult_ceremony(), 1);
    // The number of saves is not fixed, just that the record made at least one.
    EXPECT_GT(PlayerPrefsUtil::saveCount(), saves0);
    // The event that needs one ceremony opens; the child's events are listed.
    EXPECT_TRUE(LogicUtil::Get_event_played_dic(LogicUtil::AlbumType::Family).at("f_sleep_01").v);
    EXPECT_EQ(LogicUtil::Get_event_played_dic(LogicUtil::AlbumType::Child).size(), 4u);
}

TEST_F(Ceremony, TheDepartureRecordKeepingTheParentTouchesOnlyTheChildBlock) {
    pp.set_cur_koham_sex(Sex::MALE);
    // Emptied to show that this branch leaves the date alone; when the child stays, an empty date
    // is filled with the child's.
    pp.set_first_hamster_date(std::nullopt);
    pp.set_cur_koham_adultceremony_postphone(true);
    Screen::bleedingtype = Bleeding::Parent;
    Screen::ceremony_record();
    EXPECT_EQ(pp.name(), "Hamu");
    EXPECT_EQ(pp.sex(), Sex::FEMALE);
    EXPECT_EQ(pp.date(), kMotherDate);
    EXPECT_EQ(pp.ham_type(), HAMSTERTYPE::GOLDEN);
    EXPECT_EQ(pp.ham_skin(), "gold_skin");
    EXPECT_EQ(pp.uuid(), kMotherUuid);
    EXPECT_EQ(pp.cur_koham_form(), KohamForm::none);
    EXPECT_EQ(pp.cur_koham_name(), "");
    EXPECT_EQ(pp.cur_koham_skin(), "");
    // Differs from the record with the child staying, which resets this field to none. The name,
    // skin and form are emptied in both.
    EXPECT_EQ(pp.cur_koham_sex(), Sex::MALE);          // not written
    EXPECT_EQ(pp.first_hamster_date(), std::nullopt);  // not written
    EXPECT_FALSE(pp.cur_koham_adultceremony_postphone());
    EXPECT_EQ(SettingsSaves::TOKITOMERU_ADDDAYS(), 0);
    EXPECT_EQ(G::kohamu_event_status(), std::optional<bool>(true));
    EXPECT_EQ(pp.num_of_adult_ceremony(), 1);
}

TEST_F(Ceremony, TheFirstHamsterDateMovesOnlyToAnEarlierDate) {
    struct Case {
        const char* name;
        std::optional<DateTime> first, expected;
    };
    // Five days either side of the child's date: the later one is replaced by the child's date and
    // the earlier one is kept. An empty date takes the child's.
    const DateTime later = kChildDate.AddDays(5), earlier = kChildDate.AddDays(-5);
    for (const Case& c : std::vector<Case>{
             {"none", std::nullopt, kChildDate}, {"later", later, kChildDate}, {"earlier", earlier, earlier}}) {
        for (bool subcage : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (subcage ? " sub-cage" : " departure"));
            Mother();
            // One unused slot, which the sub-cage record needs in order to succeed; the departure
            // record is tested with the same roster.
            Roster(std::vector<SP::Item>(1));
            pp.set_first_hamster_date(c.first);
            // The child has to stay, because it is the hamster entering the main cage whose date
            // is compared.
            Screen::bleedingtype = Bleeding::Child;
            if (subcage) {
                ASSERT_TRUE(Screen::ceremony_record_subcage());
            } else {
                Screen::ceremony_record();
            }
            EXPECT_EQ(pp.first_hamster_date(), c.expected);
        }
    }
}

// ---- The sub-cage course.

TEST_F(Ceremony, TheSubcageCourseAsksSexAndNameBeforeTheSelection) {
    // No roster is set, as the starting one has a free slot and so gives the sub-cage course. The
    // order tested is pages, sex, name, selection, whereas a departure asks for sex and name after
    // the choice.
    OpenToPages();
    ReadPages();
    ASSERT_TRUE(RunUntil([&] { return static_cast<bool>(gender->m_reqcb); }, 60));
    EXPECT_TRUE(G::bleedchild);  // set before the sex flow starts
    EXPECT_FALSE(Shown(Screen::SELECT_WINDOW));
    // The ceremony's panel steps aside for the tutorial screen while the sex is chosen.
    EXPECT_FALSE(Panel()->activeSelf());
    // The long limit covers the whole sex choice, which the world's player answers. The request
    // for a name appears once that is done.
    ASSERT_TRUE(RunUntil([&] { return static_cast<bool>(naming->m_reqcb); }, 900)) << gender->StateName();
    // And again while the name is typed on the naming panel; it is back once the name is in.
    EXPECT_FALSE(Panel()->activeSelf());
    // The request is cleared when the name is in, so an empty m_reqcb marks the end of the naming.
    ASSERT_TRUE(RunUntil([&] { return !naming->m_reqcb; }, 300)) << naming->StateName();
    EXPECT_TRUE(Panel()->activeSelf());
    EXPECT_FALSE(Shown(Screen::SELECT_WINDOW));
    ASSERT_TRUE(RunUntil([&] { return Shown(Screen::SELECT_WINDOW); }, 300));
    // While the growth step is due the answers are the child's.
    EXPECT_EQ(pp.cur_koham_sex(), kChosenSex);
    // Both answers sit in the child's block, and the mother's record is untouched: who stays has
    // not been chosen yet.
    EXPECT_EQ(pp.cur_koham_name(), sexPlayer.name);
    EXPECT_EQ(pp.name(), "Hamu");
    EXPECT_EQ(pp.sex(), Sex::FEMALE);
}

TEST_F(Ceremony, TheSubcageRecordMovesTheOneWhoDoesNotStayIntoTheFreeSlot) {
    struct Case {
        const char* name;
        Bleeding stays;
    };
    for (const Case& c :
         std::vector<Case>{{"the child stays", Bleeding::Child}, {"the parent stays", Bleeding::Parent}}) {
        SCOPED_TRACE(c.name);
        Mother();
        // Three slots with the first taken: the record must use slot 1, the first free one, and
        // leave slot 2 unused.
        Slots(3, 1);
        pp.set_cur_koham_name("Mochi");
        pp.set_cur_koham_sex(Sex::MALE);
        // Starts above zero to show that the record adds one, giving 3, and does not simply set
        // the count.
        pp.set_num_of_adult_ceremony(2);
        SettingsSaves::set_TOKITOMERU_ADDDAYS(INT_MAX);
        const int saves0 = PlayerPrefsUtil::saveCount();
        Screen::bleedingtype = c.stays;
        ASSERT_TRUE(Screen::ceremony_record_subcage());
        const SP::Item& slot = *G::sp().Get(1);
        ASSERT_TRUE(slot.inuse);
        EXPECT_FALSE(G::sp().Get(2)->inuse);
        // The mother moves out with everything she has, her identifier included. The child comes
        // into the main cage with its own data and a newly made identifier, so the two hamsters do
        // not share one.
        if (c.stays == Bleeding::Child) {
            EXPECT_EQ(slot.name, "Hamu");
            EXPECT_EQ(slot.sex, Sex::FEMALE);
            EXPECT_EQ(slot.date, kMotherDate);
            EXPECT_EQ(slot.hamtype, HAMSTERTYPE::GOLDEN);
            EXPECT_EQ(slot.skin, "gold_skin");
            EXPECT_EQ(slot.parent_male, "Grandpa");
            EXPECT_EQ(slot.parent_female, "Grandma");
            EXPECT_EQ(slot.uuid, kMotherUuid);
            EXPECT_EQ(pp.name(), "Mochi");
            EXPECT_EQ(pp.sex(), Sex::MALE);
            EXPECT_EQ(pp.date(), kChildDate);
            EXPECT_EQ(pp.ham_type(), HAMSTERTYPE::NONE);
            EXPECT_EQ(pp.ham_skin(), "ag_calico");
            EXPECT_EQ(pp.parent_male(), "Taro");
            EXPECT_EQ(pp.parent_female(), "Hamu");
            EXPECT_TRUE(IsGuidText(pp.uuid())) << pp.uuid();
            EXPECT_NE(pp.uuid(), kMotherUuid);
        } else {
            // The other way round: the child goes into the slot, again with a new identifier, and
            // the main record stays as it was.
            EXPECT_EQ(slot.name, "Mochi");
            EXPECT_EQ(slot.sex, Sex::MALE);
            EXPECT_EQ(slot.date, kChildDate);
            EXPECT_EQ(slot.hamtype, HAMSTERTYPE::NONE);
            EXPECT_EQ(slot.skin, "ag_calico");
            EXPECT_EQ(slot.parent_male, "Taro");
            EXPECT_EQ(slot.parent_female, "Hamu");
            EXPECT_TRUE(IsGuidText(slot.uuid)) << slot.uuid;
            EXPECT_EQ(pp.name(), "Hamu");
            EXPECT_EQ(pp.uuid(), kMotherUuid);
            EXPECT_EQ(pp.ham_type(), HAMSTERTYPE::GOLDEN);
        }
        EXPECT_EQ(pp.cur_koham_form(), KohamForm::none);
        EXPECT_EQ(pp.cur_koham_name(), "");
        EXPECT_EQ(pp.cur_koham_date(), DateTime::MinValue());
        EXPECT_EQ(pp.cur_koham_childdate(), DateTime::MinValue());
        EXPECT_EQ(pp.cur_koham_skin(), "");
        EXPECT_EQ(pp.cur_koham_spous(), "");
        // Reset whoever stays, unlike the departure record, which leaves the child's sex in place
        // when the parent stays.
        EXPECT_EQ(pp.cur_koham_sex(), Sex::none);
        EXPECT_FALSE(pp.cur_koham_adultceremony_postphone());
        EXPECT_EQ(SettingsSaves::TOKITOMERU_ADDDAYS(), 0);
        EXPECT_EQ(G::kohamu_event_status(), std::optional<bool>(true));
        EXPECT_EQ(pp.num_of_adult_ceremony(), 3);
        EXPECT_GT(PlayerPrefsUtil::saveCount(), saves0);
        EXPECT_TRUE(LogicUtil::Get_event_played_dic(LogicUtil::AlbumType::Family).at("f_sleep_01").v);
        // The roster reached the key store.
        SP reread;
        // A second SP object loads the stored text, so the check covers what was saved and not
        // just the roster in memory.
        reread.LoadSaveString();
        ASSERT_EQ(reread.Size(), 3);
        EXPECT_EQ(reread.Get(1)->name, slot.name);
    }
}

// The child moves into slot 0 with both parent names empty. The hamster in the main cage fills the
// side of its own sex and the partner the other: a male "Hamu" gives Hamu and Taro, a female one
// gives Taro and Hamu.
TEST_F(Ceremony, EmptyParentNamesAreFilledFromTheHamsterAndItsPartner) {
    struct Case {
        const char* name;
        Sex own;
        bool readablePartner;
        const char* male;
        const char* female;
    };
    for (const Case& c : std::vector<Case>{{"a father", Sex::MALE, true, "Hamu", "Taro"},
                                           {"a mother", Sex::FEMALE, true, "Taro", "Hamu"},
                                           {"a mother of an unreadable partner", Sex::FEMALE, false, "", "Hamu"}}) {
        SCOPED_TRACE(c.name);
        Mother();
        Roster(std::vector<SP::Item>(1));
        pp.set_sex(c.own);
        pp.set_cur_koham_parent_male("");
        pp.set_cur_koham_parent_female("");
        // Text that cannot be read as a partner's record leaves that side empty, while the
        // hamster's own name is still filled in.
        if (!c.readablePartner) pp.set_cur_koham_spous("not a record");
        Screen::bleedingtype = Bleeding::Parent;
        ASSERT_TRUE(Screen::ceremony_record_subcage());
        EXPECT_EQ(G::sp().Get(0)->parent_male, c.male);
        EXPECT_EQ(G::sp().Get(0)->parent_female, c.female);
    }
}

// With no free slot the record must refuse before it writes anything, since either hamster would
// otherwise be overwritten. Both choices run on the same data without a new setup, because the
// first refusal changed nothing.
TEST_F(Ceremony, AFullRosterRecordsNothingAndLosesNoHamster) {
    Slots(2, 2);
    pp.set_cur_koham_name("Mochi");
    const int saves0 = PlayerPrefsUtil::saveCount();
    for (Bleeding who : {Bleeding::Child, Bleeding::Parent}) {
        Screen::bleedingtype = who;
        const size_t errors0 = Errors().size();
        EXPECT_FALSE(Screen::ceremony_record_subcage());
        // One error is logged per refusal, besides the false result.
        EXPECT_EQ(Errors().size(), errors0 + 1);
        EXPECT_EQ(pp.name(), "Hamu");
        EXPECT_EQ(pp.uuid(), kMotherUuid);
        EXPECT_EQ(pp.cur_koham_name(), "Mochi");
        EXPECT_EQ(pp.cur_koham_form(), KohamForm::child);
        EXPECT_EQ(pp.cur_koham_date(), kChildDate);
        EXPECT_EQ(pp.num_of_adult_ceremony(), 0);
        EXPECT_EQ(G::kohamu_event_status(), std::optional<bool>(false));
        // The starting values of the world, still there: the added days are not reset and the
        // event status remains false, so the ceremony is still due.
        EXPECT_EQ(SettingsSaves::TOKITOMERU_ADDDAYS(), 3);
        EXPECT_EQ(G::sp().Get(0)->name, "kept0");
        EXPECT_EQ(G::sp().Get(1)->name, "kept1");
        EXPECT_EQ(PlayerPrefsUtil::saveCount(), saves0);
    }
}

TEST_F(Ceremony, ASlotTakenDuringTheCeremonyClosesTheScreenWithoutRecord) {
    OpenToPages();
    ToSelection();
    // The course was decided at the opening, so the ceremony goes on as a sub-cage one and meets
    // the full roster when it records.
    G::sp().Get(0)->inuse = true;  // the only free slot goes meanwhile
    G::sp().Get(0)->name = "late";
    Choose(Bleeding::Child);
    // The screen still answers its caller and hides its panel, but skips the question about the
    // explanation. The child stays as it was, with no ceremony counted.
    ASSERT_TRUE(RunUntil([&] { return !answers.empty(); }, 60));
    EXPECT_TRUE(Question().empty());
    EXPECT_EQ(pp.cur_koham_form(), KohamForm::child);
    EXPECT_EQ(pp.num_of_adult_ceremony(), 0);
    EXPECT_EQ(G::kohamu_event_status(), std::optional<bool>(false));
    EXPECT_FALSE(Panel()->activeSelf());
}

TEST_F(Ceremony, TheExplanationQuestionOpensTheSubcageScreenInExplanationMode) {
    struct Case {
        const char* name;
        bool yes;
    };
    for (const Case& c : std::vector<Case>{{"yes", true}, {"no", false}}) {
        SCOPED_TRACE(c.name);
        Mother();
        Roster(std::vector<SP::Item>(1));
        answers.clear();
        // Without this the line logged in the first pass would satisfy the check for EVENT_SUBCAGE
        // in the second.
        FirebaseAnalytics::ClearLines();
        OpenToPages();
        ToSelection();
        Choose(Bleeding::Parent);
        ASSERT_TRUE(QuestionUp());
        EXPECT_TRUE(Analytics(Screen::EVENT_SUBCAGE));
        EXPECT_EQ(Question(), TP::Get(TID::ev_subcageexp_need));
        EXPECT_EQ(QuestionButton("Text_NO"), TP::Get(TID::g_no));
        EXPECT_EQ(QuestionButton("Text_YES"), TP::Get(TID::g_yes));
        Answer(c.yes);
        // A no ends the ceremony directly; the sub-cage screen must not have been kicked.
        if (!c.yes) {
            ASSERT_TRUE(RunUntil([&] { return !answers.empty(); }, 10));
            EXPECT_FALSE(subcage->m_kickcb);
            continue;
        }
        ASSERT_TRUE(RunUntil([&] { return static_cast<bool>(subcage->m_kickcb); }, 10));
        // m_bExp tells the sub-cage screen that it was opened for the explanation, and the
        // ceremony hides its own panel meanwhile.
        EXPECT_TRUE(subcage->m_bExp);
        EXPECT_FALSE(Panel()->activeSelf());
        // The explanation is read; the ceremony waits for the sub-cage screen's callback.
        ASSERT_TRUE(RunUntil([&] { return !Balloon().empty(); }, 120));
        // Thirty frames with a balloon open and no answer show that the ceremony is really waiting
        // and not just slow to finish.
        Step(30);
        EXPECT_TRUE(answers.empty());
        // Reads page after page. After each forward answer it waits for the next balloon or for
        // the sub-cage screen to reach S_WAIT_EVENT; the wait's result is dropped, as the ASSERT
        // after the loop checks the final state.
        while (!Balloon().empty()) {
            AnswerBalloon(true);
            RunUntil([&] { return !Balloon().empty() || subcage->GetStateName() == "S_WAIT_EVENT"; }, 120);
        }
        ASSERT_TRUE(RunUntil([&] { return subcage->GetStateName() == "S_WAIT_EVENT"; }, 120));
        EXPECT_TRUE(answers.empty());
        // Reading the explanation is not enough: leaving the sub-cage screen calls the ceremony
        // back, and then the ceremony answers its own caller, once.
        Press(subcage->m_panel.get(), UISubcageControl::BUTTON_EXIT);
        ASSERT_TRUE(RunUntil([&] { return !answers.empty(); }, 120)) << subcage->GetStateName();
        EXPECT_EQ(answers.size(), 1u);
    }
}

// ---- Closing.

TEST_F(Ceremony, EveryCourseClosesTheSameWayAndASecondCeremonyStartsOnPageOne) {
    struct Case {
        const char* name;
        bool subcage;
        Bleeding stays;
        // The ceremony answers with the last button of its own windows, which is the confirming
        // yes; closing the later messages does not change it.
        const char* lastEvent;
    };
    for (const Case& c : std::vector<Case>{{"departure, parent stays", false, Bleeding::Parent, "Button_YES_Decide"},
                                           {"departure, child stays", false, Bleeding::Child, "Button_YES_Decide"},
                                           {"sub-cage, child stays", true, Bleeding::Child, "Button_YES_Decide"}}) {
        SCOPED_TRACE(c.name);
        // The second round uses the same screen object, so page numbers, end flags or callbacks
        // left over from the first would fail the checks after OpenToPages.
        for (int round = 0; round < 2; ++round) {
            SCOPED_TRACE(round);
            Mother();
            pp.set_cur_koham_adultceremony_postphone(true);
            if (c.subcage)
                Slots(1, 0);
            else
                Slots(1, 1);
            answers.clear();
            // Both are put back to the values that closing is expected to change: the request is
            // off, and the home panel is set active for the next opening to hide.
            G::request_interstation_on_uihome = false;
            homePanel->SetActive(true);
            OpenToPages();
            EXPECT_EQ(c.subcage ? screen->m_msg_id2 : screen->m_msg_id, 1);
            EXPECT_FALSE(c.subcage ? screen->bEndText2 : screen->bEndText);
            WholeCeremony(c.stays);
            // Three more frames let the screen return to its idle state and would let a repeated
            // callback show up as a second entry in answers.
            Step(3);
            EXPECT_EQ(answers, std::vector<std::string>{c.lastEvent});
            EXPECT_TRUE(G::request_interstation_on_uihome);
            EXPECT_FALSE(Panel()->activeSelf());
            EXPECT_TRUE(homePanel->activeSelf());
            EXPECT_FALSE(screen->m_kickcb);
            EXPECT_EQ(State(), "S_WAIT_KICK1");
        }
    }
}
