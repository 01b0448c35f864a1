#pragma once
// The adult ceremony screen with every window it opens: the message, two-button and guide windows,
// the sub-cage screen, the sex and name flows, the fades, a home panel and the shared routine host;
// a golden mother with a child at the end of its stage, on a fake clock. The player's steps are
// helpers: turn pages, answer the balloon and the question, pick and confirm, close the message.
// The sex choice runs on the tutorial screen with the staff's lines, as in the program; a player
// answers it (`sexPlayer`, choosing kChosenSex) on every frame the choice is under way.
#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "data/TP.h"
#include "family/UIFarewellControl.h"
#include "framework/Fade.h"
#include "framework/UI2BtnwinControl.h"
#include "framework/UIMsgwinControl.h"
#include "framework/UIOnesanControl.h"
#include "model/G.h"
#include "model/GameTime.h"
#include "model/LogicUtil.h"
#include "model/PP.h"
#include "model/PlayerPrefsUtil.h"
#include "model/SP.h"
#include "model/SettingsSaves.h"
#include "screens/UISubcageControl.h"
#include "services/FirebaseAnalytics.h"
#include "session/UIHomeControl.h"
#include "tests/framework/UIWindowTestWorld.h"
#include "tests/support/TutorialPlayer.h"
#include "tutorial/TutoFlow_Gender_Control.h"
#include "tutorial/TutoFlow_Naming_Control.h"
#include "tutorial/TutoFlow_StaffSay_Control.h"
#include "tutorial/UITutoControl.h"

class FarewellWorld : public UIWindowTestWorld {
protected:
    using Screen = UIFarewellControl;
    using Bleeding = UIFarewellControl::HamBleedingType;
    class RoutineHost : public engine::Component {};
    // Lets the player act before each frame while the sex choice or the naming is under way, and
    // only then: the ceremony's own windows are the test's to answer.
    class SexChoicePlayer : public engine::Component {
    public:
        FarewellWorld* world = nullptr;
        void Update() override {
            const TutoFlow_Gender_Control* g = world->gender;
            const TutoFlow_Naming_Control* n = world->naming;
            const bool choosing = g && (g->m_reqcb || g->StateName() != "S_WAITREQ");
            const bool naming = n && (n->m_reqcb || n->StateName() != "S_WAITREQ");
            if (choosing || naming) world->sexPlayer.Act();
        }
    };

    void SetUp() override {
        UIWindowTestWorld::SetUp();
        PlayerPrefsUtil::ResetTable();
        PP::current = &pp;
        DateTime::SetNowOverride(kNow);
        TP::CreateList();
        TP::Lang(Lang::ENG);
        FirebaseAnalytics::ClearLines();
        Screen::bleedingtype = Bleeding::none;
        G::bleedchild = false;
        G::request_interstation_on_uihome = false;

        for (const char* t :
             {Screen::TEMPLATE, "MessageWindow", "2ButtonWindow", "OnesanUI", "subCageUI", UITutoControl::TEMPLATE_NAME})
            AddTemplate(t);
        msgwin = Create<UIMsgwinControl>("UIMsgwinControl");
        twobtn = Create<UI2BtnwinControl>("UI2BtnwinControl");
        onesan = Create<UIOnesanControl>("UIOnesanControl");
        subcage = Create<UISubcageControl>(UISubcageControl::ClassName);
        screen = Create<Screen>(Screen::ClassName);
        Create<UITutoControl>(UITutoControl::ClassName);
        engine::Node::Create("StaffSay", root)->AddComponent<TutoFlow_StaffSay_Control>();
        Fade::Create();
        Fade3D::Create("Fade3D", 10.0f);
        MakeHome();
        engine::Node* logic = engine::Node::Create("Logic");
        G::mono = engine::Ref<engine::Component>(logic->AddComponent<RoutineHost>());
        gender = logic->AddComponent<TutoFlow_Gender_Control>();
        naming = logic->AddComponent<TutoFlow_Naming_Control>();
        sexPlayer.sex = kChosenButton;
        sexPlayer.press = [this](engine::Node* panel, const std::string& button) { Press(panel, button); };
        logic->AddComponent<SexChoicePlayer>()->world = this;
        Step(8);

        Mother();
        Roster(std::vector<SP::Item>(1));
    }

    void TearDown() override {
        MainEventMachine::Revoke("UIHomeControl");
        G::mono = {};
        G::bleedchild = false;
        G::request_interstation_on_uihome = false;
        G::sp().m_itemlist.clear();
        Screen::bleedingtype = Bleeding::none;
        while (G::current_ui()) G::current_ui_pop();
        FirebaseAnalytics::ClearLines();
        PP::current = nullptr;
        DateTime::SetNowOverride(std::nullopt);
        PlayerPrefsUtil::ResetTable();
        UIWindowTestWorld::TearDown();
    }

