#pragma once
// The component on the persistent holder node "Static": it survives every scene change and
// hosts the screens' canvas and the system's routines.
#include "engine/Component.h"
#include "engine/Node.h"

class StaticObj : public engine::Component {
public:
    static inline StaticObj* V = nullptr;
    // Set by the scene data: the fades and the letterbox frame go below it.
    engine::Ref<engine::Node> baseRoot;

    void Start() override;
    ~StaticObj() override;
};
