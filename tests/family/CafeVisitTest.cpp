// The cafe visit frame by frame: the entry roads, the usage window and the fee, the official
// partner, the draws, the meeting messages, the birth record, the advertisements of the meeting
// ends and the guided first visit. The friend list, the dialogs, the coat fetch and the
// advertisement are played by the test; the message windows are the real ones.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "data/FriendList.h"
#include "data/TP.h"
#include "engine/ui/Image.h"
#include "family/UICafeControl.h"
#include "framework/Fade.h"
#include "framework/SoundManager.h"
#include "framework/UI2BtnwinControl.h"
#include "framework/UISpriteManager.h"
#include "framework/UIWarnwinControl.h"
#include "model/G.h"
#include "model/GameTime.h"
#include "model/PP.h"
#include "model/PlayerPrefsUtil.h"
#include "model/SettingsSaves.h"
#include "screens/UIFriendlistControl.h"
#include "services/AdMobInterstitialControl.h"
#include "services/FirebaseAnalytics.h"
#include "stage/NetAppUtil.h"
#include "tests/family/CafeRecords.h"
#include "tests/stage/PhotoWorld.h"
#include "tests/support/AnsweringSkinFetcher.h"
#include "tutorial/TutoAdvControl.h"
#include "util/HierarchyUtility.h"
#include "util/RandomUtil.h"

namespace {

using COMP = UICafeControl::COMP;
// The whole run is pinned to this instant. The advertisement limits are set one day before or
// after it, so the outcome does not depend on the day the tests run.
const DateTime kNow(2026, 3, 2, 9, 0, 0, DateTimeKind::Utc);

// The row the friend list hands back: its position, the partner it writes, or a cancel.
struct Choice {
    // Goes into the list's m_selected_index. The next opening of the list in the same visit is
    // expected to carry this row in its m_done_list.
    int index = 0;
    FriendList::Item partner;
    // When set, the partner is not copied to the G::spouse_ fields. AnswerList also sets it by
    // itself once the script has run out.
    bool cancel = false;
};

// Fixture that plays one visit without a person at the screen. A test fills play and queues random
// draws, Visit() kicks the frame, RunVisit() steps it and answers whatever waits, and seen holds
// what came up for the checks. A test with several visits sets seen to {} between them, because a
// closed count left above zero would end the next RunVisit() before its first frame.
class CafeVisit : public PhotoWorld {
protected:
    // Order matters here: the clock is fixed before the animal's record is dated from it, and the
    // services and templates exist before the controls are created and stepped.
    void SetUp() override {
        PhotoWorld::SetUp();
        PlayerPrefsUtil::ResetTable();
        TP::CreateList();
        TP::Lang(Lang::ENG);
        // Static members such as m_born_ok outlive the fixture, so a result from an earlier test
        // would still be there without this.
        UICafeControl::ResetStatics();
        RandomUtil::ClearNextInts();
        FirebaseAnalytics::ClearLines();
        DateTime::SetNowOverride(kNow);
        GameTime::set_timezone(TimeSpan::FromHours(0));
        PP::current = &pp;
        // Dated relative to the overridden clock, so this must come after SetNowOverride and
        // set_timezone. The animal is the male "Mochi" that the birth test expects as the father.
        CafeRecords::Mochi(pp, GameTime::now().AddDays(-20));
        // Enough for one visit: the fee is 500 and the entry asks for more than that.
        pp.set_coin(1000);
        // True means the guided visit is already done, so a test gets the ordinary road unless it
        // sets the status itself.
        G::set_tutoadv_cafe_status(true);
        G::tutoadv_disable_home_key = false;
        G::tutoadv_mode = TutoAdvMode::none;
        G::friend_list.reset();
        // Decides how many friend rows the guided visit has to rule out; that test expects the
        // rows 1 to 10 as done.
        G::friend_list_max = 10;
        G::sig_destroy = DestroyMode::none;
        SettingsSaves::set_ADVERTIZEMENTLIMIT(kNow.AddDays(1));  // the advertisement-free window runs
        NetAppUtil::m_server_override.reset();
        engine::Node* services = engine::Node::Create("Services");
        skins = services->AddComponent<AnsweringSkinFetcher>();
        guide = services->AddComponent<TutoAdvControl>();
        // The component is disabled and its request callback is picked up by Frame() instead,
        // which makes the test the one that answers the dialog.
        guide->SetEnabled(false);
        TutoAdvControl::V = guide;
        ads = services->AddComponent<AdMobInterstitialControl>();
        // Disabled for the same reason as the guide: the request stays in m_reqcb until Frame()
        // counts it and calls it.
        ads->SetEnabled(false);
        AdMobInterstitialControl::V = ads;
        // The screens' sprite list with the frame's two backdrops.
        engine::Node* sprites = engine::Node::Create("Sprites");
        // The node stays inactive while the list is being filled and is switched on only when both
        // sprites are in it.
        sprites->SetActive(false);
        auto* spriteList = sprites->AddComponent<UISpriteManager>();
        for (const char* name : {"friend_bg", "friend_djan_bg"})
            spriteList->m_sprite_list.push_back(engine::SpriteRegistry::Get().Get(name));
        sprites->SetActive(true);
        AddTemplate("2ButtonWindow");
        AddTemplate("WarningWindow");
        AddTemplate("StandInScreen");
        AddTemplate("friendUI");
        AddTemplate("matchingUI");
        twobtn = Create<UI2BtnwinControl>("UI2BtnwinControl");
        warnwin = Create<UIWarnwinControl>("UIWarnwinControl");
        list = Create<UIFriendlistControl>(UIFriendlistControl::ClassName);
        cafe = Create<UICafeControl>(UICafeControl::ClassName);
        // Both controls need some frames to get to their waiting state. The limit of 20 turns a
        // control that hangs into a failed assertion instead of an endless loop.
        for (int i = 0; i < 20 && (cafe->GetStateName() != "S_WAIT_KICK" || list->GetStateName() != "S_WAIT_KICK"); ++i)
            Step();
        ASSERT_EQ(cafe->GetStateName(), "S_WAIT_KICK");
        ASSERT_EQ(list->GetStateName(), "S_WAIT_KICK");
        // The list is played by the test: its kicks are read and answered.
        UIWindowParts::Host(*list)->SetEnabled(false);
    }
    // Undoes the globals that SetUp() and the visits have touched. PP::current has to be cleared
    // because it points at the fixture's own pp, which is gone after the test.
    void TearDown() override {
        TutoAdvControl::V = nullptr;
        AdMobInterstitialControl::V = nullptr;
        RandomUtil::ClearNextInts();
        UICafeControl::ResetStatics();
        NetAppUtil::m_server_override.reset();
        DateTime::SetNowOverride(std::nullopt);
        G::tutoadv_mode = TutoAdvMode::none;
        G::tutoadv_disable_home_key = false;
        G::sig_destroy = DestroyMode::none;
        G::request_interstation_on_uihome = false;
        G::friend_list.reset();
        PP::current = nullptr;
        PlayerPrefsUtil::ResetTable();
        PhotoWorld::TearDown();
    }

