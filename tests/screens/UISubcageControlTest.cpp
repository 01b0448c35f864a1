// The sub-cage screen: the list over the sorted roster (order, numbering, row texts, captions,
// backdrops, rebuilds), blank rows and the first purchase question, the purchase with its
// refusals, the buying window, explanation mode, and rosters or row names it must not trust.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "data/GAD.h"
#include "data/HAMSTERTYPE_DATA.h"
#include "data/TP.h"
#include "engine/Animation.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "framework/Fade.h"
#include "framework/UI2BtnwinControl.h"
#include "framework/UIMsgwinControl.h"
#include "framework/UIOnesanControl.h"
#include "framework/UISpriteManager.h"
#include "model/G.h"
#include "model/GameTime.h"
#include "model/Mission.h"
#include "model/PP.h"
#include "model/PlayerPrefsUtil.h"
#include "model/SP.h"
#include "model/SettingsSaves.h"
#include "screens/UISubcageControl.h"
#include "session/TipsControl.h"
#include "stage/NetAppUtil.h"
#include "tests/framework/UIWindowTestWorld.h"
#include "tests/support/LoopbackHttpServer.h"
#include "util/Base64Util.h"

namespace {

using Screen = UISubcageControl;

// Adds nothing to engine::Component. SetUp puts one on the Logic node so that G::mono has a
// component to refer to, and TearDown clears G::mono before the base class takes its world down.
class RoutineHost : public engine::Component {};

// Midnight of the day in UTC, the same kind as kNow, so the day counts in the tests do not shift
// with the time zone of the machine.
DateTime Utc(int y, int m, int d) { return DateTime(y, m, d, 0, 0, 0, DateTimeKind::Utc); }

// Builds an occupied slot. The uuid is derived from the name, so a test can predict it: "Momo"
// gives "uuid-Momo". The parents Taro and Hana are the values the move test later expects on the
// main hamster.
SP::Item Kept(const std::string& name, const DateTime& date, Sex sex = Sex::MALE) {
    SP::Item item;
    item.inuse = true;
    item.uuid = "uuid-" + name;
    item.name = name;
    item.sex = sex;
    item.parent_male = "Taro";
    item.parent_female = "Hana";
    item.hamtype = HAMSTERTYPE::GOLDEN;
    item.date = date;
    return item;
}

// Puts the screen and the three windows it talks to into one test world and drives them frame by
// frame. A test sets the roster and the server, calls Open, presses with Tap, and waits with
// RunTo, NextMsg or NextQuestion. Closing is seen through answers, which the kick callback fills.
class SubcageScreen : public UIWindowTestWorld {
protected:
    void SetUp() override {
        UIWindowTestWorld::SetUp();
        PlayerPrefsUtil::ResetTable();
        G::mission().Clear();
        PP::current = &pp;
        // Freezes the clock, so that texts derived from the current time, such as the staying days
        // of a row, have one right value on whatever day the tests run.
        DateTime::SetNowOverride(kNow);
        TP::CreateList();
        TP::Lang(Lang::ENG);
        pp.set_animal_type(AnimalType::HAMSTER);
        pp.set_name("Hamu");
        pp.set_coin(5000);
        NetAppUtil::m_server_override = "";  // no content server unless a test starts one
        // The default roster is a single free slot. Tests that call neither Roster nor Slots, such
        // as the one about a new record, depend on it.
        Roster({SP::Item{}});

        for (const char* t : {"subCageUI", "MessageWindow", "2ButtonWindow", "OnesanUI"}) AddTemplate(t);
        msgwin = Create<UIMsgwinControl>("UIMsgwinControl");
        twobtn = Create<UI2BtnwinControl>("UI2BtnwinControl");
        onesan = Create<UIOnesanControl>("UIOnesanControl");
        Fade::Create();
        // The screens' sprite list with the two backdrops.
        engine::Node* sprites = engine::Node::Create("Sprites");
        // The node is off while the manager is added and its list filled, so that it becomes
        // active with both backdrops already present.
        sprites->SetActive(false);
        auto* manager = sprites->AddComponent<UISpriteManager>();
        for (const char* name : {Screen::SPRITE_HAMSTER, Screen::SPRITE_DJAN})
            manager->m_sprite_list.push_back(engine::SpriteRegistry::Get().Get(name));
        sprites->SetActive(true);
        engine::Node* logic = engine::Node::Create("Logic");
        G::mono = engine::Ref<engine::Component>(logic->AddComponent<RoutineHost>());
        // The tip service is played by the test: requests are noted and answered by Frame().
        tips = logic->AddComponent<TipsControl>();
        tips->SetEnabled(false);
        TipsControl::V = tips;
        screen = Create<Screen>(Screen::ClassName);
        // The screen has to be idle before a test hands it a callback. A fatal failure here makes
        // gtest skip the test body, so the tests can rely on starting from S_WAIT_KICK.
        Step(8);
        ASSERT_EQ(screen->GetStateName(), "S_WAIT_KICK");
    }
    // Undoes the global state, which would otherwise leak into the next test. PP::current must be
    // nulled because it points at a member of this fixture, and the server address is withdrawn
    // before the server itself goes. The base class comes last, mirroring SetUp.
    void TearDown() override {
        G::mono = {};
        NetAppUtil::m_server_override.reset();
        m_server.reset();
        G::mission().Clear();
        G::sp().m_itemlist.clear();
        PP::current = nullptr;
        DateTime::SetNowOverride(std::nullopt);
        PlayerPrefsUtil::ResetTable();
        UIWindowTestWorld::TearDown();
    }

    // Sets the stored slot count and the roster in memory together, so that the two agree. The
    // saved roster string is not written here, and tests about a mismatch between count and roster
    // have to set the count themselves.
    static void Roster(std::vector<SP::Item> slots) {
        // The size has to be read before the next line moves the vector away; afterwards the count
        // could no longer be taken from it.
        SettingsSaves::set_SUBCAGE_ITEMMAX(static_cast<int>(slots.size()));
        G::sp().m_itemlist = std::move(slots);
    }
    // The first slots are occupied by h0, h1 and so on, each dated one day after the one before,
    // so they are already oldest first; the rest stay free. Slots(3, 1) gives h0 and two free
    // slots. occupied must not exceed total, since the index is not checked.
    static std::vector<SP::Item> Slots(int total, int occupied) {
        std::vector<SP::Item> slots(static_cast<size_t>(total));
        for (int i = 0; i < occupied; ++i)
            slots[static_cast<size_t>(i)] = Kept("h" + std::to_string(i), Utc(2020, 1, 1).AddDays(i));
        return slots;
    }
    // Works on a copy and then swaps the shared pointer, so a holder of the former list keeps its
    // texts. The id is used directly as the index. SetUp calls TP::CreateList again before the
    // next test.
    static void ReplaceText(TID id, const std::string& text) {
        auto copy = std::make_shared<TP::MessageList>(*TP::messageList);
        (*copy)[static_cast<size_t>(id)].message = text;
        TP::messageList = copy;
    }
    // Starts a local server with the given status line and points the screen at it. The new server
    // is constructed before the former one is destroyed, and the address is taken from the new
    // one.
    void Serve(const std::string& status) {
        m_server = std::make_unique<LoopbackHttpServer>(LoopbackHttpServer::Response(status, "index"));
        NetAppUtil::m_server_override = m_server->url();
    }
    // Port 1 of the local machine normally has no listener, so the connection itself fails. This
    // differs from Serve with an error status, where a server does answer.
    void Refused() { NetAppUtil::m_server_override = "http://127.0.0.1:1"; }

