/*
 * Builds cages and hamsters as node trees from packages, and poses such a tree from an animation
 * clip. Both builders fetch assets through First, which goes through Open, and Open keeps opened
 * packages in m_open for later calls. Parts are then found by node name; a missing furniture piece
 * or texture is left out, while a missing cage shell or hamster model gives null. Materials are
 * copied before a texture is set on them, because other renderers may share the original. Pose
 * uses no stage state and works on a model that is already built.
 */
#include "tests/content/ContentStage.h"

#include <cmath>

#include "engine/Material.h"
#include "engine/Renderer.h"
#include "engine/Texture.h"

using engine::Node;

ContentStage::ContentStage(const std::string& dataDir) : m_folders(engine::PackageFolders::Default(dataDir)) {}

// Only a package that opened is remembered, so a path that failed is looked up again on the next
// call.
std::shared_ptr<engine::AssetPackage> ContentStage::Open(const std::string& path) {
    if (auto it = m_open.find(path); it != m_open.end()) return it->second;
    auto file = m_folders.LocatePacked(path);
    auto p = file ? engine::AssetPackage::OpenFile(*file, path) : nullptr;
    if (p) m_open[path] = p;
    return p;
}

namespace {

// Searches depth first, starting with the node itself, so the first match in child order wins. The
// node must not be null.
Node* FindDeep(Node* n, const std::string& name) {
    if (n->name() == name) return n;
    for (int i = 0; i < n->childCount(); ++i)
        if (Node* f = FindDeep(n->GetChild(i), name)) return f;
    return nullptr;
}

}  // namespace

Node* ContentStage::BuildCage(char letter, bool djungarian) {
    const std::string l(1, letter);
    auto shell = First<engine::ObjectTemplate>("ham_bg_model/cage_" + l + ".fbx");
    if (!shell) return nullptr;
    Node* cage = shell->Instantiate();
    // Each mount node name goes with the package that fills it. Only the house and the water have
    // a djungarian variant; wheel, sandpit and dish are the same for both. For letter 'a' the
    // golden house is "ham_bg_model/obj_house_a.fbx".
    const std::pair<const char*, std::string> pieces[] = {
        {"obj_house", djungarian ? "jan/model_house/jobj_house_" + l + ".fbx" : "ham_bg_model/obj_house_" + l + ".fbx"},
        {"obj_wheel", "ham_bg_model/obj_wheel_" + l + ".fbx"},
        {"obj_water", djungarian ? "jan/model_water/jobj_water_" + l + ".fbx" : "ham_bg_model/obj_water_" + l + ".fbx"},
        {"obj_sandpit", "ham_bg_model/obj_sandpit_" + l + ".fbx"},
        {"obj_dish", "ham_bg_model/obj_dish_" + l + ".fbx"}};
    for (const auto& [mount, path] : pieces) {
        auto t = First<engine::ObjectTemplate>(path);
        Node* at = FindDeep(cage, mount);
        if (!t || !at) continue;
        t->Instantiate(at);
    }
    if (djungarian) {
        // The djungarian house wears its own texture, and the cage's floor and walls double.
        if (auto tex = First<engine::Texture>("jan/texture_house/jhouse_" + l + ".png"))
            if (Node* house = FindDeep(cage, "jobj_house_" + l))
                for (auto* r : house->GetComponentsInChildren<engine::MeshRenderer>()) {
                    // The copy keeps the new texture on this house alone. Every mesh renderer
                    // under the house needs a material here, as it is dereferenced.
                    auto m = std::make_shared<engine::Material>(*r->sharedMaterial());
                    m->SetMainTexture(tex);
                    r->SetSharedMaterial(m);
                }
        for (const char* n : {"bg_a_wall", "bg_a_floor"})
            if (Node* w = FindDeep(cage, n)) w->SetLocalScale(engine::Vec3(2.0f));
    }
    return cage;
}

Node* ContentStage::BuildHamster(const std::string& modelPath, const std::string& coatPath, const std::string& furPath,
                                 const std::string& furMaterial, bool baby) {
    auto t = First<engine::ObjectTemplate>(modelPath);
    auto coat = First<engine::Texture>(coatPath);
    auto fur = First<engine::Texture>(furPath);
    // Only the model is required. Coat and fur are checked one by one below, and a missing one
    // leaves the packaged material's own texture.
    if (!t) return nullptr;
    Node* h = t->Instantiate();
    if (Node* body = FindDeep(h, baby ? "ham_gold_baby_body" : "ham_gold_body"))
        if (auto* r = body->GetComponent<engine::SkinnedMeshRenderer>())
            if (auto packed = engine::Material::Find(furMaterial)) {
                auto m = std::make_shared<engine::Material>(*packed);
                if (coat) m->SetMainTexture(coat);
                if (fur) m->SetTexture("_FurTex", fur);
                r->SetSharedMaterial(m);
            }
    // The eyes take the packaged material itself, without a copy, because nothing on it is
    // changed.
    for (const char* eye : {"ham_gold_eye_R", "ham_gold_eye_L"})
        if (Node* e = FindDeep(h, eye))
            if (auto* r = e->GetComponent<engine::MeshRenderer>())
                if (auto m = engine::Material::Find("ham_gold_material/ham_gold_eye")) r->SetSharedMaterial(m);
    return h;
}

// Snaps to keys and does not blend between them. Tracks whose path leads to no node are passed
// over.
void ContentStage::Pose(Node* model, const engine::AnimationClip& clip, float time) {
    // On a tie the earlier key stays: with keys at 0 and 1 and time 0.5 the result is index 0.
    // Empty keys also give 0, so the caller must check before indexing.
    auto nearest = [time](const auto& keys) {
        size_t best = 0;
        for (size_t i = 0; i < keys.size(); ++i)
            if (std::fabs(keys[i].time - time) < std::fabs(keys[best].time - time)) best = i;
        return best;
    };
    // Walks the path one name at a time: "a/b" finds "a" under the model, then "b" under that. An
    // empty path is the model itself, and a name that is not found ends the walk with null.
    auto at = [model](const std::string& path) {
        Node* n = model;
        size_t from = 0;
        while (n && from <= path.size() && !path.empty()) {
            const size_t slash = path.find('/', from);
            n = n->Find(path.substr(from, slash == std::string::npos ? std::string::npos : slash - from));
            if (slash == std::string::npos) break;
            from = slash + 1;
        }
        return n;
    };
    for (const auto& t : clip.nodeTracks) {
        Node* n = at(t.path);
        if (!n) continue;
        // A track may carry only one of the two channels; the other keeps the node's present
        // value.
        if (!t.rotation.empty()) n->SetLocalRotation(t.rotation[nearest(t.rotation)].value);
        if (!t.translation.empty()) n->SetLocalPosition(t.translation[nearest(t.translation)].value);
    }
    for (const auto& t : clip.blendShapeTracks)
        if (Node* n = at(t.path))
            if (auto* r = n->GetComponent<engine::SkinnedMeshRenderer>()) r->SetBlendShapeWeight(t.shapeIndex, t.weights[nearest(t.weights)].value);
}