    // A friend record named "Hana" with the sex the test wants. The player's animal is male, so
    // FEMALE gives a pair that can match and MALE the same-sex meeting.
    static FriendList::Item Partner(Sex sex, HAMSTERTYPE type = HAMSTERTYPE::PANDA) {
        FriendList::Item f = CafeRecords::Friend("Hana");
        f.sex = sex;
        f.type = type;
        return f;
    }

    // What the player does, and what the run saw.
    struct Player {
        // Taken from the front, one per opening. An empty script cancels the list, which is how a
        // visit ends when the test has nothing more to choose.
        std::vector<Choice> choices;             // one per opening of the list
        bool enter = true;                       // the usage window's answer
        // One queue for both kinds of window, used up in the order in which they open. When it is
        // empty the answer is yes.
        std::vector<bool> questions;             // answers of the two-button and warning windows
        // Used up from the front, one per first message. When it is empty Button_Matching is
        // pressed.
        std::vector<std::string> meetingButton;  // the button pressed on each first message
        bool holdMeeting = false;                // the first message is left open
    } play;
    struct Seen {
        // firstMessages also takes the text of the failure window, so a failed match leaves two
        // entries there.
        std::vector<std::string> messages, questions, warnings, firstMessages;
        std::vector<TutoAdvMode> dialogs;
        std::vector<std::vector<int>> doneLists;
        std::vector<bool> paidCoin;
        // Master volume read just before the advertisement's callback runs, so it shows whether
        // the sound was off while the advertisement was up.
        std::vector<float> volumeDuringAd;
        // Coins at each opening of the list; comparing neighbouring entries shows which meeting
        // took the fee.
        std::vector<int> coinsAtList;
        int ads = 0;
        int listOpenings = 0;
        bool useWindow = false;
        // Overwritten at each first message, so after several meetings it tells about the last
        // one.
        bool cancelShownOnFirst = false;
        std::vector<std::string> buttonsOnFirst;  // C, M, F: the buttons shown with each first message
        // Engine time at which the state was first seen, at the end of that frame. Later passes
        // through the same state do not change it.
        std::optional<double> loadingOn, loadingOff;
        int closed = 0;
        // Whether the record loaded back on reaching S_BIRTH_EVENT1 already has the baby form. It
        // stays unset when the visit never gets to that state.
        std::optional<bool> coinsSavedBeforeBirth;
    } seen;

    // Setting the kick callback is what takes the frame out of S_WAIT_KICK, so the mode is written
    // first. The callback runs when the screen closes, and its count is what RunVisit() waits for.
    void Visit() {
        cafe->m_mode = UICafeControl::MODE::CAFE_MODE;
        cafe->m_kickcb = [this](const std::string&) { ++seen.closed; };
    }
    engine::Node* Node(const std::string& name) const {
        return HierarchyUtility::FindGameObject(cafe->m_panel.get(), name);
    }
    // False for a node that does not exist as well as for a hidden one, so an EXPECT_FALSE on it
    // does not prove that the node is there.
    bool Active(const std::string& name) const {
        engine::Node* n = Node(name);
        return n && n->activeInHierarchy();
    }
    std::string Text(const std::string& name) const { return TextOf(cafe->m_panel.get(), name); }
    // Searches only below the usage window, which keeps general names such as Text_YES from being
    // found elsewhere in the panel.
    std::string UseText(const std::string& name) const { return TextOf(Node("Image_CafeUseWindow"), name); }

