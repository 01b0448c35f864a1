/*
 * Widgets are built in code on one overlay canvas, driven with simulated touches and keys, and
 * checked by their values, their rectangles and the events they raise. Input only queues what the
 * finger or keyboard does; Step runs the frames in which the event system finds the target and the
 * widget reacts, so each check has to follow enough steps. The fixture resets the screen to 750 x
 * 1334, where one canvas unit is one pixel, and the positions in the tests rest on that. It also
 * records widget events as text, which shows reports that a plain click counter would miss.
 */
#include <string>
#include <vector>

#include "engine/Camera.h"
#include "engine/Input.h"
#include "engine/Node.h"
#include "engine/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Scrollbar.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/WidgetTrace.h"
#include "tests/support/TestWorld.h"

using namespace engine;

namespace {

// An overlay canvas over the default 750 x 1334 screen: canvas units are pixels, the canvas
// origin is the screen's centre.
class UiWorld : public TestWorld {
protected:
    // The base world must exist before nodes are made, and the screen is reset before the scaler
    // reads its size, which gives a scale of 1.
    void SetUp() override {
        TestWorld::SetUp();
        Screen::Reset();
        canvasNode = Node::Create("Canvas");
        canvas = canvasNode->AddComponent<Canvas>();
        canvas->renderMode = Canvas::RenderMode::ScreenSpaceOverlay;
        canvasNode->AddComponent<CanvasScaler>();
        // Each event becomes one line such as "click Button_OK", with the value added when there
        // is one and "?" in place of a name when the event has no node.
        WidgetTrace::Get().onEvent.AddListener([this](const WidgetEvent& e) {
            trace.push_back(e.kind + " " + (e.node ? e.node->name() : "?") + (e.value.empty() ? "" : " " + e.value));
        });
    }
    // The screen size outlives a test, so one that changes it must not pass its size on to the
    // next.
    void TearDown() override {
        Screen::Reset();
        TestWorld::TearDown();
    }

    // A node with a rectangle of the size at the position (the pivot in the centre).
    Node* Box(const std::string& name, Node* parent, Vec2 pos, Vec2 size) {
        Node* n = Node::Create(name, parent);
        auto* rt = n->AddComponent<RectTransform>();
        rt->anchoredPosition = pos;
        rt->sizeDelta = size;
        return n;
    }
    // The Image gives the button an area that the hit test can find; the Button is added on the
    // same node, so a hit goes straight to it.
    Button* MakeButton(const std::string& name, Node* parent, Vec2 pos, Vec2 size = Vec2(200.0f, 80.0f)) {
        Node* n = Box(name, parent, pos, size);
        n->AddComponent<Image>();
        return n->AddComponent<Button>();
    }
    // Screen point of a canvas point (canvas origin at the screen's centre).
    static Vec2 At(Vec2 canvasPoint) { return canvasPoint + Vec2(375.0f, 667.0f); }
    // A tap needs two frames: the first presses, the second releases and clicks.
    void TapAt(Vec2 canvasPoint) {
        Input::Get().Tap(At(canvasPoint));
        Step(2);
    }

    Node* canvasNode = nullptr;
    Canvas* canvas = nullptr;
    std::vector<std::string> trace;
};

} // namespace

// --- rectangles -------------------------------------------------------------------------------

TEST_F(UiWorld, RectanglesFollowAnchorsPivotAndOffsets) {
    // The canvas gets its size from the screen in this pass, and the stretched rectangles below
    // are measured against that size.
    Canvas::ForceUpdateCanvases();
    Node* panel = Box("Panel", canvasNode, Vec2(0.0f), Vec2(0.0f));
    auto* prt = panel->GetComponent<RectTransform>();
    prt->anchorMin = Vec2(0.0f);
    prt->anchorMax = Vec2(1.0f);
    EXPECT_EQ(prt->size(), Vec2(750.0f, 1334.0f));

    struct Case {
        Vec2 anchorMin, anchorMax, pivot, pos, sizeDelta;
        Rect expectedInParent;  // lower-left corner relative to the parent's pivot, and size
    };
    // In the second case the parent's lower-left corner lies at (-375, -667), and the position
    // (10, 20) moves the child to (-365, -647). In the fourth the anchors span the full width of
    // 750, the size delta of -20 leaves 730, and centring puts the left edge at -365.
    const Case cases[] = {
        {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 50}, {-50, -25, 100, 50}},
        {{0, 0}, {0, 0}, {0, 0}, {10, 20}, {100, 50}, {-365, -647, 100, 50}},
        {{1, 1}, {1, 1}, {1, 1}, {0, 0}, {100, 50}, {275, 617, 100, 50}},
        {{0, 0}, {1, 0}, {0.5f, 0}, {0, 30}, {-20, 60}, {-365, -637, 730, 60}},
        {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}, {-375, -667, 750, 1334}},
    };
    for (const auto& c : cases) {
        Node* n = Box("Child", panel, c.pos, c.sizeDelta);
        auto* rt = n->GetComponent<RectTransform>();
        rt->anchorMin = c.anchorMin;
        rt->anchorMax = c.anchorMax;
        rt->pivot = c.pivot;
        const Rect r = rt->rect();
        // The rectangle is relative to the child's own pivot, so the pivot's place in the parent
        // is added to get the corner in the parent's space.
        const Vec2 at = rt->localPivotPosition() + r.position();
        EXPECT_FLOAT_EQ(at.x, c.expectedInParent.x);
        EXPECT_FLOAT_EQ(at.y, c.expectedInParent.y);
        EXPECT_FLOAT_EQ(r.width, c.expectedInParent.width);
        EXPECT_FLOAT_EQ(r.height, c.expectedInParent.height);
        Node::DestroyImmediate(n);
    }
}

