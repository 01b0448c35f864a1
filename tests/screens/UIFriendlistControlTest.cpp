// The friend list: the rows of both modes (numbering, blanks, inactive rows, contents), the lock,
// the two cafe runs, the exit of the list view with its notice and interstitial, and the partner
// choice of a cafe visit with its guided form, its exits and the redraw of a partner of the
// other animal type.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "data/HAMSTERTYPE_DATA.h"
#include "data/TP.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "family/UICafeControl.h"
#include "framework/Fade.h"
#include "framework/UI2BtnwinControl.h"
#include "framework/UISpriteManager.h"
#include "model/G.h"
#include "model/PP.h"
#include "model/PlayerPrefsUtil.h"
#include "model/SettingsSaves.h"
#include "screens/UIFriendlistControl.h"
#include "services/AdMobInterstitialControl.h"
#include "services/FirebaseAnalytics.h"
#include "session/TipsControl.h"
#include "tests/stage/PhotoWorld.h"
#include "tutorial/TutoAdvControl.h"

namespace {

using Screen = UIFriendlistControl;
using MODE = UIFriendlistControl::MODE;

DateTime Utc(int y, int m, int d) { return DateTime(y, m, d, 0, 0, 0, DateTimeKind::Utc); }

// The two dates differ on purpose: a list row shows registdate (7 March 2026), while the partner
// record takes date (1 April 2025). Mixing them up would therefore show in the expected values.
FriendList::Item Friend(const std::string& name, Sex sex = Sex::FEMALE, HAMSTERTYPE type = HAMSTERTYPE::PANDA,
                        bool locked = false) {
    FriendList::Item f;
    f.name = name;
    f.sex = sex;
    f.type = type;
    f.date = Utc(2025, 4, 1);
    f.registdate = Utc(2026, 3, 7);
    f.locked = locked;
    return f;
}

// Names follow the index and the sexes alternate: f0 is female, f1 male, f2 female.
std::vector<FriendList::Item> Friends(int n) {
    std::vector<FriendList::Item> list;
    for (int i = 0; i < n; ++i) list.push_back(Friend("f" + std::to_string(i), i % 2 ? Sex::MALE : Sex::FEMALE));
    return list;
}

// Both ends are included, so 0 to 9 gives ten names; a range whose end lies before its start gives
// none.
std::vector<std::string> Numbered(const std::string& prefix, int from, int to) {
    std::vector<std::string> names;
    for (int i = from; i <= to; ++i) names.push_back(prefix + std::to_string(i));
    return names;
}

// Runs the real friend list screen and the real two-button window, while the fixture plays
// everything around them. Tips, guide, advertisement and cafe only receive a request in their
// callback slot, and a helper or the case itself answers it. The usual path is OpenView or
// OpenSelect, then ToChoice for a partner choice, then Tap and Answer, and last Closed, which
// waits for the screen's own callback.
class FriendListScreen : public PhotoWorld {
protected:
    void SetUp() override {
        PhotoWorld::SetUp();
        PlayerPrefsUtil::ResetTable();
        // A fixed clock makes the comparison with the advertisement limit independent of the day
        // of the run.
        DateTime::SetNowOverride(kNow);
        TP::CreateList();
        TP::Lang(Lang::ENG);
        PP::current = &pp;
        pp.set_animal_type(AnimalType::HAMSTER);
        pp.set_coin(1000);
        // The list view fills up with blank rows to this number, so the expected row names in the
        // cases depend on the ten.
        G::friend_list_max = 10;
        G::friend_list.reset();
        G::isSafeArea = false;
        G::request_interstation_on_uihome = true;
        SoundManager::SetMasterVolume(0.7f);
        FirebaseAnalytics::ClearLines();
        // Keeps plain log lines only; warnings and errors are left out. The lambda holds this
        // fixture, so TearDown has to unsubscribe it before the fixture goes.
        m_logSub = engine().log().Subscribe([this](const std::string& m, const std::string&, engine::LogType t) {
            if (t == engine::LogType::Log) infos.push_back(m);
        });
        for (const char* t : {"friendUI", "2ButtonWindow", "matchingUI"}) AddTemplate(t);
        // The screens' sprite list with the backdrops.
        engine::Node* sprites = engine::Node::Create("Sprites");
        // The node is switched on again only after both backdrops are in the list, so the manager
        // isn't active with a half-filled one.
        sprites->SetActive(false);
        auto* manager = sprites->AddComponent<UISpriteManager>();
        for (const char* name : {Screen::SPRITE_HAMSTER, Screen::SPRITE_DJAN})
            manager->m_sprite_list.push_back(engine::SpriteRegistry::Get().Get(name));
        sprites->SetActive(true);
        twobtn = Create<UI2BtnwinControl>("UI2BtnwinControl");
        // The services are held still: the test answers each request itself.
        engine::Node* services = engine::Node::Create("Services");
        tips = services->AddComponent<TipsControl>();
        tips->SetEnabled(false);
        TipsControl::V = tips;
        guide = services->AddComponent<TutoAdvControl>();
        guide->SetEnabled(false);
        TutoAdvControl::V = guide;
        ads = services->AddComponent<AdMobInterstitialControl>();
        ads->SetEnabled(false);
        AdMobInterstitialControl::V = ads;
        list = Create<Screen>(Screen::ClassName);
        cafe = Create<UICafeControl>(UICafeControl::ClassName);
        // Both screens need some frames to reach their waiting state. The loop stops as soon as
        // both are there and gives up after 20 frames, which the two assertions then report.
        for (int i = 0; i < 20 && (State() != "S_WAIT_KICK" || cafe->GetStateName() != "S_WAIT_KICK"); ++i) Step();
        ASSERT_EQ(State(), "S_WAIT_KICK");
        ASSERT_EQ(cafe->GetStateName(), "S_WAIT_KICK");
        // The cafe is played by the test as well: its kicks are read and answered.
        UIWindowParts::Host(*cafe)->SetEnabled(false);
    }
    // The static pointers refer to components of this world and to the member pp, so they are
    // cleared before the world is taken down. The list, the clock and the key store are reset as
    // well, because they would otherwise reach the next case.
    void TearDown() override {
        engine().log().Unsubscribe(m_logSub);
        TipsControl::V = nullptr;
        TutoAdvControl::V = nullptr;
        AdMobInterstitialControl::V = nullptr;
        G::friend_list.reset();
        G::friend_list_max = 10;
        G::tutoadv_mode = TutoAdvMode::none;
        G::request_interstation_on_uihome = false;
        PP::current = nullptr;
        DateTime::SetNowOverride(std::nullopt);
        PlayerPrefsUtil::ResetTable();
        PhotoWorld::TearDown();
    }

