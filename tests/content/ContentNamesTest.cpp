// Every name the game loads exists in the generated packages with the structure it needs:
// hamster skeletons and blend shapes, cage shells and their mount nodes, furniture parts,
// props, marks and effects, coats, skins, textures and the packaged materials; and every clip
// the game plays is held by one of the clip sets.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>

#include "engine/AnimationClip.h"
#include "engine/Layers.h"
#include "engine/Material.h"
#include "engine/Physics.h"
#include "engine/Renderer.h"
#include "engine/Shader.h"
#include "engine/Texture.h"
#include "engine/assets/Sha256.h"
#include "engine/assets/TextAsset.h"
#include "tests/content/ContentStage.h"
#include "tests/support/TestWorld.h"

using engine::Node;

namespace {

// Reads all bytes unchanged, as the size and hash checks need. A file that can't be opened gives
// an empty string rather than an error, so a missing file shows up only in what the caller checks
// next.
std::string Read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::string Resource(const std::string& rel) { return Read(std::string(HAMSTER_RESOURCES_DIR) + "/" + rel); }

// Cuts carriage returns and spaces from the end of each line and drops lines that are then empty.
// Callers rely on this when they look at l[0] without a check. Spaces at the start of a line stay.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    std::string l;
    while (std::getline(in, l)) {
        while (!l.empty() && (l.back() == '\r' || l.back() == ' ')) l.pop_back();
        if (!l.empty()) out.push_back(l);
    }
    return out;
}

// Collects the key and value pairs of one section in file order, keeping repeated keys. The split
// is at the first '=', so a value may hold more of them, and spaces around it are not trimmed. An
// absent section gives an empty list, and a loop over it then checks nothing.
std::vector<std::pair<std::string, std::string>> Section(const std::string& text, const std::string& name) {
    std::vector<std::pair<std::string, std::string>> out;
    bool in = false;
    for (const std::string& l : Lines(text)) {
        if (l[0] == ';') continue;
        if (l[0] == '[') {
            in = l == "[" + name + "]";
            continue;
        }
        if (const size_t eq = l.find('='); in && eq != std::string::npos) out.emplace_back(l.substr(0, eq), l.substr(eq + 1));
    }
    return out;
}

// Parses everything from behind the first "data=" to the end of the file, so nothing may follow
// the array. Text without "data=" gives an empty array. The last argument of parse turns
// exceptions off, so broken JSON comes back as a discarded value.
nlohmann::json DataArray(const std::string& rel) {
    const std::string text = Resource(rel);
    const size_t at = text.find("data=");
    return at == std::string::npos ? nlohmann::json::array() : nlohmann::json::parse(text.substr(at + 5), nullptr, false);
}

// Looks at the node itself, then goes depth first through its children in order. If several nodes
// share the name, the first on that path is the answer; null means there is none.
Node* FindDeep(Node* n, const std::string& name) {
    if (n->name() == name) return n;
    for (int i = 0; i < n->childCount(); ++i)
        if (Node* f = FindDeep(n->GetChild(i), name)) return f;
    return nullptr;
}

// Counts the steps up to the root: 0 for the root itself, 1 for its child. If root is not above n,
// the count runs to the top of the tree.
int Depth(const Node* n, const Node* root) {
    int d = 0;
    for (; n && n != root; n = n->parent()) ++d;
    return d;
}

// One object package: its path, the name its template must have, and the nodes that must be
// somewhere in its tree. With an empty node list, the name and the presence of a renderer are
// still checked.
struct Template {
    std::string package, asset;
    std::vector<std::string> nodes;
};

