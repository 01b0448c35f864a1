/*
 * Checks the layout numbers that UIUtil and AdBannerUtil derive from the screen (dpi, banner
 * height, pixel to canvas conversion, banner spacers, safe area growth), then the helpers that
 * find a node by name and set its text, sprite or colour. The inputs are global: a test sets
 * engine::Screen and the G fields, and MakeCanvas builds a tree below G::static_obj whose bar and
 * panel are then measured. A screen size that matters has to be set before MakeCanvas, which lays
 * the canvas out for it. The expected lengths are worked out against a canvas reference of 750 x
 * 1334.
 */
#include <stdexcept>
#include <string>
#include <vector>

#include "data/Sex.h"
#include "engine/Node.h"
#include "engine/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "framework/UISpriteManager.h"
#include "framework/UIUtil.h"
#include "model/G.h"
#include "services/AdBannerUtil.h"
#include "tests/support/TestWorld.h"
#include "util/HierarchyUtility.h"

using engine::Node;
using engine::Vec2;
using engine::Vec4;

namespace {

// The shared UI canvas at Static/UI/ui_space/Canvas, made for the device screen set before it,
// with a header panel holding the bar "Image_HomeTop".
class Geometry : public TestWorld {
protected:
    void MakeCanvas() {
        Node* root = Node::Create("Static");
        G::static_obj = root;
        Node* canvasNode = Node::Create("Canvas", Node::Create("ui_space", Node::Create("UI", root)));
        canvasNode->AddComponent<engine::Canvas>()->renderMode = engine::Canvas::RenderMode::ScreenSpaceOverlay;
        canvasNode->AddComponent<engine::CanvasScaler>();
        // Lays the canvas out at once for the current screen, since these tests run no frame that
        // would do it before they measure.
        engine::Canvas::ForceUpdateCanvases();
        panel = Node::Create("Panel", canvasNode);
        panel->AddComponent<engine::RectTransform>();
        bar = Node::Create("Image_HomeTop", panel);
        barRect = bar->AddComponent<engine::RectTransform>();
        // A start value other than 0 tells a shift from a plain assignment: the banner tests
        // expect -150 or 60, both counted from -50.
        barRect->anchoredPosition = Vec2(0.0f, -50.0f);
        bar->AddComponent<engine::Image>();
    }

    // Searches from the panel, because a spacer is made as a sibling of the bar and not as its
    // child.
    Node* Spacer(const std::string& name) const { return HierarchyUtility::FindGameObject(panel, name); }
    // Counts direct children, so that a second spacer of the same name shows up; the lookup by
    // name returns a single node and would hide it.
    int SpacerCount(const std::string& name) const {
        int n = 0;
        for (int i = 0; i < panel->childCount(); ++i) n += panel->GetChild(i)->name() == name ? 1 : 0;
        return n;
    }

    Node* panel = nullptr;
    Node* bar = nullptr;
    engine::RectTransform* barRect = nullptr;
};

// Compares with a tolerance, because channels such as 161 / 255 may be rounded differently on the
// two sides.
void ExpectColor(const Vec4& got, const Vec4& want, const char* what) {
    for (int i = 0; i < 4; ++i) EXPECT_NEAR(got[i], want[i], 1e-6f) << what << " component " << i;
}

}  // namespace

// A dpi other than 0 wins over the model, so an iPad that reports 132 keeps 132. At 0 the model
// name decides: both spellings of the iPad mini give 326, the iPad Pro 264 and other names 160.
// The match is case-sensitive, which is why "ipad mini" gets 160 and is no iPad for IsiPad either.
TEST_F(Geometry, GetDPIFallsBackByDeviceWhenThePlatformReportsZero) {
    struct Case {
        float dpi;
        const char* model;
        float want;
    };
    for (const Case& c :
         {Case{0, "Generic Phone", 160}, Case{0, "iPad mini 4", 326}, Case{0, "iPad Mini", 326},
          Case{0, "iPad Pro", 264}, Case{0, "ipad mini", 160}, Case{401, "iPhone", 401}, Case{132, "iPad", 132}}) {
        engine::Screen::SetDpi(c.dpi);
        engine::Screen::SetDeviceModel(c.model);
        EXPECT_EQ(UIUtil::GetDPI(), c.want) << c.model << " " << c.dpi;
        EXPECT_EQ(UIUtil::IsiPad(), std::string(c.model).find("iPad") != std::string::npos) << c.model;
    }
}

