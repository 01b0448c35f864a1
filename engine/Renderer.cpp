/*
 * Keeps a renderer's materials, measures its mesh in world space and poses skinned meshes on the
 * CPU. One list holds either shared materials or the renderer's own copies, and m_instanced tells
 * which, so a setter must leave the flag in step with what it stored. For skinning, BindBones
 * fills the bone slots and SetBlendShapeWeight the weights; BakeMesh then combines both with the
 * nodes' current transforms into a new mesh.
 */
#include "engine/Renderer.h"

#include <functional>
#include <optional>

#include "engine/Material.h"
#include "engine/Node.h"

namespace engine {

void Renderer::SetSharedMaterials(MaterialList list) {
    m_materials = std::move(list);
    // With the flag cleared, the next materials() call copies the new list instead of handing out
    // the shared objects.
    m_instanced = false;
}

std::shared_ptr<Material> Renderer::sharedMaterial() const { return m_materials.empty() ? nullptr : m_materials[0]; }

void Renderer::SetSharedMaterial(std::shared_ptr<Material> m) {
    if (m_materials.empty())
        m_materials.push_back(std::move(m));
    else
        m_materials[0] = std::move(m);
    m_instanced = false;
}

const MaterialList& Renderer::materials() {
    if (!m_instanced) {
        for (auto& m : m_materials) {
            if (!m) continue;
            auto copy = std::make_shared<Material>(*m);
            copy->name = m->name + " (Instance)";
            // The copy takes the shared pointer's place in the same list, so sharedMaterials()
            // returns the copies too from here on.
            m = std::move(copy);
        }
        m_instanced = true;
    }
    return m_materials;
}

void Renderer::SetMaterials(MaterialList list) {
    m_materials = std::move(list);
    m_instanced = true;
}

std::shared_ptr<Material> Renderer::material() {
    const MaterialList& list = materials();
    return list.empty() ? nullptr : list[0];
}

void Renderer::SetMaterial(std::shared_ptr<Material> m) {
    // Called for its side effect: the other slots become own copies and the flag is set, so a
    // later materials() call keeps m itself rather than a copy of it.
    materials();
    if (m_materials.empty())
        m_materials.push_back(std::move(m));
    else
        m_materials[0] = std::move(m);
}

Bounds Renderer::bounds() const {
    const Node* n = node();
    const Vec3 origin = n ? n->position() : Vec3(0.0f);
    const auto mesh = drawnMesh();
    if (!n || !mesh || mesh->vertices.empty()) return Bounds(origin, Vec3(0.0f));
    const Mat4 m = n->localToWorldMatrix();
    const Vec3 lo = mesh->bounds.min(), hi = mesh->bounds.max();
    Bounds out;
    bool first = true;
    for (int i = 0; i < 8; ++i) {
        // The three low bits of i pick hi or lo per axis, so i = 5 gives (hi.x, lo.y, hi.z). All
        // eight corners are needed because a rotation can make any of them the outermost.
        const Vec3 corner((i & 1) ? hi.x : lo.x, (i & 2) ? hi.y : lo.y, (i & 4) ? hi.z : lo.z);
        const Vec3 w = Vec3(m * Vec4(corner, 1.0f));
        // The box starts at the first corner; growing the default box instead could pull in a
        // point the mesh never touches.
        if (first) {
            out = Bounds(w, Vec3(0.0f));
            first = false;
        } else {
            out.Encapsulate(w);
        }
    }
    return out;
}

int SkinnedMeshRenderer::BindBones(Node* root, const std::vector<std::string>& boneNames) {
    // Slot i belongs to boneNames[i] and BakeMesh pairs it with bind pose i, so a missing bone
    // leaves a gap rather than shifting the later ones.
    bones.assign(boneNames.size(), Ref<Node>());
    int missing = 0;
    for (size_t i = 0; i < boneNames.size(); ++i) {
        Node* found = nullptr;
        std::function<void(Node*)> visit = [&](Node* n) {
            if (found || !n) return;
            if (n->name() == boneNames[i]) {
                found = n;
                return;
            }
            for (int c = 0; c < n->childCount() && !found; ++c) visit(n->GetChild(c));
        };
        visit(root);
        if (found)
            bones[i] = Ref<Node>(found);
        else
            ++missing;
    }
    return missing;
}

void SkinnedMeshRenderer::SetBlendShapeWeight(int index, float weight) {
    if (index < 0 || index >= kMaxBlendShapes) return;
    // The list grows only up to the highest index set, and the skipped shapes read as 0.
    if (static_cast<size_t>(index) >= m_weights.size()) m_weights.resize(static_cast<size_t>(index) + 1, 0.0f);
    m_weights[static_cast<size_t>(index)] = weight;
}

float SkinnedMeshRenderer::GetBlendShapeWeight(int index) const {
    if (index < 0 || static_cast<size_t>(index) >= m_weights.size()) return 0.0f;
    return m_weights[static_cast<size_t>(index)];
}

std::shared_ptr<Mesh> SkinnedMeshRenderer::BakeMesh() const {
    if (!sharedMesh) return nullptr;
    auto out = std::make_shared<Mesh>(*sharedMesh);
    const size_t n = out->vertices.size();
    const bool hasNormals = out->normals.size() == n;

    for (size_t s = 0; s < sharedMesh->blendShapes.size(); ++s) {
        // Weights are percentages: 50 adds half of each delta, and several shapes add up on the
        // same vertex.
        const float w = GetBlendShapeWeight(static_cast<int>(s)) / 100.0f;
        if (w == 0.0f) continue;
        const BlendShape& shape = sharedMesh->blendShapes[s];
        for (size_t i = 0; i < n && i < shape.deltaVertices.size(); ++i) out->vertices[i] += shape.deltaVertices[i] * w;
        if (hasNormals)
            for (size_t i = 0; i < n && i < shape.deltaNormals.size(); ++i)
                out->normals[i] += shape.deltaNormals[i] * w;
    }

    const Node* self = node();
    // Skinning needs exactly one bone weight entry per vertex; otherwise the result keeps only the
    // blend shapes.
    if (self && out->boneWeights.size() == n) {
        // Per bone: mesh space to the renderer's local space through the bone's current pose.
        const Mat4 toLocal = self->worldToLocalMatrix();
        // A slot stays empty when its node is gone or the mesh has no bind pose for it, and the
        // vertex loop passes over such bones.
        std::vector<std::optional<Mat4>> skin(bones.size());
        for (size_t b = 0; b < bones.size(); ++b)
            if (const Node* bone = bones[b].get(); bone && b < sharedMesh->bindposes.size())
                skin[b] = toLocal * bone->localToWorldMatrix() * sharedMesh->bindposes[b];
        for (size_t i = 0; i < n; ++i) {
            const BoneWeight& bw = out->boneWeights[i];
            const int idx[4] = {bw.boneIndex0, bw.boneIndex1, bw.boneIndex2, bw.boneIndex3};
            const float wt[4] = {bw.weight0, bw.weight1, bw.weight2, bw.weight3};
            Vec3 pos(0.0f), nor(0.0f);
            float total = 0.0f;
            for (int k = 0; k < 4; ++k) {
                if (wt[k] == 0.0f || idx[k] < 0 || static_cast<size_t>(idx[k]) >= skin.size()) continue;
                const auto& m = skin[static_cast<size_t>(idx[k])];
                if (!m) continue;
                pos += Vec3(*m * Vec4(out->vertices[i], 1.0f)) * wt[k];
                // The fourth component is 0 for normals, so the bone's translation leaves them
                // alone, while positions use 1.
                if (hasNormals) nor += Vec3(*m * Vec4(out->normals[i], 0.0f)) * wt[k];
                total += wt[k];
            }
            if (total <= 0.0f) continue;
            // Dividing by the weight actually used makes up for skipped bones: with 0.5 and 0.25
            // left, the sum is divided by 0.75, so the vertex isn't drawn towards the origin.
            out->vertices[i] = pos / total;
            if (hasNormals) {
                const float len = glm::length(nor);
                if (len > 1e-12f) out->normals[i] = nor / len;
            }
        }
    }
    out->RecalculateBounds();
    return out;
}

void SkinnedMeshRenderer::OnCloned(const CloneMap& map) {
    for (auto& b : bones) RemapRef(b, map);
    RemapRef(rootBone, map);
}

}  // namespace engine
