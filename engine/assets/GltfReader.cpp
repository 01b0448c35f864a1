/*
 * Turns the bytes of a binary glTF into either an object template's model data or an animation
 * clip. Both ways parse with tinygltf under callbacks that refuse file access, then walk the
 * scene's single root before anything that refers to nodes is read: the model reader numbers the
 * nodes, the clip reader gives them paths. Accessor data passes through one bounds-checked reader,
 * and positions, rotations and matrices are mirrored into the engine's axes as they are copied.
 * Any failure is thrown with its reason, and the two public functions turn it into an error text
 * and an empty result.
 */
#include "engine/assets/GltfReader.h"

#include <algorithm>
#include <tiny_gltf.h>

#include <climits>
#include <cmath>
#include <map>

#include <glm/gtx/matrix_decompose.hpp>

#include "engine/AnimationClip.h"
#include "engine/Material.h"
#include "engine/Mesh.h"
#include "engine/Shader.h"
#include "engine/Texture.h"
#include "engine/assets/GltfAxes.h"
#include "engine/assets/TextureDecoder.h"

namespace engine {
namespace {

using tinygltf::Value;

// A failure with its reason; caught at the reader's surface only.
struct Bad {
    // Handed on unchanged as the caller's error text.
    std::string why;
};

// No file system: a package entry may not reach outside itself.
bool NoFile(const std::string&, void*) { return false; }
// Path expansion gives the path back as it is, so no home folder or variable is looked up.
std::string SamePath(const std::string& p, void*) { return p; }
bool NoRead(std::vector<unsigned char>*, std::string* err, const std::string&, void*) {
    if (err) *err = "external file refused";
    return false;
}
bool NoWrite(std::string*, const std::string&, const std::vector<unsigned char>&, void*) { return false; }
// Images stay encoded; the texture decoder checks and decodes them.
bool KeepImageBytes(tinygltf::Image* image, const int, std::string*, std::string*, int, int, const unsigned char* bytes,
                    int size, void*) {
    // A negative size would make an end pointer that lies before the start.
    if (size < 0) return false;
    image->image.assign(bytes, bytes + size);
    return true;
}

tinygltf::Model Parse(const std::vector<unsigned char>& bytes) {
    // The loader takes its length as unsigned int; without this check the cast below would cut a
    // larger size to a wrong one.
    if (bytes.size() > static_cast<size_t>(UINT_MAX)) throw Bad{"glTF of absurd size"};
    tinygltf::TinyGLTF loader;
    loader.SetFsCallbacks(tinygltf::FsCallbacks{&NoFile, &SamePath, &NoRead, &NoWrite, nullptr});
    loader.SetImageLoader(&KeepImageBytes, nullptr);
    tinygltf::Model m;
    std::string err, warn;
    bool ok = false;
    try {
        ok = loader.LoadBinaryFromMemory(&m, &err, &warn, bytes.data(), static_cast<unsigned>(bytes.size()), "");
    } catch (const std::exception& e) {
        throw Bad{std::string("glTF does not parse: ") + e.what()};
    }
    // Only the first line of the parser's message is kept, so the error stays one line. A message
    // without a line break is taken whole, since find then gives npos.
    if (!ok) throw Bad{"glTF does not parse" + (err.empty() ? std::string() : ": " + err.substr(0, err.find('\n')))};
    return m;
}

// Looks up an index that came from the file. tinygltf uses -1 for a reference that is absent, so a
// missing required reference fails here like one past the end. The result points into the vector
// and lives only as long as it does.
template <class T>
const T& At(const std::vector<T>& v, int index, const char* what) {
    if (index < 0 || static_cast<size_t>(index) >= v.size()) throw Bad{std::string(what) + " index out of range"};
    return v[static_cast<size_t>(index)];
}

// Narrows a number from the file to float. NaN, infinities and anything beyond 1e7 in either
// direction are refused: 10000000 passes, 10000001 throws.
float Finite(double d) {
    if (!std::isfinite(d) || std::fabs(d) > 1e7) throw Bad{"absurd number"};
    return static_cast<float>(d);
}

// An accessor's elements as numbers, after checking that every byte lies in its buffer.
std::vector<double> ReadAccessor(const tinygltf::Model& m, int index, int type) {
    const tinygltf::Accessor& a = At(m.accessors, index, "accessor");
    if (a.type != type) throw Bad{"accessor of the wrong type"};
    if (a.sparse.isSparse) throw Bad{"sparse accessor"};
    // Tested before the count is multiplied or used to reserve memory.
    if (a.count > GltfReader::kMaxElements) throw Bad{"accessor of absurd size"};
    const int comps = tinygltf::GetNumComponentsInType(static_cast<uint32_t>(a.type));
    const int compSize = tinygltf::GetComponentSizeInBytes(static_cast<uint32_t>(a.componentType));
    if (comps <= 0 || compSize <= 0) throw Bad{"accessor of unknown layout"};
    std::vector<double> out;
    if (a.count == 0) return out;
    const tinygltf::BufferView& v = At(m.bufferViews, a.bufferView, "buffer view");
    const tinygltf::Buffer& b = At(m.buffers, v.buffer, "buffer");
    const size_t elem = static_cast<size_t>(comps) * static_cast<size_t>(compSize);
    // A byte stride of 0 means the elements are packed without gaps.
    const size_t stride = v.byteStride ? v.byteStride : elem;
    // The order of these tests matters: each one makes the next subtraction unable to wrap. The
    // last line divides instead of multiplying count by stride, which could overflow. Example:
    // float triples (12 bytes), packed, in a view of 36 bytes: (36 - 0 - 12) / 12 = 2, so a count
    // of 3 passes (2 > 2 is false) and a count of 4 throws. The last element needs only its own
    // bytes, not a whole stride.
    if (stride < elem || v.byteOffset > b.data.size() || v.byteLength > b.data.size() - v.byteOffset ||
        a.byteOffset > v.byteLength || v.byteLength - a.byteOffset < elem ||
        (a.count - 1) > (v.byteLength - a.byteOffset - elem) / stride)
        throw Bad{"accessor reaches outside its buffer"};
    const unsigned char* base = b.data.data() + v.byteOffset + a.byteOffset;
    out.reserve(a.count * static_cast<size_t>(comps));
    for (size_t i = 0; i < a.count; ++i) {
        const unsigned char* e = base + i * stride;
        for (int c = 0; c < comps; ++c) {
            const unsigned char* p = e + static_cast<size_t>(c) * static_cast<size_t>(compSize);
            double d = 0.0;
            switch (a.componentType) {
                case TINYGLTF_COMPONENT_TYPE_FLOAT: {
                    float f;
                    // Copied instead of read through a float pointer, because the offsets from the
                    // file need not be aligned.
                    std::memcpy(&f, p, sizeof f);
                    d = f;
                    break;
                }
                case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE:
                    // Normalized integers stand for fractions: 255 becomes 1.0 and 51 becomes 0.2.
                    // Without the flag the plain integer is kept, as joint numbers and indices
                    // need.
                    d = a.normalized ? *p / 255.0 : *p;
                    break;
                case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT: {
                    std::uint16_t s;
                    std::memcpy(&s, p, sizeof s);
                    d = a.normalized ? s / 65535.0 : s;
                    break;
                }
                case TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT: {
                    std::uint32_t u;
                    std::memcpy(&u, p, sizeof u);
                    d = u;
                    break;
                }
                default:
                    throw Bad{"accessor of unsupported component type"};
            }
            // Catches NaN and infinity in float data. The tighter 1e7 limit is left to callers
            // that go through Finite.
            if (!std::isfinite(d)) throw Bad{"absurd number"};
            out.push_back(d);
        }
    }
    return out;
}

// Reads exactly `count` vectors; a different number throws, which keeps vertex attributes and
// animation keys in step with their positions or times. `flip` mirrors z and is false for scales,
// which have no direction.
std::vector<Vec3> Vec3s(const tinygltf::Model& m, int index, size_t count, bool flip) {
    const auto d = ReadAccessor(m, index, TINYGLTF_TYPE_VEC3);
    if (d.size() != count * 3) throw Bad{"attribute of the wrong count"};
    std::vector<Vec3> out;
    for (size_t i = 0; i < count; ++i) {
        const Vec3 v(Finite(d[3 * i]), Finite(d[3 * i + 1]), Finite(d[3 * i + 2]));
        out.push_back(flip ? gltf_axes::Flip(v) : v);
    }
    return out;
}

// Extras are optional, so missing extras and a missing key both give null. The pointer refers into
// the parsed model.
const Value* Extra(const Value& extras, const char* key) {
    if (!extras.IsObject() || !extras.Has(key)) return nullptr;
    return &extras.Get(key);
}

// A value of another type counts as missing and gives an empty string.
std::string ExtraString(const Value& extras, const char* key) {
    const Value* v = Extra(extras, key);
    return v && v->IsString() ? v->Get<std::string>() : std::string();
}

std::optional<double> ExtraNumber(const Value& extras, const char* key) {
    const Value* v = Extra(extras, key);
    if (!v || !v->IsNumber()) return std::nullopt;
    return v->GetNumberAsDouble();
}

// Takes the first n numbers of an array, with n at most 4. Components past n stay 0 and further
// array elements are ignored: [1, 2, 3] with n = 3 gives (1, 2, 3, 0).
Vec4 NumbersOf(const Value& v, int n) {
    Vec4 out(0.0f);
    if (!v.IsArray() || v.ArrayLen() < static_cast<size_t>(n)) throw Bad{"extras of the wrong shape"};
    for (int i = 0; i < n; ++i) {
        const Value& e = v.Get(i);
        if (!e.IsNumber()) throw Bad{"extras of the wrong shape"};
        out[i] = Finite(e.GetNumberAsDouble());
    }
    return out;
}

// Builds one ModelData from a parsed model. An instance serves for a single Read, which moves the
// result out, and the model must outlive it because only a reference is held.
class ModelReader {
public:
    explicit ModelReader(const tinygltf::Model& m) : m_m(m) {}