TEST_F(UiWorld, OffsetsMoveOneCornerAndSizeKeepsTheAnchors) {
    Node* n = Box("Panel", canvasNode, Vec2(10.0f, 10.0f), Vec2(100.0f, 100.0f));
    auto* rt = n->GetComponent<RectTransform>();
    rt->anchorMin = Vec2(0.0f);
    rt->anchorMax = Vec2(1.0f);
    // With the anchors at the canvas corners, position 10 and size delta 100 put the edges 40
    // units outside the lower left and 60 outside the upper right. Setting both offsets to zero
    // brings each edge onto its anchor.
    rt->SetOffsetMin(Vec2(0.0f));
    rt->SetOffsetMax(Vec2(0.0f));
    EXPECT_EQ(rt->offsetMin(), Vec2(0.0f));
    EXPECT_EQ(rt->offsetMax(), Vec2(0.0f));
    EXPECT_EQ(rt->size(), Vec2(750.0f, 1334.0f));  // fills the canvas

    rt->anchorMin = rt->anchorMax = Vec2(0.5f);
    // While the anchors meet in one point the size delta is the size itself, so the width's delta
    // becomes 300. Stretching the anchors afterwards keeps that delta and adds the canvas's 750.
    rt->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, 300.0f);
    rt->anchorMin = Vec2(0.0f, 0.25f);
    rt->anchorMax = Vec2(1.0f, 0.75f);
    // The anchors span half of 1334, which is 667, so a height of 700 is reached with a delta of
    // 33.
    rt->SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical, 700.0f);
    EXPECT_EQ(rt->size(), Vec2(750.0f + 300.0f, 700.0f));
    EXPECT_FLOAT_EQ(rt->sizeDelta.y, 700.0f - 667.0f);
}

TEST_F(UiWorld, TheLayoutPassWritesPlacementsIntoNodes) {
    Node* n = Box("Panel", canvasNode, Vec2(30.0f, 40.0f), Vec2(10.0f, 10.0f));
    // The layout pass owns x and y and overwrites the zeros given here, but the depth of -5 must
    // survive it.
    n->SetLocalPosition(Vec3(0.0f, 0.0f, -5.0f));
    Canvas::ForceUpdateCanvases();
    EXPECT_EQ(n->localPosition(), Vec3(30.0f, 40.0f, -5.0f));
    EXPECT_EQ(RectOf(canvasNode)->size(), Vec2(750.0f, 1334.0f));
}

TEST_F(UiWorld, OverlayCanvasesFollowTheScreenAndTheScaler) {
    // The ratios to the reference size are 1536 / 750 = 2.048 and 2048 / 1334, about 1.535. The
    // smaller one is used, so the height fits exactly and the width has units to spare.
    Screen::SetSize(1536, 2048);
    Canvas::ForceUpdateCanvases();
    // Expand keeps the whole reference space: 1536 / 1.535 = 1000.5 units wide.
    EXPECT_NEAR(canvas->scaleFactor(), 2048.0f / 1334.0f, 1e-4f);
    EXPECT_NEAR(RectOf(canvasNode)->size().x, 1000.5f, 0.01f);
    EXPECT_NEAR(RectOf(canvasNode)->size().y, 1334.0f, 0.01f);
    Button* b = MakeButton("Button", canvasNode, Vec2(0.0f));
    const auto center = ScreenCenterOf(*RectOf(b->node()));
    ASSERT_TRUE(center);
    EXPECT_NEAR(center->x, 768.0f, 0.01f);
    EXPECT_NEAR(center->y, 1024.0f, 0.01f);

    // The factor depends only on the settings and the size passed in, so a scaler without a node
    // is enough. Matching the width gives 1500 / 750 = 2, and matching the height gives 1000 /
    // 1334.
    CanvasScaler s;
    s.screenMatchMode = CanvasScaler::ScreenMatchMode::MatchWidthOrHeight;
    s.matchWidthOrHeight = 0.0f;
    EXPECT_FLOAT_EQ(s.ScaleFactorFor(Vec2(1500.0f, 1000.0f)), 2.0f);
    s.matchWidthOrHeight = 1.0f;
    EXPECT_NEAR(s.ScaleFactorFor(Vec2(1500.0f, 1000.0f)), 1000.0f / 1334.0f, 1e-5f);
    // An empty screen gives 1 and not 0, since canvas sizes come from dividing by this factor.
    EXPECT_FLOAT_EQ(s.ScaleFactorFor(Vec2(0.0f, 0.0f)), 1.0f);
}

