// The older title screen, which no flow starts: a test creates it in the boot scene.
#include <optional>
#include <string>

#include "engine/ui/Canvas.h"
#include "framework/SoundManager.h"
#include "framework/UIButtonEvent.h"
#include "framework/UICmnEventMachine.h"
#include "framework/UIManager.h"
#include "framework/UIUtil.h"
#include "model/G.h"
#include "session/UITitleControl.h"
#include "tests/support/BootScreenWorld.h"
#include "util/HierarchyUtility.h"

namespace {

class OlderTitle : public BootScreenWorld {
protected:
    // The result is global, so it is cleared before the boot as well as afterwards: a press left
    // from another test would look like an answer here.
    void BeforeBoot() override { G::title_result.reset(); }
    void TearDown() override {
        G::title_result.reset();
        TestWorld::TearDown();
    }
    // Keeps the host's canvas in the fixture so that a test can still look at it after the screen
    // has ended.
    UITitleControl* Open() {
        UICmnEventMachine* host = UIUtil::Create("UITitleControl", nullptr);
        host->Kick();
        canvas = host->m_canvas();
        return static_cast<UITitleControl*>(host->m_statemachine);
    }
    // Steps until the machine runs that state (its name shows once it has been entered).
    void StepTo(UITitleControl* t, const std::string& state) {
        for (int i = 0; i < 60 && t->GetStateName() != state; ++i) Step();
        ASSERT_EQ(t->GetStateName(), state);
    }
    static float UiAlpha() { return UIManager::V->alpha(); }

    engine::Canvas* canvas = nullptr;
};

}  // namespace

TEST_F(OlderTitle, BuildsSilentButtonsFadesInPlaysTheTitleMusicAndWaitsForAPress) {
    UIUtil::FadeShowImidiate();
    UITitleControl* t = Open();
    StepTo(t, "S_HIDE");
    EXPECT_EQ(UiAlpha(), 0.0f);
    StepTo(t, "S_SETEVENT");
    ASSERT_NE(t->m_panel.get(), nullptr);
    EXPECT_EQ(t->m_panel->parent(), canvas->node());
    const auto relays = t->m_panel->GetComponentsInChildren<UIButtonEvent>(true);
    // Stops here unless there are exactly three buttons, since the loop below would pass on an
    // empty list. They are silent because the screen itself plays the sound of a press, as the
    // next test shows.
    ASSERT_EQ(relays.size(), 3u);
    for (const UIButtonEvent* r : relays) EXPECT_EQ(r->m_se, SoundManager::SE_KIND::NONE) << r->node()->name();

    StepTo(t, "S_WAIT_INPUT");
    EXPECT_EQ(SoundManager::m_nowPlayngBGM, SoundManager::BGM_KIND::TITLE);
    EXPECT_EQ(SoundManager::m_BGMPlayVolume, 1.0f);
    EXPECT_TRUE(SoundManager::IsBGMPlaying());
    // It waits as long as nobody presses: no press of its own.
    Step(200);
    EXPECT_EQ(t->GetStateName(), "S_WAIT_INPUT");
    EXPECT_EQ(UiAlpha(), 1.0f);
    EXPECT_FALSE(G::title_result.has_value());
    EXPECT_FALSE(SoundManager::IsSEPlaying());
}

TEST_F(OlderTitle, APressIsStoredSoundedAndTheScreenEndsWithItsCanvasEmpty) {
    UITitleControl* t = Open();
    StepTo(t, "S_WAIT_INPUT");
    Step();
    engine::Node* option = HierarchyUtility::FindGameObject(t->m_panel.get(), "Button_TitleOption");
    ASSERT_NE(option, nullptr);
    option->GetComponent<UIButtonEvent>()->PushDown();
    // The press passes through the machine, so the result may take a few frames; the loop allows
    // five.
    for (int i = 0; i < 5 && !G::title_result; ++i) Step();
    EXPECT_EQ(G::title_result, std::optional<std::string>("Button_TitleOption"));
    EXPECT_TRUE(SoundManager::IsSEPlaying(SoundManager::SE_KIND::ENTER_L));
    EXPECT_EQ(SoundManager::m_fadeBGMMode, -2);  // the music fades towards a stop

    // The screen has to fade out before it ends, so it gets up to 60 frames.
    for (int i = 0; i < 60 && !t->IsEnd(); ++i) Step();
    EXPECT_TRUE(t->IsEnd());
    EXPECT_TRUE(UIUtil::IsDone("UITitleControl"));
    EXPECT_EQ(UiAlpha(), 0.0f);
    EXPECT_FALSE(SoundManager::IsBGMPlaying());
    Step();  // the destroyed children go at the frame's end
    EXPECT_EQ(canvas->node()->childCount(), 0);
    // The result outlives the screen, so whoever opened it can read the choice after it has gone.
    EXPECT_EQ(G::title_result, std::optional<std::string>("Button_TitleOption"));
}