    engine::Node* Panel() const { return screen->m_panel.get(); }
    std::string State() const { return screen->GetStateName(); }
    // Tests activeInHierarchy, so a window under a hidden parent counts as hidden even if its own
    // flag is on. A null panel and a name that is not found also give false.
    bool Shown(engine::Node* panel, const std::string& name) const {
        engine::Node* n = panel ? HierarchyUtility::FindGameObject(panel, name) : nullptr;
        return n && n->activeInHierarchy();
    }
    // If there is no panel, Shown is false and the && stops there, so the second Panel() is not
    // dereferenced as null.
    bool BuyWindowShown() const { return Shown(Panel(), Screen::BUY_WINDOW) && Panel()->activeSelf(); }

    // One frame; a tip request is answered at once and counted.
    void Frame() {
        Step();
        // With holdTips set, the request stays pending and the screen goes on waiting for it. That
        // is how a test can look at the time between request and answer.
        if (tips->m_reqcb && !holdTips) {
            ++tipRequests;
            tipModes.push_back(tips->m_mode);
            // The callback is taken out of the member before it is called. If it asks for another
            // tip at once, that new request is kept for a later frame instead of being wiped.
            std::exchange(tips->m_reqcb, nullptr)();
        }
        if (answers.empty() && !screen->m_kickcb && opened) opened = false;
    }
    // Tests done() before each frame, so no frame runs if it already holds, and maxFrames keeps a
    // stuck screen from hanging the test. done() is called once more for the result, so a
    // predicate that collects values must bear being repeated.
    bool RunUntil(const std::function<bool()>& done, int maxFrames = 300) {
        for (int i = 0; i < maxFrames && !done(); ++i) Frame();
        return done();
    }
    // Returns at once if the screen is already in that state. To wait for a state to be left and
    // entered again, as after a balloon press, the caller has to notice the leaving itself.
    bool RunTo(const std::string& state, int maxFrames = 300) {
        return RunUntil([&] { return State() == state; }, maxFrames);
    }
    // Opens the screen and runs until it waits for a press (or shows its first page).
    void Open(bool exp = false) {
        // Answers of an earlier opening are dropped, so that waiting for answers to fill means
        // waiting for this opening to close.
        answers.clear();
        opened = true;
        screen->m_bExp = exp;
        // Setting the callback is what takes the screen out of S_WAIT_KICK. No frame runs between
        // setting m_bExp and this, so the screen sees the mode and the request together.
        screen->m_kickcb = [this](const std::string& name) { answers.push_back(name); };
        // A fatal assertion ends only Open, not the test that called it; the test runs on with the
        // failure recorded. The state is printed to show where the screen got stuck.
        ASSERT_TRUE(RunTo(exp ? "S_NEED_SUBCAGEEXP1" : "S_WAIT_EVENT", 120)) << State();
        Frame();
    }
    void Tap(const std::string& name) {
        Press(Panel(), name);
        Frame();
    }

    // The row names of the list, in order.
    std::vector<std::string> Rows() const {
        std::vector<std::string> rows;
        engine::Node* parent = screen->m_button_parent.get();
        for (int i = 0; parent && i < parent->childCount(); ++i) {
            // rfind with position 0 is a prefix test. Children with other names are passed over,
            // and a missing parent gives an empty list, so a test sees just the rows in their
            // order on the screen.
            const std::string& n = parent->GetChild(i)->name();
            if (n.rfind(Screen::BUTTON_LISTITEM_PREFIX, 0) == 0 || n.rfind(Screen::BUTTON_BLANK_PREFIX, 0) == 0)
                rows.push_back(n);
        }
        return rows;
    }
    engine::Node* Row(const std::string& name) const {
        return HierarchyUtility::FindGameObject(screen->m_button_parent.get(), name);
    }
    std::string RowText(const std::string& row, const std::string& text) const { return TextOf(Row(row), text); }

    // The open message window's text; empty when none is open.
    std::string Msg() const {
        engine::Node* p = msgwin->m_panel.get();
        return p && p->activeSelf() ? TextOf(p, "Text_MessageWindow") : "";
    }
    void CloseMsg() {
        Press(msgwin->m_panel.get(), "Button_WindowClose");
        Frame();
        Frame();
    }
    // Counterpart of Msg for the yes/no window. An empty string means that no question is open,
    // which is what NextQuestion waits on.
    std::string Question() const {
        engine::Node* p = twobtn->m_panel.get();
        return p && p->activeSelf() ? TextOf(p, "Text_MessageWindow") : "";
    }
    // The two frames after the press matter where one question follows another: if the first were
    // still open, NextQuestion would return its text at once instead of waiting for the second.
    void Answer(bool yes) {
        Press(twobtn->m_panel.get(), yes ? "Button_YES" : "Button_NO");
        Frame();
        Frame();
    }
    // Waits for the message window and returns its text.
    std::string NextMsg() {
        // If no message comes, the wait gives up after 300 frames and the result is empty, so the
        // caller's comparison fails. A message that is still open is returned immediately, so it
        // has to be closed before waiting for the next.
        RunUntil([this] { return !Msg().empty(); });
        return Msg();
    }
    std::string NextQuestion() {
        RunUntil([this] { return !Question().empty(); });
        return Question();
    }
    std::string Balloon() const {
        engine::Node* p = onesan->m_panel.get();
        return p && p->activeSelf() ? TextOf(p, "Text_TutorialWindow") : "";
    }
    // Presses a balloon button and runs until the screen shows its next page or waits for presses.
    void BalloonPress(const char* button) {
        Press(onesan->m_panel.get(), button);
        // The screen is still in S_NEED_SUBCAGEEXP1 when the button is pressed, so testing the
        // state alone would end the wait on the old page. The flag records that the state was
        // left, and only then does a return to it count.
        bool left = false;
        RunUntil(
            [&] {
                left = left || State() != "S_NEED_SUBCAGEEXP1";
                return left && (State() == "S_NEED_SUBCAGEEXP1" || State() == "S_WAIT_EVENT");
            },
            30);
        // A few more frames before the caller reads the balloon's text. Step is used here and not
        // Frame, so a tip request would not be answered or counted meanwhile.
        Step(3);
    }
    // Counts the purchases noted in the mission list. SetUp clears that list, so the count starts
    // from zero in each test.
    int Bought() const {
        int n = 0;
        for (const Mission::Item& item : G::mission().m_itemlist)
            if (item.mission_item == GAD::ITID::item_cage_sub_coin) ++n;
        return n;
    }

    // The dates in the row test are chosen against this moment: 20 April 2024 lies 12 days before
    // its date and 30 April 2 days before.
    static inline const DateTime kNow = DateTime(2024, 5, 2, 10, 0, 0, DateTimeKind::Utc);
    PP pp;
    Screen* screen = nullptr;
    UIMsgwinControl* msgwin = nullptr;
    UI2BtnwinControl* twobtn = nullptr;
    UIOnesanControl* onesan = nullptr;
    TipsControl* tips = nullptr;
    bool holdTips = false;
    bool opened = false;
    // Counts requests that Frame has answered. One that is held back by holdTips, or that comes up
    // during a bare Step, is not in it yet.
    int tipRequests = 0;
    std::vector<TipsControl::MODE> tipModes;
    // The names handed to the kick callback. While it is empty after Open, the screen has not
    // closed; the entry tells which button ended it.
    std::vector<std::string> answers;
    std::unique_ptr<LoopbackHttpServer> m_server;
};

}  // namespace

