#pragma once
// The stage controller's request side, least form: preload and mainload requests are answered at
// its next update; it records the requests it was given.
//
//   PreStageControl::V->m_req = PreStageControl::REQ::mainload;
//   PreStageControl::V->m_reqcb = [this] { m_built = true; };
#include <functional>
#include <vector>

#include "engine/Component.h"
#include "session/NextUpdateGate.h"
#include "util/EnumInfo.h"

#define PRESTAGECONTROL_REQ_VALUES(X) X(none, 0) X(preload, 1) X(mainload, 2)

class PreStageControl : public engine::Component {
public:
    ENUM_CLASS(REQ, PRESTAGECONTROL_REQ_VALUES);

    static inline PreStageControl* V = nullptr;

    REQ m_req = REQ::none;
    std::function<void()> m_reqcb;
    // Every request answered, in order.
    std::vector<REQ> m_answered;

    void Awake() override { V = this; }
    void Update() override;
    ~PreStageControl() override;

private:
    NextUpdateGate m_gate;
};

ENUM_INFO(PreStageControl::REQ, PRESTAGECONTROL_REQ_VALUES)
