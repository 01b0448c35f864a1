/*
 * Models a hamster in code as one skinned body mesh made of ellipsoids and quads, plus a small eye
 * mesh hung twice on the head joint. ShapeOf picks the sizes, Skeleton derives the joint places
 * from them, and Builder turns both into nodes, skin, meshes and materials. While BodyMesh adds
 * parts it notes which vertices belong to which part, then folds the lids and whiskers small.
 * AddShapes reads those notes to write the blend shapes, so it has to run after the last part is
 * added and folded. A joint's place in the skeleton list is also its bone number in the weights,
 * the skin and the bind poses, so these must keep one order.
 */
#include "tools/content/HamsterBuilder.h"

#include <algorithm>
#include <cmath>
#include <map>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/Material.h"
#include "engine/Shader.h"
#include "tools/content/HamsterAtlas.h"
#include "tools/content/ProceduralMesh.h"

namespace content {
namespace {

using engine::BoneWeight;
using engine::ModelData;
using engine::ModelNodeData;
using engine::Quat;

// Sizes of one model kind (adult scale; the stage scales child and baby units down).
struct Shape {
    // Model units before kModelScale, with y up from the floor and +z towards the nose. For the
    // golden adult the belly ends at 0.31 - 0.30 = 0.01 above y 0.
    Vec3 bodyCenter, bodyRadii;
    Vec3 headCenter;
    float headRadius;
    Vec3 earOffset, earRadii;  // right ear, from the head centre
    // Not the visible length: BodyMesh uses it plus 0.04 as the snout's z radius, and puts the
    // nose at it plus 0.03 ahead of the snout's centre.
    float snoutLength;
    float eyeRadius;
};

// The braces fill Shape by position, so reordering or inserting a field there shifts the numbers
// of each kind here.
Shape ShapeOf(HamsterKind k) {
    switch (k) {
        case HamsterKind::GoldenAdult:
            return {{0, 0.31f, -0.06f}, {0.36f, 0.30f, 0.46f}, {0, 0.42f, 0.36f}, 0.27f, {0.16f, 0.21f, -0.03f}, {0.085f, 0.095f, 0.03f}, 0.11f, 0.045f};
        case HamsterKind::GoldenChild:
            return {{0, 0.30f, -0.04f}, {0.34f, 0.29f, 0.40f}, {0, 0.44f, 0.34f}, 0.30f, {0.17f, 0.23f, -0.03f}, {0.09f, 0.10f, 0.03f}, 0.09f, 0.055f};
        case HamsterKind::GoldenBaby:
            return {{0, 0.28f, -0.02f}, {0.34f, 0.27f, 0.38f}, {0, 0.40f, 0.32f}, 0.30f, {0.15f, 0.20f, -0.02f}, {0.06f, 0.06f, 0.025f}, 0.08f, 0.05f};
        case HamsterKind::DjungarianAdult:
            return {{0, 0.30f, -0.04f}, {0.36f, 0.31f, 0.38f}, {0, 0.40f, 0.30f}, 0.26f, {0.14f, 0.19f, -0.04f}, {0.06f, 0.07f, 0.025f}, 0.07f, 0.05f};
        case HamsterKind::DjungarianBaby:
            return {{0, 0.28f, -0.02f}, {0.33f, 0.27f, 0.36f}, {0, 0.39f, 0.30f}, 0.29f, {0.14f, 0.19f, -0.02f}, {0.05f, 0.05f, 0.02f}, 0.06f, 0.05f};
    }
    // Reached when the value matches none of the cases; it then gets the golden adult's sizes
    // instead of leaving the function without a result.
    return ShapeOf(HamsterKind::GoldenAdult);
}

// A front paw's place at bind time: under the chest, just ahead of it (side 1 right, -1 left).
Vec3 Hand(const Shape& s, int side) {
    // Shared by the joint and the paw's ellipsoid, so the paw turns about its own centre. Golden
    // adult: -0.06 + 0.46 * 0.75 + 0.06 puts it at z 0.345.
    return {0.12f * static_cast<float>(side), 0.07f, s.bodyCenter.z + s.bodyRadii.z * 0.75f + 0.06f};
}

// The skeleton in model space at bind time (no rotations), parents first.
struct Joint {
    const char* name;
    const char* parent;
    // Absolute, not relative to the parent; Build subtracts the parent's position to get the
    // node's local offset.
    Vec3 position;
};

// A parent must come before its children, because Build looks its node up while walking the list
// and map::at throws if it is not there yet.
std::vector<Joint> Skeleton(const Shape& s) {
    const Vec3 b = s.bodyCenter, h = s.headCenter;
    // Points inside the body's ends from which the limbs are placed. Golden adult: front 0.285 and
    // back -0.382, while the body itself spans z -0.52 to 0.40.
    const float front = b.z + s.bodyRadii.z * 0.75f, back = b.z - s.bodyRadii.z * 0.7f;
    return {
        {"All_Ctrl", "", {0, 0, 0}},
        {"Ctrl_Root", "All_Ctrl", {0, 0, 0}},
        {"joint_Hips", "Ctrl_Root", {0, b.y, b.z - 0.1f}},
        {"joint_Spine", "joint_Hips", {0, b.y + 0.03f, b.z + 0.15f}},
        {"joint_Neck", "joint_Spine", {0, h.y - 0.05f, h.z - 0.1f}},
        {"joint_Head", "joint_Neck", h},
        {"joint_Ear_L", "joint_Head", h + Vec3(-s.earOffset.x, s.earOffset.y, s.earOffset.z)},
        {"joint_Ear_R", "joint_Head", h + s.earOffset},
        {"joint_Jaw", "joint_Head", h + Vec3(0, -0.08f, s.headRadius * 0.8f)},
        // The shoulders sit high and back in the chest, so a paw can reach past the chin.
        {"joint_Arm_L", "joint_Spine", {-0.15f, b.y - 0.02f, front - 0.12f}},
        {"joint_Hand_L", "joint_Arm_L", Hand(s, -1)},
        {"weapon_L", "joint_Hand_L", Hand(s, -1) + Vec3(0.02f, -0.03f, 0.09f)},
        {"joint_Arm_R", "joint_Spine", {0.15f, b.y - 0.02f, front - 0.12f}},
        {"joint_Hand_R", "joint_Arm_R", Hand(s, 1)},
        {"weapon_R", "joint_Hand_R", Hand(s, 1) + Vec3(-0.02f, -0.03f, 0.09f)},
        {"joint_Leg_L", "joint_Hips", {-0.2f, b.y - 0.12f, back + 0.1f}},
        {"joint_Foot_L", "joint_Leg_L", {-0.21f, 0.05f, back + 0.06f}},
        {"joint_Leg_R", "joint_Hips", {0.2f, b.y - 0.12f, back + 0.1f}},
        {"joint_Foot_R", "joint_Leg_R", {0.21f, 0.05f, back + 0.06f}},
        {"joint_Tail", "joint_Hips", {0, b.y - 0.06f, b.z - s.bodyRadii.z * 0.98f}},
        {"object_Ctrl", "All_Ctrl", {0, 0, 0}},
    };
}

// Ties a vertex fully to one bone, so a part weighted this way moves without bending.
BoneWeight Rigid(int bone) {
    BoneWeight w;
    w.boneIndex0 = bone;
    w.weight0 = 1.0f;
    return w;
}

BoneWeight Blend(int a, int b, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    BoneWeight w;
    w.boneIndex0 = a;
    w.weight0 = 1.0f - t;
    w.boneIndex1 = b;
    w.weight1 = t;
    return w;
}

// The vertices of one part, from first up to but not including end, and the point the part is
// folded or scaled about. A default range holds nothing.
struct Range {
    int first = 0, end = 0;
    Vec3 center{0.0f};
    bool Has(int i) const { return i >= first && i < end; }
};

// Makes one model per object: the constructor settles sizes and joints, and Build does the rest,
// filling the part ranges on the way.
class Builder {
public:
    Builder(HamsterKind kind, std::string name, std::shared_ptr<engine::Texture> coat)
        : m_kind(kind), m_name(std::move(name)), m_coat(std::move(coat)), m_shape(ShapeOf(kind)), m_joints(Skeleton(m_shape)) {
        for (size_t i = 0; i < m_joints.size(); ++i) m_jointIndex[m_joints[i].name] = static_cast<int>(i);
    }