// ---- The list.

TEST_F(SubcageScreen, OccupiedSlotsComeOldestFirstAndEmptyOnesLast) {
    // The free slot in front and the younger hamster before the older make both rules do work:
    // slots free, 2021, 2020, free have to become 2020, 2021, free, free. A roster left as it is
    // would fail.
    Roster({SP::Item{}, Kept("Young", Utc(2021, 5, 1)), Kept("Old", Utc(2020, 3, 1)), SP::Item{}});
    // Both values are read after Roster, which itself changes a setting, so a difference at the
    // end can only come from opening the list.
    const int saves0 = PlayerPrefsUtil::saveCount();
    const auto stored0 = SettingsSaves::SUBCALGEDATA();
    Open();
    // A row's number is its place in the sorted roster and runs on across both kinds: after two
    // occupied rows the first blank one is 2, not 0. The text shown in the row counts from one, so
    // that row reads 3/4.
    EXPECT_EQ(Rows(), (std::vector<std::string>{"button_SubcageItem_0", "button_SubcageItem_1", "button_blank_2",
                                                "button_blank_3"}));
    EXPECT_EQ(RowText("button_SubcageItem_0", "Text_SubcageName"), "Old");
    EXPECT_EQ(RowText("button_SubcageItem_1", "Text_SubcageName"), "Young");
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(TextOf(Row(Rows()[static_cast<size_t>(i)]), "Text_index"), std::to_string(i + 1) + "/4");
    // The roster itself is in that order now, and nothing was saved for it.
    ASSERT_EQ(G::sp().Size(), 4);
    EXPECT_EQ(G::sp().Get(0)->name, "Old");
    EXPECT_EQ(G::sp().Get(1)->name, "Young");
    EXPECT_FALSE(G::sp().Get(2)->inuse);
    EXPECT_EQ(PlayerPrefsUtil::saveCount(), saves0);
    EXPECT_EQ(SettingsSaves::SUBCALGEDATA(), stored0);
    // The templates stay hidden and are no rows.
    EXPECT_FALSE(screen->m_button_template->activeSelf());
    EXPECT_FALSE(screen->m_blank_template->activeSelf());

    // Closing and opening again builds the list anew: no row of the last build is left.
    Tap(Screen::BUTTON_EXIT);
    ASSERT_TRUE(RunUntil([this] { return !answers.empty(); }));
    // Shortens the roster without touching the stored count, which Roster had set to 4. The last
    // row must then read 3/3, so the length comes from the roster itself.
    G::sp().m_itemlist.pop_back();
    Open();
    EXPECT_EQ(Rows(), (std::vector<std::string>{"button_SubcageItem_0", "button_SubcageItem_1", "button_blank_2"}));
    EXPECT_EQ(TextOf(Row("button_blank_2"), "Text_index"), "3/3");
}

TEST_F(SubcageScreen, ARowShowsTheKeptHamster) {
    // The three dates rise from 20 to 30 April, so sorting keeps the order male, female, unknown
    // and the row numbers in the table below fit. The male lacks a father and the female a mother,
    // which covers the fallback text on both sides.
    SP::Item male = Kept("Kuri", Utc(2024, 4, 20), Sex::MALE);
    male.parent_male = "";
    male.hamtype = HAMSTERTYPE::ALBINO;
    SP::Item female = Kept("Momo", Utc(2024, 4, 25), Sex::FEMALE);
    female.parent_female = "";
    female.hamtype = HAMSTERTYPE::DJAN_WHITE;
    female.skin = "ham_jungarian-b2_diffuse";
    SP::Item unknown = Kept("Nazo", Utc(2024, 4, 30), Sex::none);
    Roster({male, female, unknown});
    Open();
    struct Case {
        const char* row;
        // Refers to the local items above. Roster received copies, so sorting the roster cannot
        // change what a row is compared with.
        const SP::Item& item;
        const char* mark;
        engine::Vec4 colour;
    };
    const Case cases[] = {
        {"button_SubcageItem_0", male, "♂", engine::Vec4(0.0f, 154.0f / 255.0f, 1.0f, 1.0f)},
        {"button_SubcageItem_1", female, "♀", engine::Vec4(1.0f, 114.0f / 255.0f, 184.0f / 255.0f, 1.0f)},
        {"button_SubcageItem_2", unknown, "?", engine::Vec4(1.0f, 235.0f / 255.0f, 4.0f / 255.0f, 1.0f)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row);
        EXPECT_EQ(RowText(c.row, "Text_SubcageGender"), c.mark);
        auto* mark = HierarchyUtility::FindGameObject(Row(c.row), "Text_SubcageGender")->GetComponent<engine::Text>();
        // One step of an eight-bit colour channel is 1/255, about 0.0039. A tolerance of 0.002
        // lets float rounding pass but not the neighbouring colour value.
        for (int k = 0; k < 4; ++k) EXPECT_NEAR(mark->color[k], c.colour[k], 0.002f);
        EXPECT_EQ(RowText(c.row, "Text_SubcageName"), c.item.name);
        EXPECT_EQ(RowText(c.row, "Text_SubcageType"),
                  "(" + HAMSTERTYPE_DATA::GET_LOCALIZED_NAME(c.item.hamtype, c.item.skin) + ")");
        const std::string norecord = TP::Get(TID::subc_norecord);
        EXPECT_EQ(RowText(c.row, "Text_SubcParentMale"), c.item.parent_male.empty() ? norecord : c.item.parent_male);
        EXPECT_EQ(RowText(c.row, "Text_SubcParentFemale"),
                  c.item.parent_female.empty() ? norecord : c.item.parent_female);
        EXPECT_EQ(RowText(c.row, "Text_SubcStaydays"), std::to_string(GameTime::StayingDays(c.item.date)));
    }
    EXPECT_EQ(RowText("button_SubcageItem_0", "Text_SubcStaydays"),
              std::to_string(GameTime::StayingDays(Utc(2024, 4, 20))));
    // The expected days above come from the same GameTime function the test trusts, so this adds
    // that the text does depend on the date: 12 and 2 days before kNow must not read alike.
    EXPECT_NE(RowText("button_SubcageItem_0", "Text_SubcStaydays"),
              RowText("button_SubcageItem_2", "Text_SubcStaydays"));
}