// Joins fixed names with the models named in the packaged settings, so a new food or prop in those
// tables is checked without a change here. The node, material and package list tests all walk this
// list. A model named by several rows appears several times, which only repeats its checks.
std::vector<Template> Templates() {
    std::vector<Template> t;
    const std::vector<std::string> skeleton = {"All_Ctrl", "object_Ctrl", "joint_Hips", "joint_Head", "weapon_R", "ham_gold_eye_R", "ham_gold_eye_L"};
    // Each hamster needs the common skeleton plus its own body node. The babies of both breeds
    // have "ham_gold_baby_body", the others "ham_gold_body", also in the jungarian model.
    auto ham = [&](std::string package, std::string asset, std::string body) {
        Template x{std::move(package), std::move(asset), skeleton};
        x.nodes.push_back(std::move(body));
        t.push_back(x);
    };
    ham("ham_gold_model/ham_gold_a.fbx", "ham_gold_a", "ham_gold_body");
    ham("ham_gold_model/ham_gold_child.fbx", "ham_gold_child", "ham_gold_body");
    ham("ham_gold_model/ham_gold_baby.fbx", "ham_gold_baby", "ham_gold_baby_body");
    ham("jan/model/ham_jungarian.fbx", "ham_jungarian", "ham_gold_body");
    ham("jan/model/ham_jungarian_baby.fbx", "ham_jungarian_baby", "ham_gold_baby_body");
    // The wall and floor nodes are named "bg_a_" in every shell, also in cages b and c and in the
    // seasonal ones.
    const std::vector<std::string> shell = {"bg_a_wall", "bg_a_floor", "obj_house", "obj_wheel", "obj_water", "obj_sandpit", "obj_dish"};
    // The letter goes into the package, the template and the node names alike: for 'b',
    // "ham_bg_model/obj_house_b.fbx" must hold "obj_house_b" with a node "house_b2".
    for (char c : std::string("abc")) {
        const std::string L(1, c);
        t.push_back({"ham_bg_model/cage_" + L + ".fbx", "cage_" + L, shell});
        t.push_back({"ham_bg_model/obj_house_" + L + ".fbx", "obj_house_" + L, {"house_" + L + "2"}});
        t.push_back({"jan/model_house/jobj_house_" + L + ".fbx", "jobj_house_" + L, {"house_" + L + "2"}});
        t.push_back({"ham_bg_model/obj_wheel_" + L + ".fbx", "obj_wheel_" + L, {"wheel_" + L + "1"}});
        t.push_back({"ham_bg_model/obj_water_" + L + ".fbx", "obj_water_" + L, {}});
        t.push_back({"jan/model_water/jobj_water_" + L + ".fbx", "jobj_water_" + L, {"water_" + L + "1", "water_" + L + "2", "water_" + L + "3"}});
        t.push_back({"ham_bg_model/obj_sandpit_" + L + ".fbx", "obj_sandpit_" + L, {}});
        t.push_back({"ham_bg_model/obj_dish_" + L + ".fbx", "obj_dish_" + L, {"dish_" + L + "_food"}});
    }
    t.push_back({"ham_bg_extra/christmas/cage_a_christmas.fbx", "cage_a_christmas", shell});
    t.push_back({"ham_bg_extra/newyear/cage_a_newyear.fbx", "cage_a_newyear", shell});
    // This package holds "SB_effect" too, so the entry also fixes that the template found first is
    // "SB_".
    t.push_back({"ham_stage/toilet_mark.fbx", "SB_", {"SB_sr", "SB_obj1", "SB_obj2"}});
    t.push_back({"ham_stage/camera_plane.fbx", "camera_plane", {}});
    // Props: the food settings' models and every prop the event lists attach.
    for (const auto& [item, model] : Section(Resource("SettingIni/foodobj.ini"), "item"))
        t.push_back({"ham_obj_model/" + model + ".fbx", model, {}});
    // A row can name up to four props, object_name1 to object_name4. A missing key reads as "#",
    // the tables' mark for none, and both are skipped.
    for (const auto& e : DataArray("EventInfo/attach_obj_info.ini"))
        for (int k = 1; k <= 4; ++k)
            if (const std::string n = e.value("object_name" + std::to_string(k), std::string("#")); n != "#")
                t.push_back({"ham_obj_model/" + n + ".fbx", n, {}});
    return t;
}

