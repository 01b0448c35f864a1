#pragma once
// The house spots of the hamsters: where the one not driven by a script waits.
namespace playcmd {

class AnimalUtil {
public:
    // The main hamster at (3.87, 1, -2.35), heading -15 degrees, in "o_house_02".
    static void set_main_animal_to_house();
    // The child at (2.5, 1, -2.41), heading 90 degrees, in "n_idle_01".
    static void set_child_animal_to_house();
};

}  // namespace playcmd
