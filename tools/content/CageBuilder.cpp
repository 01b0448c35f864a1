#include "tools/content/CageBuilder.h"

#include "tools/content/MaterialLooks.h"
#include "tools/content/TemplateKit.h"

namespace content {
namespace {

using engine::EulerToQuat;
using engine::IdentityQuat;

constexpr UvRect kAll{0, 0, 1, 1};
constexpr int kEmbedded = 64;  // side of the placeholder textures inside templates

std::string S(char c) { return std::string(1, c); }

// Defines the placeholder material of a look: named as the packaged material, its main texture
// a small copy of the plain texture (whose name gives the material's variant).
void Define(TemplateKit& kit, const std::string& material) {
    const MaterialLook look = MaterialLooks::Of(material);
    kit.DefineMaterial(material, look.shader, Vec4(1.0f), MaterialLooks::Texture(look, "", kEmbedded));
}

std::shared_ptr<engine::Mesh> Box(const Vec3& center, const Vec3& size, int cuts = 1) {
    ProceduralMesh m("box");
    m.AddBox(center, size, kAll, IdentityQuat(), Vec4(1.0f), cuts);
    return m.Finish();
}

}  // namespace

engine::ModelData CageBuilder::Shell(char letter, const std::string& name, const std::string& season) {
    TemplateKit kit(name);
    const std::string L = S(letter);
    Define(kit, "bg_" + L + "_floor");
    Define(kit, "bg_" + L + "_wall");
    Define(kit, "bg_" + L + "_bars");
    // The floor's top is at y = 1; the cage spans x -5..5 and z -4.2..3.6: wide enough for the
    // nest in the right back corner, where the everyday script naps and the nest view looks
    // down (x 2.8..5 of it).
    const int floor =
        kit.AddMeshNode("bg_a_floor", 0, Box(Vec3(0, -0.15f, -0.3f), Vec3(10.0f, 0.3f, 7.8f), 16), "bg_" + L + "_floor", Vec3(0, 1, 0));
    // The walls are their inner faces only, as in a doll's house: the event cameras that look in
    // from beside the cage (the nap in the house, the drink at the bottle) see through them.
    ProceduralMesh walls("walls");
    walls.AddQuad(Vec3(0, 2.6f, -4.2f), Vec2(10.0f, 5.2f), EulerToQuat(Vec3(0, 180.0f, 0)), kAll);
    walls.AddQuad(Vec3(-5.0f, 2.6f, -0.3f), Vec2(7.8f, 5.2f), EulerToQuat(Vec3(0, -90.0f, 0)), kAll);
    walls.AddQuad(Vec3(5.0f, 2.6f, -0.3f), Vec2(7.8f, 5.2f), EulerToQuat(Vec3(0, 90.0f, 0)), kAll);
    const int wall = kit.AddMeshNode("bg_a_wall", 0, walls.Finish(), "bg_" + L + "_wall", Vec3(0, 1, 0));
    // A low rim and corner posts at the open front.
    ProceduralMesh bars("bars");
    bars.AddBox(Vec3(0, 0.25f, 3.6f), Vec3(10.2f, 0.5f, 0.12f), kAll, IdentityQuat(), Vec4(1.0f), 8);
    for (float x : {-5.1f, 5.1f}) bars.AddCylinder(Vec3(x, 0.0f, 3.6f), 0.08f, 5.2f, kAll, 8);
    const int frame = kit.AddMeshNode("bg_" + L + "_frame", 0, bars.Finish(), "bg_" + L + "_bars", Vec3(0, 1, 0));
    // The light falls over the back wall: a shell that cast would darken most of the floor.
    // Only what stands in the cage casts.
    for (int shell : {floor, wall, frame}) kit.node(shell).castShadows = false;
    // The house stands over the nap spot of the everyday script and the sleep events
    // (3.87, 1, -2.35).
    kit.AddNode("obj_house", 0, Vec3(3.9f, 1, -2.4f));
    kit.AddNode("obj_wheel", 0, Vec3(0.6f, 1, -3.0f));
    kit.AddNode("obj_water", 0, Vec3(4.85f, 1, -1.2f));
    kit.AddNode("obj_sandpit", 0, Vec3(-2.7f, 1, 1.3f));
    // The dish shows only in the eating scene: just in front of the hamster, where both event
    // cameras of the scene look.
    kit.AddNode("obj_dish", 0, Vec3(0.3f, 1, 0.85f));
    if (season == "christmas") {
        Define(kit, "cage_a_christmas_tree");
        Define(kit, "cage_a_christmas_cake");
        ProceduralMesh tree("tree");
        tree.AddCylinder(Vec3(0, 0, 0), 0.9f, 1.4f, kAll, 12, IdentityQuat(), Vec4(1.0f), 0.05f);
        tree.AddCylinder(Vec3(0, 1.0f, 0), 0.7f, 1.2f, kAll, 12, IdentityQuat(), Vec4(1.0f), 0.05f);
        kit.AddMeshNode("deco_tree", 0, tree.Finish(), "cage_a_christmas_tree", Vec3(3.2f, 1, -3.4f));
        ProceduralMesh cake("cake");
        cake.AddCylinder(Vec3(0, 0, 0), 0.45f, 0.35f, kAll, 16);
        kit.AddMeshNode("deco_cake", 0, cake.Finish(), "cage_a_christmas_cake", Vec3(-3.4f, 1, 3.0f));
    } else if (season == "newyear") {
        Define(kit, "cage_a_newyear_bamboo");
        Define(kit, "cage_a_newyear_kagamimochi");
        ProceduralMesh bamboo("bamboo");
        for (float x : {-0.2f, 0.0f, 0.2f}) bamboo.AddCylinder(Vec3(x, 0, 0), 0.09f, 1.6f + x, kAll, 8);
        kit.AddMeshNode("deco_bamboo", 0, bamboo.Finish(), "cage_a_newyear_bamboo", Vec3(3.4f, 1, -3.5f));
        ProceduralMesh mochi("mochi");
        mochi.AddEllipsoid(Vec3(0, 0.15f, 0), Vec3(0.45f, 0.18f, 0.45f), kAll);
        mochi.AddEllipsoid(Vec3(0, 0.42f, 0), Vec3(0.32f, 0.14f, 0.32f), kAll);
        kit.AddMeshNode("deco_kagamimochi", 0, mochi.Finish(), "cage_a_newyear_kagamimochi", Vec3(-3.4f, 1, 3.0f));
    }
    return kit.Take();
}

engine::ModelData CageBuilder::House(char letter, bool djungarian) {
    const std::string L = S(letter);
    TemplateKit kit(djungarian ? "jobj_house_" + L : "obj_house_" + L);
    if (djungarian) {
        // A round igloo with its top as the roof.
        Define(kit, "jhouse_" + L);
        ProceduralMesh body("dome");
        body.AddCylinder(Vec3(0), 0.85f, 0.55f, kAll, 18);
        kit.AddMeshNode("house_" + L + "1", 0, body.Finish(), "jhouse_" + L);
        ProceduralMesh top("top");
        top.AddEllipsoid(Vec3(0, 0, 0), Vec3(0.85f, 0.6f, 0.85f), kAll, 8, 18);
        kit.AddMeshNode("house_" + L + "2", 0, top.Finish(), "jhouse_" + L, Vec3(0, 0.55f, 0));
        ProceduralMesh door("door");
        door.AddEllipsoid(Vec3(0, 0.3f, 0.8f), Vec3(0.3f, 0.32f, 0.06f), kAll, 6, 10, IdentityQuat(), Vec4(0.2f, 0.15f, 0.12f, 1));
        kit.AddMeshNode("house_" + L + "_door", 0, door.Finish(), "jhouse_" + L);
        return kit.Take();
    }
    Define(kit, "house_" + L);
    Define(kit, "roof_" + L);
    // Four walls and no ceiling: the nest view takes the roof away and looks in at the nap.
    ProceduralMesh body("house");
    for (float z : {-0.66f, 0.66f}) body.AddBox(Vec3(0, 0.5f, z), Vec3(1.7f, 1.0f, 0.08f), kAll);
    for (float x : {-0.81f, 0.81f}) body.AddBox(Vec3(x, 0.5f, 0), Vec3(0.08f, 1.0f, 1.24f), kAll);
    body.AddBox(Vec3(0, 0.32f, 0.73f), Vec3(0.55f, 0.6f, 0.08f), kAll, IdentityQuat(), Vec4(0.25f, 0.18f, 0.14f, 1), 2);
    kit.AddMeshNode("house_" + L + "1", 0, body.Finish(), "house_" + L);
    ProceduralMesh roof("roof");
    roof.AddBox(Vec3(-0.48f, 0.28f, 0), Vec3(1.15f, 0.12f, 1.6f), kAll, EulerToQuat(Vec3(0, 0, 32.0f)));
    roof.AddBox(Vec3(0.48f, 0.28f, 0), Vec3(1.15f, 0.12f, 1.6f), kAll, EulerToQuat(Vec3(0, 0, -32.0f)));
    kit.AddMeshNode("house_" + L + "2", 0, roof.Finish(), "roof_" + L, Vec3(0, 1.0f, 0));
    return kit.Take();
}

engine::ModelData CageBuilder::Wheel(char letter) {
    const std::string L = S(letter);
    TemplateKit kit("obj_wheel_" + L);
    Define(kit, "wheel_" + L);
    Define(kit, "stand_" + L);
    ProceduralMesh stand("stand");
    stand.AddBox(Vec3(0, 0.05f, 0), Vec3(1.6f, 0.1f, 0.9f), kAll);
    stand.AddBox(Vec3(0, 0.7f, -0.45f), Vec3(0.15f, 1.3f, 0.12f), kAll);
    kit.AddMeshNode("wheel_" + L + "2", 0, stand.Finish(), "stand_" + L);
    // The wheel turns about its axle's local x; the axle's frame faces the cage's front at an angle.
    const int turn = kit.AddNode("wheel_" + L + "_frame", 0, Vec3(0, 1.3f, 0.05f), EulerToQuat(Vec3(0, 70.0f, 0)));
    ProceduralMesh wheel("wheel");
    const engine::Quat side = EulerToQuat(Vec3(0, 90.0f, 0));
    wheel.AddTorus(Vec3(-0.35f, 0, 0), 1.1f, 0.06f, kAll, 28, 6, side);
    wheel.AddTorus(Vec3(0.35f, 0, 0), 1.1f, 0.06f, kAll, 28, 6, side);
    for (int k = 0; k < 12; ++k) {
        const float a = 30.0f * static_cast<float>(k);
        const Vec3 at(0, 1.1f * std::sin(glm::radians(a)), 1.1f * std::cos(glm::radians(a)));
        wheel.AddBox(at, Vec3(0.72f, 0.05f, 0.1f), kAll, EulerToQuat(Vec3(a, 0, 0)));
    }
    for (int k = 0; k < 6; ++k) {
        const float a = 60.0f * static_cast<float>(k);
        wheel.AddBox(Vec3(0.36f, 0.55f * std::sin(glm::radians(a)), 0.55f * std::cos(glm::radians(a))), Vec3(0.05f, 1.1f, 0.06f), kAll,
                     EulerToQuat(Vec3(a + 90.0f, 0, 0)));
    }
    kit.AddMeshNode("wheel_" + L + "1", turn, wheel.Finish(), "wheel_" + L);
    return kit.Take();
}

engine::ModelData CageBuilder::Water(char letter, bool djungarian) {
    const std::string L = S(letter);
    TemplateKit kit(djungarian ? "jobj_water_" + L : "obj_water_" + L);
    // Hung on the right wall by a bracket: the bottle stands off the wall towards -x, over the
    // place where the everyday script drinks, its spout low enough for a hamster sitting up.
    const Vec3 at(-1.15f, 0.36f, 0);
    const Vec3 bracketAt(at.x / 2.0f, at.y + 1.2f, 0), bracketSize(-at.x, 0.1f, 0.12f);
    if (!djungarian) {
        Define(kit, "water_" + L);
        ProceduralMesh bottle("bottle");
        bottle.AddCylinder(at + Vec3(0, 0.5f, 0), 0.28f, 1.5f, kAll, 14);
        bottle.AddCylinder(at, 0.05f, 0.5f, kAll, 8, IdentityQuat(), Vec4(0.8f, 0.8f, 0.85f, 1), 0.08f);
        bottle.AddBox(bracketAt, bracketSize, kAll, IdentityQuat(), Vec4(0.8f, 0.8f, 0.85f, 1));
        kit.AddMeshNode("water_" + L + "_bottle", 0, bottle.Finish(), "water_" + L);
        return kit.Take();
    }
    Define(kit, "water_" + L + "-wt");
    Define(kit, "water_" + L + "-pla");
    Define(kit, "water_" + L + "-met");
    ProceduralMesh water("water");
    water.AddCylinder(at + Vec3(0, 0.55f, 0), 0.24f, 1.0f, kAll, 14);
    kit.AddMeshNode("water_" + L + "1", 0, water.Finish(), "water_" + L + "-wt");
    ProceduralMesh plastic("plastic");
    plastic.AddCylinder(at + Vec3(0, 0.5f, 0), 0.28f, 1.5f, kAll, 14);
    kit.AddMeshNode("water_" + L + "2", 0, plastic.Finish(), "water_" + L + "-pla");
    ProceduralMesh metal("metal");
    metal.AddCylinder(at, 0.05f, 0.5f, kAll, 8, IdentityQuat(), Vec4(1.0f), 0.08f);
    metal.AddBox(Vec3(at.x, at.y + 0.2f, 0), Vec3(0.7f, 0.12f, 0.12f), kAll);
    metal.AddBox(bracketAt, bracketSize, kAll);
    kit.AddMeshNode("water_" + L + "3", 0, metal.Finish(), "water_" + L + "-met");
    return kit.Take();
}

engine::ModelData CageBuilder::Sandpit(char letter) {
    const std::string L = S(letter);
    TemplateKit kit("obj_sandpit_" + L);
    Define(kit, "sandpit_" + L);
    Define(kit, "sand_" + L);
    ProceduralMesh tray("tray");
    tray.AddCylinder(Vec3(0), 0.95f, 0.28f, kAll, 20, IdentityQuat(), Vec4(1.0f), 1.05f);
    kit.AddMeshNode("sandpit_" + L + "1", 0, tray.Finish(), "sandpit_" + L);
    ProceduralMesh sand("sand");
    sand.AddCylinder(Vec3(0, 0.25f, 0), 0.93f, 0.06f, kAll, 20);
    kit.AddMeshNode("sandpit_" + L + "2", 0, sand.Finish(), "sand_" + L);
    return kit.Take();
}

engine::ModelData CageBuilder::Dish(char letter) {
    const std::string L = S(letter);
    TemplateKit kit("obj_dish_" + L);
    Define(kit, "dish_" + L);
    Define(kit, "dish_" + L + "_food");
    ProceduralMesh dish("dish");
    dish.AddCylinder(Vec3(0), 0.13f, 0.07f, kAll, 18, IdentityQuat(), Vec4(1.0f), 0.17f);
    kit.AddMeshNode("dish_" + L + "1", 0, dish.Finish(), "dish_" + L);
    // The bowl is closed at its brim, so the food is heaped on it: a layer below the brim
    // would be hidden.
    ProceduralMesh food("food");
    food.AddCylinder(Vec3(0, 0.055f, 0), 0.15f, 0.03f, kAll, 18, IdentityQuat(), Vec4(1.0f), 0.13f);
    kit.AddMeshNode("dish_" + L + "_food", 0, food.Finish(), "dish_" + L + "_food");
    return kit.Take();
}

}  // namespace content
