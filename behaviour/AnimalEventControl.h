#pragma once
// The album event player: plays one album event on the stage and holds the event list in use,
// which the album and the rules library (LogicUtil) read and replace.
//
// Least form: the singleton and the event list only. The player's states, its play items and the
// playing itself arrive with the component's own task.
#include <optional>
#include <vector>

#include "behaviour/EventGetTimiingItem.h"
#include "data/PItem.h"
#include "engine/Routine.h"
#include "engine/Component.h"

class AnimalEventControl : public engine::Component {
public:
    static inline AnimalEventControl* V = nullptr;

    // The event list in use; the parent list from the start, none until it has been read.
    std::optional<std::vector<EventGetTimiingItem>> m_gtitems;

    // --- The prop routine: hangs a play item's props on the bones of its event hamster.
    // The routine started last has ended.
    bool m_bDone_attachobj = false;
    // Starts the routine for the play item on this component; poll attachobj_done() each frame.
    void attachobj_init(const PItem& pi);
    bool attachobj_done() const { return m_bDone_attachobj; }
    // The error text before the bone name of a bone the event hamster lacks.
    static constexpr const char* kNoAttachBone = "Cannot find an attach bone : ";

    void Awake() override;
    void Start() override;
    ~AnimalEventControl() override;

private:
    engine::Routine AttachObjs(PItem pi);
};
