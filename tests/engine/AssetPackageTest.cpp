// Asset packages end to end: a package written by the package writer opens from a file and
// from bytes, hands out its assets in manifest order, instantiates object templates with their
// renderers, skins, colliders and layers, reads clips, textures, materials and texts, unloads
// with or without its objects, and refuses every kind of damage with one error line.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>

#include "engine/AnimationClip.h"
#include "engine/Camera.h"
#include "engine/Layers.h"
#include "engine/Material.h"
#include "engine/Mesh.h"
#include "engine/Node.h"
#include "engine/Physics.h"
#include "engine/Renderer.h"
#include "engine/Shader.h"
#include "engine/Texture.h"
#include "engine/assets/AssetPackage.h"
#include "engine/assets/AssetPackageWriter.h"
#include "engine/assets/GltfWriter.h"
#include "engine/assets/Sha256.h"
#include "engine/assets/TextAsset.h"
#include "tests/support/TestWorld.h"

using engine::AssetPackage;
using engine::AssetPackageWriter;
using engine::Node;
using engine::Vec3;
using Bytes = std::vector<unsigned char>;

namespace {

// One pixel of the 4 x 2 picture differs, and it sits off centre at (1, 0): mirrored sideways it
// would land at (2, 0), flipped upside down at (1, 1), so either mistake changes what a reader
// finds there.
std::shared_ptr<engine::Texture> Checker(const std::string& name) {
    auto t = std::make_shared<engine::Texture>(4, 2, engine::Color32{200, 40, 30, 255});
    t->SetPixel32(1, 0, engine::Color32{10, 20, 250, 255});
    t->name = name;
    t->wrapMode = engine::WrapMode::Clamp;
    t->filterMode = engine::FilterMode::Point;
    return t;
}

// A small skinned template: a root, a skinned quad bound to two joints with two blend shapes,
// a plain box with a textured material that casts no shadow, a collider on a "Toilet" node and
// an inactive node.
engine::ModelData Model() {
    // Nodes, meshes, materials and joints refer to each other by index into the vectors of this
    // struct, so the order of the pushes below matters.
    engine::ModelData m;
    // Appends a node and returns its index, which later calls take as their parent. A parent is
    // thus always added before its children.
    auto node = [&](std::string name, int parent, Vec3 pos) {
        engine::ModelNodeData n;
        n.name = std::move(name);
        n.parent = parent;
        n.position = pos;
        m.nodes.push_back(n);
        return static_cast<int>(m.nodes.size()) - 1;
    };
    node("thing", -1, Vec3(0));
    const int skinNode = node("body", 0, Vec3(0));
    const int hips = node("joint_Hips", 0, Vec3(0, 1, 0));
    // Positions are local to the parent: the head stands at (0, 1, 0) + (0, 1, 0.5) = (0, 2, 0.5)
    // in the model. The bind poses below rely on that sum.
    const int head = node("joint_Head", hips, Vec3(0, 1, 0.5f));
    const int box = node("box", 0, Vec3(2, 0, 0));
    const int col = node("obj_col", box, Vec3(0, 0.5f, 0));
    const int off = node("hidden", 0, Vec3(0));
    m.nodes[static_cast<size_t>(col)].layer = "Toilet";
    m.nodes[static_cast<size_t>(col)].collider = engine::ColliderData{engine::ColliderKind::Sphere, Vec3(0, 0.1f, 0.2f), 0.35f, Vec3(1), 2, 1};
    m.nodes[static_cast<size_t>(off)].active = false;
    m.nodes[static_cast<size_t>(off)].camera = engine::CameraData{false, 35.0f, 5.0f, 0.5f, 200.0f};

    auto quad = std::make_shared<engine::Mesh>();
    quad->name = "quad";
    // The lower two vertices lie at the height of the hips joint, the upper two at the height and
    // depth of the head joint.
    quad->vertices = {{-1, 1, 0}, {1, 1, 0}, {-1, 2, 0.5f}, {1, 2, 0.5f}};
    quad->uv = {{0, 0}, {1, 0}, {0, 1}, {1, 1}};
    quad->SetTriangles({0, 2, 3, 0, 3, 1});
    quad->RecalculateNormals();
    engine::BoneWeight a, b;
    a.boneIndex0 = 0;
    a.weight0 = 1;
    b.boneIndex0 = 1;
    b.weight0 = 1;
    // Bone indices count within the skin's joint list, not among the nodes: 0 is the hips (node 2)
    // and 1 the head (node 3). Each vertex follows one joint with full weight, so moving a joint
    // shifts its two vertices by exactly that amount.
    quad->boneWeights = {a, a, b, b};
    // Each bind pose undoes its joint's position in the model, (0, 1, 0) and (0, 2, 0.5). If a
    // joint's position above changes, its matrix must change too, or the quad no longer bakes to
    // its modelled place.
    quad->bindposes = {glm::translate(engine::Mat4(1.0f), Vec3(0, -1, 0)), glm::translate(engine::Mat4(1.0f), Vec3(0, -2, -0.5f))};
    // A shape holds one offset per vertex, in vertex order. "cheek" moves vertex 0 by 0.2 in x and
    // vertex 3 by 0.3 in z, the two offsets the template test looks for.
    quad->blendShapes = {{"eye_close", {{0, 0.1f, 0}, {0, 0.1f, 0}, {0, 0, 0}, {0, 0, 0}}, {}},
                         {"cheek", {{0.2f, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0.3f}}, {}}};
    m.meshes.push_back(quad);
    // Copies the mesh itself, not the pointer, so clearing the skin and the shapes here leaves the
    // quad skinned.
    auto cube = std::make_shared<engine::Mesh>(*quad);
    cube->name = "cube";
    cube->boneWeights.clear();
    cube->bindposes.clear();
    cube->blendShapes.clear();
    m.meshes.push_back(cube);

    auto skinMat = std::make_shared<engine::Material>(engine::Shader::Find("Diffuse"));
    skinMat->name = "skin_mat";
    skinMat->SetMainTexture(Checker("coat-snow"));
    auto boxMat = std::make_shared<engine::Material>(engine::Shader::Find("Unlit/Transparent"));
    boxMat->name = "box_mat";
    boxMat->SetColor(engine::Vec4(0.5f, 0.25f, 1.0f, 0.75f));
    m.materials = {skinMat, boxMat};
    // From here on the numbers are indices into m.meshes, m.materials and m.skins: the body takes
    // the quad with skin_mat, the box the unskinned copy with box_mat.
    m.nodes[static_cast<size_t>(skinNode)].mesh = 0;
    m.nodes[static_cast<size_t>(skinNode)].materials = {0};
    m.nodes[static_cast<size_t>(skinNode)].skin = 0;
    m.nodes[static_cast<size_t>(box)].mesh = 1;
    m.nodes[static_cast<size_t>(box)].materials = {1};
    m.nodes[static_cast<size_t>(box)].castShadows = false;
    // The order of the joints gives the bone indices their meaning. The second member comes back
    // as the renderer's root bone.
    m.skins.push_back(engine::SkinData{{hips, head}, hips});
    return m;
}

// Builds the same clip on each call, so one copy can be written into the package and a fresh one
// compared with what is read back. One node track is left at its default interpolation and the
// other is stepped, which shows whether the mode is kept for each track.
engine::AnimationClip Clip() {
    engine::AnimationClip c;
    c.name = "n_idle_01";
    c.length = 2.0f;
    c.wrapMode = engine::AnimationWrapMode::Loop;
    engine::NodeTrack t;
    t.path = "joint_Hips/joint_Head";
    t.translation = {{0.0f, Vec3(0, 1, 0.5f)}, {1.0f, Vec3(0.1f, 1.2f, 0.4f)}};
    t.rotation = {{0.0f, engine::IdentityQuat()}, {2.0f, engine::EulerToQuat(Vec3(10, 20, 30))}};
    c.nodeTracks.push_back(t);
    engine::NodeTrack step;
    step.path = "joint_Hips";
    step.interpolation = engine::KeyInterpolation::Step;
    step.scale = {{0.0f, Vec3(1)}, {0.5f, Vec3(1.1f, 0.9f, 1.0f)}};
    c.nodeTracks.push_back(step);
    // Index 13 lies beyond the two shapes of the quad in Model(). The clip is its own asset, and
    // the index is expected back unchanged.
    c.blendShapeTracks.push_back(engine::BlendShapeTrack{"body", 13, engine::KeyInterpolation::Linear, {{0.0f, 0.0f}, {1.5f, 100.0f}}});
    return c;
}

// The order of these calls is the manifest order that the listing test expects, and the texture
// comes first because firstAsset() is checked to be it. The text carries CR LF line ends and
// non-ASCII letters, so that any conversion on the way would show. The material refers to its
// texture by asset name.
AssetPackageWriter Writer() {
    AssetPackageWriter w;
    w.AddTexture(*Checker("bg_a_wall-snow"));
    w.AddObject("thing", Model());
    w.AddClip(Clip());
    w.AddText("list", "christmas/cage_a_christmas_tree.tga\r\nnewyear/日本.tga\r\n");
    w.AddMaterial("tinted", "Unlit/Texture", {{"_Color", engine::Vec4(1, 0.5f, 0.25f, 1)}}, {{"_MainTex", "bg_a_wall-snow"}});
    return w;
}

// Searches depth first, the starting node included, and returns the first match or null. Children
// are visited whether active or not, which is how the "hidden" node can be found.
Node* FindDeep(Node* n, const std::string& name) {
    if (n->name() == name) return n;
    for (int i = 0; i < n->childCount(); ++i)
        if (Node* f = FindDeep(n->GetChild(i), name)) return f;
    return nullptr;
}

// Compares by distance, since positions pass through float matrices and would not always match bit
// for bit.
bool Near(const Vec3& a, const Vec3& b) { return glm::length(a - b) < 1e-4f; }

}  // namespace

