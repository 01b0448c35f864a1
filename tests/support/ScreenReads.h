#pragma once
// Reads of what a screen shows, shared by the screen tests: the digits of a digit row, the text
// of the error boxes, and a small sprite set for the screens' sprite lookups.
#include <string>
#include <vector>

#include "engine/Node.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "framework/ErrorDlg.h"
#include "framework/UINumber.h"
#include "framework/UISpriteManager.h"
#include "util/HierarchyUtility.h"

namespace ScreenReads {

// The digits a digit row shows, left to right ('?' for a slot without a sprite); "(none)"
// without the row.
inline std::string Digits(const UINumber* number) {
    if (!number) return "(none)";
    std::string shown;
    for (auto it = number->m_targets.rbegin(); it != number->m_targets.rend(); ++it) {
        engine::Image* digit = it->get();
        if (!digit || !digit->node()->activeSelf()) continue;
        const std::string sprite = digit->spriteName();
        shown += sprite.empty() ? '?' : sprite.back();
    }
    return shown;
}

// Whether an error box shows a text that holds the part.
inline bool ErrorShown(const std::string& part) {
    engine::Node* c = ErrorDlg::V ? ErrorDlg::V->m_canvas.get() : nullptr;
    for (int i = 0; c && i < c->childCount(); ++i)
        if (auto* t = HierarchyUtility::FindGameObject(c->GetChild(i), "Text"))
            if (t->GetComponent<engine::Text>()->text.find(part) != std::string::npos) return true;
    return false;
}

// A screens' sprite manager holding those of the named sprites that the atlas has.
inline UISpriteManager* MakeSpriteSet(const std::vector<std::string>& names) {
    engine::Node* sprites = engine::Node::Create("Sprites");
    sprites->SetActive(false);
    auto* manager = sprites->AddComponent<UISpriteManager>();
    for (const std::string& n : names)
        if (engine::SpriteRef s = engine::SpriteRegistry::Get().Find(n)) manager->m_sprite_list.push_back(s);
    sprites->SetActive(true);
    return manager;
}

}  // namespace ScreenReads