    // A golden mother of 60 days with a calico child 8 days into its stage; nothing postponed.
    void Mother() {
        pp.set_animal_type(AnimalType::HAMSTER);
        pp.set_name("Hamu");
        pp.set_sex(Sex::FEMALE);
        pp.set_date(kMotherDate);
        pp.set_ham_type(HAMSTERTYPE::GOLDEN);
        pp.set_ham_skin("gold_skin");
        pp.set_uuid(kMotherUuid);
        pp.set_parent_male("Grandpa");
        pp.set_parent_female("Grandma");
        pp.set_coin(300);
        pp.set_first_hamster_date(kMotherDate);
        pp.set_cur_koham_form(KohamForm::child);
        pp.set_cur_koham_date(kChildDate);
        pp.set_cur_koham_childdate(kNow.AddDays(-8));
        pp.set_cur_koham_skin("ag_calico");
        pp.set_cur_koham_sex(Sex::none);
        pp.set_cur_koham_name("");
        pp.set_cur_koham_spous(
            LogicUtil::Make_spose_info(HAMSTERTYPE::ALBINO, Sex::MALE, kNow.AddDays(-100), "", "Taro"));
        pp.set_cur_koham_parent_male("Taro");
        pp.set_cur_koham_parent_female("Hamu");
        pp.set_cur_koham_adultceremony_postphone(false);
        G::set_kohamu_event_status(false);
        SettingsSaves::set_TOKITOMERU_ADDDAYS(3);
    }

    static void Roster(std::vector<SP::Item> slots) {
        SettingsSaves::set_SUBCAGE_ITEMMAX(static_cast<int>(slots.size()));
        G::sp().m_itemlist = std::move(slots);
    }
    static SP::Item Kept(const std::string& name) {
        SP::Item item;
        item.inuse = true;
        item.uuid = "uuid-" + name;
        item.name = name;
        item.sex = Sex::MALE;
        item.date = DateTime(2020, 1, 1, 0, 0, 0, DateTimeKind::Utc);
        return item;
    }
    // A roster of total slots of which the first `occupied` are taken.
    static void Slots(int total, int occupied) {
        std::vector<SP::Item> slots(static_cast<size_t>(total));
        for (int i = 0; i < occupied; ++i) slots[static_cast<size_t>(i)] = Kept("kept" + std::to_string(i));
        Roster(std::move(slots));
    }
    static void ReplaceText(TID id, const std::string& text) {
        auto copy = std::make_shared<TP::MessageList>(*TP::messageList);
        (*copy)[static_cast<size_t>(id)].message = text;
        TP::messageList = copy;
    }

    // The error lines the dialog shows, oldest first.
    static std::vector<std::string> Errors() {
        std::vector<std::string> out;
        engine::Node* c = ErrorDlg::V ? ErrorDlg::V->m_canvas.get() : nullptr;
        for (int i = 0; c && i < c->childCount(); ++i)
            if (engine::Node* t = HierarchyUtility::FindGameObject(c->GetChild(i), "Text"))
                if (auto* text = t->GetComponent<engine::Text>()) out.push_back(text->text);
        return out;
    }
    static int ErrorsWith(const std::string& line) {
        const auto all = Errors();
        return static_cast<int>(std::count(all.begin(), all.end(), line));
    }

    // ---- Running.
    std::string State() const { return screen->GetStateName(); }
    bool RunUntil(const std::function<bool()>& done, int maxFrames = 600) {
        for (int i = 0; i < maxFrames && !done(); ++i) Step();
        return done();
    }
    bool RunTo(const std::string& state, int maxFrames = 600) {
        return RunUntil([&] { return State() == state; }, maxFrames);
    }
    // Opens the screen; the callbacks are counted with their names.
    void Open() {
        screen->m_kickcb = [this](const std::string& name) { answers.push_back(name); };
    }
    // Opens and runs to the first page's wait of the course the roster gives.
    void OpenToPages() {
        Open();
        ASSERT_TRUE(RunUntil([&] { return State() == "S_WAIT_EVENT" || State() == "S_WAIT_EVENT1"; })) << State();
        Step();
    }
    void Tap(const std::string& button) {
        Press(Panel(), button);
        Step();
    }
    // Next on every page until the page window goes.
    void ReadPages() {
        for (int i = 0; i < 20 && (State() == "S_WAIT_EVENT" || State() == "S_WAIT_EVENT1"); ++i) {
            Tap(Screen::BUTTON_NEXT);
            Step();
        }
    }
    engine::Node* Panel() const { return screen->m_panel.get(); }
    std::string Page() const { return TextOf(Panel(), Screen::TEXT_PAGE); }
    bool Shown(const std::string& name) const {
        engine::Node* n = Panel() ? HierarchyUtility::FindGameObject(Panel(), name) : nullptr;
        return n && n->activeInHierarchy();
    }

