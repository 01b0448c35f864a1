/*
 * Checks the UI helpers in two groups. The first builds plain node trees and reads back texts,
 * sprites, anchors, pivots, positions, sizes and clones. The second wires a button to a control,
 * plays touches through the input and steps frames. The resulting events land in the main event
 * machine's queue, and the tests read their names from there.
 */
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/Input.h"
#include "engine/Layers.h"
#include "engine/Node.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "framework/MainEventMachine.h"
#include "framework/UIButtonEvent.h"
#include "tests/support/TestWorld.h"
#include "util/UGuiUtil.h"

using engine::Node;
using engine::Vec2;

namespace {

using UGui = TestWorld;

template <class T>
T* With(Node* n) {
    return n->AddComponent<T>();
}

// panel (Text, Image) ─┬─ Title (Text) ── Text (Text)
//                      ├─ Text (Text, Image)
//                      └─ Icon (Image)
struct Panel {
    // Plain pointers into the tree, so that a test can check each component directly without
    // searching for it by name.
    Node* root;
    engine::Text *own, *title, *inner, *second;
    engine::Image *ownImage, *textImage, *icon;
};

Panel MakePanel() {
    Panel p{};
    p.root = Node::Create("Panel");
    p.own = With<engine::Text>(p.root);
    p.ownImage = With<engine::Image>(p.root);
    Node* title = Node::Create("Title", p.root);
    p.title = With<engine::Text>(title);
    // This node and a later one under the root are both called "Text", at different depths, so a
    // lookup by name has to go down the tree and must not stop at its first hit.
    p.inner = With<engine::Text>(Node::Create("Text", title));
    Node* text = Node::Create("Text", p.root);
    p.second = With<engine::Text>(text);
    p.textImage = With<engine::Image>(text);
    p.icon = With<engine::Image>(Node::Create("Icon", p.root));
    return p;
}

// A control with empty states. The tests need it only as the owner to hand to the wiring calls,
// and they compare its address.
class OwnerControl : public StateManager {
    HAM_MACHINE(OwnerControl)
public:
    void S_START(bool) {}
    void S_END(bool) {}
};

// A button in the middle of an overlay canvas (screen point 375, 667) and a main event machine
// whose queue is read instead of routed.
class UGuiWiring : public TestWorld {
protected:
    void SetUp() override {
        TestWorld::SetUp();
        Node* canvasNode = Node::Create("Canvas");
        With<engine::Canvas>(canvasNode)->renderMode = engine::Canvas::RenderMode::ScreenSpaceOverlay;
        With<engine::CanvasScaler>(canvasNode);
        Node* b = Node::Create("Button_ZoomInCamera", canvasNode);
        With<engine::RectTransform>(b)->sizeDelta = Vec2(200.0f, 80.0f);
        With<engine::Image>(b);
        button = With<engine::Button>(b);
        // Disabled so that its own update does not take events off the queue before Names can read
        // them.
        With<MainEventMachine>(Node::Create("Main"))->SetEnabled(false);
    }

    // Empties the queue: Update moves the next event into CUR, which is then read. An event of
    // another type is listed as an empty name, so it still counts. Since nothing is left behind,
    // each call reports only what was posted since the previous one.
    std::vector<std::string> Names() {
        std::vector<std::string> out;
        EventManager* q = MainEventMachine::V->m_evmanager();
        while (q->existEvent()) {
            q->Update();
            auto e = std::dynamic_pointer_cast<MainStateEvent>(q->CUR);
            out.push_back(e ? e->name : "");
        }
        return out;
    }

    // A member of the fixture, so the control that the button's relay points to exists for the
    // whole test.
    OwnerControl owner;
    engine::Button* button = nullptr;
    const Vec2 kCentre{375.0f, 667.0f};
};

}  // namespace

TEST_F(UGui, SetTextFillsEveryEquallyNamedTextAndEveryTextWithoutAName) {
    Panel p = MakePanel();
    UGuiUtil::SetText(p.root, "hello", std::string("Text"));
    EXPECT_EQ(p.inner->text, "hello");
    EXPECT_EQ(p.second->text, "hello");
    EXPECT_EQ(p.own->text, "");
    EXPECT_EQ(p.title->text, "");

    // Without a name every text in the tree is filled, including the root's own.
    UGuiUtil::SetText(With<engine::RectTransform>(p.root), "all");
    for (const engine::Text* t : {p.own, p.title, p.inner, p.second}) EXPECT_EQ(t->text, "all");

    // A name that matches nothing changes nothing and raises no error.
    UGuiUtil::SetText(p.root, "none", std::string("Text_Missing"));
    EXPECT_EQ(p.own->text, "all");
}

