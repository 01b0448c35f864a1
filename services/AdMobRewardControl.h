#pragma once
// The rewarded-advertisement control, least form: it holds the request field; a preload request
// is taken at its next update (there is no advertisement network here).
#include "engine/Component.h"
#include "session/NextUpdateGate.h"
#include "util/EnumInfo.h"

#define ADMOBREWARDCONTROL_REQ_VALUES(X) X(none, 0) X(preload, 1) X(show, 2)

class AdMobRewardControl : public engine::Component {
public:
    ENUM_CLASS(REQ, ADMOBREWARDCONTROL_REQ_VALUES);

    static inline AdMobRewardControl* V = nullptr;

    REQ m_req = REQ::none;
    // Preloads taken so far.
    int m_preload_count = 0;

    // A request is pending.
    bool REQ_EXIST() const { return m_req != REQ::none; }
    // Requests a preload.
    void REQ_PRELOAD() { m_req = REQ::preload; }
    // The pending request is a preload.
    bool REQ_EXIST_PRELOAD() const { return m_req == REQ::preload; }

    void Awake() override { V = this; }
    void Update() override;
    ~AdMobRewardControl() override {
        if (V == this) V = nullptr;
    }

private:
    NextUpdateGate m_gate;
};

ENUM_INFO(AdMobRewardControl::REQ, ADMOBREWARDCONTROL_REQ_VALUES)
