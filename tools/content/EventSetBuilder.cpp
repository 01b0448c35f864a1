#include "tools/content/EventSetBuilder.h"

#include <cmath>

#include "tools/content/SurfacePainter.h"
#include "tools/content/TemplateKit.h"

namespace content {
namespace {

using engine::EulerToQuat;
using engine::IdentityQuat;

constexpr UvRect kAll{0, 0, 1, 1};
constexpr int kTexture = 128;

Vec3 Rgb(int r, int g, int b) { return Vec3(r / 255.0f, g / 255.0f, b / 255.0f); }

void Define(TemplateKit& kit, const std::string& name, Surface s, const Vec3& base, const Vec3& detail,
            std::uint32_t seed) {
    kit.DefineMaterial(name, "Diffuse", Vec4(1.0f), SurfacePainter::Paint(s, base, detail, kTexture, name, seed));
}

// Nothing in a set casts: the cage's light would throw the table's shadow over the hamsters.
void NoShadows(TemplateKit& kit, std::initializer_list<int> nodes) {
    for (int n : nodes) kit.node(n).castShadows = false;
}

// The studio: the circle's centre (the baby stands 0.33 behind it) and its heights.
const Vec3 kStudioCentre(0.0f, -9.9f, -14.67f);
// Just below the camera's eye (y -10): the floor reaches to the horizon behind the baby. Low
// enough that the lowest rays of a portrait screen (13 degrees down at field of view 10) meet it
// beyond the camera's near plane (0.3), or the bottom of the picture would show no floor.
constexpr float kStudioFloorY = -10.15f;
constexpr float kBackdropRadius = 11.0f;
constexpr float kBackdropHeight = 6.0f;
constexpr int kBackdropPanels = 32;
// The second birth scene's studio behind the cage.
const Vec3 kChildStudioCentre(0.0f, 1.0f, -17.0f);
constexpr float kChildStudioFloorY = 0.85f;

}  // namespace

engine::ModelData EventSetBuilder::CafeTable() {
    TemplateKit kit(kCafeTable);
    Define(kit, "cafe_table_wood", Surface::Wood, Rgb(176, 122, 78), Rgb(140, 92, 56), 31u);
    Define(kit, "cafe_table_cloth", Surface::Stripes, Rgb(255, 250, 240), Rgb(214, 96, 96), 32u);
    Define(kit, "cafe_table_china", Surface::Plastic, Rgb(250, 250, 246), Rgb(230, 226, 220), 33u);
    const Vec3 centre(-0.15f, 1.0f, 0.6f);

    ProceduralMesh top("cafe_table_top");
    top.AddCylinder(Vec3(0, -0.06f, 0), 3.0f, 0.07f, kAll, 40);
    const int wood = kit.AddMeshNode("cafe_table_top", 0, top.Finish(), "cafe_table_wood", centre);

    ProceduralMesh cloth("cafe_table_cloth");
    cloth.AddBox(Vec3(0, 0.015f, 0), Vec3(3.6f, 0.01f, 2.4f), kAll, EulerToQuat(Vec3(0, 8.0f, 0)), Vec4(1.0f), 6);
    const int cl = kit.AddMeshNode("cafe_table_cloth", 0, cloth.Finish(), "cafe_table_cloth", centre);

    ProceduralMesh china("cafe_table_china");
    // Behind the pair, where the meeting's camera sees them: a cup on its saucer with the handle
    // to one side, and a sugar pot with a knob.
    china.AddCylinder(Vec3(0.75f, 0.02f, -1.5f), 0.19f, 0.3f, kAll, 16, IdentityQuat(), Vec4(1.0f), 0.23f);
    china.AddTorus(Vec3(0.99f, 0.17f, -1.5f), 0.08f, 0.03f, kAll, 12, 6, EulerToQuat(Vec3(0, 90.0f, 0)));
    china.AddCylinder(Vec3(0.75f, 0.0f, -1.5f), 0.3f, 0.03f, kAll, 20);
    china.AddEllipsoid(Vec3(-0.85f, 0.18f, -1.35f), Vec3(0.21f, 0.18f, 0.21f), kAll, 8, 14);
    china.AddEllipsoid(Vec3(-0.85f, 0.39f, -1.35f), Vec3(0.05f), kAll, 4, 8);
    const int ch = kit.AddMeshNode("cafe_table_china", 0, china.Finish(), "cafe_table_china", centre);

    // The counter the cage stands on (its top flush with the cage floor's underside, y 0.7):
    // on a portrait screen the meeting's camera sees well in front of the cage, down to z 5.7.
    Define(kit, "cafe_counter", Surface::Wood, Rgb(150, 104, 70), Rgb(118, 80, 52), 34u);
    ProceduralMesh counter("cafe_counter");
    counter.AddBox(Vec3(0, 0.6f, 2.0f), Vec3(24.0f, 0.2f, 16.0f), kAll, IdentityQuat(), Vec4(1.0f), 8);
    const int co = kit.AddMeshNode("cafe_counter", 0, counter.Finish(), "cafe_counter", Vec3(0.0f));
    NoShadows(kit, {wood, cl, ch, co});
    return kit.Take();
}

namespace {

// A studio around a model's place: a floor reaching past the backdrop, a backdrop all round
// (inner faces only: the camera is always inside the circle) and a low round cushion whose top
// is the model's floor. Material names begin with the set's name.
engine::ModelData Studio(const std::string& name, const Vec3& centre, float modelY, float floorY) {
    TemplateKit kit(name);
    Define(kit, name + "_floor", Surface::Wood, Rgb(236, 214, 186), Rgb(214, 186, 152), 41u);
    // Unlit, as is the cushion: the studio is evenly lit all round, whichever way the camera faces.
    kit.DefineMaterial(name + "_backdrop", "Unlit/Texture", Vec4(1.0f),
                       SurfacePainter::Paint(Surface::Dots, Rgb(255, 224, 232), Rgb(255, 246, 248), kTexture,
                                             name + "_backdrop", 42u));
    kit.DefineMaterial(name + "_cushion", "Unlit/Texture", Vec4(1.0f),
                       SurfacePainter::Paint(Surface::Stripes, Rgb(196, 228, 250), Rgb(244, 250, 255), kTexture,
                                             name + "_cushion", 43u));
    const Vec3 at(centre.x, 0, centre.z);

    ProceduralMesh floor(name + "_floor");
    floor.AddCylinder(Vec3(0, floorY - 0.1f, 0), kBackdropRadius + 0.5f, 0.1f, kAll, 48);
    const int fl = kit.AddMeshNode(name + "_floor", 0, floor.Finish(), name + "_floor", at);

    ProceduralMesh back(name + "_backdrop");
    const float step = 360.0f / kBackdropPanels;
    const float width = 2.0f * kBackdropRadius * std::tan(glm::radians(step / 2.0f)) + 0.02f;
    for (int k = 0; k < kBackdropPanels; ++k) {
        const float a = step * static_cast<float>(k);
        const Vec3 p(kBackdropRadius * std::sin(glm::radians(a)), floorY + kBackdropHeight / 2.0f,
                     kBackdropRadius * std::cos(glm::radians(a)));
        back.AddQuad(p, Vec2(width, kBackdropHeight), EulerToQuat(Vec3(0, a, 0)), kAll);
    }
    const int bd = kit.AddMeshNode(name + "_backdrop", 0, back.Finish(), name + "_backdrop", at);

    ProceduralMesh cushion(name + "_cushion");
    cushion.AddCylinder(Vec3(0, floorY, 0), 0.62f, modelY - floorY, kAll, 32, IdentityQuat(), Vec4(1.0f), 0.58f);
    const int cu = kit.AddMeshNode(name + "_cushion", 0, cushion.Finish(), name + "_cushion", at);
    NoShadows(kit, {fl, bd, cu});
    return kit.Take();
}

}  // namespace

engine::ModelData EventSetBuilder::BirthStudio() {
    // The camera's eye (y -10) is just below the cushion's top, so the player sees its rim with
    // the baby on it.
    return Studio(kBirthStudio, kStudioCentre, kStudioCentre.y, kStudioFloorY);
}

engine::ModelData EventSetBuilder::ChildStudio() {
    // The camera's eye (y 1.15) is just above the child's floor (y 1): the floor lies 0.3 below
    // that, close enough that the picture's lower edge shows it.
    return Studio(kChildStudio, kChildStudioCentre, 1.0f, kChildStudioFloorY);
}

engine::ModelData EventSetBuilder::FarewellSet() {
    TemplateKit kit(kFarewellSet);
    kit.DefineMaterial("farewell_curtain", "Unlit/Texture", Vec4(1.0f),
                       SurfacePainter::Paint(Surface::Stripes, Rgb(250, 236, 206), Rgb(240, 218, 176), kTexture,
                                             "farewell_curtain", 51u));
    // An arc of panels facing the camera, 2.2 behind the hamster, wide and tall enough for the
    // wider of the two views (field of view 15 from 9 away).
    ProceduralMesh curtain("farewell_curtain");
    constexpr int kPanels = 15;
    constexpr float kRadius = 2.2f, kArc = 160.0f, kHeight = 5.0f;
    const float step = kArc / kPanels;
    const float width = 2.0f * kRadius * std::tan(glm::radians(step / 2.0f)) + 0.02f;
    for (int k = 0; k < kPanels; ++k) {
        const float a = 180.0f - kArc / 2.0f + step * (static_cast<float>(k) + 0.5f);
        const Vec3 p(kRadius * std::sin(glm::radians(a)), kHeight / 2.0f, kRadius * std::cos(glm::radians(a)));
        curtain.AddQuad(p, Vec2(width, kHeight), EulerToQuat(Vec3(0, a, 0)), kAll);
    }
    const int cu = kit.AddMeshNode("farewell_curtain", 0, curtain.Finish(), "farewell_curtain", Vec3(0, 1.0f, 3.0f));
    NoShadows(kit, {cu});
    return kit.Take();
}

}  // namespace content
