#pragma once
// The scene sets of the family scenes: the cafe table that the meeting and matching scenes put
// under the two hamsters in the cage, and the birth studio below the cage where the newborn
// baby sits on a cushion while the birth camera circles it at eye level.
#include "engine/assets/ModelData.h"

namespace content {

class EventSetBuilder {
public:
    static constexpr const char* kPackage = "ham_stage/event_sets.fbx";
    static constexpr const char* kCafeTable = "cafe_table";
    static constexpr const char* kBirthStudio = "birth_studio";
    static constexpr const char* kChildStudio = "child_studio";
    static constexpr const char* kFarewellSet = "farewell_set";

    // A round wooden table top with a striped cloth just above the cage floor (y = 1), under
    // the meeting places (x -1.7 .. 1.4, z 0 .. 1), with a cup and a sugar pot behind them.
    static engine::ModelData CafeTable();
    // Around the baby's place (0, -9.9, -15): a low cushion whose top is the baby's floor, a wide
    // floor just below the camera's eye and a backdrop all round, since the camera turns a full
    // circle.
    static engine::ModelData BirthStudio();
    // The same studio around the child's place (0, 1, -17) behind the cage, where the second
    // birth scene shows the child from (0, 1.15, -10).
    static engine::ModelData ChildStudio();
    // Behind the leaving hamster's place (0, 1, 3): a curtain arc that hides the cage's back
    // from the farewell camera, which looks down from (0, 3..3.8, 12).
    static engine::ModelData FarewellSet();
};

}  // namespace content
