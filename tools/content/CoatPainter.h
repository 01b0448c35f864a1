#pragma once
// Paints hamster coats procedurally: each breed of the breed table, each skin of the skin list
// and each djungarian coat-table entry gets a coat of its own (colours of back, belly and ears,
// and a pattern), painted into the hamster atlas.
#include <cstdint>
#include <memory>
#include <string>

#include "engine/Texture.h"
#include "tools/content/ProceduralMesh.h"

namespace content {

enum class CoatPattern { Plain, Patches, Tricolor, Band, Mask, Spots, Stripes };

struct Coat {
    Vec3 top{0.9f, 0.6f, 0.3f};
    Vec3 belly{0.97f, 0.95f, 0.9f};
    Vec3 ear{0.85f, 0.55f, 0.45f};
    CoatPattern pattern = CoatPattern::Plain;
    Vec3 accent1{0.2f, 0.15f, 0.1f};
    Vec3 accent2{0.9f, 0.5f, 0.2f};
    bool dorsalStripe = false;
    Vec3 stripe{0.25f, 0.22f, 0.2f};
    bool baby = false;  // pink skin showing through short fur
    std::uint32_t seed = 1;
};

class CoatPainter {
public:
    // The coat of a breed texture base name ("ham_gold-a" ... "ham_jungarian-h").
    static Coat BreedCoat(const std::string& fileName);
    // The coat of a skin named in the skin list, or of a djungarian coat-table entry.
    static Coat SkinCoat(const std::string& skinName);
    static Coat BabyCoat(bool djungarian);

    // The coat painted into a square atlas of `size` pixels, named.
    static std::shared_ptr<engine::Texture> Paint(const Coat& coat, int size, const std::string& name);
    // A grey fur-strand picture, for the fur materials.
    static std::shared_ptr<engine::Texture> PaintFur(int size, const std::string& name, std::uint32_t seed);
};

}  // namespace content