TEST_F(UGui, SetSpriteChangesOnlyTheFirstMatchingImage) {
    Panel p = MakePanel();
    auto* rt = With<engine::RectTransform>(p.root);
    const engine::SpriteRef s = engine::SpriteRegistry::Get().Get("home_bg");

    // The sprites are all unset at first, so any image touched by mistake would show.
    UGuiUtil::SetSprite(rt, s, std::string("Image_Missing"));
    for (const engine::Image* i : {p.ownImage, p.textImage, p.icon}) EXPECT_EQ(i->sprite, nullptr);

    UGuiUtil::SetSprite(rt, s, std::string("Icon"));
    EXPECT_EQ(p.icon->sprite, s);
    EXPECT_EQ(p.ownImage->sprite, nullptr);

    // Without a name: the first image in pre-order, the rectangle's own.
    UGuiUtil::SetSprite(rt, s);
    EXPECT_EQ(p.ownImage->sprite, s);
    // This image comes later in the walk and must stay unset, because the search ends at the first
    // match.
    EXPECT_EQ(p.textImage->sprite, nullptr);

    // An absent sprite clears it.
    UGuiUtil::SetSprite(rt, nullptr, std::string("Icon"));
    EXPECT_EQ(p.icon->sprite, nullptr);
}

TEST_F(UGui, SetSpriteOnANodeNeedsItsOwnImageAndTheSprite) {
    Panel p = MakePanel();
    const engine::SpriteRef s = engine::SpriteRegistry::Get().Get("home_bg");
    UGuiUtil::SetSprite(p.icon->node(), nullptr);
    EXPECT_EQ(p.icon->sprite, nullptr);
    UGuiUtil::SetSprite(p.icon->node(), s);
    EXPECT_EQ(p.icon->sprite, s);
    // The title's node has a text but no image, and its child's image is not its own.
    UGuiUtil::SetSprite(p.title->node(), s);
    // The call must not add an image to a node that has none.
    EXPECT_EQ(p.title->node()->GetComponent<engine::Image>(), nullptr);
}

TEST_F(UGui, AnchorNamesMustBePresetsExactly) {
    struct Case {
        const char* name;
        Vec2 point;
    };
    // The first letter gives the height (T is 1, M is 0.5, B is 0) and the second the side (L is
    // 0, C is 0.5, R is 1), so "MR" is the point (1, 0.5). "NONE" is accepted as a name and gives
    // zero.
    const std::vector<Case> ok = {
        {"MC", {0.5f, 0.5f}}, {"TL", {0.0f, 1.0f}}, {"BR", {1.0f, 0.0f}}, {"MR", {1.0f, 0.5f}}, {"NONE", {0.0f, 0.0f}}};
    Node* n = Node::Create("Image");
    for (const Case& c : ok) {
        UGuiUtil::SetAnchor(n, c.name);
        EXPECT_EQ(engine::RectOf(n)->anchorMin, c.point) << c.name;
        EXPECT_EQ(engine::RectOf(n)->anchorMax, c.point) << c.name;
    }

    engine::RectTransform* rt = engine::RectOf(n);
    // A valid anchor is set first, so that a failed call that had already changed something would
    // be noticed below.
    UGuiUtil::SetAnchor(rt, "TR");
    // Lower case, empty text, a digit and a trailing space are all refused; names are not trimmed
    // or read as numbers.
    for (const char* bad : {"mc", "", "5", "Mc", "MC "}) {
        // The anchor and pivot calls fail with different messages, so the text is compared too.
        // ADD_FAILURE records the problem and goes on, which lets the remaining names still be
        // tried.
        try {
            UGuiUtil::SetAnchor(n, bad);
            ADD_FAILURE() << "no failure for '" << bad << "'";
        } catch (const std::runtime_error& e) {
            EXPECT_STREQ(e.what(), "Unexpected! {B7D7873B-42D5-4EBC-9075-32343B6C8DD2}");
        }
        EXPECT_EQ(rt->anchorMin, Vec2(1.0f, 1.0f)) << bad;
        try {
            UGuiUtil::SetPivot(rt, bad);
            ADD_FAILURE() << "no failure for '" << bad << "'";
        } catch (const std::runtime_error& e) {
            EXPECT_STREQ(e.what(), "Unexpected! {34BB670C-6ED6-4D08-B63C-E9FC07E0FD77}");
        }
        EXPECT_EQ(rt->pivot, Vec2(0.5f, 0.5f)) << bad;
    }
}

