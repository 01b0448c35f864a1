#pragma once
// Signs the local user in through the engine's social interface when it starts; after a sign-in
// it loads the achievements and reports progress 100 for "Achievement01". Outcomes go to the log.
#include "engine/Component.h"

class Social_Test : public engine::Component {
public:
    static constexpr const char* kAchievement = "Achievement01";
    void Start() override;
};