    // One frame, then every window and request that waits is answered as play says.
    void Frame() {
        Step();
        if (MsgShown()) {
            seen.messages.push_back(MsgText());
            CloseMsg();
        }
        if (engine::Node* p = twobtn->m_panel.get(); p && p->activeInHierarchy()) {
            seen.questions.push_back(TextOf(p, "Text_MessageWindow"));
            // Yes is the default, so a test lists answers only up to the last no it needs.
            const bool yes = play.questions.empty() ? true : play.questions.front();
            if (!play.questions.empty()) play.questions.erase(play.questions.begin());
            Press(p, yes ? "Button_YES" : "Button_NO");
        }
        // Draws on the same answer queue as the two-button window above. If both are open in one
        // frame, the two-button window takes the first answer.
        if (engine::Node* p = warnwin->m_panel.get(); p && p->activeInHierarchy()) {
            seen.warnings.push_back(TextOf(p, "Text_WarningWindow@1"));
            const bool yes = play.questions.empty() ? true : play.questions.front();
            if (!play.questions.empty()) play.questions.erase(play.questions.begin());
            Press(p, yes ? "Button_YES" : "Button_NO");
        }
        // The state is tested along with the window, so the button is sent only while the frame is
        // in S_ENTER_CAFE.
        if (Active("Image_CafeUseWindow") && cafe->GetStateName() == "S_ENTER_CAFE") {
            seen.useWindow = true;
            Send(cafe, play.enter ? "Button_YES" : "Button_NO");
        }
        // The request is emptied before it is called. It is thus answered once, and a new request
        // made from inside the callback is not wiped out afterwards.
        if (auto cb = std::exchange(guide->m_reqcb, nullptr)) {
            // Read before the callback, because the visit may go on to change the mode; after the
            // closing dialogs the tests find it back at none.
            seen.dialogs.push_back(G::tutoadv_mode);
            cb();
        }
        if (auto cb = std::exchange(ads->m_reqcb, nullptr)) {
            ++seen.ads;
            seen.volumeDuringAd.push_back(SoundManager::m_masterVolume);
            cb();
        }
        // A kick callback that is set means the frame has opened the list and is waiting for a
        // row.
        if (list->m_kickcb) AnswerList();
        // Either message window marks a first meeting ready to be answered. With holdMeeting set
        // this is skipped and the message stays open for a test to look at.
        if (!play.holdMeeting && cafe->GetStateName() == "S_FIREST_ENCOUNT" &&
            (Active("Image_NormalMatchingTextWindow") || Active("Image_BadMatchingTextWindow"))) {
            // The two windows have separate text nodes, so the one that is shown decides which
            // text is read.
            const bool friendly = Active("Image_NormalMatchingTextWindow");
            seen.firstMessages.push_back(Text(friendly ? "Text_NormalMatchingText" : "Text_BadMatchingText"));
            seen.cancelShownOnFirst = Active("Button_Cacdel");
            seen.buttonsOnFirst.push_back(std::string(Active("Button_Cacdel") ? "C" : "") +
                                          (Active("Button_Matching") ? "M" : "") + (Active("Button_Finish") ? "F" : ""));
            std::string button = play.meetingButton.empty() ? "Button_Matching" : play.meetingButton.front();
            if (!play.meetingButton.empty()) play.meetingButton.erase(play.meetingButton.begin());
            // A meeting without a match button, such as the one with a partner of the same sex,
            // can only be finished. The scripted entry has already been used up at this point,
            // even when it is overruled here.
            if (!Active("Button_Matching")) button = "Button_Finish";
            Send(cafe, button);
        }
        // The failure after a match shows its text in the same bad-message window, but in another
        // state and with Button_Finish as its answer.
        if (cafe->GetStateName() == "S_FAIL" && Active("Image_BadMatchingTextWindow")) {
            seen.firstMessages.push_back(Text("Text_BadMatchingText"));
            Send(cafe, "Button_Finish");
        }
        const double now = engine().time();
        if (cafe->GetStateName() == "S_TIMEOUT_SET" && !seen.loadingOn) seen.loadingOn = now;
        if (cafe->GetStateName() == "S_HIDELOADING" && !seen.loadingOff) seen.loadingOff = now;
        // Loads the saved table back on the first frame in this state. A birth that was recorded
        // but not yet saved would not show the baby form here. Doing it once is enough, and the
        // optional guards against a second load.
        if (cafe->GetStateName() == "S_BIRTH_EVENT1" && !seen.coinsSavedBeforeBirth) {
            PlayerPrefsUtil::Load();
            seen.coinsSavedBeforeBirth = G::pp()->cur_koham_form() == KohamForm::baby;
        }
    }
    // Stands in for the friend list: notes what the frame handed over, then writes the results
    // where the frame looks for them, which are m_canceled, m_selected_index and the G::spouse_
    // fields. The callback comes last because it lets the frame go on and read them.
    void AnswerList() {
        ++seen.listOpenings;
        seen.doneLists.push_back(list->m_done_list);
        seen.paidCoin.push_back(list->m_paid_coin);
        seen.coinsAtList.push_back(pp.coin());
        EXPECT_EQ(list->m_mode, UIFriendlistControl::MODE::SELECT_SPOUSE);
        Choice c;
        if (!play.choices.empty()) {
            c = play.choices.front();
            play.choices.erase(play.choices.begin());
        } else {
            // Without this a visit with no choices left would open the list again and again until
            // the frame limit.
            c.cancel = true;
        }
        list->m_canceled = c.cancel;
        list->m_selected_index = c.index;
        // A cancel leaves the spouse fields as the previous choice set them.
        if (!c.cancel) {
            G::spouse_type = c.partner.type;
            G::spouse_sex = c.partner.sex;
            G::spouse_date = c.partner.date;
            G::spouse_skin = c.partner.skin;
            G::spouse_name = c.partner.name;
        }
        // Cleared before the call, so that Frame() takes the list as waiting again only after a
        // new kick.
        std::exchange(list->m_kickcb, nullptr)(c.cancel ? "Button_Exit" : "button_FriendItem_0");
    }
    // Runs the visit until the screen has closed (at most n frames); whether it did.
    // Whether the analytics lines hold the words in this order.
    static bool AnalyticsInOrder(const std::vector<std::string>& words) {
        // Counts the words found so far. A line is compared with the next expected word only, so
        // other lines may lie between, but a wrong order never reaches the full count. One line
        // can satisfy at most one word.
        size_t w = 0;
        for (const std::string& line : FirebaseAnalytics::lines())
            if (w < words.size() && line.find(words[w]) != std::string::npos) ++w;
        return w == words.size();
    }
    // The additional step after the close gives the frame time to return to S_WAIT_KICK. The
    // result is true only if the screen closed exactly once and is ready for another kick;
    // otherwise the state and the transitions so far are reported. Callers wrap it in ASSERT_TRUE
    // so that later checks do not run on half a visit.
    bool RunVisit(int n = 3000) {
        for (int i = 0; i < n && seen.closed == 0; ++i) Frame();
        Step();
        if (seen.closed != 1 || cafe->GetStateName() != "S_WAIT_KICK")
            ADD_FAILURE() << "the visit stopped in " << cafe->GetStateName() << "\n" << cafe->m_transitions.Describe();
        return seen.closed == 1 && cafe->GetStateName() == "S_WAIT_KICK";
    }

