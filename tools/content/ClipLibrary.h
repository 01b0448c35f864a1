#pragma once
// The hamsters' animation clips: every clip the game plays, each a motion of the skeleton (and
// of the body's blend shapes) with its length and wrap mode, and the clip set it belongs to
// ("set<n>" for the adult and child, "set_baby<n>" for the baby).
#include <memory>
#include <string>
#include <vector>

#include "engine/AnimationClip.h"

namespace content {

enum class Motion {
    Idle, Sleep, Walk, Run, Look, TurnLeft, TurnRight, Dig, Eat, Drink, Stretch, Yawn, Wash, Wheel, Dance,
    Hop, Slap, MateFemale, MateMale, MateRefused, Angry, Happy, Touch, StandTall, Wave, Peek, CageBite,
    CageClimb, LookBack, Ball, Bow, HeadTilt, RollOver, StandTail
};

struct ClipSpec {
    std::string name;
    Motion motion;
    float length;
    engine::AnimationWrapMode wrap;
    std::string set;  // "set0", "set_baby0", ...
};

class ClipLibrary {
public:
    // Every clip, in set order.
    static const std::vector<ClipSpec>& All();
    // The clip of a spec, animating the skeleton of the model whose body node is `bodyNode`.
    static std::shared_ptr<engine::AnimationClip> Make(const ClipSpec& spec);
};

}  // namespace content