// The height in pixels is divided by dpi / 160, and the result picks a banner of 90 above 720, 50
// above 400 and 32 from 400 down. That banner is scaled back to pixels: 700 pixels at 320 dpi are
// 350 units, so 32 units, so 64 pixels. A positive margin is added before the scaling, a negative
// one is ignored.
TEST_F(Geometry, TheBannerHeightFollowsTheScreenInDensityIndependentPixels) {
    struct Case {
        int height;
        float dpi;
        const char* model;
        float margin;
        float want;
    };
    // The density of an iPad whose dpi falls back to 264, which is 1.65. With it a height of 400
    // is only about 242 units, yet the last case expects the 90 banner: an iPad gets it at a low
    // height too.
    const float pad = 264.0f / 160.0f;
    for (const Case& c :
         {Case{1334, 0, "Phone", 0, 90}, Case{1334, 0, "Phone", 10, 100}, Case{1334, 0, "Phone", -5, 90},
          Case{721, 0, "Phone", 0, 90}, Case{720, 0, "Phone", 0, 50}, Case{401, 0, "Phone", 0, 50},
          Case{400, 0, "Phone", 0, 32}, Case{1280, 320, "Phone", 0, 100}, Case{700, 320, "Phone", 0, 64},
          Case{2732, 0, "iPad Pro", 0, 90 * pad}, Case{400, 0, "iPad", 2, 92 * pad}}) {
        engine::Screen::SetSize(750, c.height);
        engine::Screen::SetDpi(c.dpi);
        engine::Screen::SetDeviceModel(c.model);
        EXPECT_FLOAT_EQ(AdBannerUtil::GetSmartBannerHeight(c.margin), c.want) << c.height << " " << c.model;
    }
}

TEST_F(Geometry, LengthsConvertByHeightWhenTheCanvasFitsTheHeightElseByWidth) {
    // The two directions differ when there is no canvas: canvas to pixels answers 0, pixels to
    // canvas throws.
    EXPECT_EQ(UIUtil::GetPxFromCanvasLen(10.0f), 0.0f);  // no persistent root
    try {
        UIUtil::GetCanvasLenFromPx(10.0f);
        ADD_FAILURE() << "no failure without the canvas";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "Unexpected! {3D1B4642-50D1-40D2-B3B1-8253DA699D2A}");
    }

    // A tall phone: the canvas grows taller than the reference, so lengths go by the width.
    engine::Screen::SetSize(1125, 2436);
    MakeCanvas();
    // The width scale is 1125 / 750 = 1.5, which makes the canvas 2436 / 1.5 = 1624 units high,
    // more than 1334. So 150 pixels are 100 units, and 100 units are 150 pixels.
    EXPECT_FLOAT_EQ(UIUtil::GetCanvasLenFromPx(150.0f), 750.0f / 1125.0f * 150.0f);
    EXPECT_FLOAT_EQ(UIUtil::GetPxFromCanvasLen(100.0f), 1125.0f / 750.0f * 100.0f);
    EXPECT_EQ(UIUtil::GetPxFromCanvasLen(0.0f), 0.0f);
    // On an iPad always by the height.
    engine::Screen::SetDeviceModel("iPad Air");
    // The screen is unchanged, so only the model switches the rule: by height the same 150 pixels
    // come to about 82 units instead of 100.
    EXPECT_FLOAT_EQ(UIUtil::GetCanvasLenFromPx(150.0f), 1334.0f / 2436.0f * 150.0f);
}