class AssetPackages : public TestWorld {
protected:
    void SetUp() override {
        TestWorld::SetUp();
        m_bytes = Writer().Write();
        // Subscribed after the package is written, so m_errors counts only error lines logged from
        // here on. Tests that expect exactly one line depend on this.
        engine().log().Subscribe([this](const std::string& m, const std::string&, engine::LogType t) {
            if (t == engine::LogType::Error) m_errors.push_back(m);
        });
    }

    std::string WriteFile(const Bytes& bytes) {
        // The file is named .tga although it holds a zip archive, so opening has to go by the
        // content and not by the extension.
        const std::string path = TempDir("pkg") + "/ham_bg_texture/bg_a_wall-snow.tga";
        // An output stream does not create folders, so the parent folder must exist first.
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        // The stream is a temporary: it is flushed and closed at the end of this statement, before
        // the caller opens the path.
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        return path;
    }

    Bytes m_bytes;
    std::vector<std::string> m_errors;
};

TEST_F(AssetPackages, OpenFromFileAndFromBytesAlikeAndListAssetsInManifestOrder) {
    auto fromBytes = AssetPackage::OpenBytes(m_bytes, "mem");
    auto fromFile = AssetPackage::OpenFile(WriteFile(m_bytes), "ham_bg_texture/bg_a_wall-snow.tga");
    ASSERT_TRUE(fromBytes && fromFile);
    const std::vector<std::string> order = {"bg_a_wall-snow", "thing", "n_idle_01", "list", "tinted"};
    // Both ways of opening have to pass the same checks, so a difference between them fails here.
    for (const auto& p : {fromBytes, fromFile}) {
        EXPECT_EQ(p->GetAllAssetNames(), order);
        ASSERT_EQ(p->LoadAllAssets().size(), order.size());
        auto first = std::dynamic_pointer_cast<engine::Texture>(p->firstAsset());
        ASSERT_NE(first, nullptr);
        EXPECT_EQ(first->name, "bg_a_wall-snow");
        // Compares pointers: both calls hand out the same object, not two decoded copies.
        EXPECT_EQ(p->LoadAllAssets().front(), p->firstAsset());
    }
    // The package goes by the name passed in, not by the path of the temporary file.
    EXPECT_EQ(fromFile->name(), "ham_bg_texture/bg_a_wall-snow.tga");
    EXPECT_TRUE(m_errors.empty());
}