TEST_F(UGui, ValueFormsNeverFailAndGiveZeroOutsideThePresets) {
    Node* n = Node::Create("Image");
    UGuiUtil::SetAnchor(n, UIANCHORPOS::TC);
    EXPECT_EQ(engine::RectOf(n)->anchorMax, Vec2(0.5f, 1.0f));
    // The value lies outside the presets. Unlike an unknown name it raises no error and falls back
    // to zero, which is visible because the anchor was at (0.5, 1) before.
    UGuiUtil::SetAnchor(n, static_cast<UIANCHORPOS>(10));
    EXPECT_EQ(engine::RectOf(n)->anchorMin, Vec2(0.0f, 0.0f));
    EXPECT_EQ(engine::RectOf(n)->anchorMax, Vec2(0.0f, 0.0f));
    UGuiUtil::SetPivot(n, "TL");
    EXPECT_EQ(engine::RectOf(n)->pivot, Vec2(0.0f, 1.0f));
    UGuiUtil::SetPivot(n, UIANCHORPOS::BC);
    EXPECT_EQ(engine::RectOf(n)->pivot, Vec2(0.5f, 0.0f));
    // The pivot was just set to (0.5, 0), so the fall to zero is a real change here as well.
    UGuiUtil::SetPivot(engine::RectOf(n), static_cast<UIANCHORPOS>(-1));
    EXPECT_EQ(engine::RectOf(n)->pivot, Vec2(0.0f, 0.0f));
}

TEST_F(UGui, SetPosPlacesThePivotAndReplacesOnlyTheLocalZ) {
    Node* canvasNode = Node::Create("Canvas");
    With<engine::Canvas>(canvasNode)->renderMode = engine::Canvas::RenderMode::ScreenSpaceOverlay;
    Node* n = Node::Create("Image", canvasNode);
    UGuiUtil::SetPos(n, 10.0f, -20.0f, 5.0f);
    // The layout is brought up to date before the local position is read. With the anchor and
    // pivot at the centre, the local x and y equal the anchored 10 and -20, and the z of 5 has to
    // survive the update.
    engine::Canvas::ForceUpdateCanvases();
    EXPECT_EQ(engine::RectOf(n)->anchoredPosition, Vec2(10.0f, -20.0f));
    EXPECT_FLOAT_EQ(n->localPosition().x, 10.0f);
    EXPECT_FLOAT_EQ(n->localPosition().y, -20.0f);
    EXPECT_FLOAT_EQ(n->localPosition().z, 5.0f);
    EXPECT_EQ(UGuiUtil::GetPos(engine::RectOf(n)), engine::Vec3(10.0f, -20.0f, 5.0f));

    UGuiUtil::SetSize(n, 300.0f, 40.0f);
    EXPECT_EQ(engine::RectSizeOf(n), Vec2(300.0f, 40.0f));
    UGuiUtil::SetAnchor(n, "BL");
    engine::RectOf(n)->anchorMax = Vec2(1.0f, 0.0f);  // stretched across: the width follows the parent
    // With the anchors apart, the width is the distance between them plus sizeDelta.x. Storing 300
    // there would therefore give too wide a rectangle; the call has to make the final width 300.
    UGuiUtil::SetSize(engine::RectOf(n), 300.0f, 40.0f);
    EXPECT_EQ(engine::RectSizeOf(n), Vec2(300.0f, 40.0f));
}

