#pragma once
// Loads one debug scene in its first frame: the post-boot scene of a run that goes to a debug
// scene instead of the application.
#include <string>

#include "engine/Component.h"

class DebugSceneLoader : public engine::Component {
public:
    std::string m_path;
    void Start() override;
};