TEST_F(AssetPackages, TexturesKeepPixelsAndTheManifestsModes) {
    auto p = AssetPackage::OpenBytes(m_bytes, "mem");
    ASSERT_TRUE(p);
    auto t = p->LoadAsset<engine::Texture>("bg_a_wall-snow");
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->width(), 4);
    EXPECT_EQ(t->height(), 2);
    EXPECT_EQ(t->GetPixel32(1, 0), (engine::Color32{10, 20, 250, 255}));
    // A plain pixel from the other row; together with the odd pixel above it shows that the
    // picture was neither filled with one colour nor flipped.
    EXPECT_EQ(t->GetPixel32(2, 1), (engine::Color32{200, 40, 30, 255}));
    EXPECT_EQ(t->wrapMode, engine::WrapMode::Clamp);
    EXPECT_EQ(t->filterMode, engine::FilterMode::Point);
    EXPECT_TRUE(p->entries()[0].mipmaps);
}

TEST_F(AssetPackages, TgaTexturesDecodeLikePng) {
    // An uncompressed 2 x 1 true-colour TGA, bottom row first: blue then green (BGR order).
    const Bytes tga = {0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2, 0, 1, 0, 24, 0, 255, 0, 0, 0, 255, 0};
    AssetPackageWriter w;
    // Takes bytes that are already encoded, where AddTexture takes a texture object. The extension
    // given here ends up in the entry's name.
    w.AddTextureBytes("ham_gold-fur", tga, "tga");
    auto p = AssetPackage::OpenBytes(w.Write(), "ham_gold_texture/ham_gold-fur.tga");
    ASSERT_TRUE(p);
    EXPECT_EQ(p->entries()[0].entry, "ham_gold-fur.tga");
    auto t = std::dynamic_pointer_cast<engine::Texture>(p->firstAsset());
    ASSERT_NE(t, nullptr);
    // The asset's name stays without the extension that the entry carries.
    EXPECT_EQ(t->name, "ham_gold-fur");
    ASSERT_EQ(t->width(), 2);
    // The stored bytes 255, 0, 0 are blue, green, red, so the first pixel is blue. The picture has
    // 24 bits per pixel and no alpha, which reads as 255.
    EXPECT_EQ(t->GetPixel32(0, 0), (engine::Color32{0, 0, 255, 255}));
    EXPECT_EQ(t->GetPixel32(1, 0), (engine::Color32{0, 255, 0, 255}));
}