TEST_F(SubcageScreen, CaptionsAndTheBackdropOfTheAnimalType) {
    const std::pair<const char*, TID> captions[] = {
        {"Text_SubcageTitle", TID::subc_title},          {"Text_SubcageGenderLabel", TID::subc_gender},
        {"Text_SubcageNameLabel", TID::subc_name},       {"Text_SubcageSpouseLabel", TID::subc_oya},
        {"Text_SubcagStaydaysLabel", TID::subc_days},    {"Text_Add", TID::subc_add},
        {"Text_TransferToMain", TID::subc_changetomain}, {"Text_PassToNewOwner", TID::subc_findnewowner},
    };
    struct Case {
        AnimalType type;
        const char* sprite;
    };
    for (const Case& c : {Case{AnimalType::HAMSTER, "subcage_bg"}, Case{AnimalType::JUNGARIAN, "subcage_djan_bg"}}) {
        SCOPED_TRACE(c.sprite);
        // The type changes between two openings of the same screen object, so a backdrop chosen
        // once when the screen was created would fail in the second round.
        pp.set_animal_type(c.type);
        Open();
        for (const auto& [node, id] : captions) EXPECT_EQ(TextOf(Panel(), node), TP::Get(id)) << node;
        for (const char* bar : {"Image_SubcageTop", "Image_SubcageBottom"}) {
            auto* image = HierarchyUtility::FindGameObject(Panel(), bar)->GetComponent<engine::Image>();
            ASSERT_NE(image, nullptr) << bar;
            EXPECT_EQ(image->spriteName(), c.sprite) << bar;
        }
        EXPECT_FALSE(Shown(Panel(), Screen::SELECT_WINDOW));
        EXPECT_FALSE(Shown(Panel(), Screen::BUY_WINDOW));
        EXPECT_TRUE(Shown(Panel(), Screen::BUTTON_ADD));
        Tap(Screen::BUTTON_EXIT);
        ASSERT_TRUE(RunUntil([this] { return !answers.empty(); }));
    }
}

// Uses the single free slot from SetUp. The question belongs to this situation: in the closing
// test, a roster of one hamster and one free slot gets the buying window without being asked.
TEST_F(SubcageScreen, ANewRecordShowsOneBlankRowThatWarnsAndAsksBeforeTheFirstPurchase) {
    Serve("200 OK");
    Open();
    ASSERT_EQ(Rows(), std::vector<std::string>{"button_blank_0"});
    EXPECT_EQ(RowText("button_blank_0", "Text_index"), "1/1");
    Tap("button_blank_0");
    EXPECT_EQ(NextMsg(), TP::Get("subc_warning"));
    CloseMsg();
    ASSERT_TRUE(RunTo("S_WAIT_EVENT"));

    Tap(Screen::BUTTON_ADD);
    EXPECT_EQ(NextQuestion(), TP::Get("subc_youhaveempty"));
    EXPECT_EQ(TextOf(twobtn->m_panel.get(), "Text_NO"), TP::Get(TID::g_no));
    EXPECT_EQ(TextOf(twobtn->m_panel.get(), "Text_YES"), TP::Get(TID::g_yes));
    EXPECT_FALSE(BuyWindowShown()) << "the question comes before the buying window";
    Answer(false);
    ASSERT_TRUE(RunTo("S_WAIT_EVENT"));
    EXPECT_FALSE(BuyWindowShown());

    Tap(Screen::BUTTON_ADD);
    NextQuestion();
    Answer(true);
    EXPECT_TRUE(RunUntil([this] { return BuyWindowShown(); }));
    EXPECT_EQ(State(), "S_BUY");
}

// ---- Buying.

