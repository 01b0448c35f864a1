#pragma once
// Shortcuts for the resources packaged with the application.
#include <string>
#include <string_view>
#include <vector>

#include "engine/ui/Sprite.h"

class ResourcesUtil {
public:
    // Every sprite of the sprite sheet at the resource path, in the sheet's order; none when
    // there is no sheet there.
    static std::vector<engine::SpriteRef> LoadAllSprites(const std::string& path);
    // The resource path of a file inside a resources folder: "\" turned into "/", the part after
    // the last "/Resources/", without its extension.
    static std::string GetResourcesPathFromFullpath(std::string_view path);
};
