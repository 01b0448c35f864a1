/*
 * Opens a zip archive of assets described by a JSON manifest and hands out the decoded objects by
 * name. Opening is all or nothing: the manifest is read, its list is matched against the archive's
 * entries, every entry is read and checked for size and hash, and only then is anything decoded.
 * Each failed check throws a Fault, which OpenBytes turns into one error line and a null result.
 * Afterwards the entry and asset lists run in parallel by index, until Unload empties the assets
 * and leaves the entries.
 */
#include "engine/assets/AssetPackage.h"

#include <algorithm>
#include <zip.h>

#include <fstream>
#include <iterator>
#include <map>
#include <nlohmann/json.hpp>
#include <set>

#include "engine/AnimationClip.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Material.h"
#include "engine/Node.h"
#include "engine/Shader.h"
#include "engine/assets/GltfReader.h"
#include "engine/assets/Sha256.h"
#include "engine/assets/TextAsset.h"
#include "engine/assets/TextureDecoder.h"

namespace engine {
namespace {

using nlohmann::json;

// A failure naming the entry it concerns ("" for the archive itself).
struct Fault {
    std::string entry;
    std::string why;
};

// Walks the text one sequence at a time, taking the length from the lead byte and then checking
// the bytes that follow. For C3 A9, C3 shifted right by 5 is 6, so one more byte is due, and A9
// shifted right by 6 is 2, the mark of a continuation byte. Empty text passes.
bool ValidUtf8(const std::string& s) {
    size_t i = 0;
    while (i < s.size()) {
        const auto c = static_cast<unsigned char>(s[i]);
        // A stray continuation byte matches none of the patterns and gets -1, which the next line
        // refuses.
        const int more = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
        // Also refuses a sequence cut off by the end of the text, so the loop below cannot read
        // past it.
        if (more < 0 || (more > 0 && i + static_cast<size_t>(more) >= s.size())) return false;
        // C0 and C1 could only begin overlong forms of ASCII, and lead bytes above F4 would lie
        // beyond the last Unicode code point.
        if (c == 0xC0 || c == 0xC1 || c > 0xF4) return false;
        for (int k = 1; k <= more; ++k)
            if ((static_cast<unsigned char>(s[i + static_cast<size_t>(k)]) >> 6) != 2) return false;
        i += static_cast<size_t>(more) + 1;
    }
    return true;
}

std::optional<AssetKind> KindOf(const std::string& s) {
    static const std::map<std::string, AssetKind> kinds = {{"object", AssetKind::ObjectTemplate},
                                                           {"texture", AssetKind::Texture},
                                                           {"clip", AssetKind::Clip},
                                                           {"material", AssetKind::Material},
                                                           {"text", AssetKind::Text}};
    auto it = kinds.find(s);
    if (it == kinds.end()) return std::nullopt;
    return it->second;
}

// Lower case only, because Run compares this text directly with the computed digest.
bool IsSha256(const std::string& s) {
    return s.size() == 64 && s.find_first_not_of("0123456789abcdef") == std::string::npos;
}

// The entry argument only labels the Fault, so the error line can point at the asset concerned.
std::string StringField(const json& o, const char* key, const std::string& entry) {
    auto it = o.find(key);
    if (it == o.end() || !it->is_string()) throw Fault{entry, std::string("manifest asset without \"") + key + "\""};
    return it->get<std::string>();
}

AssetEntry ParseAsset(const json& a) {
    if (!a.is_object()) throw Fault{AssetPackage::kManifest, "manifest asset is not an object"};
    AssetEntry e;
    // Read first, so that the faults after it can name this entry; until then only the manifest
    // itself can be blamed.
    e.entry = StringField(a, "entry", AssetPackage::kManifest);
    e.name = StringField(a, "name", e.entry);
    const auto kind = KindOf(StringField(a, "kind", e.entry));
    if (!kind) throw Fault{e.entry, "unknown asset kind"};
    e.kind = *kind;
    e.sha256 = StringField(a, "sha256", e.entry);
    // An asset may not claim the manifest's own entry, which CheckEntries counts separately.
    if (e.name.empty() || e.entry.empty() || e.entry == AssetPackage::kManifest) throw Fault{e.entry, "asset without name or entry"};
    if (!IsSha256(e.sha256)) throw Fault{e.entry, "malformed sha256"};
    auto size = a.find("size");
    // The type is tested before the value is fetched, so negative and fractional sizes are refused
    // as well as missing ones. The upper bound also keeps the running total in Run from wrapping.
    if (size == a.end() || !size->is_number_unsigned() || size->get<std::uint64_t>() > AssetPackage::kMaxEntryBytes)
        throw Fault{e.entry, "absurd or missing size"};
    e.size = size->get<std::uint64_t>();
    if (e.kind == AssetKind::Texture) {
        const std::string wrap = a.value("wrap", std::string("repeat"));
        const std::string filter = a.value("filter", std::string("bilinear"));
        // An unknown word falls back to repeat here and to bilinear below. A value that is not a
        // string makes the JSON library throw instead, and that fails the whole package.
        e.wrap = wrap == "clamp" ? WrapMode::Clamp : wrap == "mirror" ? WrapMode::Mirror : WrapMode::Repeat;
        e.filter = filter == "point" ? FilterMode::Point : filter == "trilinear" ? FilterMode::Trilinear : FilterMode::Bilinear;
        auto mip = a.find("mipmaps");
        e.mipmaps = mip != a.end() && mip->is_boolean() && mip->get<bool>();
    }
    return e;
}

// Reads one whole entry, refusing anything whose size differs from what the manifest says.
class Archive {
public:
    explicit Archive(const std::vector<unsigned char>& bytes) {
        // An empty buffer would read as an empty archive; it is no package.
        if (bytes.empty()) {
            m_error = "no bytes";
            return;
        }
        zip_error_t err;
        zip_error_init(&err);
        // The 0 tells libzip not to free the buffer. It reads from the caller's bytes without
        // copying them, so they must outlive this object.
        m_source = zip_source_buffer_create(bytes.data(), bytes.size(), 0, &err);
        if (m_source) {
            m_zip = zip_open_from_source(m_source, ZIP_RDONLY | ZIP_CHECKCONS, &err);
            // A successful open hands the source over to the archive, and zip_discard then
            // releases both. Only after a failed open is it still ours to free.
            if (!m_zip) zip_source_free(m_source);
        }
        // The text is copied before zip_error_fini, which may release the storage behind it.
        if (!m_zip) m_error = zip_error_strerror(&err);
        zip_error_fini(&err);
    }
    ~Archive() {
        if (m_zip) zip_discard(m_zip);
    }
    Archive(const Archive&) = delete;
    Archive& operator=(const Archive&) = delete;