    ModelData Read() {
        // Without a default scene the first one is used.
        const int sceneIndex = m_m.defaultScene >= 0 ? m_m.defaultScene : 0;
        const tinygltf::Scene& scene = At(m_m.scenes, sceneIndex, "scene");
        if (scene.nodes.size() != 1) throw Bad{"an object template needs exactly one root node"};
        if (m_m.nodes.size() > GltfReader::kMaxNodes) throw Bad{"absurd node count"};
        // -1 marks a node the walk has not reached. The map needs its full size first, since
        // AddNode writes to it by glTF index.
        m_nodeMap.assign(m_m.nodes.size(), -1);
        AddNode(scene.nodes[0], -1, 0);
        // A second pass, because a skin may name joints that come later in the walk; the node map
        // has to be complete before skins are resolved.
        for (size_t i = 0; i < m_walk.size(); ++i) Dress(m_walk[i], i);
        return std::move(m_out);
    }

private:
    // Adds a node and then its children, depth first, so a parent always has a lower template
    // index than its children. A root with children A and C, where A has child B, gives root 0, A
    // 1, B 2, C 3 with parents -1, 0, 1, 0.
    void AddNode(int index, int parent, int depth) {
        const tinygltf::Node& n = At(m_m.nodes, index, "node");
        if (depth > GltfReader::kMaxDepth) throw Bad{"nodes nested absurdly deep"};
        // Refuses a node with two parents and also a cycle, which would otherwise recurse until
        // the depth limit.
        if (m_nodeMap[static_cast<size_t>(index)] >= 0) throw Bad{"node used twice"};
        m_nodeMap[static_cast<size_t>(index)] = static_cast<int>(m_out.nodes.size());
        // Pushed once for each template node, so position i here and in the output's node list
        // mean the same node.
        m_walk.push_back(index);
        ModelNodeData d;
        d.name = n.name;
        d.parent = parent;
        Placement(n, d);
        d.layer = ExtraString(n.extras, "layer");
        // A flag that is missing or not a boolean leaves the field's default.
        if (const Value* a = Extra(n.extras, "active"); a && a->IsBool()) d.active = a->Get<bool>();
        if (const Value* s = Extra(n.extras, "castShadows"); s && s->IsBool()) d.castShadows = s->Get<bool>();
        if (const Value* c = Extra(n.extras, "collider")) d.collider = Collider(*c);
        if (n.camera >= 0) d.camera = CameraOf(At(m_m.cameras, n.camera, "camera"));
        m_out.nodes.push_back(d);
        // Children get the parent as an index, not a reference, because adding them can reallocate
        // the node list.
        const int self = static_cast<int>(m_out.nodes.size()) - 1;
        for (int child : n.children) AddNode(child, self, depth + 1);
    }

