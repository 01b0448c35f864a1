#pragma once
// Sprites: named rectangles of a texture, and the registry that hands them out by name.
//
// Sheets are packaged JSON files listing the sprites of one texture:
//   { "texture": "UI/Textures/home", "sprites": [
//       { "name": "home_bg", "rect": [0, 0, 750, 200], "pivot": [0.5, 0.5], "border": [0, 0, 0, 0] } ] }
// A name that no sheet lists still gets a sprite of its own (without texture), so screens can
// be laid out and tested before their pictures exist.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/Geometry.h"
#include "engine/Math.h"

namespace engine {

class Texture;

struct Sprite {
    std::string name;
    std::string texturePath;           // resource path of the picture; empty when none
    std::shared_ptr<Texture> texture;  // set for pictures made at run time (QR codes, photos)
    Rect rect;                         // in the texture's pixels, from its bottom-left corner
    Vec2 pivot{0.5f, 0.5f};
    Vec4 border{0.0f};                 // left, bottom, right, top: the fixed edges of a sliced sprite
    float pixelsPerUnit = 100.0f;

    // A sprite over a whole run-time picture.
    static std::shared_ptr<const Sprite> Create(std::string name, std::shared_ptr<Texture> texture);
};

using SpriteRef = std::shared_ptr<const Sprite>;

class SpriteRegistry {
public:
    static constexpr Engine::Phase kPhase = Engine::Phase::Render;
    static SpriteRegistry& Get();

    // Adds or replaces the sprite of that name.
    SpriteRef Add(Sprite s);
    // The registered sprite of that name, or null.
    SpriteRef Find(const std::string& name) const;
    // The registered sprite, or a new texture-less one of that name (registered, so equal names
    // share it). An empty name gives null.
    SpriteRef Get(const std::string& name);
    // Registers every sprite of a sheet. Throws DataFileError naming the file (and the line
    // when the text does not parse) for a missing or malformed sheet.
    int LoadSheet(const std::string& resourcePath);
    std::vector<std::string> names() const;

    void OnFrame() {}

private:
    std::map<std::string, SpriteRef> m_sprites;
};

} // namespace engine