// Texture packages whose first asset is a texture of that name.
std::vector<std::pair<std::string, std::string>> Textures() {
    std::vector<std::pair<std::string, std::string>> t = {
        {"ham_gold_texture/ham_gold-fur.tga", "ham_gold-fur"},     {"ham_gold_texture/ham_gold_baby-fur.tga", "ham_gold_baby-fur"},
        {"ham_gold_texture/ham_gold-baby.png", "ham_gold-baby"},   {"jan/texture/ham_jangarian-fur.tga", "ham_jangarian-fur"},
        {"jan/texture/ham_jungarian-baby.png", "ham_jungarian-baby"}, {"ham_bg_texture/bg_a_wall-snow.tga", "bg_a_wall-snow"},
        {"ham_bg_extra/christmas/cage_a_christmas_tree.tga", "cage_a_christmas_tree"},
        {"ham_bg_extra/newyear/cage_a_newyear_kagamimochi.tga", "cage_a_newyear_kagamimochi"},
    };
    // Eight lettered coats for each of the two breeds, 16 textures in all.
    for (char c : std::string("abcdefgh")) {
        t.push_back({std::string("ham_gold_texture/ham_gold-") + c + ".png", std::string("ham_gold-") + c});
        t.push_back({std::string("jan/texture/ham_jungarian-") + c + ".png", std::string("ham_jungarian-") + c});
    }
    for (char c : std::string("abc")) {
        const std::string L(1, c);
        t.push_back({"jan/texture_house/jhouse_" + L + ".png", "jhouse_" + L});
        // The value serves as both the package's file name and the texture's name. The key
        // "item_id" is left out because its value is no texture.
        for (const auto& [material, normal] : Section(Resource("SettingIni/cage.ini"), L))
            if (material != "item_id") t.push_back({"ham_bg_texture/" + normal, normal});
        // The settings name the dish textures for cage a only, and the names for the other cages
        // are derived from them.
        for (const auto& [item, dish] : Section(Resource("SettingIni/foodobj.ini"), "dish")) {
            std::string name = dish;
            // Swaps the three characters "_a_" for the cage's letter: "dish_a_natural" becomes
            // "dish_b_natural" for cage b. Each dish name must contain "_a_", since replace throws
            // std::out_of_range when find has no match.
            name.replace(name.find("_a_"), 3, "_" + L + "_");
            t.push_back({"ham_bg_texture/" + name, name});
        }
    }
    // One skin package per line of the skin list, named as the skin.
    for (const std::string& line : Lines(Resource("Skin/remote_skin_list.txt"))) {
        // Takes what follows the last slash. In a line without a slash, rfind gives npos, and
        // adding 1 wraps it to 0, so the whole line is the name.
        std::string name = line.substr(line.rfind('/') + 1);
        // Cuts the last four characters, so each line must end in a dot and a three-letter
        // extension, as in ".png".
        t.push_back({line, name.substr(0, name.size() - 4)});
    }
    return t;
}

}  // namespace

// Opens the generated packages through a fresh ContentStage for each test. The material and shader
// caches are emptied first, so that a lookup can't be answered with something an earlier test left
// there. The stage is made after the base set-up and dropped before the base tear-down, so it
// lives wholly inside the test world.
class ContentNames : public TestWorld {
protected:
    void SetUp() override {
        TestWorld::SetUp();
        engine::Material::ClearCache();
        engine::Shader::ClearCache();
        m_stage = std::make_unique<ContentStage>(m_dataDir);
    }
    void TearDown() override {
        m_stage.reset();
        engine::Material::ClearCache();
        TestWorld::TearDown();
    }
    std::unique_ptr<ContentStage> m_stage;
};

TEST_F(ContentNames, EveryTemplateHasItsNodes) {
    for (const Template& t : Templates()) {
        // A missing package ends the test here, since its template is used right below. Wrong
        // names and missing nodes are only noted, so one run lists them for every template up to
        // that point.
        auto tpl = m_stage->First<engine::ObjectTemplate>(t.package);
        ASSERT_NE(tpl, nullptr) << t.package;
        EXPECT_EQ(tpl->name(), t.asset) << t.package;
        Node* root = tpl->Instantiate();
        EXPECT_EQ(root->name(), t.asset);
        for (const std::string& n : t.nodes) EXPECT_NE(FindDeep(root, n), nullptr) << t.package << ": " << n;
        EXPECT_FALSE(root->GetComponentsInChildren<engine::Renderer>(true).empty()) << t.package << " draws nothing";
    }
}

