#pragma once
// Builds asset packages (see AssetPackage): assets are added in package order and written as a
// zip archive with its manifest. The same additions give the same bytes: entries carry a fixed
// time stamp and fixed compression.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/Texture.h"
#include "engine/assets/AssetPackage.h"
#include "engine/assets/ModelData.h"

namespace engine {

class AnimationClip;

class AssetPackageWriter {
public:
    // A texture as PNG, entry "<name>.png".
    void AddTexture(const Texture& texture, bool mipmaps = true);
    // A texture from encoded bytes (PNG or TGA), under the entry ending given.
    void AddTextureBytes(const std::string& name, std::vector<unsigned char> bytes, const std::string& ending,
                         WrapMode wrap = WrapMode::Repeat, FilterMode filter = FilterMode::Bilinear, bool mipmaps = true);
    void AddObject(const std::string& name, const ModelData& model);
    void AddClip(const AnimationClip& clip);
    void AddText(const std::string& name, const std::string& text);
    // A material: its shader, colours and floats, and textures named by asset names of this package.
    void AddMaterial(const std::string& name, const std::string& shader,
                     const std::vector<std::pair<std::string, Vec4>>& colors,
                     const std::vector<std::pair<std::string, std::string>>& textures);

    const std::vector<AssetEntry>& entries() const { return m_entries; }
    // The manifest text for the assets added so far.
    std::string ManifestText() const;
    // The archive's bytes.
    std::vector<unsigned char> Write() const;
    // Writes the archive to the file, making its folders; false when that fails.
    bool WriteFile(const std::string& path) const;

    // A zip archive of exactly these entries, in this order (the packages' container, also
    // for building damaged packages in tests).
    static std::vector<unsigned char> Zip(const std::vector<std::pair<std::string, std::vector<unsigned char>>>& entries);

private:
    void Add(AssetEntry e, std::vector<unsigned char> bytes);

    std::vector<AssetEntry> m_entries;
    std::vector<std::vector<unsigned char>> m_bytes;
};

}  // namespace engine
