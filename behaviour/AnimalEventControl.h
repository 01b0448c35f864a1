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
#include "engine/Component.h"
#include "engine/Routine.h"

class AnimalEventControl : public engine::Component {
public:
    static inline AnimalEventControl* V = nullptr;

    // The event list in use; the parent list from the start, none until it has been read.
    std::optional<std::vector<EventGetTimiingItem>> m_gtitems;

    void Awake() override;
    void Start() override;
    ~AnimalEventControl() override;

    // --- The prop routine: hangs a play item's props on the bones of its event copy.
    //
    //   AnimalEventControl::V->attachobj_init(pi);
    //   ... once a frame: if (AnimalEventControl::V->attachobj_done()) go on;
    static constexpr const char* kNoAttachBone = "Cannot find an attach bone : ";
    // The prop routine started last has ended.
    bool m_bDone_attachobj = false;
    // Starts the prop routine for the play item (stepped once a frame) and clears the flag.
    void attachobj_init(const PItem& pi);
    bool attachobj_done() const { return m_bDone_attachobj; }

private:
    engine::Routine AttachObjects(PItem pi);
    // The event copy that carries the play item's props: the child's for "-c", the baby's for
    // "-b", else the hamster's.
    static engine::Node* AttachTarget(const std::string& name);
    // --- End of the prop routine.
};