TEST_F(AssetPackages, ObjectTemplatesInstantiateWithRenderersSkinsCollidersAndLayers) {
    auto p = AssetPackage::OpenBytes(m_bytes, "mem");
    ASSERT_TRUE(p);
    auto t = p->LoadAsset<engine::ObjectTemplate>("thing");
    ASSERT_NE(t, nullptr);
    Node* parent = Node::Create("stage_root");
    // Instantiated under a parent to show that the new root is attached to it and keeps its own
    // name.
    Node* root = t->Instantiate(parent);
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->name(), "thing");
    EXPECT_EQ(root->parent(), parent);

    Node* body = FindDeep(root, "body");
    ASSERT_NE(body, nullptr);
    auto* skinned = body->GetComponent<engine::SkinnedMeshRenderer>();
    ASSERT_NE(skinned, nullptr);
    ASSERT_EQ(skinned->bones.size(), 2u);
    // The bones must be the nodes of this very instance. Were they shared with another instance,
    // moving one object would deform the other.
    EXPECT_EQ(skinned->bones[0].get(), FindDeep(root, "joint_Hips"));
    EXPECT_EQ(skinned->bones[1].get(), FindDeep(root, "joint_Head"));
    EXPECT_EQ(skinned->rootBone.get(), FindDeep(root, "joint_Hips"));
    ASSERT_EQ(skinned->sharedMesh->blendShapeCount(), 2);
    EXPECT_EQ(skinned->sharedMesh->GetBlendShapeIndex("cheek"), 1);
    // Shape 1 is "cheek", and its offset for the last vertex is the one set in Model().
    EXPECT_TRUE(Near(skinned->sharedMesh->blendShapes[1].deltaVertices[3], Vec3(0, 0, 0.3f)));
    // At the bind pose the skinned quad stands where it was modelled; the head joint carries its top.
    auto baked = skinned->BakeMesh();
    EXPECT_TRUE(Near(baked->vertices[2], Vec3(-1, 2, 0.5f)));
    // The head joint rises from local y 1 to 2, one unit. Vertex 2 follows it from y 2 to 3, while
    // vertex 0 hangs on the hips and stays.
    FindDeep(root, "joint_Head")->SetLocalPosition(Vec3(0, 2, 0.5f));
    EXPECT_TRUE(Near(skinned->BakeMesh()->vertices[2], Vec3(-1, 3, 0.5f)));
    EXPECT_TRUE(Near(skinned->BakeMesh()->vertices[0], Vec3(-1, 1, 0)));
    // Weights run to 100, not to 1: at 100 the whole offset applies, and vertex 0 moves from x -1
    // to -1 + 0.2 = -0.8.
    skinned->SetBlendShapeWeight(1, 100.0f);
    EXPECT_TRUE(Near(skinned->BakeMesh()->vertices[0], Vec3(-0.8f, 1, 0)));

    const auto& mat = skinned->sharedMaterials();
    ASSERT_EQ(mat.size(), 1u);
    EXPECT_EQ(mat[0]->name, "skin_mat");
    ASSERT_NE(mat[0]->mainTexture(), nullptr);
    // This texture is not in the package's own asset list; it travels inside the model.
    EXPECT_EQ(mat[0]->mainTexture()->name, "coat-snow");
    EXPECT_EQ(mat[0]->shader()->name(), "Diffuse");
    EXPECT_TRUE(skinned->castShadows);

    Node* box = FindDeep(root, "box");
    auto* r = box->GetComponent<engine::MeshRenderer>();
    ASSERT_NE(r, nullptr);
    // The box uses the second mesh, whose triangles were copied from the quad. The exact order
    // matters, as turning a triangle round would change its facing.
    EXPECT_EQ(r->mesh->triangles(), (std::vector<int>{0, 2, 3, 0, 3, 1}));
    EXPECT_TRUE(Near(r->mesh->vertices[3], Vec3(1, 2, 0.5f)));
    EXPECT_TRUE(Near(box->localPosition(), Vec3(2, 0, 0)));
    EXPECT_EQ(r->sharedMaterial()->shader()->name(), "Unlit/Transparent");
    // The fourth component is the alpha of box_mat; losing it would make the transparent box
    // opaque.
    EXPECT_FLOAT_EQ(r->sharedMaterial()->color().w, 0.75f);
    EXPECT_FALSE(r->castShadows);

    Node* col = FindDeep(root, "obj_col");
    // The template stores the layer by name, and the node carries the number that the name maps
    // to.
    EXPECT_EQ(col->layer(), engine::Layers::NameToLayer("Toilet"));
    auto* sphere = col->GetComponent<engine::SphereCollider>();
    ASSERT_NE(sphere, nullptr);
    EXPECT_FLOAT_EQ(sphere->radius, 0.35f);
    EXPECT_TRUE(Near(sphere->center, Vec3(0, 0.1f, 0.2f)));
    EXPECT_FALSE(FindDeep(root, "hidden")->activeSelf());
    auto* cam = FindDeep(root, "hidden")->GetComponent<engine::Camera>();
    ASSERT_NE(cam, nullptr);
    EXPECT_FALSE(cam->orthographic);
    // glTF keeps the field of view in radians, so 35 degrees is converted there and back, hence a
    // tolerance wider than the float comparison of the clip planes.
    EXPECT_NEAR(cam->fieldOfView, 35.0f, 1e-3f);
    EXPECT_FLOAT_EQ(cam->nearClipPlane, 0.5f);
    EXPECT_FLOAT_EQ(cam->farClipPlane, 200.0f);
    EXPECT_TRUE(root->activeSelf());
}

