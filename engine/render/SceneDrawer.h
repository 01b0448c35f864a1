#pragma once
// Draws a camera's view of the scene's mesh renderers with a depth buffer: opaque sub-meshes
// first, sorted by draw queue and sorting order, then near to far so that hidden pixels are not
// shaded (program, material and mesh break ties, keeping state changes few); then the
// transparent ones far to near within their queue and sorting order.
// One directional light with ambient lights the lit programs; renderers that cast shadows are
// drawn into the shadow map first when the quality level allows shadows. Skinned meshes are
// moved by their bones in the vertex program after their blend shapes are applied.
#include <set>
#include <string>
#include <vector>

#include "engine/Math.h"
#include "engine/render/GeometryBatch.h"

namespace engine {

class Camera;
class Material;
class MeshCache;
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

    // The live renderers of the scene (enabled, on active nodes), in pre-order.
    static std::vector<Renderer*> CollectRenderers();

    // Collects the renderers whose node layer the camera draws and, when the quality level has
    // shadows, draws the shadow map they need. Called apart from Draw, so the rasterizer draws
    // the map while the caller does other work; it may leave the map bound (Draw binds its own).
    void Prepare(const Camera& camera, const std::vector<Renderer*>& renderers, const QualityLevel& quality);
    // Draws what Prepare collected into the bound framebuffer `fbo`, in the camera's viewport.
    void Draw(const Camera& camera, const PixelRect& viewport, unsigned fbo, const QualityLevel& quality);

private:
    struct Item;

    void Collect(const Camera& camera, const std::vector<Renderer*>& renderers, const QualityLevel& quality,
                 std::vector<Item>& items);
    bool DrawShadowMap(const std::vector<Item>& items, const QualityLevel& quality, Mat4& lightViewProj);
    void DrawCaster(const Item& item, const Mat4& lightViewProj, const QualityLevel& quality);
    void DrawItem(const Item& item, const Mat4& viewProj, const Vec3& cameraPos, bool shadows,
                  const Mat4& lightViewProj, const QualityLevel& quality);
    void BindMaterial(const ProgramHandle& p, const Material& m, const std::string& program);
    // The triangles the item's draw sends, its fur shells included.
    static int TrianglesOf(const Item& item, const QualityLevel& quality);
    // The item's program variant: by its mesh's normals and, once the map is drawn, its shadows.
    void PickProgram(Item& item, bool shadows);
    void BindTexture(int unit, unsigned texture, unsigned sampler);
    void ReportOnce(const std::string& key, const std::string& message);

    ProgramLibrary& m_programs;
    TextureCache& m_textures;
    MeshCache& m_meshes;
    ShadowMap& m_shadows;
    std::vector<std::vector<Mat4>> m_bones;  // per skinned item of the frame
    // What Prepare collected for the next Draw.
    std::vector<Item> m_items;
    bool m_shadowsDrawn = false;
    Mat4 m_lightViewProj{1.0f};
    std::set<std::string> m_reported;
};

}  // namespace engine