    // Node order is the root (0), the body (1), the joints in skeleton order from 2 on, then the
    // right and left eye. Bone number i is therefore node i + 2, and the two must not be mixed up.
    ModelData Build() {
        ModelData m;
        const bool baby = m_kind == HamsterKind::GoldenBaby || m_kind == HamsterKind::DjungarianBaby;
        m.nodes.push_back(Node(m_name, -1, Vec3(0.0f)));
        ModelNodeData body = Node(baby ? "ham_gold_baby_body" : "ham_gold_body", 0, Vec3(0.0f));
        // The mesh, material and skin numbers are given before those lists are filled, so the
        // pushes further down must keep their order: body first, eye second.
        body.mesh = 0;
        body.materials = {0};
        body.skin = 0;
        m.nodes.push_back(body);
        engine::SkinData skin;
        std::map<std::string, int> nodeOf;
        for (const Joint& j : m_joints) {
            const int parent = *j.parent ? nodeOf.at(j.parent) : 0;
            // Plain subtraction is enough because no joint is rotated at bind time. The head, for
            // example, lands at (0, 0.05, 0.1) from the neck for any kind.
            const Vec3 parentPos = *j.parent ? m_joints[static_cast<size_t>(m_jointIndex.at(j.parent))].position : Vec3(0.0f);
            m.nodes.push_back(Node(j.name, parent, j.position - parentPos));
            // The skeleton's root carries the model's size: mesh, eyes, props on the paws and the
            // motions' offsets all follow it.
            if (j.name == std::string("All_Ctrl")) m.nodes.back().scale = Vec3(HamsterBuilder::kModelScale);
            nodeOf[j.name] = static_cast<int>(m.nodes.size()) - 1;
            // Pushed in the order of m_joints, which makes the bone numbers returned by J valid
            // for this skin.
            skin.joints.push_back(nodeOf[j.name]);
        }
        skin.skeleton = nodeOf.at("All_Ctrl");
        m.skins.push_back(skin);
        m.meshes.push_back(BodyMesh());
        // Eyes: plain meshes on the head joint, so they follow it without weights.
        m.meshes.push_back(EyeMesh());
        for (int side : {1, -1}) {
            const Vec3 eye = EyeCenter(side);
            // joint_Head stands at the head's centre, so taking that centre away gives the eye's
            // local place.
            ModelNodeData n = Node(side > 0 ? "ham_gold_eye_R" : "ham_gold_eye_L", nodeOf.at("joint_Head"), eye - m_shape.headCenter);
            n.mesh = 1;
            n.materials = {1};
            m.nodes.push_back(n);
        }
        m.materials.push_back(BodyMaterial());
        m.materials.push_back(EyeMaterial());
        return m;
    }

private:
    static ModelNodeData Node(const std::string& name, int parent, const Vec3& pos) {
        ModelNodeData n;
        n.name = name;
        n.parent = parent;
        n.position = pos;
        return n;
    }

