#pragma once
// The look of every packaged cage and prop material: its shader, colour and the surface its
// plain texture shows (and of its variants). The templates, the texture packages and the
// packaged material files all come from this one table.
#include <memory>
#include <string>
#include <vector>

#include "engine/Texture.h"
#include "tools/content/SurfacePainter.h"

namespace content {

struct MaterialLook {
    std::string name;         // the packaged material's name ("bg_a_wall", "water_a-wt")
    std::string shader;       // "Diffuse" or "Unlit/Transparent"
    Surface surface;
    engine::Vec3 base, detail;
    std::vector<std::string> variants;  // texture suffixes besides the plain texture
};

class MaterialLooks {
public:
    static const std::vector<MaterialLook>& All();
    // The look of a material, or a plain grey one.
    static MaterialLook Of(const std::string& name);
    // The texture a material's look paints: the plain one (empty suffix) or a variant.
    static std::shared_ptr<engine::Texture> Texture(const MaterialLook& look, const std::string& suffix, int size);
    // The texture's base: the material name up to its first "-".
    static std::string Base(const std::string& materialName);
    // The packaged material file's text.
    static std::string MaterialText(const MaterialLook& look);
};

}  // namespace content