TEST_F(SubcageScreen, BuyingIsRefusedOrDoneAsTheRosterCoinsAndServerSay) {
    struct Case {
        const char* name;
        int slots, occupied, coins;
        std::function<void()> server;
        std::string expected;  // the message that ends the attempt
    };
    // The cases also fix the order of the checks. The third has no coins and one free slot, yet
    // expects the server message, so the server is asked before either matters. In the last, 1000
    // coins are refused: the purse must hold more than the price, and the next test buys with
    // 1001.
    const std::vector<Case> cases = {
        {"server answers 500", 3, 1, 5000, [this] { Serve("500 Internal Server Error"); }, TP::Get("qr_matcherr3")},
        {"server refuses", 3, 1, 5000, [this] { Refused(); }, TP::Get("qr_matcherr3")},
        {"no server at all", 1, 0, 0, [] {}, TP::Get("qr_matcherr3")},
        {"a hundred slots", 100, 100, 5000, [this] { Serve("200 OK"); }, TP::Get(TID::subc_maxcagewarn)},
        {"exactly the price", 1, 1, 1000, [this] { Serve("200 OK"); }, TP::Get(TID::subc_shortcoin)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Roster(Slots(c.slots, c.occupied));
        pp.set_coin(c.coins);
        c.server();
        Open();
        // Taken after Open, so that it covers just the attempt to buy; a refusal must not save
        // anything.
        const int saves0 = PlayerPrefsUtil::saveCount();
        Tap(Screen::BUTTON_ADD);
        // Some refusals come straight after the Add button, others only once YES is pressed in the
        // buying window. Waiting for whichever appears first lets one loop handle both.
        RunUntil([this] { return !Msg().empty() || BuyWindowShown(); });
        if (BuyWindowShown()) Tap(Screen::BUTTON_YES);
        EXPECT_EQ(NextMsg(), c.expected);
        CloseMsg();
        EXPECT_TRUE(RunTo("S_WAIT_EVENT"));
        // A refused attempt must leave no trace: the coins, the roster, the stored slot count, the
        // number of saves, the mission list and the rows are all as before.
        EXPECT_EQ(pp.coin(), c.coins);
        EXPECT_EQ(G::sp().Size(), c.slots);
        EXPECT_EQ(SettingsSaves::SUBCAGE_ITEMMAX(), c.slots);
        EXPECT_EQ(PlayerPrefsUtil::saveCount(), saves0);
        EXPECT_EQ(Bought(), 0);
        EXPECT_EQ(static_cast<int>(Rows().size()), c.slots);
        Tap(Screen::BUTTON_EXIT);
        ASSERT_TRUE(RunUntil([this] { return !answers.empty(); }));
        m_server.reset();
    }
}

// Follows a purchase through to storage with the smallest sum that suffices: 1001 coins less the
// price of 1000 leave 1, and the roster grows from one slot to two.
TEST_F(SubcageScreen, OneCoinAboveThePriceBuysASubCage) {
    Serve("200 OK");
    Roster(Slots(1, 1));
    pp.set_coin(1001);
    Open();
    ASSERT_EQ(tipRequests, 1);
    Tap(Screen::BUTTON_ADD);
    ASSERT_TRUE(RunUntil([this] { return BuyWindowShown(); }));
    EXPECT_EQ(TextOf(Panel(), "Text_Price"), "1000");
    EXPECT_EQ(TextOf(Panel(), "Text_SubcageAdd"), TP::Get(TID::subc_buywin));
    EXPECT_EQ(TextOf(Panel(), "Text_YES"), TP::Get(TID::g_yes));
    EXPECT_EQ(TextOf(Panel(), "Text_NO"), TP::Get(TID::g_no));
    Tap(Screen::BUTTON_YES);
    // The argument is what would be left after paying, 1001 - 1000 = 1, not the price or the
    // present sum.
    EXPECT_EQ(NextQuestion(), TP::Get(TID::subc_checkcointotal, {"1"}));
    EXPECT_FALSE(BuyWindowShown()) << "the buying window is gone before the confirmation";
    const int saves0 = PlayerPrefsUtil::saveCount();
    Answer(true);
    EXPECT_EQ(NextMsg(), TP::Get(TID::subc_addone));
    EXPECT_EQ(pp.coin(), 1);
    EXPECT_EQ(G::sp().Size(), 2);
    EXPECT_EQ(SettingsSaves::SUBCAGE_ITEMMAX(), 2);
    EXPECT_EQ(Bought(), 1);
    EXPECT_GE(PlayerPrefsUtil::saveCount(), saves0 + 1);

    CloseMsg();
    // The list comes again with one more blank row, faded in from covered, and a tip is asked again.
    float peak = Fade::Alpha();
    ASSERT_EQ(peak, 0.0f);
    // The highest alpha of all frames is kept, since the fade may already be under way when the
    // first frame is seen; that is also why the test asks for more than 0.8 and not for exactly 1.
    // The assertion before it shows that the cover was not there beforehand.
    ASSERT_TRUE(RunUntil([&] {
        peak = std::max(peak, Fade::Alpha());
        return State() == "S_WAIT_EVENT";
    }));
    EXPECT_GT(peak, 0.8f) << "the fade-in starts from covered";
    EXPECT_EQ(Rows(), (std::vector<std::string>{"button_SubcageItem_0", "button_blank_1"}));
    EXPECT_EQ(RowText("button_blank_1", "Text_index"), "2/2");
    EXPECT_EQ(tipRequests, 2);
    // The screen may accept presses before the fade has run out, so the fade gets up to 30 further
    // frames before it is checked.
    RunUntil([] { return Fade::Alpha() == 0.0f; }, 30);
    EXPECT_EQ(Fade::Alpha(), 0.0f);

    // The stored table holds both the coins and the slot count.
    PlayerPrefsUtil::ResetTable();
    // The table in memory was emptied just before, so the values checked next can only come from
    // what was really saved.
    PlayerPrefsUtil::Load();
    EXPECT_EQ(SettingsSaves::SUBCAGE_ITEMMAX(), 2);
    EXPECT_EQ(G::pp()->coin(), 1);
}

TEST_F(SubcageScreen, TheBuyingWindowClosesOnAnyOtherPressWithoutBuying) {
    Serve("200 OK");
    Roster(Slots(2, 1));
    pp.set_coin(5000);
    Open();
    // Outside the buying window these presses have effects of their own: Exit closes the screen
    // and a blank row warns. The checks below therefore show that the window used up the press and
    // did not pass it on to the list.
    for (const std::string press : {"Button_NO", "Button_Exit", "button_SubcageItem_0", "button_blank_1"}) {
        SCOPED_TRACE(press);
        Tap(Screen::BUTTON_ADD);
        ASSERT_TRUE(RunUntil([this] { return BuyWindowShown(); }));
        Frame();
        ASSERT_EQ(State(), "S_BUY");
        Tap(press);
        Frame();
        EXPECT_FALSE(BuyWindowShown());
        // The short limit of five frames leaves no room for a message or a reload of the list; the
        // screen has to be back almost at once.
        EXPECT_TRUE(RunTo("S_WAIT_EVENT", 5));
        // Nothing else took the press: no fade-out, no warning, no purchase.
        Frame();
        EXPECT_EQ(State(), "S_WAIT_EVENT");
        EXPECT_TRUE(Msg().empty());
        EXPECT_TRUE(Question().empty());
        EXPECT_TRUE(answers.empty());
        EXPECT_EQ(pp.coin(), 5000);
        EXPECT_EQ(G::sp().Size(), 2);
    }
}

// ---- Explanation mode.

TEST_F(SubcageScreen, ExplanationModeShowsItsPagesOverAListThatCannotBeUsed) {
    Roster({Kept("Old", Utc(2020, 3, 1)), SP::Item{}});
    Open(true);
    EXPECT_FALSE(Shown(Panel(), Screen::BUTTON_ADD));
    EXPECT_EQ(tipRequests, 0) << "the pages take the tip's place";
    for (const std::string& row : Rows()) {
        SCOPED_TRACE(row);
        engine::Node* n = Row(row);
        EXPECT_EQ(n->GetComponent<UIButtonEvent>(), nullptr);
        EXPECT_FALSE(n->GetComponent<engine::Image>()->raycastTarget);
        // Invokes the click directly, past the missing raycast target, to show that no listener
        // behind the button puts an event in the queue either.
        n->GetComponent<engine::Button>()->onClick.Invoke();
        EXPECT_FALSE(mem->m_evmanager()->existEvent()) << "a press queues nothing";
    }
    EXPECT_EQ(Balloon(), TP::Get(TID::ev_subcageexp_1));
    BalloonPress("Button_TutorialTextBack");
    EXPECT_EQ(Balloon(), TP::Get(TID::ev_subcageexp_1)) << "back on the first page stays";
    // Page one was checked above. From here the path is 2 to 6 with Next, back to 5, Next to 6
    // again, and one more Next that ends the pages and leaves the list waiting.
    const TID pages[] = {TID::ev_subcageexp_2, TID::ev_subcageexp_3, TID::ev_subcageexp_4, TID::ev_subcageexp_5,
                         TID::ev_subcageexp_6};
    for (TID page : pages) {
        BalloonPress("Button_TutorialTextNext");
        EXPECT_EQ(Balloon(), TP::Get(page));
    }
    BalloonPress("Button_TutorialTextBack");
    EXPECT_EQ(Balloon(), TP::Get(TID::ev_subcageexp_5));
    BalloonPress("Button_TutorialTextNext");
    BalloonPress("Button_TutorialTextNext");
    ASSERT_TRUE(RunTo("S_WAIT_EVENT", 30));
    RunUntil([this] { return Balloon().empty(); }, 30);
    EXPECT_EQ(Balloon(), "") << "next after the sixth page hides the balloon";

    // Exit covers, hides, clears and then calls back; the mode ends with it.
    std::vector<float> fades;
    Tap(Screen::BUTTON_EXIT);
    ASSERT_TRUE(RunUntil([&] {
        // Sampled on each check because the fade is back at zero when the callback comes; the full
        // cover in between would not show in the end state.
        fades.push_back(Fade::Alpha());
        return !answers.empty();
    }));
    EXPECT_EQ(answers, std::vector<std::string>{"Button_Exit"});
    EXPECT_EQ(*std::max_element(fades.begin(), fades.end()), 1.0f);
    EXPECT_EQ(Fade::Alpha(), 0.0f);
    EXPECT_FALSE(Panel()->activeSelf());
    EXPECT_FALSE(screen->m_bExp);
    // With the callback gone the screen is idle again, and with m_bExp cleared the next opening is
    // a normal one unless the mode is set anew.
    EXPECT_FALSE(screen->m_kickcb);
}

TEST_F(SubcageScreen, ACountOfNoPagesStillShowsTheFirstPage) {
    for (const char* count : {"0", "x"}) {
        SCOPED_TRACE(count);
        // The number of pages is itself an entry of the text list. Both zero and a text that is no
        // number have to act as one page, so a single Next ends the explanation.
        ReplaceText(TID::ev_subcageexp_num, count);
        Open(true);
        EXPECT_EQ(Balloon(), TP::Get(TID::ev_subcageexp_1));
        BalloonPress("Button_TutorialTextNext");
        ASSERT_TRUE(RunTo("S_WAIT_EVENT", 30));
        Tap(Screen::BUTTON_EXIT);
        ASSERT_TRUE(RunUntil([this] { return !answers.empty(); }));
    }
}

TEST_F(SubcageScreen, OutsideExplanationModeATipIsAskedBeforeAnyPressIsTaken) {
    holdTips = true;
    // Sets the callback by hand because Open waits for S_WAIT_EVENT, which cannot come while the
    // tip request is held back.
    screen->m_kickcb = [this](const std::string& name) { answers.push_back(name); };
    ASSERT_TRUE(RunTo("S_SHOWTIPS", 60));
    Frame();
    EXPECT_EQ(tips->m_mode, TipsControl::MODE::subcage);
    ASSERT_TRUE(tips->m_reqcb);
    Tap(Screen::BUTTON_EXIT);
    Step(5);
    EXPECT_EQ(State(), "S_SHOWTIPS");
    holdTips = false;
    ASSERT_TRUE(RunTo("S_WAIT_EVENT", 10));
    EXPECT_EQ(tipRequests, 1);
    EXPECT_EQ(tipModes, std::vector<TipsControl::MODE>{TipsControl::MODE::subcage});
    // Gives the earlier Exit press ten more frames in which it could still be acted on. Checking
    // right after the state change could miss a late reaction.
    Step(10);
    EXPECT_TRUE(answers.empty()) << "the press made while the tip was asked is not taken";
    EXPECT_TRUE(Panel()->activeSelf());
}

// ---- What it must not trust.

TEST_F(SubcageScreen, ARosterWidenedPastItsCountIsListedWholeAndCannotGrow) {
    struct Case {
        const char* name;
        std::function<void()> given;
        int size;
    };
    const std::vector<Case> cases = {
        {"stored count 5, a kept hamster in the hundredth slot",
         [] {
             // The hamster sits alone in the last slot, so sorting has to bring it from index 99
             // to row 0. The stored count says 5, but the loaded text holds 100 slots and the
             // roster must take them all.
             std::vector<SP::Item> stored(100);
             stored[99] = Kept("Far", Utc(2022, 1, 1));
             SettingsSaves::set_SUBCAGE_ITEMMAX(5);
             G::sp().loadSaveString(Base64Util::Encode(SP::MakeIni(stored)).value());
         },
         100},
        {"a roster of 102 slots in memory",
         [] {
             // Lies beyond the hundred slots at which buying stops, so the limit has to hold for
             // larger rosters too and not just for exactly 100.
             std::vector<SP::Item> slots(102);
             slots[101] = Kept("Far", Utc(2022, 1, 1));
             Roster(slots);
         },
         102},
    };
    Serve("200 OK");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.given();
        ASSERT_EQ(G::sp().Size(), c.size);
        // With plenty of coins and a server that answers, the size of the roster is the one reason
        // left for the refusal.
        pp.set_coin(90000);
        Open();
        const std::vector<std::string> rows = Rows();
        ASSERT_EQ(static_cast<int>(rows.size()), c.size);
        EXPECT_EQ(rows.front(), "button_SubcageItem_0");
        EXPECT_EQ(RowText("button_SubcageItem_0", "Text_SubcageName"), "Far");
        EXPECT_EQ(TextOf(Row(rows.back()), "Text_index"), std::to_string(c.size) + "/" + std::to_string(c.size));
        Tap(Screen::BUTTON_ADD);
        EXPECT_EQ(NextMsg(), TP::Get(TID::subc_maxcagewarn));
        CloseMsg();
        EXPECT_EQ(G::sp().Size(), c.size);
        EXPECT_EQ(pp.coin(), 90000);
        Tap(Screen::BUTTON_EXIT);
        ASSERT_TRUE(RunUntil([this] { return !answers.empty(); }));
    }
}

