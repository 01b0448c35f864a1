/*
 * Turns a model or an animation clip into the bytes of a binary glTF 2.0 file. Both writers fill a
 * tinygltf model in memory: bulk arrays go through one BufferBuilder into buffer 0, small records
 * refer to them by index, and the serializer packs the result at the end. Geometry and poses pass
 * through gltf_axes::Flip on the way out, while engine data that glTF has no field for goes into
 * extras. Records refer to each other by position, so the model path writes materials, then
 * meshes, then skins, then nodes, keeping the order of the source lists.
 */
#include "engine/assets/GltfWriter.h"

#include <algorithm>
#include <tiny_gltf.h>

#include <cstring>
#include <map>
#include <sstream>

#include "engine/AnimationClip.h"
#include "engine/Material.h"
#include "engine/Mesh.h"
#include "engine/Shader.h"
#include "engine/Texture.h"
#include "engine/assets/GltfAxes.h"

namespace engine {
namespace {

using tinygltf::Value;

// Appends typed arrays to the one binary buffer and describes them as accessors.
class BufferBuilder {
public:
    // Creates buffer 0, which View relies on, so the model must already be constructed and must
    // not get a second builder.
    explicit BufferBuilder(tinygltf::Model& m) : m_model(m) { m_model.buffers.emplace_back(); }

    // Copies the bytes to the end of buffer 0 and returns the index of the new view. A target of 0
    // leaves the GPU use unstated, as for images, key times and matrices.
    int View(const void* data, size_t bytes, int target = 0) {
        // Accessor data must start on a multiple of its component size, and 4 covers floats,
        // 32-bit and 16-bit values. A PNG that ends at byte 6 is followed by two zeros, so the
        // next view starts at 8. The offset below must be read after this padding.
        auto& buf = m_model.buffers[0].data;
        while (buf.size() % 4) buf.push_back(0);
        tinygltf::BufferView v;
        v.buffer = 0;
        v.byteOffset = buf.size();
        v.byteLength = bytes;
        v.target = target;
        const auto* p = static_cast<const unsigned char*>(data);
        buf.insert(buf.end(), p, p + bytes);
        m_model.bufferViews.push_back(v);
        return static_cast<int>(m_model.bufferViews.size()) - 1;
    }

    // A float accessor of `width` components per element (1 scalar, 2, 3, 4 vectors, 16 matrix).
    int Floats(const std::vector<float>& values, int width, bool withBounds = false, int target = 0) {
        tinygltf::Accessor a;
        a.bufferView = View(values.data(), values.size() * sizeof(float), target);
        a.componentType = TINYGLTF_COMPONENT_TYPE_FLOAT;
        // Counts elements rather than floats: 12 floats of width 3 make 4 elements. The list
        // length should be a multiple of the width.
        a.count = values.size() / static_cast<size_t>(width);
        a.type = width == 1    ? TINYGLTF_TYPE_SCALAR
                 : width == 2  ? TINYGLTF_TYPE_VEC2
                 : width == 3  ? TINYGLTF_TYPE_VEC3
                 : width == 4  ? TINYGLTF_TYPE_VEC4
                               : TINYGLTF_TYPE_MAT4;
        // glTF requires min and max on vertex positions and on key times, so callers ask for
        // bounds there. An empty list gets none, since the starting values would otherwise be
        // written as a reversed range.
        if (withBounds && a.count > 0) {
            a.minValues.assign(static_cast<size_t>(width), 1e30);
            a.maxValues.assign(static_cast<size_t>(width), -1e30);
            for (size_t i = 0; i < values.size(); ++i) {
                // The remainder picks the component, so each one gets its own range. With width 3,
                // the values 0 1 2 3 -1 5 give min 0 -1 2 and max 3 1 5.
                const size_t c = i % static_cast<size_t>(width);
                a.minValues[c] = std::min(a.minValues[c], static_cast<double>(values[i]));
                a.maxValues[c] = std::max(a.maxValues[c], static_cast<double>(values[i]));
            }
        }
        return Add(a);
    }

