#pragma once
// Shortcuts for the resources packaged with the application.
#include <string>
#include <string_view>
#include <vector>

#include "engine/Node.h"
#include "engine/ui/Sprite.h"

class ResourcesUtil {
public:
    // A new scene object built from the object template at the resource path (top level); none
    // when there is no template there.
    static engine::Node* Instantiate(const std::string& path);
    // The component of kind T of the object template at the path: the template's own, loaded once
    // and kept inactive for the run, not a copy; none when there is no template or no such component.
    template <class T>
    static T* LoadComponent(const std::string& path) {
        engine::Node* t = LoadTemplate(path);
        return t ? t->GetComponent<T>() : nullptr;
    }

    // Every sprite of the sprite sheet at the resource path, in the sheet's order; none when
    // there is no sheet there.
    static std::vector<engine::SpriteRef> LoadAllSprites(const std::string& path);
    // The resource path of a file inside a resources folder: "\" turned into "/", the part after
    // the last "/Resources/", without its extension.
    static std::string GetResourcesPathFromFullpath(std::string_view path);

private:
    // The loaded template of a path, kept under an inactive persistent holder; null when none.
    static engine::Node* LoadTemplate(const std::string& path);
};
