// Pictures of the cloud backup as the program draws it: the first warning, the final question
// with its captions on the other sides, and the saved-games list. Kept in the build's "pictures"
// folder for a person to look at; each test also checks the window's own colours are drawn.
#include <gtest/gtest.h>

#include <string>

#include "data/Lang.h"
#include "data/TID.h"
#include "data/TP.h"
#include "engine/FolderSavedGames.h"
#include "engine/Texture.h"
#include "framework/Fade.h"
#include "framework/UI2BtnwinControl.h"
#include "framework/UICmnEventMachine.h"
#include "framework/UIUtil.h"
#include "model/G.h"
#include "model/PlayerPrefsUtil.h"
#include "services/CloudSave2Main.h"
#include "services/CloudSave2MainControl.h"
#include "services/GooglePlayGameServiceSaveControl.h"
#include "services/SavedGamesListDialog.h"
#include "tests/support/BootScreenWorld.h"
#include "tests/support/PreparedSave.h"
#include "tests/support/ScreenPicture.h"
#include "util/HierarchyUtility.h"

namespace {

// The pixel counts below look for these colours with a tolerance of 12 unless a call passes
// another.
const engine::Color32 kCream{255, 248, 236, 255};
const engine::Color32 kPositive{180, 80, 31, 255};
const engine::Color32 kNegative{95, 107, 122, 255};

class CloudPictures : public BootScreenWorld {
protected:
    // An ASSERT that fails in the base SetUp only returns from that function, so HasFatalFailure
    // is asked before anything is built on a world that did not start.
    void SetUp() override {
        BootScreenWorld::SetUp();
        if (HasFatalFailure()) return;
        G::set_language(Lang::ENG);
        PreparedSave::Write();
        Fade::ShowImmediate();
        auto store = std::make_unique<engine::FolderSavedGames>(TempDir("store"), engine());
        // The raw pointer is taken before the move, because SetCurrent takes over the ownership.
        // It is good only while this store stays the current one.
        this->store = store.get();
        engine::SavedGames::SetCurrent(std::move(store));
        ask = Open<UI2BtnwinControl>("UI2BtnwinControl");
        Open<StateManager>("UIMsgwinControl");
        engine::Node* services = engine::Node::Create("CloudServices");
        services->AddComponent<GooglePlayGameServiceSaveControl>();
        services->AddComponent<CloudSave2Main>();
        list = services->AddComponent<SavedGamesListDialog>();
        control = services->AddComponent<CloudSave2MainControl>();
        // Gives the new windows and services their first frames before a test sets a request on
        // them.
        Step(30);
    }
    // The store is settled while it is still current, then dropped, and the pointer is null when
    // SetUp stopped early. The language is global, so it is put back for the tests that follow.
    void TearDown() override {
        if (store) store->Settle();
        engine::SavedGames::SetCurrent(nullptr);
        G::set_language(Lang::JP);
        BootScreenWorld::TearDown();
    }
    // The cast is unchecked, so T must be the real type of the machine created under that name.
    template <class T>
    T* Open(const char* name) {
        UICmnEventMachine* host = UIUtil::Create(name, nullptr);
        host->Kick();
        return static_cast<T*>(host->m_statemachine);
    }
    // Waits at most 120 frames for the question window to accept a button, then 10 more before a
    // picture is taken. A failed ASSERT here leaves only this helper, not the test that called it.
    void WaitAsk() {
        for (int i = 0; i < 120 && ask->GetStateName() != "S_WAIT_EVENT"; ++i) Step();
        ASSERT_EQ(ask->GetStateName(), "S_WAIT_EVENT");
        Step(10);
    }
    // Steps until the window has left its waiting state. Without that, a WaitAsk straight after
    // could match the window just answered.
    void PressYes() {
        UIUtil::PushEvent_BUTTON(ask, "Button_YES", std::nullopt);
        for (int i = 0; i < 60 && ask->GetStateName() == "S_WAIT_EVENT"; ++i) Step();
    }
    static int Count(const engine::Texture& t, int x0, int y0, int x1, int y1, engine::Color32 c, int tol = 12) {
        return CountNear(t, x0, y0, x1, y1, c, tol);
    }

    engine::FolderSavedGames* store = nullptr;
    UI2BtnwinControl* ask = nullptr;
    SavedGamesListDialog* list = nullptr;
    CloudSave2MainControl* control = nullptr;
};

}  // namespace

TEST_F(CloudPictures, TheFirstWarningAndTheFinalQuestion) {
    control->m_mode = CloudSave2MainControl::MODE_BACKUP;
    control->m_reqcb = [] {};
    WaitAsk();
    const auto warning = SavedScreen("cloud_backup_warning1_eng");
    ASSERT_TRUE(warning);
    // The area is 650 by 700, about 455,000 pixels, so 20,000 is some 4 percent: enough to show
    // the window is drawn without fixing its exact layout.
    EXPECT_GT(Count(*warning, 50, 300, 700, 1000, kCream), 20000);
    EXPECT_GT(Count(*warning, 50, 300, 700, 1000, kPositive), 3000);
    EXPECT_GT(Count(*warning, 50, 300, 700, 1000, kNegative), 3000);
    // Three answers of yes lead from the first warning to the fourth window, the final question.
    for (int i = 0; i < 3; ++i) {
        PressYes();
        WaitAsk();
    }
    // The backup caption on the left button tells the final question from a further warning.
    EXPECT_EQ(ask->m_textL, std::optional<std::string>(TP::Get(TID::cs2_buttonbkup)));
    const auto question = SavedScreen("cloud_backup_question_eng");
    ASSERT_TRUE(question);
    EXPECT_GT(Count(*question, 50, 300, 700, 1000, kCream), 20000);
}

TEST_F(CloudPictures, TheSavedGamesList) {
    // Signing in, and later each job, needs the store's worker settled and frames stepped before
    // its result is seen, hence the pairs of Settle and Step.
    store->SignIn([](engine::SavedGameStatus) {});
    store->Settle();
    Step(2);
    PlayerPrefsUtil::Save();
    // Saves one game first, so the list opened by Delete has an entry to draw.
    CloudSave2Main::V->Save();
    for (int i = 0; i < 60 && CloudSave2Main::V->m_done != true; ++i) {
        store->Settle();
        Step();
    }
    ASSERT_EQ(CloudSave2Main::V->m_err, "");
    CloudSave2Main::V->Delete();
    for (int i = 0; i < 60 && !list->showing(); ++i) {
        store->Settle();
        Step();
    }
    ASSERT_TRUE(list->showing());
    Step(3);
    const auto shot = SavedScreen("cloud_saved_games_list_eng");
    ASSERT_TRUE(shot);
    EXPECT_GT(Count(*shot, 50, 200, 700, 1100, kCream), 20000);
    EXPECT_GT(Count(*shot, 50, 200, 700, 1100, kNegative), 2000);  // the delete button
    // Closing without choosing must still end the delete job, with an empty error.
    list->Press("Button_Close");
    for (int i = 0; i < 60 && CloudSave2Main::V->m_done != true; ++i) {
        store->Settle();
        Step();
    }
    EXPECT_EQ(CloudSave2Main::V->m_err, "") << "a closed list is no error";
}