    std::string State() const { return list->GetStateName(); }
    engine::Node* Panel() const { return list->m_panel.get(); }

    // One frame; a tip request is answered at once and counted.
    void Frame() {
        Step();
        if (tips->m_reqcb) {
            ++tipRequests;
            // The slot is emptied before the callback runs, so a new request made from inside the
            // callback isn't wiped out afterwards.
            std::exchange(tips->m_reqcb, nullptr)();
        }
    }
    // The condition is tested before each frame, so one that already holds costs no frame. It is
    // called again for the result, so it should only look at things and change nothing.
    bool RunUntil(const std::function<bool()>& done, int maxFrames = 200) {
        for (int i = 0; i < maxFrames && !done(); ++i) Frame();
        return done();
    }
    // Returns at once if the state is already the one named. To wait for a return to a state, the
    // screen must have left it first.
    bool RunTo(const std::string& state, int maxFrames = 200) {
        return RunUntil([&] { return State() == state; }, maxFrames);
    }

    // Opens the list view and runs until it takes presses.
    void OpenView() {
        closedWith.clear();
        list->m_mode = MODE::VIEW_AND_ADD;
        list->m_kickcb = [this](const std::string& name) { closedWith.push_back(name); };
        ASSERT_TRUE(RunTo("S_WAIT_EVENT")) << State();
        // One more frame in the waiting state before the first press is sent.
        Frame();
    }
    // Opens the partner choice with the visit's fields and runs until its instruction shows.
    void OpenSelect(std::vector<int> done = {}, bool paid = false) {
        closedWith.clear();
        list->m_mode = MODE::SELECT_SPOUSE;
        list->m_official_hamster = Friend("Official", Sex::MALE, HAMSTERTYPE::GOLDEN);
        list->m_done_list = std::move(done);
        list->m_paid_coin = paid;
        list->m_kickcb = [this](const std::string& name) { closedWith.push_back(name); };
        ASSERT_TRUE(RunUntil([this] { return MsgShown(); })) << State();
    }
    // The instruction is read: the choice takes presses.
    void ToChoice() {
        ASSERT_EQ(MsgText(), TP::Get(TID::cf_dselect_friend));
        CloseMsg();
        ASSERT_TRUE(RunTo("S_WAIT_EVENT1")) << State();
        Frame();
    }
    // Goes through the button itself, so a button that can't be pressed has no effect here.
    void Tap(const std::string& name) {
        Press(Panel(), name);
        Frame();
    }
    // Hands the name straight to the list without a button. That way names that no row carries,
    // such as a lock number past the end, can be tried too.
    void SendNow(const std::string& name) {
        Send(list, name);
        Frame();
        Frame();
    }
    // Relies on closedWith being empty at the start, which OpenView and OpenSelect see to. The
    // result is false if no callback came within the frame limit.
    bool Closed() { return RunUntil([this] { return !closedWith.empty(); }); }

    // Gives the names in child order and skips children with neither prefix. Activity isn't looked
    // at, so a row left over from an earlier build would appear here and break the comparison.
    std::vector<std::string> Rows() const {
        std::vector<std::string> rows;
        engine::Node* parent = list->m_button_parent.get();
        for (int i = 0; parent && i < parent->childCount(); ++i) {
            const std::string& n = parent->GetChild(i)->name();
            if (n.rfind(Screen::BUTTON_LISTITEM_PREFIX, 0) == 0 || n.rfind(Screen::BUTTON_BLANK_PREFIX, 0) == 0)
                rows.push_back(n);
        }
        return rows;
    }
    engine::Node* Row(const std::string& name) const {
        return HierarchyUtility::FindGameObject(list->m_button_parent.get(), name);
    }
    std::string RowText(const std::string& row, const std::string& text) const { return TextOf(Row(row), text); }
    static bool Active(engine::Node* n) { return n && n->activeSelf(); }
    // Unlike Active, this also needs every parent to be active, so a control in a closed panel
    // counts as hidden.
    bool Shown(const std::string& name) const {
        engine::Node* n = HierarchyUtility::FindGameObject(Panel(), name);
        return n && n->activeInHierarchy();
    }
    // A missing lock or image gives -1, which no expected alpha equals, so the comparison fails
    // instead of passing by chance.
    float LockAlpha(int n) const {
        engine::Node* lock = Row(Screen::BUTTON_LOCK_PREFIX + std::to_string(n));
        auto* image = lock ? lock->GetComponentInChildren<engine::Image>(true) : nullptr;
        return image ? image->color.w : -1.0f;
    }
    // An empty string stands for no open question; the cases use Question().empty() to show that
    // nothing was asked.
    std::string Question() const {
        engine::Node* p = twobtn->m_panel.get();
        return p && p->activeSelf() ? TextOf(p, "Text_MessageWindow") : "";
    }
    std::string Caption(const char* button) const { return TextOf(twobtn->m_panel.get(), button); }
    // Two frames follow the press, so that the window and the screen behind it can both react
    // before the case looks again.
    void Answer(bool yes) {
        Press(twobtn->m_panel.get(), yes ? "Button_YES" : "Button_NO");
        Frame();
        Frame();
    }
    // Doesn't wait if a question is already open. After the frame limit it returns an empty
    // string, which the caller's comparison then reports.
    std::string NextQuestion() {
        RunUntil([this] { return !Question().empty(); });
        return Question();
    }
    std::string NextMsg() {
        RunUntil([this] { return MsgShown(); });
        return MsgShown() ? MsgText() : "";
    }
    // The stored list, read back from the key store.
    static std::vector<FriendList::Item> Stored() {
        // The live list is set aside so that Load fills an empty slot from the store, and it is
        // put back in the same step that takes the loaded one out. A change made in memory but not
        // saved therefore shows as a difference between the two.
        auto live = std::exchange(G::friend_list, std::nullopt);
        FriendList::Load();
        auto stored = std::exchange(G::friend_list, live);
        return stored.value_or(std::vector<FriendList::Item>{});
    }
    // A part of a line is enough. The lines pile up over a whole case, so a check for one step
    // clears infos first.
    bool Logged(const std::string& line) const {
        for (const std::string& i : infos)
            if (i.find(line) != std::string::npos) return true;
        return false;
    }
    // The cafe's kick, answered as the cafe does when its run ends.
    bool AnswerCafe(UICafeControl::MODE mode, bool registered, bool shared) {
        if (!RunUntil([this] { return static_cast<bool>(cafe->m_kickcb); }, 10)) return false;
        EXPECT_EQ(cafe->m_mode, mode);
        // The results are written before the callback is called, so they are in place when the
        // screen goes on. They stay in the cafe afterwards, and a later case in the same loop
        // still finds them.
        cafe->m_ok_getcode = registered;
        cafe->m_code_shared = shared;
        cafe->m_mode = UICafeControl::MODE::none;
        std::exchange(cafe->m_kickcb, nullptr)("");
        return true;
    }