TEST_F(AssetPackages, ClipsTextsAndMaterialsReadBackAsWritten) {
    auto p = AssetPackage::OpenBytes(m_bytes, "mem");
    ASSERT_TRUE(p);
    auto clip = p->LoadAsset<engine::AnimationClip>("n_idle_01");
    ASSERT_NE(clip, nullptr);
    const engine::AnimationClip want = Clip();
    EXPECT_EQ(clip->name, want.name);
    EXPECT_FLOAT_EQ(clip->length, 2.0f);
    EXPECT_EQ(clip->wrapMode, engine::AnimationWrapMode::Loop);
    ASSERT_EQ(clip->nodeTracks.size(), 2u);
    // Tracks are told apart by path, because their order in the clip that is read is not taken for
    // granted. The size check above makes both indices valid.
    const bool hipsFirst = clip->nodeTracks[0].path == "joint_Hips";
    const engine::NodeTrack* head = &clip->nodeTracks[hipsFirst ? 1 : 0];
    const engine::NodeTrack* hips = &clip->nodeTracks[hipsFirst ? 0 : 1];
    EXPECT_EQ(head->path, "joint_Hips/joint_Head");
    ASSERT_EQ(head->translation.size(), 2u);
    EXPECT_TRUE(Near(head->translation[1].value, Vec3(0.1f, 1.2f, 0.4f)));
    ASSERT_EQ(head->rotation.size(), 2u);
    // A quaternion and its negative describe the same rotation, so the absolute value of the dot
    // product is compared with 1.
    EXPECT_NEAR(std::fabs(glm::dot(head->rotation[1].value, engine::EulerToQuat(Vec3(10, 20, 30)))), 1.0f, 1e-5f);
    EXPECT_EQ(hips->interpolation, engine::KeyInterpolation::Step);
    ASSERT_EQ(clip->blendShapeTracks.size(), 1u);
    EXPECT_EQ(clip->blendShapeTracks[0].path, "body");
    EXPECT_EQ(clip->blendShapeTracks[0].shapeIndex, 13);
    EXPECT_FLOAT_EQ(clip->blendShapeTracks[0].weights[1].value, 100.0f);

    auto text = p->LoadAsset<engine::TextAsset>("list");
    ASSERT_NE(text, nullptr);
    // The line ends and the Japanese file name have to come back byte for byte.
    EXPECT_EQ(text->text(), "christmas/cage_a_christmas_tree.tga\r\nnewyear/日本.tga\r\n");

    auto mat = p->LoadAsset<engine::Material>("tinted");
    ASSERT_NE(mat, nullptr);
    EXPECT_EQ(mat->shader()->name(), "Unlit/Texture");
    EXPECT_EQ(mat->color(), engine::Vec4(1, 0.5f, 0.25f, 1));
    // Again a comparison of pointers: the material uses the package's own texture object, not a
    // second one decoded for it.
    EXPECT_EQ(mat->mainTexture(), p->LoadAsset<engine::Texture>("bg_a_wall-snow"));
}

TEST_F(AssetPackages, UnloadingWithObjectsRemovesThemAndWithoutKeepsThemDrawable) {
    struct Case {
        bool withObjects;
    };
    // Each round opens a package of its own, because an unloaded one has no assets left to give.
    for (const Case c : {Case{true}, Case{false}}) {
        auto p = AssetPackage::OpenBytes(m_bytes, "mem");
        ASSERT_TRUE(p);
        auto t = p->LoadAsset<engine::ObjectTemplate>("thing");
        // The references are checked after the unload: they test false once their node is gone.
        // One instance is a root and the other sits under a holder, so removal has to find both.
        engine::Ref<Node> a = t->Instantiate();
        engine::Ref<Node> b = t->Instantiate(Node::Create("holder"));
        p->Unload(c.withObjects);
        EXPECT_TRUE(p->unloaded());
        // The package is emptied in both cases; the flag decides only what becomes of the
        // instances.
        EXPECT_EQ(p->firstAsset(), nullptr);
        EXPECT_TRUE(p->LoadAllAssets().empty());
        EXPECT_TRUE(p->GetAllAssetNames().empty());
        if (c.withObjects) {
            EXPECT_FALSE(a) << "unload with objects";
            EXPECT_FALSE(b);
        } else {
            ASSERT_TRUE(a && b);
            auto* r = FindDeep(a.get(), "box")->GetComponent<engine::MeshRenderer>();
            ASSERT_NE(r, nullptr);
            // Instances that stay need their mesh, material and texture although the package no
            // longer lists them.
            EXPECT_NE(r->mesh, nullptr);
            EXPECT_NE(r->sharedMaterial(), nullptr);
            EXPECT_NE(FindDeep(b.get(), "body")->GetComponent<engine::SkinnedMeshRenderer>()->sharedMaterial()->mainTexture(), nullptr);
            // The unload left these in the world, so the test removes them itself, the second by
            // way of its holder.
            Node::DestroyImmediate(a.get());
            Node::DestroyImmediate(b.get()->parent());
        }
    }
}

