/*
 * Builds sprites and keeps them in a map by name, filled by the atlas at construction, by sheets
 * loaded later and by placeholders made on demand. Sprites are handed out as shared pointers to
 * const, so replacing a name changes what later lookups return, while holders of the earlier
 * sprite keep it unchanged.
 */
#include "engine/ui/Sprite.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/Screen.h"
#include "engine/Texture.h"
#include "engine/ui/JsonFile.h"
#include "engine/ui/PerEngine.h"

namespace engine {

SpriteRef Sprite::Create(std::string name, std::shared_ptr<Texture> texture) {
    Sprite s;
    s.name = std::move(name);
    // Must run before the texture is moved into the sprite on the next line. Without a texture the
    // rectangle keeps its default.
    if (texture) s.rect = Rect{0.0f, 0.0f, static_cast<float>(texture->width()), static_cast<float>(texture->height())};
    s.texture = std::move(texture);
    return std::make_shared<const Sprite>(std::move(s));
}

SpriteRegistry& SpriteRegistry::Get() { return PerEngine<SpriteRegistry>::Get(); }

std::string SpriteRegistry::AtlasSheet(int scale) { return scale >= 2 ? "UI/Sprites/ui_sprites@2x" : "UI/Sprites/ui_sprites"; }

int SpriteRegistry::AtlasScaleFor(int screenWidth, int screenHeight) {
    // Past one and a half times the reference the 1x pictures would show their pixels.
    constexpr float kReferenceWidth = 750.0f, kReferenceHeight = 1334.0f;
    // The tighter side decides: 1500 x 2668 gives 2.0 and the large sheet, 1500 x 1334 gives 1.0
    // and the small one. Exactly 1.5, as on 1125 x 2001, still takes the small one.
    const float scale = std::min(screenWidth / kReferenceWidth, screenHeight / kReferenceHeight);
    return scale > 1.5f ? 2 : 1;
}

SpriteRegistry::SpriteRegistry() {
    // Without a current engine there are no resources to ask, so the registry starts empty.
    if (!Engine::HasCurrent()) return;
    const std::string sheet = AtlasSheet(AtlasScaleFor(Screen::width(), Screen::height()));
    if (!Engine::Current().resources().Exists(sheet + ".json")) return;
    try {
        LoadSheet(sheet);
    } catch (const DataFileError& e) {
        Engine::Current().log().Error(std::string("The UI atlas cannot be read: ") + e.what());
    }
}

SpriteRef SpriteRegistry::Add(Sprite s) {
    auto ref = std::make_shared<const Sprite>(std::move(s));
    // The key is read from the stored sprite, because s has been moved from.
    m_sprites[ref->name] = ref;
    return ref;
}

SpriteRef SpriteRegistry::Find(const std::string& name) const {
    auto it = m_sprites.find(name);
    return it == m_sprites.end() ? nullptr : it->second;
}

SpriteRef SpriteRegistry::Get(const std::string& name) {
    if (name.empty()) return nullptr;
    // A name already known ends here, which is how repeated requests share one placeholder. If a
    // sheet brings the name later, only new lookups see its picture; callers should ask again
    // rather than hold the placeholder.
    if (SpriteRef s = Find(name)) return s;
    Sprite s;
    s.name = name;
    return Add(std::move(s));
}

namespace {

float Number(const nlohmann::json& j, const std::string& file, const std::string& what) {
    if (!j.is_number()) throw DataFileError(file, 0, what + " must be a number");
    return j.get<float>();
}

std::vector<float> Numbers(const nlohmann::json& j, size_t n, const std::string& file, const std::string& what) {
    // The exact length check lets LoadSheet index the result without testing it again.
    if (!j.is_array() || j.size() != n)
        throw DataFileError(file, 0, what + " must be a list of " + std::to_string(n) + " numbers");
    std::vector<float> out;
    for (const auto& v : j) out.push_back(Number(v, file, what));
    return out;
}

} // namespace

int SpriteRegistry::LoadSheet(const std::string& path) {
    const nlohmann::json doc = LoadJsonResource(path);
    if (!doc.is_object()) throw DataFileError(path, 0, "a sprite sheet must be an object");
    const std::string texture = doc.value("texture", "");
    const auto list = doc.find("sprites");
    if (list == doc.end() || !list->is_array()) throw DataFileError(path, 0, "\"sprites\" must be a list");
    std::vector<Sprite> sprites;
    for (const auto& item : *list) {
        // The order of these tests matters: the const [] lookup needs the key to exist, and
        // reading it as a string needs it to be one.
        if (!item.is_object() || !item.contains("name") || !item["name"].is_string() || item["name"].get<std::string>().empty())
            throw DataFileError(path, 0, "every sprite needs a \"name\" text");
        Sprite s;
        s.name = item["name"].get<std::string>();
        const std::string what = "sprite " + s.name + ": ";
        s.texturePath = texture;
        // Rectangle, pivot, border and scale are optional; one left out keeps the default from
        // Sprite, such as a pivot of 0.5, 0.5.
        if (item.contains("rect")) {
            const auto r = Numbers(item["rect"], 4, path, what + "\"rect\"");
            s.rect = Rect{r[0], r[1], r[2], r[3]};
        }
        if (item.contains("pivot")) {
            const auto p = Numbers(item["pivot"], 2, path, what + "\"pivot\"");
            s.pivot = Vec2(p[0], p[1]);
        }
        if (item.contains("border")) {
            const auto b = Numbers(item["border"], 4, path, what + "\"border\"");
            s.border = Vec4(b[0], b[1], b[2], b[3]);
        }
        if (item.contains("pixelsPerUnit")) s.pixelsPerUnit = Number(item["pixelsPerUnit"], path, what + "\"pixelsPerUnit\"");
        sprites.push_back(std::move(s));
    }
    // All or nothing: a sheet with a bad entry registers none of its sprites.
    for (Sprite& s : sprites) Add(std::move(s));
    // Counts entries, not distinct names: two entries with the same name count as 2, though the
    // later one replaces the first in the map.
    return static_cast<int>(sprites.size());
}

std::vector<std::string> SpriteRegistry::names() const {
    std::vector<std::string> out;
    // The map is ordered, so the names come out sorted.
    for (const auto& [k, v] : m_sprites) out.push_back(k);
    return out;
}

} // namespace engine
