/*
 * Runs the stage as a chain of small states. A build request walks from S_GET_HANSTER to
 * S_GAME_REDAY, after which the machine rests in S_WAIT_REQUEST until a tear-down or overlay
 * request comes. Longer work is handed to other controls by storing a callback in them; it sets a
 * done flag that the waiting state polls. A tear-down hides the models, drops their references in
 * G, destroys what the mode asks for and returns through S_GC and S_DESTROY_OK to the first wait.
 * The nodes and the mode are shared through G.
 */
#include "stage/Stage2MainControl.h"

#include <utility>

#include "behaviour/MoveAI2_Control.h"
#include "debug/DebugPrimary.h"
#include "engine/Animation.h"
#include "engine/Camera.h"
#include "engine/Engine.h"
#include "model/G.h"
#include "stage/ABControl.h"
#include "stage/AttachObjCreateControl.h"
#include "stage/Cage3CreateControl.h"
#include "stage/DestroyMode.h"
#include "stage/ModelCreate.h"
#include "stage/ModelCreateControl.h"
#include "stage/RemoteSkinSaveControl.h"
#include "stage/StageType.h"
#include "util/HierarchyUtility.h"

HAM_REGISTER_MACHINE(Stage2MainControl);

namespace {

// An empty field is skipped. The local copy keeps the callback alive while it runs, even when the
// callback overwrites the field it came from.
void Invoke(std::function<void()>& field) {
    if (auto cb = std::exchange(field, nullptr)) cb();
}

}  // namespace

Stage2MainControl::~Stage2MainControl() {
    // V is cleared only while it still names this machine, so a newer one that took V in its
    // S_INIT keeps it.
    if (V == this) V = nullptr;
}

void Stage2MainControl::S_START(bool) { GoNextFrame(ST(S_INIT)); }

void Stage2MainControl::S_INIT(bool) {
    // V is set by this state, not by construction, so callers find it null until the machine has
    // been stepped this far.
    V = this;
    GoNextFrame(ST(S_VERSIONANDFPS));
}

void Stage2MainControl::S_VERSIONANDFPS(bool) {
    if (DebugPrimary::USE_VERSIONANDFPSSHOW().m_use()) {
        engine::Node* label = G::Versioninfo();
        engine::Node* kept = HierarchyUtility::FindGameObject(nullptr, "Static");
        if (label && kept) {
            label->SetParent(kept, true);
            label->SetActive(true);
        }
    }
    GoNextFrame(ST(S_WAIT_REQUEST_CREATESTATE));
}

void Stage2MainControl::S_WAIT_REQUEST_CREATESTATE(bool) {
    // The request is only tested here and stays in its field until S_GAME_REDAY answers it. With a
    // build and a tear-down both pending the build goes first, and the tear-down is taken in
    // S_WAIT_REQUEST.
    if (m_requestCreate) {
        GoNextFrame(ST(S_GET_HANSTER));
        return;
    }
    // A tear-down with no stage standing runs its row on what is there and is answered.
    TakeDestroy();
}

// Leaves the callback in its field, because S_DESTROY_OK calls it at the end of the chain. On true
// the next state is already chosen, so the caller must not choose another.
bool Stage2MainControl::TakeDestroy() {
    if (!m_requestDestroy) return false;
    GoNextFrame(ST(S_CHK_DESTROYMODE));
    return true;
}

void Stage2MainControl::S_GET_HANSTER(bool bFirst) {
    if (bFirst) {
        // Without a model control the flag starts true and the state passes on in this same call.
        // Otherwise it is false until the callback answers, and later calls only poll it.
        m_bHamDone = !ModelCreateControl::V;
        if (ModelCreateControl::V) {
            ModelCreateControl::V->num_of_instance = 1;
            ModelCreateControl::V->m_requestClone = [this] { m_bHamDone = true; };
        }
    }
    if (m_bHamDone) GoNextFrame(ST(S_GET_CAGE));
}

void Stage2MainControl::S_GET_CAGE(bool bFirst) {
    if (bFirst) {
        m_bCageDone = !Cage3CreateControl::V;
        if (Cage3CreateControl::V) {
            // DestroyCage uses the same m_request field and leaves m_reqDestroy true, so a build
            // after a tear-down must set it back to false before asking.
            Cage3CreateControl::V->m_reqDestroy = false;
            Cage3CreateControl::V->m_request = [this] { m_bCageDone = true; };
        }
    }
    if (m_bCageDone) GoNextFrame(ST(S_QUALTYSET));
}

