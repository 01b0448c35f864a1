#pragma once
// Builds the hamster models: a skinned body ("ham_gold_body", the baby's "ham_gold_baby_body")
// with head, ears, snout, nose, paws and tail, two eye meshes ("ham_gold_eye_R", "_L") on the
// head joint, and the skeleton the stage looks up: "All_Ctrl" (its first child the control
// point), "object_Ctrl", "joint_Hips", "joint_Head", "weapon_R" and the other joints. The body
// carries the blend shapes of kShapeNames, in that order.
#include <array>
#include <memory>
#include <string>

#include "engine/Texture.h"
#include "engine/assets/ModelData.h"

namespace content {

enum class HamsterKind { GoldenAdult, GoldenChild, GoldenBaby, DjungarianAdult, DjungarianBaby };

class HamsterBuilder {
public:
    static constexpr std::array<const char*, 15> kShapeNames = {
        "eye_close", "cheek",    "debu",     "Beard",   "mouth_open", "ear_down", "tail_up", "belly_in",
        "head_big",  "brow_up",  "nose_up",  "smile",   "paws_big",   "sex",      "ear_big"};
    static constexpr int kSexShape = 13;
    // The size of every model against the cage and the event cameras' framing: the shapes below
    // are drawn at unit size and the skeleton's root scales them.
    static constexpr float kModelScale = 0.75f;

    // The model of that kind, named `name`, its body material showing `coat`.
    static engine::ModelData Build(HamsterKind kind, const std::string& name, std::shared_ptr<engine::Texture> coat);
};

}  // namespace content
