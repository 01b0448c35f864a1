#pragma once
// Builds the cage pieces: the shells "cage_a" .. "cage_c" (floor "bg_a_floor" and walls
// "bg_a_wall", whose origins sit on the floor's top so that scaling them keeps the floor in
// place, and the mount nodes "obj_house", "obj_wheel", "obj_water", "obj_sandpit", "obj_dish"),
// the seasonal shells, and per cage letter the house (roof "house_<L>2"), the djungarian house,
// the wheel (axle "wheel_<L>1"), the water bottles (the djungarian one with "water_<L>1".."3"),
// the sand pit and the dish (food "dish_<L>_food").
#include <string>

#include "engine/assets/ModelData.h"

namespace content {

class CageBuilder {
public:
    static engine::ModelData Shell(char letter, const std::string& name, const std::string& season = "");
    static engine::ModelData House(char letter, bool djungarian);
    static engine::ModelData Wheel(char letter);
    static engine::ModelData Water(char letter, bool djungarian);
    static engine::ModelData Sandpit(char letter);
    static engine::ModelData Dish(char letter);
};

}  // namespace content
