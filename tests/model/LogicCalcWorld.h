#pragma once
// The away-time calculation as it runs on the persistent root: the machine with the satiety
// clock, the droppings controller, the cafe-tutorial dialog, the report, ending, new-arrival and
// growth screens, the message window, the fades and a home header, on a fake clock with a
// time-zone offset. Run() asks once and records what a player would see frame by frame.
#include <algorithm>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "data/TP.h"
#include "engine/Input.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "family/UIGrowthControl.h"
#include "framework/Fade.h"
#include "framework/UIMsgwinControl.h"
#include "framework/UINumber.h"
#include "framework/UISpriteManager.h"
#include "model/G.h"
#include "model/GameTime.h"
#include "model/LogicCalcControl.h"
#include "model/LogicManpukuParamControl.h"
#include "model/LogicUtil.h"
#include "model/Mission.h"
#include "model/PP.h"
#include "model/PPList.h"
#include "model/PlayerPrefsUtil.h"
#include "model/SettingsSaves.h"
#include "screens/UIEndingControl.h"
#include "screens/UIReportControl.h"
#include "services/FirebaseAnalytics.h"
#include "session/UIHomeControl.h"
#include "session/UINewArrivalControl.h"
#include "stage/NetAppUtil.h"
#include "stage/RemoteSkin.h"
#include "stage/RemoteSkinSaveControl.h"
#include "stage/ToiletControl.h"
#include "tests/framework/UIWindowTestWorld.h"
#include "tests/model/CeremonyDouble.h"
#include "tests/support/AnsweringSkinFetcher.h"
#include "tests/support/ScreenReads.h"
#include "tutorial/TutoAdvControl.h"
#include "util/WebRequestUtil.h"

class LogicCalcWorld : public UIWindowTestWorld {
protected:
    // A host for the shared routines.
    class RoutineHost : public engine::Component {};

    // What one run showed.
    struct RunLog {
        int callbacks = 0;
        int frames = 0;
        int saves = 0;
        // "Fade" and "Fade3D" after every frame.
        std::vector<float> fade;
        std::vector<float> fade3d;
        // The state at the end of every frame.
        std::vector<std::string> states;
        // Texts of the message window while it waited for its close button, and of the notice.
        std::vector<std::string> windows;
        std::vector<std::string> notices;
        int noticeFrames = 0;
        // The number of saved marks after every frame.
        std::vector<int> marks;
        int reportKicks = 0;
        int endingKicks = 0;
        int tutoRequests = 0;
        // The ending screen had answered when the callback came.
        bool endingBeforeCallback = false;

        bool Entered(const std::string& state) const {
            return std::find(states.begin(), states.end(), state) != states.end();
        }
        int FramesIn(const std::string& state) const {
            return static_cast<int>(std::count(states.begin(), states.end(), state));
        }
        float MaxFade() const { return fade.empty() ? 0.0f : *std::max_element(fade.begin(), fade.end()); }
    };