TEST_F(SubcageScreen, RowNamesThatNameNoSlotGoBackToWaiting) {
    Roster({Kept("Old", Utc(2020, 3, 1)), SP::Item{}});
    Open();
    // With two slots the valid numbers are 0 and 1. The names cover no digits, one past the end,
    // far past it, a letter, a minus sign, a space before the digit and a number too large for an
    // int. The last name is a button of the hamster's window, which is not open here.
    for (const char* name : {"button_SubcageItem_", "button_SubcageItem_2", "button_blank_99", "button_blank_x",
                             "button_SubcageItem_-1", "button_blank_ 1", "button_SubcageItem_99999999999999999999",
                             "Button_TransferToMain"}) {
        SCOPED_TRACE(name);
        // Hands the name straight to the screen, since the panel has no buttons with these names
        // to press.
        Send(screen, name);
        Frame();
        Frame();
        EXPECT_EQ(State(), "S_WAIT_EVENT");
        Frame();
        EXPECT_TRUE(Msg().empty());
        EXPECT_TRUE(answers.empty());
    }
    EXPECT_EQ(Screen::RowIndex("button_SubcageItem_0"), std::optional<int>(0));
    EXPECT_EQ(Screen::RowIndex("button_blank_1"), std::optional<int>(1));
    // The name is well formed, but the roster has two slots, so the number has to be checked
    // against the roster's size as well as parsed.
    EXPECT_EQ(Screen::RowIndex("button_blank_2"), std::nullopt);
}

// ---- The kept hamster's window: moving into the main cage and passing to a new owner.

namespace {

// Adds a main hamster that differs from the kept Momo in the fields a move exchanges, so that a
// field left behind would show. The slots Old, Momo, free are already in sorted order, which makes
// Momo both row 1 and slot 1 throughout these tests.
class SubcageTransfer : public SubcageScreen {
protected:
    void SetUp() override {
        SubcageScreen::SetUp();
        // These two globals are how the screen leaves requests behind when it closes. They are
        // reset before and after each test, so a request found in a test was made by that test.
        G::sig_destroy = DestroyMode::none;
        G::request_interstation_on_uihome = false;
        pp.set_uuid("uuid-main");
        pp.set_name("Hamu");
        pp.set_sex(Sex::FEMALE);
        pp.set_parent_male("Papa");
        pp.set_parent_female("Mama");
        pp.set_ham_type(HAMSTERTYPE::GOLDEN);
        pp.set_ham_skin("");
        pp.set_date(Utc(2023, 1, 1));
        pp.set_closeness(0);  // level 1: the heart is good
        pp.set_hunger(40.0f);
        pp.set_thirsty(30.0f);
        pp.set_coin(100);
        SP::Item kept = Kept("Momo", Utc(2022, 6, 1), Sex::MALE);
        kept.hamtype = HAMSTERTYPE::PANDA;
        kept.skin = "skin_momo";
        Roster({Kept("Old", Utc(2020, 3, 1)), kept, SP::Item{}});
        // Opening the window of an occupied row asks the server first, so the tests need one that
        // answers; the test of an unreachable server replaces this.
        Serve("200 OK");
    }
    void TearDown() override {
        G::sig_destroy = DestroyMode::none;
        G::request_interstation_on_uihome = false;
        SubcageScreen::TearDown();
    }
    engine::Node* Window() const { return HierarchyUtility::FindGameObject(Panel(), Screen::SELECT_WINDOW); }
    bool WindowOpen() const { return Active(Window()); }
    static bool Active(engine::Node* n) { return n && n->activeInHierarchy(); }
    // Opens the list and the window of the row.
    void OpenWindow(const std::string& row) {
        Open();
        Tap(row);
        ASSERT_TRUE(RunTo("S_WAIT_EVENT1")) << State();
        Frame();
    }
    // Runs until the message shows; the engine seconds it took.
    double SecondsToMsg() {
        // Measures the engine's time, not the wall clock. If no message comes, the wait still uses
        // up its frames and may report a long time, so callers compare the text as well.
        const double t0 = engine().time();
        NextMsg();
        return engine().time() - t0;
    }
    // Free slots are written as "-" whatever name they still carry. After a pass the slot keeps
    // the name Momo, yet it has to appear here as free.
    std::vector<std::string> SlotNames() const {
        std::vector<std::string> names;
        for (const SP::Item& s : G::sp().m_itemlist) names.push_back(s.inuse ? s.name : "-");
        return names;
    }
};

}  // namespace

