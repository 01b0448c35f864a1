/*
 * Swaps the placeholder materials of renderers for shared packaged ones and chooses each texture
 * by a remembered suffix. Setup_materials_co starts a walk whose Work cleans each slot's name,
 * looks up the suffix under it, awaits the texture through Load and gives the renderer its new
 * list last. The preference store and G::material_texs both hold suffixes by material name;
 * Change_material compares against the map to skip a needless load. Setup_materials does its swap
 * without suspending and writes to neither store.
 */
#include "stage/ModelUtil.h"

#include <utility>

#include "data/SettingIni.h"
#include "engine/Engine.h"
#include "engine/Material.h"
#include "engine/PreferenceStore.h"
#include "engine/Renderer.h"
#include "engine/Texture.h"
#include "model/G.h"
#include "stage/ABControl.h"
#include "util/EnumUtil.h"
#include "util/RegexUtil.h"

namespace {

std::string Before(const std::string& s, const std::string& sep) {
    const size_t at = s.find(sep);
    return at == std::string::npos ? s : s.substr(0, at);
}

std::string RemoveAll(std::string s, const std::string& what) {
    // An empty search text is found at every position and erases nothing, so the loop below would
    // never end.
    if (what.empty()) return s;
    for (size_t at = s.find(what); at != std::string::npos; at = s.find(what, at)) s.erase(at, what.size());
    return s;
}

std::string TrimBlanks(const std::string& s) {
    const char* ws = " \t\n\r\f\v";
    const size_t a = s.find_first_not_of(ws);
    if (a == std::string::npos) return "";
    return s.substr(a, s.find_last_not_of(ws) - a + 1);
}

engine::PreferenceStore& Prefs() { return engine::Engine::Current().prefs(); }

std::shared_ptr<engine::Texture> AsTexture(const std::shared_ptr<engine::Object>& o) {
    return std::dynamic_pointer_cast<engine::Texture>(o);
}

}  // namespace

std::string ModelUtil::CleanName(const std::string& materialName) {
    // The match includes the "(" that ended it. That bracket has to go before the trim, since the
    // blank in front of it is only then at the end.
    std::string m = RegexUtil::Get1stMatch("[^\\(]+?(\\(|$)", materialName);
    while (!m.empty() && m.front() == '(') m.erase(m.begin());
    while (!m.empty() && m.back() == '(') m.pop_back();
    return TrimBlanks(m);
}

std::string ModelUtil::TemplateSuffix(const std::string& textureName) {
    // The match starts right after the first "-" and runs on over later ones: "wall-red-2" gives
    // "red-2".
    return RegexUtil::Get1stMatch("(?<=-)(.*)", textureName);
}

std::string ModelUtil::SuffixOf(const std::string& matName, const std::string& textureName) {
    if (textureName == matName) return "";
    std::string b = Before(matName, "-");
    // A "__" tail is not part of the texture's name: material "wall__2" with texture "wall-red"
    // searches for "wall-" and gives "red".
    if (const size_t at = b.rfind("__"); at != std::string::npos) b = b.substr(0, at);
    return RemoveAll(textureName, b + "-");
}

std::string ModelUtil::GetTexPath(const std::string& matName, const std::string& addtexName, const std::string& path) {
    const std::string base = Before(matName, "-");
    if (addtexName.empty()) return path + "/" + base + ".tga";
    return path + "/" + base + "-" + addtexName + ".tga";
}

void ModelUtil::SaveMaterialData(const std::string& matName, const std::string& addtexName) {
    engine::PreferenceStore& prefs = Prefs();
    // Reaches storage with the game's next save, as every other value does (one commit, not one
    // per material at start-up).
    prefs.SetString(matName, addtexName);
    G::material_texs.insert_or_assign(matName, addtexName);
}

engine::Routine ModelUtil::Load(std::string path, std::shared_ptr<std::shared_ptr<engine::Object>> out) {
    engine::Ref<ABControl> ab(ABControl::V);
    if (!ab) co_return;
    auto done = std::make_shared<bool>(false);
    ab->m_filepath = path;
    ab->m_bRemote = false;
    // The answer is copied inside the callback because the loader goes on to other queued
    // requests. The callback shares ownership of done and out, so it can still write to them if
    // this routine has already ended.
    ab->set_m_reqcb([ab, done, out] {
        *out = ab->m_retobj;
        *done = true;
    });
    while (!*done && ab) co_await engine::NextFrame{};
}