void Stage2MainControl::S_QUALTYSET(bool) {
    if (ModelCreate::V) ModelCreate::V->SetQuality();
    GoNextFrame(ST(S_COMMENT));
}

void Stage2MainControl::S_COMMENT(bool) { GoNextFrame(ST(S_ARRANGE)); }

void Stage2MainControl::S_ARRANGE(bool) {
    if (engine::Node* ham = G::main_animal.get()) {
        // The position is set before the node is activated, so a hidden hamster does not show up
        // at its old place.
        ham->SetPosition(engine::Vec3(0.0f, 1.0f, 0.0f));
        ham->SetActive(true);
    }
    if (engine::Node* cage = G::cage_obj.get()) cage->SetActive(true);
    GoNextFrame(ST(S_HAM_IDLE));
}

void Stage2MainControl::S_HAM_IDLE(bool) {
    if (engine::Animation* a = G::main_sa()) a->Play("n_idle_02");
    GoNextFrame(ST(S_SET_CAM1));
}

void Stage2MainControl::S_SET_CAM1(bool) {
    if (engine::Camera* cam = G::main_cam.get()) cam->node()->SetActive(true);
    GoNextFrame(ST(S_GAME_REDAY));
}

void Stage2MainControl::S_GAME_REDAY(bool) {
    // The build is answered only after the steps that activate the hamster, the cage and the
    // camera. A tear-down stored by the callback waits in its field until S_WAIT_REQUEST.
    Invoke(m_requestCreate);
    GoNextFrame(ST(S_GOTO_WAIT_REQUEST));
}

void Stage2MainControl::S_GOTO_WAIT_REQUEST(bool) { GoNextFrame(ST(S_WAIT_REQUEST)); }

void Stage2MainControl::S_WAIT_REQUEST(bool bFirst) {
    // Only the overlay road fills m_arAnswer, so after a plain build this calls nothing; after
    // S_BRANCH_AR it answers the overlay request.
    if (bFirst) Invoke(m_arAnswer);
    if (m_requestARcb) {
        // Moving the callback out frees m_requestARcb, so another overlay request can be stored
        // while this one is still on its road.
        m_arAnswer = std::exchange(m_requestARcb, nullptr);
        GoNextFrame(ST(S_STOP_MOVE));
        return;
    }
    // The tear-down is looked at before the build. When both are pending, the build request is
    // kept and S_WAIT_REQUEST_CREATESTATE serves it after the tear-down, instead of it being
    // answered here for a stage about to go.
    if (TakeDestroy()) return;
    if (m_requestCreate) {
        // The stage stands already: answer so the caller does not wait forever.
        engine::Engine::Current().log().Error("A stage build was asked for while the stage stands; it stands");
        Invoke(m_requestCreate);
    }
}

void Stage2MainControl::S_CHK_DESTROYMODE(bool) {
    // This machine does not reset G::sig_destroy: whatever value it holds now picks the chain, so
    // callers write the mode before the request. A value without a case keeps the machine in this
    // state and the request unanswered.
    switch (G::sig_destroy) {
        case DestroyMode::backto_title_only:
        // These two modes end after the hiding steps; no control is asked to destroy models, cage
        // or attached objects.
        case DestroyMode::backto_game_start: GoNextFrame(ST(S_HIDE_HAMSTER)); break;
        case DestroyMode::destroy_cage: GoNextFrame(ST(S_HIDE_HAMSTER1)); break;
        case DestroyMode::destroy_hamobj: GoNextFrame(ST(S_HIDE_HAMSTER2)); break;
        case DestroyMode::destroy_allobjs: GoNextFrame(ST(S_HIDE_HAMSTER3)); break;
        case DestroyMode::destroy_and_clearcache: GoNextFrame(ST(S_HIDE_HAMSTER4)); break;
        default: break;  // no mode yet: look again next frame
    }
}