    static void Placement(const tinygltf::Node& n, ModelNodeData& d) {
        // A matrix takes precedence; translation, rotation and scale are then not looked at.
        if (n.matrix.size() == 16) {
            Mat4 m;
            // glTF matrices are stored column by column and glm indexes the column first, so
            // element 12 goes to m[3][0], the x translation.
            for (int i = 0; i < 16; ++i) m[i / 4][i % 4] = Finite(n.matrix[static_cast<size_t>(i)]);
            Vec3 skew;
            Vec4 persp;
            Quat q;
            // The matrix is mirrored before it is split, so position, rotation and scale come out
            // in engine axes and need no flip of their own. Skew and perspective are dropped.
            if (!glm::decompose(gltf_axes::Flip(m), d.scale, q, d.position, skew, persp)) throw Bad{"node matrix"};
            d.rotation = q;
            return;
        }
        if (n.translation.size() == 3)
            d.position = gltf_axes::Flip(Vec3(Finite(n.translation[0]), Finite(n.translation[1]), Finite(n.translation[2])));
        if (n.rotation.size() == 4) {
            // glTF stores x, y, z, w while the constructor takes w first. A quaternion of almost
            // no length has no direction and could not be normalized.
            const Quat q(Finite(n.rotation[3]), Finite(n.rotation[0]), Finite(n.rotation[1]), Finite(n.rotation[2]));
            if (glm::length(q) < 1e-6f) throw Bad{"node rotation of no length"};
            d.rotation = gltf_axes::Flip(glm::normalize(q));
        }
        // Scale is not flipped: mirroring on both sides negates z twice and leaves it as it was.
        if (n.scale.size() == 3) d.scale = Vec3(Finite(n.scale[0]), Finite(n.scale[1]), Finite(n.scale[2]));
    }

    static CameraData CameraOf(const tinygltf::Camera& c) {
        CameraData out;
        if (c.type == "orthographic") {
            out.orthographic = true;
            // ymag is half the view's height and is taken over as it is.
            out.orthographicSize = Finite(c.orthographic.ymag);
            out.nearClip = Finite(c.orthographic.znear);
            out.farClip = Finite(c.orthographic.zfar);
        } else {
            out.fieldOfView = glm::degrees(Finite(c.perspective.yfov));
            out.nearClip = Finite(c.perspective.znear);
            // A perspective camera may leave out its far plane, which glTF reads as infinite; the
            // camera data's default stays in that case.
            if (c.perspective.zfar > 0.0) out.farClip = Finite(c.perspective.zfar);
        }
        return out;
    }

