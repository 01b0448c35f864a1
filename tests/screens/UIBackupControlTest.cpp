// The backup window: it always builds its own panel, and its caption setter writes the localized
// yes and no.
#include <string>
#include <vector>

#include "data/Lang.h"
#include "data/TP.h"
#include "screens/UIBackupControl.h"
#include "tests/framework/UIWindowTestWorld.h"

namespace {

class Backup : public UIWindowTestWorld {
protected:
    void SetUp() override {
        UIWindowTestWorld::SetUp();
        TP::CreateList();
        AddTemplate(UIBackupControl::TEMPLATE_NAME);
    }
};

}  // namespace

TEST_F(Backup, TheChainBuildsItsOwnPanelEvenWhenAReadyMadeOneExists) {
    engine::Node* ready = engine::Node::Create("Panel_backupUI", root);
    int created = 0;
    auto* w = Create<UIBackupControl>("UIBackupControl", [&] { ++created; });
    // The template's chain: load, copy, bind and report, hide, then the wait for a kick.
    const std::vector<std::string> states = {"S_LOAD", "S_COPY", "S_CREATE_DONE", "S_HIDE1", "S_WAIT_KICK"};
    const std::vector<int> createdAfter = {0, 0, 1, 1, 1};
    for (size_t frame = 0; frame < states.size(); ++frame) {
        Step();
        EXPECT_EQ(w->GetStateName(), states[frame]) << "frame " << frame + 1;
        EXPECT_EQ(created, createdAfter[frame]) << "frame " << frame + 1;
    }
    ASSERT_NE(w->m_panel.get(), nullptr);
    EXPECT_NE(w->m_panel.get(), ready);
    EXPECT_EQ(w->m_panel->parent(), canvas->node());
    EXPECT_FALSE(w->m_panel->activeSelf());
    EXPECT_TRUE(ready->activeSelf());
    EXPECT_EQ(ready->GetComponentsInChildren<UIButtonEvent>(true).size(), 0u);
    const auto& listed = UIMainControl::panel_list;
    ASSERT_EQ(listed.size(), 1u);
    EXPECT_EQ(listed.front().get(), w->m_panel.get());

    // A kick opens it as any window of the family; the exit button closes it with its name.
    std::string got;
    w->m_kickcb = [&](const std::string& n) { got = n; };
    Step(3);
    EXPECT_TRUE(w->m_panel->activeSelf());
    Press(w->m_panel.get(), "Button_Exit");
    Step();
    EXPECT_EQ(got, "Button_Exit");
    EXPECT_TRUE(SoundManager::IsSEPlaying(SoundManager::SE_KIND::CANCEL));
}

TEST_F(Backup, TheCaptionSetterWritesYesAndNoInEachLanguage) {
    auto* w = Create<UIBackupControl>("UIBackupControl");
    Step(5);
    engine::Node* panel = w->m_panel.get();
    ASSERT_NE(panel, nullptr);
    // No step writes the captions: the template's stay until the setter runs.
    TP::Lang(Lang::JP);
    w->m_kickcb = [](const std::string&) {};
    Step(3);
    EXPECT_EQ(TextOf(panel, "Text_YES"), "Yes");
    EXPECT_EQ(TextOf(panel, "Text_NO"), "No");
    struct Case {
        Lang lang;
        const char* yes;
        const char* no;
    };
    for (const Case& c : {Case{Lang::JP, "はい", "いいえ"}, Case{Lang::ENG, "Yes", "No"}, Case{Lang::SC, "是", "否"},
                          Case{Lang::TC, "是", "否"}, Case{Lang::K, "예", "아니요"}}) {
        SCOPED_TRACE(static_cast<int>(c.lang));
        TP::Lang(c.lang);
        w->set_text();
        EXPECT_EQ(TextOf(panel, "Text_YES"), c.yes);
        EXPECT_EQ(TextOf(panel, "Text_NO"), c.no);
        EXPECT_EQ(TextOf(panel, "Text_YES"), TP::Get(TID::g_yes));
        EXPECT_EQ(TextOf(panel, "Text_NO"), TP::Get(TID::g_no));
    }
}