TEST_F(UGui, FindAndCloneCopiesTheSubtreeOntoTheUILayerKeepingItsPlace) {
    Node* tpl = Node::Create("Template");
    tpl->SetLocalPosition(engine::Vec3(5.0f, 0.0f, 0.0f));
    Node* panel = Node::Create("Panel", tpl);
    panel->SetLocalPosition(engine::Vec3(1.0f, 2.0f, 3.0f));
    Node* child = Node::Create("Text_Title", panel);
    With<engine::Text>(child)->text = "title";
    Node* parent = Node::Create("Canvas");

    Node* copy = UGuiUtil::FindAndClone(tpl, "Panel", parent);
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, panel);
    EXPECT_EQ(copy->parent(), parent);
    // The world position is kept: the template's x of 5 plus the panel's local 1 gives 6. The new
    // parent stands at the origin, so its own placement adds nothing.
    EXPECT_EQ(copy->position(), engine::Vec3(6.0f, 2.0f, 3.0f));
    const int ui = engine::Layers::NameToLayer("UI");
    EXPECT_EQ(copy->layer(), ui);
    ASSERT_EQ(copy->childCount(), 1);
    // The layer is set on the whole copied subtree, not just on its top node.
    EXPECT_EQ(copy->GetChild(0)->layer(), ui);
    EXPECT_EQ(copy->GetChild(0)->GetComponent<engine::Text>()->text, "title");
    EXPECT_EQ(panel->layer(), 0);  // the template stays as it was

    // The name is matched with its case, and a failed search leaves no half-made copy under the
    // parent.
    EXPECT_EQ(UGuiUtil::FindAndClone(tpl, "panel", parent), nullptr);
    EXPECT_EQ(parent->childCount(), 1);
}

TEST_F(UGuiWiring, SetEventTwiceGivesTwoEventsPerPressAndReusesTheComponents) {
    UGuiUtil::SetEvent(button, &owner, SoundManager::SE_KIND::ENTER_S);
    // The second call reuses the components and overwrites the relay's sound, but it adds one more
    // reaction to the press, so a single touch posts the name twice.
    UGuiUtil::SetEvent(button, &owner, SoundManager::SE_KIND::CANCEL);
    EXPECT_EQ(button->node()->GetComponents<UIButtonEvent>().size(), 1u);
    EXPECT_EQ(button->node()->GetComponents<engine::EventTrigger>().size(), 1u);
    const UIButtonEvent* relay = button->node()->GetComponent<UIButtonEvent>();
    EXPECT_EQ(relay->m_se, SoundManager::SE_KIND::CANCEL);
    EXPECT_EQ(relay->m_control.get(), &owner);
    EXPECT_EQ(relay->m_mode, UIButtonEvent::MODE::DOWN_ONLY);

    // The touch only begins and is never lifted, which is enough because this mode posts on the
    // press.
    engine::Input::Get().BeginTouch(0, kCentre);
    Step();
    EXPECT_EQ(Names(), (std::vector<std::string>{"Button_ZoomInCamera", "Button_ZoomInCamera"}));
}

TEST_F(UGuiWiring, SetEventDownAndUpTellsPressAndReleaseApart) {
    UGuiUtil::SetEventDownAndUp(button, &owner, SoundManager::SE_KIND::NONE);
    EXPECT_EQ(button->node()->GetComponent<UIButtonEvent>()->m_mode, UIButtonEvent::MODE::DOWN_AND_UP);
    engine::Input::Get().Tap(kCentre);
    // A tap is spread over two frames, the press in the first and the release in the second, so
    // the queue is read after each of them.
    Step();
    EXPECT_EQ(Names(), std::vector<std::string>{"Button_ZoomInCamera@down"});
    Step();
    EXPECT_EQ(Names(), std::vector<std::string>{"Button_ZoomInCamera@up"});
}

TEST_F(UGuiWiring, SetEventDefaultPostsOnTheCompletedClickOnly) {
    UGuiUtil::SetEventDefault(button, &owner, SoundManager::SE_KIND::ENTER_S);
    engine::Input::Get().Tap(kCentre);
    Step();
    // Only the press has happened so far, and this wiring posts nothing until the release
    // completes the click.
    EXPECT_TRUE(Names().empty());
    Step();
    EXPECT_EQ(Names(), std::vector<std::string>{"Button_ZoomInCamera"});

    // A press that is dragged off the button and lifted elsewhere is no click.
    engine::Input::Get().Drag(kCentre, Vec2(375.0f, 100.0f), 4);
    Step(8);
    // The queue is read once after all the steps, so an event posted at any moment of the drag
    // would show up here.
    EXPECT_TRUE(Names().empty());
}
