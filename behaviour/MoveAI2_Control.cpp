/*
 * Runs the movement AI as a chain of states: publish the instance, find the map component, read
 * the map, then wait inactive for a request. An accepted request branches on m_req into the idle
 * loop, a single clip request, or the map set-up followed by the motion flow. Every branch comes
 * back through S_INACTIVE, which answers a leftover halt and clears the request. The other layers
 * are started by filling in their fields and storing a callback, and they report back by raising a
 * flag that the waiting state polls.
 */
#include "behaviour/MoveAI2_Control.h"

#include <stdexcept>

#include "behaviour/MoveAI2_BSubAControl.h"
#include "behaviour/MoveAI2_BehaviourControl.h"
#include "behaviour/MoveAI2_MAP_Control.h"
#include "behaviour/MoveAI2_MFControl.h"
#include "behaviour/MoveAI2_Map2Control.h"
#include "behaviour/MoveAI2_PlayControl.h"
#include "behaviour/ReadXlsIni.h"
#include "framework/Debug.h"
#include "framework/FlagRaiser.h"

engine::Node* MoveAI2_Control::CreateSceneData(engine::Node* parent) {
    engine::Node* obj = engine::Node::Create(OBJECT_NAME, parent);
    obj->AddComponent<MoveAI2_Control>();
    obj->AddComponent<MoveAI2_Map2Control>();
    obj->AddComponent<MoveAI2_MAP_Control>();
    obj->AddComponent<MoveAI2_PlayControl>();
    obj->AddComponent<MoveAI2_BehaviourControl>();
    obj->AddComponent<MoveAI2_BSubAControl>();
    obj->AddComponent<MoveAI2_MFControl>();
    return obj;
}

void MoveAI2_Control::ReqStop(std::function<void()> cb) {
    // Before S_SET_INSTACE has run V is null, so a halt asked for during start-up is answered at
    // once.
    if (!V || !V->m_active) {
        if (cb) cb();
        return;
    }
    // There is room for one pending halt; a further call while one waits replaces it.
    V->m_haltreqcb = std::move(cb);
}

MoveAI2_Control::~MoveAI2_Control() {
    // Clears the pointer only if it still names this object, so that destroying an old instance
    // does not unregister a newer one.
    if (V == this) V = nullptr;
}

void MoveAI2_Control::AnswerHalt() {
    if (!m_haltreqcb) return;
    // Moved out and cleared first, so the callback already sees no halt pending.
    auto cb = std::move(m_haltreqcb);
    m_haltreqcb = nullptr;
    cb();
}

void MoveAI2_Control::pcreq(const std::string& name, std::function<void()> cb, float angle) {
    MoveAI2_PlayControl* pc = node()->GetComponent<MoveAI2_PlayControl>();
    // Without a player nothing is stored and the callback is not run.
    if (!pc) return;
    pc->m_req = name;
    pc->m_reqcb = std::move(cb);
    pc->m_nextangle = angle;
}

void MoveAI2_Control::start_bhv(std::function<void()> cb) {
    m_bc = node()->GetComponent<MoveAI2_BehaviourControl>();
    MoveAI2_BehaviourControl* bc = m_bc.get();
    if (!bc) return;
    bc->m_maps = m_maps;
    bc->m_map = MapSheet();
    bc->m_pc = this;
    bc->m_mc = m_m2c;
    // The request comes last, after the maps, the owner and the map component that the behaviour
    // layer reads while serving it.
    bc->m_reqcb = std::move(cb);
}

std::optional<XlsSheet> MoveAI2_Control::MapSheet() const {
    const XlsSheet* sheet = ReadXlsIni::FindSheet(m_maps, MAP_SHEET);
    return sheet ? std::optional<XlsSheet>(*sheet) : std::nullopt;
}

// Only logs: loading goes on after either error. The flags are built here just for the test and
// thrown away; the lists used for a move are built by the map component when S_SET_MAP1 asks for
// them.
void MoveAI2_Control::CheckMap() {
    const std::optional<XlsSheet> sheet = MapSheet();
    const std::string path = MAP_PATH;
    if (!sheet)
        Debug::LogError(path + ": no sheet \"" + MAP_SHEET + "\"");
    else if (MoveAI2_Map2Control::BuildFlags(sheet).empty())
        Debug::LogError(path + ": sheet \"" + MAP_SHEET + "\" holds no flag");
}

void MoveAI2_Control::S_START(bool) { GoNextFrame(ST(S_SET_INSTACE)); }

void MoveAI2_Control::S_SET_INSTACE(bool) {
    V = this;
    GoNextFrame(ST(S_GET_COMP_MAPCNTL1));
}

void MoveAI2_Control::S_GET_COMP_MAPCNTL1(bool) {
    m_m2c = node()->GetComponent<MoveAI2_Map2Control>();
    GoNextFrame(ST(S_READ_MAPDATA));
}

void MoveAI2_Control::S_READ_MAPDATA(bool) {
    try {
        m_maps = ReadXlsIni::ReadData(MAP_PATH);
        CheckMap();
    } catch (const std::runtime_error& e) {
        // The layer goes on without a route: a move request is accepted and ends at once.
        m_maps.clear();
        Debug::LogError(e);
    }
    GoNextFrame(ST(S_INIT_ANGLEDATA));
}

