#include "engine/render/SceneDrawer.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "engine/Camera.h"
#include "engine/Engine.h"
#include "engine/Material.h"
#include "engine/Mesh.h"
#include "engine/Node.h"
#include "engine/Renderer.h"
#include "engine/Shader.h"
#include "engine/render/ClipPolygon.h"
#include "engine/render/GeometryBatch.h"
#include "engine/render/TextureCache.h"

namespace engine {
namespace {

// The one light of lit materials: from above, a little to the right and towards the viewer.
const Vec3 kLightDirection = glm::normalize(Vec3(0.3f, 0.8f, -0.5f));
constexpr float kAmbient = 0.55f;

struct Polygon {
    int queue = 0;
    float depth = 0.0f;  // mean normalized depth: larger is farther
    size_t order = 0;
    SDL_Texture* texture = nullptr;
    SDL_BlendMode blend = SDL_BLENDMODE_BLEND;
    std::vector<SDL_Vertex> vertices;
};

// How one sub-mesh is drawn.
struct Look {
    Vec4 color{1.0f};
    SDL_Texture* texture = nullptr;
    SDL_BlendMode blend = SDL_BLENDMODE_BLEND;
    bool opaque = false;
    bool lit = false;
    CullMode cull = CullMode::Back;
    int queue = 2000;
};

void CollectFrom(const Node* n, std::vector<Renderer*>& out) {
    if (!n->activeSelf()) return;
    for (Renderer* r : n->GetComponents<Renderer>())
        if (r->enabled()) out.push_back(r);
    for (int i = 0; i < n->childCount(); ++i) CollectFrom(n->GetChild(i), out);
}

Look LookOf(const Material& m, TextureCache& textures) {
    Look look;
    const Shader* shader = m.shader().get();
    const std::string program = shader ? shader->program() : "unlit_texture";
    look.color = m.HasProperty(Material::kColor) ? m.color() : Vec4(1.0f);
    look.cull = shader ? shader->cull() : CullMode::Back;
    look.queue = m.renderQueue();
    const BlendMode blend = shader ? shader->blend() : BlendMode::Opaque;
    look.opaque = blend == BlendMode::Opaque;
    look.blend = blend == BlendMode::Additive ? SDL_BLENDMODE_ADD
                 : blend == BlendMode::Opaque ? SDL_BLENDMODE_NONE
                                              : SDL_BLENDMODE_BLEND;
    look.lit = program == "diffuse";
    if (program == "fade_mask") {
        // The overlay covers as its mask and range say; its colour's alpha scales that.
        const float range = m.GetFloat("_Range");
        if (auto mask = m.GetTexture("_MaskTex"))
            look.texture = textures.FadeCoverage(mask, range);
        else
            look.color.w *= std::clamp(1.0f - range, 0.0f, 1.0f);
        look.opaque = false;
        look.blend = SDL_BLENDMODE_BLEND;
    } else if (program != "unlit_color") {
        look.texture = textures.Upload(m.mainTexture());
    }
    if (look.opaque) look.color.w = 1.0f;
    return look;
}

bool KeepsWinding(CullMode cull, bool front) {
    if (Camera::invertCulling) front = !front;
    switch (cull) {
        case CullMode::Back:
            return front;
        case CullMode::Front:
            return !front;
        case CullMode::Off:
            return true;
    }
    return true;
}

}  // namespace

std::vector<Renderer*> SceneDrawer::CollectRenderers() {
    std::vector<Renderer*> out;
    if (!Engine::HasCurrent()) return out;
    for (const auto& root : Engine::Current().roots()) CollectFrom(root.get(), out);
    return out;
}

void SceneDrawer::Draw(const Camera& camera, const std::vector<Renderer*>& renderers, int targetHeight) {
    const Rect view = camera.pixelRect();
    if (view.width <= 0.0f || view.height <= 0.0f) return;
    const Mat4 viewProjection = camera.projectionMatrix() * camera.worldToCameraMatrix();
    std::vector<Polygon> polygons;

    for (Renderer* r : renderers) {
        const Node* node = r->node();
        if (!node || !r->isActiveAndEnabled() || !camera.DrawsLayer(node->layer())) continue;
        std::shared_ptr<Mesh> mesh = r->drawnMesh();
        if (auto* skinned = dynamic_cast<SkinnedMeshRenderer*>(r)) mesh = skinned->BakeMesh();
        if (!mesh || mesh->vertices.empty()) continue;
        const Mat4 model = node->localToWorldMatrix();
        const Mat4 mvp = viewProjection * model;
        const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(model)));
        const auto& vertices = mesh->vertices;
        const bool hasUv = mesh->uv.size() == vertices.size();
        const bool hasColors = mesh->colors.size() == vertices.size();
        const bool hasNormals = mesh->normals.size() == vertices.size();
        const MaterialList& materials = r->sharedMaterials();