// Damaged packages: each is refused whole, with one error line naming the package and the entry.
namespace {

using Entries = std::vector<std::pair<std::string, Bytes>>;

// Takes the characters without a terminating zero, so sizes and hashes cover just the text.
Bytes Of(const std::string& s) { return Bytes(s.begin(), s.end()); }

// Puts the manifest in front of the entries without comparing the two, which lets a case pair a
// manifest with entries that do not fit it.
Bytes Zip(const nlohmann::json& manifest, const Entries& entries) {
    Entries all{{"manifest.json", Of(manifest.dump())}};
    all.insert(all.end(), entries.begin(), entries.end());
    return AssetPackageWriter::Zip(all);
}

// A package of one entry whose bytes the case chooses, with a manifest that matches them.
Bytes OneEntry(const std::string& kind, const std::string& entry, const Bytes& bytes) {
    // The nested braces matter: a list of pairs that start with a string becomes a JSON object,
    // and the extra pair around it makes "assets" an array of one. Size and hash are true to the
    // bytes, so those checks pass and the fault inside the entry is what gets reported.
    nlohmann::json m = {{"format", 1},
                        {"assets", {{{"name", "x"}, {"kind", kind}, {"entry", entry}, {"size", bytes.size()}, {"sha256", engine::Sha256Hex(bytes)}}}}};
    return Zip(m, {{entry, bytes}});
}

// Wraps JSON text as a binary glTF with a single chunk, so a case can spell out a structure that
// the model writer would not produce.
Bytes Glb(const std::string& json) {
    std::string j = json;
    while (j.size() % 4) j += ' ';
    Bytes out;
    // Numbers are written low byte first: 28 becomes 1C 00 00 00.
    auto u32 = [&](std::uint32_t v) {
        for (int i = 0; i < 4; ++i) out.push_back(static_cast<unsigned char>(v >> (8 * i)));
    };
    out.insert(out.end(), {'g', 'l', 'T', 'F'});
    u32(2);
    // The total length counts the 12 byte file header, the 8 byte chunk header and the padded
    // text. Text of 5 bytes is padded to 8, which gives 28.
    u32(static_cast<std::uint32_t>(12 + 8 + j.size()));
    u32(static_cast<std::uint32_t>(j.size()));
    u32(0x4E4F534A);
    out.insert(out.end(), j.begin(), j.end());
    return out;
}

Bytes ModelWith(const std::function<void(engine::ModelData&)>& spoil) {
    // Each call builds a fresh model with meshes of its own, so damage done by one case cannot
    // reach another.
    engine::ModelData m = Model();
    spoil(m);
    return engine::GltfWriter::WriteModel(m);
}

// A PNG header claiming a picture of that size (no pixels follow).
Bytes PngHeader(std::uint32_t w, std::uint32_t h) {
    // The fixed bytes are the PNG signature, the header chunk's length of 13 and its type. Width
    // and height follow with the high byte first, so 5000 is written as 00 00 13 88.
    Bytes b = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0, 0, 0, 13, 'I', 'H', 'D', 'R'};
    for (std::uint32_t v : {w, h})
        for (int i = 3; i >= 0; --i) b.push_back(static_cast<unsigned char>(v >> (8 * i)));
    // Five bytes of picture format, then four zeros in the place of the chunk's checksum, which is
    // not computed.
    b.insert(b.end(), {8, 6, 0, 0, 0, 0, 0, 0, 0});
    return b;
}

struct Damage {
    const char* name;
    // A function rather than finished bytes, because the list of cases is built when the tests are
    // registered, before SetUp has run. It receives the writer and the intact package, and a case
    // may ignore both.
    std::function<Bytes(const AssetPackageWriter&, const Bytes&)> make;
    const char* entry;  // the entry the error line names ("" for the archive)
    // A part of the error line, searched for as a substring, so the wording around it is free to
    // change.
    const char* why;
};

// Cases print as their name, not as raw bytes.
void PrintTo(const Damage& d, std::ostream* os) { *os << d.name; }

// The intact manifest as JSON, for a case that keeps it whole and leaves out the entries it names.
nlohmann::json Manifest(const AssetPackageWriter& w) { return nlohmann::json::parse(w.ManifestText()); }