    static inline const DateTime kNow = DateTime(2026, 3, 10, 12, 0, 0, DateTimeKind::Utc);
    // PP::current points at this member, so coins and animal type can be set and read here
    // directly.
    PP pp;
    UI2BtnwinControl* twobtn = nullptr;
    TipsControl* tips = nullptr;
    TutoAdvControl* guide = nullptr;
    AdMobInterstitialControl* ads = nullptr;
    Screen* list = nullptr;
    UICafeControl* cafe = nullptr;
    int tipRequests = 0;
    // A list rather than one string, so that a second call of the callback would show up as a
    // second entry.
    std::vector<std::string> closedWith;
    std::vector<std::string> infos;

private:
    int m_logSub = 0;
};

}  // namespace

// ---- The rows.

TEST_F(FriendListScreen, RowsOfEachModeAndListSizeAndNoRowOfTheLastBuildStays) {
    // The view shows one row per entry and then blanks up to ten, with the blanks numbered from 0:
    // three entries give items 0 to 2 and blanks 0 to 6. Twelve entries go past the ten and leave
    // no blank, and neither do exactly ten. The partner choice has no blanks but adds the official
    // row in front, so three entries give items 0 to 3.
    struct Case {
        MODE mode;
        int entries;
        std::vector<int> done;
        std::vector<std::string> rows;
    };
    auto concat = [](std::vector<std::string> a, const std::vector<std::string>& b) {
        a.insert(a.end(), b.begin(), b.end());
        return a;
    };
    const std::vector<Case> cases = {
        {MODE::VIEW_AND_ADD, 0, {}, Numbered("button_blank_", 0, 9)},
        {MODE::VIEW_AND_ADD, 3, {}, concat(Numbered("button_FriendItem_", 0, 2), Numbered("button_blank_", 0, 6))},
        {MODE::VIEW_AND_ADD, 12, {}, Numbered("button_FriendItem_", 0, 11)},
        {MODE::SELECT_SPOUSE, 0, {}, {"button_FriendItem_0"}},
        {MODE::SELECT_SPOUSE, 3, {0, 2}, Numbered("button_FriendItem_", 0, 3)},
        {MODE::VIEW_AND_ADD, 10, {}, Numbered("button_FriendItem_", 0, 9)},
    };
    // All cases run on the same screen one after another, so each build follows one of another
    // size or mode, for instance no entries after twelve.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(static_cast<int>(c.mode)) + "/" + std::to_string(c.entries));
        G::friend_list = Friends(c.entries);
        const bool view = c.mode == MODE::VIEW_AND_ADD;
        if (view)
            OpenView();
        else
            OpenSelect(c.done);
        EXPECT_EQ(Rows(), c.rows);
        EXPECT_EQ(Shown(Screen::BUTTON_SHOWCODE), view);
        EXPECT_EQ(Shown(Screen::BUTTON_ADDFRIEND), view);
        EXPECT_FALSE(Active(HierarchyUtility::FindGameObject(Panel(), Screen::ROW_TEMPLATE)));
        EXPECT_FALSE(Active(HierarchyUtility::FindGameObject(Panel(), Screen::BLANK_TEMPLATE)));
        // With nothing added, the view closes without a word. The partner choice first shows its
        // notice, because OpenSelect was called without a paid fee.
        if (view) {
            Tap(Screen::BUTTON_EXIT);
        } else {
            ToChoice();
            Tap(Screen::BUTTON_EXIT);
            EXPECT_EQ(NextMsg(), TP::Get(TID::cf_notpay_end));
            CloseMsg();
        }
        ASSERT_TRUE(Closed());
        EXPECT_EQ(closedWith, std::vector<std::string>{"Button_Exit"});
        EXPECT_FALSE(Panel()->activeSelf());
    }
}