TEST_F(Geometry, TheTopSpacerHangsBelowTheBarOnceAndGivesTheBannerRoom) {
    MakeCanvas();  // 750 x 1334 at 160 dpi: a 90 pixel banner, 90 canvas units
    // The room is the 90 unit banner plus 20. The bar moves down by 10 less than that, from -50 to
    // -150.
    const float h = UIUtil::SetupBannerSpace(bar);
    EXPECT_FLOAT_EQ(h, 110.0f);
    EXPECT_FLOAT_EQ(barRect->anchoredPosition.y, -50.0f + 10.0f - 110.0f);
    Node* spacer = Spacer("Image_HomeTop_adspace");
    ASSERT_NE(spacer, nullptr);
    EXPECT_EQ(spacer->parent(), panel);
    const engine::RectTransform* rt = engine::RectOf(spacer);
    // Anchors on both upper corners and a pivot on the top edge make the spacer span the panel and
    // grow downwards with sizeDelta.y.
    EXPECT_EQ(rt->anchorMin, Vec2(0.0f, 1.0f));
    EXPECT_EQ(rt->anchorMax, Vec2(1.0f, 1.0f));
    EXPECT_EQ(rt->pivot, Vec2(0.5f, 1.0f));
    EXPECT_FLOAT_EQ(rt->sizeDelta.y, 110.0f);
    EXPECT_FLOAT_EQ(rt->sizeDelta.x, 100.0f);  // the new node's own width offset
    EXPECT_FLOAT_EQ(rt->anchoredPosition.y, 0.0f);
    ExpectColor(spacer->GetComponent<engine::Image>()->color, Vec4(161 / 255.0f, 199 / 255.0f, 174 / 255.0f, 1.0f),
                "spacer");

    // Again: the same room, and neither the bar nor the spacers change.
    EXPECT_FLOAT_EQ(UIUtil::SetupBannerSpaceTop(bar), 110.0f);
    EXPECT_FLOAT_EQ(barRect->anchoredPosition.y, -150.0f);
    EXPECT_EQ(SpacerCount("Image_HomeTop_adspace"), 1);
}

TEST_F(Geometry, TheSafeInsetLengthensTheSpacerAndAnIPadAddsTwentyMore) {
    engine::Screen::SetSize(2048, 2732);
    engine::Screen::SetDeviceModel("iPad Pro");
    G::isSafeArea = true;
    G::safeAreaPos = Vec2(0.0f, 40.0f);
    MakeCanvas();
    // One pixel is about 0.488 canvas units here. The 90 unit banner is 148.5 pixels at the iPad's
    // density, about 72.5 canvas units, and 20 plus the iPad's further 20 bring the room to about
    // 112.5.
    const float toCanvas = 1334.0f / 2732.0f;
    const float room = toCanvas * (264.0f / 160.0f * 90.0f) + 40.0f;
    EXPECT_NEAR(UIUtil::SetupBannerSpaceTop(bar), room, 1e-3f);
    const engine::RectTransform* rt = engine::RectOf(Spacer("Image_HomeTop_adspace"));
    // The inset of 40 pixels is about 19.5 canvas units. The spacer is longer by that much and is
    // raised by the same amount, so its lower edge stays at the room's depth while its upper part
    // covers the inset. The returned room leaves the inset out.
    EXPECT_NEAR(rt->sizeDelta.y, room + 40.0f * toCanvas, 1e-3f);
    EXPECT_NEAR(rt->anchoredPosition.y, 40.0f * toCanvas, 1e-3f);
}

TEST_F(Geometry, BottomAndShopSpacersAndSwitchedOffBanners) {
    MakeCanvas();
    G::isSafeArea = true;
    G::safeAreaPos = Vec2(0.0f, 30.0f);

    // With both switches off nothing is built: the bar stays the panel's only child and keeps its
    // position.
    EXPECT_EQ(UIUtil::SetupBannerSpace(bar, false, false), 0.0f);
    EXPECT_EQ(panel->childCount(), 1);
    EXPECT_FLOAT_EQ(barRect->anchoredPosition.y, -50.0f);

    // With the bottom switch on: a spacer standing on the bottom edge, the bar moved up.
    EXPECT_FLOAT_EQ(UIUtil::SetupBannerSpace(bar, true, true), 110.0f);
    // At the bottom the whole room is added, -50 + 110 = 60, without the 10 that the top variant
    // holds back.
    EXPECT_FLOAT_EQ(barRect->anchoredPosition.y, 60.0f);
    const engine::RectTransform* bottom = engine::RectOf(Spacer("Image_HomeTop_adspace"));
    EXPECT_EQ(bottom->anchorMin, Vec2(0.0f, 0.0f));
    EXPECT_EQ(bottom->anchorMax, Vec2(1.0f, 0.0f));
    EXPECT_EQ(bottom->pivot, Vec2(0.5f, 0.0f));
    // One pixel is one canvas unit on this screen, so the inset of 30 gives 110 + 30 = 140. The
    // spacer is lowered by 30, the mirror image of the raised one at the top.
    EXPECT_FLOAT_EQ(bottom->sizeDelta.y, 140.0f);
    EXPECT_FLOAT_EQ(bottom->anchoredPosition.y, -30.0f);

    Node* footer = Node::Create("Image_Footer", panel);
    auto* footerRect = footer->AddComponent<engine::RectTransform>();
    // With false the room is still returned, but the footer keeps its position.
    EXPECT_FLOAT_EQ(UIUtil::SetupBannerSpaceBot(footer, false), 110.0f);
    EXPECT_FLOAT_EQ(footerRect->anchoredPosition.y, 0.0f);

    Node* shopBar = Node::Create("Image_ShopTop", panel);
    auto* shopRect = shopBar->AddComponent<engine::RectTransform>();
    // The shop variant returns the room and builds the spacer but leaves the bar where it is. Its
    // spacer has the inset in its length, yet is not raised by it.
    EXPECT_FLOAT_EQ(UIUtil::SetupBannerSpaceTop_shop(shopBar), 110.0f);
    EXPECT_FLOAT_EQ(shopRect->anchoredPosition.y, 0.0f);
    const engine::RectTransform* shop = engine::RectOf(Spacer("Image_ShopTop_adspace"));
    EXPECT_EQ(shop->anchorMin, Vec2(0.0f, 1.0f));
    EXPECT_FLOAT_EQ(shop->sizeDelta.y, 140.0f);
    EXPECT_FLOAT_EQ(shop->anchoredPosition.y, 0.0f);
}

