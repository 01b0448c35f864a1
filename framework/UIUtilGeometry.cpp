// UIUtil: lengths between pixels and canvas units, safe-area growth, banner spacers, the UI hit
// test and the setters of named nodes.
#include <algorithm>
#include <stdexcept>

#include "data/Sex.h"
#include "debug/DebugPrimary.h"
#include "engine/Screen.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "framework/ScreenDef.h"
#include "framework/UISpriteManager.h"
#include "framework/UIUtil.h"
#include "model/G.h"
#include "services/AdBannerUtil.h"
#include "util/ComponentUtil.h"
#include "util/HierarchyUtility.h"

namespace {

constexpr const char* kNoCanvasError = "Unexpected! {3D1B4642-50D1-40D2-B3B1-8253DA699D2A}";
constexpr const char* kCanvasPath = "UI/ui_space/Canvas";
constexpr const char* kSpacerSuffix = "_adspace";

// The shared UI canvas node below the persistent root, or null.
engine::Node* SharedCanvas() {
    engine::Node* root = G::static_obj.get();
    return root ? HierarchyUtility::FindGameObjectByUncPath(root, kCanvasPath) : nullptr;
}

// The device's pixel size as the screen geometry knows it (the device's own until it is told).
float ScreenHeightPx() {
    const float h = ScreenDef::screen_height();
    return h > 0.0f ? h : static_cast<float>(engine::Screen::height());
}

float ScreenWidthPx() {
    const float w = ScreenDef::screen_width();
    return w > 0.0f ? w : static_cast<float>(engine::Screen::width());
}

// Pixels per canvas unit of the canvas node: by the height on an iPad or when the canvas is
// fitted to the screen height, else by the width.
float PixelsPerCanvasUnit(const engine::Node* canvas) {
    const engine::CanvasScaler* scaler = canvas->GetComponent<engine::CanvasScaler>();
    const engine::Vec2 reference = scaler ? scaler->referenceResolution : engine::Vec2(750.0f, 1334.0f);
    const float rectHeight = engine::RectSizeOf(canvas).y;
    const bool byHeight = UIUtil::IsiPad() || reference.y == rectHeight;
    const float px = byHeight ? ScreenHeightPx() : ScreenWidthPx();
    const float units = byHeight ? reference.y : reference.x;
    return units > 0.0f ? px / units : 0.0f;
}

// Moves the node along its own vertical axis by dy in its parent's units (a UI node through its
// anchored position), whatever the canvas's scale in the world.
void MoveAlongLocalUp(engine::Node* n, float dy) {
    const engine::Vec3 d = n->localRotation() * engine::Vec3(0.0f, dy, 0.0f);
    if (engine::RectTransform* rt = engine::RectOf(n))
        rt->anchoredPosition += engine::Vec2(d.x, d.y);
    else
        n->SetLocalPosition(n->localPosition() + d);
}

// The banner room in canvas units: the banner's height plus 20, on an iPad plus 20 more.
float BannerRoom() {
    float h = UIUtil::GetCanvasLenFromPx(AdBannerUtil::GetSmartBannerHeight(0.0f)) + 20.0f;
    if (UIUtil::IsiPad()) h += 20.0f;
    return h;
}

struct SpacerShape {
    float anchorY;    // the parent edge it stands on: 1 top, 0 bottom
    float moveBar;    // how far the bar moves along its vertical axis, in units of the room
    float barOffset;  // the bar's fixed part of the move
    float insetSign;  // where the anchored position goes with the safe inset: +1 up, -1 down, 0 none
};

// The spacer of a bar, made once: a bar whose parent already holds its spacer only gets the
// room computed.
float SetupSpacer(engine::Node* bar, const SpacerShape& shape) {
    const float h = BannerRoom();
    engine::Node* parent = bar->parent();
    const std::string name = bar->name() + kSpacerSuffix;
    if (HierarchyUtility::FindGameObject(parent, name)) return h;

    if (shape.moveBar != 0.0f || shape.barOffset != 0.0f) MoveAlongLocalUp(bar, shape.barOffset + shape.moveBar * h);

    engine::Node* spacer = engine::Node::Create(name, parent);
    if (parent) spacer->SetLayer(parent->layer());
    auto* rt = spacer->AddComponent<engine::RectTransform>();
    auto* image = spacer->AddComponent<engine::Image>();
    rt->anchorMin = engine::Vec2(0.0f, shape.anchorY);
    rt->anchorMax = engine::Vec2(1.0f, shape.anchorY);
    rt->pivot = engine::Vec2(0.5f, shape.anchorY);
    const float inset = G::isSafeArea ? UIUtil::GetCanvasLenFromPx(G::safeAreaPos.y) : 0.0f;
    rt->sizeDelta.y = h + inset;
    rt->anchoredPosition.y = shape.insetSign * inset;
    image->color = UIUtil::HtmlColor(UIUtil::BANNER_SPACE_COLOR);
    return h;
}

// The named node below the root; none without a root (rather than a search of the whole scene).
engine::Node* FindBelow(engine::Node* root, const std::string& name) {
    return root ? HierarchyUtility::FindGameObject(root, name) : nullptr;
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

float UIUtil::GetCanvasLenFromPx(float px) {
    engine::Node* canvas = SharedCanvas();
    if (!canvas) throw std::runtime_error(kNoCanvasError);
    const float ppu = PixelsPerCanvasUnit(canvas);
    return ppu > 0.0f ? px / ppu : 0.0f;
}

float UIUtil::GetPxFromCanvasLen(float len) {
    if (len == 0.0f) return 0.0f;
    engine::Node* canvas = SharedCanvas();
    return canvas ? len * PixelsPerCanvasUnit(canvas) : 0.0f;
}

bool UIUtil::IsiPad() { return engine::Screen::deviceModel().find("iPad") != std::string::npos; }

float UIUtil::GetDPI() {
    const float dpi = engine::Screen::dpi();
    if (dpi != 0.0f) return dpi;
    if (!IsiPad()) return 160.0f;
    std::string lower = engine::Screen::deviceModel();
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c); });
    return lower.find("mini") != std::string::npos ? 326.0f : 264.0f;
}

