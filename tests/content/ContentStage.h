#pragma once
// Builds cage scenes from the generated packages the way the stage does (shell, furniture on
// the mount nodes, hamsters dressed in their coat and packaged materials), for the content
// checks and their pictures.
#include <map>
#include <memory>
#include <string>

#include "engine/AnimationClip.h"
#include "engine/Node.h"
#include "engine/assets/AssetPackage.h"
#include "engine/assets/PackageFolders.h"

class ContentStage {
public:
    explicit ContentStage(const std::string& dataDir);

    // The package at that path in the packed folder, opened once; null when it does not open.
    std::shared_ptr<engine::AssetPackage> Open(const std::string& path);
    // The first asset of a package as T, or null.
    template <class T>
    std::shared_ptr<T> First(const std::string& path) {
        auto p = Open(path);
        return p ? std::dynamic_pointer_cast<T>(p->firstAsset()) : nullptr;
    }

    // The cage of that letter with its five pieces mounted, golden or djungarian furniture.
    engine::Node* BuildCage(char letter, bool djungarian);
    // A hamster model from its package, wearing the coat texture package on the packaged
    // material of its body (the fur set) and the eye material.
    engine::Node* BuildHamster(const std::string& modelPath, const std::string& coatPath, const std::string& furPath,
                               const std::string& furMaterial, bool baby);

    // Puts the model in a clip's pose at the key nearest the time.
    static void Pose(engine::Node* model, const engine::AnimationClip& clip, float time);

    const engine::PackageFolders& folders() const { return m_folders; }

private:
    engine::PackageFolders m_folders;
    std::map<std::string, std::shared_ptr<engine::AssetPackage>> m_open;
};
