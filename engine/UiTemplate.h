#pragma once
// UI templates: node trees kept as JSON data files under the resources ("UI/<Name>.json"),
// built by name under a parent (usually a canvas, or an inactive template holder from which
// screens clone their panels).
//
// A file holds one node:
//   { "name": "Panel", "active": true, "layer": "UI",
//     "rect": { "anchorMin": [0, 0], "anchorMax": [1, 1], "pivot": [0.5, 0.5],
//               "anchoredPosition": [0, 0], "sizeDelta": [0, 0] },
//     "components": [ { "type": "Image", "sprite": "bg", "color": "#FFFFFFFF" },
//                     { "type": "Button", "targetGraphic": "" } ],
//     "children": [ ... ] }
// "position", "rotation" (degrees) and "scale" are the node's local placement; "offsetMin" and
// "offsetMax" may stand in a rect for the position and size. A field that refers to another
// node's component gives that node's path from the component's node ("" itself, "A/B" below,
// "../C" a sibling). The root takes the layer "UI" unless the file says otherwise.
//
// A file that does not parse fails with DataFileError "<file>:<line>: <reason>"; an unknown
// component or field, a value of the wrong kind or a path that leads nowhere fails with
// "<file>: node <path>: <reason>", and so does a tree nested deeper than kMaxDepth levels (the
// root is level 1). Nothing of a failed build stays in the scene.
#include <functional>
#include <initializer_list>
#include <nlohmann/json_fwd.hpp>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/Math.h"
#include "engine/Node.h"
#include "engine/ui/JsonFile.h"

namespace engine {

// The fields of one component entry, read with the file and node named in every error.
class TemplateFields {
public:
    TemplateFields(const nlohmann::json& entry, std::string file, std::string nodePath, std::string type);

    bool Has(const std::string& key) const;
    // Marks a field as read by the caller.
    void Accept(const std::string& key) { m_used.insert(key); }
    // The raw value of a present field, marked as read.
    const nlohmann::json& Take(const std::string& key);
    float Float(const std::string& key, float fallback);
    int Int(const std::string& key, int fallback);
    bool Bool(const std::string& key, bool fallback);
    std::string String(const std::string& key, const std::string& fallback);
    Vec2 Vector2(const std::string& key, Vec2 fallback);
    Vec3 Vector3(const std::string& key, Vec3 fallback);
    Vec4 Vector4(const std::string& key, Vec4 fallback);
    // A colour: [r, g, b, a] (0 to 1, alpha optional) or "#RRGGBB" / "#RRGGBBAA".
    Vec4 Color(const std::string& key, Vec4 fallback);
    // A value of an enumeration by one of its names.
    template <class E>
    E Enum(const std::string& key, E fallback, std::initializer_list<std::pair<const char*, E>> names) {
        std::vector<std::string> list;
        for (const auto& [n, v] : names) list.push_back(n);
        const int i = EnumIndex(key, list);
        if (i < 0) return fallback;
        return (names.begin() + i)->second;
    }
    // A handle to the component of kind T on the node at the path, set once the whole tree is
    // built. An empty handle field ("" path with no such component) fails.
    template <class T>
    void Reference(const std::string& key, Ref<T>& target, const char* typeName) {
        DeferReference(key, typeName, [&target](Node* n) {
            T* c = n->GetComponent<T>();
            if (c) target = Ref<T>(c);
            return c != nullptr;
        });
    }
    // Fails with the file, the node and the component in the text.
    [[noreturn]] void Fail(const std::string& reason) const;

    struct Deferred {
        std::string path;
        std::string field;
        std::string typeName;
        std::function<bool(Node*)> assign;
    };
    std::vector<Deferred>& deferred() { return m_deferred; }
    // Fails for a key that no reader asked for (a misspelt field).
    void CheckAllUsed() const;

private:
    const nlohmann::json* Value(const std::string& key);
    int EnumIndex(const std::string& key, const std::vector<std::string>& names);
    void DeferReference(const std::string& key, const char* typeName, std::function<bool(Node*)> assign);
    std::vector<float> Numbers(const std::string& key, size_t min, size_t max);

    const nlohmann::json& m_entry;
    std::string m_file, m_nodePath, m_type;
    std::set<std::string> m_used;
    std::vector<Deferred> m_deferred;
};

class UiTemplate {
public:
    // The deepest nesting of nodes a template may have.
    static constexpr int kMaxDepth = 64;

    using ComponentReader = std::function<void(Node& node, TemplateFields& fields)>;

    // Builds "UI/<name>.json" under the parent (top level when null) and returns its root.
    static Node* Instantiate(const std::string& name, Node* parent = nullptr);
    // Builds a template file by resource path.
    static Node* InstantiateFile(const std::string& resourcePath, Node* parent = nullptr);
    // Builds from text; `fileName` names it in errors.
    static Node* InstantiateText(const std::string& text, const std::string& fileName, Node* parent = nullptr);

    // Teaches templates a component type: the reader adds it to the node and reads its fields.
    static void RegisterComponent(const std::string& type, ComponentReader reader);
    static bool HasComponentType(const std::string& type);
};

} // namespace engine