TEST_F(UiWorld, ACameraCanvasMapsThroughItsCamera) {
    Node* camNode = Node::Create("UICamera");
    auto* cam = camNode->AddComponent<Camera>();
    cam->orthographic = true;
    // The orthographic size is half the visible height, so 1334 world units cover 1334 pixels and
    // one unit is again one pixel.
    cam->orthographicSize = 667.0f;
    camNode->SetPosition(Vec3(1000.0f, 0.0f, -100.0f));
    canvasNode->SetLocalPosition(Vec3(1000.0f, 0.0f, 0.0f));
    canvas->renderMode = Canvas::RenderMode::ScreenSpaceCamera;
    canvas->worldCamera = cam;
    RectOf(canvasNode)->sizeDelta = Vec2(750.0f, 1334.0f);
    // The anchored position repeats the node's x of 1000, so that the rectangle and the node agree
    // on where the canvas stands in front of the camera.
    RectOf(canvasNode)->anchoredPosition = Vec2(1000.0f, 0.0f);
    Button* b = MakeButton("Button", canvasNode, Vec2(100.0f, -200.0f));
    // The screen point lies 100 right of and 200 below the centre (375, 667), which is where the
    // button was placed.
    const auto p = canvas->ScreenToCanvasPoint(Vec2(475.0f, 467.0f));
    ASSERT_TRUE(p);
    EXPECT_NEAR(p->x, 100.0f, 0.01f);
    EXPECT_NEAR(p->y, -200.0f, 0.01f);
    EXPECT_EQ(EventSystem::Get().HitTest(Vec2(475.0f, 467.0f)), b->node());
    // A disabled camera no longer draws the canvas: it falls back to covering the screen.
    cam->SetEnabled(false);
    EXPECT_EQ(canvas->renderCamera(), nullptr);
}

// --- hit test ---------------------------------------------------------------------------------

TEST_F(UiWorld, TheHitTestFindsTheFrontMostRaycastTarget) {
    // Siblings made later lie in front, so the boxes are stacked from back to front. The ghost is
    // in front of all of them and would win at the centre if its group did not let rays through.
    Node* back = Box("Back", canvasNode, Vec2(0.0f), Vec2(400.0f, 400.0f));
    back->AddComponent<Image>();
    Node* middle = Box("Middle", canvasNode, Vec2(0.0f), Vec2(200.0f, 200.0f));
    middle->AddComponent<Image>();
    Node* label = Box("Label", middle, Vec2(0.0f), Vec2(100.0f, 100.0f));
    label->AddComponent<Text>()->raycastTarget = false;
    Node* hidden = Box("Hidden", canvasNode, Vec2(0.0f), Vec2(50.0f, 50.0f));
    hidden->AddComponent<Image>();
    hidden->SetActive(false);
    Node* ghost = Box("Ghost", canvasNode, Vec2(0.0f), Vec2(60.0f, 60.0f));
    ghost->AddComponent<Image>();
    ghost->AddComponent<CanvasGroup>()->blocksRaycasts = false;

    EventSystem& es = EventSystem::Get();
    struct Case { Vec2 at; Node* expected; };
    // The big box reaches 200 units from the centre and the middle one 100, so 150 and 199 meet
    // only the big box, and 300 meets nothing.
    const Case cases[] = {
        {At(Vec2(0.0f)), middle},          // the label and the ghost let it through; hidden is off
        {At(Vec2(150.0f, 0.0f)), back},
        {At(Vec2(199.0f, 199.0f)), back},
        {At(Vec2(300.0f, 0.0f)), nullptr},
    };
    for (const auto& c : cases) EXPECT_EQ(es.HitTest(c.at), c.expected) << c.at.x << "," << c.at.y;
    // The list runs from front to back and leaves out whatever does not take rays, so its first
    // entry is what HitTest returns.
    const auto all = es.RaycastAll(At(Vec2(0.0f)));
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0].node.get(), middle);
    EXPECT_EQ(all[1].node.get(), back);
}