    void SetUp() override {
        UIWindowTestWorld::SetUp();
        PlayerPrefsUtil::ResetTable();
        PP::current = &pp;
        G::mission().Clear();
        FirebaseAnalytics::ClearLines();
        DateTime::SetNowOverride(kNow);
        GameTime::set_timezone(TimeSpan::FromHours(9));
        TP::CreateList();
        TP::Lang(Lang::ENG);
        // No content server: the reachability check answers false at once unless a test says so.
        NetAppUtil::m_server_override = "";

        AddTemplate("MessageWindow");
        AddTemplate("arrivalUI");
        AddTemplate("birthUI2");
        AddTemplate(UIReportControl::TEMPLATE_NAME);
        AddTemplate(UIEndingControl::TEMPLATE_NAME);
        msgwin = Create<UIMsgwinControl>("UIMsgwinControl");
        report = Create<UIReportControl>(LogicCalcControl::kReportScreen);
        ending = Create<UIEndingControl>(LogicCalcControl::kEndingScreen);
        arrival = Create<UINewArrivalControl>(LogicCalcControl::kNewArrivalScreen);
        growth = Create<UIGrowthControl>(LogicCalcControl::kGrowthScreen);
        // The ceremony is a double under the screen's name: the parent stays at once.
        farewell = Create<CeremonyDouble>(CeremonyDouble::ClassName);
        MainEventMachine::Register(LogicCalcControl::kFarewellScreen, farewell);
        Fade::Create();
        Fade3D::Create("Fade3D", 10.0f);
        MakeHomeHeader();

        engine::Node* logic = engine::Node::Create("Logic");
        G::mono = engine::Ref<engine::Component>(logic->AddComponent<RoutineHost>());
        manpuku = logic->AddComponent<LogicManpukuParamControl>();
        toilet = logic->AddComponent<ToiletControl>();
        tuto = logic->AddComponent<TutoAdvControl>();
        skins = logic->AddComponent<AnsweringSkinFetcher>();
        calc = logic->AddComponent<LogicCalcControl>();
        m_logSub = engine().log().Subscribe([this](const std::string& m, const std::string&, engine::LogType t) {
            if (t == engine::LogType::Warning) warnings.push_back(m);
            if (t == engine::LogType::Log) infos.push_back(m);
        });
        Step(6);

        // A golden hamster of group_03 at its level, back after half an hour on the same day,
        // nothing due, with today's first play recorded.
        pp.set_animal_type(AnimalType::HAMSTER);
        pp.set_name("Hamu");
        pp.set_date(kNow.AddDays(-20));
        SetCloseness(0);
        // Its group's new-arrival pages already seen: a test that wants pages stores an earlier group.
        SettingsSaves::set_LATEST_NEW_ARRIVAL_EVENT_GROUP(GAD::RGroup::group_03);
        pp.set_coin(100);
        SettingsSaves::set_LATEST_GAMESTART_W_PRESENT(GameTime::localnow().AddMinutes(-30));
        AwayHours(0.5);
        G::mission().Register(GAD::ITID::item_mission_play_d);
    }

    void TearDown() override {
        engine().log().Unsubscribe(m_logSub);
        MainEventMachine::Revoke("UIHomeControl");
        MainEventMachine::Revoke(LogicCalcControl::kFarewellScreen);
        DateTime::SetNowOverride(std::nullopt);
        GameTime::set_timezone(TimeSpan::Zero());
        NetAppUtil::m_server_override.reset();
        WebRequestUtil::m_connectTimeoutSec = 10.0;
        WebRequestUtil::m_timeoutSec = 30.0;
        PP::current = nullptr;
        G::pplist.reset();
        G::mission().Clear();
        G::tutoadv_mode = TutoAdvMode::none;
        G::tutoadv_disable_home_key = false;
        G::sig_destroy = DestroyMode::none;
        G::release_rapid_mode = false;
        RemoteSkin::m_lines.reset();
        G::mono = {};
        while (G::current_ui()) G::current_ui_pop();
        FirebaseAnalytics::ClearLines();
        PlayerPrefsUtil::ResetTable();
        UIWindowTestWorld::TearDown();
    }

    // The player taps away the cafe tutorial's dialog once its touch guard is over.
    void TouchTheGuide() {
        engine::Input& in = engine::Input::Get();
        if (tuto->m_reqcb && tuto->m_timecount <= 0 && in.pendingGestureFrames() == 0 && in.touchCount() == 0)
            in.Tap(engine::Vec2(10.0f, 10.0f));
    }
    // The closeness and the stored level that it reaches, so that no level-up is due.
    void SetCloseness(int c) {
        pp.set_closeness(c);
        pp.set_closenessLevel(LogicUtil::GetClosenessLevel());
    }
    void AwayHours(double h) { SettingsSaves::set_LATESTTIMESTAMP(kNow.AddSeconds(-h * 3600.0)); }

