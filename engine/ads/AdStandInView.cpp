/*
 * Builds a full-screen panel and a banner strip as UI node trees and toggles them. Each tree is a
 * root with a Canvas over one "Area" child that holds the visible parts. The Show calls build a
 * tree only when its reference is empty and then activate it, while the Hide calls just deactivate
 * it, so later shows reuse the same nodes. Code here reaches the nodes by child index, so the
 * order in which the builders create children matters.
 */
#include "engine/ads/AdStandInView.h"

#include <algorithm>

#include "engine/Engine.h"
#include "engine/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace engine::ads {

namespace {

constexpr int kSortingOrder = 30000;  // in front of the screens and their fades
const Vec4 kPaper(0.93f, 0.93f, 0.86f, 1.0f);
const Vec4 kInk(0.2f, 0.2f, 0.2f, 1.0f);

Node* FindRoot(const std::string& name) {
    if (!Engine::HasCurrent()) return nullptr;
    for (const auto& r : Engine::Current().roots())
        if (r->name() == name) return r.get();
    return nullptr;
}

// Anchors at opposite corners with a zero sizeDelta make the node fill its parent at whatever size
// that has.
RectTransform* Stretch(Node* n) {
    auto* rt = n->AddComponent<RectTransform>();
    rt->anchorMin = Vec2(0.0f);
    rt->anchorMax = Vec2(1.0f);
    rt->sizeDelta = Vec2(0.0f);
    return rt;
}

Text* Label(Node* parent, const char* name, const std::string& text, int size) {
    Node* n = Node::Create(name, parent);
    Stretch(n);
    auto* t = n->AddComponent<Text>();
    t->text = text;
    t->fontSize = size;
    t->color = kInk;
    t->alignment = TextAnchor::MiddleCenter;
    return t;
}

// The overlay root with its canvas and the drawn area "Area" under it.
Node* BuildOverlay(const std::string& name) {
    Node* root = Node::Create(name);
    root->MarkPersistent();
    root->AddComponent<RectTransform>();
    auto* canvas = root->AddComponent<Canvas>();
    canvas->renderMode = Canvas::RenderMode::ScreenSpaceOverlay;
    canvas->sortingOrder = kSortingOrder;
    Node* area = Node::Create("Area", root);
    Stretch(area);
    area->AddComponent<Image>()->color = kPaper;
    return root;
}

// Takes the address of the callback, not a copy. The tree is built once but ShowFull may store a
// new callback each time, and the button reads the current one at the click. The pointed-to
// function must therefore outlive the button.
Node* BuildFull(std::function<void()>* onClose) {
    Node* root = BuildOverlay(AdStandInView::FULL_NODE);
    Node* area = root->GetChild(0);
    Label(area, "Label", AdStandInView::LABEL, 40);
    Node* close = Node::Create(AdStandInView::CLOSE_BUTTON, area);
    auto* rt = close->AddComponent<RectTransform>();
    // Anchor and pivot share the top right corner, so the offset below puts the button's own
    // corner 24 units in from both edges.
    rt->anchorMin = rt->anchorMax = rt->pivot = Vec2(1.0f, 1.0f);
    rt->anchoredPosition = Vec2(-24.0f, -24.0f);
    rt->sizeDelta = Vec2(160.0f, 72.0f);
    close->AddComponent<Image>()->color = Vec4(0.8f, 0.8f, 0.76f, 1.0f);
    close->AddComponent<Button>()->onClick.AddListener([onClose] {
        if (*onClose) (*onClose)();
    });
    Label(close, "Text", "CLOSE", 28);
    return root;
}

Node* BuildStrip() {
    Node* root = BuildOverlay(AdStandInView::STRIP_NODE);
    Label(root->GetChild(0), "Label", AdStandInView::LABEL, 20);
    return root;
}

void PlaceStrip(Node* root, AdPosition position) {
    Node* area = root->GetChild(0);
    auto* rt = area->GetComponent<RectTransform>();
    const float scale = root->GetComponent<Canvas>()->scaleFactor();
    // StripHeight is in screen pixels but sizeDelta is in canvas units: 100 pixels at scale 2
    // become 50 units. A scale of zero or less counts as 1, which avoids dividing by zero.
    const float h = AdStandInView::StripHeight() / (scale > 0.0f ? scale : 1.0f);
    const float edge = position == AdPosition::top ? 1.0f : 0.0f;
    rt->anchorMin = Vec2(0.0f, edge);
    rt->anchorMax = Vec2(1.0f, edge);
    // With the pivot on the same edge as the anchors, the strip grows inward from that edge.
    rt->pivot = Vec2(0.5f, edge);
    rt->anchoredPosition = Vec2(0.0f);
    rt->sizeDelta = Vec2(0.0f, h);
    // The text follows the strip's height but stays at 10 or more: 50 units give 22, while 20
    // units would give 9 and get 10. This replaces the size set in BuildStrip.
    area->GetChild(0)->GetComponent<Text>()->fontSize = std::max(10, static_cast<int>(h * 0.45f));
}

}  // namespace

// Destroying the panel here also keeps its button from outliving m_onClose, which the listener
// reaches by pointer.
AdStandInView::~AdStandInView() {
    // The engine owns the nodes; they go with it, or here when the service goes first.
    if (Node* n = m_full.get()) Node::DestroyImmediate(n);
    if (Node* n = m_strip.get()) Node::DestroyImmediate(n);
}

float AdStandInView::StripHeight() {
    const bool tablet = Screen::deviceModel().find("iPad") != std::string::npos;
    return SmartBannerHeight(Screen::dpi(), static_cast<float>(Screen::height()), tablet, 0.0f);
}

void AdStandInView::ShowFull(std::function<void()> onClose) {
    // Stored before the panel is built or activated, so a click finds the new callback even when
    // the panel is reused.
    m_onClose = std::move(onClose);
    if (!m_full) m_full = Ref<Node>(BuildFull(&m_onClose));
    m_full->SetActive(true);
}

void AdStandInView::HideFull() {
    if (Node* n = m_full.get()) n->SetActive(false);
}

void AdStandInView::ShowStrip(AdPosition position) {
    if (!m_strip) m_strip = Ref<Node>(BuildStrip());
    // Placed on every show, since the position or the screen may have changed since the last one.
    PlaceStrip(m_strip.get(), position);
    m_strip->SetActive(true);
}

void AdStandInView::HideStrip() {
    if (Node* n = m_strip.get()) n->SetActive(false);
}

// Looks the overlay up by name among the engine's roots, so it needs no view instance. It is false
// without an engine, before the first show and while hidden.
bool AdStandInView::Shown(const std::string& nodeName) {
    const Node* root = FindRoot(nodeName);
    return root && root->activeSelf();
}

}  // namespace engine::ads
