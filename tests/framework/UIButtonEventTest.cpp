/*
 * Checks the relay that turns presses of a button into events for an owner machine, with a sound
 * on the way. Some tests send touches, after UGuiUtil has connected button and relay; the others
 * call PushDown and PushUp directly, for which the fields filled in SetUp are enough. The relay
 * posts to the main event machine's queue, and Drain or Names takes the events off again. That
 * queue exists only once a test has called MakeMainEventMachine.
 */
#include <memory>
#include <string>
#include <vector>

#include "engine/Input.h"
#include "engine/Node.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "framework/MainEventMachine.h"
#include "framework/SoundManager.h"
#include "framework/UIButtonEvent.h"
#include "tests/support/TestWorld.h"
#include "util/UGuiUtil.h"

namespace {

// A machine that owns buttons; it is only the events' addressee here.
class OwnerControl : public StateManager {
    HAM_MACHINE(OwnerControl)
public:
    void S_START(bool) {}
    void S_END(bool) {}
};

// A button in the middle of an overlay canvas (screen point 375, 667), the sound effects, and a
// main event machine whose queue is read instead of routed.
class ButtonRelay : public TestWorld {
protected:
    void SetUp() override {
        TestWorld::SetUp();
        engine::Node::Create("Sound")->AddComponent<SoundManager>();
        engine::Node* canvasNode = engine::Node::Create("Canvas");
        canvasNode->AddComponent<engine::Canvas>()->renderMode = engine::Canvas::RenderMode::ScreenSpaceOverlay;
        canvasNode->AddComponent<engine::CanvasScaler>();
        group = canvasNode->AddComponent<engine::CanvasGroup>();
        engine::Node* b = engine::Node::Create("Button_Eat", canvasNode);
        b->AddComponent<engine::RectTransform>()->sizeDelta = engine::Vec2(200.0f, 80.0f);
        b->AddComponent<engine::Image>();
        button = b->AddComponent<engine::Button>();
        relay = b->AddComponent<UIButtonEvent>();
        relay->m_control = &owner;
        relay->m_se = SoundManager::SE_KIND::ENTER_S;
        Step();  // the sound sources are made when the sound manager starts
    }

    void MakeMainEventMachine() {
        // Not part of SetUp, because one test needs the relay to run with no machine at all.
        mem = engine::Node::Create("Main")->AddComponent<MainEventMachine>();
        mem->SetEnabled(false);  // keeps the queue as the relays fill it
    }

    // The events queued so far, in order; the queue is left empty.
    std::vector<std::shared_ptr<MainStateEvent>> Drain() {
        std::vector<std::shared_ptr<MainStateEvent>> out;
        EventManager* q = MainEventMachine::V ? MainEventMachine::V->m_evmanager() : nullptr;
        // Update takes the next event off the queue into CUR. For an event of another type the
        // cast gives null, which Names turns into a placeholder, so a mismatch can be read in the
        // test output.
        while (q && q->existEvent()) {
            q->Update();
            out.push_back(std::dynamic_pointer_cast<MainStateEvent>(q->CUR));
        }
        return out;
    }

    std::vector<std::string> Names() {
        std::vector<std::string> out;
        for (const auto& e : Drain()) out.push_back(e ? e->name : "(not a UI event)");
        return out;
    }

    bool EnterSoundPlaying() const { return SoundManager::IsSEPlaying(SoundManager::SE_KIND::ENTER_S); }

    OwnerControl owner;
    MainEventMachine* mem = nullptr;
    engine::CanvasGroup* group = nullptr;
    engine::Button* button = nullptr;
    UIButtonEvent* relay = nullptr;
    const engine::Vec2 kCentre{375.0f, 667.0f};
};

}  // namespace

TEST_F(ButtonRelay, APressPostsOneButtonEventForTheOwnerWithTheTouchPosition) {
    MakeMainEventMachine();
    UGuiUtil::SetEvent(button, &owner, SoundManager::SE_KIND::ENTER_S);
    // The finger goes down and is not lifted, so the single event comes from the press and not
    // from a release.
    engine::Input::Get().BeginTouch(0, kCentre);
    Step();
    const auto events = Drain();
    ASSERT_EQ(events.size(), 1u);
    const MainStateEvent& e = *events[0];
    EXPECT_EQ(e.id, MainStateEventId::UI_BUTTON);
    EXPECT_EQ(e.name, "Button_Eat");
    EXPECT_EQ(e.control.get(), &owner);
    // The owner travels in control; sendto and obj stay empty for a button press.
    EXPECT_FALSE(e.sendto.has_value());
    EXPECT_TRUE(std::holds_alternative<std::monostate>(e.obj));
    ASSERT_TRUE(e.pos.has_value());
    // The screen point is carried as a 3D vector with z 0, here 375, 667, 0.
    EXPECT_EQ(*e.pos, engine::Vec3(kCentre, 0.0f));
    EXPECT_TRUE(EnterSoundPlaying());
}

