#pragma once
// A shader is a named description of how a renderer draws a material: the drawing program, the
// blending, the draw queue, face culling and the properties a material of it carries with their
// defaults. A few are built in ("Diffuse", "Standard", "Bumped Diffuse", "Fur", "Unlit/Color",
// "Unlit/Texture", "Unlit/Transparent", "UI/Default", "Sprites/Default"); the others are small packaged text
// files found by resource path, one "key = value" per line, "#" starting a comment line:
//
//   program = fade_mask         the drawing the renderer applies
//   blend = alpha               opaque | alpha | additive
//   queue = 3000                draw order of materials (lower first)
//   cull = back                 back | front | off
//   zwrite = off                on | off
//   property = _Color color 1 1 1 1
//   property = _Range float 1
//   property = _MaskTex texture white
//
// Programs known to the renderer (engine/render/ProgramLibrary.h): "diffuse" (lit, _Color x
// _MainTex; with the normal map _BumpMap when one is set), "bumped" (lit with _BumpMap), "fur"
// (lit, with shells of strands from _FurTex, _FurLength long), "unlit_color" (_Color),
// "unlit_texture" (_Color x _MainTex), "ui" (like unlit_texture, for widgets) and "fade_mask"
// (_Color with its alpha times saturate(1 - _Range x (2 - mask)), mask = the _MaskTex red value:
// nothing at _Range 1, the whole quad at _Range 0, a plain cross-fade for a white mask).
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/Math.h"
#include "engine/Object.h"

namespace engine {

enum class ShaderPropertyType { Color, Vector, Float, Texture };
enum class BlendMode { Opaque, Alpha, Additive };
enum class CullMode { Back, Front, Off };

struct ShaderProperty {
    std::string name;
    ShaderPropertyType type = ShaderPropertyType::Float;
    Vec4 defaultValue{0.0f};               // colours and vectors; x for floats
    std::string defaultTexture = "white";  // "white", "black", "gray" or "bump"
};

class Shader : public Object {
public:
    // A built-in shader of that name, else the packaged shader at that resource path; the same
    // object for the same name on every call. Null when there is neither.
    static std::shared_ptr<Shader> Find(const std::string& nameOrPath);
    // A shader from its text; unknown keys are ignored, unreadable lines skipped.
    static std::shared_ptr<Shader> Parse(const std::string& name, const std::string& text);
    // Forgets the shaders found so far (for a change of the resources root).
    static void ClearCache();

    const std::string& name() const { return m_name; }
    const std::string& program() const { return m_program; }
    BlendMode blend() const { return m_blend; }
    int renderQueue() const { return m_queue; }
    CullMode cull() const { return m_cull; }
    bool zwrite() const { return m_zwrite; }
    const std::vector<ShaderProperty>& properties() const { return m_properties; }
    bool HasProperty(const std::string& property) const;
    std::optional<ShaderProperty> GetProperty(const std::string& property) const;

    std::string ToString() const override { return m_name; }

private:
    std::string m_name;
    std::string m_program = "unlit_color";
    BlendMode m_blend = BlendMode::Opaque;
    int m_queue = 2000;
    CullMode m_cull = CullMode::Back;
    bool m_zwrite = true;
    std::vector<ShaderProperty> m_properties;
};

}  // namespace engine