// Three entries make rows 0 to 3. The done numbers 0 and 2 switch off the official row and the
// second entry and leave rows 1 and 3 open.
TEST_F(FriendListScreen, InactiveRowsAreGreyHalfTransparentAndQueueNothing) {
    G::friend_list = Friends(3);
    OpenSelect({0, 2});
    ToChoice();
    for (int n = 0; n <= 3; ++n) {
        SCOPED_TRACE(n);
        engine::Node* row = Row("button_FriendItem_" + std::to_string(n));
        ASSERT_NE(row, nullptr);
        const bool inactive = n == 0 || n == 2;
        for (engine::Button* b : row->GetComponentsInChildren<engine::Button>(true))
            EXPECT_EQ(b->interactable, !inactive) << b->node()->name();
        for (engine::Image* i : row->GetComponentsInChildren<engine::Image>(true)) {
            // Images turn to opaque grey; the half transparency applies only to the name text
            // checked below.
            if (inactive) EXPECT_EQ(i->color, engine::Vec4(0.5f, 0.5f, 0.5f, 1.0f)) << i->node()->name();
        }
        engine::Node* name = HierarchyUtility::FindGameObject(row, "Text_FriendName");
        const engine::Vec4 own = HierarchyUtility::FindGameObject(list->m_button_template.get(), "Text_FriendName")
                                     ->GetComponent<engine::Text>()
                                     ->color;
        const engine::Vec4 color = name->GetComponent<engine::Text>()->color;
        // The alpha is set to 0 on both sides so that this line compares the colour alone. The
        // alpha has its own check next: 0.5 on an inactive row, otherwise that of the template.
        EXPECT_EQ(engine::Vec4(color.x, color.y, color.z, 0.0f), engine::Vec4(own.x, own.y, own.z, 0.0f));
        EXPECT_FLOAT_EQ(color.w, inactive ? 0.5f : own.w);
    }
    // A press on an inactive row queues nothing: the choice still waits.
    Press(Panel(), "button_FriendItem_2");
    EXPECT_FALSE(list->GetEventManager()->existEvent());
    Frame();
    Frame();
    EXPECT_EQ(State(), "S_WAIT_EVENT1");
    EXPECT_TRUE(Question().empty());
}

TEST_F(FriendListScreen, RowsShowNameBreedDateSexOfficialMarkAndLock) {
    // This entry has no breed and gets its type text from the skin. It also differs from Azuki in
    // sex and lock, so each of those marks is seen both on and off.
    FriendList::Item skinned = Friend("Moca", Sex::MALE, HAMSTERTYPE::NONE, true);
    skinned.skin = "skin_special_01";
    G::friend_list = std::vector<FriendList::Item>{Friend("Azuki"), skinned};
    struct Case {
        Lang lang;
        std::string date;
    };
    // The same registration day, 7 March 2026, is written year first in Japanese and month first
    // in English, without leading zeros.
    for (const Case& c : {Case{Lang::JP, "26/3/7"}, Case{Lang::ENG, "3/7/26"}}) {
        SCOPED_TRACE(c.date);
        G::set_language(c.lang);
        TP::Lang(c.lang);
        OpenView();
        EXPECT_EQ(RowText("button_FriendItem_0", "Text_FriendName"), "Azuki");
        EXPECT_EQ(RowText("button_FriendItem_0", "Text_FriendType"),
                  HAMSTERTYPE_DATA::GET_LOCALIZED_NAME(HAMSTERTYPE::PANDA, ""));
        EXPECT_EQ(RowText("button_FriendItem_1", "Text_FriendType"),
                  HAMSTERTYPE_DATA::GET_LOCALIZED_NAME(HAMSTERTYPE::NONE, "skin_special_01"));
        EXPECT_EQ(RowText("button_FriendItem_0", "Text_FriendRegistration"), c.date);
        EXPECT_FALSE(Active(HierarchyUtility::FindGameObject(Row("button_FriendItem_0"), "Image_OfficialIcon")));
        EXPECT_FALSE(Active(HierarchyUtility::FindGameObject(Row("button_FriendItem_0"), "Text_FriendGenderMale")));
        EXPECT_TRUE(Active(HierarchyUtility::FindGameObject(Row("button_FriendItem_0"), "Text_FriendGenderFemale")));
        EXPECT_TRUE(Active(HierarchyUtility::FindGameObject(Row("button_FriendItem_1"), "Text_FriendGenderMale")));
        EXPECT_FALSE(Active(HierarchyUtility::FindGameObject(Row("button_FriendItem_1"), "Text_FriendGenderFemale")));
        // The lock button carries the row's number; its image shows the lock by its alpha alone.
        EXPECT_EQ(HierarchyUtility::FindGameObject(Row("button_FriendItem_1"), Screen::LOCK_BUTTON), nullptr);
        EXPECT_FLOAT_EQ(LockAlpha(0), 0.1f);
        EXPECT_FLOAT_EQ(LockAlpha(1), 1.0f);
        // The colour is compared with the template's without the alpha, which is 0.1 for an open
        // entry and 1 for a locked one.
        const engine::Vec4 own =
            HierarchyUtility::FindGameObject(list->m_button_template.get(), Screen::LOCK_BUTTON)
                ->GetComponentInChildren<engine::Image>(true)
                ->color;
        const engine::Vec4 shown =
            Row("button_locked_0")->GetComponentInChildren<engine::Image>(true)->color;
        EXPECT_EQ(engine::Vec3(shown.x, shown.y, shown.z), engine::Vec3(own.x, own.y, own.z));
        // Captions and the backdrop of the golden hamster.
        EXPECT_EQ(TextOf(Panel(), "Text_FriendTitle"), TP::Get(TID::fl_title));
        EXPECT_EQ(TextOf(Panel(), "Text_FriendLockLabel"), TP::Get(TID::fl_protect));
        EXPECT_EQ(TextOf(Panel(), "Text_FriendRegistrationLabel"), TP::Get(TID::fl_date));
        EXPECT_EQ(TextOf(Panel(), "Text_ShowCode"), TP::Get(TID::fl_show_code));
        EXPECT_EQ(TextOf(Panel(), "Text_AddFriend"), TP::Get(TID::fl_add_friend));
        for (const char* bar : {"Image_FriendTop", "Image_FriendBottom"}) {
            auto* image = HierarchyUtility::FindGameObject(Panel(), bar)->GetComponent<engine::Image>();
            EXPECT_EQ(image->spriteName(), Screen::SPRITE_HAMSTER) << bar;
        }
        Tap(Screen::BUTTON_EXIT);
        ASSERT_TRUE(Closed());
    }
    // The official row of a visit carries the mark; the djungarian's bars are its own.
    pp.set_animal_type(AnimalType::JUNGARIAN);
    OpenSelect();
    EXPECT_TRUE(Active(HierarchyUtility::FindGameObject(Row("button_FriendItem_0"), "Image_OfficialIcon")));
    EXPECT_FALSE(Active(HierarchyUtility::FindGameObject(Row("button_FriendItem_1"), "Image_OfficialIcon")));
    EXPECT_EQ(HierarchyUtility::FindGameObject(Panel(), "Image_FriendTop")->GetComponent<engine::Image>()->spriteName(),
              Screen::SPRITE_DJAN);
}