TEST_F(SubcageTransfer, AnUnreachableServerShowsTheErrorAndNoWindow) {
    Refused();
    Open();
    Tap("button_SubcageItem_1");
    EXPECT_EQ(NextMsg(), TP::Get("qr_matcherr3"));
    EXPECT_FALSE(WindowOpen());
    CloseMsg();
    ASSERT_TRUE(RunTo("S_WAIT_EVENT"));
    EXPECT_FALSE(WindowOpen());
}

TEST_F(SubcageTransfer, TheWindowShowsTheKeptHamsterStopsItsAnimationsAndOnlyItsButtonsAct) {
    // Placed under the window before it opens, so the test can see that opening switches off
    // animations found inside the window.
    engine::Node* dancer = engine::Node::Create("Dancer", Window());
    auto* anim = dancer->AddComponent<engine::Animation>();
    ASSERT_TRUE(anim->enabled());
    OpenWindow("button_SubcageItem_1");
    EXPECT_TRUE(WindowOpen());
    EXPECT_EQ(TextOf(Window(), "Text_NAME"), "Momo");
    EXPECT_EQ(TextOf(Window(), "Text_Gender"), "♂");
    EXPECT_EQ(screen->m_selected_index, 1);
    EXPECT_EQ(screen->m_selected.uuid, "uuid-Momo");
    EXPECT_FALSE(anim->enabled());
    // Exit, Add and another row belong to the list behind the window and must do nothing while it
    // is open. The window has an exit button with its own name, which is pressed afterwards.
    for (const char* other : {"Button_Exit", "Button_Add", "button_SubcageItem_0", "Button_Other"}) {
        SCOPED_TRACE(other);
        Send(screen, other);
        Frame();
        Frame();
        EXPECT_EQ(State(), "S_WAIT_EVENT1");
        EXPECT_TRUE(WindowOpen());
        EXPECT_TRUE(Msg().empty());
    }
    Tap(Screen::BUTTON_WINDOW_EXIT);
    ASSERT_TRUE(RunTo("S_WAIT_EVENT"));
    EXPECT_FALSE(WindowOpen());
    EXPECT_TRUE(answers.empty());
    EXPECT_EQ(pp.name(), "Hamu");
}

TEST_F(SubcageTransfer, MovingInIsRefusedAfterAPauseForABadHeartOrAChild) {
    struct Case {
        const char* what;
        int closeness;
        KohamForm koham;
        std::string msg;
    };
    // The second case has both reasons and expects the message about the heart, so the heart is
    // checked before the young one. A baby and a child lead to the same refusal.
    for (const Case& c : {Case{"bad heart", -2138, KohamForm::none, TP::Get("subc_byoki_maincage")},
                          Case{"bad heart and a baby", -2138, KohamForm::baby, TP::Get("subc_byoki_maincage")},
                          Case{"baby", 0, KohamForm::baby, TP::Get(TID::subc_cannotchang)},
                          Case{"child", 0, KohamForm::child, TP::Get(TID::subc_cannotchang)}}) {
        SCOPED_TRACE(c.what);
        pp.set_closeness(c.closeness);
        pp.set_cur_koham_form(c.koham);
        const auto stored0 = SettingsSaves::SUBCALGEDATA();
        OpenWindow("button_SubcageItem_1");
        Tap(Screen::BUTTON_TRANSFER);
        EXPECT_FALSE(WindowOpen());
        // The window closes at once, but the message follows only after at least half a second of
        // engine time.
        EXPECT_GE(SecondsToMsg(), 0.5);
        EXPECT_EQ(Msg(), c.msg);
        CloseMsg();
        ASSERT_TRUE(RunTo("S_WAIT_EVENT"));
        EXPECT_EQ(pp.name(), "Hamu");
        EXPECT_EQ(SlotNames(), (std::vector<std::string>{"Old", "Momo", "-"}));
        EXPECT_EQ(SettingsSaves::SUBCALGEDATA(), stored0);
        EXPECT_EQ(G::sig_destroy, DestroyMode::none);
        // A refusal leaves the screen open on its list, so the callback must not have run yet; the
        // Exit press below is what closes it.
        EXPECT_TRUE(answers.empty());
        Tap(Screen::BUTTON_EXIT);
        ASSERT_TRUE(RunUntil([this] { return !answers.empty(); }));
    }
}

TEST_F(SubcageTransfer, MovingInSwapsTheIdentitiesKeepsTheMainCagesValuesAndClosesCovered) {
    pp.set_closeness(250);
    // Read back through the getter, so that the later comparison is with the value as it reads
    // before the move and does not depend on how 250 is stored.
    const int closeness = pp.closeness();
    OpenWindow("button_SubcageItem_1");
    Tap(Screen::BUTTON_TRANSFER);
    ASSERT_TRUE(RunUntil([this] { return !answers.empty(); }));
    EXPECT_EQ(answers, std::vector<std::string>{"Button_TransferToMain"});
    // The kept hamster is the main hamster now ...
    EXPECT_EQ(pp.uuid(), "uuid-Momo");
    EXPECT_EQ(pp.name(), "Momo");
    EXPECT_EQ(pp.sex(), Sex::MALE);
    EXPECT_EQ(pp.parent_male(), "Taro");
    EXPECT_EQ(pp.parent_female(), "Hana");
    EXPECT_EQ(pp.ham_type(), HAMSTERTYPE::PANDA);
    EXPECT_EQ(pp.ham_skin(), "skin_momo");
    EXPECT_EQ(pp.date(), Utc(2022, 6, 1));
    // ... with the main cage's own values ...
    EXPECT_EQ(pp.closeness(), closeness);
    EXPECT_FLOAT_EQ(pp.hunger(), 40.0f);
    EXPECT_FLOAT_EQ(pp.thirsty(), 30.0f);
    EXPECT_EQ(pp.coin(), 100);
    // ... and the former main hamster sits in the same slot.
    const SP::Item& slot = *G::sp().Get(1);
    EXPECT_TRUE(slot.inuse);
    EXPECT_EQ(slot.uuid, "uuid-main");
    EXPECT_EQ(slot.name, "Hamu");
    EXPECT_EQ(slot.sex, Sex::FEMALE);
    EXPECT_EQ(slot.parent_male, "Papa");
    EXPECT_EQ(slot.parent_female, "Mama");
    EXPECT_EQ(slot.hamtype, HAMSTERTYPE::GOLDEN);
    EXPECT_EQ(slot.skin, "");
    EXPECT_EQ(slot.date, Utc(2023, 1, 1));
    EXPECT_EQ(SlotNames(), (std::vector<std::string>{"Old", "Hamu", "-"}));
    EXPECT_EQ(G::sig_destroy, DestroyMode::destroy_hamobj);
    EXPECT_TRUE(G::request_interstation_on_uihome);
    EXPECT_TRUE(Fade::IsDoneFadeOut()) << "the callback comes covered";
    EXPECT_TRUE(Panel()->activeSelf()) << "with the panel still shown";
    EXPECT_FALSE(WindowOpen());
    // Saved: the stored table has both.
    PlayerPrefsUtil::ResetTable();
    PlayerPrefsUtil::Load();
    EXPECT_EQ(G::pp()->name(), "Momo");
    // Has to follow Load: the roster is rebuilt from the stored text, and without this step the
    // names would still be those in memory.
    G::sp().LoadSaveString();
    EXPECT_EQ(SlotNames(), (std::vector<std::string>{"Old", "Hamu", "-"}));
}