TEST_F(Geometry, SafeAreaGrowthTakesHalfTheMarginOnXRElseAThirdPerSide) {
    MakeCanvas();
    struct Case {
        bool xr;
        bool top;
        float grow;
    };
    G::safeAreaPos = Vec2(0.0f, 60.0f);
    // The top margin is safeAreaPos.y, 60. The bottom one is what remains of the height: 1334 - 60
    // - 1184 = 90.
    G::safeAreaScale = Vec2(750.0f, 1334.0f - 60.0f - 90.0f);  // 90 pixels unsafe at the other edge
    // The share counts for both sides: on XR 2 * 1/2 of the margin, so 60 or 90, otherwise 2 *
    // 1/3, so 40 or 60.
    for (const Case& c :
         {Case{true, true, 60.0f}, Case{false, true, 40.0f}, Case{true, false, 90.0f}, Case{false, false, 60.0f}}) {
        G::isXR = c.xr;
        // Read anew in each round, because the growth adds up on the same bar from case to case.
        const float before = barRect->sizeDelta.y;
        UIUtil::SetSafeAreaUI(bar, c.top);
        EXPECT_FLOAT_EQ(barRect->sizeDelta.y - before, c.grow) << c.xr << c.top;
        EXPECT_FLOAT_EQ(barRect->sizeDelta.x, 100.0f);
    }
}

TEST_F(Geometry, IsUGUIHitTellsWhetherAPointLiesOnAnyGraphic) {
    MakeCanvas();
    // The panel and the bar were added after MakeCanvas updated the canvases, so they are brought
    // up to date before the hit test.
    engine::Canvas::ForceUpdateCanvases();
    // The middle of the screen is (375, 667) and the bar hangs 50 below it. The z of 5 does not
    // keep the point from hitting.
    EXPECT_TRUE(UIUtil::IsUGUIHit(engine::Vec3(375.0f, 617.0f, 5.0f)));  // the bar's image below the middle
    EXPECT_FALSE(UIUtil::IsUGUIHit(engine::Vec3(10.0f, 10.0f, 0.0f)));
}