    // Written as 32-bit whatever the vertex count, so large meshes need no separate case.
    int Indices(const std::vector<std::uint32_t>& values) {
        tinygltf::Accessor a;
        a.bufferView = View(values.data(), values.size() * sizeof(std::uint32_t), TINYGLTF_TARGET_ELEMENT_ARRAY_BUFFER);
        a.componentType = TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT;
        a.count = values.size();
        a.type = TINYGLTF_TYPE_SCALAR;
        return Add(a);
    }

    // Takes four bone indices per vertex in one flat list, hence the count of a quarter of its
    // size.
    int Joints(const std::vector<std::uint16_t>& values) {
        tinygltf::Accessor a;
        a.bufferView = View(values.data(), values.size() * sizeof(std::uint16_t), TINYGLTF_TARGET_ARRAY_BUFFER);
        a.componentType = TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT;
        a.count = values.size() / 4;
        a.type = TINYGLTF_TYPE_VEC4;
        return Add(a);
    }

private:
    int Add(const tinygltf::Accessor& a) {
        m_model.accessors.push_back(a);
        return static_cast<int>(m_model.accessors.size()) - 1;
    }
    tinygltf::Model& m_model;
};

// These overloads let Channel append whatever its converter returns. The number of floats added
// must match the width given to Floats.
void Push(std::vector<float>& out, const Vec2& v) { out.insert(out.end(), {v.x, v.y}); }
void Push(std::vector<float>& out, const Vec3& v) { out.insert(out.end(), {v.x, v.y, v.z}); }
void Push(std::vector<float>& out, const Vec4& v) { out.insert(out.end(), {v.x, v.y, v.z, v.w}); }
// glTF stores quaternions with w last, so the order is spelled out rather than copied from the
// type's memory.
void Push(std::vector<float>& out, const Quat& q) { out.insert(out.end(), {q.x, q.y, q.z, q.w}); }

Value Numbers(std::initializer_list<float> values) {
    Value::Array a;
    for (float f : values) a.emplace_back(static_cast<double>(f));
    return Value(a);
}

std::vector<double> Doubles(const Vec3& v) { return {v.x, v.y, v.z}; }

// Both writers initialize their model with this, as glTF requires the asset version.
tinygltf::Model NewModel() {
    tinygltf::Model m;
    m.asset.version = "2.0";
    m.asset.generator = "hamster content tools";
    return m;
}

// The two flags mean no pretty printing and binary output, so the JSON and buffer 0 end up in a
// single block of bytes.
std::vector<unsigned char> Serialize(tinygltf::Model& m) {
    tinygltf::TinyGLTF writer;
    std::ostringstream out;
    writer.WriteGltfSceneToStream(&m, out, false, true);
    const std::string s = out.str();
    return std::vector<unsigned char>(s.begin(), s.end());
}

// Writes one ModelData. Positions in its materials, meshes, skins and nodes lists become the glTF
// indices unchanged, which lets slots, joints and parents be written as they are. Any step that
// skipped or reordered an entry would break those references.
class ModelWriter {
public:
    explicit ModelWriter(const ModelData& data) : m_data(data), m_buffers(m_model) {}

