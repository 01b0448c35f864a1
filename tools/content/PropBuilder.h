#pragma once
// Builds the small templates of the stage: the props a hamster holds or wears (food items and
// event props), the droppings mark "SB_" with its scaled node `m_sr` ("SB_sr"), its two fading
// renderers and its "obj" colliders three levels down, the mark's effect, the emotion effects
// "effect_01" .. "effect_09", "effect_sandsmoke", "effect_odor", "effect_eat", and the camera
// plane.
#include <string>

#include "engine/assets/ModelData.h"
#include "tools/content/SurfacePainter.h"

namespace content {

class PropBuilder {
public:
    static engine::ModelData Prop(const std::string& name);
    static engine::ModelData ToiletMark();
    static engine::ModelData ToiletEffect();
    // An effect sprite template named `name` showing the icon.
    static engine::ModelData Effect(const std::string& name, Icon icon, const engine::Vec3& color);
    static engine::ModelData CameraPlane();
};

}  // namespace content
