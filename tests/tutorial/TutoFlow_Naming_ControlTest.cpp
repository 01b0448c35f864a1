// The name entry as a player meets it on the tutorial screen's naming panel: the field and its
// confirm button, what counts as a confirmation, and whose record the name is stored in.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "engine/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "framework/Fade.h"
#include "framework/UIUtil.h"
#include "model/G.h"
#include "model/PP.h"
#include "model/PlayerPrefsUtil.h"
#include "tests/tutorial/TutoScreenWorld.h"
#include "tutorial/TutoFlow_Naming_Control.h"

namespace {

// Drives the name entry through whole rounds and checks what each leaves behind. A round starts
// when Request() sets the flow's callback; the flow then leaves S_WAITREQ, sits in S_INPUTNAME
// while the field is empty and in S_KICKUI2 while it holds text, and a button press there leads to
// the callback and back to S_WAITREQ. Keys go in through the shared engine input, and the
// child-event status in G decides which record takes the name, so SetUp and TearDown put both back
// between tests.
class Naming : public TutoScreenWorld {
protected:
    void SetUp() override {
        TutoScreenWorld::SetUp();
        if (HasFatalFailure()) return;
        naming = TutoFlow_Naming_Control::V;
        ASSERT_NE(naming, nullptr);
        ASSERT_EQ(naming->StateName(), "S_WAITREQ");
        G::set_kohamu_event_status(std::nullopt);
    }
    void TearDown() override {
        engine::Input::Get().Clear();
        G::set_kohamu_event_status(std::nullopt);
        TutoScreenWorld::TearDown();
    }
    // Starts a round and counts its callbacks from zero. The fade's alpha is read inside the
    // callback because the tests ask how covered the screen is at that very moment, not some
    // frames later.
    void Request() {
        calls = 0;
        coverAtCall.reset();
        naming->m_reqcb = [this] {
            ++calls;
            coverAtCall = Fade::Alpha();
        };
    }
    bool RunTo(const std::string& state, int n = 200) {
        return StepUntil([&] { return naming->StateName() == state; }, n);
    }
    // Looked up afresh at each call and null when the node or its component is absent; Type() uses
    // the result unchecked, so the panel has to exist by then.
    engine::InputField* Field() const {
        engine::Node* n = TutoNode(TutoFlow_Naming_Control::kNameField);
        return n ? n->GetComponent<engine::InputField>() : nullptr;
    }
    void Type(const std::string& text) {
        // The field is activated before the text is sent, since typed text goes to the shared
        // input and not to a particular field.
        Field()->ActivateInputField();
        engine::Input::Get().TypeText(text);
        // The field takes the keys in one frame; the flow sees them in the next.
        Step(3);
    }
    bool OkEnabled() const {
        engine::Node* n = TutoNode("Button_NamingOK");
        auto* b = n ? n->GetComponent<engine::Button>() : nullptr;
        return b && b->interactable;
    }
    // Requests, types the name once the field takes text, presses OK and runs to the callback.
    bool Name(const std::string& text) {
        Request();
        if (!RunTo("S_INPUTNAME")) return false;
        Type(text);
        // Type() has already stepped three frames, so five more are ample; a name the flow does
        // not count as text ends the round here with false.
        if (!RunTo("S_KICKUI2", 5)) return false;
        Step(2);
        Press(tuto->m_panel.get(), "Button_NamingOK");
        return StepUntil([&] { return calls > 0; }, 120);
    }

    TutoFlow_Naming_Control* naming = nullptr;
    int calls = 0;
    std::optional<float> coverAtCall;
};

}  // namespace