        for (int sub = 0; sub < mesh->subMeshCount(); ++sub) {
            if (static_cast<size_t>(sub) >= materials.size() || !materials[static_cast<size_t>(sub)]) continue;
            const Look look = LookOf(*materials[static_cast<size_t>(sub)], m_textures);
            const std::vector<int>& indices = mesh->GetTriangles(sub);
            for (size_t t = 0; t + 2 < indices.size(); t += 3) {
                const int idx[3] = {indices[t], indices[t + 1], indices[t + 2]};
                if (std::any_of(std::begin(idx), std::end(idx),
                                [&](int i) { return i < 0 || static_cast<size_t>(i) >= vertices.size(); }))
                    continue;
                Vec3 faceNormal(0.0f);
                if (look.lit && !hasNormals) {
                    const Vec3 a(model * Vec4(vertices[static_cast<size_t>(idx[0])], 1.0f));
                    const Vec3 b(model * Vec4(vertices[static_cast<size_t>(idx[1])], 1.0f));
                    const Vec3 c(model * Vec4(vertices[static_cast<size_t>(idx[2])], 1.0f));
                    faceNormal = glm::cross(b - a, c - a);
                }
                std::vector<ClipVertex> poly;
                for (int i : idx) {
                    const size_t k = static_cast<size_t>(i);
                    ClipVertex v;
                    v.clip = mvp * Vec4(vertices[k], 1.0f);
                    v.uv = hasUv ? mesh->uv[k] : Vec2(0.0f);
                    v.color = look.color * (hasColors ? mesh->colors[k] : Vec4(1.0f));
                    if (look.lit) {
                        const Vec3 n = hasNormals ? normalMatrix * mesh->normals[k] : faceNormal;
                        const float len = glm::length(n);
                        const float diffuse = len > 1e-6f ? std::max(0.0f, glm::dot(n / len, kLightDirection)) : 1.0f;
                        const float light = kAmbient + (1.0f - kAmbient) * diffuse;
                        v.color = Vec4(Vec3(v.color) * light, v.color.w);
                    }
                    poly.push_back(v);
                }
                poly = ClipPolygon(std::move(poly));
                if (poly.empty()) continue;
                std::vector<Vec2> ndc;
                float depth = 0.0f;
                for (const ClipVertex& v : poly) {
                    ndc.emplace_back(v.clip.x / v.clip.w, v.clip.y / v.clip.w);
                    depth += v.clip.z / v.clip.w;
                }
                const float area = SignedArea2(ndc);
                if (std::fabs(area) < 1e-12f || !KeepsWinding(look.cull, area < 0.0f)) continue;
                Polygon out;
                out.queue = look.queue;
                out.depth = depth / static_cast<float>(poly.size());
                out.order = polygons.size();
                out.texture = look.texture;
                out.blend = look.blend;
                for (size_t i = 0; i < poly.size(); ++i) {
                    const float x = view.x + (ndc[i].x + 1.0f) * 0.5f * view.width;
                    const float yUp = view.y + (ndc[i].y + 1.0f) * 0.5f * view.height;
                    const Vec4& c = poly[i].color;
                    out.vertices.push_back(MakeVertex(x, static_cast<float>(targetHeight) - yUp, c.x, c.y, c.z,
                                                      look.opaque ? 1.0f : c.w, poly[i].uv.x, poly[i].uv.y));
                }
                polygons.push_back(std::move(out));
            }
        }
    }

    std::sort(polygons.begin(), polygons.end(), [](const Polygon& a, const Polygon& b) {
        if (a.queue != b.queue) return a.queue < b.queue;
        if (a.depth != b.depth) return a.depth > b.depth;
        return a.order < b.order;
    });
    GeometryBatch batch(m_renderer);
    for (const Polygon& p : polygons) batch.AddFan(p.texture, p.blend, p.vertices);
    batch.Flush();
}

}  // namespace engine