    // The type is required and an unknown one throws; each other field keeps its default when
    // absent. The centre is a position and is flipped, the size is an extent and is not.
    static ColliderData Collider(const Value& v) {
        ColliderData c;
        const std::string type = ExtraString(v, "type");
        if (type == "sphere") c.kind = ColliderKind::Sphere;
        else if (type == "box") c.kind = ColliderKind::Box;
        else if (type == "capsule") c.kind = ColliderKind::Capsule;
        else throw Bad{"collider of unknown type"};
        if (const Value* center = Extra(v, "center")) c.center = gltf_axes::Flip(Vec3(NumbersOf(*center, 3)));
        if (auto r = ExtraNumber(v, "radius")) c.radius = Finite(*r);
        if (auto h = ExtraNumber(v, "height")) c.height = Finite(*h);
        // Out-of-range axes are pulled to the nearest valid one: 5 becomes 2, -1 becomes 0.
        if (auto dir = ExtraNumber(v, "direction")) c.direction = std::clamp(static_cast<int>(*dir), 0, 2);
        if (const Value* s = Extra(v, "size")) c.size = Vec3(NumbersOf(*s, 3));
        return c;
    }

    void Dress(int gltfIndex, size_t self) {
        const tinygltf::Node& n = m_m.nodes[static_cast<size_t>(gltfIndex)];
        if (n.mesh < 0) return;
        ModelNodeData& d = m_out.nodes[self];
        // Must come before the unchecked mesh lookup below, since MeshIndex is what tests the
        // index.
        d.mesh = MeshIndex(n.mesh);
        const tinygltf::Mesh& gm = m_m.meshes[static_cast<size_t>(n.mesh)];
        // One material for each primitive, in primitive order, so entry s belongs to submesh s. -1
        // means the file names none.
        for (const tinygltf::Primitive& p : gm.primitives) d.materials.push_back(p.material < 0 ? -1 : MaterialIndex(p.material));
        if (n.skin >= 0) d.skin = SkinIndex(n.skin, *m_out.meshes[static_cast<size_t>(d.mesh)]);
    }

    // Nodes that use the same glTF mesh share one Mesh object; it is read on first use only.
    int MeshIndex(int index) {
        if (auto it = m_meshes.find(index); it != m_meshes.end()) return it->second;
        m_out.meshes.push_back(ReadMesh(At(m_m.meshes, index, "mesh")));
        return m_meshes[index] = static_cast<int>(m_out.meshes.size()) - 1;
    }

    std::shared_ptr<Mesh> ReadMesh(const tinygltf::Mesh& gm) {
        if (gm.primitives.empty()) throw Bad{"mesh without primitives"};
        auto mesh = std::make_shared<Mesh>();
        mesh->name = gm.name;
        const tinygltf::Primitive& first = gm.primitives[0];
        // Primitives become submeshes over a single vertex set, so all must name the same
        // accessors. After this test, attributes and targets are read from the first primitive
        // alone.
        for (const auto& p : gm.primitives)
            if (p.attributes != first.attributes || p.targets != first.targets)
                throw Bad{"primitives of one mesh must share their vertices"};
        auto attr = [&](const char* key) {
            auto it = first.attributes.find(key);
            return it == first.attributes.end() ? -1 : it->second;
        };
        const int pos = attr("POSITION");
        if (pos < 0) throw Bad{"mesh without positions"};
        // The number of positions is the vertex count that the other attributes have to match.
        const size_t count = At(m_m.accessors, pos, "accessor").count;
        mesh->vertices = Vec3s(m_m, pos, count, true);
        if (attr("NORMAL") >= 0) mesh->normals = Vec3s(m_m, attr("NORMAL"), count, true);
        if (attr("TEXCOORD_0") >= 0) {
            const auto d = ReadAccessor(m_m, attr("TEXCOORD_0"), TINYGLTF_TYPE_VEC2);
            if (d.size() != count * 2) throw Bad{"attribute of the wrong count"};
            // Texture v runs from the top in glTF and from the bottom here, so 0.25 becomes 0.75.
            for (size_t i = 0; i < count; ++i) mesh->uv.emplace_back(Finite(d[2 * i]), 1.0f - Finite(d[2 * i + 1]));
        }
        if (attr("COLOR_0") >= 0) {
            const auto d = ReadAccessor(m_m, attr("COLOR_0"), TINYGLTF_TYPE_VEC4);
            if (d.size() != count * 4) throw Bad{"attribute of the wrong count"};
            for (size_t i = 0; i < count; ++i)
                mesh->colors.emplace_back(Finite(d[4 * i]), Finite(d[4 * i + 1]), Finite(d[4 * i + 2]), Finite(d[4 * i + 3]));
        }
        // Skinning needs both attributes; one without the other is ignored.
        if (attr("JOINTS_0") >= 0 && attr("WEIGHTS_0") >= 0) ReadWeights(*mesh, attr("JOINTS_0"), attr("WEIGHTS_0"), count);
        ReadTargets(*mesh, gm, first, count);
        mesh->SetSubMeshCount(static_cast<int>(gm.primitives.size()));
        // Submesh s comes from primitive s, the same order in which Dress collects the materials.
        for (size_t s = 0; s < gm.primitives.size(); ++s) mesh->SetTriangles(Indices(gm.primitives[s], count), static_cast<int>(s));
        mesh->RecalculateBounds();
        return mesh;
    }

