/*
 * Runs the program's scenes frame by frame from a prepared save and checks the debug hosts inside
 * them. SetUp writes the save and the span before the scenes begin, because the start reads them.
 * The tests then step the world until the main flow reaches a named state or a condition holds,
 * each with a limit on frames. The title is checked first, then the way from its start button into
 * play.
 */
#include <functional>
#include <string>

#include "data/TP.h"
#include "debug/DebugSave.h"
#include "debug/GeneralGUI.h"
#include "debug/LogGUI.h"
#include "debug/UITitleDebugManager.h"
#include "engine/PreferenceStore.h"
#include "engine/ui/Image.h"
#include "framework/MainEventMachine.h"
#include "framework/UIUtil.h"
#include "framework/VersionInfo.h"
#include "model/G.h"
#include "model/GameTime.h"
#include "model/PP.h"
#include "model/PlayerPrefsUtil.h"
#include "model/SettingsSaves.h"
#include "session/SceneChain.h"
#include "session/UIMainControl.h"
#include "session/UITitle2Control.h"
#include "stage/NetAppUtil.h"
#include "tests/support/PreparedSave.h"
#include "tests/support/TestWorld.h"
#include "util/HierarchyUtility.h"
#include "util/WebRequestUtil.h"

namespace {

// The whole program in this process from the prepared save of a golden hamster whose saved
// breed is a djungarian one, in English, with a debug span left from an earlier run.
class DebugHostsInTheApp : public TestWorld {
protected:
    void SetUp() override {
        TestWorld::SetUp();
        // Short limits keep a request that gets no answer from holding up the run; TearDown sets
        // 10 and 30 seconds again, as these statics outlast the test.
        WebRequestUtil::m_connectTimeoutSec = 2.0;
        WebRequestUtil::m_timeoutSec = 2.0;
        NetAppUtil::m_server_override = "";
        VersionInfo::CreateVersionInfo();
        PreparedSave::Write({{SettingsSaves::HAMTYPE_KEY, "10"}, {SettingsSaves::LANGUAGE_KEY, "1"}});
        GameTime::set_debugspan(TimeSpan::FromHours(2));
        PlayerPrefsUtil::ResetTable();
        G::ResetHub();
        VersionInfo::CreateVersionInfo();
        SceneChain::RegisterScenes(engine());
        SceneChain::Begin(engine());
    }
    void TearDown() override {
        NetAppUtil::m_server_override.reset();
        WebRequestUtil::m_connectTimeoutSec = 10.0;
        WebRequestUtil::m_timeoutSec = 30.0;
        TestWorld::TearDown();
    }
    // Null until a state manager of that name exists and is a UIMainControl, so the helpers below
    // test it before use.
    UIMainControl* Flow() const {
        return dynamic_cast<UIMainControl*>(MainEventMachine::GetStateManager("UIMainControl"));
    }
    std::string FlowState() const { return Flow() ? Flow()->GetStateName() : ""; }
    // The state is tested before each step, so a flow already there uses no frame. A state entered
    // and left within one step is not seen; Transitioned looks in the recorded history instead.
    bool RunToFlow(const std::string& state, int maxFrames = 1800) {
        for (int i = 0; i < maxFrames && FlowState() != state; ++i) Step();
        return FlowState() == state;
    }
    bool RunUntil(const std::function<bool()>& done, int maxFrames = 1800) {
        for (int i = 0; i < maxFrames && !done(); ++i) Step();
        return done();
    }
    // Gives an empty string while the flow, the title, its logo node or the image is absent, so a
    // caller can wait for the logo by polling.
    std::string TitleLogo() const {
        UITitle2Control* t = Flow() ? Flow()->m_uititle2sm() : nullptr;
        engine::Node* logo = t ? HierarchyUtility::FindGameObject(t->m_panel.get(), "Image_TitleLogo") : nullptr;
        auto* image = logo ? logo->GetComponent<engine::Image>() : nullptr;
        return image ? image->spriteName() : "";
    }
    // Needs an existing flow, so call it after RunToFlow has succeeded. The names are compared as
    // strings, not as pointers.
    bool Transitioned(const char* from, const char* to) const {
        for (const Transition& t : Flow()->m_transitions.Recent())
            if (std::string(t.from) == from && std::string(t.to) == to) return true;
        return false;
    }
};

TEST_F(DebugHostsInTheApp, TheTitleShowsTheFittedBreedInTheSavedLanguage) {
    ASSERT_TRUE(RunUntil([] { return UITitleDebugManager::V != nullptr; }));
    // The save holds a djungarian breed for a golden hamster, so GOLDEN shows that the title host
    // has already fitted it.
    EXPECT_EQ(G::pp()->ham_type(), HAMSTERTYPE::GOLDEN);
    EXPECT_EQ(G::pp()->ham_skin(), "");
    ASSERT_NE(LogGUI::V, nullptr);
    Step();
    EXPECT_NE(GeneralGUI::V, nullptr);

    ASSERT_TRUE(RunUntil([this] { return TitleLogo() != ""; })) << FlowState();
    EXPECT_EQ(TitleLogo(), "title_logo_eng");  // the title's first frame
    EXPECT_EQ(TP::lang, Lang::ENG);
    ASSERT_TRUE(RunToFlow("S_TITLE3")) << FlowState();
    EXPECT_FALSE(G::DBG_isButtonEnabled());
}

TEST_F(DebugHostsInTheApp, TheStartGoesStraightToTheAwayTimeAndKeepsTheSpan) {
    ASSERT_TRUE(RunToFlow("S_TITLE3")) << FlowState();
    Step(20);
    UIUtil::PushEvent_BUTTON(Flow()->m_uititle2sm(), "Button_Start", std::nullopt);
    // Waits for the step between the two states, since either could pass between polls.
    ASSERT_TRUE(RunUntil([this] { return Transitioned("S_TITLE_START_TUTO", "S_FORCE_AI"); }, 300))
        << Flow()->m_transitions.Describe();
    EXPECT_EQ(GameTime::debugspan(), TimeSpan::FromHours(2));
    // The span is stored in hours as a float. The default of -1 tells a missing entry from a
    // stored zero.
    EXPECT_EQ(engine().prefs().GetFloat(DebugSave::DEBUGSPAN_KEY, -1.0f), 2.0f);

    ASSERT_TRUE(RunToFlow("S_GAMEPLAY")) << FlowState();
    Step(30);
    EXPECT_FALSE(G::DBG_isButtonEnabled());
    LogGUI::V->m_show = true;
    // The buttons follow the log window's visibility at once, with no frame in between.
    EXPECT_TRUE(G::DBG_isButtonEnabled());
    LogGUI::V->m_show = false;
    EXPECT_EQ(G::pp()->ham_type(), HAMSTERTYPE::GOLDEN);
}

}  // namespace
