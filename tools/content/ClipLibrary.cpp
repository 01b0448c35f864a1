/*
 * Generates the hamster's animation clips from formulas: a table gives each clip its motion,
 * length, wrap mode and set, and one row at a time is turned into keys on request. Sample works
 * out the pose of a motion at one moment, mostly from sine waves and clamped ramps added up per
 * joint. Build takes about twelve such poses a second and writes them as rotation, translation and
 * blend shape keys. It collects the poses before it writes a key, because the tracks a clip needs
 * are known only once every pose has been seen. No clip depends on another, so they can be made in
 * any order.
 */
#include "tools/content/ClipLibrary.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>

#include "tools/content/HamsterBuilder.h"

namespace content {
namespace {

using engine::AnimationWrapMode;
using engine::Vec3;
constexpr auto Loop = AnimationWrapMode::Loop;
constexpr auto Once = AnimationWrapMode::Once;
constexpr auto Clamp = AnimationWrapMode::Clamp;
constexpr float kPi = 3.14159265358979f;

// Joint paths below the model's root.
const char* kRoot = "All_Ctrl/Ctrl_Root";
// The hips carry the spine, head, arms, legs and tail, so a tilt here moves them all. Poses that
// sit up therefore turn the legs back by the same angle. The anchor under "All_Ctrl" lies outside
// this chain and does not follow the body.
const char* kHips = "All_Ctrl/Ctrl_Root/joint_Hips";
const char* kSpine = "All_Ctrl/Ctrl_Root/joint_Hips/joint_Spine";
const char* kHead = "All_Ctrl/Ctrl_Root/joint_Hips/joint_Spine/joint_Neck/joint_Head";
const char* kArmR = "All_Ctrl/Ctrl_Root/joint_Hips/joint_Spine/joint_Arm_R";
const char* kArmL = "All_Ctrl/Ctrl_Root/joint_Hips/joint_Spine/joint_Arm_L";
const char* kLegR = "All_Ctrl/Ctrl_Root/joint_Hips/joint_Leg_R";
const char* kLegL = "All_Ctrl/Ctrl_Root/joint_Hips/joint_Leg_L";
const char* kTail = "All_Ctrl/Ctrl_Root/joint_Hips/joint_Tail";
const char* kEarR = "All_Ctrl/Ctrl_Root/joint_Hips/joint_Spine/joint_Neck/joint_Head/joint_Ear_R";
const char* kEarL = "All_Ctrl/Ctrl_Root/joint_Hips/joint_Spine/joint_Neck/joint_Head/joint_Ear_L";
const char* kObject = "All_Ctrl/object_Ctrl";

// The eating pose: how far the body sits up about the hips, the arms' raise and inward turn
// (degrees) and the lift that keeps the haunches on the floor.
constexpr float kEatSitUp = 40.0f;
constexpr float kEatArmRaise = 5.0f;
constexpr float kEatArmsIn = 20.0f;
constexpr float kEatLift = 0.03f;

// One sampled pose: Euler angles per joint path, the control point's offset and shape weights.
struct Pose {
    // Helpers use += on joints that may have no entry yet and count on a new one starting at zero.
    // A joint left out of a pose gets zero rotation when the keys are written.
    std::map<std::string, Vec3> angles;
    Vec3 root{0.0f};
    // Weights run from 0 to 100, keyed by blend shape index. A shape that is absent from one pose
    // but present in another of the same clip is keyed as 0 there.
    std::map<int, float> shapes;
    // The scene anchor's place below "All_Ctrl", for the clips that move it.
    std::optional<Vec3> object;
};

// The mating scene's camera stands at the anchor and keeps its preset turn (23.12 degrees down,
// looking along -z): the anchor rides in front of and above the pair, on the line through the
// pair's middle at that pitch, and closes in from kMateCamFar to kMateCamNear units.
constexpr float kMateCamPitch = 23.12f;
constexpr float kMateCamFar = 7.0f;
constexpr float kMateCamNear = 4.6f;
constexpr float kMatePairMiddle = 0.25f;

// Eases the distance with a smoothstep, which has no slope at either end, so the camera starts and
// stops softly: u = 0 gives 7.0 units, 0.5 gives 5.8 and 1 gives 4.6. The place is worked out in
// world units, from about (0, 3.00, 6.44) to (0, 2.06, 4.23), and divided by the model's scale
// because the anchor's track is local to the scaled model.
Vec3 MateCamAnchor(float u) {
    const float ease = u * u * (3.0f - 2.0f * u);
    const float d = kMateCamFar + (kMateCamNear - kMateCamFar) * ease;
    const float pitch = glm::radians(kMateCamPitch);
    const Vec3 world(0.0f, kMatePairMiddle + d * std::sin(pitch), d * std::cos(pitch));
    return world / HamsterBuilder::kModelScale;
}

// The values are the blend shape indices written to the clip, so they must match the order of the
// shapes in the body mesh. The enum is unscoped so that its names serve directly as int keys of
// Pose::shapes. Index 11 is used by number in some motions and has no name here.
enum Shape { EyeClose = 0, Cheek = 1, MouthOpen = 4, EarDown = 5, TailUp = 6 };

// The phase counts in whole turns, not radians: 0.25 starts the wave at its crest.
float Wave(float t, float hz, float phase = 0.0f) { return std::sin(2.0f * kPi * (hz * t + phase)); }
// The lower bound on the width avoids a division by zero when a equals b; the ramp then becomes a
// step 0.001 wide. Outside a..b the result stays at 0 or 1.
float Ramp(float t, float a, float b) { return std::clamp((t - a) / std::max(1e-3f, b - a), 0.0f, 1.0f); }
// Up from a to b and down again by d: a bell of 0..1.
float Bell(float t, float a, float b, float c, float d) { return Ramp(t, a, b) * (1.0f - Ramp(t, c, d)); }

// Adds to the spine and the root's height, so it can be laid over a pose. A motion that assigns
// either value with = must do so before this call, or the breath is lost.
void Breathe(Pose& p, float t, float hz) {
    p.angles[kSpine].x += 2.5f * Wave(t, hz);
    p.root.y += 0.006f * Wave(t, hz);
}

// Moves diagonal pairs together: the right arm swings with the left leg, and the left arm with the
// right leg. The absolute value lifts the body twice per stride, once for each pair, and the head
// nods at the same doubled rate.
void Gait(Pose& p, float t, float hz, float swing, float bob) {
    p.angles[kArmR].x += swing * Wave(t, hz);
    p.angles[kArmL].x -= swing * Wave(t, hz);
    p.angles[kLegR].x -= swing * Wave(t, hz);
    p.angles[kLegL].x += swing * Wave(t, hz);
    p.root.y += bob * std::fabs(Wave(t, hz));
    p.angles[kHead].x += 3.0f * Wave(t, 2.0f * hz);
    p.angles[kTail].y += 10.0f * Wave(t, hz);
}

// With k = 1 the hips tilt back by 40 degrees and the legs turn forward by 40, so the legs keep
// their direction while the trunk rises. The head takes back 30 of the 40 to keep looking ahead.
// Since this adds, callers that want an exact arm or head angle assign it afterwards and replace
// the share set here.
void StandUp(Pose& p, float k) {
    p.angles[kHips].x -= 40.0f * k;
    p.angles[kHead].x += 30.0f * k;
    p.angles[kArmR].x -= 30.0f * k;
    p.angles[kArmL].x -= 30.0f * k;
    p.angles[kLegR].x += 40.0f * k;
    p.angles[kLegL].x += 40.0f * k;
    p.root.y += 0.06f * k;
}

// The pose of a motion at time t of a clip of length L (loops are periodic in L).
Pose Sample(Motion m, float t, float L) {
    // The length must be above zero, as both u and hz divide by it.
    Pose p;
    const float u = t / L;  // 0..1 across the clip
    // Rounds the length to a whole number of cycles, at least one, so that waves at whole
    // multiples of hz end where they began. A 2.5 s clip gets 3 cycles at 1.2 Hz; a 0.4 s clip
    // would round to 0 and gets 1 at 2.5 Hz.
    const float cycles = std::max(1.0f, std::round(L));
    const float hz = cycles / L;  // whole cycles per clip
    switch (m) {
        case Motion::Idle:
            Breathe(p, t, hz);
            p.angles[kHead].y += 6.0f * Wave(t, hz * 0.5f);
            // The blink is so short that the middle key alone carries it. A 2 s clip has 25 keys:
            // key 12 falls on u = 0.5 and closes the eyes fully, while its neighbours at about
            // 0.458 and 0.542 are already outside the bell. Changing the key rate or these bounds
            // can make the blink vanish.
            p.shapes[EyeClose] = 100.0f * Bell(u, 0.46f, 0.5f, 0.5f, 0.54f);
            break;
        case Motion::Sleep:
            p.root.y -= 0.07f;
            p.angles[kHips].x += 8.0f;
            p.angles[kHead].x += 28.0f;
            p.angles[kArmR].x += 20.0f;
            p.angles[kArmL].x += 20.0f;
            Breathe(p, t, hz * 0.5f);
            p.shapes[EyeClose] = 100.0f;
            p.shapes[EarDown] = 70.0f;
            break;
        case Motion::Walk:
            Gait(p, t, 2.0f * hz, 28.0f, 0.02f);
            break;
        case Motion::Run:
        case Motion::Wheel:
            Gait(p, t, 4.0f * hz, 40.0f, 0.035f);
            p.angles[kHips].x += 6.0f;
            p.shapes[EarDown] = 40.0f;
            // Turns the anchor once in two cycles: a 2 s clip has hz = 1 and reaches 360 degrees
            // at its end, the same orientation as at the start. Its 24 steps are 15 degrees each,
            // small enough for interpolation between keys to keep the direction.
            if (m == Motion::Wheel) p.angles[kObject].x = 360.0f * hz * t * 0.5f;
            break;
        case Motion::Look:
            // The two bells do not overlap: the head goes to +40 degrees, is back at 0 by u = 0.5,
            // and only then goes to -40.
            p.angles[kHead].y = 40.0f * Bell(u, 0.05f, 0.25f, 0.35f, 0.5f) - 40.0f * Bell(u, 0.5f, 0.65f, 0.8f, 0.95f);
            p.angles[kHead].x = -8.0f * Bell(u, 0.05f, 0.2f, 0.8f, 0.95f);
            Breathe(p, t, hz);
            break;
        case Motion::TurnLeft:
        case Motion::TurnRight:
            Gait(p, t, 2.0f * hz, 18.0f, 0.015f);
            // The turn grows evenly and is not taken back: halfway through, the root stands at 45
            // degrees to one side, and the clip ends on the full quarter turn.
            p.angles[kRoot].y = (m == Motion::TurnLeft ? -90.0f : 90.0f) * Ramp(u, 0.0f, 1.0f);
            break;
        case Motion::Dig:
            p.angles[kHips].x += 18.0f;
            p.angles[kHead].x += 20.0f;
            p.angles[kArmR].x = -50.0f + 45.0f * Wave(t, 4.0f * hz);
            p.angles[kArmL].x = -50.0f - 45.0f * Wave(t, 4.0f * hz);
            p.angles[kTail].x = -20.0f;
            break;
        case Motion::Eat: {
            // Sitting up on its haunches with the food held in both front paws in front of the
            // chin, where a camera before it sees it; the head bows to nibble.
            const float nibble = Wave(t, 3.0f * hz);
            p.angles[kHips].x = -kEatSitUp;
            p.angles[kLegR].x = kEatSitUp;
            p.angles[kLegL].x = kEatSitUp;
            // The head hangs below the tilted hips, so only 15 of its degrees are its own forward
            // bow after the sit-up is partly undone; measured against the floor it still leans
            // back by about 25, give or take 4 for the nibble.
            p.angles[kHead].x = kEatSitUp - 25.0f + 4.0f * nibble;
            p.angles[kArmR] = Vec3(kEatArmRaise + 5.0f * nibble, 0.0f, -kEatArmsIn);
            p.angles[kArmL] = Vec3(kEatArmRaise + 5.0f * nibble, 0.0f, kEatArmsIn);
            p.angles[kTail].x = 20.0f;
            p.root.y += kEatLift;
            p.shapes[MouthOpen] = 50.0f + 50.0f * nibble;
            // The cheeks fill slowly and empty in the last twentieth of the clip, so that a
            // looping clip starts again from 0.
            p.shapes[Cheek] = 100.0f * Bell(u, 0.1f, 0.4f, 0.95f, 1.0f);
            break;
        }
        case Motion::Drink:
            // Sitting half up, the mouth raised to the bottle's spout.
            p.angles[kHips].x = -15.0f;
            p.angles[kLegR].x = 15.0f;
            p.angles[kLegL].x = 15.0f;
            p.angles[kHead].x = -10.0f + 3.0f * Wave(t, 4.0f * hz);
            p.shapes[MouthOpen] = 40.0f + 40.0f * Wave(t, 4.0f * hz);
            break;
        case Motion::Stretch: {
            const float k = Bell(u, 0.1f, 0.4f, 0.7f, 0.95f);
            p.angles[kArmR].x = -70.0f * k;
            p.angles[kArmL].x = -70.0f * k;
            p.angles[kLegR].x = 40.0f * k;
            p.angles[kLegL].x = 40.0f * k;
            p.angles[kHead].x = -15.0f * k;
            p.shapes[MouthOpen] = 100.0f * k;
            p.shapes[EyeClose] = 80.0f * k;
            break;
        }
        case Motion::Yawn: {
            const float k = Bell(u, 0.1f, 0.45f, 0.6f, 0.9f);
            p.angles[kHead].x = -20.0f * k;
            p.shapes[MouthOpen] = 100.0f * k;
            p.shapes[EyeClose] = 100.0f * k;
            Breathe(p, t, hz);
            break;
        }
        case Motion::Wash:
            StandUp(p, 0.6f);
            // These assignments replace the -18 degrees StandUp(0.6) gave each arm. The left arm
            // runs a quarter cycle ahead, so the paws rub past each other instead of moving as
            // one: at t = 0 the right is at -90 and the left at -65.
            p.angles[kArmR].x = -90.0f + 25.0f * Wave(t, 2.0f * hz);
            p.angles[kArmL].x = -90.0f + 25.0f * Wave(t, 2.0f * hz, 0.25f);
            p.angles[kHead].y = 10.0f * Wave(t, hz);
            p.shapes[EyeClose] = 70.0f;
            break;
        case Motion::Dance:
            StandUp(p, 0.7f);
            p.angles[kHips].z = 15.0f * Wave(t, hz);
            p.angles[kArmR].z = 40.0f + 30.0f * Wave(t, 2.0f * hz);
            p.angles[kArmL].z = -40.0f - 30.0f * Wave(t, 2.0f * hz);
            p.root.y += 0.05f * std::fabs(Wave(t, hz));
            p.shapes[11] = 100.0f;
            break;
        case Motion::Hop:
            // The fmod restarts the arc for each cycle, giving one jump per cycle that leaves from
            // and lands at height 0. The jump clips in the table are 0.5 s or shorter and get a
            // single jump.
            p.root.y = 0.25f * std::sin(kPi * std::fmod(u * cycles, 1.0f));
            p.angles[kLegR].x = 30.0f * std::sin(kPi * u);
            p.angles[kLegL].x = 30.0f * std::sin(kPi * u);
            p.shapes[TailUp] = 100.0f * std::sin(kPi * u);
            break;
        case Motion::Slap: {
            StandUp(p, 0.5f);
            const float k = Bell(u, 0.3f, 0.4f, 0.5f, 0.7f);
            // Replaces the raise StandUp gave this arm, so it hangs at 0 until the blow starts at
            // u = 0.3. In a 1.5 s clip the arm is fully out from 0.6 s to 0.75 s.
            p.angles[kArmR].x = -100.0f * k;
            p.angles[kArmR].z = 50.0f * k;
            p.angles[kHips].y = -20.0f * k;
            p.shapes[MouthOpen] = 80.0f * k;
            break;
        }
        case Motion::MateFemale:
        case Motion::MateMale:
            // Both partners share the timing and differ only in the sign of the head's turn and
            // tilt, so the two clips must keep equal lengths to stay in step.
            p.angles[kHead].x = (m == Motion::MateMale ? -10.0f : 10.0f) + 6.0f * Wave(t, hz);
            p.angles[kHead].y = (m == Motion::MateMale ? 20.0f : -20.0f) * Bell(u, 0.1f, 0.3f, 0.7f, 0.9f);
            p.root.y += 0.02f * Wave(t, 2.0f * hz);
            p.shapes[EyeClose] = 40.0f * Bell(u, 0.3f, 0.5f, 0.6f, 0.8f);
            // The scene's anchor follows the pair's dance.
            p.angles[kObject].y = 25.0f * Wave(t, hz);
            // Either clip carries the camera's anchor: the direct matching follows the player's copy
            // whichever of the two it plays.
            p.object = MateCamAnchor(u);
            break;
        case Motion::MateRefused:
            // The turn away stays at -30 degrees to the end, while the bells below bring hips,
            // ears and eyes back to 0.
            p.angles[kRoot].y = -30.0f * Ramp(u, 0.2f, 0.5f);
            p.angles[kHips].x = 10.0f * Bell(u, 0.2f, 0.35f, 0.6f, 0.9f);
            p.shapes[EarDown] = 100.0f * Bell(u, 0.2f, 0.3f, 0.8f, 1.0f);
            p.shapes[EyeClose] = 60.0f * Bell(u, 0.3f, 0.4f, 0.7f, 0.9f);
            break;
        case Motion::Angry:
            // Scaling the whole stance by the bell makes the hamster rise, hold and sink back
            // within the clip.
            StandUp(p, Bell(u, 0.0f, 0.2f, 0.8f, 1.0f));
            p.shapes[MouthOpen] = 100.0f * Bell(u, 0.2f, 0.3f, 0.6f, 0.8f);
            p.shapes[EarDown] = 100.0f;
            break;
        case Motion::Happy:
            p.root.y = 0.12f * std::fabs(Wave(t, hz));
            p.angles[kEarR].z = 15.0f * Wave(t, 2.0f * hz);
            p.angles[kEarL].z = -15.0f * Wave(t, 2.0f * hz);
            p.shapes[EyeClose] = 60.0f;
            p.shapes[11] = 100.0f;
            break;
        case Motion::Touch:
            p.angles[kHead].z = 12.0f * Bell(u, 0.1f, 0.4f, 0.7f, 1.0f);
            p.shapes[EyeClose] = 80.0f * Bell(u, 0.1f, 0.3f, 0.8f, 1.0f);
            p.shapes[EarDown] = 90.0f * Bell(u, 0.05f, 0.2f, 0.85f, 1.0f);
            Breathe(p, t, hz);
            break;
        case Motion::StandTall:
            StandUp(p, Bell(u, 0.1f, 0.35f, 0.75f, 0.95f));
            p.angles[kHead].y = 20.0f * Wave(t, hz);
            break;
        case Motion::Wave:
            StandUp(p, 0.6f);
            p.angles[kArmR].x = -120.0f;
            p.angles[kArmR].z = 30.0f + 30.0f * Wave(t, 2.0f * hz);
            break;
        case Motion::Peek:
            p.angles[kHips].x = 10.0f;
            p.angles[kHead].x = 15.0f;
            p.angles[kHead].y = 30.0f * Wave(t, hz);
            p.root.z = 0.05f * Wave(t, hz);
            break;
        case Motion::CageBite:
            StandUp(p, 1.0f);
            p.angles[kHead].x = -10.0f + 8.0f * Wave(t, 4.0f * hz);
            p.shapes[MouthOpen] = 50.0f + 50.0f * Wave(t, 4.0f * hz);
            break;
        case Motion::CageClimb:
            StandUp(p, 1.0f);
            p.angles[kArmR].x = -140.0f + 20.0f * Wave(t, hz);
            p.angles[kArmL].x = -140.0f - 20.0f * Wave(t, hz);
            // Shifting the wave to 0..1 keeps the climb at or above the standing height: the root
            // moves between 0.06 and 0.16.
            p.root.y += 0.1f * (1.0f + Wave(t, hz)) * 0.5f;
            break;
        case Motion::LookBack:
            // Head and spine turn about the same axis and add up to 90 degrees, reached at u = 0.4
            // and then held to the end of the clip.
            p.angles[kHead].y = 70.0f * Ramp(u, 0.0f, 0.4f);
            p.angles[kSpine].y = 20.0f * Ramp(u, 0.0f, 0.4f);
            break;
        case Motion::Ball:
            StandUp(p, 0.4f);
            p.angles[kArmR].x = -60.0f + 20.0f * Wave(t, hz);
            p.angles[kArmL].x = -60.0f + 20.0f * Wave(t, hz);
            p.angles[kHips].z = 10.0f * Wave(t, hz);
            p.shapes[11] = 80.0f;
            break;
        case Motion::Bow:
            StandUp(p, 0.8f);
            // Added to the 24 degrees from StandUp(0.8), so the head bows to 64 at the deepest
            // point and returns to 24.
            p.angles[kHead].x += 40.0f * Bell(u, 0.3f, 0.45f, 0.6f, 0.75f);
            p.angles[kArmR].x = -70.0f;
            p.angles[kArmL].x = -70.0f;
            break;
        case Motion::HeadTilt:
            p.angles[kHead].z = 18.0f * Wave(t, hz);
            p.angles[kEarR].x = 10.0f * Wave(t, 2.0f * hz);
            Breathe(p, t, hz);
            break;
        case Motion::RollOver:
            // One full turn ends in the orientation it began with, so the loop closes. At 1.5 s
            // the 18 steps are 20 degrees each, so each key is a short way from the last.
            p.angles[kRoot].z = 360.0f * u;
            p.root.y = 0.2f * std::sin(kPi * u);
            break;
        case Motion::StandTail:
            StandUp(p, 1.0f);
            p.shapes[TailUp] = 100.0f;
            Breathe(p, t, hz);
            break;
    }
    return p;
}

// Loops repeat their start at their end, so a pass joins the next without a jump.
std::shared_ptr<engine::AnimationClip> Build(const ClipSpec& s, const std::string& bodyPath) {
    auto clip = std::make_shared<engine::AnimationClip>();
    clip->name = s.name;
    clip->length = s.length;
    clip->wrapMode = s.wrap;
    // Twelve steps a second plus the closing key: 2 s gives 25 keys and 0.3 s gives 5. The minimum
    // of two keeps keys - 1 from being zero in the divisions below.
    const int keys = std::max(2, static_cast<int>(std::ceil(s.length * 12.0f)) + 1);
    std::vector<Pose> poses;
    for (int k = 0; k < keys; ++k) {
        const float t = s.length * static_cast<float>(k) / static_cast<float>(keys - 1);
        poses.push_back(Sample(s.motion, t, s.length));
    }
    // Every joint and shape any pose moves gets a key at every sample.
    std::map<std::string, engine::NodeTrack> tracks;
    std::map<int, engine::BlendShapeTrack> shapes;
    // Created even if no pose turns the root, because its translation is keyed at every sample
    // below. Adding it only there would leave it without path and rotation keys.
    tracks[kRoot].path = kRoot;
    for (const Pose& p : poses) {
        for (const auto& [path, a] : p.angles) tracks[path].path = path;
        // Assigning again for each pose is harmless as long as the weights are still empty; this
        // pass must finish before keys are added.
        for (const auto& [index, w] : p.shapes) shapes[index] = engine::BlendShapeTrack{bodyPath, index, {}, {}};
        if (p.object) tracks[kObject].path = kObject;
    }
    for (int k = 0; k < keys; ++k) {
        const float t = s.length * static_cast<float>(k) / static_cast<float>(keys - 1);
        const Pose& p = poses[static_cast<size_t>(k)];
        for (auto& [path, track] : tracks) {
            auto it = p.angles.find(path);
            // Writing zero for a missing joint gives each track the same key times, and a joint
            // used in only some poses returns to rest in the others.
            track.rotation.push_back(engine::QuatKey{t, engine::EulerToQuat(it == p.angles.end() ? Vec3(0.0f) : it->second)});
        }
        tracks[kRoot].translation.push_back(engine::Vec3Key{t, p.root});
        // Only the mating motions set this place. The wheel motions turn the anchor without moving
        // it, so their track holds rotation keys and no translation.
        if (p.object) tracks[kObject].translation.push_back(engine::Vec3Key{t, *p.object});
        for (auto& [index, track] : shapes) {
            auto it = p.shapes.find(index);
            track.weights.push_back(engine::FloatKey{t, it == p.shapes.end() ? 0.0f : it->second});
        }
    }
    for (auto& [path, track] : tracks) clip->nodeTracks.push_back(track);
    for (auto& [index, track] : shapes) clip->blendShapeTracks.push_back(track);
    return clip;
}

}  // namespace

// Built on the first call and kept for the whole run, so references to its rows stay valid. A name
// alone does not identify a row: "n_growth_01-b" is in both "set2" and "set_baby0".
const std::vector<ClipSpec>& ClipLibrary::All() {
    static const std::vector<ClipSpec> clips = {
        // Everyday motion of the cage.
        {"n_idle_01", Motion::Idle, 2.0f, Loop, "set0"},
        {"n_idle_02", Motion::HeadTilt, 3.0f, Loop, "set0"},
        {"n_idle_03", Motion::Idle, 4.0f, Loop, "set0"},
        {"n_walk_01", Motion::Walk, 1.0f, Loop, "set0"},
        {"n_run_01", Motion::Run, 0.5f, Loop, "set0"},
        {"n_look_01", Motion::Look, 3.0f, Once, "set0"},
        {"n_look_02", Motion::Look, 2.0f, Once, "set0"},
        {"n_look_03", Motion::LookBack, 2.0f, Once, "set0"},
        {"n_turn_01", Motion::TurnLeft, 1.0f, Once, "set0"},
        {"n_turn_02", Motion::TurnRight, 1.0f, Once, "set0"},
        {"n_sleep_01", Motion::Sleep, 4.0f, Loop, "set0"},
        {"n_sleep_04", Motion::Sleep, 6.0f, Loop, "set0"},
        {"n_stretch_01", Motion::Stretch, 2.5f, Once, "set0"},
        {"n_yawn_01", Motion::Yawn, 2.0f, Once, "set0"},
        {"n_dig_01", Motion::Dig, 1.0f, Loop, "set0"},
        {"n_cage_01a", Motion::CageBite, 2.0f, Loop, "set0"},
        {"n_cage_01b", Motion::CageClimb, 2.0f, Loop, "set0"},
        {"o_house_01", Motion::Peek, 2.0f, Loop, "set0"},
        {"o_house_02", Motion::Sleep, 4.0f, Loop, "set0"},
        {"o_house_04", Motion::Peek, 3.0f, Loop, "set0"},
        {"o_house_10", Motion::Walk, 1.0f, Loop, "set0"},
        {"o_house_11", Motion::LookBack, 2.0f, Clamp, "set0"},
        // The djungarian's own house motions, taken under the golden names on its units.
        {"o_house_01__J", Motion::Peek, 1.5f, Loop, "set0"},
        {"o_house_04__J", Motion::Peek, 2.0f, Loop, "set0"},
        {"o_house_10__J", Motion::Walk, 0.8f, Loop, "set0"},
        {"o_house_11__J", Motion::LookBack, 1.5f, Clamp, "set0"},
        // Touch reactions.
        {"t_touch_01", Motion::Touch, 2.0f, Once, "set0"},
        {"t_touch_02", Motion::Touch, 3.0f, Once, "set0"},
        {"t_happy_01", Motion::Happy, 2.0f, Once, "set0"},
        {"t_angry_01", Motion::Angry, 1.5f, Once, "set0"},
        // Eating and drinking scenes (6 s scenes: the clips loop).
        {"t_eat_02", Motion::Eat, 2.0f, Loop, "set1"},
        {"t_eat_03", Motion::Eat, 3.0f, Loop, "set1"},
        {"t_water_02", Motion::Drink, 2.0f, Loop, "set1"},
        // Album events (8 to 10 s scenes; those followed by idling play once).
        {"e_wash_01", Motion::Wash, 5.0f, Once, "set1"},
        {"e_stretch_01", Motion::Stretch, 4.0f, Once, "set1"},
        {"e_dig_01", Motion::Dig, 2.0f, Loop, "set1"},
        {"e_spin_01", Motion::Wheel, 2.0f, Loop, "set1"},
        {"e_sunflower_01", Motion::Eat, 4.0f, Once, "set1"},
        {"e_hat_01", Motion::HeadTilt, 5.0f, Once, "set1"},
        {"e_sleep_01", Motion::Sleep, 5.0f, Loop, "set1"},
        {"e_dance_01", Motion::Dance, 6.0f, Once, "set1"},
        {"e_golden_01", Motion::Bow, 4.0f, Loop, "set1"},
        {"e_jungarian_01", Motion::Bow, 4.0f, Loop, "set1"},
        {"e_back_01", Motion::LookBack, 2.0f, Clamp, "set1"},
        {"f_play_01", Motion::Ball, 2.5f, Loop, "set1"},
        {"f_sleep_01", Motion::Sleep, 5.0f, Loop, "set1"},
        {"f_water_01", Motion::Drink, 2.0f, Loop, "set1"},
        {"f_play_01-c", Motion::Ball, 2.5f, Loop, "set1"},
        {"f_sleep_01-c", Motion::Sleep, 5.0f, Loop, "set1"},
        {"f_water_01-c", Motion::Drink, 2.0f, Loop, "set1"},
        {"c_ball_01-c", Motion::Ball, 2.0f, Loop, "set1"},
        {"c_growth_01-c", Motion::StandTall, 3.0f, Loop, "set1"},
        {"c_sleep_01-c", Motion::Sleep, 5.0f, Loop, "set1"},
        {"c_spin_01-c", Motion::Wheel, 2.0f, Loop, "set1"},
        {"c_walk_01-c", Motion::Walk, 1.0f, Loop, "set1"},
        {"c_water_01-c", Motion::Drink, 2.0f, Loop, "set1"},
        // Cafe, birth, growth and farewell scenes.
        {"u_mating_01-f", Motion::MateFemale, 4.0f, Once, "set2"},
        {"u_mating_01-m", Motion::MateMale, 4.0f, Once, "set2"},
        {"u_mating_02", Motion::MateRefused, 3.0f, Clamp, "set2"},
        {"s_slap_01", Motion::Slap, 1.5f, Once, "set2"},
        {"e_farewell_01", Motion::Wave, 4.0f, Loop, "set2"},
        {"e_farewell_02", Motion::Bow, 4.0f, Loop, "set2"},
        {"n_growth_01-b", Motion::StandTall, 3.0f, Loop, "set2"},
        // The model-test motions of the debug tools.
        {"Stand_Tail", Motion::StandTail, 2.0f, Loop, "set2"},
        {"koroL_nameB", Motion::RollOver, 1.5f, Loop, "set2"},
        {"jump_03", Motion::Hop, 0.5f, Once, "set2"},
        {"jump_04", Motion::Hop, 0.4f, Once, "set2"},
        {"jump_040", Motion::Hop, 0.3f, Once, "set2"},
        {"standup", Motion::StandTall, 2.0f, Once, "set2"},
        {"walk", Motion::Walk, 1.0f, Loop, "set2"},
        // The baby.
        {"n_idle_01-b", Motion::Idle, 2.0f, Loop, "set_baby0"},
        {"n_sleep_01-b", Motion::Sleep, 4.0f, Loop, "set_baby0"},
        {"n_sleep_02-b", Motion::Sleep, 6.0f, Loop, "set_baby0"},
        {"n_growth_01-b", Motion::StandTall, 3.0f, Loop, "set_baby0"},
    };
    return clips;
}

// Searching backwards from position 0 can only match at the start, so this tests for the prefix.
// The set, not the clip's name, picks the body whose shapes are driven: "n_growth_01-b" drives the
// baby's body from "set_baby0" and the other body from "set2".
std::shared_ptr<engine::AnimationClip> ClipLibrary::Make(const ClipSpec& spec) {
    return Build(spec, spec.set.rfind("set_baby", 0) == 0 ? "ham_gold_baby_body" : "ham_gold_body");
}

}  // namespace content