    void ReadWeights(Mesh& mesh, int joints, int weights, size_t count) {
        const auto j = ReadAccessor(m_m, joints, TINYGLTF_TYPE_VEC4);
        const auto w = ReadAccessor(m_m, weights, TINYGLTF_TYPE_VEC4);
        if (j.size() != count * 4 || w.size() != count * 4) throw Bad{"attribute of the wrong count"};
        for (size_t i = 0; i < count; ++i) {
            BoneWeight b;
            // These numbers are positions in the skin's joint list, not node indices.
            b.boneIndex0 = static_cast<int>(j[4 * i]);
            b.boneIndex1 = static_cast<int>(j[4 * i + 1]);
            b.boneIndex2 = static_cast<int>(j[4 * i + 2]);
            b.boneIndex3 = static_cast<int>(j[4 * i + 3]);
            b.weight0 = Finite(w[4 * i]);
            b.weight1 = Finite(w[4 * i + 1]);
            b.weight2 = Finite(w[4 * i + 2]);
            b.weight3 = Finite(w[4 * i + 3]);
            mesh.boneWeights.push_back(b);
        }
    }

    void ReadTargets(Mesh& mesh, const tinygltf::Mesh& gm, const tinygltf::Primitive& p, size_t count) {
        const Value* names = Extra(gm.extras, "targetNames");
        for (size_t t = 0; t < p.targets.size(); ++t) {
            BlendShape s;
            // Names come from the mesh's extras; a missing or non-string name falls back to the
            // target's position, such as "shape0" for the first.
            if (names && names->IsArray() && t < names->ArrayLen() && names->Get(static_cast<int>(t)).IsString())
                s.name = names->Get(static_cast<int>(t)).Get<std::string>();
            else
                s.name = "shape" + std::to_string(t);
            const auto& target = p.targets[t];
            auto it = target.find("POSITION");
            if (it == target.end()) throw Bad{"blend shape without positions"};
            // Deltas are differences of positions, so they mirror in z just as the positions do.
            s.deltaVertices = Vec3s(m_m, it->second, count, true);
            if (auto n = target.find("NORMAL"); n != target.end()) s.deltaNormals = Vec3s(m_m, n->second, count, true);
            mesh.blendShapes.push_back(std::move(s));
        }
    }

    std::vector<int> Indices(const tinygltf::Primitive& p, size_t count) {
        // -1 is a mode left unset, which glTF defines as triangles.
        if (p.mode != -1 && p.mode != TINYGLTF_MODE_TRIANGLES) throw Bad{"only triangles are supported"};
        std::vector<int> out;
        if (p.indices < 0) {
            // Without indices each three vertices in a row form a triangle. Seven vertices give
            // (0, 2, 1) and (3, 5, 4), and the seventh is unused. Writing i + 2 < count avoids the
            // wrap that count - 2 would have for fewer than two vertices.
            for (size_t i = 0; i + 2 < count; i += 3)
                out.insert(out.end(), {static_cast<int>(i), static_cast<int>(i + 2), static_cast<int>(i + 1)});
            return out;
        }
        const auto d = ReadAccessor(m_m, p.indices, TINYGLTF_TYPE_SCALAR);
        if (d.size() % 3) throw Bad{"indices do not make whole triangles"};
        for (size_t i = 0; i < d.size(); i += 3) {
            // Swapping the last two corners reverses the winding to match the mirrored z: 4, 5, 6
            // is stored as 4, 6, 5. Without it front faces would turn into back faces.
            for (size_t k : {i, i + 2, i + 1}) {
                // The value is compared as a double, before the cast to int.
                if (d[k] < 0 || d[k] >= static_cast<double>(count)) throw Bad{"indices out of range"};
                out.push_back(static_cast<int>(d[k]));
            }
        }
        return out;
    }