void MoveAI2_Control::S_INIT_ANGLEDATA(bool) {
    if (MoveAI2_PlayControl* pc = node()->GetComponent<MoveAI2_PlayControl>()) pc->m_saveangle = 180.0f;
    GoNextFrame(ST(S_INACTIVE));
}

void MoveAI2_Control::S_INACTIVE(bool) {
    // A halt stored while a request ran that does not watch for halts is answered here.
    AnswerHalt();
    if (!m_waitedOnce && m_reqcb) Debug::Log("MoveAI2_Control: a request stored before the AI waited is dropped");
    m_waitedOnce = true;
    m_active = false;
    // This runs after the halt's callback, so a move request stored from inside that callback is
    // cleared here too. A new request has to be stored once this state is over.
    m_reqcb = nullptr;
    m_req.reset();
    GoNow(ST(S_WAIT));
}

void MoveAI2_Control::S_WAIT(bool) {
    if (m_reqcb) GoNextFrame(ST(S_CB_ACTIVE_BR));
}

void MoveAI2_Control::S_CB_ACTIVE_BR(bool bFirst) {
    if (bFirst) {
        // Set before the acceptance callback, so that a ReqStop made from inside it is kept as a
        // pending halt instead of being answered as if nothing ran.
        m_active = true;
        if (m_reqcb) {
            auto cb = std::move(m_reqcb);
            m_reqcb = nullptr;
            cb();
        }
    }
    // An empty m_req equals none of these names, so a request without a name is taken as a move,
    // as is any unknown name.
    if (m_req == "ar")
        GoNextFrame(ST(S_AR_IDLE));
    else if (m_req == "start-wait")
        GoNextFrame(ST(S_IDLE1));
    else if (m_req == "stop")
        GoNextFrame(ST(S_IDLE2));
    else
        GoNextFrame(ST(S_SET_MAP1));
}

void MoveAI2_Control::S_AR_IDLE(bool bFirst) {
    if (bFirst) {
        m_req.reset();
        m_bAirIdleDone = false;
        // Each pass asks for the clip anew. S_CHECK_HALT1 looks at m_arhaltreqcb only after the
        // clip has reported its end, so a stop takes effect between two clips. m_haltreqcb does
        // not end this loop.
        pcreq("idle_stop", RaiseFlag(this, &MoveAI2_Control::m_bAirIdleDone), -1.0f);
    }
    if (m_bAirIdleDone) GoNextFrame(ST(S_CHECK_HALT1));
}

void MoveAI2_Control::S_CHECK_HALT1(bool) { GoNextFrame(m_arhaltreqcb ? ST(S_CHECK_HALTCB1) : ST(S_AR_IDLE)); }

void MoveAI2_Control::S_CHECK_HALTCB1(bool bFirst) {
    if (bFirst && m_arhaltreqcb) {
        auto cb = std::move(m_arhaltreqcb);
        m_arhaltreqcb = nullptr;
        cb();
    }
    GoNextFrame(ST(S_BACKTO_INACTIVE));
}

void MoveAI2_Control::S_IDLE1(bool bFirst) {
    // The callback does nothing because this state does not wait for the clip: the AI goes back to
    // inactive while the player deals with the request.
    if (bFirst)
        pcreq(
            "start-wait", [] {}, -1.0f);
    GoNextFrame(ST(S_BACKTO_INACTIVE));
}

void MoveAI2_Control::S_IDLE2(bool bFirst) {
    if (bFirst)
        pcreq(
            "stop", [] {}, -1.0f);
    GoNextFrame(ST(S_BACKTO_INACTIVE));
}

void MoveAI2_Control::S_BACKTO_INACTIVE(bool) { GoNextFrame(ST(S_INACTIVE)); }

void MoveAI2_Control::S_SET_MAP1(bool bFirst) {
    if (bFirst) {
        m_bSetMap2Done = false;
        if (MoveAI2_Map2Control* map = m_m2c.get()) {
            // The sheet has to be there before the map component builds its flags from it. The
            // state then waits, because S_MOTIONFLOW reads the finished m_fodrlist.
            map->m_map = MapSheet();
            map->m_reqcb = RaiseFlag(this, &MoveAI2_Control::m_bSetMap2Done);
        } else {
            m_bSetMap2Done = true;
        }
    }
    if (m_bSetMap2Done) GoNextFrame(ST(S_MOTIONFLOW));
}

void MoveAI2_Control::S_MOTIONFLOW(bool bFirst) {
    if (bFirst) {
        m_mfDone = false;
        MoveAI2_MFControl* mf = MoveAI2_MFControl::V;
        // Without a route, or without the controller, there is no motion flow to run.
        if (mf && m_m2c && !m_m2c->m_fodrlist.empty()) {
            mf->m_pc = this;
            mf->m_mc = m_m2c;
            mf->m_reqcb = RaiseFlag(this, &MoveAI2_Control::m_mfDone);
        } else {
            m_mfDone = true;
        }
    }
    if (!m_mfDone) return;
    // The halt stays stored until the flow has reported its stop: the flow controller watches that
    // same callback to know that it should stop. Answering it earlier would take the signal away.
    AnswerHalt();
    GoNextFrame(ST(S_INACTIVE));
}