TEST_F(UiWorld, LaterCanvasesAndHigherSortingOrdersLieInFront) {
    Node* other = Node::Create("Other");
    auto* c2 = other->AddComponent<Canvas>();
    c2->renderMode = Canvas::RenderMode::ScreenSpaceOverlay;
    Button* front = MakeButton("Front", other, Vec2(0.0f));
    Button* back = MakeButton("Back", canvasNode, Vec2(0.0f));
    // Both canvases have the same sorting order here, so the one created later wins.
    EXPECT_EQ(EventSystem::Get().HitTest(At(Vec2(0.0f))), front->node());
    canvas->sortingOrder = 5;
    EXPECT_EQ(EventSystem::Get().HitTest(At(Vec2(0.0f))), back->node());
    // Draw order runs from back to front: the canvas raised to order 5 is drawn last.
    EXPECT_EQ(Canvas::RootCanvasesInDrawOrder(), (std::vector<Canvas*>{c2, canvas}));
}

TEST_F(UiWorld, MasksClipTheHitTest) {
    Node* view = Box("Viewport", canvasNode, Vec2(0.0f), Vec2(100.0f, 100.0f));
    view->AddComponent<RectMask>();
    Button* inside = MakeButton("Item", view, Vec2(0.0f, 60.0f), Vec2(100.0f, 100.0f));  // 10 to 110
    // The mask reaches up to y 50. The point at 100 is inside the item but outside the mask, so
    // nothing is hit; the point at 40 is inside both.
    EXPECT_EQ(EventSystem::Get().HitTest(At(Vec2(0.0f, 100.0f))), nullptr);
    EXPECT_EQ(EventSystem::Get().HitTest(At(Vec2(0.0f, 40.0f))), inside->node());
}

// --- pointer dispatch -------------------------------------------------------------------------

TEST_F(UiWorld, ATapOnAButtonClicksItOnce) {
    Button* ok = MakeButton("Button_OK", canvasNode, Vec2(0.0f));
    Node* text = Box("Text_OK", ok->node(), Vec2(0.0f), Vec2(50.0f, 20.0f));
    text->AddComponent<Text>()->text = "OK";  // a raycast target on the button: the press bubbles up
    int clicks = 0;
    ok->onClick.AddListener([&] { ++clicks; });
    Input::Get().Tap(At(Vec2(0.0f)));
    // This frame only presses; the click has to wait for the release in the next one.
    Step();
    EXPECT_TRUE(ok->isPressed());
    EXPECT_EQ(clicks, 0);
    Step();
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(ok->isPressed());
    // Extra frames without input show that the release is not handled twice.
    Step(3);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(trace, std::vector<std::string>{"click Button_OK"});
}

TEST_F(UiWorld, APressTakenAsTheFingerGoesDownIsReportedOnceWhetherTheClickFollowsOrNot) {
    Button* stays = MakeButton("Button_Stays", canvasNode, Vec2(0.0f));
    Button* closes = MakeButton("Button_Closes", canvasNode, Vec2(0.0f, 300.0f));
    // As a screen wires its buttons: the press is taken on the way down; one closes its window.
    for (Button* b : {stays, closes})
        b->node()
            ->AddComponent<EventTrigger>()
            ->Add(PointerEventType::PointerDown)
            .callback.AddListener([b](PointerEventData&) {
                // The press is reported here because hiding the node, as the second button does,
                // means that no ordinary click follows to report it.
                b->ReportPress();
                if (b->node()->name() == "Button_Closes") b->node()->SetActive(false);
            });
    TapAt(Vec2(0.0f));
    TapAt(Vec2(0.0f, 300.0f));
    stays->Press();  // a click of the code's own, after the reported press
    // The first button's tap both reports its press and clicks, yet leaves one line. The last line
    // comes from the direct Press, so an earlier report must not silence a later click.
    EXPECT_EQ(trace, (std::vector<std::string>{"click Button_Stays", "click Button_Closes", "click Button_Stays"}));
}

TEST_F(UiWorld, AClickNeedsTheReleaseOnTheSameWidgetAndAnInteractableButton) {
    Button* a = MakeButton("A", canvasNode, Vec2(0.0f, 0.0f));
    Button* b = MakeButton("B", canvasNode, Vec2(0.0f, 300.0f));
    int clicksA = 0, clicksB = 0;
    a->onClick.AddListener([&] { ++clicksA; });
    b->onClick.AddListener([&] { ++clicksB; });
    Input& in = Input::Get();
    // Down on A, up on B (the finger jumps: no drag handler takes it).
    in.BeginTouch(0, At(Vec2(0.0f)));
    // The press has to reach A in a frame of its own before the finger moves, or there would be no
    // widget to compare the release with.
    Step();
    in.MoveTouch(0, At(Vec2(0.0f, 300.0f)));
    in.EndTouch(0);
    Step(2);
    EXPECT_EQ(clicksA, 0);
    EXPECT_EQ(clicksB, 0);

    a->interactable = false;
    TapAt(Vec2(0.0f));
    EXPECT_EQ(clicksA, 0);
    // The button's own flag is restored, so the next refusal can come only from the canvas group.
    a->interactable = true;
    a->node()->AddComponent<CanvasGroup>()->interactable = false;
    TapAt(Vec2(0.0f));
    EXPECT_EQ(clicksA, 0);
    // B lies outside the group and still clicks, which shows that the taps do arrive.
    TapAt(Vec2(0.0f, 300.0f));
    EXPECT_EQ(clicksB, 1);
}