engine::Routine ModelUtil::Setup_materails_co_class::Work(engine::Node* t) {
    engine::Ref<engine::Renderer> r(t ? t->GetComponent<engine::Renderer>() : nullptr);
    if (!r) co_return;
    engine::MaterialList list;
    // A copy of the slots, as the loop suspends at each load and the renderer may change or go
    // meanwhile.
    const engine::MaterialList slots = r->sharedMaterials();
    for (const std::shared_ptr<engine::Material>& slot : slots) {
        if (!slot) continue;
        const std::string name = CleanName(slot->name);
        // A material without a stored suffix starts with the one its template texture carries:
        // "wall-red" stores "red".
        if (!Prefs().HasKey(name)) {
            const std::shared_ptr<engine::Texture> tex = slot->mainTexture();
            if (!tex) continue;
            Prefs().SetString(name, TemplateSuffix(tex->name));
        }
        const std::string suffix = Prefs().GetString(name);
        const std::shared_ptr<engine::Material> sub = engine::Material::Find(m_materialDir + "/" + name);
        if (!sub) continue;
        // Fills a gap only; a suffix already in the map stays until a texture has loaded.
        if (!G::material_texs.contains(name)) G::material_texs.insert_or_assign(name, suffix);
        auto got = std::make_shared<std::shared_ptr<engine::Object>>();
        co_await Load(GetTexPath(name, suffix, m_textureDir), got);
        // When the variant gives no asset, the stored suffix is cleared before the plain texture
        // is tried, so the next set-up asks for the plain one directly.
        if (!*got) {
            SaveMaterialData(name, "");
            co_await Load(GetTexPath(name, "", m_textureDir), got);
        }
        if (const std::shared_ptr<engine::Texture> tex = AsTexture(*got)) {
            sub->SetMainTexture(tex);
            // The suffix is read back from the texture that arrived, so the stores record what is
            // shown, not what was requested.
            SaveMaterialData(sub->name, SuffixOf(name, tex->name));
            const auto normal = SettingIni::get("cage.ini", EnumUtil::ToString(G::cage_id()), sub->name);
            if (normal) {
                auto bump = std::make_shared<std::shared_ptr<engine::Object>>();
                co_await Load(kNormalMapFolder + *normal, bump);
                if (const std::shared_ptr<engine::Texture> map = AsTexture(*bump)) sub->SetTexture(kBumpMap, map);
            }
        }
        // Added even if no texture loaded; the packaged material then keeps the texture it had.
        list.push_back(sub);
    }
    // The renderer is checked again after the awaits, and an empty list leaves its own materials
    // in place.
    if (r && !list.empty()) r->SetSharedMaterials(std::move(list));
}

engine::Routine ModelUtil::Setup_materials_co(engine::Node* root, std::string materialDir, std::string textureDir,
                                              std::string /*suffix*/, engine::Component* host) {
    engine::Ref<engine::Component> keep(host);
    auto walk = std::make_shared<Setup_materails_co_class>(std::move(materialDir), std::move(textureDir));
    auto done = std::make_shared<bool>(false);
    walk->Run(root, host, [done] { *done = true; });
    while (!*done && keep) co_await engine::NextFrame{};
}

engine::Routine ModelUtil::Change_material(std::string matName, std::string addtexName, std::string path) {
    if (G::material_texs.contains(matName) && G::material_texs.at(matName) == addtexName) co_return;
    const std::shared_ptr<engine::Material> m = engine::Material::Find(std::string(kMaterialFolder) + "/" + matName);
    if (!m) co_return;
    auto got = std::make_shared<std::shared_ptr<engine::Object>>();
    co_await Load(GetTexPath(matName, addtexName, path), got);
    // Material and stored suffix change together or not at all; unlike Work, a failed load does
    // not fall back to the plain texture.
    if (const std::shared_ptr<engine::Texture> tex = AsTexture(*got)) {
        m->SetMainTexture(tex);
        SaveMaterialData(matName, addtexName);
    }
}

void ModelUtil::Setup_materials(engine::Node* root, const std::string& materialDir, const std::string& textureDir,
                                const std::string& suffix) {
    if (!root) return;
    HierarchyUtility::TraverseRenderer(root, [&](engine::Renderer* r) {
        engine::MaterialList list;
        for (const std::shared_ptr<engine::Material>& slot : r->sharedMaterials()) {
            // Leaves only this renderer's callback: one empty slot or unknown material keeps its
            // whole original list.
            if (!slot) return;
            const std::string name = CleanName(slot->name);
            const std::shared_ptr<engine::Material> sub = engine::Material::Find(materialDir + "/" + name);
            if (!sub) return;
            if (auto tex = engine::Texture::Load(textureDir + "/" + Before(name, "-") + suffix))
                sub->SetMainTexture(tex);
            list.push_back(sub);
        }
        r->SetSharedMaterials(std::move(list));
    });
}