// The main and guest animals are only switched off and forgotten in G; destroying them is left to
// DestroyHamster. The event animal is destroyed right here, in every mode. Each reference is
// cleared after its node was used, since nothing here could reach the node afterwards.
void Stage2MainControl::HideHamster() {
    if (engine::Node* n = G::main_animal.get()) n->SetActive(false);
    if (engine::Node* n = G::guest_animal.get()) n->SetActive(false);
    G::main_animal = nullptr;
    if (engine::Node* n = G::event_animal.get()) engine::Node::Destroy(n);
    G::event_animal = nullptr;
    G::guest_animal = nullptr;
}

// Drops G::cage_obj as well, unlike S_HIDE_CAGE on the overlay road, which keeps the reference
// because the stage goes on standing.
void Stage2MainControl::HideCage() {
    if (engine::Node* n = G::cage_obj.get()) n->SetActive(false);
    G::cage_obj = nullptr;
}

// Uses the same request as S_GET_HANSTER, with an instance count of 0 instead of 1. The calling
// state must pass its own bFirst: a false on the first call would send no request, and a true on
// later calls would send it again.
bool Stage2MainControl::DestroyHamster(bool bFirst) {
    if (bFirst) {
        m_bHamDone = !ModelCreateControl::V;
        if (ModelCreateControl::V) {
            ModelCreateControl::V->num_of_instance = 0;
            ModelCreateControl::V->m_requestClone = [this] { m_bHamDone = true; };
        }
    }
    return m_bHamDone;
}

// The cage control gets the destroy flag before the callback, so the flag is in place when the
// request is seen. Without a cage control the step counts as done at once.
bool Stage2MainControl::DestroyCage(bool bFirst) {
    if (bFirst) {
        m_bCageDone = !Cage3CreateControl::V;
        if (Cage3CreateControl::V) {
            Cage3CreateControl::V->m_reqDestroy = true;
            Cage3CreateControl::V->m_request = [this] { m_bCageDone = true; };
        }
    }
    return m_bCageDone;
}

bool Stage2MainControl::DestroyAttachObjs(bool bFirst) {
    if (bFirst) {
        m_bAttachDone = !AttachObjCreateControl::V;
        if (AttachObjCreateControl::V) {
            AttachObjCreateControl::V->m_req = AttachObjCreateControl::REQ::destroy_all;
            AttachObjCreateControl::V->m_reqcb = [this] { m_bAttachDone = true; };
        }
    }
    return m_bAttachDone;
}

void Stage2MainControl::S_HIDE_HAMSTER(bool) {
    HideHamster();
    GoNextFrame(ST(S_HIDE_CAGE1));
}

void Stage2MainControl::S_HIDE_CAGE1(bool) {
    HideCage();
    GoNextFrame(ST(S_GC));
}

// The animals are hidden in this chain too, although only the cage is destroyed.
void Stage2MainControl::S_HIDE_HAMSTER1(bool) {
    HideHamster();
    GoNextFrame(ST(S_HIDE_CAGE3));
}

void Stage2MainControl::S_HIDE_CAGE3(bool) {
    HideCage();
    GoNextFrame(ST(S_DESTROY_CAGE));
}

void Stage2MainControl::S_DESTROY_CAGE(bool bFirst) {
    if (DestroyCage(bFirst)) GoNextFrame(ST(S_GC));
}

void Stage2MainControl::S_HIDE_HAMSTER2(bool) {
    HideHamster();
    GoNextFrame(ST(S_HIDE_CAGE4));
}

// The cage is hidden and forgotten in G, but this chain does not ask for its destruction.
void Stage2MainControl::S_HIDE_CAGE4(bool) {
    HideCage();
    GoNextFrame(ST(S_DESTROY_HAMSTER));
}

void Stage2MainControl::S_DESTROY_HAMSTER(bool bFirst) {
    if (DestroyHamster(bFirst)) GoNextFrame(ST(S_GC));
}

void Stage2MainControl::S_HIDE_HAMSTER3(bool) {
    HideHamster();
    GoNextFrame(ST(S_HIDE_CAGE5));
}

void Stage2MainControl::S_HIDE_CAGE5(bool) {
    HideCage();
    GoNextFrame(ST(S_DESTROY_HAMSTER1));
}

