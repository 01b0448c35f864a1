/*
 * Drives a UIWarnwinControl through its life in a test world and checks the lines it builds, the
 * style they take, the answer it reports and the layout it draws. A test starts with Ready(),
 * which waits for the control's idle state and stores the template line that the lookup helpers
 * start from. Texts are then set, a callback in m_kickcb opens the panel, and a few steps let it
 * appear. The layout tests repeat this with loaded message lists in two languages and compare
 * canvas rectangles, then screen pixels.
 */
#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include "data/TP.h"
#include "engine/Texture.h"
#include "engine/render/ScreenRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "framework/UIWarnwinControl.h"
#include "tests/framework/UIWindowTestWorld.h"

namespace {

class WarningWindow : public UIWindowTestWorld {
protected:
    // Must run before Lines() or TextAt(), because both dereference the line pointer that is set
    // here. The checks are EXPECT since ASSERT cannot be used in a function that returns a value,
    // so a missing node is reported but does not end the test.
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
        // The hidden template line is a sibling of its copies, so the activeSelf test keeps it
        // out, and the pendingDestroy test leaves out replaced lines that still hang under the
        // parent.
        for (int i = 0; i < parent->childCount(); ++i)
            if (engine::Node* c = parent->GetChild(i); c->activeSelf() && !c->pendingDestroy()) out.push_back(c->name());
        return out;
    }
    engine::Text* TextAt(const std::string& name) {
        return HierarchyUtility::FindGameObject(line->parent(), name)->GetComponent<engine::Text>();
    }
    engine::Node* line = nullptr;
};

// Alpha 0 is what marks the colour as not given. Red is 1, so a line that took this value by
// mistake would differ from one that kept its template's colour.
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

    // Three copies give way to one, so numbering has to restart at @1 instead of going on to @4.
    w->TSet_Text_WarningWindow({{"only", 0, kNoColour}});
    // The step comes before childCount() is read, as that count, unlike Lines(), also includes
    // nodes waiting to be destroyed.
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
    // Size and colour fall back separately: the second case keeps the template's size but turns
    // red, and the third replaces both, with alpha 0.5 counting as given. The wanted values are
    // copied from the template before the lines are set.
    const std::vector<Case> cases = {
        {0, kNoColour, tpl->fontSize, tpl->color},
        {0, engine::Vec4(1.0f, 0.0f, 0.0f, 1.0f), tpl->fontSize, engine::Vec4(1.0f, 0.0f, 0.0f, 1.0f)},
        {48, engine::Vec4(0.0f, 0.0f, 1.0f, 0.5f), 48, engine::Vec4(0.0f, 0.0f, 1.0f, 0.5f)},
    };
    std::vector<UIUtil::TEXTDATA> td;
    for (const Case& c : cases) td.emplace_back("line", c.size, c.colour);
    w->TSet_Text_WarningWindow(td);
    for (size_t i = 0; i < cases.size(); ++i) {
        // Copies are numbered from one, so case 0 is found as Text_WarningWindow@1.
        const engine::Text* t = TextAt("Text_WarningWindow@" + std::to_string(i + 1));
        EXPECT_EQ(t->fontSize, cases[i].wantSize) << i;
        EXPECT_EQ(t->color, cases[i].wantColour) << i;
    }
    // The line of size 48 must change its own copy and leave the shared template alone.
    EXPECT_EQ(tpl->fontSize, 36);
}

TEST_F(WarningWindow, TheCaptionsAreTheLocalizedYesAndNoAtEveryOpening) {
    auto* w = Ready();
    w->TSet_Text_WarningWindow({{"Delete?", 0, kNoColour}});
    std::string got;
    // Setting the callback is what starts the opening. It captures got by reference, so got has to
    // outlive the steps in which an answer can arrive.
    w->m_kickcb = [&](const std::string& n) { got = n; };
    Step(2);
    EXPECT_FALSE(w->m_panel->activeSelf());  // the captions take a frame of their own
    Step();
    EXPECT_TRUE(w->m_panel->activeSelf());
    EXPECT_EQ(TextOf(w->m_panel.get(), "Text_YES"), "g_yes");
    EXPECT_EQ(TextOf(w->m_panel.get(), "Text_NO"), "g_no");
    // The callback receives the name of the pressed button's node, and by the end of the next step
    // the panel is closed again.
    Press(w->m_panel.get(), "Button_YES");
    Step();
    EXPECT_EQ(got, "Button_YES");
    EXPECT_FALSE(w->m_panel->activeSelf());
    // "Exit" decides the sound here, so both answers play the enter sound.
    EXPECT_TRUE(SoundManager::IsSEPlaying(SoundManager::SE_KIND::ENTER_S));
    EXPECT_EQ(HierarchyUtility::FindGameObject(w->m_panel.get(), "Button_NO")->GetComponent<UIButtonEvent>()->m_se,
              SoundManager::SE_KIND::ENTER_S);
}

