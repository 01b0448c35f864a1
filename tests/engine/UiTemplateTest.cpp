/*
 * Node trees are built here from JSON templates, either by template name or from inline text, and
 * then checked through the widgets found on the nodes. Success cases walk the tree with Find and
 * compare component fields. The parsing and content failures catch DataFileError, compare its
 * message, and then require a world without root nodes, so a half-built tree left behind fails the
 * test. InstantiateText takes the file name as its second argument, and that name is what the
 * messages quote.
 */
#include <string>

#include "engine/Input.h"
#include "engine/Layers.h"
#include "engine/Node.h"
#include "engine/Screen.h"
#include "engine/UiTemplate.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiDump.h"
#include "engine/ui/WidgetTrace.h"
#include "tests/support/TestWorld.h"

using namespace engine;

using UiTemplates = TestWorld;

TEST_F(UiTemplates, ATemplateBuildsItsTreeWithWidgetsAndResolvedReferences) {
    Node* root = UiTemplate::Instantiate("Test_Buttons");
    ASSERT_NE(root, nullptr);
    EXPECT_TRUE(root->activeSelf());
    EXPECT_EQ(root->layer(), Layers::NameToLayer("UI"));
    auto* canvas = root->GetComponent<Canvas>();
    ASSERT_NE(canvas, nullptr);
    EXPECT_EQ(canvas->renderMode, Canvas::RenderMode::ScreenSpaceOverlay);
    EXPECT_EQ(canvas->sortingOrder, 10);

    Node* ok = root->Find("Button_OK");
    ASSERT_NE(ok, nullptr);
    EXPECT_EQ(ok->layer(), Layers::NameToLayer("UI"));
    EXPECT_EQ(RectOf(ok)->sizeDelta, Vec2(200.0f, 80.0f));
    EXPECT_EQ(ok->GetComponent<Image>()->spriteName(), "button_ok");
    // Compared by pointer: the reference must lead to this instance's own Image, not merely to an
    // equal one.
    EXPECT_EQ(ok->GetComponent<Button>()->targetGraphic.get(), ok->GetComponent<Image>());
    auto* label = ok->Find("Text_OK")->GetComponent<Text>();
    EXPECT_EQ(label->text, "OK");
    EXPECT_EQ(label->fontSize, 32);
    EXPECT_EQ(label->alignment, TextAnchor::MiddleCenter);
    EXPECT_FALSE(label->raycastTarget);
    // A channel is its byte over 255, so 0x20, which is 32, gives about 0.125. The comparison is
    // exact, so the loader has to arrive at the same floats.
    EXPECT_EQ(root->Find("Background")->GetComponent<Image>()->color, Vec4(0x20 / 255.0f, 0x30 / 255.0f, 0x40 / 255.0f, 1.0f));

    auto* field = root->Find("InputField_Name")->GetComponent<InputField>();
    // The label is looked up below the field's own node, so a reference to a "Text" elsewhere in
    // the tree would fail.
    EXPECT_EQ(field->textComponent.get(), root->Find("InputField_Name")->Find("Text")->GetComponent<Text>());
    EXPECT_EQ(field->characterLimit, 8);
    EXPECT_TRUE(field->placeholder->enabled());  // shown while the text is empty
}

TEST_F(UiTemplates, TappingATemplatesButtonClicksItOnceAndCoveredButtonsNever) {
    Screen::Reset();
    Node* root = UiTemplate::Instantiate("Test_Buttons");
    int ok = 0, covered = 0;
    root->Find("Button_OK")->GetComponent<Button>()->onClick.AddListener([&] { ++ok; });
    root->Find("Button_Covered")->GetComponent<Button>()->onClick.AddListener([&] { ++covered; });
    // The point lies 300 pixels below the centre of the 750 x 1334 screen. Asking the hit test
    // first shows that the cover takes this spot, so the missing click further down has a known
    // cause.
    EXPECT_EQ(EventSystem::Get().HitTest(Vec2(375.0f, 367.0f)), root->Find("Cover"));
    Input::Get().Tap(Vec2(375.0f, 667.0f));
    Input::Get().Tap(Vec2(375.0f, 367.0f));
    // Both taps are given before any frame runs. Six frames leave room for each press and release,
    // and for a wrong second click to show up.
    Step(6);
    EXPECT_EQ(ok, 1);
    EXPECT_EQ(covered, 0);
}

TEST_F(UiTemplates, AFileThatDoesNotParseNamesTheFileAndTheLine) {
    try {
        UiTemplate::Instantiate("Test_Broken");
        // FAIL returns from the test at once, so the checks after the try block run only when the
        // error was thrown.
        FAIL() << "no error";
    } catch (const DataFileError& e) {
        EXPECT_EQ(e.file(), "UI/Test_Broken.json");
        EXPECT_EQ(e.line(), 4);
        // Searching backwards from position 0 can match only at the start, which makes this a
        // prefix test. The parser's own wording after the line number stays free.
        EXPECT_EQ(std::string(e.what()).rfind("UI/Test_Broken.json:4: ", 0), 0u) << e.what();
    }
    EXPECT_TRUE(engine().roots().empty());
}