TEST_F(ContentNames, HamstersHaveTheirControlPointBlendShapesAndAttachBones) {
    std::set<std::string> attachBones;
    for (const auto& e : DataArray("EventInfo/attach_obj_info.ini"))
        for (int k = 1; k <= 4; ++k)
            if (const std::string b = e.value("bone" + std::to_string(k), std::string("#")); b != "#") attachBones.insert(b);
    // With no bones collected, the bone check below would pass without looking at anything.
    ASSERT_FALSE(attachBones.empty());
    const std::vector<std::pair<std::string, std::string>> models = {
        {"ham_gold_model/ham_gold_a.fbx", "ham_gold_body"},        {"ham_gold_model/ham_gold_child.fbx", "ham_gold_body"},
        {"ham_gold_model/ham_gold_baby.fbx", "ham_gold_baby_body"}, {"jan/model/ham_jungarian.fbx", "ham_gold_body"},
        {"jan/model/ham_jungarian_baby.fbx", "ham_gold_baby_body"}};
    // The order counts: shape 0 must be "eye_close", shape 1 "cheek", and so on, because the
    // shapes are compared by index.
    const std::vector<std::string> debugCaptions = {"eye_close", "cheek", "debu", "Beard"};
    for (const auto& [path, bodyName] : models) {
        Node* root = m_stage->First<engine::ObjectTemplate>(path)->Instantiate();
        Node* all = FindDeep(root, "All_Ctrl");
        ASSERT_NE(all, nullptr) << path;
        ASSERT_GT(all->childCount(), 0) << path << ": All_Ctrl has no control point";
        auto* body = FindDeep(root, bodyName)->GetComponent<engine::SkinnedMeshRenderer>();
        ASSERT_NE(body, nullptr) << path;
        // Index 13 is read below, so at least 14 shapes must exist before the test goes on.
        ASSERT_GE(body->sharedMesh->blendShapeCount(), 14) << path;
        for (size_t i = 0; i < debugCaptions.size(); ++i) EXPECT_EQ(body->sharedMesh->blendShapes[i].name, debugCaptions[i]) << path;
        EXPECT_EQ(body->sharedMesh->blendShapes[13].name, "sex") << path;
        // Every shape moves something, and every bone is bound.
        for (const auto& s : body->sharedMesh->blendShapes) {
            // Keeps the longest offset of a single vertex in the shape. A shape that exists by
            // name but has only zero offsets stays at 0 and fails.
            float moved = 0.0f;
            for (const auto& d : s.deltaVertices) moved = std::max(moved, glm::length(d));
            EXPECT_GT(moved, 0.005f) << path << ": " << s.name;
        }
        for (const auto& b : body->bones) EXPECT_TRUE(b) << path;
        // The bones come from all rows together, and each model must have all of them, the child
        // and the babies included.
        for (const std::string& bone : attachBones) EXPECT_NE(FindDeep(root, bone), nullptr) << path << ": " << bone;
        // The eyes must hang directly under the head joint; being somewhere below it is not
        // enough.
        for (const char* eye : {"ham_gold_eye_R", "ham_gold_eye_L"})
            EXPECT_EQ(FindDeep(root, eye)->parent(), FindDeep(root, "joint_Head")) << path << ": " << eye;
    }
}

TEST_F(ContentNames, TheDroppingsMarkHasItsScaledNodeFadingRenderersAndDeepColliders) {
    auto pkg = m_stage->Open("ham_stage/toilet_mark.fbx");
    ASSERT_TRUE(pkg);
    // The template is asked for by name because the package holds more than one.
    Node* mark = pkg->LoadAsset<engine::ObjectTemplate>("SB_")->Instantiate();
    ASSERT_NE(pkg->LoadAsset<engine::ObjectTemplate>("SB_effect"), nullptr);
    // Counts renderers whose material has a "_Color" and whose shader blends by alpha, which is
    // what fading by colour needs. The material is tested for null first, as the later conditions
    // use it.
    int colourRenderers = 0;
    for (auto* r : mark->GetComponentsInChildren<engine::Renderer>(true))
        if (r->sharedMaterial() && r->sharedMaterial()->HasProperty("_Color") && r->sharedMaterial()->shader()->blend() == engine::BlendMode::Alpha)
            ++colourRenderers;
    EXPECT_EQ(colourRenderers, 2);
    auto colliders = mark->GetComponentsInChildren<engine::Collider>(true);
    // An empty list would let the loop below pass without checking a collider.
    ASSERT_FALSE(colliders.empty());
    for (auto* c : colliders) {
        EXPECT_NE(c->node()->name().find("obj"), std::string::npos);
        // A direct child of the mark has depth 1, so at depth 3 there are exactly two nodes
        // between the mark and the collider's node.
        EXPECT_EQ(Depth(c->node(), mark), 3) << "collider nodes lie three levels down";
        EXPECT_EQ(c->node()->layer(), engine::Layers::NameToLayer("Toilet"));
    }
}

