#include <string>
#include <vector>

#include "framework/UIWarnwinControl.h"
#include "tests/framework/UIWindowTestWorld.h"

namespace {

class WarningWindow : public UIWindowTestWorld {
protected:
    UIWarnwinControl* Ready() {
        AddTemplate("WarningWindow");
        auto* w = Create<UIWarnwinControl>("UIWarnwinControl");
        Step(5);
        EXPECT_EQ(w->GetStateName(), "S_WAIT_KICK");
        line = HierarchyUtility::FindGameObject(w->m_panel.get(), "Text_WarningWindow");
        EXPECT_NE(line, nullptr);
        return w;
    }
    // The live, active children of the lines' parent, in order.
    std::vector<std::string> Lines() {
        std::vector<std::string> out;
        engine::Node* parent = line->parent();
        for (int i = 0; i < parent->childCount(); ++i)
            if (engine::Node* c = parent->GetChild(i); c->activeSelf() && !c->pendingDestroy()) out.push_back(c->name());
        return out;
    }
    engine::Text* TextAt(const std::string& name) {
        return HierarchyUtility::FindGameObject(line->parent(), name)->GetComponent<engine::Text>();
    }
    engine::Node* line = nullptr;
};

const engine::Vec4 kNoColour(1.0f, 0.0f, 0.0f, 0.0f);

} // namespace

TEST_F(WarningWindow, EachWarningReplacesTheLinesNumberedFromOne) {
    auto* w = Ready();
    const engine::Text* tpl = line->GetComponent<engine::Text>();
    w->TSet_Text_WarningWindow({{"one", 0, kNoColour}, {"two", 0, kNoColour}, {"three", 0, kNoColour}});
    EXPECT_FALSE(line->activeSelf());
    EXPECT_EQ(Lines(), (std::vector<std::string>{"Text_WarningWindow@1", "Text_WarningWindow@2", "Text_WarningWindow@3"}));
    EXPECT_EQ(TextAt("Text_WarningWindow@2")->text, "two");
    EXPECT_EQ(w->m_Text_WarningWindow->objs.size(), 3u);

    w->TSet_Text_WarningWindow({{"only", 0, kNoColour}});
    Step();
    EXPECT_EQ(Lines(), std::vector<std::string>{"Text_WarningWindow@1"});
    EXPECT_EQ(TextAt("Text_WarningWindow@1")->text, "only");
    EXPECT_EQ(line->parent()->childCount(), 2);  // the template line and the new one

    w->TSet_Text_WarningWindow({});
    Step();
    EXPECT_TRUE(Lines().empty());
    EXPECT_EQ(tpl->text, "");
}

TEST_F(WarningWindow, ZeroSizeAndZeroAlphaKeepTheTemplatesValues) {
    auto* w = Ready();
    const engine::Text* tpl = line->GetComponent<engine::Text>();
    struct Case {
        int size;
        engine::Vec4 colour;
        int wantSize;
        engine::Vec4 wantColour;
    };
    const std::vector<Case> cases = {
        {0, kNoColour, tpl->fontSize, tpl->color},
        {0, engine::Vec4(1.0f, 0.0f, 0.0f, 1.0f), tpl->fontSize, engine::Vec4(1.0f, 0.0f, 0.0f, 1.0f)},
        {48, engine::Vec4(0.0f, 0.0f, 1.0f, 0.5f), 48, engine::Vec4(0.0f, 0.0f, 1.0f, 0.5f)},
    };
    std::vector<UIUtil::TEXTDATA> td;
    for (const Case& c : cases) td.emplace_back("line", c.size, c.colour);
    w->TSet_Text_WarningWindow(td);
    for (size_t i = 0; i < cases.size(); ++i) {
        const engine::Text* t = TextAt("Text_WarningWindow@" + std::to_string(i + 1));
        EXPECT_EQ(t->fontSize, cases[i].wantSize) << i;
        EXPECT_EQ(t->color, cases[i].wantColour) << i;
    }
    EXPECT_EQ(tpl->fontSize, 36);
}

TEST_F(WarningWindow, TheCaptionsAreTheLocalizedYesAndNoAtEveryOpening) {
    auto* w = Ready();
    w->TSet_Text_WarningWindow({{"Delete?", 0, kNoColour}});
    std::string got;
    w->m_kickcb = [&](const std::string& n) { got = n; };
    Step(2);
    EXPECT_FALSE(w->m_panel->activeSelf());  // the captions take a frame of their own
    Step();
    EXPECT_TRUE(w->m_panel->activeSelf());
    EXPECT_EQ(TextOf(w->m_panel.get(), "Text_YES"), "g_yes");
    EXPECT_EQ(TextOf(w->m_panel.get(), "Text_NO"), "g_no");
    Press(w->m_panel.get(), "Button_YES");
    Step();
    EXPECT_EQ(got, "Button_YES");
    EXPECT_FALSE(w->m_panel->activeSelf());
    // "Exit" decides the sound here, so both answers play the enter sound.
    EXPECT_TRUE(SoundManager::IsSEPlaying(SoundManager::SE_KIND::ENTER_S));
    EXPECT_EQ(HierarchyUtility::FindGameObject(w->m_panel.get(), "Button_NO")->GetComponent<UIButtonEvent>()->m_se,
              SoundManager::SE_KIND::ENTER_S);
}
