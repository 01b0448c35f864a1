/*
 * Assembles small templates, each in the same order: define the materials, shape the meshes, hang
 * them on nodes by material name, and take the result out of the kit. Props draw their look from
 * MaterialLooks, effects from a painted icon, while the toilet mark and camera plane pass no
 * texture. The string that defines a material must be the one given to AddMeshNode.
 */
#include "tools/content/PropBuilder.h"

#include "tools/content/MaterialLooks.h"
#include "tools/content/TemplateKit.h"

namespace content {
namespace {

using engine::EulerToQuat;
using engine::IdentityQuat;

constexpr UvRect kAll{0, 0, 1, 1};

// An unknown name still gets a material, because MaterialLooks::Of falls back to plain grey.
void Define(TemplateKit& kit, const std::string& material) {
    const MaterialLook look = MaterialLooks::Of(material);
    kit.DefineMaterial(material, look.shader, Vec4(1.0f), MaterialLooks::Texture(look, "", 64));
}

// Prop shapes around the hand: the prop's origin is where it is held.
void PropShape(ProceduralMesh& m, const std::string& name) {
    if (name == "food_corn") {
        m.AddEllipsoid(Vec3(0, 0, 0.05f), Vec3(0.05f, 0.05f, 0.14f), kAll, 6, 10);
    } else if (name == "food_sunflower" || name == "obj_sunflower_seed") {
        m.AddEllipsoid(Vec3(0, 0.02f, 0.02f), Vec3(0.03f, 0.02f, 0.06f), kAll, 5, 8);
    } else if (name == "food_cheese") {
        m.AddBox(Vec3(0, 0.03f, 0.02f), Vec3(0.1f, 0.07f, 0.1f), kAll, EulerToQuat(Vec3(0, 45.0f, 0)));
    } else if (name == "food_carrots") {
        // Tapers from 0.04 to 0.005 and is turned from upright to lie along z, starting at the
        // hand.
        m.AddCylinder(Vec3(0, 0, 0), 0.04f, 0.16f, kAll, 8, EulerToQuat(Vec3(90.0f, 0, 0)), Vec4(1.0f), 0.005f);
    } else if (name == "food_fruits") {
        m.AddEllipsoid(Vec3(0, 0.04f, 0.02f), Vec3(0.06f), kAll, 6, 10);
    } else if (name == "obj_hat_01") {
        // The cone ends at 0.22 + 0.28 = 0.50. The ball below spans 0.48 to 0.56 and so covers its
        // tip.
        m.AddCylinder(Vec3(0, 0.22f, 0), 0.16f, 0.28f, kAll, 14, IdentityQuat(), Vec4(1.0f), 0.01f);
        m.AddEllipsoid(Vec3(0, 0.52f, 0), Vec3(0.04f), kAll, 4, 8);
    } else if (name == "obj_ball_01") {
        m.AddEllipsoid(Vec3(0, 0.08f, 0.08f), Vec3(0.12f), kAll, 8, 12);
    } else if (name == "obj_growth_drink") {
        m.AddCylinder(Vec3(0, -0.02f, 0.03f), 0.04f, 0.14f, kAll, 10);
        // The neck starts where the bottle ends: -0.02 + 0.14 = 0.12.
        m.AddCylinder(Vec3(0, 0.12f, 0.03f), 0.015f, 0.05f, kAll, 6);
    } else {
        // Pellets and mixes: a small heap.
        m.AddEllipsoid(Vec3(0, 0.025f, 0.04f), Vec3(0.065f, 0.045f, 0.065f), kAll, 5, 8);
        // Overlaps the first lump so the two read as one heap. Every name without its own branch
        // ends up with this shape, unknown names included.
        m.AddEllipsoid(Vec3(0.04f, 0.05f, 0.0f), Vec3(0.045f, 0.04f, 0.045f), kAll, 4, 8);
    }
}

std::shared_ptr<engine::Texture> Sprite(Icon icon, const Vec3& color, const std::string& name) {
    return SurfacePainter::PaintIcon(icon, color, 64, name);
}

}  // namespace

engine::ModelData PropBuilder::Prop(const std::string& name) {
    TemplateKit kit(name);
    Define(kit, name);
    ProceduralMesh m(name);
    // One name serves as template, mesh, material and look, so a new prop needs a row in
    // MaterialLooks and, unless a heap will do, a branch in PropShape.
    PropShape(m, name);
    kit.AddMeshNode(name + "_mesh", 0, m.Finish(), name);
    return kit.Take();
}

engine::ModelData PropBuilder::ToiletMark() {
    TemplateKit kit("SB_");
    // Two materials rather than one, so the drops and the shadow can differ in alpha: 1 against
    // 0.35.
    kit.DefineMaterial("toilet_mark", "Unlit/Transparent", Vec4(0.42f, 0.28f, 0.16f, 1.0f), nullptr);
    kit.DefineMaterial("toilet_shadow", "Unlit/Transparent", Vec4(0.2f, 0.15f, 0.1f, 0.35f), nullptr);
    const int sr = kit.AddNode("SB_sr", 0);
    const int body = kit.AddNode("SB_body", sr);
    const int col = kit.AddNode("obj_col", body, Vec3(0, 0.08f, 0));
    kit.node(col).collider = engine::ColliderData{engine::ColliderKind::Sphere, Vec3(0), 0.35f, Vec3(1.0f), 2.0f, 1};
    ProceduralMesh drops("drops");
    for (int k = 0; k < 3; ++k) {
        // 2.1 radians is about 120 degrees, which spreads the three drops evenly on a circle of
        // radius 0.12. The extra 40 degree turns keep them from looking alike.
        const float a = 2.1f * static_cast<float>(k);
        drops.AddEllipsoid(Vec3(0.12f * std::cos(a), 0.05f, 0.12f * std::sin(a)), Vec3(0.05f, 0.045f, 0.09f), kAll, 5, 8,
                           EulerToQuat(Vec3(0, 40.0f * static_cast<float>(k), 0)));
    }
    kit.AddMeshNode("SB_obj1", sr, drops.Finish(), "toilet_mark");
    ProceduralMesh shadow("shadow");
    // Laid flat and lifted by 0.005 so that it does not share a plane with a floor at the mark's
    // origin. Being two-sided, it shows whichever way the turn leaves its front.
    shadow.AddQuad(Vec3(0, 0.005f, 0), Vec2(0.55f, 0.55f), EulerToQuat(Vec3(90.0f, 0, 0)), kAll, true);
    kit.AddMeshNode("SB_obj2", sr, shadow.Finish(), "toilet_shadow");
    kit.SetLayer("Toilet");
    return kit.Take();
}

engine::ModelData PropBuilder::ToiletEffect() {
    return Effect("SB_effect", Icon::Odor, Vec3(0.45f, 0.7f, 0.3f));
}

engine::ModelData PropBuilder::Effect(const std::string& name, Icon icon, const Vec3& color) {
    TemplateKit kit(name);
    kit.DefineMaterial(name, "Unlit/Transparent", Vec4(1.0f), Sprite(icon, color, name));
    ProceduralMesh quad(name);
    // Faces the cage's front (the cameras look along -z) and floats above the mark or bone.
    quad.AddQuad(Vec3(0), Vec2(0.5f, 0.5f), EulerToQuat(Vec3(0, 180.0f, 0)), kAll, true);
    kit.AddMeshNode(name + "_sprite", 0, quad.Finish(), name, Vec3(0, 0.45f, 0));
    kit.SetLayer("Effect");
    return kit.Take();
}

engine::ModelData PropBuilder::CameraPlane() {
    TemplateKit kit("camera_plane");
    kit.DefineMaterial("camera_plane", "Unlit/Texture", Vec4(1.0f), nullptr);
    ProceduralMesh quad("camera_plane");
    // One-sided and unturned, so it shows to a camera looking along +z. It is one unit wide and
    // high, which leaves its size to the scale of its node.
    quad.AddQuad(Vec3(0), Vec2(1.0f, 1.0f), IdentityQuat(), kAll);
    kit.AddMeshNode("camera_plane_quad", 0, quad.Finish(), "camera_plane");
    return kit.Take();
}

}  // namespace content