// ---- The list view.

TEST_F(FriendListScreen, TheLockInvertsItsEntryAndSavesAtOnceAndNamesOfNoEntryAreIgnored) {
    G::friend_list = std::vector<FriendList::Item>{Friend("a"), Friend("b", Sex::MALE), Friend("c", Sex::FEMALE)};
    OpenView();
    // In the view, row numbers equal list indices, so this is the third entry, c. In the partner
    // choice they would be one apart.
    Tap("button_locked_2");
    Frame();
    EXPECT_TRUE((*G::friend_list)[2].locked);
    EXPECT_FLOAT_EQ(LockAlpha(2), 1.0f);
    // Read from the store while the screen is still open, which shows that the lock is saved on
    // the press and not on the exit.
    std::vector<FriendList::Item> stored = Stored();
    ASSERT_EQ(stored.size(), 3u);
    EXPECT_TRUE(stored[2].locked);
    EXPECT_FALSE(stored[0].locked);
    Tap("button_locked_2");
    Frame();
    EXPECT_FALSE((*G::friend_list)[2].locked);
    EXPECT_FLOAT_EQ(LockAlpha(2), 0.1f);
    EXPECT_FALSE(Stored()[2].locked);

    struct Ignored {
        std::string name;
        std::string logged;
    };
    const auto before = *G::friend_list;
    // With three entries the last valid number is 2, so 3 is the first one outside and 5 lies
    // further off. A name without digits has its own log line. Item and blank names do nothing in
    // the view, and no log line is expected for them.
    for (const Ignored& c : {Ignored{"button_locked_", Screen::ERR_LOCK_NO_DIGITS},
                             Ignored{"button_locked_5", Screen::ERR_LOCK_OUTSIDE},
                             Ignored{"button_locked_3", Screen::ERR_LOCK_OUTSIDE},
                             Ignored{"button_FriendItem_1", ""}, Ignored{"button_blank_0", ""}}) {
        SCOPED_TRACE(c.name);
        infos.clear();
        SendNow(c.name);
        EXPECT_EQ(State(), "S_WAIT_EVENT");
        if (!c.logged.empty()) EXPECT_TRUE(Logged(c.logged));
        EXPECT_EQ(*G::friend_list, before);
        EXPECT_FALSE(MsgShown());
        EXPECT_TRUE(closedWith.empty());
    }
}

TEST_F(FriendListScreen, TheOwnCodeRunsTheCafeInModeOneAndComesBackWithoutARebuild) {
    G::friend_list = Friends(2);
    OpenView();
    // The node itself is kept, not its name: a rebuilt row would have the same name but be another
    // node.
    engine::Node* firstRow = Row("button_FriendItem_0");
    Tap(Screen::BUTTON_SHOWCODE);
    EXPECT_EQ(tips->m_mode, TipsControl::MODE::friend_showcode);
    // Sharing the code isn't adding a friend, so m_add_ok must still be false at the end.
    ASSERT_TRUE(AnswerCafe(UICafeControl::MODE::SHOW_CODE, false, true));
    ASSERT_TRUE(RunTo("S_WAIT_EVENT"));
    EXPECT_EQ(Row("button_FriendItem_0"), firstRow) << "the rows are the same nodes";
    EXPECT_FALSE(list->m_add_ok);
}

TEST_F(FriendListScreen, AddingAFriendCountsAndRebuildsOnlyWhenThePartnerWasRegistered) {
    G::friend_list = Friends(2);
    OpenView();
    // Nothing registered: rebuilt, nothing counted.
    Tap(Screen::BUTTON_ADDFRIEND);
    ASSERT_TRUE(AnswerCafe(UICafeControl::MODE::GET_CODE, false, false));
    ASSERT_TRUE(RunTo("S_WAIT_EVENT"));
    EXPECT_FALSE(list->m_add_ok);
    EXPECT_TRUE(FirebaseAnalytics::lines().empty());
    // Two entries and eight blanks.
    EXPECT_EQ(Rows().size(), 10u);
    // A partner registered by the cafe: the hook line, the flag, and the new row.
    Tap(Screen::BUTTON_ADDFRIEND);
    // The case does the cafe's work here: the entry must be in the list before the answer, because
    // the rows are built from the list once the cafe returns.
    G::friend_list->push_back(Friend("New", Sex::MALE));
    ASSERT_TRUE(AnswerCafe(UICafeControl::MODE::GET_CODE, true, false));
    ASSERT_TRUE(RunTo("S_WAIT_EVENT"));
    EXPECT_TRUE(list->m_add_ok);
    // Exactly one line after both runs, so the first one without a registration has counted
    // nothing.
    ASSERT_EQ(FirebaseAnalytics::lines().size(), 1u);
    EXPECT_NE(FirebaseAnalytics::lines().back().find("add_friend"), std::string::npos);
    EXPECT_EQ(RowText("button_FriendItem_2", "Text_FriendName"), "New");
    EXPECT_EQ(Rows(), [] {
        auto r = Numbered("button_FriendItem_", 0, 2);
        auto b = Numbered("button_blank_", 0, 6);
        r.insert(r.end(), b.begin(), b.end());
        return r;
    }());
}