    bool open() const { return m_zip != nullptr; }
    const std::string& error() const { return m_error; }

    std::vector<std::string> Names() const {
        std::vector<std::string> out;
        const zip_int64_t n = zip_get_num_entries(m_zip, 0);
        // The one extra entry is the manifest, which is not an asset.
        if (n < 0 || static_cast<std::uint64_t>(n) > AssetPackage::kMaxAssets + 1) throw Fault{"", "absurd entry count"};
        for (zip_int64_t i = 0; i < n; ++i) {
            // Raw names come without character set conversion, so they compare byte for byte with
            // the manifest's. Read looks entries up in the same way.
            const char* name = zip_get_name(m_zip, static_cast<zip_uint64_t>(i), ZIP_FL_ENC_RAW);
            if (!name) throw Fault{"", "unreadable entry name"};
            out.emplace_back(name);
        }
        return out;
    }

    // Returns the unpacked bytes of one entry, or throws a Fault; a partial result never comes
    // back. Needs an open archive.
    std::vector<unsigned char> Read(const std::string& entry, std::uint64_t limit) const {
        const zip_int64_t index = zip_name_locate(m_zip, entry.c_str(), ZIP_FL_ENC_RAW);
        if (index < 0) throw Fault{entry, "missing entry"};
        zip_stat_t st;
        zip_stat_init(&st);
        if (zip_stat_index(m_zip, static_cast<zip_uint64_t>(index), 0, &st) != 0 || !(st.valid & ZIP_STAT_SIZE))
            throw Fault{entry, "unreadable entry"};
        // Checked before the buffer is allocated, so a huge stated size costs no memory.
        if (st.size > limit) throw Fault{entry, "entry of absurd size"};
        zip_file_t* f = zip_fopen_index(m_zip, static_cast<zip_uint64_t>(index), 0);
        if (!f) throw Fault{entry, "entry does not open"};
        std::vector<unsigned char> out(static_cast<size_t>(st.size));
        // An empty entry skips the read, since an empty vector may have no storage to point at.
        const zip_int64_t got = out.empty() ? 0 : zip_fread(f, out.data(), out.size());
        unsigned char extra;
        // Tries for one byte past the stated size. Only 0, the end of the data, is accepted: 1
        // means the entry is longer than it says, and a negative result is a read error.
        const zip_int64_t more = zip_fread(f, &extra, 1);
        // Closed before the check below can throw, so the handle does not leak.
        zip_fclose(f);
        if (got != static_cast<zip_int64_t>(out.size()) || more != 0) throw Fault{entry, "entry does not read whole"};
        return out;
    }

private:
    zip_source_t* m_source = nullptr;
    zip_t* m_zip = nullptr;
    std::string m_error;
};

}  // namespace

class AssetPackage::Opener {
public:
    Opener(const std::vector<unsigned char>& bytes, AssetPackage& out) : m_archive(bytes), m_out(out) {}