TEST_F(Geometry, SettersWriteTheFirstTextOnOrBelowTheNamedNode) {
    Node* root = Node::Create("Panel");
    Node* label = Node::Create("Label_Name", root);
    auto* inner = Node::Create("Text", label)->AddComponent<engine::Text>();
    auto* later = Node::Create("Text2", label)->AddComponent<engine::Text>();
    label->SetActive(false);  // panels are filled while hidden too
    UIUtil::FindAndSetText(root, "Label_Name", "Hamu");
    EXPECT_EQ(inner->text, "Hamu");
    EXPECT_EQ(later->text, "");
    UIUtil::FindAndSetTextCol(root, "Label_Name", "Taro", Vec4(1.0f, 0.0f, 0.0f, 1.0f));
    EXPECT_EQ(inner->text, "Taro");
    EXPECT_EQ(inner->color, Vec4(1.0f, 0.0f, 0.0f, 1.0f));
    // Neither a name in other case nor a null root may change anything or fail; the text stays
    // "Taro".
    UIUtil::FindAndSetText(root, "label_name", "x");
    UIUtil::FindAndSetText(nullptr, "Label_Name", "x");
    EXPECT_EQ(inner->text, "Taro");

    struct Case {
        Sex sex;
        const char* text;
        Vec4 color;
    };
    // A value outside the enum, such as 7, is drawn like none: a yellow question mark.
    for (const Case& c : {Case{Sex::MALE, "♂", Vec4(0.0f, 154 / 255.0f, 1.0f, 1.0f)},
                          Case{Sex::FEMALE, "♀", Vec4(1.0f, 114 / 255.0f, 184 / 255.0f, 1.0f)},
                          Case{Sex::none, "?", Vec4(1.0f, 235 / 255.0f, 4 / 255.0f, 1.0f)},
                          Case{static_cast<Sex>(7), "?", Vec4(1.0f, 235 / 255.0f, 4 / 255.0f, 1.0f)}}) {
        UIUtil::FindAndSetSexMark(root, "Label_Name", c.sex);
        EXPECT_EQ(inner->text, c.text);
        ExpectColor(inner->color, c.color, c.text);
    }
}

TEST_F(Geometry, SpriteAndColourSettersNeedTheNodeTheSpriteAndTheNodesOwnImage) {
    Node* sprites = Node::Create("Sprites");
    // The node stays inactive until both lists are filled, so the manager does not become active
    // with empty ones.
    sprites->SetActive(false);
    auto* manager = sprites->AddComponent<UISpriteManager>();
    manager->m_sprite_texure_resources = {"UI/Textures/home"};
    manager->m_sprite_list = {engine::SpriteRegistry::Get().Get("home_bg")};
    sprites->SetActive(true);

    Node* root = Node::Create("Panel");
    auto* image = Node::Create("Image_Bg", root)->AddComponent<engine::Image>();
    Node* textOnly = Node::Create("Text_Title", root);
    textOnly->AddComponent<engine::Text>();
    // An image on a child must not stand in for the missing one on "Text_Title". This differs from
    // the text setters, which do search below the named node.
    Node::Create("Image_Child", textOnly)->AddComponent<engine::Image>();

    // An unknown sprite name answers false and leaves the image as it was, here without a sprite.
    EXPECT_FALSE(UIUtil::FindAndSetSprite(root, "Image_Bg", "home_unknown"));
    EXPECT_EQ(image->sprite, nullptr);
    EXPECT_FALSE(UIUtil::FindAndSetSprite(root, "Text_Title", "home_bg"));
    EXPECT_FALSE(UIUtil::FindAndSetSprite(root, "Image_None", "home_bg"));
    EXPECT_TRUE(UIUtil::FindAndSetSprite(root, "Image_Bg", "home_bg"));
    EXPECT_EQ(image->sprite, UIUtil::GetSprite("home_bg"));
    EXPECT_EQ(UIUtil::GetSprite("home_unknown"), nullptr);

    EXPECT_TRUE(UIUtil::FindAndSetImageColor(root, "Image_Bg", Vec4(0.5f)));
    EXPECT_EQ(image->color, Vec4(0.5f));
    EXPECT_FALSE(UIUtil::FindAndSetImageColor(root, "Text_Title", Vec4(0.5f)));
    EXPECT_FALSE(UIUtil::FindAndSetImageColor(root, "Image_None", Vec4(0.5f)));
}

TEST_F(Geometry, HtmlColoursReadSixHexDigits) {
    ExpectColor(UIUtil::HtmlColor("#a1c7ae"), Vec4(161 / 255.0f, 199 / 255.0f, 174 / 255.0f, 1.0f), "#a1c7ae");
    ExpectColor(UIUtil::HtmlColor("#FF00ff"), Vec4(1.0f, 0.0f, 1.0f, 1.0f), "#FF00ff");
    // Anything but "#" and exactly six hex digits gives opaque black: no sign, five digits, eight
    // digits with alpha, or a digit beyond f.
    for (const char* bad : {"", "a1c7ae", "#a1c7a", "#a1c7aeff", "#g1c7ae"})
        ExpectColor(UIUtil::HtmlColor(bad), Vec4(0.0f, 0.0f, 0.0f, 1.0f), bad);
}
