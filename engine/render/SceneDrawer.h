#pragma once
// Draws a camera's view of the scene's mesh renderers with a depth buffer: opaque sub-meshes
// first, sorted by draw queue and sorting order, then near to far so that hidden pixels are not
// shaded (program, material and mesh break ties, keeping state changes few); then the
// transparent ones far to near within their queue and sorting order.
// One directional light with ambient lights the lit programs; renderers that cast shadows are
// drawn into the shadow map first when the quality level allows shadows. Skinned meshes are
// moved by their bones in the vertex program after their blend shapes are applied.
#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/Math.h"
#include "engine/render/GeometryBatch.h"

namespace engine {

class Camera;
class Material;
class MeshCache;
class Node;
class ProgramLibrary;
class Renderer;
class ShadowMap;
class Shader;
class TextureCache;
struct GpuMesh;
struct ProgramHandle;
struct QualityLevel;

class SceneDrawer {
public:
    // The light of lit materials: towards it (from above, a little to the right and towards
    // the viewer), and the share of light that reaches every surface.
    static const Vec3 kTowardsLight;
    static constexpr float kAmbient = 0.55f;

    SceneDrawer(ProgramLibrary& programs, TextureCache& textures, MeshCache& meshes, ShadowMap& shadows);
    ~SceneDrawer();
    SceneDrawer(const SceneDrawer&) = delete;
    SceneDrawer& operator=(const SceneDrawer&) = delete;

    // The live renderers of the scene (enabled, on active nodes), in pre-order, in place of
    // what `out` held.
    static void CollectRenderers(std::vector<Renderer*>& out);

    // Collects the renderers whose node layer the camera draws and, when the quality level has
    // shadows, draws the shadow map they need. Called apart from Draw, so the rasterizer draws
    // the map while the caller does other work; it may leave the map bound (Draw binds its own).
    void Prepare(const Camera& camera, const std::vector<Renderer*>& renderers, const QualityLevel& quality);
    // Draws what Prepare collected into the bound framebuffer `fbo`, in the camera's viewport.
    void Draw(const Camera& camera, const PixelRect& viewport, unsigned fbo, const QualityLevel& quality);

private:
    struct Item;
    // A program name resolved to its handles once, by variant: whether skinned, and the
    // features of ProgramLibrary (face normals, shadows received, vertex colours).
    struct ProgramChoice {
        std::string name;
        bool fur = false;       // draws shells over the skin
        bool fadeMask = false;  // blends whatever its shader says
        const ProgramHandle* variants[2][8] = {};
    };
    // A material's program: it follows from the material's shader and, for the lit program,
    // whether a normal map is set, so it is resolved again when either changes. The shader is
    // held so that its address keeps naming it while the entry exists.
    struct MaterialProgram {
        std::shared_ptr<Shader> shader;
        bool resolved = false;
        bool diffuse = false;  // the shader's program is the lit one, which a normal map changes
        bool bumpMap = false;
        unsigned lastUsed = 0;
        ProgramChoice choice;
    };

    void Collect(const Camera& camera, const std::vector<Renderer*>& renderers);
    // The node's world matrix, worked out once per node for the collection.
    const Mat4& WorldOf(const Node* n);
    bool DrawShadowMap(const QualityLevel& quality, Mat4& lightViewProj);
    void DrawCaster(const Item& item, const Mat4& lightViewProj, const QualityLevel& quality);
    void DrawItem(const Item& item, const Mat4& viewProj, const Vec3& cameraPos, bool shadows,
                  const Mat4& lightViewProj, const QualityLevel& quality);
    // The item's bone matrices and how many bones move each vertex: the same for a mesh and
    // its shadow, so that the two bend alike.
    void UploadBones(const ProgramHandle& p, const Item& item, const QualityLevel& quality) const;
    void BindMaterial(const ProgramHandle& p, const Material& m);
    // The triangles the item's draw sends, its fur shells included.
    static int TrianglesOf(const Item& item, const QualityLevel& quality);
    // The material's program, looked up again only when its name may have changed.
    ProgramChoice& ProgramOf(const Material& m);
    // Forgets the programs of materials that no collection has drawn for a while.
    void ForgetUnusedMaterials();
    // The item's program variant: by its mesh's normals and, once the map is drawn, its shadows.
    void PickProgram(Item& item, bool shadows);
    void BindTexture(int unit, unsigned texture, unsigned sampler);
    void ReportOnce(const std::string& key, const std::string& message);

    ProgramLibrary& m_programs;
    TextureCache& m_textures;
    MeshCache& m_meshes;
    ShadowMap& m_shadows;
    // The collection's buffers, cleared and refilled for each camera so that they keep their
    // storage between frames.
    std::vector<Mat4> m_bones;  // the skinned items' bone matrices, one run per item
    std::unordered_map<const Node*, Mat4> m_world;
    std::vector<std::uint64_t> m_shadowKey;
    // What Prepare collected for the next Draw.
    std::vector<Item> m_items;
    bool m_shadowsDrawn = false;
    Mat4 m_lightViewProj{1.0f};
    std::unordered_map<const Material*, MaterialProgram> m_materialPrograms;
    unsigned m_collections = 0;
    ProgramChoice m_placeholder;
    const ProgramHandle* m_depth[2] = {};  // the shadow map's program, unskinned and skinned
    std::set<std::string> m_reported;
};

}  // namespace engine
