/*
 * Checks that widget relays turn a change of value into an event on the main event machine's
 * queue. A relay sits on a node under /Canvas/Panel and points to an owner control. The tests
 * trigger it, empty the queue with Drain() and compare kind, path, value and owner. The machine
 * must exist before the relay fires, or the change is lost.
 */
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/Node.h"
#include "engine/ui/Toggle.h"
#include "framework/MainEventMachine.h"
#include "framework/UIWidgetEvents.h"
#include "tests/support/TestWorld.h"

namespace {

// Its states do nothing, as the tests just compare its address with the control an event carries.
class OwnerControl : public StateManager {
    HAM_MACHINE(OwnerControl)
public:
    void S_START(bool) {}
    void S_END(bool) {}
};

// A widget node at /Canvas/Panel/<name> and a main event machine whose queue is read, not routed.
class WidgetRelays : public TestWorld {
protected:
    void SetUp() override {
        TestWorld::SetUp();
        // The parents give the start of the absolute path that the events are expected to name.
        panel = engine::Node::Create("Panel", engine::Node::Create("Canvas"));
    }

    // The component is disabled so that it does not consume the events before Drain() reads them.
    void MakeMainEventMachine() { engine::Node::Create("Main")->AddComponent<MainEventMachine>()->SetEnabled(false); }

    std::vector<std::shared_ptr<MainStateEvent>> Drain() {
        std::vector<std::shared_ptr<MainStateEvent>> out;
        // With no machine the result is simply empty, so an empty result proves something only
        // when a machine exists.
        EventManager* q = MainEventMachine::V ? MainEventMachine::V->m_evmanager() : nullptr;
        while (q && q->existEvent()) {
            // Update() moves the next event into CUR, so it has to run before CUR is read. An
            // event of another type would be stored as null by the cast.
            q->Update();
            out.push_back(std::dynamic_pointer_cast<MainStateEvent>(q->CUR));
        }
        return out;
    }

    template <class Relay>
    Relay* RelayOn(const std::string& name) {
        auto* r = engine::Node::Create(name, panel)->AddComponent<Relay>();
        r->m_control = &owner;
        return r;
    }

    OwnerControl owner;
    engine::Node* panel = nullptr;
};

}  // namespace

TEST_F(WidgetRelays, AToggleSendsItsAbsolutePathWithItsNewState) {
    MakeMainEventMachine();
    engine::Node* n = engine::Node::Create("Toggle_Sound", panel);
    auto* toggle = n->AddComponent<engine::Toggle>();
    auto* relay = n->AddComponent<UIToggleEvent>();
    relay->m_control = &owner;
    // The relay is wired by hand here, so the test covers the way from the toggle's own
    // notification to the queue.
    toggle->onValueChanged.AddListener([relay](bool b) { relay->PushDown(b); });

    // Two different values in a known order show that events keep their order and carry the new
    // state.
    toggle->SetIsOn(false);
    toggle->SetIsOn(true);
    const auto events = Drain();
    ASSERT_EQ(events.size(), 2u);
    for (const auto& e : events) {
        EXPECT_EQ(e->id, MainStateEventId::UI_TOGGLE);
        EXPECT_EQ(e->name, "/Canvas/Panel/Toggle_Sound");
        EXPECT_EQ(e->control.get(), &owner);
        EXPECT_FALSE(e->sendto.has_value());
        EXPECT_FALSE(e->pos.has_value());
    }
    EXPECT_EQ(std::get<bool>(events[0]->obj), false);
    EXPECT_EQ(std::get<bool>(events[1]->obj), true);
}

TEST_F(WidgetRelays, EachValueRelayPostsItsKindAndValue) {
    MakeMainEventMachine();
    struct Case {
        const char* node;
        std::function<void()> call;
        MainStateEventId id;
        // Holds the value together with its type, which is why the strings below are spelled out
        // as std::string and the numbers are floats.
        EventValue value;
    };
    auto* slider = RelayOn<UISliderEvent>("Slider_Volume");
    auto* bar = RelayOn<UIScrollbarEvent>("Scrollbar_List");
    auto* view = RelayOn<UIScrollViewEvent>("ScrollView_List");
    auto* field = RelayOn<UIInputFieldEvent>("InputField_Name");
    const std::vector<Case> cases = {
        {"Slider_Volume", [&] { slider->Change(0.25f); }, MainStateEventId::UI_SLIDER, 0.25f},
        {"Scrollbar_List", [&] { bar->Change(0.75f); }, MainStateEventId::UI_SCROLLBAR, 0.75f},
        {"ScrollView_List", [&] { view->Change(engine::Vec2(0.0f, 1.0f)); }, MainStateEventId::UI_SCROLLVIEW,
         engine::Vec2(0.0f, 1.0f)},
        {"InputField_Name", [&] { field->Change("ハム"); }, MainStateEventId::UI_INPUTFIELD_CHANGE,
         std::string("ハム")},
        {"InputField_Name", [&] { field->End("ハム太"); }, MainStateEventId::UI_INPUTFIELD_END, std::string("ハム太")},
    };
    for (const Case& c : cases) {
        c.call();
        // Draining after each call ties the single event to that call. The input field appears
        // twice because changing and ending post different kinds from the same node.
        const auto events = Drain();
        ASSERT_EQ(events.size(), 1u) << c.node;
        EXPECT_EQ(events[0]->id, c.id) << c.node;
        EXPECT_EQ(events[0]->name, std::string("/Canvas/Panel/") + c.node);
        EXPECT_EQ(events[0]->obj, c.value) << c.node;
        EXPECT_EQ(events[0]->control.get(), &owner);
        EXPECT_FALSE(events[0]->pos.has_value());
    }
}

TEST_F(WidgetRelays, WithoutTheMainEventMachineTheChangeIsDropped) {
    auto* slider = RelayOn<UISliderEvent>("Slider_Volume");
    slider->Change(0.5f);
    // The machine is created after the change, so Drain() has a real queue to look at and shows
    // that the relay did not keep the value for later.
    MakeMainEventMachine();
    EXPECT_TRUE(Drain().empty());
}