TEST_F(FriendListScreen, TheExitShowsTheNoticeAndTheMutedInterstitialOnlyWhenSomethingWasAddedAndAdsAreDue) {
    struct Case {
        const char* what;
        bool added;
        bool shared;
        bool adsDue;
        bool notice;
        bool requestFlag;
    };
    // The notice and the advertisement need both a change (added or shared) and ads that are due.
    // The request flag is cleared only when there was a change but the player is ad-free; with no
    // change at all it stays set.
    for (const Case& c : {Case{"nothing", false, false, true, false, true},
                          Case{"added, ads due", true, false, true, true, true},
                          Case{"shared, ads due", false, true, true, true, true},
                          Case{"added, ad-free", true, false, false, false, false},
                          Case{"shared, ad-free", false, true, false, false, false}}) {
        SCOPED_TRACE(c.what);
        // The limit is the time until which the player is free of ads: a day before kNow they are
        // due again, thirty days after it they are not.
        SettingsSaves::set_ADVERTIZEMENTLIMIT(c.adsDue ? kNow.AddDays(-1) : kNow.AddDays(30));
        G::request_interstation_on_uihome = true;
        SoundManager::SetMasterVolume(0.7f);
        G::friend_list = Friends(1);
        // Emptied for each case, so a request found later belongs to this case and not to the one
        // before.
        ads->m_reqcb = nullptr;
        ads->m_req = AdMobInterstitialControl::REQ::none;
        OpenView();
        if (c.added || c.shared) {
            Tap(c.added ? Screen::BUTTON_ADDFRIEND : Screen::BUTTON_SHOWCODE);
            if (c.added) G::friend_list->push_back(Friend("New"));
            ASSERT_TRUE(AnswerCafe(c.added ? UICafeControl::MODE::GET_CODE : UICafeControl::MODE::SHOW_CODE, c.added,
                                   c.shared));
            ASSERT_TRUE(RunTo("S_WAIT_EVENT"));
        } else {
            // The cafe doesn't run in this case, so AnswerCafe writes no result and the shared
            // flag has to be set by hand.
            cafe->m_code_shared = false;
        }
        Tap(Screen::BUTTON_EXIT);
        if (c.notice) {
            EXPECT_EQ(NextMsg(), TP::Get(TID::fl_addnotice));
            CloseMsg();
            ASSERT_TRUE(RunUntil([this] { return static_cast<bool>(ads->m_reqcb); }));
            EXPECT_EQ(ads->m_req, AdMobInterstitialControl::REQ::play);
            // The order is notice, cover, sound off, then the advertisement. The volume is still 0
            // while the request waits, and the check after the closing finds it back at 0.7.
            EXPECT_FLOAT_EQ(SoundManager::m_masterVolume, 0.0f);
            EXPECT_TRUE(Fade::IsDoneFadeOut()) << "the cover comes before the advertisement";
            Frame();
            EXPECT_TRUE(closedWith.empty()) << "the advertisement is waited for";
            // Only this answer lets the screen go on; the frame before it shows that the screen
            // doesn't close by itself.
            std::exchange(ads->m_reqcb, nullptr)();
        }
        ASSERT_TRUE(Closed());
        EXPECT_FALSE(ads->m_reqcb) << "no advertisement asked";
        EXPECT_FALSE(MsgShown());
        EXPECT_EQ(closedWith, std::vector<std::string>{"Button_Exit"});
        EXPECT_TRUE(Fade::IsDoneFadeOut()) << "the callback comes covered";
        EXPECT_FLOAT_EQ(SoundManager::m_masterVolume, 0.7f);
        EXPECT_EQ(G::request_interstation_on_uihome, c.requestFlag);
        // The cover is still up after the callback. If it stayed, the next case would find it done
        // without any fade of its own.
        Fade::HideImmediate();
    }
}

// ---- The partner choice.

TEST_F(FriendListScreen, AChoiceAsksWithThePartnerAndYesWritesTheRecordAndClosesAfterAPause) {
    G::friend_list = std::vector<FriendList::Item>{Friend("Azuki"), Friend("Kuro", Sex::MALE, HAMSTERTYPE::KINKUMA),
                                                   Friend("Sora")};
    (*G::friend_list)[1].skin = "skin_kuro";
    OpenSelect();
    ToChoice();
    Tap("button_FriendItem_2");
    // The record is checked while the question is still open: the partner is written when the row
    // is tapped, not when YES is pressed.
    const std::string question = NextQuestion();
    EXPECT_EQ(question, "♂ " + TP::GetHamsterType(HAMSTERTYPE::KINKUMA) + "\nKuro\n" + TP::Get(TID::cf_confirm_aite));
    EXPECT_EQ(Caption("Text_NO"), TP::Get(TID::g_no));
    // The selected index is the row number and the internal index the place in the friend list.
    // Row 2 is entry 1, because row 0 is the official partner.
    EXPECT_EQ(list->m_selected_index, 2);
    EXPECT_EQ(list->m_internal_index, 1);
    EXPECT_EQ(G::spouse_name, std::optional<std::string>("Kuro"));
    EXPECT_EQ(G::spouse_sex, Sex::MALE);
    EXPECT_EQ(G::spouse_type, HAMSTERTYPE::KINKUMA);
    EXPECT_EQ(G::spouse_date, Utc(2025, 4, 1));
    EXPECT_EQ(G::spouse_skin, std::optional<std::string>("skin_kuro"));
    // NO: back to the list.
    Answer(false);
    ASSERT_TRUE(RunTo("S_WAIT_EVENT1"));
    EXPECT_TRUE(closedWith.empty());
    // The official partner: row 0.
    Tap("button_FriendItem_0");
    EXPECT_EQ(NextQuestion(), "♂ " + TP::GetHamsterType(HAMSTERTYPE::GOLDEN) + "\nOfficial\n" +
                                  TP::Get(TID::cf_confirm_aite));
    // The official partner has no place in the friend list, so only the row number changes and the
    // internal index keeps its old value.
    EXPECT_EQ(list->m_selected_index, 0);
    EXPECT_EQ(list->m_internal_index, 1) << "kept from the earlier choice";
    EXPECT_EQ(G::spouse_name, std::optional<std::string>("Official"));
    Answer(true);
    ASSERT_TRUE(RunTo("S_SELECTED"));
    // The time is taken on entering the state and compared on leaving it, so the pause is measured
    // on the engine's clock and doesn't depend on the number of frames.
    const double entered = engine().time();
    ASSERT_TRUE(RunUntil([this] { return State() != "S_SELECTED"; }));
    EXPECT_GT(engine().time() - entered, 0.7);
    ASSERT_TRUE(Closed());
    EXPECT_EQ(closedWith, std::vector<std::string>{"button_FriendItem_0"});
    EXPECT_FALSE(list->m_canceled);
    EXPECT_TRUE(Fade::IsDoneFadeOut());
    EXPECT_FALSE(Panel()->activeSelf());
}

