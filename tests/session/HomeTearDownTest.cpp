/*
 * Drives a play session into its running loop, raises G::sig_destroy there and checks the road the
 * main flow takes down and back. The shared fixture supplies that road: boot, title, start button,
 * S_GAMEPLAY. The tests then write the signal, run frame by frame to a named state and compare
 * what was visited with what is left in G, the fades and the panels. The flow sets the signal back
 * to none itself, so a test that tears down twice has to raise it again. The later suite loads a
 * damaged save instead and checks whether that start ends in game over.
 */
#include <string>
#include <vector>

#include "engine/ui/Text.h"
#include "framework/Fade.h"
#include "framework/UIMsgwinControl.h"
#include "framework/UIUtil.h"
#include "session/UITitle2Control.h"
#include "model/GP.h"
#include "model/LogicManpukuParamControl.h"
#include "model/PP.h"
#include "model/PlayerPrefsUtil.h"
#include "model/SettingsSaves.h"
#include "screens/UIEndingControl.h"
#include "session/UIHomeControl.h"
#include "tests/session/FlowWorld.h"
#include "util/HierarchyUtility.h"

namespace {

class HomeTearDown : public FlowWorld {
protected:
    // beforeBoot goes to Boot, so saves can be prepared before the flow reads them. A false return
    // covers both a title that was not reached and a target that was not reached; callers print
    // State() to tell them apart.
    bool StartTo(const std::string& state, const std::function<void()>& beforeBoot = {}) {
        Boot(Start::Play, "", beforeBoot);
        if (!RunTo("S_TITLE3", 900)) return false;
        Run(20);
        UIUtil::PushEvent_BUTTON(Flow()->m_uititle2sm(), "Button_Start", std::nullopt);
        return RunTo(state, 900);
    }
    // A missing panel reads the same as a hidden one. The panel is fetched anew on each call, as a
    // tear-down may replace it between calls.
    bool HomePanelOn() const {
        engine::Node* p = Flow()->m_uihomesm()->m_panel.get();
        return p && p->activeSelf();
    }
    // From the title back into the loop with its start button.
    bool BackToLoop() {
        Run(20);
        UIUtil::PushEvent_BUTTON(Flow()->m_uititle2sm(), "Button_Start", std::nullopt);
        return RunTo("S_GAMEPLAY", 900);
    }
    // Two further frames and a second look at the state make sure the flow stays in the loop and
    // does not just pass through it.
    bool Loop() {
        if (!StartTo("S_GAMEPLAY")) return false;
        Run(2);
        return State() == "S_GAMEPLAY";
    }
};

struct ModeCase {
    DestroyMode mode;
    const char* ends;         // the state the tear-down ends in
    bool rebuilt;             // the stage is built again
    bool gameStart;           // through the game-start states
};

// Joins the shared start-up helpers with one ModeCase row per run.
class TearDownByMode : public HomeTearDown, public ::testing::WithParamInterface<ModeCase> {};

TEST_P(TearDownByMode, EndsWhereTheModeSays) {
    const ModeCase c = GetParam();
    ASSERT_TRUE(Loop()) << State();
    G::sig_destroy = c.mode;
    // The boot has already passed S_TITLE3 and the stage set-up. Without this clear the checks for
    // states not visited would find those earlier visits. No frame runs between the signal and the
    // clear, so nothing of the tear-down is lost.
    visited.clear();
    // Three of the rows end in S_GAMEPLAY, where they began, so reaching S_FADEOUT first shows
    // that the loop was really left.
    ASSERT_TRUE(RunTo("S_FADEOUT", 5)) << State();
    ASSERT_TRUE(RunTo(c.ends, 900)) << State();
    EXPECT_EQ(G::sig_destroy, DestroyMode::none);
    for (const char* s : {"S_FADEOUT", "S_PARAM_CALC_START2", "S_DESTROY_MOVECMD", "S_DESTROY_TOILET", "S_DESTROY_STAGE"})
        EXPECT_TRUE(Visited(s)) << s;
    EXPECT_EQ(Visited("S_SETUP_STAGE1"), c.rebuilt);
    EXPECT_EQ(Visited("S_RESUME_TOILET"), c.rebuilt);
    EXPECT_EQ(Visited("S_MOVESTART1"), c.rebuilt) << "the motion script starts anew";
    // A game start has to pass all three states; for the other rows it is enough that one of them
    // is missing.
    EXPECT_EQ(Visited("S_DATASAVE") && Visited("S_SIG_MESSAG2") && Visited("S_UPDATESHOW_ON"), c.gameStart);
    if (c.rebuilt) {
        EXPECT_FALSE(Visited("S_TITLE3"));
        EXPECT_TRUE(UIUtil::IsHome());
    }
}

// Two roads lead back to S_GAMEPLAY: destroy_cage and destroy_hamobj rebuild the stage alone,
// while backto_game_start also passes the game-start states. The remaining three modes stop at the
// title without a rebuild.
INSTANTIATE_TEST_SUITE_P(
    Modes, TearDownByMode,
    ::testing::Values(ModeCase{DestroyMode::destroy_cage, "S_GAMEPLAY", true, false},
                      ModeCase{DestroyMode::destroy_hamobj, "S_GAMEPLAY", true, false},
                      ModeCase{DestroyMode::backto_title_only, "S_TITLE3", false, false},
                      ModeCase{DestroyMode::destroy_allobjs, "S_TITLE3", false, false},
                      ModeCase{DestroyMode::destroy_and_clearcache, "S_TITLE3", false, false},
                      ModeCase{DestroyMode::backto_game_start, "S_GAMEPLAY", true, true}));

TEST_F(HomeTearDown, AModeWrittenDuringTheTearDownDecides) {
    ASSERT_TRUE(Loop()) << State();
    G::sig_destroy = DestroyMode::destroy_cage;
    // Written while the cover fades in (a quarter of a second), before the stage is torn down.
    ASSERT_TRUE(RunTo("S_FADEOUT", 120)) << State();
    // The table above sends destroy_cage back to S_GAMEPLAY, so arriving at S_TITLE3 shows that
    // the second value was the one acted on.
    G::sig_destroy = DestroyMode::backto_title_only;
    ASSERT_TRUE(RunTo("S_TITLE3", 300)) << State();
    EXPECT_FALSE(Visited("S_SIG_OFF1"));
    EXPECT_EQ(G::sig_destroy, DestroyMode::none);
}

TEST_F(HomeTearDown, FadeOutGoesOnOnlyOnceTheCoverIsFull) {
    ASSERT_TRUE(Loop()) << State();
    Fade3D::HideImmediate();
    ASSERT_TRUE(HomePanelOn());
    G::sig_destroy = DestroyMode::destroy_hamobj;
    ASSERT_TRUE(RunTo("S_FADEOUT", 5));
    int frames = 0;
    // The alpha is read before the step, so home must still be shown on a frame that starts with a
    // partial cover. The limit of 60 keeps a stuck fade from hanging the test.
    while (State() == "S_FADEOUT" && frames < 60) {
        if (Fade::Alpha() < 1.0f) {
            EXPECT_TRUE(HomePanelOn()) << "home stays until the cover is full";
        }
        Step();
        ++frames;
    }
    // Seven to ten steps for 0.25 s allow steps of about 25 to 36 ms. The upper bound also catches
    // a loop that ran into its limit of 60.
    EXPECT_GE(frames, 7) << "0.25 s of cover";
    EXPECT_LE(frames, 10);
    EXPECT_EQ(Fade::Alpha(), 1.0f);
    EXPECT_EQ(Fade3D::Alpha(), 0.0f);
    EXPECT_EQ(Fade3Db::Alpha(), 0.0f);
    EXPECT_FALSE(HomePanelOn());
    // The states after S_FADEOUT get two frames before the calculation is checked to be off.
    Run(2);
    EXPECT_FALSE(LogicManpukuParamControl::V->m_calc_enable);
}

// A language change to a system-font language: every untagged text takes the system font with
// more spacing; changing back restores each text's spacing.
TEST_F(HomeTearDown, TitleOnlyReappliesFontsOnlyWhenAsked) {
    ASSERT_TRUE(Loop()) << State();
    engine::Canvas* canvas = Flow()->find_canvas();
    ASSERT_NE(canvas, nullptr);
    // Holds references, not bare pointers, because texts may be destroyed by the tear-downs below;
    // a dead one yields null and is skipped. The two lists are filled together, so the same index
    // means the same text.
    std::vector<std::pair<engine::Ref<engine::Text>, float>> before;
    std::vector<std::string> fonts;
    HierarchyUtility::TraverseComponent<engine::Text>(canvas->node(), [&](engine::Text* t) {
        before.emplace_back(engine::Ref<engine::Text>(t), t->lineSpacing);
        fonts.push_back(t->font);
    });
    ASSERT_FALSE(before.empty());

    G::sig_destroy = DestroyMode::backto_title_only;  // no font flag: untouched
    ASSERT_TRUE(RunTo("S_TITLE3", 300)) << State();
    ASSERT_TRUE(BackToLoop()) << State();
    for (size_t i = 0; i < before.size(); ++i) {
        const engine::Text* t = before[i].first.get();
        if (!t) continue;
        EXPECT_EQ(t->font, fonts[i]);
        EXPECT_EQ(t->lineSpacing, before[i].second);
    }

    // The font type alone is not the request: sig_fontchange asks for the fonts to be applied
    // again. Both are set before the tear-down that acts on them.
    G::set_fonttype(FontType::System);
    G::sig_fontchange = true;
    G::sig_destroy = DestroyMode::backto_title_only;
    ASSERT_TRUE(RunTo("S_TITLE3", 300)) << State();
    EXPECT_FALSE(G::sig_fontchange);
    for (const auto& [ref, spacing] : before) {
        const engine::Text* t = ref.get();
        if (!t || t->node()->tag() == "NoFontChange") continue;
        EXPECT_EQ(t->font, "Arial.ttf");
        // A text that had spacing 1.0 now has 1.4.
        EXPECT_FLOAT_EQ(t->lineSpacing, spacing + 0.4f);
    }
    ASSERT_TRUE(BackToLoop()) << State();
    // The flag was cleared by the previous pass and must be raised again. The comparison is with
    // the first recorded spacing, so 1.0 that became 1.4 has to return to 1.0 and not go on to
    // 1.8. Tagged texts are included, as they should never have moved.
    G::set_fonttype(FontType::Default);
    G::sig_fontchange = true;
    G::sig_destroy = DestroyMode::backto_title_only;
    ASSERT_TRUE(RunTo("S_TITLE3", 300)) << State();
    for (const auto& [ref, spacing] : before) {
        if (const engine::Text* t = ref.get()) {
            EXPECT_FLOAT_EQ(t->lineSpacing, spacing);
        }
    }
}

struct GroupCase {
    GAD::RGroup stored;
    bool gameOver;
};

class GameOverByGroup : public HomeTearDown, public ::testing::WithParamInterface<GroupCase> {
protected:
    // From the title into the loop as StartTo does, the player closing the run-away letter with
    // its button once it waits for one.
    ::testing::AssertionResult StartClosingTheLetterTo(const std::string& state,
                                                       const std::function<void()>& beforeBoot) {
        Boot(Start::Play, "", beforeBoot);
        if (!RunTo("S_TITLE3", 900)) return Reached("S_TITLE3");
        Run(20);
        UIUtil::PushEvent_BUTTON(Flow()->m_uititle2sm(), "Button_Start", std::nullopt);
        StateManager* ending = MainEventMachine::GetStateManager(UIEndingControl::ClassName);
        bool pressed = false;
        for (int i = 0; i < 1800 && State() != state; ++i) {
            // One press for each stretch of waiting: with waits running false, true, true, false,
            // true, the button is pushed at the second and the fifth step. Resetting pressed when
            // the wait ends lets a later letter be closed too.
            const bool waits = ending && ending->GetStateName() == "S_WAIT_EVENT";
            if (waits && !pressed) UIUtil::PushEvent_BUTTON(ending, UIEndingControl::BUTTON_CLOSE, std::nullopt);
            pressed = waits;
            Run(1);
        }
        return Reached(state);
    }
};

// A loaded save with a raw closeness below the record's floor, under 1 h away.
TEST_P(GameOverByGroup, EndsTheGameOnlyPastTheClampingSteps) {
    const GroupCase c = GetParam();
    ASSERT_TRUE(StartClosingTheLetterTo(c.gameOver ? "S_GAMEOVER" : "S_GAMEPLAY", [&] {
        // For none the key is left as the boot prepared it, so that row covers a save without a
        // written group.
        if (c.stored != GAD::RGroup::none) SettingsSaves::set_LATEST_NEW_ARRIVAL_EVENT_GROUP(c.stored);
        PlayerPrefsUtil::SetInt(SettingsSaves::CLOSENESS_KEY, -7000);
    })) << State();
    if (c.gameOver) {
        ASSERT_TRUE(RunTo("S_TITLE3", 900)) << State();
    }
    if (!c.gameOver) {
        // The raw -7000 has been raised to -5999, the record's floor, and the game goes on.
        EXPECT_EQ(G::pp()->closeness(), -5999);
        EXPECT_TRUE(UIUtil::IsHome());
        EXPECT_FALSE(Visited("S_GAMEOVER"));
        return;
    }
    // From here on the game-over row alone: the record is checked after the title is back, when
    // the reset has been done.
    EXPECT_TRUE(Visited("S_GAMEOVER"));
    EXPECT_TRUE(Visited("S_SETFOR_GAMEOVER"));
    EXPECT_EQ(G::pp()->name(), "");
    EXPECT_EQ(G::play_mode(), PlayMode::TUTORIAL);
    EXPECT_EQ(G::pp()->toiletnum(), 0);
    EXPECT_EQ(G::pp()->dirty_stress_index(), -99);
    EXPECT_EQ(G::sig_destroy, DestroyMode::none);
    // Leaving the title starts the tutorial.
    Run(20);
    UIUtil::PushEvent_BUTTON(Flow()->m_uititle2sm(), "Button_Start", std::nullopt);
    ASSERT_TRUE(RunTo("S_TITLE_START_TUTO1", 120)) << State();
}

// group_07 and group_08 lie on either side of the limit, with the same closeness in both rows.
INSTANTIATE_TEST_SUITE_P(Groups, GameOverByGroup,
                         ::testing::Values(GroupCase{GAD::RGroup::none, false}, GroupCase{GAD::RGroup::group_07, false},
                                           GroupCase{GAD::RGroup::group_08, true}));

}  // namespace