TEST_F(UiWorld, EventTriggerEntriesHearPressAndReleaseAndButtonStillClicks) {
    Button* zoom = MakeButton("Button_ZoomIn", canvasNode, Vec2(0.0f));
    auto* trigger = zoom->node()->AddComponent<EventTrigger>();
    std::vector<std::string> heard;
    trigger->Add(EventTriggerType::PointerDown).callback.AddListener([&](PointerEventData&) { heard.push_back("down"); });
    trigger->Add(EventTriggerType::PointerDown).callback.AddListener([&](PointerEventData&) { heard.push_back("down2"); });
    trigger->Add(EventTriggerType::PointerUp).callback.AddListener([&](PointerEventData&) { heard.push_back("up"); });
    zoom->onClick.AddListener([&] { heard.push_back("click"); });
    TapAt(Vec2(0.0f));
    // Entries of the same type each run, in the order they were added, and the release is heard
    // before the click.
    EXPECT_EQ(heard, (std::vector<std::string>{"down", "down2", "up", "click"}));
}

// The first listener destroys the button that owns the event being raised. The dispatch has to
// notice this and stop, without calling the second listener or touching the button again.
TEST_F(UiWorld, AListenerMayDestroyItsButtonAtOnce) {
    Button* ok = MakeButton("Button_OK", canvasNode, Vec2(0.0f));
    ok->onClick.AddListener([&] { Node::DestroyImmediate(ok->node()); });
    ok->onClick.AddListener([&] { ADD_FAILURE() << "the second listener ran on a destroyed button"; });
    TapAt(Vec2(0.0f));
    EXPECT_EQ(canvasNode->childCount(), 0);
}

TEST_F(UiWorld, DraggingInsideAScrollViewMovesTheContentAndCancelsTheClick) {
    Node* view = Box("ScrollView", canvasNode, Vec2(0.0f), Vec2(300.0f, 300.0f));
    view->AddComponent<Image>();
    view->AddComponent<RectMask>();
    auto* scroll = view->AddComponent<ScrollRect>();
    // Only the vertical direction scrolls. The content is 900 high in a view of 300, so it can
    // travel 600.
    scroll->horizontal = false;
    scroll->movementType = ScrollRect::MovementType::Clamped;
    Node* content = Box("Content", view, Vec2(0.0f), Vec2(300.0f, 900.0f));
    auto* crt = content->GetComponent<RectTransform>();
    // Anchored and pivoted at the top, the content is at rest at y 0, and its y is the distance
    // scrolled.
    crt->anchorMin = crt->anchorMax = Vec2(0.5f, 1.0f);
    crt->pivot = Vec2(0.5f, 1.0f);
    scroll->content = crt;
    Button* item = MakeButton("Item", content, Vec2(0.0f, -50.0f), Vec2(300.0f, 100.0f));
    // The item hangs from the content's top edge, so its centre is at y 100 on the canvas while
    // the content is at rest.
    RectOf(item->node())->anchorMin = RectOf(item->node())->anchorMax = Vec2(0.5f, 1.0f);
    int clicks = 0;
    item->onClick.AddListener([&] { ++clicks; });
    Step();
    EXPECT_FLOAT_EQ(scroll->verticalNormalizedPosition(), 1.0f);

    // The drag starts on the item, so its press must be given up once the scroll view takes over.
    // Moving up by 300 of the possible 600 takes the normalized position from 1 to 0.5.
    Input::Get().Drag(At(Vec2(0.0f, 100.0f)), At(Vec2(0.0f, 400.0f)), 6);
    Step(8);
    EXPECT_EQ(clicks, 0);
    EXPECT_FLOAT_EQ(crt->anchoredPosition.y, 300.0f);
    EXPECT_FLOAT_EQ(scroll->verticalNormalizedPosition(), 0.5f);
    // Clamped: the content never leaves the view uncovered.
    Input::Get().Drag(At(Vec2(0.0f, -100.0f)), At(Vec2(0.0f, 1000.0f)), 6);
    Step(8);
    // The second drag asks for 1100 more, and the position stops at the full travel of 600.
    EXPECT_FLOAT_EQ(crt->anchoredPosition.y, 600.0f);
    EXPECT_FLOAT_EQ(scroll->verticalNormalizedPosition(), 0.0f);
    // Scrolling back to the top also puts the item under y 100 again, where the last tap goes.
    scroll->SetVerticalNormalizedPosition(1.0f);
    EXPECT_FLOAT_EQ(crt->anchoredPosition.y, 0.0f);
    // A plain tap on an item still clicks it.
    TapAt(Vec2(0.0f, 100.0f));
    EXPECT_EQ(clicks, 1);
}