    int SkinIndex(int index, Mesh& mesh) {
        if (auto it = m_skins.find(index); it != m_skins.end()) return it->second;
        const tinygltf::Skin& s = At(m_m.skins, index, "skin");
        SkinData out;
        for (int j : s.joints) {
            // Called for its range check alone; the map below is then indexed directly.
            At(m_m.nodes, j, "joint");
            if (m_nodeMap[static_cast<size_t>(j)] < 0) throw Bad{"joint outside the template"};
            // Joints are stored as template node indices, in the skin's order, which the vertices'
            // bone indices rely on.
            out.joints.push_back(m_nodeMap[static_cast<size_t>(j)]);
        }
        if (s.skeleton >= 0) {
            At(m_m.nodes, s.skeleton, "skeleton");
            out.skeleton = m_nodeMap[static_cast<size_t>(s.skeleton)];
        }
        // The joint count is first known here. All four indices of a vertex are tested, so even
        // one with weight 0 must name an existing joint.
        for (const BoneWeight& b : mesh.boneWeights)
            for (int bi : {b.boneIndex0, b.boneIndex1, b.boneIndex2, b.boneIndex3})
                if (bi < 0 || static_cast<size_t>(bi) >= out.joints.size()) throw Bad{"joint index out of range"};
        mesh.bindposes.clear();
        if (s.inverseBindMatrices >= 0) {
            const auto d = ReadAccessor(m_m, s.inverseBindMatrices, TINYGLTF_TYPE_MAT4);
            // One matrix of 16 numbers for each joint: two joints need 32.
            if (d.size() != out.joints.size() * 16) throw Bad{"bind poses of the wrong count"};
            for (size_t j = 0; j < out.joints.size(); ++j) {
                Mat4 m;
                for (int i = 0; i < 16; ++i) m[i / 4][i % 4] = Finite(d[16 * j + static_cast<size_t>(i)]);
                mesh.bindposes.push_back(gltf_axes::Flip(m));
            }
        } else {
            // glTF treats missing inverse bind matrices as identity, so each joint gets one and
            // the list keeps the joints' length.
            mesh.bindposes.assign(out.joints.size(), Mat4(1.0f));
        }
        m_out.skins.push_back(out);
        return m_skins[index] = static_cast<int>(m_out.skins.size()) - 1;
    }

    int MaterialIndex(int index) {
        if (auto it = m_materials.find(index); it != m_materials.end()) return it->second;
        const tinygltf::Material& gm = At(m_m.materials, index, "material");
        std::shared_ptr<Shader> shader;
        if (const std::string name = ExtraString(gm.extras, "shader"); !name.empty()) shader = Shader::Find(name);
        // A missing shader name and one that is not found both end with the Diffuse shader.
        if (!shader) shader = Shader::Find("Diffuse");
        auto mat = std::make_shared<Material>(shader);
        mat->name = gm.name;
        const auto& f = gm.pbrMetallicRoughness.baseColorFactor;
        if (f.size() == 4) mat->SetColor(Vec4(Finite(f[0]), Finite(f[1]), Finite(f[2]), Finite(f[3])));
        if (gm.pbrMetallicRoughness.baseColorTexture.index >= 0)
            mat->SetMainTexture(TextureOf(gm.pbrMetallicRoughness.baseColorTexture.index));
        if (gm.normalTexture.index >= 0) mat->SetTexture("_BumpMap", TextureOf(gm.normalTexture.index));
        // Named colours and floats are applied after the standard glTF fields. A colour without
        // four numbers throws, while a float that is not a number is skipped.
        if (const Value* colors = Extra(gm.extras, "colors"); colors && colors->IsObject())
            for (const std::string& key : colors->Keys()) mat->SetColor(key, NumbersOf(colors->Get(key), 4));
        if (const Value* floats = Extra(gm.extras, "floats"); floats && floats->IsObject())
            for (const std::string& key : floats->Keys())
                if (auto v = ExtraNumber(*floats, key.c_str())) mat->SetFloat(key, Finite(*v));
        m_out.materials.push_back(mat);
        return m_materials[index] = static_cast<int>(m_out.materials.size()) - 1;
    }

    std::shared_ptr<Texture> TextureOf(int index) {
        // Materials that name the same glTF texture share one decoded object.
        if (auto it = m_textures.find(index); it != m_textures.end()) return it->second;
        const tinygltf::Texture& t = At(m_m.textures, index, "texture");
        const tinygltf::Image& image = At(m_m.images, t.source, "image");
        std::string why;
        // The image still holds its encoded bytes, as KeepImageBytes left them.
        auto tex = TextureDecoder::Decode(image.image, image.name, why);
        if (!tex) throw Bad{"image \"" + image.name + "\": " + why};
        if (t.sampler >= 0) {
            const tinygltf::Sampler& s = At(m_m.samplers, t.sampler, "sampler");
            // Nearest magnification decides first, whatever the minification filter says. Without
            // a sampler the texture keeps the modes it came with from the decoder.
            tex->filterMode = s.magFilter == TINYGLTF_TEXTURE_FILTER_NEAREST ? FilterMode::Point
                              : s.minFilter == TINYGLTF_TEXTURE_FILTER_LINEAR_MIPMAP_LINEAR ? FilterMode::Trilinear
                                                                                             : FilterMode::Bilinear;
            tex->wrapMode = s.wrapS == TINYGLTF_TEXTURE_WRAP_CLAMP_TO_EDGE     ? WrapMode::Clamp
                            : s.wrapS == TINYGLTF_TEXTURE_WRAP_MIRRORED_REPEAT ? WrapMode::Mirror
                                                                               : WrapMode::Repeat;
        }
        return m_textures[index] = tex;
    }

