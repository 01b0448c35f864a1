#pragma once
// The cloud backup's test world: the persistent root with its routine host, stand-in message and
// two-button windows registered under the windows' names, the prepared save in English, the three
// saved-games components and a folder store in the test's own folder (never the player's).
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "data/TP.h"
#include "engine/FolderSavedGames.h"
#include "engine/Node.h"
#include "framework/MainEventMachine.h"
#include "framework/StateManager.h"
#include "framework/UIWindowInterface.h"
#include "model/G.h"
#include "model/PlayerPrefsUtil.h"
#include "services/CloudSave2Main.h"
#include "services/CloudSave2MainControl.h"
#include "services/GooglePlayGameServiceSaveControl.h"
#include "tests/support/PreparedSave.h"
#include "tests/support/TestWorld.h"

namespace cloudtest {

class StandInMsgwin : public StateManager, public UIMsgwinInterface {
    HAM_MACHINE(StandInMsgwin)
public:
    std::string text;
    void TSet_Text_MessageWindow(const std::string& s) override { text = s; }
    void show(bool) override {}
    void show_btn(bool) override {}
    void S_START(bool) {}
    void S_END(bool) {}
};

class StandIn2Btnwin : public StateManager, public UI2BtnwinInterface {
    HAM_MACHINE(StandIn2Btnwin)
public:
    std::string text;
    void TSet_Text_MessageWindow(const std::string& s) override { text = s; }
    void S_START(bool) {}
    void S_END(bool) {}
};

// One window as the flow showed it.
struct Shown {
    std::string kind;  // "ask" or "msg"
    std::string text, left, right;
};

class CloudSaveWorld : public TestWorld {
protected:
    using Op = engine::FolderSavedGames::Op;
    using Injection = engine::FolderSavedGames::Injection;
    using Status = engine::SavedGameStatus;

    void SetUp() override {
        TestWorld::SetUp();
        root = engine::Node::Create("Static");
        root->MarkPersistent();
        G::static_obj = engine::Ref<engine::Node>(root);
        G::mono = engine::Ref<engine::Component>(root->AddComponent<engine::Component>());
        MainEventMachine::Register("UIMsgwinControl", &msg);
        MainEventMachine::Register("UI2BtnwinControl", &two);
        PlayerPrefsUtil::ResetTable();
        PreparedSave::Write();
        TP::CreateList();
        TP::Lang(Lang::ENG);
        MakeStore(TempDir("store"));
        engine::Node* services = engine::Node::Create("Services", root);
        machine = services->AddComponent<GooglePlayGameServiceSaveControl>();
        runner = services->AddComponent<CloudSave2Main>();
        control = services->AddComponent<CloudSave2MainControl>();
        Step(4);
        ASSERT_TRUE(control->InState(&CloudSave2MainControl::S_WAIT_REQ));
    }
    void TearDown() override {
        if (store) store->Settle();
        engine::SavedGames::SetCurrent(nullptr);
        G::static_obj = {};
        G::mono = {};
        PlayerPrefsUtil::ResetTable();
        TestWorld::TearDown();
    }

    void MakeStore(const std::string& dir) {
        auto s = std::make_unique<engine::FolderSavedGames>(dir, engine());
        store = s.get();
        engine::SavedGames::SetCurrent(std::move(s));
    }
    // Steps frames, letting the store's worker finish before each, until done() or the limit.
    bool StepUntil(const std::function<bool()>& done, int frames = 120) {
        for (int i = 0; i < frames && !done(); ++i) {
            store->Settle();
            Step();
        }
        return done();
    }
    void SignInNow() {
        store->SignIn([](Status) {});
        StepUntil([&] { return store->IsSignedIn(); });
    }

    // Runs one runner job to its end; its m_err.
    std::string RunJob(void (CloudSave2Main::*job)()) {
        (runner->*job)();
        EXPECT_TRUE(StepUntil([&] { return runner->m_done == true; }, 1200)) << "the job never ended";
        return runner->m_err;
    }
    // Asks the request machine directly; its m_err.
    std::string Request(GooglePlayGameServiceSaveControl::MODE mode, int frames = 1200) {
        bool answered = false;
        machine->m_mode = mode;
        machine->m_reqcb = [&] { answered = true; };
        EXPECT_TRUE(StepUntil([&] { return answered; }, frames)) << "no answer";
        return machine->m_err;
    }

    // Starts a flow request; the callback counts into answers.
    void Flow(int mode) {
        answers = 0;
        shown.clear();
        control->m_mode = mode;
        control->m_reqcb = [this] { ++answers; };
    }
    // Waits for the next window of the flow, records it and closes it with the button
    // ("Button_NO", "Button_YES" or "ok" for a message); false when none came.
    bool Press(const std::string& button, int frames = 600) {
        const bool open = StepUntil([&] { return two.m_kickcb || msg.m_kickcb || answers > 0; }, frames);
        if (!open || answers > 0) return false;
        if (two.m_kickcb) {
            shown.push_back({"ask", two.text, two.m_textL.value_or(""), two.m_textR.value_or("")});
            auto cb = std::exchange(two.m_kickcb, nullptr);
            cb(button);
        } else {
            shown.push_back({"msg", msg.text, "", ""});
            auto cb = std::exchange(msg.m_kickcb, nullptr);
            cb("Button_OK");
        }
        return true;
    }
    bool WaitAnswer(int frames = 600) { return StepUntil([&] { return answers > 0; }, frames); }

    engine::Node* root = nullptr;
    StandInMsgwin msg;
    StandIn2Btnwin two;
    engine::FolderSavedGames* store = nullptr;
    GooglePlayGameServiceSaveControl* machine = nullptr;
    CloudSave2Main* runner = nullptr;
    CloudSave2MainControl* control = nullptr;
    int answers = 0;
    std::vector<Shown> shown;
};

}  // namespace cloudtest