TEST_F(UiWorld, TogglesFlipOnClickAndGroupsKeepOneOn) {
    auto makeToggle = [&](const std::string& name, Vec2 pos) {
        Node* n = Box(name, canvasNode, pos, Vec2(80.0f, 80.0f));
        n->AddComponent<Image>();
        auto* t = n->AddComponent<Toggle>();
        Node* check = Box("Checkmark", n, Vec2(0.0f), Vec2(40.0f, 40.0f));
        auto* img = check->AddComponent<Image>();
        // The mark lies over the middle of its toggle and must let the tap through to it.
        img->raycastTarget = false;
        t->graphic = img;
        return t;
    };
    Toggle* a = makeToggle("ToggleA", Vec2(-100.0f, 0.0f));
    Toggle* b = makeToggle("ToggleB", Vec2(100.0f, 0.0f));
    std::vector<bool> heard;
    a->onValueChanged.AddListener([&](bool on) { heard.push_back(on); });
    // Toggles start switched on, so the first tap turns this one off and hides its mark.
    TapAt(Vec2(-100.0f, 0.0f));
    EXPECT_FALSE(a->isOn());
    EXPECT_FALSE(a->graphic->enabled());
    TapAt(Vec2(-100.0f, 0.0f));
    EXPECT_TRUE(a->isOn());
    EXPECT_EQ(heard, (std::vector<bool>{false, true}));

    auto* group = canvasNode->AddComponent<ToggleGroup>();
    a->group = group;
    b->group = group;
    // B is still on from its creation; switching it off leaves A as the group's only active toggle
    // before the taps.
    b->SetIsOn(false);
    TapAt(Vec2(-100.0f, 0.0f));
    EXPECT_TRUE(a->isOn());  // the only one on stays on
    TapAt(Vec2(100.0f, 0.0f));
    EXPECT_TRUE(b->isOn());
    EXPECT_FALSE(a->isOn());
}

TEST_F(UiWorld, SlidersFollowThePointerAndMoveTheirFillAndHandle) {
    Node* n = Box("Slider", canvasNode, Vec2(0.0f), Vec2(400.0f, 40.0f));
    n->AddComponent<Image>();
    auto* s = n->AddComponent<Slider>();
    // The area stretches over the whole slider, so the fill's anchors are fractions of the
    // slider's own width.
    Node* area = Box("Fill Area", n, Vec2(0.0f), Vec2(0.0f));
    RectOf(area)->anchorMin = Vec2(0.0f);
    RectOf(area)->anchorMax = Vec2(1.0f);
    Node* fill = Box("Fill", area, Vec2(0.0f), Vec2(0.0f));
    s->fillRect = RectOf(fill);
    s->SetRange(0.0f, 10.0f);
    s->wholeNumbers = true;
    std::vector<float> heard;
    s->onValueChanged.AddListener([&](float v) { heard.push_back(v); });
    Input::Get().Drag(At(Vec2(-100.0f, 0.0f)), At(Vec2(100.0f, 0.0f)), 4);
    Step(7);
    // The value is 300 / 400 of 10, which is 7.5, rounded to 8.
    EXPECT_FLOAT_EQ(s->value(), 8.0f);  // 300 of 400 units from the left
    // The press alone already sets a value: 100 of 400 units gives 2.5, rounded up to 3.
    EXPECT_FLOAT_EQ(heard.front(), 3.0f);
    // The fill follows the rounded value of 8 and not the pointer, so it ends at 0.8.
    EXPECT_FLOAT_EQ(RectOf(fill)->anchorMax.x, 0.8f);
    s->SetValue(42.0f);
    EXPECT_FLOAT_EQ(s->value(), 10.0f);
    s->SetRange(5.0f, 1.0f);  // an upside-down range collapses to its minimum
    EXPECT_FLOAT_EQ(s->value(), 5.0f);
    // A range without width would mean dividing by zero, so the fraction is given as 0.
    EXPECT_FLOAT_EQ(s->normalizedValue(), 0.0f);
}