    std::vector<unsigned char> Write() {
        for (const auto& mat : m_data.materials) WriteMaterial(mat.get());
        std::vector<int> meshIndex;
        for (const auto& mesh : m_data.meshes) meshIndex.push_back(WriteMesh(*mesh));
        for (const auto& skin : m_data.skins) WriteSkin(skin);
        for (size_t i = 0; i < m_data.nodes.size(); ++i) WriteNode(m_data.nodes[i], meshIndex);
        tinygltf::Scene scene;
        // Nodes without a parent are the scene's roots; the others are reached through the
        // children lists that WriteNode fills.
        for (size_t i = 0; i < m_data.nodes.size(); ++i)
            if (m_data.nodes[i].parent < 0) scene.nodes.push_back(static_cast<int>(i));
        m_model.scenes.push_back(scene);
        m_model.defaultScene = 0;
        return Serialize(m_model);
    }

private:
    int TextureIndex(const std::shared_ptr<Texture>& t) {
        // Keyed by the texture object, so one shared by several materials, or by two slots of one
        // material, is encoded and stored once.
        if (auto it = m_textures.find(t.get()); it != m_textures.end()) return it->second;
        const std::vector<unsigned char> png = t->EncodeToPNG();
        tinygltf::Image image;
        image.name = t->name;
        image.mimeType = "image/png";
        image.bufferView = m_buffers.View(png.data(), png.size());
        m_model.images.push_back(image);
        tinygltf::Sampler s;
        // Magnification has no mipmap modes in glTF, so trilinear differs from bilinear in the
        // minification filter alone.
        s.magFilter = t->filterMode == FilterMode::Point ? TINYGLTF_TEXTURE_FILTER_NEAREST : TINYGLTF_TEXTURE_FILTER_LINEAR;
        s.minFilter = t->filterMode == FilterMode::Point       ? TINYGLTF_TEXTURE_FILTER_NEAREST
                      : t->filterMode == FilterMode::Trilinear ? TINYGLTF_TEXTURE_FILTER_LINEAR_MIPMAP_LINEAR
                                                               : TINYGLTF_TEXTURE_FILTER_LINEAR;
        const int wrap = t->wrapMode == WrapMode::Clamp    ? TINYGLTF_TEXTURE_WRAP_CLAMP_TO_EDGE
                         : t->wrapMode == WrapMode::Mirror ? TINYGLTF_TEXTURE_WRAP_MIRRORED_REPEAT
                                                           : TINYGLTF_TEXTURE_WRAP_REPEAT;
        s.wrapS = s.wrapT = wrap;
        m_model.samplers.push_back(s);
        tinygltf::Texture tex;
        tex.source = static_cast<int>(m_model.images.size()) - 1;
        tex.sampler = static_cast<int>(m_model.samplers.size()) - 1;
        m_model.textures.push_back(tex);
        return m_textures[t.get()] = static_cast<int>(m_model.textures.size()) - 1;
    }

    // A null material still adds an entry with default values, because dropping it would shift the
    // index of every later material.
    void WriteMaterial(const Material* mat) {
        tinygltf::Material out;
        Value::Object extras;
        if (mat) {
            out.name = mat->name;
            const Vec4 c = mat->HasProperty(Material::kColor) ? mat->color() : Vec4(1.0f);
            out.pbrMetallicRoughness.baseColorFactor = {c.x, c.y, c.z, c.w};
            // Set explicitly because glTF's default is 1, which would make the surface fully
            // metallic.
            out.pbrMetallicRoughness.metallicFactor = 0.0;
            if (auto t = mat->mainTexture()) out.pbrMetallicRoughness.baseColorTexture.index = TextureIndex(t);
            if (auto n = mat->GetTexture("_BumpMap")) out.normalTexture.index = TextureIndex(n);
            if (mat->shader()) {
                extras["shader"] = Value(mat->shader()->name());
                if (mat->shader()->blend() != BlendMode::Opaque) out.alphaMode = "BLEND";
                out.doubleSided = mat->shader()->cull() == CullMode::Off;
            }
            Value::Object colors, floats;
            for (const auto& [k, v] : mat->vectors())
                if (k != Material::kColor) colors[k] = Numbers({v.x, v.y, v.z, v.w});
            for (const auto& [k, v] : mat->floats()) floats[k] = Value(static_cast<double>(v));
            if (!colors.empty()) extras["colors"] = Value(colors);
            if (!floats.empty()) extras["floats"] = Value(floats);
        }
        if (!extras.empty()) out.extras = Value(extras);
        m_model.materials.push_back(out);
    }