    // Fills the package step by step and throws at the first fault. What was filled in by then
    // stays in m_out, so the caller has to drop the package after a throw.
    void Run() {
        if (!m_archive.open()) throw Fault{"", "not a zip archive (" + m_archive.error() + ")"};
        const std::vector<std::string> names = m_archive.Names();
        ReadManifest();
        // Comes after ReadManifest, since it compares the archive with the entries that call
        // collected.
        CheckEntries(names);
        std::vector<std::vector<unsigned char>> bytes;
        std::uint64_t total = 0;
        for (const AssetEntry& e : m_out.m_entries) {
            // Adds up the manifest's sizes before reading, so a package over the limit stops
            // before the entry that crosses it is unpacked. The size check below ties those
            // figures to the real data.
            total += e.size;
            if (total > kMaxTotalBytes) throw Fault{e.entry, "package of absurd size"};
            bytes.push_back(m_archive.Read(e.entry, kMaxEntryBytes));
            if (bytes.back().size() != e.size) throw Fault{e.entry, "size mismatch"};
            // Nothing is decoded until this loop has passed every entry, so the decoders see only
            // bytes that match the manifest.
            if (Sha256Hex(bytes.back()) != e.sha256) throw Fault{e.entry, "hash mismatch"};
        }
        // Sized up front so each asset lands at its entry's index whatever the decoding order.
        // With a material at 0 and its texture at 1, the first pass fills slot 1 and the second
        // slot 0.
        m_out.m_assets.assign(m_out.m_entries.size(), nullptr);
        // Materials name textures of the package: textures first.
        for (int pass = 0; pass < 2; ++pass)
            for (size_t i = 0; i < m_out.m_entries.size(); ++i)
                if ((m_out.m_entries[i].kind == AssetKind::Material) == (pass == 1))
                    m_out.m_assets[i] = Decode(m_out.m_entries[i], bytes[i]);
    }

private:
    void ReadManifest() {
        const std::vector<unsigned char> raw = m_archive.Read(kManifest, kMaxManifestBytes);
        // With exceptions turned off, a syntax error yields a discarded value, reported as a Fault
        // that names the manifest.
        const json doc = json::parse(raw.begin(), raw.end(), nullptr, false);
        if (doc.is_discarded() || !doc.is_object()) throw Fault{kManifest, "manifest does not parse"};
        auto format = doc.find("format");
        if (format == doc.end() || !format->is_number_integer() || format->get<int>() != kFormat)
            throw Fault{kManifest, "unknown manifest format"};
        auto assets = doc.find("assets");
        if (assets == doc.end() || !assets->is_array() || assets->size() > kMaxAssets)
            throw Fault{kManifest, "manifest without asset list"};
        // Both must be unique: names because LoadAsset returns the first match, entries because
        // each belongs to one asset.
        std::set<std::string> assetNames, entries;
        for (const json& a : *assets) {
            AssetEntry e = ParseAsset(a);
            if (!assetNames.insert(e.name).second) throw Fault{e.entry, "duplicate asset name " + e.name};
            if (!entries.insert(e.entry).second) throw Fault{e.entry, "entry listed twice"};
            m_out.m_entries.push_back(std::move(e));
        }
    }

    // Requires the archive and the manifest to list exactly the same entries. Even a directory
    // entry such as "textures/" counts as extra unless the manifest lists it.
    void CheckEntries(const std::vector<std::string>& names) {
        std::set<std::string> listed{kManifest};
        for (const AssetEntry& e : m_out.m_entries) listed.insert(e.entry);
        std::set<std::string> present;
        for (const std::string& n : names) {
            if (!listed.count(n)) throw Fault{n, "extra entry"};
            // A zip can hold two entries of one name, and a lookup by name would reach only one of
            // them.
            if (!present.insert(n).second) throw Fault{n, "entry stored twice"};
        }
        for (const AssetEntry& e : m_out.m_entries)
            if (!present.count(e.entry)) throw Fault{e.entry, "missing entry"};
    }