TEST_F(UiWorld, ScrollbarsClampSnapAndPlaceTheirHandle) {
    Node* n = Box("Scrollbar", canvasNode, Vec2(0.0f), Vec2(20.0f, 400.0f));
    auto* bar = n->AddComponent<Scrollbar>();
    bar->direction = SliderDirection::BottomToTop;
    Node* area = Box("Sliding Area", n, Vec2(0.0f), Vec2(0.0f));
    RectOf(area)->anchorMin = Vec2(0.0f);
    RectOf(area)->anchorMax = Vec2(1.0f);
    Node* handle = Box("Handle", area, Vec2(0.0f), Vec2(0.0f));
    handle->AddComponent<Image>();
    bar->handleRect = RectOf(handle);
    bar->SetSize(0.25f);
    bar->SetValue(1.0f);
    // A handle of size 0.25 leaves 0.75 of the track free. Its lower edge is the value times that
    // free part, so the value 1 places it from 0.75 to 1.
    EXPECT_FLOAT_EQ(RectOf(handle)->anchorMin.y, 0.75f);
    EXPECT_FLOAT_EQ(RectOf(handle)->anchorMax.y, 1.0f);
    bar->SetValue(-3.0f);
    EXPECT_FLOAT_EQ(bar->value(), 0.0f);
    // Three steps allow the values 0, 0.5 and 1, and 0.3 is nearest to 0.5.
    bar->SetNumberOfSteps(3);
    bar->SetValue(0.3f);
    EXPECT_FLOAT_EQ(bar->value(), 0.5f);
    // Dragging the handle up by the free track's height moves it from the bottom to the top.
    bar->SetNumberOfSteps(0);
    bar->SetValue(0.0f);
    // At value 0 the handle covers the lowest 100 of 400 units, so the drag starts at its centre.
    // The free track is 300 units, exactly the distance dragged.
    Input::Get().Drag(At(Vec2(0.0f, -150.0f)), At(Vec2(0.0f, 150.0f)), 5);
    Step(7);
    EXPECT_NEAR(bar->value(), 1.0f, 1e-4f);
}

TEST_F(UiWorld, InputFieldsTakeTypedTextWhileFocusedAndEndOnReturn) {
    Node* n = Box("InputField_Name", canvasNode, Vec2(0.0f), Vec2(300.0f, 60.0f));
    n->AddComponent<Image>();
    auto* field = n->AddComponent<InputField>();
    Node* label = Box("Text", n, Vec2(0.0f), Vec2(300.0f, 60.0f));
    auto* text = label->AddComponent<Text>();
    // The label covers the whole field, so it has to let the tap through for the field to gain
    // focus.
    text->raycastTarget = false;
    field->textComponent = text;
    // The limit counts characters and not bytes: a katakana letter takes three bytes in UTF-8 but
    // counts as one.
    field->characterLimit = 4;
    std::vector<std::string> changes, ends;
    field->onValueChanged.AddListener([&](const std::string& s) { changes.push_back(s); });
    field->onEndEdit.AddListener([&](const std::string& s) { ends.push_back(s); });

    Input::Get().TypeText("ignored");  // not focused yet
    Step();
    TapAt(Vec2(0.0f));
    EXPECT_TRUE(field->isFocused());
    Input::Get().TypeText("ハムab\b");
    Step();
    EXPECT_EQ(field->text(), "ハムa");
    EXPECT_EQ(text->text, "ハムa");
    Input::Get().TypeText("xyz\n");
    Step();
    EXPECT_EQ(field->text(), "ハムax");  // cut at four characters
    EXPECT_FALSE(field->isFocused());
    // Each accepted character and the backspace raise one change. The y and z beyond the limit
    // raise none, and neither does the text typed before the field had focus.
    EXPECT_EQ(changes, (std::vector<std::string>{"ハ", "ハム", "ハムa", "ハムab", "ハムa", "ハムax"}));
    EXPECT_EQ(ends, std::vector<std::string>{"ハムax"});

    // Pressing elsewhere ends the edit too; Escape brings the old text back.
    TapAt(Vec2(0.0f));
    // No widget lies at this height, so a press on empty canvas is enough to take the focus away.
    // The end is reported again although the text did not change.
    TapAt(Vec2(0.0f, 500.0f));
    EXPECT_FALSE(field->isFocused());
    EXPECT_EQ(ends.size(), 2u);
    TapAt(Vec2(0.0f));
    // The text has to be altered first, or Escape would have nothing to bring back.
    Input::Get().TypeText("\b\b");
    Input::Get().KeyPress(KeyCode::Escape);
    Step(2);
    EXPECT_EQ(field->text(), "ハムax");
    EXPECT_FALSE(field->isFocused());
}