    int WriteMesh(const Mesh& mesh) {
        tinygltf::Mesh out;
        out.name = mesh.name;
        std::vector<float> pos, nrm, uv, col, wts;
        std::vector<std::uint16_t> joints;
        for (const Vec3& v : mesh.vertices) Push(pos, gltf_axes::Flip(v));
        for (const Vec3& n : mesh.normals) Push(nrm, gltf_axes::Flip(n));
        // glTF puts v = 0 at the top of the image, so v is mirrored: 0.25 becomes 0.75.
        for (const Vec2& t : mesh.uv) Push(uv, Vec2(t.x, 1.0f - t.y));
        for (const Vec4& c : mesh.colors) Push(col, c);
        for (const BoneWeight& b : mesh.boneWeights) {
            // Bone indices are narrowed to 16 bits, so they must lie between 0 and 65535. Indices
            // and weights are appended in the same order, so the two accessors stay matched per
            // vertex.
            joints.insert(joints.end(), {static_cast<std::uint16_t>(b.boneIndex0), static_cast<std::uint16_t>(b.boneIndex1),
                                         static_cast<std::uint16_t>(b.boneIndex2), static_cast<std::uint16_t>(b.boneIndex3)});
            wts.insert(wts.end(), {b.weight0, b.weight1, b.weight2, b.weight3});
        }
        std::map<std::string, int> attributes;
        attributes["POSITION"] = m_buffers.Floats(pos, 3, true, TINYGLTF_TARGET_ARRAY_BUFFER);
        if (!nrm.empty()) attributes["NORMAL"] = m_buffers.Floats(nrm, 3, false, TINYGLTF_TARGET_ARRAY_BUFFER);
        if (!uv.empty()) attributes["TEXCOORD_0"] = m_buffers.Floats(uv, 2, false, TINYGLTF_TARGET_ARRAY_BUFFER);
        if (!col.empty()) attributes["COLOR_0"] = m_buffers.Floats(col, 4, false, TINYGLTF_TARGET_ARRAY_BUFFER);
        if (!joints.empty()) {
            attributes["JOINTS_0"] = m_buffers.Joints(joints);
            attributes["WEIGHTS_0"] = m_buffers.Floats(wts, 4, false, TINYGLTF_TARGET_ARRAY_BUFFER);
        }
        // Morph targets are built once and then shared by the primitives, just like the vertex
        // attributes.
        std::vector<std::map<std::string, int>> targets;
        Value::Array names;
        for (const BlendShape& s : mesh.blendShapes) {
            std::vector<float> d, dn;
            for (const Vec3& v : s.deltaVertices) Push(d, gltf_axes::Flip(v));
            for (const Vec3& v : s.deltaNormals) Push(dn, gltf_axes::Flip(v));
            std::map<std::string, int> t;
            t["POSITION"] = m_buffers.Floats(d, 3, true, TINYGLTF_TARGET_ARRAY_BUFFER);
            if (!dn.empty()) t["NORMAL"] = m_buffers.Floats(dn, 3, false, TINYGLTF_TARGET_ARRAY_BUFFER);
            targets.push_back(t);
            // glTF has no field for target names, so they go into the mesh's extras under the
            // widely used key targetNames, in target order.
            names.emplace_back(s.name);
            // The default weights must be as many as the targets; zero leaves the shape at rest.
            out.weights.push_back(0.0);
        }
        if (!names.empty()) {
            Value::Object extras;
            extras["targetNames"] = Value(names);
            out.extras = Value(extras);
        }
        // Each submesh becomes one primitive with its own indices over the shared vertices. Even
        // an empty submesh keeps its place, since primitive p takes the node's material slot p.
        for (int sub = 0; sub < mesh.subMeshCount(); ++sub) {
            const std::vector<int>& tris = mesh.GetTriangles(sub);
            std::vector<std::uint32_t> idx;
            // Swapping the last two corners reverses the winding to go with the flipped axes:
            // triangle 0 1 2 is written as 0 2 1. Without it, front faces would turn into back
            // faces. Indices left over after the last full triangle are dropped, so 7 indices give
            // 2 triangles.
            for (size_t t = 0; t + 2 < tris.size(); t += 3)
                idx.insert(idx.end(), {static_cast<std::uint32_t>(tris[t]), static_cast<std::uint32_t>(tris[t + 2]),
                                       static_cast<std::uint32_t>(tris[t + 1])});
            tinygltf::Primitive p;
            p.attributes = attributes;
            p.indices = m_buffers.Indices(idx);
            p.mode = TINYGLTF_MODE_TRIANGLES;
            p.targets = targets;
            out.primitives.push_back(p);
        }
        m_model.meshes.push_back(out);
        return static_cast<int>(m_model.meshes.size()) - 1;
    }