TEST_F(FriendListScreen, RowNamesOfNoRowAreIgnored) {
    G::friend_list = Friends(3);
    OpenSelect();
    ToChoice();
    struct Case {
        std::string name;
        std::string logged;
    };
    // Three friends make rows 0 to 3, so 4 is the first number outside. The last name has digits,
    // but too many for an int, and is therefore treated like one without a number; no log line is
    // expected for either.
    for (const Case& c : {Case{"button_FriendItem_x", ""}, Case{"button_FriendItem_9", Screen::ERR_ROW_OUTSIDE},
                          Case{"button_FriendItem_4", Screen::ERR_ROW_OUTSIDE}, Case{"button_locked_1", ""},
                          Case{"Button_Other", ""}, Case{"button_FriendItem_99999999999999", ""}}) {
        SCOPED_TRACE(c.name);
        infos.clear();
        // A marker value: if an ignored name still wrote the partner record, it would be replaced.
        G::spouse_name = "unchanged";
        SendNow(c.name);
        EXPECT_EQ(State(), "S_WAIT_EVENT1");
        if (!c.logged.empty()) EXPECT_TRUE(Logged(c.logged));
        EXPECT_TRUE(Question().empty());
        EXPECT_EQ(G::spouse_name, std::optional<std::string>("unchanged"));
        // No row has been chosen since the start, so the index still has the value that means no
        // entry.
        EXPECT_EQ(list->m_internal_index, -1);
    }
}

TEST_F(FriendListScreen, TheGuidedVisitSpeaksFirstIgnoresTheExitAndTakesARowWithoutAsking) {
    cafe->m_bTuto = true;
    G::friend_list = Friends(2);
    // The fields are set by hand because OpenSelect waits for the instruction, and that doesn't
    // come until the guide has been answered.
    list->m_mode = MODE::SELECT_SPOUSE;
    list->m_official_hamster = Friend("Official", Sex::MALE, HAMSTERTYPE::GOLDEN);
    // Both friends are done, which leaves the official partner in row 0 as the only one to take.
    list->m_done_list = {1, 2};
    list->m_paid_coin = true;
    list->m_kickcb = [this](const std::string& name) { closedWith.push_back(name); };
    ASSERT_TRUE(RunUntil([this] { return static_cast<bool>(guide->m_reqcb); }));
    EXPECT_EQ(G::tutoadv_mode, TutoAdvMode::GO_FRIEND_LIST);
    Frame();
    EXPECT_FALSE(MsgShown()) << "the guide comes before the instruction";
    std::exchange(guide->m_reqcb, nullptr)();
    ASSERT_TRUE(RunUntil([this] { return MsgShown(); }));
    ToChoice();
    // The fee counts as paid here, and outside the guide this press would ask whether to leave. In
    // the guided visit neither a message nor a question may appear.
    Tap(Screen::BUTTON_EXIT);
    Frame();
    Frame();
    EXPECT_EQ(State(), "S_WAIT_EVENT1");
    EXPECT_FALSE(MsgShown());
    EXPECT_TRUE(Question().empty());
    Tap("button_FriendItem_0");
    ASSERT_TRUE(Closed());
    EXPECT_TRUE(Question().empty()) << "taken without the question";
    EXPECT_EQ(closedWith, std::vector<std::string>{"button_FriendItem_0"});
    cafe->m_bTuto = false;
}

TEST_F(FriendListScreen, LeavingTheChoiceBeforeTheFeeCancelsAndAfterItAsks) {
    G::friend_list = Friends(1);
    // Before the fee: the notice, then cancelled.
    OpenSelect({}, false);
    // The instruction has to be closed first; only then does the screen take the exit.
    ToChoice();
    Tap(Screen::BUTTON_EXIT);
    EXPECT_EQ(NextMsg(), TP::Get(TID::cf_notpay_end));
    CloseMsg();
    ASSERT_TRUE(Closed());
    EXPECT_TRUE(list->m_canceled);
    EXPECT_EQ(closedWith, std::vector<std::string>{"Button_Exit"});
    Fade::HideImmediate();
    // After the fee: NO returns to the list, YES cancels; a new opening clears the flag first.
    OpenSelect({}, true);
    // The flag was true at the end of the first part, so finding it false here shows that the
    // opening clears it before the instruction is shown.
    EXPECT_FALSE(list->m_canceled);
    ToChoice();
    Tap(Screen::BUTTON_EXIT);
    EXPECT_EQ(NextQuestion(), TP::Get(TID::cf_warn_end));
    // NO leaves the visit as it was, so the same exit must be able to ask again.
    Answer(false);
    ASSERT_TRUE(RunTo("S_WAIT_EVENT1"));
    EXPECT_FALSE(list->m_canceled);
    Tap(Screen::BUTTON_EXIT);
    EXPECT_EQ(NextQuestion(), TP::Get(TID::cf_warn_end));
    Answer(true);
    ASSERT_TRUE(Closed());
    EXPECT_TRUE(list->m_canceled);
    EXPECT_EQ(closedWith, std::vector<std::string>{"Button_Exit"});
}

