#include "engine/render/SceneDrawer.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <glm/gtc/type_ptr.hpp>
#include <limits>
#include <memory>
#include <type_traits>
#include <unordered_map>

#include "engine/Camera.h"
#include "engine/Engine.h"
#include "engine/Material.h"
#include "engine/Mesh.h"
#include "engine/Node.h"
#include "engine/QualitySettings.h"
#include "engine/Renderer.h"
#include "engine/Shader.h"
#include "engine/render/MeshCache.h"
#include "engine/render/ProgramLibrary.h"
#include "engine/render/ShadowMap.h"
#include "engine/render/TextureCache.h"

namespace engine {
namespace {

// Fur: how far the outermost shell stands off the skin (world units) unless the material says,
// and how many strands run along each texture direction.
constexpr float kDefaultFurLength = 0.015f;
constexpr float kFurDensity = 96.0f;

void CollectFrom(const Node* n, std::vector<Renderer*>& out) {
    if (!n->activeSelf()) return;
    for (Renderer* r : n->GetComponents<Renderer>())
        if (r->enabled()) out.push_back(r);
    for (int i = 0; i < n->childCount(); ++i) CollectFrom(n->GetChild(i), out);
}

const std::string kBumpMap = "_BumpMap";

bool HasBumpMap(const Material& m) {
    const auto& textures = m.textures();
    const auto it = textures.find(kBumpMap);
    return it != textures.end() && it->second;
}

// How many bones move each vertex: the vertex program weighs at most four, and fewer than one
// would leave the mesh in its bind pose.
int BonesPerVertex(const QualityLevel& quality) { return std::clamp(quality.bonesPerVertex, 1, 4); }

Bounds WorldBox(const Mat4& model, const GpuMesh& mesh) {
    Bounds out(Vec3(model * Vec4(mesh.lo, 1.0f)), Vec3(0.0f));
    for (int i = 1; i < 8; ++i) {
        const Vec3 corner((i & 1) ? mesh.hi.x : mesh.lo.x, (i & 2) ? mesh.hi.y : mesh.lo.y,
                          (i & 4) ? mesh.hi.z : mesh.lo.z);
        out.Encapsulate(Vec3(model * Vec4(corner, 1.0f)));
    }
    return out;
}

// How far along the view the farthest corner of the mesh's box lies; not a number sorts last.
float FarthestAlong(const Mat4& viewModel, const GpuMesh& mesh) {
    float farthest = -std::numeric_limits<float>::infinity();
    for (int i = 0; i < 8; ++i) {
        const Vec3 corner((i & 1) ? mesh.hi.x : mesh.lo.x, (i & 2) ? mesh.hi.y : mesh.lo.y,
                          (i & 4) ? mesh.hi.z : mesh.lo.z);
        farthest = std::max(farthest, -(viewModel * Vec4(corner, 1.0f)).z);
    }
    return std::isnan(farthest) ? std::numeric_limits<float>::infinity() : farthest;
}

// Handing the rasterizer a batch wakes all its threads, which costs about as much as sending
// a few thousand triangles; fewer than this many are not worth a batch of their own. The first
// batch is smaller, so the threads start shading the nearest meshes sooner.
constexpr int kTrianglesPerBatch = 10000;
constexpr int kTrianglesInFirstBatch = 2500;

}  // namespace

const Vec3 SceneDrawer::kTowardsLight = glm::normalize(Vec3(0.3f, 0.8f, -0.5f));

struct SceneDrawer::Item {
    const Renderer* renderer = nullptr;
    const Material* material = nullptr;
    const GpuMesh* mesh = nullptr;
    int sub = 0;
    SceneDrawer::ProgramChoice* program = nullptr;
    const ProgramHandle* handle = nullptr;
    int bones = -1;  // the first of its matrices in m_bones, -1 unskinned
    int boneCount = 0;
    Mat4 model{1.0f};
    bool transparent = false;
    int queue = 2000;
    int order = 0;
    float depth = 0.0f;  // distance of its centre along the camera's view
    float reach = 0.0f;  // distance of its farthest corner along the camera's view
    size_t sequence = 0;
};

SceneDrawer::SceneDrawer(ProgramLibrary& programs, TextureCache& textures, MeshCache& meshes, ShadowMap& shadows)
    : m_programs(programs), m_textures(textures), m_meshes(meshes), m_shadows(shadows) {}

SceneDrawer::~SceneDrawer() = default;

void SceneDrawer::CollectRenderers(std::vector<Renderer*>& out) {
    out.clear();
    if (!Engine::HasCurrent()) return;
    for (const auto& root : Engine::Current().roots()) CollectFrom(root.get(), out);
}

void SceneDrawer::ReportOnce(const std::string& key, const std::string& message) {
    if (!m_reported.insert(key).second) return;
    if (Engine::HasCurrent()) Engine::Current().log().Error(message);
}

// A chain of bones would otherwise ask for every ancestor's matrix again at each bone. The same
// products as the node's own `localToWorldMatrix`, so the same numbers.
const Mat4& SceneDrawer::WorldOf(const Node* n) {
    if (auto it = m_world.find(n); it != m_world.end()) return it->second;
    const Node* parent = n->parent();
    const Mat4 m = parent ? WorldOf(parent) * n->localMatrix() : n->localMatrix();
    return m_world.emplace(n, m).first->second;
}

SceneDrawer::ProgramChoice& SceneDrawer::ProgramOf(const Material& m) {
    MaterialProgram& entry = m_materialPrograms[&m];
    entry.lastUsed = m_collections;
    const std::shared_ptr<Shader>& shader = m.shader();
    if (entry.resolved && entry.shader == shader && !(entry.diffuse && HasBumpMap(m) != entry.bumpMap))
        return entry.choice;
    // Its shader's program, with the normal-map variant of the lit program when a normal map is set.
    std::string name = shader ? shader->program() : "unlit_texture";
    entry.shader = shader;
    entry.diffuse = name == "diffuse";
    entry.bumpMap = entry.diffuse && HasBumpMap(m);
    if (entry.bumpMap) name = "bumped";
    entry.resolved = true;
    if (entry.choice.name != name) {
        entry.choice = ProgramChoice{};
        entry.choice.fur = name == "fur";
        entry.choice.fadeMask = name == "fade_mask";
        entry.choice.name = std::move(name);
    }
    return entry.choice;
}

void SceneDrawer::ForgetUnusedMaterials() {
    // A material that is gone leaves its entry behind; a new one at its address finds the
    // entry checked against its own shader, so this only bounds the table.
    constexpr unsigned kKeptCollections = 256;
    if (++m_collections % kKeptCollections != 0) return;
    std::erase_if(m_materialPrograms,
                  [this](const auto& entry) { return m_collections - entry.second.lastUsed >= kKeptCollections; });
}

void SceneDrawer::Collect(const Camera& camera, const std::vector<Renderer*>& renderers) {
    const Mat4 view = camera.worldToCameraMatrix();
    m_bones.clear();
    m_world.clear();
    ForgetUnusedMaterials();
    for (Renderer* r : renderers) {
        const Node* node = r->node();
        if (!node || !r->isActiveAndEnabled() || !camera.DrawsLayer(node->layer())) continue;
        std::shared_ptr<Mesh> mesh = r->drawnMesh();
        if (!mesh || mesh->vertices.empty()) continue;
        const auto* skinned = dynamic_cast<const SkinnedMeshRenderer*>(r);
        const GpuMesh* gpu = skinned && mesh->blendShapeCount() > 0 ? m_meshes.GetBlended(*skinned, mesh)
                                                                    : m_meshes.Get(mesh);
        if (!gpu) continue;
        const Mat4 model = WorldOf(node);
        int bones = -1, boneCount = 0;
        bool tooManyBones = false;
        if (skinned && mesh->boneWeights.size() == mesh->vertices.size() && !skinned->bones.empty()) {
            if (static_cast<int>(skinned->bones.size()) > ProgramLibrary::kMaxBones) {
                tooManyBones = true;
                ReportOnce("bones:" + mesh->name, "Mesh \"" + mesh->name + "\" has " +
                                                      std::to_string(skinned->bones.size()) + " bones; at most " +
                                                      std::to_string(ProgramLibrary::kMaxBones) +
                                                      " are supported; drawing a placeholder");
            } else {
                // Per bone: mesh space to the renderer's local space through the bone's pose; a
                // missing bone moves nothing (all zero).
                const Mat4 toLocal = glm::inverse(model);
                const size_t first = m_bones.size();
                m_bones.resize(first + skinned->bones.size(), Mat4(0.0f));
                for (size_t b = 0; b < skinned->bones.size(); ++b)
                    if (const Node* bone = skinned->bones[b].get(); bone && b < mesh->bindposes.size())
                        m_bones[first + b] = toLocal * WorldOf(bone) * mesh->bindposes[b];
                bones = static_cast<int>(first);
                boneCount = static_cast<int>(skinned->bones.size());
            }
        }
        const Vec3 centre = Vec3(model * Vec4((gpu->lo + gpu->hi) * 0.5f, 1.0f));
        // A placement that is not a number sorts last rather than breaking the order.
        const float along = -(view * Vec4(centre, 1.0f)).z;
        const float depth = std::isnan(along) ? std::numeric_limits<float>::infinity() : along;
        const float reach = FarthestAlong(view * model, *gpu);
        const MaterialList& materials = r->sharedMaterials();
        for (int sub = 0; sub < static_cast<int>(gpu->subMeshes.size()); ++sub) {
            if (static_cast<size_t>(sub) >= materials.size() || !materials[static_cast<size_t>(sub)]) continue;
            if (gpu->subMeshes[static_cast<size_t>(sub)].second == 0) continue;
            const Material& m = *materials[static_cast<size_t>(sub)];
            Item item;
            item.renderer = r;
            item.material = &m;
            item.mesh = gpu;
            item.sub = sub;
            item.program = tooManyBones ? &m_placeholder : &ProgramOf(m);
            item.bones = bones;
            item.boneCount = boneCount;
            PickProgram(item, false);
            item.model = model;
            const BlendMode blend = m.shader() ? m.shader()->blend() : BlendMode::Opaque;
            item.transparent = blend != BlendMode::Opaque || item.program->fadeMask;
            item.queue = m.renderQueue();
            item.order = r->sortingOrder;
            item.depth = depth;
            item.reach = reach;
            item.sequence = m_items.size();
            m_items.push_back(item);
        }
    }
}

void SceneDrawer::PickProgram(Item& item, bool shadows) {
    static_assert((ProgramLibrary::kFaceNormals | ProgramLibrary::kReceivesShadows | ProgramLibrary::kVertexColors) <
                  std::extent_v<decltype(ProgramChoice::variants), 1>);
    unsigned features = item.mesh->hasNormals ? 0u : ProgramLibrary::kFaceNormals;
    if (item.mesh->hasColors) features |= ProgramLibrary::kVertexColors;
    if (shadows && item.renderer->receiveShadows) features |= ProgramLibrary::kReceivesShadows;
    const bool skinned = item.bones >= 0;
    const ProgramHandle*& handle = item.program->variants[skinned ? 1 : 0][features];
    if (!handle) {
        // The shader's name for reports, asked only when the variant is first built.
        const Material& m = *item.material;
        handle = &m_programs.Scene(item.program->name, skinned, m.shader() ? m.shader()->name() : m.name, features);
    }
    item.handle = handle;
}

void SceneDrawer::BindTexture(int unit, unsigned texture, unsigned sampler) {
    glActiveTexture(static_cast<GLenum>(GL_TEXTURE0 + unit));
    glBindTexture(GL_TEXTURE_2D, texture);
    glBindSampler(static_cast<GLuint>(unit), sampler);
}

void SceneDrawer::DrawCaster(const Item& item, const Mat4& lightViewProj, const QualityLevel& quality) {
    if (!item.renderer->castShadows || item.transparent) return;
    // A closed sub-mesh leaves the depth of the faces turned to the light, so the faces turned
    // away need not be drawn; open ones are drawn from both sides, as either side may cast.
    // The light's view does not mirror, unlike a camera's, so its front faces wind the other way.
    const bool lightMirrors = glm::determinant(glm::mat3(lightViewProj)) > 0.0f;
    const size_t sub = static_cast<size_t>(item.sub);
    if (sub < item.mesh->closedSubMeshes.size() && item.mesh->closedSubMeshes[sub]) {
        const bool mirrored = lightMirrors != (glm::determinant(glm::mat3(item.model)) < 0.0f);
        glEnable(GL_CULL_FACE);
        glCullFace(GL_BACK);
        glFrontFace(mirrored ? GL_CW : GL_CCW);
    } else {
        glDisable(GL_CULL_FACE);
    }
    const ProgramHandle*& depth = m_depth[item.bones >= 0 ? 1 : 0];
    if (!depth) depth = &m_programs.Scene("depth", item.bones >= 0, "shadow depth");
    const ProgramHandle& p = *depth;
    glUseProgram(p.id);
    glUniformMatrix4fv(p.model, 1, GL_FALSE, glm::value_ptr(item.model));
    glUniformMatrix4fv(p.viewProj, 1, GL_FALSE, glm::value_ptr(lightViewProj));
    glUniform1f(p.shell, 0.0f);
    UploadBones(p, item, quality);
    const auto& range = item.mesh->subMeshes[sub];
    glBindVertexArray(item.mesh->vao);
    glDrawElements(GL_TRIANGLES, range.second, GL_UNSIGNED_INT,
                   reinterpret_cast<void*>(static_cast<size_t>(range.first) * sizeof(unsigned)));
}

void SceneDrawer::UploadBones(const ProgramHandle& p, const Item& item, const QualityLevel& quality) const {
    if (item.bones < 0) return;
    glUniformMatrix4fv(p.bones, item.boneCount, GL_FALSE, glm::value_ptr(m_bones[static_cast<size_t>(item.bones)]));
    glUniform1i(p.bonesPerVertex, BonesPerVertex(quality));
}

bool SceneDrawer::DrawShadowMap(const QualityLevel& quality, Mat4& lightViewProj) {
    if (!quality.shadows) return false;
    const std::vector<Item>& items = m_items;
    bool anyCaster = false, first = true;
    Bounds box, casters;
    for (const Item& item : items) {
        const Bounds b = WorldBox(item.model, *item.mesh);
        if (first) box = b;
        else box.Encapsulate(b);
        first = false;
        if (!item.renderer->castShadows || item.transparent) continue;
        if (!anyCaster) casters = b;
        else casters.Encapsulate(b);
        anyCaster = true;
    }
    if (!anyCaster || !m_shadows.Ensure(quality.shadowMapSize)) return false;
    lightViewProj = ShadowMap::LightViewProjection(kTowardsLight, casters, box);
    // Unskinned casters rarely change: their depth is kept between frames while the light, their
    // meshes and their placements stay the same, and only the skinned ones are drawn anew.
    std::vector<std::uint64_t>& key = m_shadowKey;
    key.clear();
    const auto addMatrix = [&key](const Mat4& m) {
        for (int i = 0; i < 16; ++i) key.push_back(std::bit_cast<std::uint32_t>(glm::value_ptr(m)[i]));
    };
    addMatrix(lightViewProj);
    for (const Item& item : items) {
        if (!item.renderer->castShadows || item.transparent || item.bones >= 0) continue;
        key.push_back(reinterpret_cast<std::uintptr_t>(item.mesh));
        key.push_back(item.mesh->revision);
        key.push_back(static_cast<std::uint64_t>(item.sub));
        addMatrix(item.model);
    }
    const bool kept = m_shadows.Holds(key);
    if (!kept) m_shadows.BeginKeptCasters();
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(2.0f, 4.0f);
    if (!kept) {
        for (const Item& item : items)
            if (item.bones < 0) DrawCaster(item, lightViewProj, quality);
        m_shadows.Hold(key);
    }
    m_shadows.RestoreKeptCasters();
    for (const Item& item : items)
        if (item.bones >= 0) DrawCaster(item, lightViewProj, quality);
    glDisable(GL_POLYGON_OFFSET_FILL);
    glDisable(GL_CULL_FACE);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    return true;
}

void SceneDrawer::BindMaterial(const ProgramHandle& p, const Material& m) {
    const Vec4 color = m.HasProperty(Material::kColor) ? m.color() : Vec4(1.0f);
    glUniform4fv(p.color, 1, glm::value_ptr(color));
    const Shader* shader = m.shader().get();
    // Each texture input: the material's texture, else its shader's stand-in.
    auto input = [&](int location, int unit, const char* property) {
        if (location < 0) return;
        const std::shared_ptr<Texture> t = m.GetTexture(property);
        const QualityLevel& q = QualitySettings::Get().current();
        if (t) {
            BindTexture(unit, m_textures.Upload(t), m_textures.SceneSampler(*t, q.trilinear, q.anisotropy));
            return;
        }
        std::string standard = std::string(property) == "_BumpMap" ? "bump" : "white";
        if (shader)
            if (auto prop = shader->GetProperty(property)) standard = prop->defaultTexture;
        const Texture plain(1, 1);
        BindTexture(unit, m_textures.Standard(standard), m_textures.SceneSampler(plain, false, 1.0f));
    };
    input(p.mainTex, 0, Material::kMainTex);
    input(p.bumpMap, 1, "_BumpMap");
    input(p.furTex, 2, "_FurTex");
    input(p.maskTex, 3, "_MaskTex");
    if (p.range >= 0) glUniform1f(p.range, m.GetFloat("_Range"));
    if (p.furDensity >= 0) glUniform1f(p.furDensity, kFurDensity);
}

void SceneDrawer::DrawItem(const Item& item, const Mat4& viewProj, const Vec3& cameraPos, bool shadows,
                           const Mat4& lightViewProj, const QualityLevel& quality) {
    const ProgramHandle& p = *item.handle;
    const Material& m = *item.material;
    const Shader* shader = m.shader().get();
    glUseProgram(p.id);
    const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(item.model)));
    glUniformMatrix4fv(p.model, 1, GL_FALSE, glm::value_ptr(item.model));
    glUniformMatrix4fv(p.viewProj, 1, GL_FALSE, glm::value_ptr(viewProj));
    glUniformMatrix3fv(p.normalMatrix, 1, GL_FALSE, glm::value_ptr(normalMatrix));
    glUniformMatrix4fv(p.lightViewProj, 1, GL_FALSE, glm::value_ptr(lightViewProj));
    glUniform3fv(p.lightDir, 1, glm::value_ptr(kTowardsLight));
    glUniform1f(p.ambient, kAmbient);
    const bool receives = shadows && item.renderer->receiveShadows;
    glUniform1i(p.shadows, receives ? 1 : 0);
    if (receives) BindTexture(4, m_shadows.depthTexture(), 0);
    glUniform1i(p.hasNormals, item.mesh->hasNormals ? 1 : 0);
    glUniform1i(p.hasTangents, item.mesh->hasTangents ? 1 : 0);
    glUniform3fv(p.cameraPos, 1, glm::value_ptr(cameraPos));
    glUniform1f(p.shell, 0.0f);
    glUniform1f(p.shellLayer, -1.0f);
    glUniform1i(p.opaque, item.transparent ? 0 : 1);
    UploadBones(p, item, quality);
    BindMaterial(p, m);

    // Culling as the shader asks; a mirrored picture swaps the faces.
    const CullMode cull = shader ? shader->cull() : CullMode::Back;
    if (cull == CullMode::Off) {
        glDisable(GL_CULL_FACE);
    } else {
        glEnable(GL_CULL_FACE);
        glCullFace(cull == CullMode::Back ? GL_BACK : GL_FRONT);
    }
    glFrontFace(Camera::invertCulling ? GL_CCW : GL_CW);
    const BlendMode blend = shader ? shader->blend() : BlendMode::Opaque;
    if (item.transparent) {
        glEnable(GL_BLEND);
        if (blend == BlendMode::Additive)
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
        else
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    } else {
        glDisable(GL_BLEND);
    }
    glDepthMask(shader && !shader->zwrite() ? GL_FALSE : GL_TRUE);

    const auto& range = item.mesh->subMeshes[static_cast<size_t>(item.sub)];
    glBindVertexArray(item.mesh->vao);
    const void* first = reinterpret_cast<void*>(static_cast<size_t>(range.first) * sizeof(unsigned));
    glDrawElements(GL_TRIANGLES, range.second, GL_UNSIGNED_INT, first);

    if (item.program->fur && quality.furShells > 0) {
        // Shells over the skin, blended, each a little farther out and thinner.
        const float length = m.HasProperty("_FurLength") ? m.GetFloat("_FurLength") : kDefaultFurLength;
        glEnable(GL_BLEND);
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ZERO, GL_ONE);
        glDepthMask(GL_FALSE);
        glUniform1i(p.opaque, 0);
        for (int shell = 1; shell <= quality.furShells; ++shell) {
            const float layer = static_cast<float>(shell) / static_cast<float>(quality.furShells);
            glUniform1f(p.shell, length * layer);
            glUniform1f(p.shellLayer, layer);
            glDrawElements(GL_TRIANGLES, range.second, GL_UNSIGNED_INT, first);
        }
        glDepthMask(GL_TRUE);
    }
}