TEST_F(Naming, TheNameGoesToTheChildOnlyWhileAChildEventIsUnderWayAndIsNotSaved) {
    struct Case {
        const char* name;
        std::optional<bool> status;
        bool child;
    };
    // The status has three values and just one of them picks the child: no value and true both
    // store into the parent's record, while false, an event begun and not over, stores into
    // cur_koham_name.
    for (const Case& c : {Case{"no child event", std::nullopt, false}, Case{"child event under way", false, true},
                          Case{"child event over", true, false}}) {
        SCOPED_TRACE(c.name);
        G::set_kohamu_event_status(c.status);
        // Both records are set to known values and saved before each round, so a write to the
        // wrong one shows, and the later comparison with the disk can differ only through a save
        // made during the round.
        G::pp()->set_name("Parent");
        G::pp()->set_cur_koham_name("");
        PlayerPrefsUtil::Save();
        const auto onDisk = PlayerPrefsUtil::LoadPersistent();
        ASSERT_TRUE(Name("Mochi")) << naming->StateName();
        EXPECT_EQ(G::pp()->cur_koham_name(), c.child ? "Mochi" : "");
        EXPECT_EQ(G::pp()->name(), c.child ? "Parent" : "Mochi");
        EXPECT_EQ(coverAtCall, std::optional<float>(1.0f)) << "the flow ends covered";
        EXPECT_FALSE(naming->m_reqcb);
        EXPECT_FALSE(tuto->m_panel->activeSelf());
        EXPECT_EQ(PlayerPrefsUtil::LoadPersistent(), onDisk) << "the caller saves";
        // Five more frames with no new request show that the finished flow neither calls back
        // again nor leaves its waiting state.
        Step(5);
        EXPECT_EQ(calls, 1);
        EXPECT_EQ(naming->StateName(), "S_WAITREQ");
    }
}

TEST_F(Naming, TheFieldIsEmptiedAtEveryRequestAndTheButtonFollowsIt) {
    // A first full round leaves a name behind, without which the check for an emptied field would
    // prove nothing.
    ASSERT_TRUE(Name("Kuri"));
    Request();
    ASSERT_TRUE(RunTo("S_0052", 10));
    EXPECT_TRUE(Shown("Image_NamingBG"));
    EXPECT_EQ(Field()->text(), "") << "the earlier name is not shown";
    ASSERT_TRUE(RunTo("S_INPUTNAME"));
    Step(5);
    EXPECT_FALSE(OkEnabled()) << "greyed while empty";

    Type("A");
    EXPECT_EQ(naming->StateName(), "S_KICKUI2");
    EXPECT_TRUE(OkEnabled()) << "one character makes it pressable";
    // Emptying the field from code takes the flow back from S_KICKUI2 to S_INPUTNAME, so the step
    // to the confirmable state is not one-way.
    Field()->SetText("");
    Step(2);
    EXPECT_EQ(naming->StateName(), "S_INPUTNAME");
    EXPECT_FALSE(OkEnabled()) << "greyed again within two frames";

    // Eleven letters are sent, A to K; the field keeps the ten up to J and drops the K.
    Type("ABCDEFGHIJK");
    EXPECT_EQ(Field()->text(), "ABCDEFGHIJ") << "an eleventh character is not taken";
    // Three blanks count as text: the round would not reach its callback if the flow trimmed the
    // name before testing for emptiness.
    Field()->SetText("   ");
    Step(2);
    Press(tuto->m_panel.get(), "Button_NamingOK");
    ASSERT_TRUE(StepUntil([&] { return calls > 0; }, 120));
    EXPECT_EQ(G::pp()->name(), "   ") << "blanks are stored as typed";
}

TEST_F(Naming, AnyPanelButtonConfirmsButAPressOnAnEmptyFieldConfirmsNothing) {
    Request();
    ASSERT_TRUE(RunTo("S_INPUTNAME"));
    Type("A");
    ASSERT_EQ(naming->StateName(), "S_KICKUI2");
    Field()->SetText("");
    Step(2);
    ASSERT_EQ(naming->StateName(), "S_INPUTNAME");
    // The screen still holds the earlier kick: this press arrives while the field is empty.
    Press(tuto->m_panel.get(), "Button_NamingOK");
    Step(3);
    EXPECT_EQ(naming->StateName(), "S_INPUTNAME");
    Type("B");
    // Ten frames give a remembered press time to act; were it kept, the flow would move on from
    // S_KICKUI2 as soon as B made the field non-empty.
    Step(10);
    EXPECT_EQ(naming->StateName(), "S_KICKUI2") << "the earlier press is not taken as a confirmation";
    EXPECT_EQ(calls, 0);

    // Any button of the panel confirms; its name is not looked at.
    UIUtil::PushEvent_BUTTON(tuto, "Button_Unknown", std::nullopt);
    ASSERT_TRUE(StepUntil([&] { return calls > 0; }, 120));
    EXPECT_EQ(G::pp()->name(), "B");
}