    // Gives the bone number used in vertex weights, not the node number; an unknown name throws.
    int J(const char* name) const { return m_jointIndex.at(name); }

    // Used for the eye nodes and for the lids, which keeps each lid centred on its eye. At 0.93 of
    // the head's radius the ball is partly sunk in: for the golden adult its centre is 0.251 from
    // the head's centre.
    Vec3 EyeCenter(int side) const {
        const Shape& s = m_shape;
        const Vec3 dir = glm::normalize(Vec3(0.52f * static_cast<float>(side), 0.32f, 0.79f));
        return s.headCenter + dir * (s.headRadius * 0.93f);
    }

    // Weights set with SetWeights serve the parts added after them, so each change must come
    // before its part.
    std::shared_ptr<engine::Mesh> BodyMesh() {
        const Shape& s = m_shape;
        ProceduralMesh pm("ham_body");
        // The zone where the trunk bends from hips to spine. Golden adult: from z -0.198 to 0.124,
        // with an even share at -0.037; behind it the hips hold the vertex fully, ahead of it the
        // spine.
        const float zFront = s.bodyCenter.z + s.bodyRadii.z * 0.4f, zBack = s.bodyCenter.z - s.bodyRadii.z * 0.3f;
        pm.SetWeights([this, zFront, zBack](const Vec3& p) { return Blend(J("joint_Hips"), J("joint_Spine"), (p.z - zBack) / (zFront - zBack)); });
        m_body = Add(pm, [&] { pm.AddEllipsoid(s.bodyCenter, s.bodyRadii, atlas::kBody, 12, 20); }, s.bodyCenter);
        pm.SetWeights([this](const Vec3&) { return Rigid(J("joint_Head")); });
        m_head = Add(pm, [&] { pm.AddEllipsoid(s.headCenter, Vec3(s.headRadius * 1.05f, s.headRadius * 0.95f, s.headRadius), atlas::kHead, 10, 18); },
                     s.headCenter);
        // The snout's centre lies inside the head so that the two overlap without a gap. Golden
        // adult: 0.194 ahead of the head's centre with a z radius of 0.15, so the tip stands about
        // 0.07 clear of the head.
        const Vec3 snout = s.headCenter + Vec3(0, -0.06f, s.headRadius * 0.72f);
        m_snout = Add(pm, [&] { pm.AddEllipsoid(snout, Vec3(0.13f, 0.10f, s.snoutLength + 0.04f), atlas::kSnout, 8, 12); }, snout);
        const Vec3 nose = snout + Vec3(0, 0.03f, s.snoutLength + 0.03f);
        m_nose = Add(pm, [&] { pm.AddEllipsoid(nose, Vec3(0.035f, 0.028f, 0.03f), atlas::kNose, 5, 8); }, nose);
        for (int side : {1, -1}) {
            const Vec3 lid = EyeCenter(side);
            // Slightly larger than the eye so that it covers it when unfolded, and mapped to the
            // head's part of the coat. Golden adult: radius 0.053 over an eye of 0.045.
            Range r = Add(pm, [&] { pm.AddEllipsoid(lid, Vec3(s.eyeRadius * 1.18f), atlas::kHead, 6, 10); }, lid);
            m_lids.push_back(r);
        }
        for (int side : {1, -1}) {
            const Vec3 ear = s.headCenter + Vec3(s.earOffset.x * static_cast<float>(side), s.earOffset.y, s.earOffset.z);
            const char* bone = side > 0 ? "joint_Ear_R" : "joint_Ear_L";
            pm.SetWeights([this, bone](const Vec3&) { return Rigid(J(bone)); });
            // The roll changes sign with the side, so the ears lean as mirror images.
            const Quat tilt = engine::EulerToQuat(Vec3(-10.0f, 0.0f, -20.0f * static_cast<float>(side)));
            m_ears.push_back(Add(pm, [&] { pm.AddEllipsoid(ear, s.earRadii, atlas::kEar, 6, 10, tilt); }, ear));
        }
        // Whiskers: thin quads folded into the snout until the "Beard" shape draws them out.
        pm.SetWeights([this](const Vec3&) { return Rigid(J("joint_Head")); });
        for (int side : {1, -1})
            for (int k = 0; k < 3; ++k) {
                const float f = static_cast<float>(side);
                const Vec3 root = snout + Vec3(0.09f * f, 0.015f - 0.02f * static_cast<float>(k), 0.05f);
                const Quat turn = engine::EulerToQuat(Vec3(-8.0f + 8.0f * static_cast<float>(k), 90.0f * f, 0.0f));
                const Vec3 mid = root + turn * Vec3(0.0f, 0.0f, 0.0f) + Vec3(0.12f * f, 0, 0);
                // The range's centre is the root inside the snout, not the quad's middle, so
                // folding pulls the whisker into the snout: its middle ends up 0.12 * 0.05 = 0.006
                // from the root.
                Range r = Add(pm, [&] { pm.AddQuad(mid, Vec2(0.24f, 0.006f), turn, atlas::kWhisker, true); }, root);
                m_whiskers.push_back(r);
            }
        // The hind paws use their own formula rather than the joint's position. Golden adult: z
        // -0.313 here against -0.322 for the foot joint, so a change to one needs the other
        // checked.
        const std::pair<const char*, Vec3> paws[] = {
            {"joint_Hand_R", Hand(s, 1)},
            {"joint_Hand_L", Hand(s, -1)},
            {"joint_Foot_R", {0.21f, 0.05f, s.bodyCenter.z - s.bodyRadii.z * 0.55f}},
            {"joint_Foot_L", {-0.21f, 0.05f, s.bodyCenter.z - s.bodyRadii.z * 0.55f}}};
        for (const auto& [bone, at] : paws) {
            // The name is copied with an initialiser because lambdas cannot capture a structured
            // binding directly before C++20.
            pm.SetWeights([this, bone = bone](const Vec3&) { return Rigid(J(bone)); });
            const bool hind = std::string(bone).find("Foot") != std::string::npos;
            const Vec3 radii = hind ? Vec3(0.07f, 0.045f, 0.1f) : Vec3(0.055f, 0.05f, 0.065f);
            m_paws.push_back(Add(pm, [&, at = at] { pm.AddEllipsoid(at, radii, atlas::kPaw, 5, 8); }, at));
        }
        pm.SetWeights([this](const Vec3&) { return Rigid(J("joint_Tail")); });
        const Vec3 tail = m_joints[static_cast<size_t>(J("joint_Tail"))].position + Vec3(0, 0.02f, -0.03f);
        m_tail = Add(pm, [&] { pm.AddEllipsoid(tail, Vec3(0.045f, 0.04f, 0.07f), atlas::kTail, 5, 8, engine::EulerToQuat(Vec3(-30.0f, 0, 0))); }, tail);
        // Folded parts: keep their full shape for the blend shapes, then collapse them.
        std::vector<Vec3> full;
        // Must be taken after the last part is added and before folding: AddShapes uses the same
        // vertex numbers to find the way back to full size.
        for (int i = 0; i < pm.vertexCount(); ++i) full.push_back(pm.Position(i));
        // At a fifth of its size the lid disappears inside the eyeball: radius 0.011 against 0.045
        // for the golden adult.
        for (const Range& r : m_lids)
            for (int i = r.first; i < r.end; ++i) pm.Position(i) = r.center + (full[static_cast<size_t>(i)] - r.center) * 0.2f;
        for (const Range& r : m_whiskers)
            for (int i = r.first; i < r.end; ++i) pm.Position(i) = r.center + (full[static_cast<size_t>(i)] - r.center) * 0.05f;
        // Runs on the folded positions, so the lid and whisker shapes can store the difference to
        // the full ones.
        AddShapes(pm, full);
        auto mesh = pm.Finish();
        // Bind poses: joints stand unrotated at their model-space positions.
        for (const Joint& j : m_joints) mesh->bindposes.push_back(glm::translate(engine::Mat4(1.0f), -j.position));
        return mesh;
    }

