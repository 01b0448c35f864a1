#pragma once
// Hands out the screens' sprites by name from the list the scene gives it.
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/ui/Sprite.h"

class UISpriteManager : public engine::Component {
public:
    static inline UISpriteManager* V = nullptr;

    std::vector<std::string> m_sprite_texure_resources;
    std::vector<engine::SpriteRef> m_sprite_list;

    // Stores itself; an empty resource or sprite list is shown in the error dialog.
    void Awake() override;
    ~UISpriteManager() override;

    // The first listed sprite of that name (empty entries skipped), or null.
    engine::SpriteRef GetSprite(const std::string& sprite_name) const;
};
