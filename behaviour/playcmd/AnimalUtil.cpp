/*
 * Puts each hamster at its fixed house spot through one shared helper.
 */
#include "behaviour/playcmd/AnimalUtil.h"

#include <string>

#include "engine/Animation.h"
#include "engine/Node.h"
#include "model/G.h"

namespace playcmd {

namespace {

// Node and animation are checked separately, so one that is missing does not keep the other from
// being set. The heading turns about the y axis, in degrees.
void PutAt(engine::Node* animal, engine::Animation* sa, const engine::Vec3& pos, float heading, const std::string& clip) {
    if (animal) {
        animal->SetPosition(pos);
        animal->SetRotation(engine::EulerToQuat(engine::Vec3(0.0f, heading, 0.0f)));
    }
    if (sa) sa->CrossFade(clip, 0.0);
}

}  // namespace

void AnimalUtil::set_main_animal_to_house() {
    PutAt(G::main_animal.get(), G::main_sa(), engine::Vec3(3.87f, 1.0f, -2.35f), -15.0f, "o_house_02");
}

void AnimalUtil::set_child_animal_to_house() {
    PutAt(G::child_animal.get(), G::child_sa(), engine::Vec3(2.5f, 1.0f, -2.41f), 90.0f, "n_idle_01");
}

}  // namespace playcmd
