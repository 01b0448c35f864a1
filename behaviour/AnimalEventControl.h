#pragma once
// The album event player: plays one album event on the stage and holds the event list in use,
// which the album and the rules library (LogicUtil) read and replace.
//
// Least form: the singleton and the event list only. The player's states, its play items and the
// playing itself arrive with the component's own task.
#include <optional>
#include <vector>

#include "behaviour/EventGetTimiingItem.h"
#include "engine/Component.h"

class AnimalEventControl : public engine::Component {
public:
    static inline AnimalEventControl* V = nullptr;

    // The event list in use; the parent list from the start, none until it has been read.
    std::optional<std::vector<EventGetTimiingItem>> m_gtitems;

    void Awake() override;
    void Start() override;
    ~AnimalEventControl() override;
};
