/*
 * Builds materials from "key = value" text and holds their property values. Find answers from a
 * cache shared by the whole process; on a miss it loads the text through the current engine's
 * resources and gives it to Parse, which passes the lines one by one to ApplyLine. Values sit in
 * three maps by kind, and TakeDefaults fills only the gaps in them, so the shader line may come
 * before or after the value lines.
 */
#include "engine/Material.h"

#include <map>
#include <sstream>

#include "engine/Engine.h"
#include "engine/Resources.h"
#include "engine/Shader.h"
#include "engine/Texture.h"

namespace engine {
namespace {

std::map<std::string, std::shared_ptr<Material>>& MaterialCache() {
    static std::map<std::string, std::shared_ptr<Material>> cache;
    return cache;
}

std::string TrimText(const std::string& s) {
    const size_t a = s.find_first_not_of(" \t\r\n");
    if (a == std::string::npos) return "";
    const size_t b = s.find_last_not_of(" \t\r\n");
    return s.substr(a, b - a + 1);
}

// A key whose property name is missing matches no branch and changes nothing.
void ApplyLine(Material& m, const std::string& key, const std::string& value) {
    std::istringstream in(value);
    std::string property;
    if (key == "shader") {
        if (auto shader = Shader::Find(value)) m.SetShader(shader);
    } else if (key == "queue") {
        int q = 0;
        if (in >> q) m.SetRenderQueue(q);
    } else if (key == "color" && (in >> property)) {
        // Starting from 1 lets a line leave out trailing components: "_Color 0.2 0.4 0.6" gives an
        // alpha of 1.
        Vec4 c(1.0f);
        for (int i = 0; i < 4; ++i) in >> c[i];
        m.SetColor(property, c);
    } else if (key == "float" && (in >> property)) {
        float f = 0.0f;
        if (in >> f) m.SetFloat(property, f);
    } else if (key == "texture" && (in >> property)) {
        std::string path;
        std::shared_ptr<Texture> t;
        if ((in >> path) && Engine::HasCurrent()) t = Texture::Load(path);
        // Set even when t is null, so that HasProperty reports the property although no picture
        // was named.
        m.SetTexture(property, t);
    }
}

}  // namespace

std::shared_ptr<Material> Material::Parse(const std::string& name, const std::string& text) {
    auto m = std::make_shared<Material>();
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        line = TrimText(line);
        if (line.empty() || line[0] == '#') continue;
        const size_t eq = line.find('=');
        if (eq == std::string::npos) continue;
        ApplyLine(*m, TrimText(line.substr(0, eq)), TrimText(line.substr(eq + 1)));
    }
    m->name = name;
    return m;
}

std::shared_ptr<Material> Material::Find(const std::string& path) {
    auto& cache = MaterialCache();
    if (auto it = cache.find(path); it != cache.end()) return it->second;
    // Tested after the cache, so materials already found stay available without a current engine.
    if (!Engine::HasCurrent() || path.empty()) return nullptr;
    Resources& res = Engine::Current().resources();
    if (!res.Exists(path)) return nullptr;
    auto text = res.LoadText(path);
    if (!text) return nullptr;
    const size_t slash = path.rfind('/');
    // The name is the last path segment: "Cage/v003/pg_material/bg_a_wall" becomes "bg_a_wall".
    // Only a success enters the cache; a path that failed is looked up again on the next call.
    auto m = Parse(slash == std::string::npos ? path : path.substr(slash + 1), *text);
    cache[path] = m;
    return m;
}

void Material::ClearCache() { MaterialCache().clear(); }

Material::Material(std::shared_ptr<Shader> shader) : m_shader(std::move(shader)) {
    if (m_shader) name = m_shader->name();
    TakeDefaults();
}

void Material::TakeDefaults() {
    if (!m_shader) return;
    for (const ShaderProperty& p : m_shader->properties()) {
        switch (p.type) {
            case ShaderPropertyType::Color:
            case ShaderPropertyType::Vector:
                // try_emplace leaves an existing entry alone, which is what keeps values through a
                // change of shader.
                m_vectors.try_emplace(p.name, p.defaultValue);
                break;
            case ShaderPropertyType::Float:
                m_floats.try_emplace(p.name, p.defaultValue.x);
                break;
            // An unset texture draws as the shader's default colour; the renderer picks it.
            case ShaderPropertyType::Texture:
                m_textures.try_emplace(p.name, nullptr);
                break;
        }
    }
}

// Defaults taken from the former shader count as values too: if it gave a float 0.5 and the new
// one declares 0.8, the material stays at 0.5.
void Material::SetShader(std::shared_ptr<Shader> shader) {
    m_shader = std::move(shader);
    TakeDefaults();
}

int Material::renderQueue() const {
    if (m_renderQueue) return *m_renderQueue;
    return m_shader ? m_shader->renderQueue() : 2000;
}

bool Material::HasProperty(const std::string& property) const {
    if (m_shader && m_shader->HasProperty(property)) return true;
    return m_vectors.count(property) || m_floats.count(property) || m_textures.count(property);
}

Vec4 Material::GetColor(const std::string& property) const {
    auto it = m_vectors.find(property);
    return it == m_vectors.end() ? Vec4(0.0f) : it->second;
}

float Material::GetFloat(const std::string& property) const {
    auto it = m_floats.find(property);
    return it == m_floats.end() ? 0.0f : it->second;
}

std::shared_ptr<Texture> Material::GetTexture(const std::string& property) const {
    auto it = m_textures.find(property);
    return it == m_textures.end() ? nullptr : it->second;
}

}  // namespace engine