// Each case is text with one mistake and the start of the message it must give. The last case is
// broken JSON: its bad value stands on the fourth line, counting the blank one, and only file and
// line are compared because the rest is the parser's wording.
TEST_F(UiTemplates, BadContentNamesTheFileTheNodeAndTheFieldAndLeavesNothingBehind) {
    struct Case { const char* text; const char* message; };
    const Case cases[] = {
        {R"({"name": "A", "children": [{"name": "B", "components": [{"type": "Wobble"}]}]})",
         "T.json: node A/B: unknown component type 'Wobble'"},
        {R"({"name": "A", "components": [{"type": "Text", "fontSize": "big"}]})",
         "T.json: node A: Text: \"fontSize\" must be a whole number"},
        {R"({"name": "A", "components": [{"type": "Image", "colour": "#FFFFFF"}]})",
         "T.json: node A: Image: unknown field \"colour\""},
        {R"({"name": "A", "components": [{"type": "Image", "color": "#FFFFF"}]})",
         "T.json: node A: Image: \"color\" must be \"#RRGGBB\" or \"#RRGGBBAA\""},
        {R"({"name": "A", "components": [{"type": "Button", "targetGraphic": "Missing"}]})",
         "T.json: node A: \"targetGraphic\" leads nowhere: 'Missing'"},
        {R"({"name": "A", "children": [{"name": "B"}], "components": [{"type": "Button", "targetGraphic": "B"}]})",
         "T.json: node A: \"targetGraphic\": node 'B' has no Graphic"},
        {R"({"name": "A", "rect": {"pivot": [1]}})", "T.json: node A: rect: \"pivot\" must be a list of 2 numbers"},
        {R"({"name": "A", "layer": "Nowhere"})", "T.json: node A: no layer named 'Nowhere'"},
        {R"({"children": []})", "T.json: template: every node needs a \"name\" text"},
        {R"({"name": "A", "components": [{"type": "Text", "alignment": "Middle"}]})",
         "T.json: node A: Text: \"alignment\" is 'Middle', not one of UpperLeft, UpperCenter, UpperRight, MiddleLeft, "
         "MiddleCenter, MiddleRight, LowerLeft, LowerCenter, LowerRight"},
        {"{\n\"name\": \"A\",\n\n\"x\": tru\n}", "T.json:4: "},
    };
    for (const auto& c : cases) {
        try {
            UiTemplate::InstantiateText(c.text, "T.json");
            // ADD_FAILURE does not leave the test, so the remaining cases still run.
            ADD_FAILURE() << "no error for " << c.text;
        } catch (const DataFileError& e) {
            EXPECT_EQ(std::string(e.what()).rfind(c.message, 0), 0u) << e.what();
        }
        // Checked inside the loop, so a leftover root is blamed on the case that made it.
        EXPECT_TRUE(engine().roots().empty()) << c.text;
    }
    EXPECT_THROW(UiTemplate::Instantiate("No_Such_Template"), DataFileError);
}

namespace {

// A chain of nodes "L1" ... "L<levels>", each the only child of the one before.
std::string NestedTemplate(int levels) {
    std::string text;
    // The first loop opens every level and the second closes them. Two levels give {"name": "L1",
    // "children": [{"name": "L2", "children": []}]}.
    for (int i = 1; i <= levels; ++i) text += "{\"name\": \"L" + std::to_string(i) + "\", \"children\": [";
    for (int i = 1; i <= levels; ++i) text += "]}";
    return text;
}

} // namespace