    // Counts the vertices before and after the callback, which is why the callback may do nothing
    // but append one part.
    template <class F>
    static Range Add(ProceduralMesh& pm, F add, const Vec3& center) {
        Range r;
        r.first = pm.vertexCount();
        add();
        r.end = pm.vertexCount();
        r.center = center;
        return r;
    }

    static bool InAny(const std::vector<Range>& rs, int i) {
        for (const Range& r : rs)
            if (r.Has(i)) return true;
        return false;
    }

    // Each function returns a vertex's offset at full strength, and zero for vertices the shape
    // leaves alone. The tests go by part range rather than position, since overlapping parts share
    // the same space.
    void AddShapes(ProceduralMesh& pm, const std::vector<Vec3>& full) {
        const Shape& s = m_shape;
        auto none = Vec3(0.0f);
        auto shape = [&](const char* name, auto f) { pm.AddBlendShape(name, [&](int i, const Vec3& p) { return f(i, p); }); };
        shape(HamsterBuilder::kShapeNames[0], [&](int i, const Vec3& p) { return InAny(m_lids, i) ? full[static_cast<size_t>(i)] - p : none; });
        shape(HamsterBuilder::kShapeNames[1], [&](int i, const Vec3& p) {
            if (!m_head.Has(i) && !m_snout.Has(i)) return none;
            const Vec3 d = p - s.headCenter;
            // Both factors fade the push: side grows away from the middle, and low drops to zero
            // from 0.3 radii above the head's centre upwards. A golden adult vertex 0.27 straight
            // out to the right gets 1 and 0.3, so it moves 0.027 outwards and 0.006 down.
            const float side = std::fabs(d.x) / s.headRadius, low = std::clamp(-d.y / s.headRadius + 0.3f, 0.0f, 1.0f);
            return Vec3(0.09f * side * low * (d.x > 0 ? 1.0f : -1.0f), -0.02f * low, 0.0f);
        });
        shape(HamsterBuilder::kShapeNames[2], [&](int i, const Vec3& p) {
            if (!m_body.Has(i)) return none;
            const Vec3 d = p - s.bodyCenter;
            // The y term acts below the body's centre alone, so the back keeps its height while
            // the trunk widens by a fifth.
            return Vec3(d.x * 0.2f, std::min(0.0f, d.y) * 0.1f, d.z * 0.08f);
        });
        shape(HamsterBuilder::kShapeNames[3], [&](int i, const Vec3& p) { return InAny(m_whiskers, i) ? full[static_cast<size_t>(i)] - p : none; });
        shape(HamsterBuilder::kShapeNames[4], [&](int i, const Vec3& p) {
            return m_snout.Has(i) && p.y < m_snout.center.y ? Vec3(0, -0.045f, 0.0f) : none;
        });
        shape(HamsterBuilder::kShapeNames[5], [&](int i, const Vec3& p) {
            if (!InAny(m_ears, i)) return none;
            // Both ears share one list, so the sign of x tells which way is outwards; each ear
            // moves as a whole.
            return Vec3(p.x > 0 ? 0.04f : -0.04f, -0.06f, -0.05f);
        });
        shape(HamsterBuilder::kShapeNames[6], [&](int i, const Vec3&) { return m_tail.Has(i) ? Vec3(0, 0.07f, -0.02f) : none; });
        shape(HamsterBuilder::kShapeNames[7], [&](int i, const Vec3& p) {
            // The lift grows with depth below the centre, which avoids a step at the body's
            // middle. Golden adult: the lowest point, 0.30 down, rises by 0.0315.
            return m_body.Has(i) && p.y < s.bodyCenter.y ? Vec3(0, 0.35f * (s.bodyCenter.y - p.y) * 0.3f, 0) : none;
        });
        shape(HamsterBuilder::kShapeNames[8], [&](int i, const Vec3& p) {
            // Head, snout and nose grow about the head's centre rather than their own, so they
            // keep their places relative to each other.
            return m_head.Has(i) || m_snout.Has(i) || m_nose.Has(i) ? (p - s.headCenter) * 0.12f : none;
        });
        shape(HamsterBuilder::kShapeNames[9], [&](int i, const Vec3& p) {
            return m_head.Has(i) && p.y > s.headCenter.y && p.z > s.headCenter.z ? Vec3(0, 0.025f, 0) : none;
        });
        shape(HamsterBuilder::kShapeNames[10], [&](int i, const Vec3&) { return m_nose.Has(i) ? Vec3(0, 0.025f, 0.015f) : none; });
        shape(HamsterBuilder::kShapeNames[11], [&](int i, const Vec3& p) {
            return m_snout.Has(i) && std::fabs(p.x - m_snout.center.x) > 0.06f ? Vec3(0, 0.02f, -0.01f) : none;
        });
        shape(HamsterBuilder::kShapeNames[12], [&](int i, const Vec3& p) {
            // Each paw has its own centre to grow from, so the matching range is needed and not
            // just InAny's yes or no.
            for (const Range& r : m_paws)
                if (r.Has(i)) return (p - r.center) * 0.35f;
            return none;
        });
        // The sex shape: fuller, rounder hindquarters.
        shape(HamsterBuilder::kShapeNames[13], [&](int i, const Vec3& p) {
            if (!m_body.Has(i)) return none;
            const Vec3 d = p - s.bodyCenter;
            // Zero from the centre forwards and 1 at the tail end, so the front stays as it is.
            // Halfway back the factor is 0.5 and the body widens by 6 percent.
            const float rear = std::clamp(-d.z / s.bodyRadii.z, 0.0f, 1.0f);
            return Vec3(d.x * 0.12f * rear, -0.02f * rear, -0.05f * rear);
        });
        shape(HamsterBuilder::kShapeNames[14], [&](int i, const Vec3& p) {
            for (const Range& r : m_ears)
                if (r.Has(i)) return (p - r.center) * 0.4f;
            return none;
        });
    }