// Each case should hold one fault and be sound otherwise, or an earlier check might answer with
// another reason. In "truncated" the back half is missing, and with it the directory that a zip
// archive keeps at its end.
std::vector<Damage> Damages() {
    return {
        {"not_a_zip", [](const auto&, const Bytes&) { return Of("this is not an archive at all"); }, "", "not a zip archive"},
        {"empty", [](const auto&, const Bytes&) { return Bytes(); }, "", "not a zip archive"},
        {"truncated", [](const auto&, const Bytes& good) { return Bytes(good.begin(), good.begin() + static_cast<long>(good.size() / 2)); }, "",
         "not a zip archive"},
        {"no_manifest", [](const auto&, const Bytes&) { return AssetPackageWriter::Zip({{"a.png", Of("x")}}); }, "manifest.json",
         "missing entry"},
        {"manifest_not_json", [](const auto&, const Bytes&) { return AssetPackageWriter::Zip({{"manifest.json", Of("{\"format\": 1, ")}}); },
         "manifest.json", "manifest does not parse"},
        {"unknown_format",
         [](const auto&, const Bytes&) { return Zip({{"format", 7}, {"assets", nlohmann::json::array()}}, {}); }, "manifest.json",
         "unknown manifest format"},
        {"missing_entry",
         [](const auto& w, const Bytes&) { return Zip(Manifest(w), {}); }, "bg_a_wall-snow.png", "missing entry"},
        {"extra_entry",
         [](const auto&, const Bytes&) {
             // The listed texture is complete and matches its manifest, so the stray entry is the
             // only thing left to object to.
             const Bytes t = Checker("t")->EncodeToPNG();
             nlohmann::json m = {{"format", 1},
                                 {"assets", {{{"name", "t"}, {"kind", "texture"}, {"entry", "t.png"}, {"size", t.size()}, {"sha256", engine::Sha256Hex(t)}}}}};
             return Zip(m, {{"t.png", t}, {"stray.bin", Of("stray")}});
         },
         "stray.bin", "extra entry"},
        {"size_mismatch",
         [](const auto&, const Bytes&) {
             // The hash is right and only the size is one too large, so the refusal has to come
             // from the size.
             const Bytes t = Checker("t")->EncodeToPNG();
             nlohmann::json m = {{"format", 1},
                                 {"assets", {{{"name", "t"}, {"kind", "texture"}, {"entry", "t.png"}, {"size", t.size() + 1}, {"sha256", engine::Sha256Hex(t)}}}}};
             return Zip(m, {{"t.png", t}});
         },
         "t.png", "size mismatch"},
        {"hash_mismatch",
         [](const auto&, const Bytes&) {
             Bytes t = Checker("t")->EncodeToPNG();
             // The hash is taken before the last byte is changed. The length stays the same, so
             // the size check passes and the hash check has to catch it.
             const std::string sha = engine::Sha256Hex(t);
             t[t.size() - 1] ^= 0xFF;
             nlohmann::json m = {{"format", 1},
                                 {"assets", {{{"name", "t"}, {"kind", "texture"}, {"entry", "t.png"}, {"size", t.size()}, {"sha256", sha}}}}};
             return Zip(m, {{"t.png", t}});
         },
         "t.png", "hash mismatch"},
        {"absurd_manifest_size",
         [](const auto&, const Bytes&) {
             // The manifest claims 2 to the power of 40 bytes for an entry of one byte. The reason
             // expected is not "size mismatch", so the claim itself has to be judged before it is
             // compared with the entry.
             nlohmann::json m = {{"format", 1},
                                 {"assets", {{{"name", "t"}, {"kind", "texture"}, {"entry", "t.png"}, {"size", 1ull << 40}, {"sha256", std::string(64, 'a')}}}}};
             return Zip(m, {{"t.png", Of("x")}});
         },
         "t.png", "absurd or missing size"},
        {"duplicate_name",
         [](const auto&, const Bytes&) {
             // Both entries exist under different file names with true sizes and hashes, so only
             // the asset name repeats. The error names the second entry, the one that brings the
             // repetition.
             const Bytes t = Checker("t")->EncodeToPNG();
             nlohmann::json a = {{"name", "t"}, {"kind", "texture"}, {"entry", "t.png"}, {"size", t.size()}, {"sha256", engine::Sha256Hex(t)}};
             nlohmann::json b = a;
             b["entry"] = "u.png";
             return Zip({{"format", 1}, {"assets", {a, b}}}, {{"t.png", t}, {"u.png", t}});
         },
         "u.png", "duplicate asset name"},
        {"gltf_does_not_parse", [](const auto&, const Bytes&) { return OneEntry("object", "m.glb", Of("glTF but not really")); }, "m.glb",
         "glTF does not parse"},
        {"clip_without_animation",
         [](const auto&, const Bytes&) { return OneEntry("clip", "c.glb", ModelWith([](engine::ModelData&) {})); }, "c.glb", "no animation"},
        {"indices_out_of_range",
         [](const auto&, const Bytes&) {
             // This mesh has four vertices, so 3 is the highest index allowed and 9 points past
             // the end.
             return OneEntry("object", "m.glb", ModelWith([](engine::ModelData& m) { m.meshes[1]->SetTriangles({0, 1, 9}); }));
         },
         "m.glb", "indices out of range"},
        {"joint_index_out_of_range",
         [](const auto&, const Bytes&) {
             // The skin lists two joints, so 0 and 1 are the only valid bone indices.
             return OneEntry("object", "m.glb", ModelWith([](engine::ModelData& m) { m.meshes[0]->boneWeights[1].boneIndex0 = 5; }));
         },
         "m.glb", "joint index out of range"},
        {"accessor_outside_buffer",
         [](const auto&, const Bytes&) {
             // The buffer holds 12 bytes, one vector of three floats, while the accessor claims
             // 1000 of them, or 12000 bytes.
             return OneEntry("object", "m.glb",
                             Glb(R"({"asset":{"version":"2.0"},"scene":0,"scenes":[{"nodes":[0]}],"nodes":[{"name":"r","mesh":0}],)"
                                 R"("meshes":[{"primitives":[{"attributes":{"POSITION":0}}]}],)"
                                 R"("buffers":[{"byteLength":12,"uri":"data:application/octet-stream;base64,AAAAAAAAAAAAAAAA"}],)"
                                 R"("bufferViews":[{"buffer":0,"byteLength":12}],"accessors":[{"bufferView":0,"componentType":5126,"count":1000,"type":"VEC3"}]})"));
         },
         "m.glb", "accessor reaches outside its buffer"},
        {"external_buffer",
         [](const auto&, const Bytes&) {
             // A buffer that names a file outside the package has to be refused, as a package
             // carries its data itself.
             return OneEntry("object", "m.glb",
                             Glb(R"({"asset":{"version":"2.0"},"scene":0,"scenes":[{"nodes":[0]}],"nodes":[{"name":"r"}],)"
                                 R"("buffers":[{"byteLength":16,"uri":"../../../../etc/hostname"}]})"));
         },
         "m.glb", "glTF does not parse"},
        {"node_cycle",
         [](const auto&, const Bytes&) {
             // Node 0 has child 1, which has child 0 again. A walk that did not remember the nodes
             // it had visited would go round without end.
             return OneEntry("object", "m.glb", Glb(R"({"asset":{"version":"2.0"},"scene":0,"scenes":[{"nodes":[0]}],"nodes":[{"name":"r","children":[1]},{"name":"s","children":[0]}]})"));
         },
         "m.glb", "node used twice"},
        {"nodes_nested_too_deep",
         [](const auto&, const Bytes&) {
             std::string nodes;
             // Builds a chain of 100 nodes in which node i has the child i + 1 and the last has
             // none. No node is used twice, so the depth alone has to be the reason.
             for (int i = 0; i < 100; ++i) nodes += (i ? "," : "") + std::string("{\"name\":\"n\"") + (i < 99 ? ",\"children\":[" + std::to_string(i + 1) + "]" : "") + "}";
             return OneEntry("object", "m.glb", Glb(R"({"asset":{"version":"2.0"},"scene":0,"scenes":[{"nodes":[0]}],"nodes":[)" + nodes + "]}"));
         },
         "m.glb", "nested absurdly deep"},
        {"texture_does_not_decode", [](const auto&, const Bytes&) { return OneEntry("texture", "t.png", Of("not a picture")); }, "t.png",
         "texture does not decode"},
        {"absurd_texture_size", [](const auto&, const Bytes&) { return OneEntry("texture", "t.png", PngHeader(5000, 5000)); }, "t.png",
         "absurd size"},
        {"text_not_utf8", [](const auto&, const Bytes&) { return OneEntry("text", "t.txt", Bytes{'a', 0xC3, 0x28, 'b'}); }, "t.txt",
         "not UTF-8"},
        {"unknown_kind", [](const auto&, const Bytes&) { return OneEntry("sound", "s.wav", Of("RIFF")); }, "s.wav", "unknown asset kind"},
    };
}

}  // namespace