TEST_F(SubcageTransfer, PassingIsRefusedForABadHeartAndNoAtEitherQuestionChangesNothing) {
    pp.set_closeness(-2138);
    OpenWindow("button_SubcageItem_1");
    Tap(Screen::BUTTON_PASS);
    EXPECT_GE(SecondsToMsg(), 0.5);
    EXPECT_EQ(Msg(), TP::Get("subc_byoki_jyouto"));
    CloseMsg();
    ASSERT_TRUE(RunTo("S_WAIT_EVENT"));
    pp.set_closeness(0);
    // The number tells at which question the answer is no. For 0 the first is declined; for 1 the
    // first is accepted and the second declined. Both have to leave the slot and the coins alone.
    for (int noAt : {0, 1}) {
        SCOPED_TRACE(noAt);
        // The screen is still open after the refusal above and after the first round, so the row
        // is tapped directly and Open is not called again.
        Tap("button_SubcageItem_1");
        ASSERT_TRUE(RunTo("S_WAIT_EVENT1"));
        Frame();
        Tap(Screen::BUTTON_PASS);
        EXPECT_EQ(NextQuestion(), TP::Get(TID::subc_cannotback));
        EXPECT_EQ(TextOf(twobtn->m_panel.get(), "Text_NO"), TP::Get(TID::g_no));
        if (noAt == 1) {
            Answer(true);
            EXPECT_EQ(NextQuestion(), TP::Get(TID::subc_confirm_party));
        }
        Answer(false);
        ASSERT_TRUE(RunTo("S_WAIT_EVENT"));
        EXPECT_FALSE(WindowOpen());
        EXPECT_EQ(SlotNames(), (std::vector<std::string>{"Old", "Momo", "-"}));
        EXPECT_EQ(pp.coin(), 100);
    }
    EXPECT_TRUE(answers.empty());
}

TEST_F(SubcageTransfer, PassingPaysFreesTheSlotInOneSaveAndClosesFadedIn) {
    pp.set_cur_koham_form(KohamForm::baby);  // a baby does not block a pass
    OpenWindow("button_SubcageItem_1");
    Tap(Screen::BUTTON_PASS);
    EXPECT_EQ(NextQuestion(), TP::Get(TID::subc_cannotback));
    Answer(true);
    EXPECT_EQ(NextQuestion(), TP::Get(TID::subc_confirm_party));
    Answer(true);
    // A second, then the farewell without a button for five.
    EXPECT_GE(SecondsToMsg(), 1.0);
    EXPECT_EQ(Msg(), TP::Get(TID::subc_happy_with_newowner));
    // Without a close button the player cannot cut the farewell short; the screen itself ends it,
    // which is why the test runs on to S_WAIT2 and closes nothing.
    EXPECT_FALSE(Active(HierarchyUtility::FindGameObject(msgwin->m_panel.get(), "Button_WindowClose")));
    const int saves0 = PlayerPrefsUtil::saveCount();
    const double shown = engine().time();
    ASSERT_TRUE(RunTo("S_WAIT2", 400));
    EXPECT_GE(engine().time() - shown, 5.0);
    // A single save for both means that storage cannot be left holding the payment while the
    // hamster is still in its slot, or the reverse.
    EXPECT_EQ(PlayerPrefsUtil::saveCount(), saves0 + 1) << "the coins and the slot in one save";
    // The payment varies from pass to pass, so the expected sum and the message are built from the
    // amount the screen drew.
    const int coin = screen->m_coin;
    EXPECT_EQ(pp.coin(), 100 + coin);
    const SP::Item& slot = *G::sp().Get(1);
    // Freeing a slot clears just this flag. Code that looks at slots has to test inuse and must
    // not take a remaining name or uuid as a sign that the slot is occupied.
    EXPECT_FALSE(slot.inuse);
    EXPECT_EQ(slot.name, "Momo") << "the slot's other fields stay";
    EXPECT_EQ(slot.uuid, "uuid-Momo");
    // Two seconds later the payment.
    const double paid = engine().time();
    EXPECT_EQ(NextMsg(), TP::Get(TID::subc_getcoin, {std::to_string(coin)}));
    EXPECT_GE(engine().time() - paid, 2.0);
    EXPECT_TRUE(answers.empty());
    CloseMsg();
    ASSERT_TRUE(RunUntil([this] { return !answers.empty(); }));
    EXPECT_EQ(answers, std::vector<std::string>{"Button_PassToNewOwner"});
    EXPECT_FALSE(Panel()->activeSelf());
    EXPECT_EQ(Fade::Alpha(), 0.0f) << "faded in before the callback";
    EXPECT_TRUE(G::request_interstation_on_uihome);
    // Unlike a move, a pass leaves the main hamster as it is, so its object is not to be
    // destroyed; the other request is made in both cases.
    EXPECT_EQ(G::sig_destroy, DestroyMode::none);
    EXPECT_EQ(pp.name(), "Hamu");
    // The stored table holds both the coins and the empty slot.
    PlayerPrefsUtil::ResetTable();
    PlayerPrefsUtil::Load();
    EXPECT_EQ(G::pp()->coin(), 100 + coin);
    G::sp().LoadSaveString();
    EXPECT_EQ(SlotNames(), (std::vector<std::string>{"Old", "-", "-"}));
}

TEST_F(SubcageTransfer, APassPaysEachHundredFromOneToTenAndAddsUnclamped) {
    std::set<int> paid;
    // The pass is called directly, without opening the screen, so the selection that a tap on the
    // row would have made is set by hand.
    screen->m_selected_index = 1;
    // If the ten amounts are equally likely, the chance that 300 draws miss one of them is about
    // 10 * 0.9^300, far below one in a billion, so the exact comparison with the full set does not
    // fail by luck.
    for (int i = 0; i < 300; ++i) {
        pp.set_coin(0);
        // Each pass frees the slot, so it is marked as occupied again for the next round. The
        // coins start from zero each time and therefore equal the payment afterwards.
        G::sp().Get(1)->inuse = true;
        screen->passto_newowner();
        paid.insert(screen->m_coin);
        ASSERT_EQ(pp.coin(), screen->m_coin);
    }
    EXPECT_EQ(paid, (std::set<int>{100, 200, 300, 400, 500, 600, 700, 800, 900, 1000}));
    // Near the cap the sum is stored as it is; reading caps it.
    pp.set_coin(99950);
    G::sp().Get(1)->inuse = true;
    screen->passto_newowner();
    EXPECT_EQ(SettingsSaves::COIN(), 99950 + screen->m_coin);
    EXPECT_EQ(pp.coin(), 99999);
}