    const tinygltf::Model& m_m;
    ModelData m_out;
    std::vector<int> m_nodeMap;  // glTF node -> template node
    std::vector<int> m_walk;     // template node -> glTF node
    // glTF index -> index in the matching list of m_out.
    std::map<int, int> m_meshes, m_materials, m_skins;
    std::map<int, std::shared_ptr<Texture>> m_textures;
};

// Builds a clip from the first animation. The nodes serve only to turn the channels' node indices
// into paths; the model must outlive the reader.
class ClipReader {
public:
    explicit ClipReader(const tinygltf::Model& m) : m_m(m) {}

    std::shared_ptr<AnimationClip> Read(const std::string& name) {
        if (m_m.animations.empty()) throw Bad{"no animation"};
        if (m_m.nodes.size() > GltfReader::kMaxNodes) throw Bad{"absurd node count"};
        const int sceneIndex = m_m.defaultScene >= 0 ? m_m.defaultScene : 0;
        const tinygltf::Scene& scene = At(m_m.scenes, sceneIndex, "scene");
        if (scene.nodes.size() != 1) throw Bad{"a clip needs exactly one root node"};
        // Empty optionals mark nodes outside the scene. A plain empty string could not do so,
        // because it is the root's own path.
        m_paths.assign(m_m.nodes.size(), std::nullopt);
        Walk(scene.nodes[0], "", true, 0);
        const tinygltf::Animation& a = m_m.animations[0];
        auto clip = std::make_shared<AnimationClip>();
        clip->name = name;
        float last = 0.0f;
        // Each reader returns the time of its last key, so the largest one becomes the clip's
        // length.
        for (const auto& ch : a.channels) last = std::max(last, ReadChannel(a, ch, *clip));
        if (const Value* tracks = Extra(a.extras, "weightTracks"); tracks && tracks->IsArray())
            for (size_t i = 0; i < tracks->ArrayLen(); ++i) last = std::max(last, ReadWeights(tracks->Get(static_cast<int>(i)), *clip));
        clip->length = last;
        // A stored length replaces the one found from the keys, so a clip may run on after its
        // last key.
        if (auto len = ExtraNumber(a.extras, "length")) {
            const float l = Finite(*len);
            if (l < 0.0f || l > kMaxSeconds) throw Bad{"clip of absurd length"};
            clip->length = l;
        }
        const std::string wrap = ExtraString(a.extras, "wrapMode");
        // A missing or unknown wrap mode plays once.
        clip->wrapMode = wrap == "loop" ? AnimationWrapMode::Loop : wrap == "clamp" ? AnimationWrapMode::Clamp : AnimationWrapMode::Once;
        return clip;
    }

private:
    static constexpr float kMaxSeconds = 3600.0f;

    // Gives each node its path below the root. The root's own name is left out: root "cage" with
    // child "door" and grandchild "bar" gives "", "door" and "door/bar".
    void Walk(int index, const std::string& path, bool isRoot, int depth) {
        const tinygltf::Node& n = At(m_m.nodes, index, "node");
        if (depth > GltfReader::kMaxDepth) throw Bad{"nodes nested absurdly deep"};
        if (m_paths[static_cast<size_t>(index)]) throw Bad{"node used twice"};
        const std::string self = isRoot ? "" : path.empty() ? n.name : path + "/" + n.name;
        m_paths[static_cast<size_t>(index)] = self;
        for (int c : n.children) Walk(c, self, false, depth + 1);
    }

    // The range check comes first, then the test that the walk reached the node. The reference
    // stays valid because the path list is not resized after the walk.
    const std::string& PathOf(int node) {
        At(m_m.nodes, node, "node");
        if (!m_paths[static_cast<size_t>(node)]) throw Bad{"animated node outside the clip"};
        return *m_paths[static_cast<size_t>(node)];
    }

    static KeyInterpolation Interpolation(const std::string& s) {
        if (s == "STEP") return KeyInterpolation::Step;
        // LINEAR is glTF's default, so an empty name means the same. Cubic splines are refused:
        // they store tangents beside each value, which the one-value-per-key checks below do not
        // allow for.
        if (s.empty() || s == "LINEAR") return KeyInterpolation::Linear;
        throw Bad{"unsupported interpolation " + s};
    }

    std::vector<float> Times(int accessor) {
        std::vector<float> out;
        for (double d : ReadAccessor(m_m, accessor, TINYGLTF_TYPE_SCALAR)) {
            const float t = Finite(d);
            // Equal neighbours are allowed, falling times are not: 0, 1, 1, 2 passes, while 1, 0.5
            // throws.
            if (t < 0.0f || t > kMaxSeconds || (!out.empty() && t < out.back())) throw Bad{"key times out of order"};
            out.push_back(t);
        }
        return out;
    }