    // Asks once and runs frames until the callback came and `after` more frames have passed
    // (at most maxFrames in all). Open message windows are closed after closeAfter frames.
    RunLog Run(int after = 3, int maxFrames = 900, int closeAfter = 3) {
        RunLog log;
        const int saves0 = PlayerPrefsUtil::saveCount();
        int shownFor = 0;
        int left = -1;
        bool reportPressed = false;
        bool endingPressed = false;
        calc->m_reqcb = [&] {
            ++log.callbacks;
            log.endingBeforeCallback = log.endingKicks > 0 && !ending->m_kickcb;
        };
        for (int i = 0; i < maxFrames && left != 0; ++i) {
            const bool hadTuto = static_cast<bool>(tuto->m_reqcb);
            Step();
            ++log.frames;
            if (!hadTuto && tuto->m_reqcb) ++log.tutoRequests;
            TouchTheGuide();
            log.fade.push_back(Fade::Alpha());
            log.fade3d.push_back(Fade3D::Alpha());
            log.states.push_back(calc->m_curfunc.name);
            log.marks.push_back(ToiletControl::GetSaveNum());
            if (onFrame) onFrame(log);
            PageThroughNewArrivals();
            PageThroughGrowth();
            log.reportKicks += CloseWhenWaiting(report, UIReportControl::BUTTON_CLOSE, reportPressed);
            log.endingKicks += CloseWhenWaiting(ending, UIEndingControl::BUTTON_CLOSE, endingPressed);
            shownFor = WatchMessageWindow(log, shownFor, closeAfter);
            if (left > 0) --left;
            if (left < 0 && log.callbacks > 0) left = after;
        }
        log.saves = PlayerPrefsUtil::saveCount() - saves0;
        return log;
    }

    // The player closes the window with its button once it waits for one; 1 for each opening
    // (pressed stays set while that opening still waits, so one opening is pressed once).
    int CloseWhenWaiting(StateManager* window, const char* button, bool& pressed) {
        const bool waits = window->GetStateName() == "S_WAIT_EVENT";
        const int opened = waits && !pressed ? 1 : 0;
        if (opened) Send(window, button);
        pressed = waits;
        return opened;
    }

    // The player reads the new-arrival pages: "next" on each page as soon as it waits; the
    // groups opened are kept in order.
    void PageThroughNewArrivals() {
        const bool kicked = static_cast<bool>(arrival->m_kickcb);
        if (kicked && !m_arrivalKicked) shownGroups.push_back(arrival->m_req_rgroup);
        m_arrivalKicked = kicked;
        if (arrival->GetStateName() == "S_WAIT_EVENT") Send(arrival, UINewArrivalControl::BUTTON_NEXT);
    }

    // The player reads the growth pages the same way; each opening of the screen is counted.
    void PageThroughGrowth() {
        const bool kicked = static_cast<bool>(growth->m_kickcb);
        if (kicked && !m_growthKicked) ++growthOpenings;
        m_growthKicked = kicked;
        if (growth->GetStateName() == "S_WAIT_EVENT") Send(growth, UIGrowthControl::BUTTON_NEXT);
    }

    engine::Node* MsgPanel() const { return msgwin->m_panel.get(); }
    bool MsgCloseShown() const {
        engine::Node* close = HierarchyUtility::FindGameObject(MsgPanel(), "Button_WindowClose");
        return close && close->activeSelf();
    }

    // The money number the home header shows: the digits of its shown slots, left to right.
    std::string HeaderMoney() const {
        engine::Node* n = HierarchyUtility::FindGameObject(homePanel, "MoneyNumber");
        return ScreenReads::Digits(n ? n->GetComponent<UINumber>() : nullptr);
    }

