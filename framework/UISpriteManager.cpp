/*
 * Publishes the scene's sprite list through V and searches it front to back by name; both lists
 * must be filled before Awake runs.
 */
#include "framework/UISpriteManager.h"

#include "framework/ErrorDlg.h"

void UISpriteManager::Awake() {
    V = this;
    if ((m_sprite_texure_resources.empty() || m_sprite_list.empty()) && ErrorDlg::V)
        ErrorDlg::V->SetError("Unexpected. {7272B075-E326-4029-B878-39C3985A65EA}");
}

UISpriteManager::~UISpriteManager() {
    // Leaves V alone if another instance has since taken it.
    if (V == this) V = nullptr;
}

engine::SpriteRef UISpriteManager::GetSprite(const std::string& sprite_name) const {
    for (const auto& s : m_sprite_list)
        if (s && s->name == sprite_name) return s;
    return nullptr;
}