TEST_F(FriendListScreen, APartnerOfTheOtherAnimalTypeIsRedrawnPaidForAndThenAskedFor) {
    struct Case {
        const char* what;
        FriendList::Item entry;
        bool skinDefined;
    };
    // The player keeps a hamster. One partner is of the other type by breed, the second by skin
    // while the breed is NONE, so both ways of telling the type are covered.
    FriendList::Item djan = Friend("Djan", Sex::MALE, HAMSTERTYPE::DJAN_BLUE);
    FriendList::Item skinned = Friend("Skin", Sex::MALE, HAMSTERTYPE::NONE);
    skinned.skin = "skin_jungarian_01";
    for (const Case& c : {Case{"breed", djan, false}, Case{"skin", skinned, true}}) {
        SCOPED_TRACE(c.what);
        // Set back for each case, so that the 6000 further down means 5000 coins added once, not
        // the sum of both cases.
        pp.set_coin(1000);
        G::friend_list = std::vector<FriendList::Item>{Friend("Azuki"), c.entry};
        OpenSelect();
        ToChoice();
        Tap("button_FriendItem_2");
        EXPECT_EQ(NextMsg(), TP::Get("cf_skin_incorrect"));
        EXPECT_TRUE(Question().empty()) << "the message comes first";
        CloseMsg();
        const std::string question = NextQuestion();
        // Taken after the message is closed and the question is open, when the entry has already
        // been redrawn. It refers to the live list, so the checks see what the screen wrote there.
        const FriendList::Item& redrawn = (*G::friend_list)[1];
        EXPECT_EQ(HAMSTERTYPE_DATA::GetAnimalType(redrawn.type, redrawn.skin), AnimalType::HAMSTER);
        EXPECT_EQ(HAMSTERTYPE_DATA::GetAnimalType(G::spouse_type, G::spouse_skin.value_or("")), AnimalType::HAMSTER);
        // What defined the partner is what gets replaced: with a skin the breed stays NONE and the
        // skin changes, with a breed the breed changes and the skin text stays as it was.
        if (c.skinDefined) {
            EXPECT_EQ(redrawn.type, HAMSTERTYPE::NONE);
            EXPECT_EQ(G::spouse_skin, std::optional<std::string>(redrawn.skin));
        } else {
            EXPECT_EQ(G::spouse_type, redrawn.type);
            EXPECT_EQ(redrawn.skin, c.entry.skin);
        }
        EXPECT_EQ(Stored(), *G::friend_list) << "the list is saved";
        EXPECT_EQ(pp.coin(), 6000);
        EXPECT_NE(question.find(TP::Get(TID::cf_confirm_aite)), std::string::npos);
        Answer(false);
        ASSERT_TRUE(RunTo("S_WAIT_EVENT1"));
        // The fee isn't paid, so the exit brings a notice that has to be closed before the screen
        // calls back.
        Tap(Screen::BUTTON_EXIT);
        NextMsg();
        CloseMsg();
        ASSERT_TRUE(Closed());
        Fade::HideImmediate();
    }
}

TEST_F(FriendListScreen, AnOfficialPartnerOfTheOtherAnimalTypeRedrawsOnlyThePartnerRecord) {
    G::friend_list = std::vector<FriendList::Item>{Friend("Azuki"), Friend("Kuro")};
    OpenSelect();
    // OpenSelect has filled in a golden partner, so the field is replaced after it. The record is
    // filled from this field when row 0 is tapped.
    list->m_official_hamster = Friend("Official", Sex::MALE, HAMSTERTYPE::DJAN_NORMAL);
    ToChoice();
    // Entry 1 was chosen earlier and declined; the official row must not write it.
    Tap("button_FriendItem_2");
    NextQuestion();
    Answer(false);
    ASSERT_TRUE(RunTo("S_WAIT_EVENT1"));
    // A copy, taken after the declined choice, so that the comparison covers only what the
    // official row does.
    const auto before = *G::friend_list;
    Tap("button_FriendItem_0");
    EXPECT_EQ(NextMsg(), TP::Get("cf_skin_incorrect"));
    CloseMsg();
    NextQuestion();
    EXPECT_EQ(*G::friend_list, before);
    EXPECT_EQ(G::spouse_name, std::optional<std::string>("Official"));
    EXPECT_EQ(HAMSTERTYPE_DATA::GetAnimalType(G::spouse_type, G::spouse_skin.value_or("")), AnimalType::HAMSTER);
    EXPECT_EQ(pp.coin(), 6000);
}

TEST_F(FriendListScreen, AModeOfNeitherKindReportsAnErrorAndNeverCallsBack) {
    list->m_mode = MODE::none;
    list->m_kickcb = [this](const std::string& name) { closedWith.push_back(name); };
    ASSERT_TRUE(RunTo("S_UNEXPECTED"));
    // Ten more frames show that the state is final and that the callback isn't called late either.
    Step(10);
    EXPECT_EQ(State(), "S_UNEXPECTED");
    EXPECT_TRUE(closedWith.empty());
    bool found = false;
    // The message may be part of a longer text or stand in any of the boxes, so all of them are
    // searched.
    for (const std::string& t : ErrorBoxTexts()) found = found || t.find(Screen::ERR_MODE) != std::string::npos;
    EXPECT_TRUE(found);
}

TEST_F(FriendListScreen, FirstNumberTakesTheFirstRunOfDigits) {
    struct Case {
        std::string name;
        std::optional<int> n;
    };
    // Only the first run counts, so a1b2 gives 1 and not 12 or 2. The largest int, 2147483647, is
    // still a number; one more doesn't fit and gives none, just as a name without digits does.
    for (const Case& c : {Case{"button_locked_12", 12}, Case{"button_FriendItem_0", 0}, Case{"a1b2", 1},
                          Case{"button_locked_", std::nullopt}, Case{"", std::nullopt},
                          Case{"x2147483648", std::nullopt}, Case{"x2147483647", 2147483647}})
        EXPECT_EQ(Screen::FirstNumber(c.name), c.n) << c.name;
}
