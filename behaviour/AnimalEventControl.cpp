#include "behaviour/AnimalEventControl.h"

#include <stdexcept>

#include "behaviour/AnimalEventIniRead.h"
#include "framework/Debug.h"
#include "model/G.h"
#include "stage/AttachObjCreateControl.h"
#include "util/HierarchyUtility.h"

#include <memory>

void AnimalEventControl::Awake() { V = this; }

void AnimalEventControl::Start() {
    // The parent album's list is the one in use until the album or the rules install another;
    // one that was installed before the first frame is kept.
    if (m_gtitems) return;
    try {
        m_gtitems = AnimalEventIniRead::ReadListInfo(AnimalEventIniRead::EVENT_LIST);
    } catch (const std::runtime_error& e) {
        Debug::LogError(e);
    }
}

AnimalEventControl::~AnimalEventControl() {
    if (V == this) V = nullptr;
}

// --- The prop routine.

void AnimalEventControl::attachobj_init(const PItem& pi) {
    m_bDone_attachobj = false;
    StartRoutine(AttachObjs(pi));
}

engine::Routine AnimalEventControl::AttachObjs(PItem pi) {
    for (int i = 0; i < AttachObjItem::BONE_NUM; ++i) {
        if (!pi.attach_object[i]) continue;
        AttachObjCreateControl* props = AttachObjCreateControl::V;
        if (!props) continue;
        auto answered = std::make_shared<bool>(false);
        props->m_req = AttachObjCreateControl::REQ::create;
        props->m_obj_name = *pi.attach_object[i];
        props->m_reqcb = [answered] { *answered = true; };
        while (!*answered) co_await engine::NextFrame{};
        engine::Node* prop = AttachObjCreateControl::V ? AttachObjCreateControl::V->m_attach_obj.get() : nullptr;
        if (!prop) continue;
        const engine::Ref<engine::Node>& carrier = pi.name.find("-c") != std::string::npos   ? G::child_event_animal
                                                   : pi.name.find("-b") != std::string::npos ? G::baby_event_animal
                                                                                              : G::event_animal;
        const std::string bone = pi.attach_bone[i].value_or("");
        engine::Node* at = carrier ? HierarchyUtility::FindGameObject(carrier.get(), bone) : nullptr;
        if (!at) {
            Debug::LogError(kNoAttachBone + bone);
            continue;
        }
        prop->SetParent(at, false);
        prop->SetLocalPosition(engine::Vec3(0.0f));
        prop->SetLocalRotation(engine::IdentityQuat());
        prop->SetLocalScale(engine::Vec3(1.0f));
        prop->SetActive(true);
    }
    m_bDone_attachobj = true;
}