TEST_F(ContentNames, EmotionEffectsIconsAndTheExtraListExist) {
    auto effects = m_stage->Open("ham_stage/emotion_effects.fbx");
    ASSERT_TRUE(effects);
    // These are parts of names, not whole names. Each must occur in exactly one template: 0 means
    // the effect is missing, and 2 would make a search by that part ambiguous.
    for (const char* n : {"_01", "_02", "_03", "_04", "_05", "_06", "_07", "_08", "_09", "_sandsmoke", "_odor", "_eat"}) {
        int found = 0;
        for (const auto& t : effects->LoadAllAssets<engine::ObjectTemplate>()) found += t->name().find(n) != std::string::npos;
        EXPECT_EQ(found, 1) << n;
    }
    auto icons = m_stage->Open("ham_stage/touch_icons.png");
    ASSERT_TRUE(icons);
    for (const char* n : {"fureai_icon01", "fureai_icon02", "finger"}) EXPECT_NE(icons->LoadAsset<engine::Texture>(n), nullptr) << n;
    auto list = m_stage->First<engine::TextAsset>("ham_bg_extra/list.txt");
    ASSERT_NE(list, nullptr);
    // Every line of the extra list names a package of the extra folder.
    for (const std::string& line : Lines(list->text())) EXPECT_TRUE(m_stage->Open("ham_bg_extra/" + line)) << line;
}

TEST_F(ContentNames, EveryTexturePackageHoldsItsNamedTexture) {
    for (const auto& [path, name] : Textures()) {
        auto t = m_stage->First<engine::Texture>(path);
        ASSERT_NE(t, nullptr) << path;
        // Finding a texture in the package is not enough; its own name must match too, so a
        // package filled with the wrong picture's name is reported.
        EXPECT_EQ(t->name, name) << path;
    }
}

