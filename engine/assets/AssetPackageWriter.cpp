/*
 * Collects assets in memory and turns them into a zip package whose bytes depend only on what was
 * added and in what order. The public add methods each fill an entry and encode their content,
 * then pass both to one private method that records size and hash. Writing builds the manifest
 * from those entries, puts it first in the archive and appends the contents in the same order. The
 * entry list and the byte list run in parallel, so an asset has the same index in both.
 */
#include "engine/assets/AssetPackageWriter.h"

#include <zip.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/AnimationClip.h"
#include "engine/assets/GltfWriter.h"
#include "engine/assets/Sha256.h"

namespace engine {
namespace {

using nlohmann::ordered_json;

// 2020-01-01 00:00 local: any fixed time keeps the bytes the same on every build.
constexpr time_t kEntryTime = 1577836800;

// These words are the manifest's "kind" values, so changing one changes the package format. The
// switch has no default, which lets a compiler warn when a new kind is not handled.
const char* KindName(AssetKind k) {
    switch (k) {
        case AssetKind::ObjectTemplate:
            return "object";
        case AssetKind::Texture:
            return "texture";
        case AssetKind::Clip:
            return "clip";
        case AssetKind::Material:
            return "material";
        case AssetKind::Text:
            break;
    }
    // Text leaves the switch by its break and gets its word here; a value outside the enum would
    // end here too.
    return "text";
}

const char* WrapName(WrapMode w) { return w == WrapMode::Clamp ? "clamp" : w == WrapMode::Mirror ? "mirror" : "repeat"; }
const char* FilterName(FilterMode f) {
    return f == FilterMode::Point ? "point" : f == FilterMode::Trilinear ? "trilinear" : "bilinear";
}

// Entry names are the asset names made safe for any unzip tool.
std::string EntryName(const std::string& name, const std::string& ending) {
    // Each byte outside the allowed set becomes one underscore: "wall snow/1" with ending "png"
    // gives "wall_snow_1.png". The cast matters because isalnum is undefined for negative char
    // values, which bytes of UTF-8 letters can be.
    std::string out;
    for (char c : name) out += (std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_' || c == '.') ? c : '_';
    return out + "." + ending;
}

}  // namespace

void AssetPackageWriter::Add(AssetEntry e, std::vector<unsigned char> bytes) {
    // Size and hash describe the stored bytes before compression, and both must be taken before
    // the vector is moved away below.
    e.size = bytes.size();
    e.sha256 = Sha256Hex(bytes);
    m_entries.push_back(std::move(e));
    m_bytes.push_back(std::move(bytes));
}

void AssetPackageWriter::AddTexture(const Texture& texture, bool mipmaps) {
    // Encodes to PNG first, so the manifest's size and hash are those of the PNG file and not of
    // the pixels.
    AddTextureBytes(texture.name, texture.EncodeToPNG(), "png", texture.wrapMode, texture.filterMode, mipmaps);
}

void AssetPackageWriter::AddTextureBytes(const std::string& name, std::vector<unsigned char> bytes,
                                         const std::string& ending, WrapMode wrap, FilterMode filter, bool mipmaps) {
    AssetEntry e;
    e.name = name;
    e.kind = AssetKind::Texture;
    e.entry = EntryName(name, ending);
    e.wrap = wrap;
    e.filter = filter;
    e.mipmaps = mipmaps;
    Add(std::move(e), std::move(bytes));
}

void AssetPackageWriter::AddObject(const std::string& name, const ModelData& model) {
    AssetEntry e;
    e.name = name;
    e.kind = AssetKind::ObjectTemplate;
    e.entry = EntryName(name, "glb");
    Add(std::move(e), GltfWriter::WriteModel(model));
}

void AssetPackageWriter::AddClip(const AnimationClip& clip) {
    AssetEntry e;
    e.name = clip.name;
    e.kind = AssetKind::Clip;
    e.entry = EntryName(clip.name, "glb");
    Add(std::move(e), GltfWriter::WriteClip(clip));
}

void AssetPackageWriter::AddText(const std::string& name, const std::string& text) {
    AssetEntry e;
    e.name = name;
    e.kind = AssetKind::Text;
    e.entry = EntryName(name, "txt");
    Add(std::move(e), std::vector<unsigned char>(text.begin(), text.end()));
}

void AssetPackageWriter::AddMaterial(const std::string& name, const std::string& shader,
                                     const std::vector<std::pair<std::string, Vec4>>& colors,
                                     const std::vector<std::pair<std::string, std::string>>& textures) {
    // An ordered document keeps keys in the order they were set, so the same calls give the same
    // text and the same hash. A key given twice keeps its first place and takes the later value.
    ordered_json doc;
    doc["shader"] = shader;
    // Set even when the list is empty, so the key is present as {} instead of missing.
    doc["colors"] = ordered_json::object();
    for (const auto& [k, c] : colors) doc["colors"][k] = {c.x, c.y, c.z, c.w};
    doc["textures"] = ordered_json::object();
    for (const auto& [k, t] : textures) doc["textures"][k] = t;
    const std::string text = doc.dump(1);
    AssetEntry e;
    e.name = name;
    e.kind = AssetKind::Material;
    e.entry = EntryName(name, "json");
    Add(std::move(e), std::vector<unsigned char>(text.begin(), text.end()));
}

std::string AssetPackageWriter::ManifestText() const {
    ordered_json doc;
    doc["format"] = AssetPackage::kFormat;
    doc["assets"] = ordered_json::array();
    for (const AssetEntry& e : m_entries) {
        ordered_json a;
        a["name"] = e.name;
        a["kind"] = KindName(e.kind);
        a["entry"] = e.entry;
        a["size"] = e.size;
        a["sha256"] = e.sha256;
        // Only textures carry these three keys; for other kinds the entry's sampling fields are
        // left out of the manifest.
        if (e.kind == AssetKind::Texture) {
            a["wrap"] = WrapName(e.wrap);
            a["filter"] = FilterName(e.filter);
            a["mipmaps"] = e.mipmaps;
        }
        doc["assets"].push_back(a);
    }
    return doc.dump(1) + "\n";
}

std::vector<unsigned char> AssetPackageWriter::Write() const {
    std::vector<std::pair<std::string, std::vector<unsigned char>>> entries;
    const std::string manifest = ManifestText();
    // The manifest is made from the finished entry list and becomes the archive's first entry;
    // asset i follows at position i + 1.
    entries.emplace_back(AssetPackage::kManifest, std::vector<unsigned char>(manifest.begin(), manifest.end()));
    for (size_t i = 0; i < m_entries.size(); ++i) entries.emplace_back(m_entries[i].entry, m_bytes[i]);
    return Zip(entries);
}

bool AssetPackageWriter::WriteFile(const std::string& path) const {
    std::error_code ec;
    const std::filesystem::path p(path);
    if (p.has_parent_path()) std::filesystem::create_directories(p.parent_path(), ec);
    // The archive is built in full before the stream below truncates an existing file.
    const std::vector<unsigned char> bytes = Write();
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}

std::vector<unsigned char> AssetPackageWriter::Zip(
    const std::vector<std::pair<std::string, std::vector<unsigned char>>>& entries) {
    std::vector<unsigned char> out;
    zip_error_t err;
    zip_error_init(&err);
    // The archive is written into a growing memory buffer instead of a file; it starts empty.
    zip_source_t* src = zip_source_buffer_create(nullptr, 0, 0, &err);
    zip_t* za = src ? zip_open_from_source(src, ZIP_TRUNCATE, &err) : nullptr;
    zip_error_fini(&err);
    if (!za) {
        // A failed open leaves the source with the caller, so it is freed here.
        if (src) zip_source_free(src);
        return out;
    }
    // The opened archive owns the source and drops it on close. This extra reference keeps the
    // buffer alive so that the result can be read afterwards; it is released on both paths below.
    zip_source_keep(src);
    for (const auto& [name, bytes] : entries) {
        // The last argument 0 means libzip neither frees nor copies the bytes. It reads them
        // during zip_close, so the caller's entries must stay unchanged until then.
        zip_source_t* data = zip_source_buffer(za, bytes.data(), bytes.size(), 0);
        const zip_int64_t index = data ? zip_file_add(za, name.c_str(), data, ZIP_FL_ENC_UTF_8) : -1;
        if (index < 0) {
            // The archive takes over a data source only when the add succeeds.
            if (data) zip_source_free(data);
            continue;
        }
        zip_set_file_compression(za, static_cast<zip_uint64_t>(index), ZIP_CM_DEFLATE, 9);
        zip_file_set_mtime(za, static_cast<zip_uint64_t>(index), kEntryTime, 0);
    }
    if (zip_close(za) != 0) {
        // After a failed close the archive is still open and must be discarded before our own
        // reference goes.
        zip_discard(za);
        zip_source_free(src);
        return out;
    }
    if (zip_source_open(src) == 0) {
        // Seeking to the end and asking for the position gives the archive's length; the second
        // seek goes back for the read.
        zip_source_seek(src, 0, SEEK_END);
        const zip_int64_t size = zip_source_tell(src);
        zip_source_seek(src, 0, SEEK_SET);
        if (size > 0) {
            out.resize(static_cast<size_t>(size));
            // A short read or an error empties the result, so no cut-off archive is returned.
            if (zip_source_read(src, out.data(), out.size()) != size) out.clear();
        }
        zip_source_close(src);
    }
    zip_source_free(src);
    return out;
}

}  // namespace engine