int SceneDrawer::TrianglesOf(const Item& item, const QualityLevel& quality) {
    const int once = item.mesh->subMeshes[static_cast<size_t>(item.sub)].second / 3;
    const bool shells = item.program->fur && quality.furShells > 0;
    return shells ? once * (1 + quality.furShells) : once;
}

void SceneDrawer::Prepare(const Camera& camera, const std::vector<Renderer*>& renderers, const QualityLevel& quality) {
    m_items.clear();
    m_shadowsDrawn = false;
    m_lightViewProj = Mat4(1.0f);
    Collect(camera, renderers);
    if (m_items.empty()) return;
    m_shadowsDrawn = DrawShadowMap(quality, m_lightViewProj);
    if (m_shadowsDrawn)
        for (Item& item : m_items) PickProgram(item, true);
}

void SceneDrawer::Draw(const Camera& camera, const PixelRect& viewport, unsigned fbo, const QualityLevel& quality) {
    // What Prepare collected is drawn once; the buffer keeps its storage for the next camera.
    std::vector<Item>& items = m_items;
    if (viewport.empty() || items.empty()) {
        items.clear();
        return;
    }
    const bool shadows = m_shadowsDrawn;
    const Mat4 lightViewProj = m_lightViewProj;
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glViewport(viewport.x, viewport.y, viewport.w, viewport.h);
    glEnable(GL_SCISSOR_TEST);
    glScissor(viewport.x, viewport.y, viewport.w, viewport.h);

    std::stable_sort(items.begin(), items.end(), [](const Item& a, const Item& b) {
        if (a.transparent != b.transparent) return !a.transparent;
        if (a.queue != b.queue) return a.queue < b.queue;
        if (a.order != b.order) return a.order < b.order;
        if (a.transparent) {
            if (a.depth != b.depth) return a.depth > b.depth;
            return a.sequence < b.sequence;
        }
        // Opaque near to far: the depth test then rejects hidden pixels before they are shaded,
        // which on a software rasterizer saves more than grouping by program and material. By
        // the farthest corner, so a floor or a wall, which hides nothing standing on or before
        // it, comes after what stands there rather than at its centre's place.
        if (a.reach != b.reach) return a.reach < b.reach;
        if (a.handle->id != b.handle->id) return a.handle->id < b.handle->id;
        if (a.material != b.material) return a.material < b.material;
        return a.mesh < b.mesh;
    });

    const Mat4 view = camera.worldToCameraMatrix();
    const Mat4 viewProj = camera.projectionMatrix() * view;
    const Vec3 cameraPos = Vec3(glm::inverse(view)[3]);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    // The rasterizer is handed the meshes in batches, so its threads shade the nearer meshes
    // while the farther ones are still being sent.
    int sent = 0, batch = kTrianglesInFirstBatch;
    for (const Item& item : items) {
        DrawItem(item, viewProj, cameraPos, shadows, lightViewProj, quality);
        sent += TrianglesOf(item, quality);
        if (sent >= batch) {
            glFlush();
            sent = 0;
            batch = kTrianglesPerBatch;
        }
    }
    items.clear();
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glBindVertexArray(0);
}

}  // namespace engine
