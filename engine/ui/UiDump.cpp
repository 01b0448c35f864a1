/*
 * Writes UI nodes as text: one function composes the line of a single node, a recursive one adds
 * the indentation and visits the children, and the canvas dump joins the trees of all root
 * canvases. Numbers, colours and strings pass through small formatters that keep the output short
 * and each node on one line.
 */
#include "engine/ui/UiDump.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <sstream>

#include "engine/Node.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Scrollbar.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"

namespace engine {
namespace {

std::string Num(float v) {
    char buf[32];
    // Rounds to two decimals, and %g then drops trailing zeros: 0.333 prints as 0.33 and 2.0 as 2.
    // %g keeps six significant digits, so 12345.67 prints as 12345.7.
    std::snprintf(buf, sizeof buf, "%g", static_cast<double>(std::round(v * 100.0f) / 100.0f));
    return buf;
}

std::string Hex(const Vec4& c) {
    // NaN is replaced first because clamp would let it through and lround has no defined result
    // for it. The clamp keeps each channel to two hex digits: 0.5 becomes 128, printed as 80, and
    // 1.5 becomes FF.
    auto byte = [](float f) { return static_cast<int>(std::lround(std::clamp(std::isnan(f) ? 0.0f : f, 0.0f, 1.0f) * 255.0f)); };
    char buf[16];
    std::snprintf(buf, sizeof buf, "#%02X%02X%02X%02X", byte(c.x), byte(c.y), byte(c.z), byte(c.w));
    return buf;
}

std::string Quoted(const std::string& s) {
    std::string out = "\"";
    for (char c : s) {
        // A raw line break would split the node's line in two. Quotes and backslashes are escaped
        // below so the end of the string stays recognisable.
        if (c == '\n') out += "\\n";
        else if (c == '"' || c == '\\') out += std::string("\\") + c;
        else out += c;
    }
    return out + "\"";
}

void Dump(const Node* n, int depth, std::ostringstream& out) {
    // Inactive nodes are written and descended into like the others.
    out << std::string(static_cast<size_t>(depth) * 2, ' ') << DescribeUiNode(n) << "\n";
    for (int i = 0; i < n->childCount(); ++i) Dump(n->GetChild(i), depth + 1, out);
}

} // namespace

std::string DescribeUiNode(const Node* n) {
    std::ostringstream out;
    out << n->name();
    // This is the node's own flag, so a child of an inactive parent carries no mark itself.
    if (!n->activeSelf()) out << " (inactive)";
    if (const auto* c = n->GetComponent<Canvas>())
        out << " [Canvas " << (c->renderCamera() ? "camera" : "overlay") << " order=" << c->sortingOrder << "]";
    if (const auto* g = n->GetComponent<CanvasGroup>())
        out << " [CanvasGroup alpha=" << Num(g->alpha) << (g->interactable ? "" : " not-interactable")
            << (g->blocksRaycasts ? "" : " no-raycasts") << "]";
    if (const auto* i = n->GetComponent<Image>()) {
        out << " [Image";
        if (i->sprite) out << " sprite=" << i->spriteName();
        out << " color=" << Hex(i->color);
        if (i->type == Image::Type::Filled) out << " fill=" << Num(i->fillAmount());
        if (!i->enabled()) out << " disabled";
        out << "]";
    }
    if (const auto* t = n->GetComponent<Text>())
        out << " [Text " << Quoted(t->text) << " size=" << t->fontSize << (t->enabled() ? "" : " disabled") << "]";
    if (const auto* b = n->GetComponent<Button>()) out << " [Button" << (b->IsInteractable() ? "" : " not-interactable") << "]";
    if (const auto* t = n->GetComponent<Toggle>()) out << " [Toggle " << (t->isOn() ? "on" : "off") << "]";
    if (const auto* s = n->GetComponent<Slider>()) out << " [Slider value=" << Num(s->value()) << "]";
    if (const auto* s = n->GetComponent<Scrollbar>()) out << " [Scrollbar value=" << Num(s->value()) << "]";
    if (const auto* s = n->GetComponent<ScrollRect>()) {
        const Vec2 p = s->normalizedPosition();
        out << " [ScrollRect position=(" << Num(p.x) << ", " << Num(p.y) << ")]";
    }
    if (const auto* f = n->GetComponent<InputField>())
        out << " [InputField " << Quoted(f->text()) << (f->isFocused() ? " focused" : "") << "]";
    if (const auto* rt = RectOf(n)) {
        if (const auto corners = ScreenCornersOf(*rt)) {
            // Two opposite corners are sorted per axis, so a mirrored rectangle still gets a
            // positive size: (300, 200) and (100, 50) print as 100, 50, 200x150. When no screen
            // corners can be had, the part is left out.
            const Vec2 lo = glm::min((*corners)[0], (*corners)[2]);
            const Vec2 hi = glm::max((*corners)[0], (*corners)[2]);
            out << " screen=(" << Num(lo.x) << ", " << Num(lo.y) << ", " << Num(hi.x - lo.x) << "x" << Num(hi.y - lo.y) << ")";
        }
    }
    return out.str();
}

std::string DumpUiTree(const Node* root) {
    std::ostringstream out;
    if (root) Dump(root, 0, out);
    return out.str();
}

std::string DumpAllCanvases() {
    // Comes before any node is described, since the lines read rectangles that a pending update
    // could still move.
    Canvas::ForceUpdateCanvases();
    std::string out;
    for (const Canvas* c : Canvas::RootCanvasesInDrawOrder()) out += DumpUiTree(c->node());
    return out;
}

} // namespace engine