    // Rotation, translation and scale channels of one node gather in a single track. The reference
    // holds only until another track is added.
    NodeTrack& TrackOf(AnimationClip& clip, const std::string& path, KeyInterpolation interp) {
        for (NodeTrack& t : clip.nodeTracks)
            if (t.path == path) return t;
        clip.nodeTracks.push_back(NodeTrack{path, interp, {}, {}, {}});
        return clip.nodeTracks.back();
    }

    float ReadChannel(const tinygltf::Animation& a, const tinygltf::AnimationChannel& ch, AnimationClip& clip) {
        const tinygltf::AnimationSampler& s = At(a.samplers, ch.sampler, "sampler");
        const KeyInterpolation interp = Interpolation(s.interpolation);
        // Standard weight channels are passed over; blend shape animation is read from the
        // "weightTracks" extras instead.
        if (ch.target_path == "weights") return 0.0f;
        const std::string& path = PathOf(ch.target_node);
        const std::vector<float> times = Times(s.input);
        NodeTrack& track = TrackOf(clip, path, interp);
        if (ch.target_path == "rotation") {
            const auto d = ReadAccessor(m_m, s.output, TINYGLTF_TYPE_VEC4);
            if (d.size() != times.size() * 4) throw Bad{"keys of the wrong count"};
            for (size_t i = 0; i < times.size(); ++i) {
                // The file's order is x, y, z, w, so w is fetched from the fourth place.
                Quat q(Finite(d[4 * i + 3]), Finite(d[4 * i]), Finite(d[4 * i + 1]), Finite(d[4 * i + 2]));
                if (glm::length(q) < 1e-6f) throw Bad{"rotation key of no length"};
                track.rotation.push_back(QuatKey{times[i], gltf_axes::Flip(glm::normalize(q))});
            }
        } else if (ch.target_path == "translation" || ch.target_path == "scale") {
            // Translations are mirrored like positions; scales are read unflipped.
            const bool move = ch.target_path == "translation";
            const auto v = Vec3s(m_m, s.output, times.size(), move);
            auto& keys = move ? track.translation : track.scale;
            for (size_t i = 0; i < times.size(); ++i) keys.push_back(Vec3Key{times[i], v[i]});
        } else {
            throw Bad{"unknown animation target " + ch.target_path};
        }
        // A channel without keys adds nothing to the clip's length.
        return times.empty() ? 0.0f : times.back();
    }

    // Reads one blend shape track from the extras: "input" and "output" are accessor indices for
    // times and weights, and "node" and "shape" say what they drive. The four numbers are
    // required, the interpolation is not.
    float ReadWeights(const Value& v, AnimationClip& clip) {
        const auto node = ExtraNumber(v, "node"), shape = ExtraNumber(v, "shape");
        const auto input = ExtraNumber(v, "input"), output = ExtraNumber(v, "output");
        if (!node || !shape || !input || !output) throw Bad{"weight track of the wrong shape"};
        // The upper limits are tested on the doubles, because converting one too large for int is
        // undefined.
        if (*shape < 0 || *shape > 1023 || *node < 0 || *node > INT_MAX || *input > INT_MAX || *output > INT_MAX)
            throw Bad{"weight track index out of range"};
        BlendShapeTrack t;
        t.path = PathOf(static_cast<int>(*node));
        t.shapeIndex = static_cast<int>(*shape);
        t.interpolation = Interpolation(ExtraString(v, "interpolation"));
        const std::vector<float> times = Times(static_cast<int>(*input));
        const auto w = ReadAccessor(m_m, static_cast<int>(*output), TINYGLTF_TYPE_SCALAR);
        if (w.size() != times.size()) throw Bad{"keys of the wrong count"};
        // The file's fractions become percentages here: 0.5 is stored as 50.
        for (size_t i = 0; i < times.size(); ++i) t.weights.push_back(FloatKey{times[i], Finite(w[i]) * 100.0f});
        clip.blendShapeTracks.push_back(std::move(t));
        return times.empty() ? 0.0f : times.back();
    }

    const tinygltf::Model& m_m;
    std::vector<std::optional<std::string>> m_paths;
};

}  // namespace

// `error` is written only on failure. Bad is not a std::exception, so it needs its own handler;
// the second one covers what the library or an allocation throws.
std::optional<ModelData> GltfReader::ReadModel(const std::vector<unsigned char>& bytes, std::string& error) {
    try {
        const tinygltf::Model m = Parse(bytes);
        return ModelReader(m).Read();
    } catch (const Bad& b) {
        error = b.why;
    } catch (const std::exception& e) {
        error = std::string("glTF does not parse: ") + e.what();
    }
    return std::nullopt;
}

// The clip takes the caller's `name`; the animation's name in the file is not used. Failures are
// reported as in ReadModel, with null as the result.
std::shared_ptr<AnimationClip> GltfReader::ReadClip(const std::vector<unsigned char>& bytes, const std::string& name,
                                                    std::string& error) {
    try {
        const tinygltf::Model m = Parse(bytes);
        return ClipReader(m).Read(name);
    } catch (const Bad& b) {
        error = b.why;
    } catch (const std::exception& e) {
        error = std::string("glTF does not parse: ") + e.what();
    }
    return nullptr;
}

}  // namespace engine