    // The bind poses belong to the mesh, not to SkinData, so the matrices stay unset here until a
    // node that joins the two is written.
    void WriteSkin(const SkinData& skin) {
        tinygltf::Skin out;
        out.joints = skin.joints;
        out.skeleton = skin.skeleton;
        m_model.skins.push_back(out);
    }

    // A parent must come before its children in the node list, because the child is added to a
    // parent record that already exists. Meshes and skins must be written before this is called.
    void WriteNode(const ModelNodeData& n, const std::vector<int>& meshIndex) {
        tinygltf::Node out;
        out.name = n.name;
        out.translation = Doubles(gltf_axes::Flip(n.position));
        const Quat q = gltf_axes::Flip(n.rotation);
        out.rotation = {q.x, q.y, q.z, q.w};
        // Scale is written without Flip, here as in the clip's scale tracks, so poses and
        // animation agree.
        out.scale = Doubles(n.scale);
        if (n.mesh >= 0) {
            out.mesh = meshIndex[static_cast<size_t>(n.mesh)];
            out.skin = n.skin;
            SetSkinBindPoses(n);
        }
        Value::Object extras;
        if (!n.layer.empty()) extras["layer"] = Value(n.layer);
        // The two flags are written only when false, so a node without the key has the flag on.
        if (!n.active) extras["active"] = Value(false);
        if (!n.castShadows) extras["castShadows"] = Value(false);
        // The slots are kept on the node as well as on the primitives, because nodes sharing a
        // mesh can have different materials, while a primitive holds just one.
        if (n.mesh >= 0) {
            Value::Array slots;
            for (int m : n.materials) slots.emplace_back(m);
            extras["materials"] = Value(slots);
        }
        if (n.collider) extras["collider"] = ColliderValue(*n.collider);
        if (n.camera) out.camera = WriteCamera(*n.camera);
        if (!extras.empty()) out.extras = Value(extras);
        m_model.nodes.push_back(out);
        const size_t self = m_model.nodes.size() - 1;
        if (n.parent >= 0) m_model.nodes[static_cast<size_t>(n.parent)].children.push_back(static_cast<int>(self));
    }

    // glTF keeps one material per primitive: the node's slots go to its mesh's primitives, and
    // the bind poses to its skin.
    void SetSkinBindPoses(const ModelNodeData& n) {
        const Mesh& mesh = *m_data.meshes[static_cast<size_t>(n.mesh)];
        auto& prims = m_model.meshes[static_cast<size_t>(n.mesh)].primitives;
        // Stops at the shorter list: with 3 primitives and 2 slots, the third keeps no material,
        // and surplus slots remain in the node's extras. For a shared mesh, the last node written
        // decides.
        for (size_t p = 0; p < prims.size() && p < n.materials.size(); ++p) prims[p].material = n.materials[p];
        if (n.skin < 0) return;
        auto& skin = m_model.skins[static_cast<size_t>(n.skin)];
        // The first node to use a skin supplies its bind poses; later nodes sharing that skin
        // reuse them.
        if (skin.inverseBindMatrices >= 0) return;
        std::vector<float> mats;
        for (const Mat4& b : mesh.bindposes) {
            const Mat4 f = gltf_axes::Flip(b);
            // Reads the matrix as 16 consecutive floats, so Mat4 must be stored column by column,
            // as glTF expects.
            const float* p = &f[0][0];
            mats.insert(mats.end(), p, p + 16);
        }
        skin.inverseBindMatrices = m_buffers.Floats(mats, 16);
    }