void UIUtil::SetSafeAreaUI(engine::Node* o, bool top) {
    const float margin = top ? G::safeAreaPos.y : ScreenHeightPx() - (G::safeAreaScale.y + G::safeAreaPos.y);
    const float k = G::isXR ? margin * 0.5f : margin / 3.0f;
    ComponentUtil::AddComponentIfNotExist<engine::RectTransform>(o)->sizeDelta.y += 2.0f * k;
}

float UIUtil::SetupBannerSpace(engine::Node* obj) {
    return SetupBannerSpace(obj, DebugPrimary::USE_HOME_ADBANNER_ENABLE().m_use(),
                            DebugPrimary::USE_HOMETOP_ADBANNER_ENABLE().m_use());
}

float UIUtil::SetupBannerSpace(engine::Node* obj, bool homeBanner, bool homeTopBanner) {
    if (homeBanner) return SetupBannerSpaceBot(obj, true);
    if (homeTopBanner) return SetupBannerSpaceTop(obj);
    return 0.0f;
}

float UIUtil::SetupBannerSpaceTop(engine::Node* top_obj) {
    // Down by the room less 10.
    return SetupSpacer(top_obj, SpacerShape{1.0f, -1.0f, 10.0f, 1.0f});
}

float UIUtil::SetupBannerSpaceBot(engine::Node* bottom_obj, bool bMove) {
    return SetupSpacer(bottom_obj, SpacerShape{0.0f, bMove ? 1.0f : 0.0f, 0.0f, -1.0f});
}

float UIUtil::SetupBannerSpaceTop_shop(engine::Node* top_obj) {
    return SetupSpacer(top_obj, SpacerShape{1.0f, 0.0f, 0.0f, 0.0f});
}

bool UIUtil::IsUGUIHit(const engine::Vec3& scrPos) {
    return !engine::EventSystem::Get().RaycastAll(engine::Vec2(scrPos.x, scrPos.y)).empty();
}

void UIUtil::FindAndSetText(engine::Node* root, const std::string& name, const std::string& text) {
    engine::Node* n = FindBelow(root, name);
    if (!n) return;
    if (auto* t = n->GetComponentInChildren<engine::Text>(true)) t->text = text;
}

void UIUtil::FindAndSetTextCol(engine::Node* root, const std::string& name, const std::string& text,
                               const engine::Vec4& col) {
    engine::Node* n = FindBelow(root, name);
    if (!n) return;
    if (auto* t = n->GetComponentInChildren<engine::Text>(true)) {
        t->text = text;
        t->color = col;
    }
}

void UIUtil::FindAndSetSexMark(engine::Node* root, const std::string& name, Sex sex) {
    switch (sex) {
        case Sex::MALE:
            FindAndSetTextCol(root, name, "♂", HtmlColor("#009aff"));
            break;
        case Sex::FEMALE:
            FindAndSetTextCol(root, name, "♀", HtmlColor("#ff72b8"));
            break;
        default:
            FindAndSetTextCol(root, name, "?", engine::Vec4(1.0f, 235.0f / 255.0f, 4.0f / 255.0f, 1.0f));
            break;
    }
}

bool UIUtil::FindAndSetSprite(engine::Node* root, const std::string& name, const std::string& sprite) {
    engine::Node* n = FindBelow(root, name);
    if (!n) return false;
    engine::SpriteRef s = GetSprite(sprite);
    auto* image = n->GetComponent<engine::Image>();
    if (!s || !image) return false;
    image->sprite = s;
    return true;
}

bool UIUtil::FindAndSetImageColor(engine::Node* root, const std::string& name, const engine::Vec4& col) {
    engine::Node* n = FindBelow(root, name);
    auto* image = n ? n->GetComponent<engine::Image>() : nullptr;
    if (!image) return false;
    image->color = col;
    return true;
}

engine::SpriteRef UIUtil::GetSprite(const std::string& name) {
    return UISpriteManager::V ? UISpriteManager::V->GetSprite(name) : nullptr;
}

engine::Vec4 UIUtil::HtmlColor(const std::string& text) {
    if (text.size() != 7 || text[0] != '#') return engine::Vec4(0.0f, 0.0f, 0.0f, 1.0f);
    float rgb[3];
    for (int i = 0; i < 3; ++i) {
        const int hi = HexDigit(text[static_cast<size_t>(1 + 2 * i)]);
        const int lo = HexDigit(text[static_cast<size_t>(2 + 2 * i)]);
        if (hi < 0 || lo < 0) return engine::Vec4(0.0f, 0.0f, 0.0f, 1.0f);
        rgb[i] = static_cast<float>(hi * 16 + lo) / 255.0f;
    }
    return engine::Vec4(rgb[0], rgb[1], rgb[2], 1.0f);
}