TEST_F(ContentNames, EveryTemplateMaterialHasItsPackagedMaterialAndTexture) {
    // The fur materials need both the coat and the fur texture; the low-detail and eye materials
    // below need only the main one.
    for (const char* m : {"ham_gold_fur", "ham_gold_fur_child", "ham_gold_fur_baby"}) {
        auto mat = engine::Material::Find(std::string("ham_gold_material/") + m);
        ASSERT_NE(mat, nullptr) << m;
        EXPECT_TRUE(mat->HasProperty("_MainTex") && mat->HasProperty("_FurTex")) << m;
    }
    for (const char* m : {"ham_gold_lowtex", "ham_gold_lowtex_child", "ham_gold_lowtex_baby", "ham_gold_eye"}) {
        auto mat = engine::Material::Find(std::string("ham_gold_material/") + m);
        ASSERT_NE(mat, nullptr) << m;
        EXPECT_TRUE(mat->HasProperty("_MainTex")) << m;
    }
    // Cage pieces and props: each placeholder names a packaged material, and its template
    // texture's name leads to a texture package of the folder the set-up loads from.
    for (const Template& t : Templates()) {
        // The prefix "ham_bg" covers both the cage models and the seasonal extras. The underscore
        // in "jan/model_" lets in the house and water folders but keeps out "jan/model/", where
        // the hamster bodies are.
        const bool cage = t.package.rfind("ham_bg", 0) == 0 || t.package.rfind("jan/model_", 0) == 0;
        const bool prop = t.package.rfind("ham_obj_model/", 0) == 0;
        if (!cage && !prop) continue;
        Node* root = m_stage->First<engine::ObjectTemplate>(t.package)->Instantiate();
        for (auto* r : root->GetComponentsInChildren<engine::Renderer>(true)) {
            const auto& mat = r->sharedMaterial();
            ASSERT_NE(mat, nullptr) << t.package;
            EXPECT_NE(engine::Material::Find("Cage/v003/pg_material/" + mat->name), nullptr) << t.package << ": " << mat->name;
            ASSERT_NE(mat->mainTexture(), nullptr) << t.package << ": " << mat->name;
            // Builds the package path from two names: the part before the first '-' comes from the
            // material, the part after it from the texture. A material "bg_a_wall" with a texture
            // "bg_a_wall-snow" leads to "ham_bg_texture/bg_a_wall-snow.tga". If the texture's name
            // has no '-', the path is just the base with ".tga".
            const std::string base = mat->name.substr(0, mat->name.find('-'));
            const std::string& tex = mat->mainTexture()->name;
            const std::string suffix = tex.find('-') == std::string::npos ? "" : tex.substr(tex.find('-') + 1);
            const std::string folder = prop ? "ham_obj_texture/" : "ham_bg_texture/";
            const std::string path = folder + base + (suffix.empty() ? "" : "-" + suffix) + ".tga";
            // Seasonal pieces are left out because their textures are not in this folder:
            // "cage_a_christmas_tree.tga", for one, is under "ham_bg_extra/christmas/".
            const bool seasonal = base.rfind("cage_a_", 0) == 0;
            if (!seasonal) {
                EXPECT_NE(m_stage->First<engine::Texture>(path), nullptr) << t.package << ": " << path;
            }
        }
    }
}

TEST_F(ContentNames, NoTwoBreedsOrSkinsLookAlike) {
    // Takes the coats and skins from the texture list, without the fur textures and without names
    // that start with "hd_".
    std::vector<std::pair<std::string, std::shared_ptr<engine::Texture>>> coats;
    for (const auto& [path, name] : Textures())
        if (path.find("fur") == std::string::npos && (path.rfind("ham_gold_texture/", 0) == 0 || path.rfind("jan/texture/", 0) == 0 ||
                                                      path.rfind("skin/", 0) == 0) && name.rfind("hd_", 0) != 0)
            coats.emplace_back(name, m_stage->First<engine::Texture>(path));
    // The two breeds alone give 18, eight lettered coats and one baby each, before any skin is
    // counted. A count of 16 or less means that the filter or the list has lost coats.
    ASSERT_GT(coats.size(), 16u);
    // The mean colour difference over a grid of sample points of the coat atlas.
    auto difference = [](const engine::Texture& a, const engine::Texture& b) {
        float d = 0.0f;
        int n = 0;
        // Samples the middle of each cell of a 16 by 16 grid, from 0.5 / 16 to 15.5 / 16, so no
        // sample falls on the edge of the texture. That gives 256 points whatever the texture's
        // size.
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x) {
                const auto pa = a.Sample((static_cast<float>(x) + 0.5f) / 16.0f, (static_cast<float>(y) + 0.5f) / 16.0f);
                const auto pb = b.Sample((static_cast<float>(x) + 0.5f) / 16.0f, (static_cast<float>(y) + 0.5f) / 16.0f);
                d += glm::length(engine::Vec3(pa) - engine::Vec3(pb));
                ++n;
            }
        return d / static_cast<float>(n);
    };
    // Starting j behind i compares each pair once and never a coat with itself, which would give 0
    // and fail.
    for (size_t i = 0; i < coats.size(); ++i)
        for (size_t j = i + 1; j < coats.size(); ++j)
            EXPECT_GT(difference(*coats[i].second, *coats[j].second), 0.02f) << coats[i].first << " and " << coats[j].first << " look alike";
}

