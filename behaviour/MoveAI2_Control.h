#pragma once
// The grid-map movement AI: accepts named requests ("ar", "start-wait", "stop", or a move),
// hands short clip requests to its player, runs the motion flow for a move, and keeps the halt
// handshake that the stage uses before it covers the view. No flow sends it requests today; it
// reads its map and waits.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "behaviour/MoveAI2_BehaviourControl.h"
#include "behaviour/MoveAI2_Map2Control.h"
#include "behaviour/XlsSheet.h"
#include "engine/Component.h"
#include "engine/Node.h"
#include "framework/StateStepper.h"

class MoveAI2_Control : public engine::Component, public StateStepper<MoveAI2_Control> {
public:
    using StateOwner = MoveAI2_Control;

    static inline MoveAI2_Control* V = nullptr;
    static constexpr const char* MAP_PATH = "AI_Move/test.ini";
    static constexpr const char* MAP_SHEET = "F001";
    static constexpr const char* OBJECT_NAME = "MoveAI2";

    std::optional<std::string> m_req;
    // Storing it submits the request; invoked once at acceptance, then cleared.
    std::function<void()> m_reqcb;
    bool m_active = false;
    // A pending halt; answered once, no later than the return to inactive.
    std::function<void()> m_haltreqcb;
    std::function<void()> m_arhaltreqcb;
    std::vector<XlsSheet> m_maps;
    engine::Ref<MoveAI2_Map2Control> m_m2c;
    engine::Ref<MoveAI2_BehaviourControl> m_bc;
    bool m_bAirIdleDone = false;
    bool m_bSetMap2Done = false;
    bool m_mfDone = false;

    // The movement layer's scene object under `parent`: this AI, both map components, the
    // player, behaviour and sub-mover layers and the motion-flow controller.
    static engine::Node* CreateSceneData(engine::Node* parent);

    // The halt handshake in one call: `cb` at once when nothing runs, else it becomes the
    // pending halt.
    static void ReqStop(std::function<void()> cb);

    void Awake() override { m_nextfunc = ST(S_START); }
    void Update() override { Step(); }
    ~MoveAI2_Control() override;

    void pcreq(const std::string& name, std::function<void()> cb, float angle);
    void start_bhv(std::function<void()> cb);

    void S_START(bool bFirst);
    void S_SET_INSTACE(bool bFirst);
    void S_GET_COMP_MAPCNTL1(bool bFirst);
    void S_READ_MAPDATA(bool bFirst);
    void S_INIT_ANGLEDATA(bool bFirst);
    void S_INACTIVE(bool bFirst);
    void S_WAIT(bool bFirst);
    void S_CB_ACTIVE_BR(bool bFirst);
    void S_AR_IDLE(bool bFirst);
    void S_CHECK_HALT1(bool bFirst);
    void S_CHECK_HALTCB1(bool bFirst);
    void S_IDLE1(bool bFirst);
    void S_IDLE2(bool bFirst);
    void S_BACKTO_INACTIVE(bool bFirst);
    void S_SET_MAP1(bool bFirst);
    void S_MOTIONFLOW(bool bFirst);

private:
    void AnswerHalt();
    // The map sheet, or none when the map could not be read.
    std::optional<XlsSheet> MapSheet() const;
    // Reports, in one error line, why the map cannot give a route.
    void CheckMap();
    bool m_waitedOnce = false;
};