// The limit is tried from both sides: a chain of exactly kMaxDepth nodes must build, and one node
// more must fail.
TEST_F(UiTemplates, NestingIsLimitedToItsDepthWithAnErrorNamingTheFileAndTheNode) {
    Node* root = UiTemplate::InstantiateText(NestedTemplate(UiTemplate::kMaxDepth), "T.json");
    ASSERT_NE(root, nullptr);
    Node* deepest = root;
    // The root is L1 itself, so the walk starts at L2. It stops at the first missing node instead
    // of calling Find on null.
    for (int i = 2; i <= UiTemplate::kMaxDepth && deepest; ++i) deepest = deepest->Find("L" + std::to_string(i));
    EXPECT_NE(deepest, nullptr);
    // The valid tree has to go now, because the failure cases below demand a world without roots.
    Node::DestroyImmediate(root);

    // The error names the deepest node still allowed, L1/L2 and so on down to the limit, and not
    // the first one beyond it.
    std::string path = "L1";
    for (int i = 2; i <= UiTemplate::kMaxDepth; ++i) path += "/L" + std::to_string(i);
    // One level too many and 20000 levels must give the same message, so the error comes from the
    // limit and not from how deep the text goes.
    for (const int levels : {UiTemplate::kMaxDepth + 1, 20000}) {
        try {
            UiTemplate::InstantiateText(NestedTemplate(levels), "UI/Deep.json");
            ADD_FAILURE() << "no error for " << levels << " levels";
        } catch (const DataFileError& e) {
            EXPECT_EQ(e.file(), "UI/Deep.json");
            // The 64 is spelled out in the text while the path follows kMaxDepth, so a new limit
            // needs a change here too.
            EXPECT_EQ(std::string(e.what()), "UI/Deep.json: node " + path + ": nodes nested deeper than 64 levels");
        }
        EXPECT_TRUE(engine().roots().empty()) << levels;
    }
}

TEST_F(UiTemplates, ANumberBeyondDoubleIsADataFileErrorWithItsLine) {
    try {
        // The largest double is about 1.8e308, so 1e400 is valid JSON syntax with a value that
        // cannot be held.
        UiTemplate::InstantiateText(R"({"name": "A", "position": [1e400, 0, 0]})", "T.json");
        FAIL() << "no error";
    } catch (const DataFileError& e) {
        EXPECT_EQ(std::string(e.what()), "T.json:1: number overflow parsing '1e400'");
    }
    EXPECT_TRUE(engine().roots().empty());
}

TEST_F(UiTemplates, ComponentsWakeOnlyOnceTheirReferencesAreSet) {
    // A toggle hides its check mark when it wakes off: the mark must be known by then.
    Node* root = UiTemplate::InstantiateText(R"({"name": "T", "components": [{"type": "Canvas"}],
        "children": [{"name": "Toggle", "rect": {}, "components": [
            {"type": "Image"}, {"type": "Toggle", "isOn": false, "graphic": "Check"}],
          "children": [{"name": "Check", "rect": {}, "components": [{"type": "Image"}]}]}]})",
                                             "T.json");
    // Nothing sets the toggle after the build, so the mark can be hidden only by the toggle's
    // waking, with its reference already in place.
    EXPECT_FALSE(root->Find("Toggle")->Find("Check")->GetComponent<Image>()->enabled());
}

TEST_F(UiTemplates, GameCodeCanTeachTemplatesItsOwnComponents) {
    struct Marker : Cloneable<Marker> { std::string note; };
    // The type must be registered before the template is read, or "Marker" would be an unknown
    // component type. The second argument of String is the value for a template that leaves the
    // field out.
    UiTemplate::RegisterComponent("Marker", [](Node& n, TemplateFields& f) {
        n.AddComponent<Marker>()->note = f.String("note", "");
    });
    Node* root = UiTemplate::InstantiateText(R"({"name": "M", "components": [{"type": "Marker", "note": "hi"}]})", "M.json");
    EXPECT_EQ(root->GetComponent<Marker>()->note, "hi");
    EXPECT_TRUE(UiTemplate::HasComponentType("Marker"));
}

TEST_F(UiTemplates, TheDumpShowsWidgetsAndScreenRectangles) {
    Screen::Reset();
    UiTemplate::Instantiate("Test_Buttons");
    const std::string dump = DumpAllCanvases();
    EXPECT_NE(dump.find("Test_Buttons [Canvas overlay order=10]"), std::string::npos) << dump;
    // The rectangle is given by its lower-left corner: the centre (375, 667) less half of 200 x 80
    // is (275, 627). The leading spaces are part of the check, two for each level below the
    // canvas.
    EXPECT_NE(dump.find("  Button_OK [Image sprite=button_ok color=#FFFFFFFF] [Button] screen=(275, 627, 200x80)"), std::string::npos)
        << dump;
    EXPECT_NE(dump.find("    Text_OK [Text \"OK\" size=32]"), std::string::npos) << dump;
}

TEST_F(UiTemplates, SpriteSheetsRegisterTheirSpritesOrFailWithTheFileName) {
    auto& reg = SpriteRegistry::Get();
    // Find reports an unknown name as null, while Get answers with a sprite bearing that name, and
    // with the same one on each call. Find is asked first, before Get has seen the name.
    EXPECT_EQ(reg.Find("unknown_sprite"), nullptr);
    EXPECT_EQ(reg.Get("unknown_sprite")->name, "unknown_sprite");
    EXPECT_EQ(reg.Get("unknown_sprite"), reg.Get("unknown_sprite"));
    EXPECT_EQ(reg.Get(""), nullptr);
    EXPECT_THROW(reg.LoadSheet("UI/Sprites/none.json"), DataFileError);
}
