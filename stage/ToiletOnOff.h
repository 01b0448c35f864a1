#pragma once
// Blinks a droppings mark between two images: every 0.5 s m_obj1 flips its active state and
// m_obj2 takes m_obj1's former state. The first flip comes in the first frame.
#include "engine/Component.h"
#include "engine/Node.h"

class ToiletOnOff : public engine::Component {
public:
    static constexpr double kPeriod = 0.5;

    engine::Ref<engine::Node> m_obj1;
    engine::Ref<engine::Node> m_obj2;
    // Time of the next flip.
    double m_timelimit = 0.0;

    void Update() override;
};