    int WriteCamera(const CameraData& c) {
        tinygltf::Camera cam;
        if (c.orthographic) {
            cam.type = "orthographic";
            // An orthographic camera gives glTF half extents, and the same size is used for both
            // axes.
            cam.orthographic.xmag = c.orthographicSize;
            cam.orthographic.ymag = c.orthographicSize;
            cam.orthographic.znear = c.nearClip;
            cam.orthographic.zfar = c.farClip;
        } else {
            cam.type = "perspective";
            // The field of view is held in degrees and glTF takes radians: 60 becomes about 1.047.
            cam.perspective.yfov = glm::radians(c.fieldOfView);
            cam.perspective.znear = c.nearClip;
            cam.perspective.zfar = c.farClip;
        }
        m_model.cameras.push_back(cam);
        return static_cast<int>(m_model.cameras.size()) - 1;
    }

    // Core glTF has no colliders, so the shape is described as an object for the node's extras,
    // holding just the keys its kind uses. The center is a position and gets flipped; sizes,
    // radius and height are plain lengths and do not.
    static Value ColliderValue(const ColliderData& c) {
        Value::Object o;
        const Vec3 center = gltf_axes::Flip(c.center);
        o["center"] = Numbers({center.x, center.y, center.z});
        switch (c.kind) {
            case ColliderKind::Sphere:
                o["type"] = Value(std::string("sphere"));
                o["radius"] = Value(static_cast<double>(c.radius));
                break;
            case ColliderKind::Box:
                o["type"] = Value(std::string("box"));
                o["size"] = Numbers({c.size.x, c.size.y, c.size.z});
                break;
            case ColliderKind::Capsule:
                o["type"] = Value(std::string("capsule"));
                o["radius"] = Value(static_cast<double>(c.radius));
                o["height"] = Value(static_cast<double>(c.height));
                o["direction"] = Value(c.direction);
                break;
        }
        return Value(o);
    }

    const ModelData& m_data;
    // Must stay declared before m_buffers, whose constructor adds buffer 0 to this model. Members
    // are initialized in declaration order, whatever the initializer list says.
    tinygltf::Model m_model = NewModel();
    BufferBuilder m_buffers;
    std::map<const Texture*, int> m_textures;
};

const char* WrapName(AnimationWrapMode w) {
    switch (w) {
        case AnimationWrapMode::Loop:
            return "loop";
        case AnimationWrapMode::Clamp:
            return "clamp";
        // Once leaves the switch and shares the final return, which also covers a value outside
        // the enum.
        case AnimationWrapMode::Once:
            break;
    }
    return "once";
}

// Writes one clip as a file with a single animation. The tracks name their targets by path, so a
// bare node tree is built from those paths to give the channels something to point at.
class ClipWriter {
public:
    explicit ClipWriter(const AnimationClip& clip) : m_clip(clip), m_buffers(m_model) {}

    std::vector<unsigned char> Write() {
        tinygltf::Node root;
        root.name = m_clip.name;
        m_model.nodes.push_back(root);
        // The empty path is the root, node 0. It must be in place before any track is written,
        // because NodeOf hangs top-level names under node 0.
        m_paths[""] = 0;
        tinygltf::Animation anim;
        anim.name = m_clip.name;
        for (const NodeTrack& t : m_clip.nodeTracks) WriteNodeTrack(t, anim);
        Value::Array weightTracks;
        // These tracks go to the extras because a glTF weights channel drives all of a mesh's
        // targets at once, whereas a track here drives one shape with its own key times.
        for (const BlendShapeTrack& t : m_clip.blendShapeTracks) weightTracks.push_back(WeightTrack(t));
        Value::Object extras;
        extras["length"] = Value(static_cast<double>(m_clip.length));
        extras["wrapMode"] = Value(std::string(WrapName(m_clip.wrapMode)));
        if (!weightTracks.empty()) extras["weightTracks"] = Value(weightTracks);
        anim.extras = Value(extras);
        m_model.animations.push_back(anim);
        tinygltf::Scene scene;
        scene.nodes.push_back(0);
        m_model.scenes.push_back(scene);
        m_model.defaultScene = 0;
        return Serialize(m_model);
    }

private:
    // The node of a path, made with its ancestors when first named.
    int NodeOf(const std::string& path) {
        // On a fresh clip, "Hips/Spine" first makes Hips as node 1 under the root, then Spine as
        // node 2 under Hips. A later "Hips" finds node 1 again, so tracks with common ancestors
        // share nodes.
        if (auto it = m_paths.find(path); it != m_paths.end()) return it->second;
        const size_t slash = path.rfind('/');
        const int parent = slash == std::string::npos ? 0 : NodeOf(path.substr(0, slash));
        tinygltf::Node n;
        n.name = slash == std::string::npos ? path : path.substr(slash + 1);
        m_model.nodes.push_back(n);
        // Nodes are handled by index, since push_back can move the list and leave references to
        // its elements dangling.
        const int self = static_cast<int>(m_model.nodes.size()) - 1;
        m_model.nodes[static_cast<size_t>(parent)].children.push_back(self);
        return m_paths[path] = self;
    }

