#pragma once
// The material set-up of cage pieces and attachable objects: each placeholder material of a
// template becomes the packaged material of its name, which gets its texture from an asset
// package (the variant stored for that material last time, else the plain one) and a normal map
// where "cage.ini" names one. The walk takes one node at a time over frames and awaits every
// texture request through the loader (ABControl).
//
//   co_await ModelUtil::Setup_materials_co(shell, ModelUtil::kMaterialFolder, "ham_bg_texture", "", this);
#include <memory>
#include <string>

#include "engine/Component.h"
#include "engine/Node.h"
#include "engine/Object.h"
#include "engine/Routine.h"
#include "util/HierarchyUtility.h"

class ModelUtil {
public:
    // The packaged materials both callers use.
    static constexpr const char* kMaterialFolder = "Cage/v003/pg_material";
    // The normal maps of "cage.ini" live in this texture folder, for attachable objects too.
    static constexpr const char* kNormalMapFolder = "ham_bg_texture/";
    static constexpr const char* kBumpMap = "_BumpMap";

    // The walk's node work: sets up the renderer of one node.
    class Setup_materails_co_class : public HierarchyUtility::TraverseGameObjectAsync {
    public:
        Setup_materails_co_class(std::string materialDir, std::string textureDir)
            : m_materialDir(std::move(materialDir)), m_textureDir(std::move(textureDir)) {}
        engine::Routine Work(engine::Node* t) override;

    private:
        std::string m_materialDir;
        std::string m_textureDir;
    };

    // Sets up every renderer under root; ends when the walk has visited every node. The walk's
    // routines run on host (and the node work on G::mono). The suffix is accepted and not used.
    static engine::Routine Setup_materials_co(engine::Node* root, std::string materialDir, std::string textureDir,
                                              std::string suffix, engine::Component* host);
    // The texture package of a material: path/base.tga, or path/base-addtexName.tga for a
    // variant, base being the material name before its first "-".
    static std::string GetTexPath(const std::string& matName, const std::string& addtexName, const std::string& path);
    // Stores the suffix of a material in the preference store and in G::material_texs.
    static void SaveMaterialData(const std::string& matName, const std::string& addtexName);
    // Switches one packaged material to another texture variant (every user changes at once).
    static engine::Routine Change_material(std::string matName, std::string addtexName, std::string path);
    // The immediate variant with resource textures: texture folder + "/" + base + suffix.
    static void Setup_materials(engine::Node* root, const std::string& materialDir, const std::string& textureDir,
                                const std::string& suffix);

    // A material's name up to its first "(", trimmed: "bg_a_wall (Instance)" gives "bg_a_wall".
    static std::string CleanName(const std::string& materialName);
    // The suffix a template texture's name carries: the text after its first "-", else "".
    static std::string TemplateSuffix(const std::string& textureName);
    // The suffix read back from a loaded texture of the material.
    static std::string SuffixOf(const std::string& matName, const std::string& textureName);
    // Requests a package from the loader and waits for its answer; *out gets the first asset.
    static engine::Routine Load(std::string path, std::shared_ptr<std::shared_ptr<engine::Object>> out);
};