TEST_F(ContentNames, ThePackageListNamesEveryPackageWithItsSizeAndHash) {
    // The check runs both ways: each listed package must match its file, and each file under the
    // root must be listed. Either half alone would miss stale entries or forgotten files.
    const std::string root = m_stage->folders().localRoot();
    const auto list = nlohmann::json::parse(Read(root + "/package_list.json"));
    std::set<std::string> listed;
    for (const auto& p : list["packages"]) {
        const std::string path = p["path"];
        listed.insert(path);
        // A listed file that does not exist reads as empty, so it fails on its size and hash.
        const std::string bytes = Read(root + "/" + path);
        EXPECT_EQ(bytes.size(), p["size"].get<size_t>()) << path;
        EXPECT_EQ(engine::Sha256Hex(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size()), p["sha256"].get<std::string>()) << path;
    }
    for (const auto& e : std::filesystem::recursive_directory_iterator(root))
        if (e.is_regular_file() && e.path().filename() != "package_list.json") {
            // The path is made relative to the root because the list holds its paths in that form.
            // The list file itself is excluded above, as it is no package.
            EXPECT_TRUE(listed.count(std::filesystem::relative(e.path(), root).string())) << e.path();
        }
    for (const Template& t : Templates()) EXPECT_TRUE(listed.count(t.package)) << t.package;
}