    // A record of yesterday, achieved with a coin reward; paid or not.
    static Mission::Item Yesterday(GAD::ITID id, int coin, bool paid) {
        Mission::Item item = Mission::create_initial_item(id);
        item.timestamp = kNow.AddDays(-1);
        item.animaltype = AnimalType::HAMSTER;
        item.closeness = 0;
        item.coin = coin;
        item.ticket = 0;
        if (paid) item.received = kNow.AddDays(-1);
        return item;
    }

    // 2024-05-02 10:00 UTC: 19:00 on the same day in game-local time (+9 h).
    static inline const DateTime kNow = DateTime(2024, 5, 2, 10, 0, 0, DateTimeKind::Utc);

    PP pp;
    UIMsgwinControl* msgwin = nullptr;
    UIReportControl* report = nullptr;
    UIEndingControl* ending = nullptr;
    UINewArrivalControl* arrival = nullptr;
    LogicManpukuParamControl* manpuku = nullptr;
    ToiletControl* toilet = nullptr;
    TutoAdvControl* tuto = nullptr;
    LogicCalcControl* calc = nullptr;
    UIHomeControl home;
    engine::Node* homePanel = nullptr;
    std::vector<std::string> warnings;
    std::vector<std::string> infos;
    UIGrowthControl* growth = nullptr;
    CeremonyDouble* farewell = nullptr;
    AnsweringSkinFetcher* skins = nullptr;
    // The groups whose new-arrival pages were opened, in order.
    std::vector<GAD::RGroup> shownGroups;
    bool m_arrivalKicked = false;
    // How often the growth screen was opened.
    int growthOpenings = 0;
    bool m_growthKicked = false;
    // Called after every frame of a run, before the message window is looked at.
    std::function<void(RunLog&)> onFrame;

private:
    void MakeHomeHeader() {
        homePanel = engine::Node::Create("Panel_homeUI_ver5");
        for (const char* name : {"Text_Name", "Text_Sex"})
            engine::Node::Create(name, homePanel)->AddComponent<engine::Text>();
        // Each number shows its digits as sprites, from the screens' sprite list, in slots laid
        // out left to right.
        engine::Node* sprites = engine::Node::Create("Sprites");
        sprites->SetActive(false);
        auto* manager = sprites->AddComponent<UISpriteManager>();
        manager->m_sprite_texure_resources = {"UI/Textures/home"};
        for (int d = 0; d <= 9; ++d)
            manager->m_sprite_list.push_back(engine::SpriteRegistry::Get().Get("number_l_0" + std::to_string(d)));
        sprites->SetActive(true);
        for (const char* name : {"DayNumber", "LevelNumber", "MoneyNumber"}) {
            engine::Node* number = engine::Node::Create(name, homePanel);
            for (int slot = 0; slot < 7; ++slot) {
                engine::Node* digit = engine::Node::Create("Digit" + std::to_string(slot), number);
                digit->SetLocalPosition(engine::Vec3(30.0f * static_cast<float>(slot), 0.0f, 0.0f));
                digit->AddComponent<engine::Image>();
            }
        }
        for (const char* name : {"Image_FoodOyatuGauge", "Image_FoodWaterGauge", "Image_HealthIcon"})
            engine::Node::Create(name, homePanel)->AddComponent<engine::Image>();
        home.m_panel = homePanel;
        MainEventMachine::Register("UIHomeControl", &home);
    }

    // Notes the message window's texts; presses its close button once it was shown long enough.
    int WatchMessageWindow(RunLog& log, int shownFor, int closeAfter) {
        engine::Node* panel = MsgPanel();
        if (!panel || !panel->activeSelf()) return 0;
        const std::string text = TextOf(panel, "Text_MessageWindow");
        if (!MsgCloseShown()) {
            if (shownFor == 0) log.notices.push_back(text);
            ++log.noticeFrames;
            return shownFor + 1;
        }
        if (shownFor == 0) log.windows.push_back(text);
        if (shownFor + 1 >= closeAfter) {
            Press(panel, "Button_WindowClose");
            return 0;
        }
        return shownFor + 1;
    }

    int m_logSub = 0;
};