namespace {

// A line's rectangle in the canvas's space.
engine::Rect CanvasRect(engine::Node* n) {
    const engine::RectTransform* rt = engine::RectOf(n);
    const engine::Rect r = rt->rect();
    const engine::Mat4 m = rt->localToRoot();
    // Two opposite corners are enough as long as nothing up to the root is rotated. The last
    // component is 1 so that the matrix's translation applies.
    const engine::Vec4 lo = m * engine::Vec4(r.x, r.y, 0.0f, 1.0f);
    const engine::Vec4 hi = m * engine::Vec4(r.x + r.width, r.y + r.height, 0.0f, 1.0f);
    return engine::Rect{lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

// The comparisons are strict, so rectangles that merely touch do not overlap: with heights 0 to 10
// and 10 to 20, the test 10 < 10 fails.
bool Overlap(const engine::Rect& a, const engine::Rect& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

// The texts are held as a function because the parameters are built before SetUp() has loaded the
// lists and chosen the language. The test body calls it afterwards.
struct WarningLayoutCase {
    const char* name;
    Lang lang;
    std::vector<UIUtil::TEXTDATA> (*lines)();
};

// GoogleTest finds this by overload and prints the case's name instead of its raw bytes.
void PrintTo(const WarningLayoutCase& c, std::ostream* os) { *os << c.name; }

// The shop's purchase warning: a line with the product, a blank one, the small red notice.
std::vector<UIUtil::TEXTDATA> ShopLines() {
    return {{TP::Get(TID::as_warning_ham, {"Golden"}), 0, kNoColour},
            {" ", 0, kNoColour},
            {TP::Get(TID::as_warning_takeover), 22, engine::Vec4(1.0f, 30 / 255.0f, 30 / 255.0f, 1.0f)}};
}
// Packaged texts that hold a line break of their own.
std::vector<UIUtil::TEXTDATA> FoodLine() { return {{TP::Get(TID::as_warning_food), 0, kNoColour}}; }
std::vector<UIUtil::TEXTDATA> TwoRowLines() {
    return {{TP::Get(TID::st_language_change), 0, kNoColour}, {TP::Get(TID::qr_kohamwarn), 0, kNoColour}};
}

class WarningLayout : public WarningWindow, public ::testing::WithParamInterface<WarningLayoutCase> {
protected:
    // The language comes from the test parameter, and the lists must be ready before the body asks
    // for its texts.
    void SetUp() override {
        WarningWindow::SetUp();
        TP::CreateList();
        TP::Lang(GetParam().lang);
    }
    void TearDown() override {
        // Back to no lists, as the other window tests expect.
        TP::messageList = nullptr;
        // The TP state is static and outlives the fixture, so an English case would otherwise leak
        // its language and lists into the next test.
        TP::jsonList.clear();
        TP::lang = Lang::JP;
        WarningWindow::TearDown();
    }
};

} // namespace

TEST_P(WarningLayout, LinesAreStackedAtTheHeightOfTheirTextWithoutOverlapping) {
    auto* w = Ready();
    const std::vector<UIUtil::TEXTDATA> td = GetParam().lines();
    w->TSet_Text_WarningWindow(td);
    w->m_kickcb = [](const std::string&) {};
    Step(3);
    ASSERT_TRUE(w->m_panel->activeSelf());
    // Brings the layout up to date before rectangles are read from it.
    engine::Canvas::ForceUpdateCanvases();

    const auto& lines = w->m_Text_WarningWindow->objs;
    ASSERT_EQ(lines.size(), td.size());
    std::vector<engine::Rect> rects;
    for (const auto& l : lines) rects.push_back(CanvasRect(l.get()));
    const engine::Rect title = CanvasRect(HierarchyUtility::FindGameObject(w->m_panel.get(), "Text_Title"));
    const engine::Rect box = CanvasRect(HierarchyUtility::FindGameObject(w->m_panel.get(), "Box"));
    for (size_t i = 0; i < rects.size(); ++i) {
        const engine::Text* t = lines[i]->GetComponent<engine::Text>();
        // A text with a line break needs at least two rows of its font.
        const int breaks = static_cast<int>(std::count(t->text.begin(), t->text.end(), '\n'));
        // With font size 36 and one break the height must be at least 2 * 36 * 1.2 = 86.4. Rows
        // made by automatic wrapping are not counted here; the pixel check further down covers
        // them.
        EXPECT_GE(rects[i].height, (breaks + 1) * t->fontSize * 1.2f) << i << ": " << t->text;
        EXPECT_FALSE(Overlap(rects[i], title)) << i;
        EXPECT_GE(rects[i].y, box.y) << i << " leaves the box";
        EXPECT_LE(rects[i].y + rects[i].height, box.y + box.height) << i << " leaves the box";
        for (size_t j = i + 1; j < rects.size(); ++j) {
            EXPECT_FALSE(Overlap(rects[i], rects[j])) << i << " and " << j;
            // Canvas y grows upwards, so an earlier line has the larger y.
            EXPECT_GT(rects[i].y, rects[j].y) << "line " << i << " is not above line " << j;
        }
    }

    // The picture: every drawn pixel of text between the title bar and the buttons lies inside
    // its own line's rectangle, so rows that a rectangle cannot hold (a wrapped or broken line)
    // show up outside it. The canvas is the screen, one unit a pixel, origin at its centre.
    const auto shot = engine::ScreenRenderer::Get().ReadScreen();
    ASSERT_NE(shot, nullptr);
    const engine::Vec2 centre(shot->width() / 2.0f, shot->height() / 2.0f);
    // Takes the box's background colour 40 pixels in from its left edge at half height. That spot
    // has to be free of text, or the whole comparison below uses a wrong reference.
    const engine::Color32 body = shot->GetPixel32(static_cast<int>(centre.x + box.x + 40), static_cast<int>(centre.y + box.y + box.height / 2));
    const engine::Rect buttons = CanvasRect(HierarchyUtility::FindGameObject(w->m_panel.get(), "Button_YES"));
    int outside = 0, inside = 0;
    // Scans from just above the YES button to just below the title, with margins that keep the
    // edges of the button, title and box out of the count.
    for (int y = static_cast<int>(centre.y + buttons.y + buttons.height) + 4; y < static_cast<int>(centre.y + title.y) - 4; ++y)
        for (int x = static_cast<int>(centre.x + box.x) + 40; x < static_cast<int>(centre.x + box.x + box.width) - 40; ++x) {
            const engine::Color32 c = shot->GetPixel32(x, y);
            // The largest channel difference decides: differences of 10, 90 and 20 give 90, which
            // counts as text, while anything under 80 is taken as background.
            const int d = std::max({std::abs(c.r - body.r), std::abs(c.g - body.g), std::abs(c.b - body.b)});
            if (d < 80) continue;
            // Turns a pixel into canvas units: on a screen 1000 wide, x = 600 becomes 100.
            const engine::Vec2 p(x - centre.x, y - centre.y);
            const bool inLine = std::any_of(rects.begin(), rects.end(), [&](const engine::Rect& r) {
                // Two units of slack let glyph edges spill slightly over the rectangle.
                return p.x >= r.x - 2 && p.x <= r.x + r.width + 2 && p.y >= r.y - 2 && p.y <= r.y + r.height + 2;
            });
            (inLine ? inside : outside) += 1;
        }
    // Without this check a blank picture would pass, since it has no pixels outside either.
    EXPECT_GT(inside, 0) << "no text drawn";
    EXPECT_EQ(outside, 0) << "text drawn outside its line";
}

// The name becomes part of the test's name, so it must be unique and made of letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(Texts, WarningLayout,
                         ::testing::Values(WarningLayoutCase{"ShopJapanese", Lang::JP, ShopLines},
                                           WarningLayoutCase{"ShopEnglish", Lang::ENG, ShopLines},
                                           WarningLayoutCase{"FoodJapanese", Lang::JP, FoodLine},
                                           WarningLayoutCase{"FoodEnglish", Lang::ENG, FoodLine},
                                           WarningLayoutCase{"TwoRowTextsJapanese", Lang::JP, TwoRowLines},
                                           WarningLayoutCase{"TwoRowTextsEnglish", Lang::ENG, TwoRowLines}),
                         [](const auto& info) { return std::string(info.param.name); });
