#pragma once
// The first-run tutorial's machine, least form. A request while the stored progress is FIRST runs
// the first part as the real one ends it: a new golden hamster with the packaged stand-in name and
// sex ("tutostandin.ini"), its starting parameters, play mode PLAY and progress ENTRY; a later
// request (the guided first play) only answers. Each request is answered at the update after it
// was written.
#include <functional>
#include <optional>
#include <string>

#include "engine/Component.h"
#include "model/TutorialProgress.h"
#include "session/NextUpdateGate.h"

class TutoFlowControl : public engine::Component {
public:
    static inline TutoFlowControl* V = nullptr;
    static constexpr const char* kStandInFile = "tutostandin.ini";

    std::function<void()> m_reqcb;
    // The first part ended by taking a hamster back from the pet hotel (a test sets it).
    bool m_pet_backed = false;
    // Parts run so far.
    int m_parts_run = 0;

    // The stored tutorial progress.
    TutorialProgress tuto_prgs() const;
    void set_tuto_prgs(TutorialProgress p);

    void Awake() override { V = this; }
    void Update() override;
    ~TutoFlowControl() override;

private:
    void RunFirstPart();
    NextUpdateGate m_gate;
};
