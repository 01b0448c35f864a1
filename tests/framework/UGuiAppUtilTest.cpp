/*
 * Checks the setup functions that wire an imported UI tree. Toggles, sliders and buttons get relay
 * components bound to an owner machine, and child nodes named as markers give their parent's image
 * a sprite. The fixture builds a Canvas/Panel tree, an error dialog and a disabled main event
 * machine, so posted events stay queued until Drain takes them. Errors reads the dialog's texts,
 * which pile up during a test.
 */
#include <memory>
#include <string>
#include <vector>

#include "engine/Node.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "framework/ErrorDlg.h"
#include "framework/MainEventMachine.h"
#include "framework/UGuiAppUtil.h"
#include "framework/UIButtonEvent.h"
#include "framework/UIWidgetEvents.h"
#include "tests/support/TestWorld.h"
#include "util/HierarchyUtility.h"

using engine::Node;

namespace {

class ImportedOwner : public StateManager {
    HAM_MACHINE(ImportedOwner)
public:
    void S_START(bool) {}
    void S_END(bool) {}
};

class ImportedUi : public TestWorld {
protected:
    void SetUp() override {
        TestWorld::SetUp();
        dlg = ErrorDlg::CreateWithSceneData(Node::Create("Static"));
        Node::Create("Main")->AddComponent<MainEventMachine>()->SetEnabled(false);
        root = Node::Create("Panel", Node::Create("Canvas"));
    }
    std::vector<std::string> Drain() {
        std::vector<std::string> out;
        EventManager* q = MainEventMachine::V ? MainEventMachine::V->m_evmanager() : nullptr;
        // Update moves the next queued event into CUR, so it has to run before CUR is read. With
        // no main event machine q is null and the list is empty.
        while (q && q->existEvent()) {
            q->Update();
            out.push_back(std::dynamic_pointer_cast<MainStateEvent>(q->CUR)->name);
        }
        return out;
    }
    std::vector<std::string> Errors() const {
        std::vector<std::string> out;
        for (const engine::Text* t : dlg->m_canvas->GetComponentsInChildren<engine::Text>(true))
            if (t->node()->name() == "Text") out.push_back(t->text);
        return out;
    }
    ImportedOwner owner;
    ErrorDlg* dlg = nullptr;
    Node* root = nullptr;
};

} // namespace

TEST_F(ImportedUi, WiringTwiceAddsTheRelayOnceButConnectsTwice) {
    auto* toggle = Node::Create("Toggle_A", Node::Create("Group", root))->AddComponent<engine::Toggle>();
    // Turns the toggle off without notifying, so that SetIsOn(true) below is a real change and
    // gets reported.
    toggle->SetIsOnWithoutNotify(false);
    auto* slider = Node::Create("Slider_A", root)->AddComponent<engine::Slider>();
    UGuiAppUtil::setup_imported_ui_toggle(root, &owner);
    UGuiAppUtil::setup_imported_ui_toggle(root, &owner);
    UGuiAppUtil::setup_imported_ui_slider(root, &owner);
    EXPECT_EQ(toggle->node()->GetComponents<UIToggleEvent>().size(), 1u);
    EXPECT_EQ(toggle->node()->GetComponent<UIToggleEvent>()->m_control.get(), &owner);
    EXPECT_NE(slider->node()->GetComponent<UISliderEvent>(), nullptr);
    toggle->SetIsOn(true);
    // The one relay is connected twice, so a single change posts two events. Each is named by the
    // full path from the canvas.
    EXPECT_EQ(Drain(), (std::vector<std::string>{"/Canvas/Panel/Group/Toggle_A", "/Canvas/Panel/Group/Toggle_A"}));
}

TEST_F(ImportedUi, ButtonsGetARelayAndAPointerDownTriggerEntry) {
    Node* b = Node::Create("Button_OK", root);
    b->AddComponent<engine::Button>();
    UGuiAppUtil::setup_imported_ui_button(root, &owner);
    UGuiAppUtil::setup_imported_ui_button(root, &owner);
    EXPECT_EQ(b->GetComponents<UIButtonEvent>().size(), 1u);
    auto* trigger = b->GetComponent<engine::EventTrigger>();
    ASSERT_NE(trigger, nullptr);
    // Unlike the relay, the trigger entry is added again by the second setup call.
    ASSERT_EQ(trigger->triggers.size(), 2u);
    EXPECT_EQ(trigger->triggers[0].eventID, engine::EventTriggerType::PointerDown);
}

TEST_F(ImportedUi, MarkersBindSpritesToTheirParentsImage) {
    struct Case {
        const char* parent;
        const char* marker;
        const char* sprite;  // the parent's sprite afterwards, "" for none
        std::vector<std::string> errors;
    };
    const std::string bad = "Unexpected! {50F74FF0-84C1-444F-9F3A-7390659B591B}";
    const std::string wrong = "Unexpected! {412AC75C-C9E5-4424-9F42-5F610ECA67D8}";
    // The text after the equals sign is split at colons into the parent's name and a sprite name,
    // with blanks trimmed; a third part is ignored. A missing or blank part gives the first error,
    // a name other than the parent's gives the second, and a node without the leading asterisk is
    // no marker.
    const Case cases[] = {
        {"Icon", "*sprite= Icon : home_bg ", "home_bg", {}},
        {"Icon", "*sprite=Icon:home_bg:ignored", "home_bg", {}},
        {"Icon", "*sprite=Icon", "", {bad}},
        {"Icon", "*sprite=", "", {bad}},
        {"Icon", "*sprite=:home_bg", "", {bad}},
        {"Icon", "*sprite=Icon: ", "", {bad}},
        {"Icon", "*sprite=Other:home_bg", "", {wrong}},
        {"Icon", "sprite=Icon:home_bg", "", {}},
    };
    for (const Case& c : cases) {
        Node* parent = Node::Create(c.parent, root);
        auto* image = parent->AddComponent<engine::Image>();
        Node::Create(c.marker, parent);
        // The dialog still holds the lines of earlier cases, so this count marks where the case's
        // own errors begin.
        const size_t before = Errors().size();
        UGuiAppUtil::setup_imported_ui_sprite(root, [](const std::string& name) { return engine::SpriteRegistry::Get().Get(name); });
        EXPECT_EQ(image->spriteName(), c.sprite) << c.marker;
        const std::vector<std::string> all = Errors();
        EXPECT_EQ(std::vector<std::string>(all.begin() + static_cast<long>(before), all.end()), c.errors) << c.marker;
        EXPECT_NE(HierarchyUtility::FindGameObject(parent, c.marker), nullptr);  // the marker stays
        // Takes the marker away with its parent; otherwise the next pass over root would meet it
        // again.
        Node::DestroyImmediate(parent);
    }
}
