/*
 * Turns shader text into Shader objects and hands them out by name. Find looks in a cache shared
 * by the process, then in the table of built-in texts, then in the current engine's resources, and
 * passes the text it gets to Parse. Parse reads one line at a time into an object that already
 * holds the defaults, so a missing or unknown key leaves a usable shader. Built-in and packaged
 * shaders go through the same parser. ClearCache empties the cache, after which Find parses again.
 */
#include "engine/Shader.h"

#include <map>
#include <sstream>

#include "engine/Engine.h"
#include "engine/Resources.h"

namespace engine {
namespace {

// These pieces are appended to one another, so each ends in a newline; without it the next key
// would join the previous line's value.
constexpr const char* kLitColorTexture = "property = _Color color 1 1 1 1\nproperty = _MainTex texture white\n";

constexpr const char* kBumpMap = "property = _BumpMap texture bump\n";
constexpr const char* kFurTex = "property = _FurTex texture white\nproperty = _FurLength float 0.015\n";

struct BuiltIn {
    const char* name;
    std::string text;
};

// Names with the same text, such as "Diffuse" and "Standard", still give separate Shader objects,
// because Find parses and caches by name.
const std::vector<BuiltIn>& BuiltIns() {
    static const std::vector<BuiltIn> table = {
        {"Diffuse", std::string("program = diffuse\n") + kLitColorTexture},
        {"Legacy Shaders/Diffuse", std::string("program = diffuse\n") + kLitColorTexture},
        {"Standard", std::string("program = diffuse\n") + kLitColorTexture},
        {"Bumped Diffuse", std::string("program = bumped\n") + kLitColorTexture + kBumpMap},
        {"Legacy Shaders/Bumped Diffuse", std::string("program = bumped\n") + kLitColorTexture + kBumpMap},
        {"Fur", std::string("program = fur\n") + kLitColorTexture + kFurTex},
        {"Unlit/Color", "program = unlit_color\nproperty = _Color color 1 1 1 1\n"},
        {"Unlit/Texture", std::string("program = unlit_texture\n") + kLitColorTexture},
        {"Unlit/Transparent",
         std::string("program = unlit_texture\nblend = alpha\nqueue = 3000\nzwrite = off\n") + kLitColorTexture},
        {"UI/Default",
         std::string("program = ui\nblend = alpha\nqueue = 3000\nzwrite = off\ncull = off\n") + kLitColorTexture},
        {"Sprites/Default",
         std::string("program = ui\nblend = alpha\nqueue = 3000\nzwrite = off\ncull = off\n") + kLitColorTexture},
    };
    return table;
}

std::map<std::string, std::shared_ptr<Shader>>& Cache() {
    static std::map<std::string, std::shared_ptr<Shader>> cache;
    return cache;
}

std::string Trim(const std::string& s) {
    const size_t a = s.find_first_not_of(" \t\r\n");
    if (a == std::string::npos) return "";
    const size_t b = s.find_last_not_of(" \t\r\n");
    return s.substr(a, b - a + 1);
}

// Reads the part after "property =", split at white space. "_Color color 1 0.5" gives (1, 0.5, 0,
// 0): the first failed read stops the later ones too, and components not read keep their zero. A
// missing type or an unknown one gives no property.
std::optional<ShaderProperty> ParseProperty(const std::string& value) {
    std::istringstream in(value);
    ShaderProperty p;
    std::string type;
    if (!(in >> p.name >> type)) return std::nullopt;
    if (type == "color" || type == "vector") {
        p.type = type == "color" ? ShaderPropertyType::Color : ShaderPropertyType::Vector;
        for (int i = 0; i < 4; ++i) {
            float f = 0.0f;
            if (in >> f) p.defaultValue[i] = f;
        }
    } else if (type == "float") {
        p.type = ShaderPropertyType::Float;
        float f = 0.0f;
        if (in >> f) p.defaultValue.x = f;
    } else if (type == "texture") {
        p.type = ShaderPropertyType::Texture;
        std::string def;
        if (in >> def) p.defaultTexture = def;
    } else {
        return std::nullopt;
    }
    return p;
}

}  // namespace

std::shared_ptr<Shader> Shader::Parse(const std::string& name, const std::string& text) {
    auto s = std::make_shared<Shader>();
    s->m_name = name;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        // Trimming also takes off the carriage return that getline leaves on lines ending in CRLF.
        line = Trim(line);
        if (line.empty() || line[0] == '#') continue;
        // The first equals sign splits the line, so a value may contain others.
        const size_t eq = line.find('=');
        if (eq == std::string::npos) continue;
        const std::string key = Trim(line.substr(0, eq));
        const std::string value = Trim(line.substr(eq + 1));
        if (key == "program")
            s->m_program = value;
        else if (key == "blend") {
            if (value == "alpha")
                s->m_blend = BlendMode::Alpha;
            else if (value == "additive")
                s->m_blend = BlendMode::Additive;
            else
                s->m_blend = BlendMode::Opaque;
        } else if (key == "queue") {
            // stoi throws for text without a leading number and for one too large for an int; the
            // queue then stays as it was, 2000 unless an earlier line set it.
            try {
                s->m_queue = std::stoi(value);
            } catch (const std::exception&) {
                // an unreadable queue keeps the default
            }
        } else if (key == "cull") {
            s->m_cull = value == "front" ? CullMode::Front : value == "off" ? CullMode::Off : CullMode::Back;
        } else if (key == "zwrite") {
            s->m_zwrite = value != "off";
        } else if (key == "property") {
            if (auto p = ParseProperty(value)) {
                // A repeated property replaces the earlier one and moves to the end of the list,
                // so names stay unique and GetProperty's first match is the only one.
                std::erase_if(s->m_properties, [&](const ShaderProperty& q) { return q.name == p->name; });
                s->m_properties.push_back(*p);
            }
        }
    }
    return s;
}

std::shared_ptr<Shader> Shader::Find(const std::string& nameOrPath) {
    auto& cache = Cache();
    if (auto it = cache.find(nameOrPath); it != cache.end()) return it->second;
    std::shared_ptr<Shader> found;
    for (const BuiltIn& b : BuiltIns())
        if (nameOrPath == b.name) found = Parse(b.name, b.text);
    // Built-ins come first, so a packaged file with a built-in's name is not reached. Without a
    // current engine only built-ins and cached shaders can be found.
    if (!found && Engine::HasCurrent() && !nameOrPath.empty()) {
        Resources& res = Engine::Current().resources();
        if (res.Exists(nameOrPath))
            if (auto text = res.LoadText(nameOrPath)) found = Parse(nameOrPath, *text);
    }
    // A miss is not cached, so a later call can still succeed once an engine or the resource is
    // there.
    if (found) cache[nameOrPath] = found;
    return found;
}

// Shaders still held elsewhere stay alive through their shared pointers, but the next Find of the
// same name returns a different object.
void Shader::ClearCache() { Cache().clear(); }

bool Shader::HasProperty(const std::string& property) const { return GetProperty(property).has_value(); }

std::optional<ShaderProperty> Shader::GetProperty(const std::string& property) const {
    for (const auto& p : m_properties)
        if (p.name == property) return p;
    return std::nullopt;
}

}  // namespace engine