    // Turns checked bytes into the object for the entry's kind. Each case returns an object or
    // throws, so a package that opens has no null assets, which Contains relies on.
    std::shared_ptr<Object> Decode(const AssetEntry& e, const std::vector<unsigned char>& bytes) {
        std::string why;
        switch (e.kind) {
            case AssetKind::Texture: {
                auto t = TextureDecoder::Decode(bytes, e.name, why);
                if (!t) throw Fault{e.entry, why};
                t->wrapMode = e.wrap;
                t->filterMode = e.filter;
                return t;
            }
            case AssetKind::ObjectTemplate: {
                auto data = GltfReader::ReadModel(bytes, why);
                if (!data) throw Fault{e.entry, why};
                // The template also receives the package's m_instances, the list that Unload walks
                // to destroy nodes.
                return std::make_shared<ObjectTemplate>(e.name, std::move(*data), m_out.m_instances);
            }
            case AssetKind::Clip: {
                auto clip = GltfReader::ReadClip(bytes, e.name, why);
                if (!clip) throw Fault{e.entry, why};
                return clip;
            }
            case AssetKind::Text: {
                std::string text(bytes.begin(), bytes.end());
                if (!ValidUtf8(text)) throw Fault{e.entry, "text is not UTF-8"};
                return std::make_shared<TextAsset>(e.name, std::move(text));
            }
            case AssetKind::Material:
                return DecodeMaterial(e, bytes);
        }
        throw Fault{e.entry, "unknown asset kind"};
    }

    // Builds a material from its JSON text. Textures are looked up in m_assets, so they must be
    // decoded already, which the two passes in Run ensure.
    std::shared_ptr<Object> DecodeMaterial(const AssetEntry& e, const std::vector<unsigned char>& bytes) {
        const json doc = json::parse(bytes.begin(), bytes.end(), nullptr, false);
        if (doc.is_discarded() || !doc.is_object()) throw Fault{e.entry, "material does not parse"};
        // A material that names no shader gets "Diffuse"; one that names an unknown shader fails
        // the package.
        std::shared_ptr<Shader> shader = Shader::Find(doc.value("shader", std::string("Diffuse")));
        if (!shader) throw Fault{e.entry, "material names an unknown shader"};
        auto m = std::make_shared<Material>(shader);
        m->name = e.name;
        // Accepts exactly four numbers, so a colour without alpha, such as [1, 0, 0], is refused
        // and not padded.
        auto numbers = [&](const json& v) {
            if (!v.is_array() || v.size() != 4) throw Fault{e.entry, "material colour of the wrong shape"};
            Vec4 c;
            for (int i = 0; i < 4; ++i) {
                if (!v[static_cast<size_t>(i)].is_number()) throw Fault{e.entry, "material colour of the wrong shape"};
                c[i] = v[static_cast<size_t>(i)].get<float>();
            }
            return c;
        };
        if (auto c = doc.find("colors"); c != doc.end() && c->is_object())
            for (const auto& [k, v] : c->items()) m->SetColor(k, numbers(v));
        // More lenient than the colours: a value that is not a number is skipped and the shader's
        // setting is left alone.
        if (auto f = doc.find("floats"); f != doc.end() && f->is_object())
            for (const auto& [k, v] : f->items())
                if (v.is_number()) m->SetFloat(k, v.get<float>());
        if (auto t = doc.find("textures"); t != doc.end() && t->is_object())
            for (const auto& [k, v] : t->items()) {
                if (!v.is_string()) throw Fault{e.entry, "material texture of the wrong shape"};
                std::shared_ptr<Texture> tex;
                // Matches the asset name, not the entry path. The cast gives null for an asset of
                // another kind, so naming a clip fails in the same way as naming nothing in the
                // package.
                for (size_t i = 0; i < m_out.m_entries.size(); ++i)
                    if (m_out.m_entries[i].name == v.get<std::string>())
                        tex = std::dynamic_pointer_cast<Texture>(m_out.m_assets[i]);
                if (!tex) throw Fault{e.entry, "material names a texture the package lacks"};
                m->SetTexture(k, tex);
            }
        return m;
    }

