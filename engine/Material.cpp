#include "engine/Material.h"

#include "engine/Shader.h"
#include "engine/Texture.h"

namespace engine {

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
