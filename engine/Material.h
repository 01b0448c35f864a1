#pragma once
// A material: a shader and the values of named properties ("_Color", "_MainTex", "_MaskTex",
// "_Range" ...). Colours and vectors share one table, floats and textures have their own. A new
// material takes its shader's property defaults; properties the shader does not declare can be
// set all the same and are kept.
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "engine/Math.h"
#include "engine/Object.h"

namespace engine {

class Shader;
class Texture;

class Material : public Object {
public:
    static constexpr const char* kColor = "_Color";
    static constexpr const char* kMainTex = "_MainTex";

    explicit Material(std::shared_ptr<Shader> shader = nullptr);

    // A packaged material by resource path ("Cage/v003/pg_material/bg_a_wall"): the same object
    // for the same path on every call, so a change to it shows on every renderer holding it.
    // Null when there is none. Its text has one "key = value" per line, "#" starting a comment:
    //
    //   shader = Diffuse                 a built-in shader or a packaged shader's path
    //   color = _Color 1 0.9 0.8 1
    //   float = _Glossiness 0.2
    //   texture = _MainTex               a texture property (a resource picture's path may follow)
    //   queue = 2450
    static std::shared_ptr<Material> Find(const std::string& path);
    // A material from its text; unknown keys and unreadable lines are skipped.
    static std::shared_ptr<Material> Parse(const std::string& name, const std::string& text);
    // Forgets the materials found so far (for a change of the resources root).
    static void ClearCache();
    // A copy is a new material with the same shader and values.
    Material(const Material& o) = default;

    std::string name;

    const std::shared_ptr<Shader>& shader() const { return m_shader; }
    // Changes the shader, keeping every value; the new shader's missing properties take defaults.
    void SetShader(std::shared_ptr<Shader> shader);
    // The draw queue: the one set, else the shader's (2000 without shader).
    int renderQueue() const;
    void SetRenderQueue(int queue) { m_renderQueue = queue; }

    // Whether the shader declares the property or a value of it was set.
    bool HasProperty(const std::string& property) const;

    void SetColor(const std::string& property, const Vec4& c) { m_vectors[property] = c; }
    // (0, 0, 0, 0) when the material has no such colour.
    Vec4 GetColor(const std::string& property) const;
    void SetVector(const std::string& property, const Vec4& v) { m_vectors[property] = v; }
    Vec4 GetVector(const std::string& property) const { return GetColor(property); }
    void SetFloat(const std::string& property, float f) { m_floats[property] = f; }
    // 0 when the material has no such float.
    float GetFloat(const std::string& property) const;
    void SetTexture(const std::string& property, std::shared_ptr<Texture> t) { m_textures[property] = std::move(t); }
    // Null when the material has no such texture (or it was set to none).
    std::shared_ptr<Texture> GetTexture(const std::string& property) const;

    // "_Color" and "_MainTex".
    Vec4 color() const { return GetColor(kColor); }
    void SetColor(const Vec4& c) { SetColor(kColor, c); }
    std::shared_ptr<Texture> mainTexture() const { return GetTexture(kMainTex); }
    void SetMainTexture(std::shared_ptr<Texture> t) { SetTexture(kMainTex, std::move(t)); }

    const std::map<std::string, Vec4>& vectors() const { return m_vectors; }
    const std::map<std::string, float>& floats() const { return m_floats; }
    const std::map<std::string, std::shared_ptr<Texture>>& textures() const { return m_textures; }

    std::string ToString() const override { return name; }

private:
    void TakeDefaults();

    std::shared_ptr<Shader> m_shader;
    std::optional<int> m_renderQueue;
    std::map<std::string, Vec4> m_vectors;
    std::map<std::string, float> m_floats;
    std::map<std::string, std::shared_ptr<Texture>> m_textures;
};

}  // namespace engine
