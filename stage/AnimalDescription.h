#pragma once
// A model descriptor of the scene data, for the debug and model-test tools only: a name, the
// default scale, the camera distance, model templates and clips.
#include <memory>
#include <string>
#include <vector>

#include "engine/AnimationClip.h"
#include "engine/Component.h"
#include "engine/assets/ObjectTemplate.h"

class AnimalDescription : public engine::Cloneable<AnimalDescription> {
public:
    std::string m_animal_name;
    float m_default_scale_factor = 1.0f;
    float m_camera_z = 1.0f;
    std::vector<std::shared_ptr<engine::ObjectTemplate>> m_models;
    std::vector<std::shared_ptr<const engine::AnimationClip>> m_clips;
};