// Inherits the fixture's intact bytes and its error list, and adds one Damage as the parameter.
class DamagedPackages : public AssetPackages, public ::testing::WithParamInterface<Damage> {};

TEST_P(DamagedPackages, AreNotOpenedAndNameThePackageAndEntryInOneErrorLine) {
    const Damage& d = GetParam();
    // Built anew from the same additions, so its manifest describes the package in m_bytes.
    const AssetPackageWriter w = Writer();
    const Bytes bytes = d.make(w, m_bytes);
    // Counted before opening, so that the last check can tell whether a refused package left a
    // node in the world.
    const size_t roots = engine().roots().size();
    std::string error;
    EXPECT_EQ(AssetPackage::OpenBytes(bytes, "ham_bg_model/cage_a.fbx", &error), nullptr);
    // Must hold before m_errors[0] is read; it also fails if one fault is reported twice.
    ASSERT_EQ(m_errors.size(), 1u) << error;
    // The caller's string and the log have to carry the same text.
    EXPECT_EQ(m_errors[0], error);
    EXPECT_NE(error.find("\"ham_bg_model/cage_a.fbx\""), std::string::npos) << error;
    // An empty entry stands for a fault of the archive as a whole, where there is no entry to
    // name.
    if (*d.entry) {
        EXPECT_NE(error.find(std::string("entry \"") + d.entry + "\""), std::string::npos) << error;
    }
    EXPECT_NE(error.find(d.why), std::string::npos) << error;
    EXPECT_EQ(engine().roots().size(), roots);
}

// The generated test names come from the case names, so these must be unique and made of letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Faults, DamagedPackages, ::testing::ValuesIn(Damages()), [](const auto& info) { return std::string(info.param.name); });

TEST_F(AssetPackages, AMissingFileIsNotOpenedWithOneErrorLine) {
    std::string error;
    // The path on disk and the package name are passed separately; the error line has to quote the
    // name.
    EXPECT_EQ(AssetPackage::OpenFile(TempDir("none") + "/ham_gold_model/ham_gold_a.fbx", "ham_gold_model/ham_gold_a.fbx", &error), nullptr);
    ASSERT_EQ(m_errors.size(), 1u);
    EXPECT_NE(error.find("\"ham_gold_model/ham_gold_a.fbx\""), std::string::npos);
}

// Compares a second writing with the one from SetUp. Anything in the output that varied between
// two writes, such as a random number or the order of an unsorted container, could break this.
TEST_F(AssetPackages, TheSameAdditionsWriteTheSameBytes) { EXPECT_EQ(Writer().Write(), m_bytes); }