TEST_F(ButtonRelay, AButtonThatIsNotInteractableGivesNoSoundAndNoEvent) {
    MakeMainEventMachine();
    struct Case {
        const char* what;
        bool own;
        bool group;
    };
    // One flag is off while the other is on, which shows that either alone blocks both sound and
    // event. PushUp is tried too, since it can post as well.
    for (const Case& c : {Case{"own flag off", false, true}, Case{"canvas group off", true, false}}) {
        button->interactable = c.own;
        group->interactable = c.group;
        relay->PushDown();
        relay->PushUp();
        EXPECT_FALSE(EnterSoundPlaying()) << c.what;
        EXPECT_TRUE(Drain().empty()) << c.what;
    }
}

TEST_F(ButtonRelay, NoSoundKindPostsSilently) {
    MakeMainEventMachine();
    // NONE switches off the sound only; the event is still posted.
    relay->m_se = SoundManager::SE_KIND::NONE;
    relay->PushDown();
    EXPECT_FALSE(EnterSoundPlaying());
    EXPECT_EQ(Names(), std::vector<std::string>{"Button_Eat"});
}

TEST_F(ButtonRelay, ModesNameTheTwoEntryPoints) {
    MakeMainEventMachine();
    struct Case {
        UIButtonEvent::MODE mode;
        std::vector<std::string> names;
    };
    // The mode decides the names, not which call posts: under DOWN_ONLY a direct PushUp posts too,
    // with the plain name. DOWN_AND_UP adds @down or @up, so that the owner can tell the two
    // apart.
    const std::vector<Case> cases = {
        {UIButtonEvent::MODE::DOWN_ONLY, {"Button_Eat", "Button_Eat"}},
        {UIButtonEvent::MODE::DOWN_AND_UP, {"Button_Eat@down", "Button_Eat@up"}},
    };
    for (const Case& c : cases) {
        relay->m_mode = c.mode;
        relay->PushDown();
        relay->PushUp();
        EXPECT_EQ(Names(), c.names);
    }
}

TEST_F(ButtonRelay, PressAndReleaseModeSendsDownThenUpOverATap) {
    MakeMainEventMachine();
    button->node()->SetName("Button_ZoomInCamera");
    UGuiUtil::SetEventDownAndUp(button, &owner, SoundManager::SE_KIND::NONE);
    // A tap spans two steps, pressed in the first and released in the second. Draining between
    // them shows which step posted which event.
    engine::Input::Get().Tap(kCentre);
    Step();
    EXPECT_EQ(Names(), std::vector<std::string>{"Button_ZoomInCamera@down"});
    Step();
    EXPECT_EQ(Names(), std::vector<std::string>{"Button_ZoomInCamera@up"});
}

TEST_F(ButtonRelay, APressWithTwoFingersOnTheScreenCarriesNoPosition) {
    MakeMainEventMachine();
    UGuiUtil::SetEvent(button, &owner, SoundManager::SE_KIND::ENTER_S);
    engine::Input::Get().BeginTouch(0, kCentre);
    // With a second finger down pos is left empty, so an owner has to check it before use even
    // when the press came from a touch.
    engine::Input::Get().BeginTouch(1, engine::Vec2(100.0f, 100.0f));
    Step();
    const auto events = Drain();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0]->name, "Button_Eat");
    EXPECT_FALSE(events[0]->pos.has_value());
}

TEST_F(ButtonRelay, WithoutTheMainEventMachineTheEventIsDroppedAfterTheSound) {
    relay->PushDown();
    EXPECT_TRUE(EnterSoundPlaying());
    // A machine made now finds its queue empty: the earlier press was dropped, not kept for later.
    // The next press shows that the same relay posts as soon as a machine exists.
    MakeMainEventMachine();
    EXPECT_TRUE(Drain().empty());
    relay->PushDown();
    EXPECT_EQ(Names(), std::vector<std::string>{"Button_Eat"});
}

TEST_F(ButtonRelay, ARelayOnANodeWithoutAButtonPostsNothing) {
    MakeMainEventMachine();
    engine::Node* plain = engine::Node::Create("Image_Plain", button->node()->parent());
    auto* orphan = plain->AddComponent<UIButtonEvent>();
    // The owner is set, so it is the missing Button and not a missing addressee that stops the
    // event.
    orphan->m_control = &owner;
    orphan->PushDown();
    EXPECT_TRUE(Drain().empty());
}