// Every clip the game plays, from the packaged tables and from the flows that name clips in code.
TEST_F(ContentNames, EveryClipTheGamePlaysIsInAClipSet) {
    // Gathers the names from the tables, the stroking settings and the code in one set, so a clip
    // named in several places is checked once.
    std::set<std::string> wanted;
    for (const char* file : {"EventInfo/event_list_info.ini", "EventInfo/event_list_child_info.ini", "EventInfo/event_list_family_info.ini",
                             "EventInfo/event_camera_info.ini", "EventInfo/event_camera_child_info.ini", "EventInfo/event_spec_info.ini",
                             "EventInfo/attach_obj_info.ini"})
        for (const auto& e : DataArray(file))
            for (const char* key : {"motion", "firstmotion", "nextmotion", "play_motion_name"})
                if (const std::string v = e.value(key, std::string("#")); v != "#" && !v.empty()) wanted.insert(v);
    // The motion names of the event camera lists (some rows are variants of a motion: "t_eat_03b").
    for (const auto& e : DataArray("EventInfo/event_camera_info.ini")) wanted.insert(e.value("firstmotion", std::string()));
    const std::string friendship = Resource("SettingIni/friendship.ini");
    for (const auto& [k, v] : Section(friendship, "info"))
        if (k == "initanim") wanted.insert(v);
    // The rows read here start with a digit and have their clip names in the first two
    // comma-separated fields.
    for (const std::string& l : Lines(friendship)) {
        const size_t eq = l.find('='), c1 = l.find(',');
        if (l[0] == ';' || eq == std::string::npos || c1 == std::string::npos || !std::isdigit(static_cast<unsigned char>(l[0]))) continue;
        const size_t c2 = l.find(',', c1 + 1);
        // For "1=n_idle_01,n_look_01,5" the '=' is at 1 and the commas are at 11 and 21, so both
        // names come out nine characters long. Without a second comma, c2 is npos and the second
        // name runs to the end of the line.
        wanted.insert(l.substr(eq + 1, c1 - eq - 1));
        wanted.insert(l.substr(c1 + 1, c2 - c1 - 1));
    }
    // Clips the game's flows name in their code rather than in packaged tables.
    const char* inCode[] = {
        "n_idle_01", "n_idle_02", "n_idle_03", "n_walk_01", "n_run_01", "n_turn_01", "n_turn_02", "n_look_01", "n_look_02",
        "n_look_03", "n_sleep_01", "n_sleep_04", "n_stretch_01", "n_yawn_01", "n_dig_01",  // everyday motion and the movement AI
        "n_cage_01a", "n_cage_01b",                                                         // biting and climbing the cage
        "o_house_01", "o_house_02", "o_house_04", "o_house_10", "o_house_11",               // going in and out of the house
        "o_house_01__J", "o_house_04__J", "o_house_10__J", "o_house_11__J",                 // the djungarian's house motions
        "n_idle_01-b", "n_sleep_01-b", "n_sleep_02-b", "n_growth_01-b",                     // the baby in the cage
        "t_eat_02", "t_eat_03", "t_water_02",                                               // the eating scene
        "e_back_01",                                                                        // the motion flow's waiting pose
        "c_growth_01-c", "c_water_01-c", "f_water_01-c",                                    // growth and child scenes
        "u_mating_01-f", "u_mating_01-m", "u_mating_02", "s_slap_01",                       // the cafe's matching scene
        "e_farewell_01", "e_farewell_02",                                                   // the adult ceremony
        "Stand_Tail", "koroL_nameB", "jump_03", "jump_04", "jump_040",                      // the model test of the debug tools
        "standup", "walk",                                                                  // the legacy debug stage's movement AI
    };
    wanted.insert(std::begin(inCode), std::end(inCode));
    // A camera row without a "firstmotion" has put an empty name into the set, and no clip can
    // answer to it.
    wanted.erase("");
    // The two names ending in "b" belong to camera rows that vary another motion, so no clip of
    // that name is asked for.
    wanted.erase("t_eat_03b");
    wanted.erase("t_water_02b");

    // Maps each clip's name to its wrap mode for the loop check at the end. If two sets hold the
    // same name, the later package's mode stays.
    std::map<std::string, engine::AnimationWrapMode> held;
    const std::string ini = Resource("SettingIni/assetbundle.ini");
    int sets = 0, babySets = 0;
    for (const std::string& l : Lines(ini)) {
        // The '=' is part of the prefix, so this does not match the child key, which goes on with
        // "_child". The 20 and 26 are the lengths of the two prefixes, and the number starts right
        // behind them.
        if (l.rfind("numof_animclips_set=", 0) == 0) sets = std::stoi(l.substr(20));
        if (l.rfind("numof_animclips_set_child=", 0) == 0) babySets = std::stoi(l.substr(26));
    }
    ASSERT_GT(sets, 0);
    std::vector<std::string> packages;
    // The sets are numbered from 0, so a count of 2 means set0 and set1.
    for (int n = 0; n < sets; ++n) packages.push_back("ham_gold_animclips_set/set" + std::to_string(n));
    for (int n = 0; n < babySets; ++n) packages.push_back("ham_gold_animclips_set/set_baby" + std::to_string(n));
    for (const std::string& p : packages) {
        auto pkg = m_stage->Open(p);
        ASSERT_TRUE(pkg) << p;
        for (const auto& clip : pkg->LoadAllAssets<engine::AnimationClip>()) {
            held[clip->name] = clip->wrapMode;
            EXPECT_GT(clip->length, 0.2f) << clip->name;
            EXPECT_LE(clip->length, 10.0f) << clip->name;
            // A real motion: some joint turns or moves, or some shape changes, over the clip.
            float change = 0.0f;
            // Each key is compared with the first key of its track. The absolute value is needed
            // because a quaternion and its negative are the same rotation. A track without keys
            // skips the loop, so front() is not called on an empty list.
            for (const auto& t : clip->nodeTracks) {
                for (const auto& k : t.rotation) change = std::max(change, 1.0f - std::fabs(glm::dot(k.value, t.rotation.front().value)));
                for (const auto& k : t.translation) change = std::max(change, glm::length(k.value - t.translation.front().value));
            }
            // Dividing by 100 brings the shape weights to a scale like that of the other changes:
            // a weight that moves by 1 counts as 0.01.
            for (const auto& t : clip->blendShapeTracks)
                for (const auto& k : t.weights) change = std::max(change, std::fabs(k.value - t.weights.front().value) / 100.0f);
            // For unit quaternions, 1e-4 is a turn of about 1.6 degrees: the dot product is the
            // cosine of half the angle. A turn of 10 degrees gives about 0.0038 and passes.
            EXPECT_GT(change, 1e-4f) << clip->name << " moves nothing";
        }
    }
    // Looks names up with count, which adds nothing to the map. This has to come before the loop
    // check below, where held[loop] creates an entry for an absent name.
    for (const std::string& w : wanted) EXPECT_TRUE(held.count(w)) << "no clip set holds " << w;
    // Idling, sleeping, walking and wheel running loop.
    for (const char* loop : {"n_idle_01", "n_sleep_01", "n_walk_01", "e_spin_01", "n_idle_01-b"})
        EXPECT_EQ(held[loop], engine::AnimationWrapMode::Loop) << loop;
}