TEST_F(UiWorld, InputFieldContentTypesFilterCharacters) {
    // The filter needs only the content type and its arguments, so a field without a node will do.
    InputField f;
    struct Case { InputField::ContentType type; std::string text; char32_t c; bool ok; };
    // The answer can depend on the text so far: a minus is accepted in empty text but not after a
    // digit, and a second point or a second @ is refused.
    const Case cases[] = {
        {InputField::ContentType::IntegerNumber, "", U'-', true},
        {InputField::ContentType::IntegerNumber, "1", U'-', false},
        {InputField::ContentType::IntegerNumber, "1", U'a', false},
        {InputField::ContentType::DecimalNumber, "1.5", U'.', false},
        {InputField::ContentType::DecimalNumber, "15", U'.', true},
        {InputField::ContentType::Alphanumeric, "", U'ハ', false},
        {InputField::ContentType::Standard, "", U'ハ', true},
        {InputField::ContentType::EmailAddress, "a@b", U'@', false},
        {InputField::ContentType::Pin, "12", U'3', true},
    };
    for (const auto& c : cases) {
        f.contentType = c.type;
        // The insertion index is counted in decoded characters, and here it is always the end of
        // the text.
        const size_t at = DecodeUtf8(c.text).size();
        EXPECT_EQ(f.AllowsChar(c.text, at, c.c), c.ok) << c.text << " + " << static_cast<int>(c.c);
    }
    // The literal is split because the a would otherwise be read as another hex digit of the
    // escape. The invalid byte turns into the replacement character, and decoding goes on with the
    // next one.
    EXPECT_EQ(DecodeUtf8("\xff" "a"), (std::u32string{U'\uFFFD', U'a'}));
    EXPECT_EQ(EncodeUtf8(DecodeUtf8("ハムスター")), "ハムスター");
}

TEST_F(UiWorld, AVerticalLayoutStacksChildrenAndAFitterSizesTheContent) {
    Node* list = Box("Content", canvasNode, Vec2(0.0f), Vec2(300.0f, 10.0f));
    // With the pivot at the top, the list's top edge is y 0 for its children and stays so when the
    // fitter changes the height.
    RectOf(list)->pivot = Vec2(0.5f, 1.0f);
    auto* group = list->AddComponent<VerticalLayoutGroup>();
    group->padding = RectOffset{10.0f, 10.0f, 5.0f, 5.0f};
    group->spacing = 4.0f;
    group->childControlWidth = true;
    group->childForceExpandWidth = true;
    group->childForceExpandHeight = false;
    list->AddComponent<ContentSizeFitter>()->verticalFit = ContentSizeFitter::FitMode::PreferredSize;
    std::vector<Node*> rows;
    for (int i = 0; i < 3; ++i) rows.push_back(Box("Row" + std::to_string(i), list, Vec2(0.0f), Vec2(50.0f, 40.0f)));
    // If this child were counted, it would add 44 to the height, its own 40 and one more gap of 4.
    Node* skipped = Box("Skipped", list, Vec2(0.0f), Vec2(50.0f, 40.0f));
    skipped->AddComponent<LayoutElement>()->ignoreLayout = true;
    // The preferred height replaces the row's own 40. The other rows have no such element and
    // count with the height they were given.
    rows[1]->AddComponent<LayoutElement>()->preferredHeight = 60.0f;
    group->childControlHeight = true;
    Canvas::ForceUpdateCanvases();
    EXPECT_FLOAT_EQ(RectOf(list)->size().y, 5.0f + 40.0f + 4.0f + 60.0f + 4.0f + 40.0f + 5.0f);
    // Each top is the previous one plus the row's height and the gap: 5 + 40 + 4 = 49, then 49 +
    // 60 + 4 = 113. The width of 280 is the list's 300 less 10 of padding on either side.
    const float tops[] = {5.0f, 49.0f, 113.0f};
    for (int i = 0; i < 3; ++i) {
        const RectTransform* rt = RectOf(rows[static_cast<size_t>(i)]);
        EXPECT_FLOAT_EQ(rt->size().x, 280.0f);
        // The row's top edge, measured down from the list's top.
        EXPECT_FLOAT_EQ(-(rt->localPivotPosition().y + rt->rect().yMax()), tops[i]) << i;
    }
}

// --- copies -----------------------------------------------------------------------------------

TEST_F(UiWorld, CopiedWidgetsPointIntoTheCopyAndStartWithoutListeners) {
    Node* n = Box("Toggle", canvasNode, Vec2(0.0f), Vec2(80.0f, 80.0f));
    auto* bg = n->AddComponent<Image>();
    auto* toggle = n->AddComponent<Toggle>();
    toggle->targetGraphic = bg;
    Node* check = Box("Checkmark", n, Vec2(0.0f), Vec2(40.0f, 40.0f));
    toggle->graphic = check->AddComponent<Image>();
    int heard = 0;
    toggle->onValueChanged.AddListener([&](bool) { ++heard; });

    // References that lead into the copied tree must be turned to the matching parts of the copy;
    // left alone, the copy would switch the original's check mark.
    Node* copy = Node::Instantiate(n, canvasNode);
    auto* t2 = copy->GetComponent<Toggle>();
    ASSERT_NE(t2, nullptr);
    EXPECT_EQ(t2->targetGraphic.get(), copy->GetComponent<Image>());
    EXPECT_EQ(t2->graphic.get(), copy->Find("Checkmark")->GetComponent<Image>());
    EXPECT_EQ(t2->onValueChanged.listenerCount(), 0);
    // Switching the copy must neither reach the original's listener nor change the original's own
    // state.
    t2->SetIsOn(false);
    EXPECT_EQ(heard, 0);
    EXPECT_TRUE(toggle->isOn());
}
