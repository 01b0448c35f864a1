/*
 * Keeps one table of material looks and turns its rows into what a material needs: a painted
 * texture and the text of its material file. The table is built on the first call of All(), and
 * Of() searches it by name. Texture() passes a look's surface and two colours to SurfacePainter
 * with a noise seed hashed from the texture's name, so the same look, name and size give the same
 * picture in every run. A "-" in a material name starts an ending that Base() drops, which lets
 * several materials share one texture base.
 */
#include "tools/content/MaterialLooks.h"

#include <cstdio>

namespace content {
namespace {

using engine::Vec3;

Vec3 Rgb(int r, int g, int b) { return Vec3(static_cast<float>(r), static_cast<float>(g), static_cast<float>(b)) / 255.0f; }

// A 32-bit FNV-1a hash. The cast to unsigned char keeps bytes above 127 from being sign-extended
// where char is signed, which would give other seeds, and so other pictures, on another platform.
// The multiplication is meant to wrap, as unsigned arithmetic does.
std::uint32_t Seed(const std::string& s) {
    std::uint32_t h = 2166136261u;
    for (char c : s) h = (h ^ static_cast<unsigned char>(c)) * 16777619u;
    return h;
}

std::vector<MaterialLook> Build() {
    std::vector<MaterialLook> v;
    // A row that gives neither variants nor shader has only its plain texture and "Diffuse". The
    // shader comes last, so a row that sets it must pass variants too, if only as {}.
    auto add = [&](std::string name, Surface s, Vec3 base, Vec3 detail, std::vector<std::string> variants = {},
                   std::string shader = "Diffuse") {
        v.push_back(MaterialLook{std::move(name), std::move(shader), s, base, detail, std::move(variants)});
    };
    // Cage a: wooden floor and striped cream walls; b: a sandy desert cage; c: a sweets cage.
    struct CageColors {
        char letter;
        Surface floor, wall;
        Vec3 floorBase, floorDetail, wallBase, wallDetail, house, roof, plastic;
    };
    const CageColors cages[] = {
        {'a', Surface::Wood, Surface::Wallpaper, Rgb(214, 170, 112), Rgb(170, 120, 70), Rgb(246, 240, 220), Rgb(150, 196, 226),
         Rgb(236, 214, 170), Rgb(200, 80, 60), Rgb(120, 190, 230)},
        {'b', Surface::Sand, Surface::Stripes, Rgb(236, 208, 150), Rgb(190, 150, 96), Rgb(226, 170, 120), Rgb(210, 150, 100),
         Rgb(214, 160, 110), Rgb(140, 100, 70), Rgb(120, 200, 150)},
        {'c', Surface::Dots, Surface::Dots, Rgb(250, 200, 214), Rgb(255, 255, 255), Rgb(255, 236, 240), Rgb(240, 170, 200),
         Rgb(250, 226, 180), Rgb(150, 90, 60), Rgb(250, 160, 190)},
    };
    for (const CageColors& c : cages) {
        // A string rather than the bare char, because adding a char to a literal would move the
        // literal's pointer instead of joining text.
        const std::string L(1, c.letter);
        add("bg_" + L + "_floor", c.floor, c.floorBase, c.floorDetail, {"snow"});
        add("bg_" + L + "_wall", c.wall, c.wallBase, c.wallDetail, {"snow"});
        add("bg_" + L + "_bars", Surface::Metal, Rgb(200, 204, 210), Rgb(150, 156, 166));
        // The detail is the base at 80%, so the grain keeps the cage's own hue: cage a's 236, 214,
        // 170 gives about 189, 171, 136.
        add("house_" + L, Surface::Wood, c.house, c.house * 0.8f);
        add("roof_" + L, Surface::Stripes, c.roof, c.roof * 0.8f);
        add("jhouse_" + L, Surface::Plastic, c.plastic, c.plastic);
        add("wheel_" + L, Surface::Plastic, c.plastic, c.plastic);
        add("stand_" + L, Surface::Metal, Rgb(190, 190, 196), Rgb(140, 140, 150));
        add("sandpit_" + L, Surface::Plastic, c.plastic * 0.9f, c.plastic);
        add("sand_" + L, Surface::Sand, Rgb(236, 220, 180), Rgb(200, 180, 140));
        add("water_" + L, Surface::Plastic, Rgb(200, 230, 250), Rgb(160, 200, 230));
        // The three endings below share the base "water_a" (or b, c) yet stay separate rows with
        // their own surface. "-wt" and "-pla" pass an empty variant list to reach the shader
        // argument; "-met" keeps the default shader.
        add("water_" + L + "-wt", Surface::Water, Rgb(90, 160, 230), Rgb(150, 210, 250), {}, "Unlit/Transparent");
        add("water_" + L + "-pla", Surface::Plastic, Rgb(210, 236, 250), Rgb(180, 210, 236), {}, "Unlit/Transparent");
        add("water_" + L + "-met", Surface::Metal, Rgb(210, 212, 218), Rgb(150, 152, 160));
        add("dish_" + L, Surface::Plastic, c.roof, c.roof);
        add("dish_" + L + "_food", Surface::Pellets, Rgb(240, 226, 200), Rgb(170, 110, 60));
    }
    // The seasonal decorations of the extra cages.
    add("cage_a_christmas_tree", Surface::Stripes, Rgb(40, 140, 60), Rgb(30, 110, 50));
    add("cage_a_christmas_cake", Surface::Dots, Rgb(252, 248, 240), Rgb(220, 40, 50));
    add("cage_a_newyear_bamboo", Surface::Stripes, Rgb(110, 170, 80), Rgb(80, 140, 60));
    add("cage_a_newyear_kagamimochi", Surface::Plastic, Rgb(250, 248, 240), Rgb(240, 150, 40));
    // Props the hamster holds or wears.
    add("food_pellet", Surface::Pellets, Rgb(200, 160, 110), Rgb(150, 100, 60));
    add("food_natural", Surface::Seeds, Rgb(210, 190, 140), Rgb(120, 100, 70));
    add("food_balance", Surface::Pellets, Rgb(230, 210, 160), Rgb(180, 90, 60));
    add("food_premium", Surface::Pellets, Rgb(240, 220, 120), Rgb(200, 120, 40));
    add("food_takumi", Surface::Seeds, Rgb(180, 120, 80), Rgb(90, 60, 40));
    add("food_kiwami", Surface::Pellets, Rgb(250, 230, 150), Rgb(220, 170, 40));
    add("food_corn", Surface::Dots, Rgb(250, 210, 60), Rgb(240, 180, 40));
    add("food_sunflower", Surface::Stripes, Rgb(60, 55, 50), Rgb(230, 226, 210));
    add("food_cheese", Surface::Dots, Rgb(252, 210, 90), Rgb(230, 180, 60));
    add("food_carrots", Surface::Stripes, Rgb(250, 130, 40), Rgb(230, 110, 30));
    add("food_fruits", Surface::Plastic, Rgb(220, 40, 50), Rgb(200, 30, 40));
    add("obj_sunflower_seed", Surface::Stripes, Rgb(60, 55, 50), Rgb(230, 226, 210));
    add("obj_hat_01", Surface::Dots, Rgb(230, 60, 80), Rgb(255, 255, 255));
    add("obj_ball_01", Surface::Stripes, Rgb(80, 140, 240), Rgb(255, 230, 80));
    add("obj_growth_drink", Surface::Plastic, Rgb(250, 250, 250), Rgb(240, 200, 210));
    return v;
}

}  // namespace

const std::vector<MaterialLook>& MaterialLooks::All() {
    // A function-local static is built once, at first use, even with several threads calling. The
    // returned reference stays valid for the rest of the run.
    static const std::vector<MaterialLook> looks = Build();
    return looks;
}

// Returns a copy, so a caller may change it without touching the table. The first row with the
// name wins. An unknown name is no error: the fallback look carries that name, so its texture and
// text can still be made.
MaterialLook MaterialLooks::Of(const std::string& name) {
    for (const MaterialLook& l : All())
        if (l.name == name) return l;
    return MaterialLook{name, "Diffuse", Surface::Plastic, Vec3(0.7f), Vec3(0.6f), {}};
}

std::string MaterialLooks::Base(const std::string& materialName) {
    // "water_a-wt" gives "water_a". Without a "-", find returns npos and substr keeps the whole
    // name.
    return materialName.substr(0, materialName.find('-'));
}

std::shared_ptr<engine::Texture> MaterialLooks::Texture(const MaterialLook& look, const std::string& suffix, int size) {
    // The plain texture keeps the full material name, ending included, while a variant replaces
    // the ending: "bg_a_wall" with "snow" becomes "bg_a_wall-snow". The suffix is not compared
    // with look.variants.
    const std::string name = suffix.empty() ? look.name : Base(look.name) + "-" + suffix;
    // Snow drops the look's own surface and colours, so snowy textures differ only by the seed
    // from their name. Any other suffix repaints the look's surface with a new seed.
    if (suffix == "snow") return SurfacePainter::Paint(Surface::Snow, Vec3(0.93f, 0.95f, 1.0f), Vec3(0.75f, 0.82f, 0.95f), size, name, Seed(name));
    return SurfacePainter::Paint(look.surface, look.base, look.detail, size, name, Seed(name));
}

std::string MaterialLooks::MaterialText(const MaterialLook& look) {
    char color[96];
    // Any shader but "Diffuse" gets alpha 0.85. The longest line this makes is 26 characters, well
    // inside the buffer.
    std::snprintf(color, sizeof color, "color = _Color 1 1 1 %s\n", look.shader == "Diffuse" ? "1" : "0.85");
    return "# " + look.name + ": its texture comes from the texture package of the same base name.\n" +
           "shader = " + look.shader + "\n" + color + "texture = _MainTex\n";
}

}  // namespace content