// The destroy steps run one after another: the cage control is asked only after the model control
// has answered, and the attached objects come last.
void Stage2MainControl::S_DESTROY_HAMSTER1(bool bFirst) {
    if (DestroyHamster(bFirst)) GoNextFrame(ST(S_DESTROY_CAGE1));
}

void Stage2MainControl::S_DESTROY_CAGE1(bool bFirst) {
    if (DestroyCage(bFirst)) GoNextFrame(ST(S_DESTROY_ATTACHOBJS));
}

void Stage2MainControl::S_DESTROY_ATTACHOBJS(bool bFirst) {
    if (DestroyAttachObjs(bFirst)) GoNextFrame(ST(S_GC));
}

void Stage2MainControl::S_HIDE_HAMSTER4(bool) {
    HideHamster();
    GoNextFrame(ST(S_HIDE_CAGE6));
}

void Stage2MainControl::S_HIDE_CAGE6(bool) {
    HideCage();
    GoNextFrame(ST(S_DESTROY_HAMSTER2));
}

void Stage2MainControl::S_DESTROY_HAMSTER2(bool bFirst) {
    if (DestroyHamster(bFirst)) GoNextFrame(ST(S_DESTROY_CAGE2));
}

void Stage2MainControl::S_DESTROY_CAGE2(bool bFirst) {
    if (DestroyCage(bFirst)) GoNextFrame(ST(S_DESTROY_ATTACHOBJS1));
}

void Stage2MainControl::S_DESTROY_ATTACHOBJS1(bool bFirst) {
    if (DestroyAttachObjs(bFirst)) GoNextFrame(ST(S_CLEAR_AB_CACHE));
}

void Stage2MainControl::S_CLEAR_AB_CACHE(bool bFirst) {
    if (bFirst) {
        // The flag is cleared before ClearAbCache is called. If the answer came within that call,
        // clearing it afterwards would erase the answer and the state would wait forever.
        m_bS_CLEAR_AB_CACHE = false;
        if (RemoteSkinSaveControl::V) RemoteSkinSaveControl::V->clear();
        if (ABControl::V) ABControl::V->ClearAbCache([this] { m_bS_CLEAR_AB_CACHE = true; });
        else m_bS_CLEAR_AB_CACHE = true;
    }
    if (m_bS_CLEAR_AB_CACHE) GoNextFrame(ST(S_GC));
}

// Memory is owned, not collected: the step only takes its frame.
void Stage2MainControl::S_GC(bool) { GoNextFrame(ST(S_DESTROY_OK)); }

// A build request stored by this callback is kept and found when S_WAIT_REQUEST_CREATESTATE runs,
// two states later.
void Stage2MainControl::S_DESTROY_OK(bool) {
    Invoke(m_requestDestroy);
    GoNextFrame(ST(S_GOTO_WAIT_CREATESTAGE));
}

void Stage2MainControl::S_GOTO_WAIT_CREATESTAGE(bool) { GoNextFrame(ST(S_WAIT_REQUEST_CREATESTATE)); }

void Stage2MainControl::S_STOP_MOVE(bool bFirst) {
    if (bFirst) {
        // With no active movement control there is nothing to stop, so the flag is set at once;
        // otherwise the stop request's callback sets it.
        m_readyham = false;
        if (MoveAI2_Control::V && MoveAI2_Control::V->m_active) MoveAI2_Control::ReqStop([this] { m_readyham = true; });
        else m_readyham = true;
    }
    if (m_readyham) GoNextFrame(ST(S_HIDE_CAGE));
}

void Stage2MainControl::S_HIDE_CAGE(bool) {
    if (engine::Node* n = G::cage_obj.get()) n->SetActive(false);
    GoNextFrame(ST(S_SCALE_HAMSTER));
}

void Stage2MainControl::S_SCALE_HAMSTER(bool) {
    if (engine::Node* n = G::main_animal.get()) n->SetLocalScale(engine::Vec3(kOverlayScale));
    GoNextFrame(ST(S_BRANCH_AR));
}

void Stage2MainControl::S_BRANCH_AR(bool) {
    // The type is written before the road returns to S_WAIT_REQUEST, where the requester is called
    // back.
    G::stage_type = StageType::AR_GROUNDPLANE;
    GoNextFrame(ST(S_GOTO_WAIT_REQUEST));
}