    Archive m_archive;
    AssetPackage& m_out;
};

// Returns the finished package or null. On failure the line goes to *error, if given, and to the
// engine's log, if there is an engine; on success *error is left untouched. The bytes are needed
// only during the call.
std::shared_ptr<AssetPackage> AssetPackage::OpenBytes(const std::vector<unsigned char>& bytes, const std::string& name,
                                                      std::string* error) {
    std::shared_ptr<AssetPackage> p(new AssetPackage());
    p->m_name = name;
    try {
        // The opener and its archive are temporaries that end with this statement, before the
        // package is returned.
        Opener(bytes, *p).Run();
        return p;
    } catch (const Fault& f) {
        // Gives, for example: Asset package "ui", entry "a.png": hash mismatch. The entry part is
        // left out when the fault concerns the archive itself.
        const std::string line = "Asset package \"" + name + "\"" + (f.entry.empty() ? "" : ", entry \"" + f.entry + "\"") +
                                 ": " + f.why;
        if (error) *error = line;
        // Fault does not derive from std::exception, so it needs this handler of its own; the next
        // one takes what the libraries throw, such as a JSON value of the wrong type.
        if (Engine::HasCurrent()) Engine::Current().log().Error(line);
    } catch (const std::exception& ex) {
        const std::string line = "Asset package \"" + name + "\": " + ex.what();
        if (error) *error = line;
        if (Engine::HasCurrent()) Engine::Current().log().Error(line);
    }
    return nullptr;
}

std::shared_ptr<AssetPackage> AssetPackage::OpenFile(const std::string& file, const std::string& name,
                                                     std::string* error) {
    // Without a name, the path serves as the package's name and appears in the error lines.
    const std::string shown = name.empty() ? file : name;
    std::ifstream in(file, std::ios::binary);
    std::vector<unsigned char> bytes;
    if (in) {
        in.seekg(0, std::ios::end);
        // A failed tellg gives -1, which the clamp turns into 0 before the cast could make it a
        // huge unsigned number.
        const auto size = static_cast<std::uint64_t>(std::max<std::streamoff>(0, in.tellg()));
        // A file over the limit is not read at all. Its buffer stays empty, so it ends in the same
        // error as a missing file.
        if (size <= kMaxTotalBytes + kMaxManifestBytes) {
            in.seekg(0);
            bytes.resize(static_cast<size_t>(size));
            in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        }
    }
    // A short read sets the stream's fail state, so a partly read file is refused here too.
    if (!in || bytes.empty()) {
        const std::string line = "Asset package \"" + shown + "\": file missing or unreadable";
        if (error) *error = line;
        if (Engine::HasCurrent()) Engine::Current().log().Error(line);
        return nullptr;
    }
    return OpenBytes(bytes, shown, error);
}

std::vector<std::string> AssetPackage::GetAllAssetNames() const {
    std::vector<std::string> out;
    // Unload keeps m_entries, so without this test an unloaded package would still list its names.
    if (m_unloaded) return out;
    for (const AssetEntry& e : m_entries) out.push_back(e.name);
    return out;
}

bool AssetPackage::Contains(const std::string& assetName) const { return LoadAsset(assetName) != nullptr; }

std::vector<std::shared_ptr<Object>> AssetPackage::LoadAllAssets() const { return m_assets; }

// Returns null for an unknown name. The loop is bounded by m_assets, so after Unload every name is
// unknown, and Contains turns false with it.
std::shared_ptr<Object> AssetPackage::LoadAsset(const std::string& assetName) const {
    for (size_t i = 0; i < m_assets.size(); ++i)
        if (m_entries[i].name == assetName) return m_assets[i];
    return nullptr;
}

std::shared_ptr<Object> AssetPackage::firstAsset() const { return m_assets.empty() ? nullptr : m_assets.front(); }

// Drops the package's own references; assets that callers still hold live on. With true it first
// destroys the listed nodes that still exist, which needs a current engine. A second call finds
// both lists empty.
void AssetPackage::Unload(bool unloadAllLoadedObjects) {
    if (unloadAllLoadedObjects && Engine::HasCurrent())
        for (const Ref<Node>& r : *m_instances)
            if (Node* n = r.get()) Node::DestroyImmediate(n);
    // Cleared in either case, so nodes spared by passing false can no longer be destroyed through
    // this package.
    m_instances->clear();
    m_assets.clear();
    m_unloaded = true;
}

}  // namespace engine