    static std::string Interpolation(KeyInterpolation k) { return k == KeyInterpolation::Step ? "STEP" : "LINEAR"; }

    // Turns one key list into a sampler and a channel on the given node. The width must equal the
    // number of floats Push adds for the converted value: two rotation keys give 2 times and 8
    // floats, so both accessors count 2.
    template <class Key, class Convert>
    void Channel(const std::vector<Key>& keys, int width, const char* target, int node, KeyInterpolation interp,
                 tinygltf::Animation& anim, Convert convert) {
        // A track may animate just some of the three properties; an empty list adds no channel,
        // and the node keeps its own value there.
        if (keys.empty()) return;
        std::vector<float> times, values;
        for (const Key& k : keys) {
            times.push_back(k.time);
            Push(values, convert(k.value));
        }
        tinygltf::AnimationSampler s;
        s.input = m_buffers.Floats(times, 1, true);
        s.output = m_buffers.Floats(values, width);
        s.interpolation = Interpolation(interp);
        anim.samplers.push_back(s);
        tinygltf::AnimationChannel c;
        c.sampler = static_cast<int>(anim.samplers.size()) - 1;
        c.target_node = node;
        c.target_path = target;
        anim.channels.push_back(c);
    }

    void WriteNodeTrack(const NodeTrack& t, tinygltf::Animation& anim) {
        const int node = NodeOf(t.path);
        // Translation and rotation need the same axis change as the model's nodes, or the clip
        // would not fit the exported skeleton.
        auto flip3 = [](const Vec3& v) { return gltf_axes::Flip(v); };
        auto same3 = [](const Vec3& v) { return v; };
        auto flipQ = [](const Quat& q) { return gltf_axes::Flip(q); };
        Channel(t.translation, 3, "translation", node, t.interpolation, anim, flip3);
        Channel(t.rotation, 4, "rotation", node, t.interpolation, anim, flipQ);
        Channel(t.scale, 3, "scale", node, t.interpolation, anim, same3);
    }

    Value WeightTrack(const BlendShapeTrack& t) {
        std::vector<float> times, values;
        for (const FloatKey& k : t.weights) {
            times.push_back(k.time);
            // The engine's weights run to 100 and glTF's to 1, so 50 is written as 0.5.
            values.push_back(k.value / 100.0f);
        }
        Value::Object o;
        o["node"] = Value(NodeOf(t.path));
        o["shape"] = Value(t.shapeIndex);
        // Times and values lie in buffer 0 like those of ordinary channels; the extras hold just
        // their accessor indices.
        o["input"] = Value(m_buffers.Floats(times, 1, true));
        o["output"] = Value(m_buffers.Floats(values, 1));
        o["interpolation"] = Value(Interpolation(t.interpolation));
        return Value(o);
    }

    // Held by reference, so the clip must outlive the writer, which it does in the one-expression
    // calls below.
    const AnimationClip& m_clip;
    tinygltf::Model m_model = NewModel();
    BufferBuilder m_buffers;
    std::map<std::string, int> m_paths;
};

}  // namespace

// A new writer per call starts with an empty model and texture map, so nothing carries over
// between files.
std::vector<unsigned char> GltfWriter::WriteModel(const ModelData& model) { return ModelWriter(model).Write(); }

std::vector<unsigned char> GltfWriter::WriteClip(const AnimationClip& clip) { return ClipWriter(clip).Write(); }

}  // namespace engine
