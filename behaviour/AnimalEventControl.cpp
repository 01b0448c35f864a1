#include "behaviour/AnimalEventControl.h"

#include <memory>
#include <stdexcept>

#include "behaviour/AnimalEventIniRead.h"
#include "framework/Debug.h"
#include "model/G.h"
#include "stage/AttachObjCreateControl.h"
#include "util/HierarchyUtility.h"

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
    StartRoutine(AttachObjects(pi));
}

engine::Node* AnimalEventControl::AttachTarget(const std::string& name) {
    if (name.find("-c") != std::string::npos) return G::child_event_animal.get();
    if (name.find("-b") != std::string::npos) return G::baby_event_animal.get();
    return G::event_animal.get();
}

engine::Routine AnimalEventControl::AttachObjects(PItem pi) {
    for (int i = 0; i < AttachObjItem::BONE_NUM; ++i) {
        const auto slot = static_cast<std::size_t>(i);
        if (!pi.attach_object[slot]) continue;
        engine::Ref<AttachObjCreateControl> props(AttachObjCreateControl::V);
        if (!props) continue;
        // Shared with the callback: the service may answer after this routine has gone.
        auto answered = std::make_shared<bool>(false);
        props->m_req = AttachObjCreateControl::REQ::create;
        props->m_obj_name = *pi.attach_object[slot];
        props->m_reqcb = [answered] { *answered = true; };
        while (!*answered && props) co_await engine::NextFrame{};
        engine::Node* prop = props ? props->m_attach_obj.get() : nullptr;
        if (!prop) continue;  // an undeliverable prop leaves its slot empty
        const std::string bone = pi.attach_bone[slot].value_or("");
        engine::Node* target = AttachTarget(pi.name);
        engine::Node* holder = target ? HierarchyUtility::FindGameObject(target, bone) : nullptr;
        if (!holder) {
            Debug::LogError(kNoAttachBone + bone);
            continue;
        }
        prop->SetParent(holder, false);
        prop->SetLocalPosition(engine::Vec3(0.0f));
        prop->SetLocalRotation(engine::IdentityQuat());
        prop->SetLocalScale(engine::Vec3(1.0f));
        prop->SetActive(true);
    }
    m_bDone_attachobj = true;
}