    // The player's record itself, not a copy: PP::current points here, so tests read the effects
    // of a visit straight from it.
    PP pp;
    // This and the pointers below refer to components living on engine nodes; the fixture does not
    // delete them.
    AnsweringSkinFetcher* skins = nullptr;
    TutoAdvControl* guide = nullptr;
    AdMobInterstitialControl* ads = nullptr;
    UI2BtnwinControl* twobtn = nullptr;
    UIWarnwinControl* warnwin = nullptr;
    UIFriendlistControl* list = nullptr;
    UICafeControl* cafe = nullptr;
};

// ==== The draws and the choice of the official partner ====

TEST(CafeDraws, TheCompatibilityAndBirthDrawsCutWhereTheTablesSay) {
    // First and last value of each band: 0 to 2 VERYGOOD, 3 to 27 GOOD, 28 to 52 BAD, 53 to 99
    // VERYBAD. Out of a hundred draws that is 3, 25, 25 and 47.
    const std::pair<int, COMP> comps[] = {{0, COMP::VERYGOOD}, {2, COMP::VERYGOOD}, {3, COMP::GOOD},
                                          {27, COMP::GOOD},    {28, COMP::BAD},     {52, COMP::BAD},
                                          {53, COMP::VERYBAD}, {99, COMP::VERYBAD}};
    for (auto [r, want] : comps) EXPECT_EQ(UICafeControl::CompOf(r), want) << r;
    struct Born {
        COMP comp;
        int r;
        bool baby;
    };
    // A baby comes when the draw is below the limit of the compatibility: 50 for GOOD, 5 for BAD,
    // 1 for VERYBAD. VERYGOOD has one even at the highest draw, 99.
    const Born births[] = {{COMP::VERYGOOD, 99, true}, {COMP::GOOD, 49, true}, {COMP::GOOD, 50, false},
                           {COMP::BAD, 4, true},       {COMP::BAD, 5, false},  {COMP::VERYBAD, 0, true},
                           {COMP::VERYBAD, 1, false}};
    for (const Born& b : births)
        EXPECT_EQ(UICafeControl::BornOf(b.comp, b.r), b.baby) << static_cast<int>(b.comp) << " " << b.r;
    // A birth draw without a compatibility has to raise an error that names its site, not quietly
    // answer no.
    try {
        UICafeControl::BornOf(COMP::none, 0);
        ADD_FAILURE() << "no error for a meeting without a compatibility";
    } catch (const std::system_error& e) {
        EXPECT_NE(std::string(e.what()).find(UICafeControl::ERR_COMP), std::string::npos) << e.what();
    }
}

// The search starts at the drawn position and walks forward, wrapping at the end, to the first
// entry whose sex differs from the player's.
TEST(CafeDraws, TheOfficialPartnerIsOfTheOtherSexFromTheDrawnPosition) {
    auto item = [](const char* name, Sex sex) {
        FriendList::Item f;
        f.name = name;
        f.sex = sex;
        return f;
    };
    const std::vector<FriendList::Item> officials = {item("m0", Sex::MALE), item("f1", Sex::FEMALE),
                                                     item("m2", Sex::MALE), item("f3", Sex::FEMALE)};
    struct Case {
        Sex player;
        int r;
        const char* want;
    };
    // r runs from 0 to the count, both included; the count itself wraps to the first entry.
    const Case cases[] = {{Sex::FEMALE, 0, "m0"}, {Sex::FEMALE, 1, "m2"}, {Sex::FEMALE, 3, "m0"},
                          {Sex::FEMALE, 4, "m0"}, {Sex::MALE, 0, "f1"},   {Sex::MALE, 2, "f3"},
                          {Sex::MALE, 4, "f1"},   {Sex::none, 3, "f3"}};
    for (const Case& c : cases) {
        engine::Engine e;
        RandomUtil::QueueNextInts({c.r});
        EXPECT_EQ(UICafeControl::ChooseOfficial(officials, c.player).name, c.want) << c.r;
        RandomUtil::ClearNextInts();
    }
    engine::Engine e;
    // With nobody of the other sex the search has to end and give back an empty record, which
    // callers can tell by Sex::none.
    const FriendList::Item none = UICafeControl::ChooseOfficial({item("m0", Sex::MALE)}, Sex::MALE);
    EXPECT_EQ(none.sex, Sex::none);
    EXPECT_TRUE(none.name.empty());
}

// Checks the combined odds over many draws, with and without the second chance that a family
// without a baby gets.
TEST(CafeDraws, TheBabyChancesOfOneHundredThousandMatchesFollowTheTable) {
    engine::Engine e;
    // A fixed seed makes the sample the same in each run, so the test cannot fail by bad luck now
    // and then.
    e.random().Seed(20260302);
    // First the chance with the second draw, then without it. The second draw succeeds in 70 of
    // 100 cases, so GOOD gives 50 + 50 * 0.7 = 85, BAD 5 + 95 * 0.7 = 71.5 and VERYBAD 1 + 99 *
    // 0.7 = 70.3.
    const std::pair<COMP, std::pair<double, double>> want[] = {{COMP::GOOD, {85.0, 50.0}},
                                                               {COMP::BAD, {71.5, 5.0}},
                                                               {COMP::VERYBAD, {70.3, 1.0}},
                                                               {COMP::VERYGOOD, {100.0, 100.0}}};
    constexpr int kMatches = 100000;
    for (auto [comp, chances] : want) {
        int without = 0, with = 0;
        for (int i = 0; i < kMatches; ++i) {
            // GetInt(99) includes 99, which makes a hundred equally likely values.
            const bool born = UICafeControl::BornOf(comp, RandomUtil::GetInt(99));
            if (born || RandomUtil::GetInt(99) < 70) ++without;  // the second chance, no baby in the family
            if (UICafeControl::BornOf(comp, RandomUtil::GetInt(99))) ++with;
        }
        // At 100000 matches the standard deviation is at most about 0.16 points, so half a point
        // leaves room for chance but not for a wrong limit.
        EXPECT_NEAR(100.0 * without / kMatches, chances.first, 0.5) << static_cast<int>(comp);
        EXPECT_NEAR(100.0 * with / kMatches, chances.second, 0.5) << static_cast<int>(comp);
    }
}

// The flag picks between two texture names of the same breed. A breed of NONE gives no name at
// all, not an empty one.
TEST(CafeDraws, ThePartnersCoatIsTheBreedsTextureForThePlayersAnimal) {
    EXPECT_EQ(UICafeControl::SpouseSkinName(HAMSTERTYPE::GOLDEN, true), std::optional<std::string>("hd_ham_gold-a"));
    EXPECT_EQ(UICafeControl::SpouseSkinName(HAMSTERTYPE::GOLDEN, false),
              std::optional<std::string>("hd_ham_gold-a1_diffuse"));
    EXPECT_EQ(UICafeControl::SpouseSkinName(HAMSTERTYPE::NONE, true), std::nullopt);
}

// ==== Entry ====

TEST_F(CafeVisit, TheEntryRoadFollowsTheTutorialStatusTheHomeKeysAndTheMode) {
    struct Case {
        const char* name;
        // No value means the cafe is not open yet, false that the guided visit is still due, true
        // that it is done.
        std::optional<bool> status;
        bool lock;
        TutoAdvMode mode;
        std::vector<TutoAdvMode> dialogs;
        bool guided;
        std::vector<std::string> messages;
    };
    // A due visit is guided when the home keys are free, with a dialog first, or when they are
    // locked and the mode says the player was led here from home. Locked in another mode, it runs
    // as an ordinary visit with the usage window.
    const Case cases[] = {
        {"not open", std::nullopt, false, TutoAdvMode::none, {}, false, {TP::Get(TID::cf_notopen)}},
        {"due, first entry", false, false, TutoAdvMode::none, {TutoAdvMode::GO_FRIEND_LIST_W_1STMSG}, true, {}},
        {"due, led from home", false, true, TutoAdvMode::GO_CAFE_FROM_HOME, {}, true, {}},
        {"due, locked other mode", false, true, TutoAdvMode::GO_FRIEND_LIST, {}, false, {}},
        {"done", true, false, TutoAdvMode::none, {}, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        seen = {};
        play = {};
        // The three globals are set anew for each case, because a guided visit leaves its own mode
        // behind.
        G::set_tutoadv_cafe_status(c.status);
        G::tutoadv_disable_home_key = c.lock;
        G::tutoadv_mode = c.mode;
        Visit();
        ASSERT_TRUE(RunVisit()) << cafe->GetStateName();
        EXPECT_EQ(seen.dialogs, c.dialogs);
        EXPECT_EQ(cafe->m_bTuto, c.guided);
        // The usage window belongs to the ordinary road: a guided visit skips it, and a cafe that
        // is not open never gets that far.
        EXPECT_EQ(seen.useWindow, !c.guided && c.status.has_value());
        EXPECT_EQ(seen.listOpenings, c.status.has_value() ? 1 : 0);
        // Both guided roads end up in the same mode, although only one of them started with a
        // dialog.
        if (c.guided) EXPECT_EQ(G::tutoadv_mode, TutoAdvMode::GO_FRIEND_LIST);
        EXPECT_EQ(seen.messages, c.messages);
        EXPECT_EQ(pp.coin(), 1000);
    }
}

// ==== Coins and fee ====

TEST_F(CafeVisit, TheUsageWindowsTextsAndTheCoinTest) {
    struct Case {
        int coins;
        std::vector<std::string> messages;
        int lists;
    };
    // With 500 the visit ends at the short-of-coins message and the list does not open; with 501
    // the list opens and is cancelled.
    const Case cases[] = {{500, {TP::Get(TID::cf_coin_short)}, 0}, {501, {}, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.coins);
        seen = {};
        pp.set_coin(c.coins);
        Visit();
        ASSERT_TRUE(RunVisit());
        EXPECT_TRUE(seen.useWindow);
        EXPECT_EQ(UseText("Text_CafeUseInfo"), TP::Get(TID::cf_cafe_title));
        EXPECT_EQ(UseText("Text_UsageFee"), TP::Get(TID::cf_riyouryo));
        EXPECT_EQ(UseText("Text_CafeCaution"), TP::Get(TID::cf_donotrefund));
        EXPECT_EQ(UseText("Text_YES"), TP::Get(TID::g_yes));
        EXPECT_EQ(UseText("Text_NO"), TP::Get(TID::g_no));
        EXPECT_EQ(seen.messages, c.messages);
        EXPECT_EQ(seen.listOpenings, c.lists);
        EXPECT_EQ(pp.coin(), c.coins) << "no meeting, no fee";
    }
}

// Follows the coins through two meetings: 501 at the first list, 1 at the second after the fee,
// and still 1 at the third, since the fee is taken once per visit and the low balance no longer
// matters.
TEST_F(CafeVisit, TheFeeIsTakenAndSavedAtTheFirstMeetingOnlyAndTheSameSexIsMetForIt) {
    pp.set_coin(501);
    // Puts 501 into the saved table first, so that reading 1 at the end can only come from a save
    // made by the visit.
    PlayerPrefsUtil::Save();
    // A partner of the player's sex: the fee is taken, the list comes back with the row met;
    // then a refused meeting with a female, free, and the list cancelled.
    play.choices = {{3, Partner(Sex::MALE)}, {2, Partner(Sex::FEMALE)}};
    play.meetingButton = {"Button_Finish", "Button_Cacdel"};
    RandomUtil::QueueNextInts({0, 10, 10});  // the official draw, then the two compatibilities
    Visit();
    ASSERT_TRUE(RunVisit());
    EXPECT_EQ(seen.firstMessages, (std::vector<std::string>{TP::Get(TID::cf_1st_samesex), TP::Get(TID::cf_1st_good)}));
    // The same-sex meeting offers nothing but the finish button; the meeting with the female can
    // be cancelled or matched.
    EXPECT_EQ(seen.buttonsOnFirst, (std::vector<std::string>{"F", "CM"}));
    ASSERT_TRUE(seen.loadingOn && seen.loadingOff);
    EXPECT_GE(*seen.loadingOff - *seen.loadingOn, UICafeControl::LOADING_MIN_SECONDS) << "the loading minimum from S_TIMEOUT_SET";
    EXPECT_EQ(seen.listOpenings, 3);
    EXPECT_EQ(seen.paidCoin, (std::vector<bool>{false, true, true}));
    EXPECT_EQ(seen.coinsAtList, (std::vector<int>{501, 1, 1}));
    // The rows met add up in the order of meeting, and the refused one counts as met too.
    EXPECT_EQ(seen.doneLists, (std::vector<std::vector<int>>{{}, {3}, {3, 2}}));
    EXPECT_EQ(pp.coin(), 1);
    // Empties the table in memory before loading, so the value checked next comes from what was
    // saved.
    PlayerPrefsUtil::ResetTable();
    PlayerPrefsUtil::Load();
    EXPECT_EQ(G::pp()->coin(), 1) << "the payment is saved";
    EXPECT_EQ(G::pp()->cur_koham_form(), KohamForm::none);
}

// Four ways out before the first meeting, each of which must leave the 1000 coins alone.
TEST_F(CafeVisit, LeavingBeforeAMeetingTakesNothing) {
    struct Case {
        const char* name;
        bool enter;
        bool baby;
        std::vector<bool> questions;
        std::optional<std::string> coatError;
        std::vector<std::string> messages;
    };
    const Case cases[] = {
        {"usage window no", false, false, {}, std::nullopt, {}},
        {"baby warning at entry no", true, true, {false}, std::nullopt, {}},
        {"list cancelled", true, false, {}, std::nullopt, {}},
        {"coat not loadable", true, false, {}, std::string("no such skin"), {TP::Get(TID::qr_matcherr3)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        seen = {};
        play = {};
        play.enter = c.enter;
        play.questions = c.questions;
        pp.set_cur_koham_form(c.baby ? KohamForm::child : KohamForm::none);
        // Set in each case, so the cases without an error also clear one left by an earlier case.
        skins->m_fail_with = c.coatError;
        // Only this case needs a partner, because the coat is fetched after a row has been chosen.
        if (c.coatError) play.choices = {{0, Partner(Sex::FEMALE)}};
        Visit();
        ASSERT_TRUE(RunVisit()) << cafe->GetStateName();
        EXPECT_EQ(seen.messages, c.messages);
        EXPECT_EQ(pp.coin(), 1000);
        if (c.baby) EXPECT_EQ(seen.questions, std::vector<std::string>{TP::Get("ev_matewarning")});
    }
}

TEST_F(CafeVisit, AnUnreachableServerEndsTheVisitWithItsMessage) {
    // No server is expected to answer at this address, so the connection attempt fails and the
    // visit takes its no-host road.
    NetAppUtil::m_server_override = "http://127.0.0.1:1";
    Visit();
    // A larger limit than usual, to leave frames for the connection attempt to give up.
    ASSERT_TRUE(RunVisit(5000));
    EXPECT_EQ(seen.messages, std::vector<std::string>{TP::Get(TID::cf_nohost)});
    EXPECT_EQ(seen.listOpenings, 0);
}

// ==== Meeting and birth ====

TEST_F(CafeVisit, AMatchWithABabyRecordsItSavesItAndSendsTheGameBackToItsStart) {
    pp.set_cur_koham_form(KohamForm::child);  // a former child, replaced
    pp.set_num_of_birth(2);
    play.choices = {{0, Partner(Sex::FEMALE, HAMSTERTYPE::PANDA)}};
    // The 1 lies in the band 0 to 2, so the pair is VERYGOOD and the birth draw of 10 cannot fail.
    RandomUtil::QueueNextInts({0, 1, 10});  // the official draw, VERYGOOD, a baby
    Visit();
    ASSERT_TRUE(RunVisit());
    EXPECT_EQ(seen.firstMessages, std::vector<std::string>{TP::Get(TID::cf_1st_verygood)});
    EXPECT_TRUE(seen.cancelShownOnFirst);
    // Replacing the former child has to be confirmed in the warning window; the question at the
    // entry goes through the two-button window and is recorded elsewhere.
    EXPECT_EQ(seen.warnings, std::vector<std::string>{TP::Get(TID::qr_kohamwarn)});
    EXPECT_EQ(seen.coinsSavedBeforeBirth, std::optional<bool>(true)) << "saved before the birth screen";
    EXPECT_TRUE(UICafeControl::m_born_ok);
    EXPECT_EQ(pp.cur_koham_form(), KohamForm::baby);
    EXPECT_EQ(pp.cur_koham_date(), GameTime::now());
    // The dates and the name of the former child must not live on in the new record, so they are
    // back at their starting values.
    EXPECT_EQ(pp.cur_koham_childdate(), DateTime::MinValue());
    EXPECT_EQ(pp.cur_koham_name(), "unknown");
    EXPECT_FALSE(pp.cur_koham_adultceremony_postphone());
    EXPECT_EQ(pp.cur_koham_parent_male(), "Mochi");
    EXPECT_EQ(pp.cur_koham_parent_female(), "Hana");
    EXPECT_EQ(pp.cur_koham_spous(), G::Make_spouse_record_info());
    EXPECT_EQ(pp.num_of_birth(), 3);
    EXPECT_EQ(pp.coin(), 500);
    EXPECT_EQ(G::tutoadv_cafe_status(), std::optional<bool>(true));
    EXPECT_EQ(G::sig_destroy, DestroyMode::backto_game_start);
    // One fetch for the one partner met, and as a single request, not as a stored skin.
    EXPECT_EQ(skins->m_asked.size(), 1u);
    EXPECT_EQ(skins->m_asked[0].first, RemoteSkinSaveControl::REQMODE::get_once);
    EXPECT_EQ(skins->m_asked[0].second, "hd_ham_gold-b");
}

TEST_F(CafeVisit, AFailedMatchShowsTheFailureAndGoesHomeAndABabyInTheFamilyGetsNoSecondChance) {
    struct Case {
        KohamForm family;
        // Refers to the numbers written in the table below, which live as long as the table does;
        // the loop therefore takes each case by reference.
        std::initializer_list<int> draws;
        bool baby;
    };
    // All three draw GOOD with 10 and fail the birth with 50, which is not below 50. The second
    // chance then needs less than 70: 70 fails and 69 succeeds. In the last case the 0 would
    // succeed but must not be drawn at all.
    const Case cases[] = {
        {KohamForm::none, {0, 10, 50, 70}, false},  // GOOD, no baby, no second chance either
        {KohamForm::none, {0, 10, 50, 69}, true},   // GOOD, the second chance brings one
        {KohamForm::child, {0, 10, 50, 0}, false},  // a baby in the family: no second chance
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.family));
        seen = {};
        play = {};
        G::sig_destroy = DestroyMode::none;
        FirebaseAnalytics::ClearLines();
        // Each visit takes 500, and the next one would be turned away with what is left.
        pp.set_coin(1000);
        pp.set_cur_koham_form(c.family);
        play.choices = {{0, Partner(Sex::FEMALE)}};
        // A case may leave draws unused, as the one with a child does, and they would shift the
        // draws of the next one.
        RandomUtil::ClearNextInts();
        RandomUtil::QueueNextInts(c.draws);
        Visit();
        ASSERT_TRUE(RunVisit());
        EXPECT_EQ(UICafeControl::m_born_ok, c.baby);
        EXPECT_EQ(pp.cur_koham_form() == KohamForm::baby, c.baby);
        EXPECT_TRUE(
            AnalyticsInOrder({"mating_try", c.baby ? "mating_result,result=success" : "mating_result,result=faild"}));
        // A failed match adds its own text after the first message; with a baby the visit goes on
        // to the birth instead.
        if (!c.baby)
            EXPECT_EQ(seen.firstMessages,
                      (std::vector<std::string>{TP::Get(TID::cf_1st_good), TP::Get(TID::cf_2nd_faild)}));
        EXPECT_EQ(G::sig_destroy, c.baby ? DestroyMode::backto_game_start : DestroyMode::none);
    }
}

// Stops the visit at the open first message to look at the frame itself, then lets it run to its
// end.
TEST_F(CafeVisit, TheMeetingFrameWearsTheAnimalsSpriteAndItsTitles) {
    play.choices = {{0, Partner(Sex::FEMALE)}};
    // 60 falls in the band 53 to 99, so the pair is VERYBAD and the message must appear in the
    // bad-message window.
    RandomUtil::QueueNextInts({0, 60});
    play.meetingButton = {"Button_Cacdel"};
    play.holdMeeting = true;
    Visit();
    for (int i = 0; i < 3000 && cafe->GetStateName() != "S_FIREST_ENCOUNT"; ++i) Frame();
    ASSERT_EQ(cafe->GetStateName(), "S_FIREST_ENCOUNT");
    // Plain steps and not Frame(), so that nothing is answered while the window comes up.
    Step(2);
    EXPECT_TRUE(Active("Image_MatchingBG"));
    for (const char* bar : {"Image_MatchingTop", "Image_MatchingBottom"}) {
        auto* image = Node(bar)->GetComponent<engine::Image>();
        ASSERT_TRUE(image && image->sprite) << bar;
        // The sprite list offers two backdrops, and this animal has to get friend_bg. The pointers
        // are compared, so an equal-looking copy would not pass.
        EXPECT_EQ(image->sprite.get(), engine::SpriteRegistry::Get().Get("friend_bg").get()) << bar;
    }
    EXPECT_EQ(Text("Text_MatchingTitle"), TP::Get(TID::cf_kouryu));
    EXPECT_EQ(Text("Text_Cancel"), TP::Get(TID::g_cancel));
    EXPECT_EQ(Text("Text_Matching"), TP::Get(TID::cf_matching));
    EXPECT_EQ(Text("Text_Finish"), TP::Get(TID::cf_finish));
    EXPECT_TRUE(Active("Image_BadMatchingTextWindow"));
    EXPECT_FALSE(Active("Image_NormalMatchingTextWindow")) << "the two windows exclude each other";
    EXPECT_EQ(Text("Text_BadMatchingText"), TP::Get(TID::cf_1st_verybad));
    EXPECT_TRUE(Active("Button_Cacdel"));
    EXPECT_TRUE(Active("Button_Matching"));
    EXPECT_FALSE(Active("Button_Finish"));
    // From here on Frame() answers again: it presses the scripted cancel, and the empty choice
    // list then ends the visit.
    play.holdMeeting = false;
    ASSERT_TRUE(RunVisit());
    EXPECT_FALSE(Active("Image_MatchingBG"));
}

// ==== Advertisements ====

TEST_F(CafeVisit, MeetingEndsBringNoticesAndAdvertisementsByTheirCountInTheVisit) {
    // Moves the limit into the past, which ends the advertisement-free time set up by the fixture.
    SettingsSaves::set_ADVERTIZEMENTLIMIT(kNow.AddDays(-1));
    // A value other than full volume, so the check at the end shows that the earlier level is
    // restored and not just set to 1.
    SoundManager::SetMasterVolume(0.8f);
    // Rows 1 to 5, leaving out row 0, which is the one the guided visit keeps for the official
    // partner.
    for (int i = 0; i < 5; ++i) play.choices.push_back({i + 1, Partner(Sex::FEMALE)});
    play.meetingButton = std::vector<std::string>(5, "Button_Cacdel");
    Visit();
    ASSERT_TRUE(RunVisit(8000));
    EXPECT_EQ(seen.messages, std::vector<std::string>(3, TP::Get(TID::cf_addnotice)));
    EXPECT_EQ(seen.ads, 3) << "ends 1, 2 and 5";
    EXPECT_EQ(seen.volumeDuringAd, std::vector<float>(3, 0.0f));
    EXPECT_FLOAT_EQ(SoundManager::m_masterVolume, 0.8f);
    // The count starts again with the next visit.
    seen = {};
    // The first visit left 500 coins, which the entry would refuse.
    pp.set_coin(1000);
    play.choices = {{1, Partner(Sex::FEMALE)}};
    play.meetingButton = {"Button_Cacdel"};
    Visit();
    ASSERT_TRUE(RunVisit(3000));
    EXPECT_EQ(seen.ads, 1);
}

// Two meeting ends, which outside this window would each bring an advertisement. The fixture's
// limit lies a day ahead, so here neither does.
TEST_F(CafeVisit, InTheAdvertisementFreeWindowNoNoticeNoAdvertisementAndThePendingOneIsDropped) {
    play.choices = {{1, Partner(Sex::FEMALE)}, {2, Partner(Sex::FEMALE)}};
    play.meetingButton = {"Button_Cacdel", "Button_Cacdel"};
    // A request left waiting for the home screen has to be dropped by the visit, not kept until
    // the window is over.
    G::request_interstation_on_uihome = true;
    Visit();
    ASSERT_TRUE(RunVisit());
    EXPECT_TRUE(seen.messages.empty());
    EXPECT_EQ(seen.ads, 0);
    EXPECT_FALSE(G::request_interstation_on_uihome);
}

// ==== The guided visit ====

TEST_F(CafeVisit, TheGuidedVisitIsFreeOffersOnlyTheOfficialRowAndAlwaysBringsABaby) {
    G::set_tutoadv_cafe_status(false);
    G::tutoadv_disable_home_key = true;
    G::tutoadv_mode = TutoAdvMode::GO_CAFE_FROM_HOME;
    pp.set_coin(0);
    play.choices = {{0, Partner(Sex::FEMALE)}};
    RandomUtil::QueueNextInts({0, 99, 99});  // the official draw, a VERYBAD draw, a failing birth draw
    Visit();
    ASSERT_TRUE(RunVisit());
    EXPECT_FALSE(seen.useWindow);
    // The friend rows are handed over as already met from the start, so only row 0 can be chosen.
    EXPECT_EQ(seen.doneLists, (std::vector<std::vector<int>>{{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}}));
    // The list is told that the fee is paid although nothing was taken, which keeps the 0 coins
    // from mattering.
    EXPECT_EQ(seen.paidCoin, std::vector<bool>{true});
    EXPECT_EQ(seen.firstMessages, std::vector<std::string>{TP::Get(TID::cf_1st_verygood)});
    EXPECT_FALSE(seen.cancelShownOnFirst);
    EXPECT_EQ(pp.coin(), 0);
    EXPECT_EQ(pp.cur_koham_form(), KohamForm::baby);
    EXPECT_EQ(seen.dialogs, std::vector<TutoAdvMode>{TutoAdvMode::CAFE_TURO_DONE});
    EXPECT_FALSE(G::tutoadv_disable_home_key);
    // The end of the guided visit releases the home keys and the mode together and marks the
    // status as done, so the next visit takes the ordinary road.
    EXPECT_EQ(G::tutoadv_mode, TutoAdvMode::none);
    EXPECT_EQ(G::tutoadv_cafe_status(), std::optional<bool>(true));
    EXPECT_TRUE(AnalyticsInOrder(
        {"cafetuo_enter", "mating_try", "mating_result,result=success", "cafe_birth_onechild", "cafetuo_end"}));
}

// The failure closes the tutorial mode and frees the home keys, but the status remains false, so
// the guided visit is offered again.
TEST_F(CafeVisit, AGuidedVisitThatFailsShowsItsMessageThenTheAbortDialogAndStaysDue) {
    G::set_tutoadv_cafe_status(false);
    G::tutoadv_disable_home_key = true;
    G::tutoadv_mode = TutoAdvMode::GO_CAFE_FROM_HOME;
    pp.set_closenessLevel(12);
    pp.set_closeness(-100000);  // far too bad a relation
    Visit();
    ASSERT_TRUE(RunVisit());
    EXPECT_EQ(seen.messages, std::vector<std::string>{TP::Get(TID::qr_nothealth)});
    EXPECT_EQ(seen.dialogs, std::vector<TutoAdvMode>{TutoAdvMode::ABORT_TUTO});
    EXPECT_FALSE(G::tutoadv_disable_home_key);
    EXPECT_EQ(G::tutoadv_mode, TutoAdvMode::none);
    EXPECT_EQ(G::tutoadv_cafe_status(), std::optional<bool>(false));
}

}  // namespace

namespace {

// Forces a contradiction between the match and its message, to show that the frame raises its
// error there instead of telling the player of a failure.
TEST_F(CafeVisit, TheFailureMessageWithABabyDrawnRaisesItsSiteError) {
    std::vector<std::string> raised;
    // Collects only exceptions from the engine's log; this is how an error raised inside a state
    // can be seen by the test.
    const int sub = engine().log().Subscribe([&](const std::string& m, const std::string&, engine::LogType t) {
        if (t == engine::LogType::Exception) raised.push_back(m);
    });
    play.choices = {{0, Partner(Sex::FEMALE)}};
    RandomUtil::QueueNextInts({0, 10, 50, 70});  // GOOD, no baby, no second chance
    Visit();
    // Stops after the match has been decided and before the failure message, the moment at which
    // the flag can still be turned over.
    for (int i = 0; i < 3000 && cafe->GetStateName() != "S_FADEIN_IFNEED2"; ++i) Frame();
    ASSERT_EQ(cafe->GetStateName(), "S_FADEIN_IFNEED2");
    UICafeControl::m_born_ok = true;  // an impossible state: the match said no baby
    // Ends as soon as an error has been logged; the limit of 60 frames covers the case that none
    // comes.
    for (int i = 0; i < 60 && raised.empty(); ++i) Frame();
    engine().log().Unsubscribe(sub);
    ASSERT_EQ(raised.size(), 1u);
    EXPECT_NE(raised[0].find(UICafeControl::ERR_FAIL_WITH_BABY), std::string::npos) << raised[0];
    // The frame stays in the state that raised the error and does not go on to close the visit.
    EXPECT_EQ(cafe->GetStateName(), "S_FAIL");
}

}  // namespace