    // ---- The windows it opens.
    engine::Node* BalloonPanel() const { return onesan->m_panel.get(); }
    std::string Balloon() const {
        engine::Node* p = BalloonPanel();
        return p && p->activeInHierarchy() && onesan->IsWaitingEvent() ? TextOf(p, "Text_TutorialWindow") : "";
    }
    bool BalloonUp() {
        return RunUntil([&] { return !Balloon().empty(); }, 120);
    }
    void AnswerBalloon(bool next) {
        Press(BalloonPanel(), next ? "Button_TutorialTextNext" : "Button_TutorialTextBack");
        Step();
    }
    std::string Question() const {
        engine::Node* p = twobtn->m_panel.get();
        return p && p->activeSelf() ? TextOf(p, "Text_MessageWindow") : "";
    }
    std::string QuestionButton(const std::string& caption) const { return TextOf(twobtn->m_panel.get(), caption); }
    bool QuestionUp() {
        return RunUntil([&] { return !Question().empty(); }, 300);
    }
    void Answer(bool yes) {
        Press(twobtn->m_panel.get(), yes ? "Button_YES" : "Button_NO");
        Step();
    }
    // The message window's text while it shows; with or without its close button.
    std::string Msg() const {
        engine::Node* p = msgwin->m_panel.get();
        return p && p->activeSelf() ? TextOf(p, "Text_MessageWindow") : "";
    }
    bool MsgClosable() const {
        engine::Node* close = HierarchyUtility::FindGameObject(msgwin->m_panel.get(), "Button_WindowClose");
        return close && close->activeInHierarchy();
    }
    bool ClosableMsgUp(int maxFrames = 600) {
        return RunUntil([&] { return !Msg().empty() && MsgClosable(); }, maxFrames);
    }
    void CloseMsg() {
        Press(msgwin->m_panel.get(), "Button_WindowClose");
        Step();
    }

    // Runs from the pages to the selection window, declining the postponement when it is offered.
    void ToSelection() {
        ReadPages();
        ASSERT_TRUE(RunUntil([&] {
            return State() == "S_SELECTHAM" || State() == "S_SELECTHAM1" || !Balloon().empty();
        })) << State();
        if (!Balloon().empty()) {
            while (!Balloon().empty()) {
                AnswerBalloon(true);
                RunUntil([&] { return !Balloon().empty() || !Question().empty(); }, 120);
            }
            ASSERT_TRUE(QuestionUp());
            Answer(false);
        }
        ASSERT_TRUE(RunUntil([&] { return Shown(Screen::SELECT_WINDOW); }, 300)) << State();
        Step();
    }
    // Picks and confirms.
    void Choose(Bleeding who) {
        Tap(who == Bleeding::Child ? Screen::BUTTON_CHILD : Screen::BUTTON_PARENT);
        Step();
        Tap("Button_YES_Decide");
    }
    // From the choice on the departure course to the callback, closing the coin message.
    void ThroughDeparture() {
        ASSERT_TRUE(ClosableMsgUp(900)) << State();
        CloseMsg();
        ASSERT_TRUE(RunUntil([&] { return !answers.empty(); }, 600)) << State();
    }
    // From the confirmed choice to the callback: the explanation declined on the sub-cage
    // course, the coin message closed on the departure course.
    void FinishAfterChoice(bool subcageCourse) {
        if (!subcageCourse) {
            ThroughDeparture();
            return;
        }
        ASSERT_TRUE(QuestionUp());
        Answer(false);
        ASSERT_TRUE(RunUntil([&] { return !answers.empty(); }, 120)) << State();
    }
    // Opens, reads, chooses and runs the course to its end (declining postponement and explanation).
    void WholeCeremony(Bleeding who) {
        const bool subcageCourse = G::sp().notusingSize() > 0;
        OpenToPages();
        ToSelection();
        Choose(who);
        FinishAfterChoice(subcageCourse);
    }

    static inline const DateTime kNow = DateTime(2024, 5, 2, 10, 0, 0, DateTimeKind::Utc);
    static inline const DateTime kMotherDate = DateTime(2024, 3, 1, 0, 0, 0, DateTimeKind::Utc);
    static inline const DateTime kChildDate = DateTime(2024, 4, 10, 0, 0, 0, DateTimeKind::Utc);
    static constexpr const char* kMotherUuid = "0a1b2c3d-0000-4000-8000-000000000001";
    // The child's sex the player chooses: not the mother's, so whose record took it shows.
    static constexpr Sex kChosenSex = Sex::MALE;
    static constexpr const char* kChosenButton = "Button_GenderMale";

    PP pp;
    Screen* screen = nullptr;
    UIMsgwinControl* msgwin = nullptr;
    UI2BtnwinControl* twobtn = nullptr;
    UIOnesanControl* onesan = nullptr;
    UISubcageControl* subcage = nullptr;
    TutoFlow_Gender_Control* gender = nullptr;
    TutoFlow_Naming_Control* naming = nullptr;
    TutorialPlayer sexPlayer;
    UIHomeControl home;
    engine::Node* homePanel = nullptr;
    std::vector<std::string> answers;

private:
    void MakeHome() {
        homePanel = engine::Node::Create("Panel_homeUI_ver5");
        home.m_panel = homePanel;
        MainEventMachine::Register("UIHomeControl", &home);
    }
};
