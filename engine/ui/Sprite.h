#pragma once
// Sprites: named rectangles of a texture, and the registry that hands them out by name.
//
// Sheets are packaged JSON files listing the sprites of one texture:
//   { "texture": "UI/Textures/home", "sprites": [
//       { "name": "home_bg", "rect": [0, 0, 750, 200], "pivot": [0.5, 0.5], "border": [0, 0, 0, 0] } ] }
// A name that no sheet lists still gets a sprite of its own (without texture), so screens can
// be laid out and tested before their pictures exist.
//
// The registry starts with the UI atlas that the build rasterizes from the SVG sources
// ("UI/Sprites/ui_sprites", or its twice-as-large twin "ui_sprites@2x" on screens much larger
// than the reference size), so templates find their sprites without loading anything.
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

    // The sheet of the UI atlas at one scale (1 or 2).
    static std::string AtlasSheet(int scale);
    // The atlas scale for a screen: 2 on screens well above the 750 x 1334 reference.
    static int AtlasScaleFor(int screenWidth, int screenHeight);

    // Loads the UI atlas for the current screen size, when the build made one.
    SpriteRegistry();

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
