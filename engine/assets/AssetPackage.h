#pragma once
// An asset package: a zip archive holding "manifest.json" and one entry per asset. The manifest
// lists the assets in package order, each with its name, kind, entry, size and SHA-256 (and,
// for textures, wrap and filter modes and mipmaps):
//
//   {"format": 1, "assets": [
//     {"name": "bg_a_wall-snow", "kind": "texture", "entry": "bg_a_wall-snow.png", "size": 2211,
//      "sha256": "…", "wrap": "repeat", "filter": "bilinear", "mipmaps": true},
//     {"name": "cage_a", "kind": "object", "entry": "cage_a.glb", …}]}
//
// Kinds: "object" (an object template, glTF binary), "texture" (PNG or TGA), "clip" (an
// animation clip, glTF binary), "material" (JSON: shader, colors, floats, textures by asset
// name) and "text" (UTF-8). Opening checks everything and decodes every asset, so a package
// either opens whole or not at all: a damaged one gives none and one error line naming the
// package and the entry. Only the archive's own entries are ever read.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/Object.h"
#include "engine/Texture.h"
#include "engine/assets/ObjectTemplate.h"

namespace engine {

enum class AssetKind { ObjectTemplate, Texture, Clip, Material, Text };

struct AssetEntry {
    std::string name;
    AssetKind kind = AssetKind::Text;
    std::string entry;
    std::uint64_t size = 0;
    std::string sha256;
    WrapMode wrap = WrapMode::Repeat;
    FilterMode filter = FilterMode::Bilinear;
    bool mipmaps = false;
};

class AssetPackage : public Object {
public:
    static constexpr int kFormat = 1;
    static constexpr const char* kManifest = "manifest.json";
    // Past these a package is taken as damaged.
    static constexpr size_t kMaxAssets = 4096;
    static constexpr std::uint64_t kMaxEntryBytes = 64ull << 20;
    static constexpr std::uint64_t kMaxTotalBytes = 256ull << 20;
    static constexpr size_t kMaxManifestBytes = 1u << 20;

    // Opens the package file; `name` (the file by default) names it in error lines and in
    // name(). None when it does not open; `error` (when given) gets the error line.
    static std::shared_ptr<AssetPackage> OpenFile(const std::string& file, const std::string& name = "",
                                                  std::string* error = nullptr);
    // Opens a package from its bytes (a download, a stored copy).
    static std::shared_ptr<AssetPackage> OpenBytes(const std::vector<unsigned char>& bytes, const std::string& name,
                                                   std::string* error = nullptr);

    const std::string& name() const { return m_name; }
    // The manifest's assets in package order.
    const std::vector<AssetEntry>& entries() const { return m_entries; }
    std::vector<std::string> GetAllAssetNames() const;
    bool Contains(const std::string& assetName) const;

    // Every asset in package order; empty once unloaded.
    std::vector<std::shared_ptr<Object>> LoadAllAssets() const;
    // The asset of that name, or null.
    std::shared_ptr<Object> LoadAsset(const std::string& assetName) const;
    // The first asset in package order, or null (an empty or unloaded package).
    std::shared_ptr<Object> firstAsset() const;

    template <class T>
    std::vector<std::shared_ptr<T>> LoadAllAssets() const {
        std::vector<std::shared_ptr<T>> out;
        for (const auto& a : m_assets)
            if (auto t = std::dynamic_pointer_cast<T>(a)) out.push_back(t);
        return out;
    }
    template <class T>
    std::shared_ptr<T> LoadAsset(const std::string& assetName) const {
        return std::dynamic_pointer_cast<T>(LoadAsset(assetName));
    }

    // Lets the package go: its assets are no longer handed out. With `unloadAllLoadedObjects`
    // every node instantiated from its templates is destroyed now; without, those nodes stay
    // and keep drawing (they hold their meshes, materials and textures themselves).
    void Unload(bool unloadAllLoadedObjects);
    bool unloaded() const { return m_unloaded; }

    std::string ToString() const override { return m_name + " (AssetPackage)"; }

private:
    class Opener;
    AssetPackage() = default;

    std::string m_name;
    std::vector<AssetEntry> m_entries;
    std::vector<std::shared_ptr<Object>> m_assets;  // parallel to m_entries
    std::shared_ptr<ObjectTemplate::InstanceList> m_instances = std::make_shared<ObjectTemplate::InstanceList>();
    bool m_unloaded = false;
};

}  // namespace engine
