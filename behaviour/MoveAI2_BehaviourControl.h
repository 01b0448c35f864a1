#pragma once
// The behaviour layer: walks the main hamster from flag to flag of the route, without clips,
// until a halt ends the walk; its request callback answers that end.
#include <functional>
#include <optional>
#include <vector>

#include "behaviour/MoveAI2_Map2Control.h"
#include "behaviour/XlsSheet.h"
#include "engine/Component.h"
#include "framework/StateStepper.h"

class MoveAI2_Control;
class MoveAI2_BSubAControl;

class MoveAI2_BehaviourControl : public engine::Component, public StateStepper<MoveAI2_BehaviourControl> {
public:
    using StateOwner = MoveAI2_BehaviourControl;

    std::vector<XlsSheet> m_maps;
    std::optional<XlsSheet> m_map;
    engine::Ref<MoveAI2_Map2Control> m_mc;
    engine::Ref<MoveAI2_Control> m_pc;
    std::function<void()> m_reqcb;
    std::optional<MoveAI2_Map2Control::FLItem> m_curflg;
    bool m_bMove2Done = false;

    void Awake() override { m_nextfunc = ST(S_START); }
    void Update() override { Step(); }

    // Whether a halt waits on the movement AI (none without an owner).
    bool HaltPending() const;

    void S_START(bool bFirst);
    void S_WAIT_REQ(bool bFirst);
    void S_FIND_NEXT_FLAG(bool bFirst);
    void S_FIND_NEXT_FLAG1(bool bFirst);
    void S_MOVE_typeA(bool bFirst);
    void S_CB(bool bFirst);
    void S_HALT(bool bFirst);

private:
    void Answer();
};