    // Centred on the origin, since the eye nodes supply the place. Both eyes use this one mesh, so
    // the catch light sits towards +x in each and is not mirrored. Its colours are stored in the
    // vertices.
    std::shared_ptr<engine::Mesh> EyeMesh() const {
        ProceduralMesh pm("ham_eye");
        pm.AddEllipsoid(Vec3(0.0f), Vec3(m_shape.eyeRadius), atlas::kNose, 6, 10, engine::IdentityQuat(), Vec4(0.05f, 0.04f, 0.05f, 1.0f));
        // A catch light, up and to the side of the pupil.
        pm.AddEllipsoid(Vec3(0.01f, 0.015f, m_shape.eyeRadius * 0.85f), Vec3(m_shape.eyeRadius * 0.28f), atlas::kNose, 4, 6,
                        engine::IdentityQuat(), Vec4(1.0f));
        return pm.Finish();
    }

    std::shared_ptr<engine::Material> BodyMaterial() const {
        auto m = std::make_shared<engine::Material>(engine::Shader::Find("Diffuse"));
        m->name = "ham_gold_body";
        m->SetMainTexture(m_coat);
        return m;
    }

    static std::shared_ptr<engine::Material> EyeMaterial() {
        auto m = std::make_shared<engine::Material>(engine::Shader::Find("Unlit/Color"));
        m->name = "ham_gold_eye";
        // White, so that the material brings no tint of its own to the dark ball and the bright
        // spot.
        m->SetColor(Vec4(1.0f));
        return m;
    }

    HamsterKind m_kind;
    std::string m_name;
    std::shared_ptr<engine::Texture> m_coat;
    // Must stay declared before m_joints: members are initialised in declaration order, and the
    // skeleton is computed from the shape.
    Shape m_shape;
    std::vector<Joint> m_joints;
    std::map<std::string, int> m_jointIndex;
    // Filled by BodyMesh and read by AddShapes; the numbers refer to the body mesh, not to the eye
    // mesh.
    Range m_body, m_head, m_snout, m_nose, m_tail;
    std::vector<Range> m_lids, m_ears, m_whiskers, m_paws;
};

}  // namespace

// The name goes to the root node; the body, eye and material names are fixed, apart from the body
// node's name for the two baby kinds.
engine::ModelData HamsterBuilder::Build(HamsterKind kind, const std::string& name, std::shared_ptr<engine::Texture> coat) {
    return Builder(kind, name, std::move(coat)).Build();
}

}  // namespace content
