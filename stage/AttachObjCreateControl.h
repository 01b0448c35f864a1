#pragma once
// The props a hamster holds or wears in a scene: loads each prop by name ("ham_obj_model/NAME.fbx"),
// keeps one instance per name parked below the hidden node "cache root", lends it out, takes all
// back, and destroys the parked ones when the stage is torn down.
//
//   AttachObjCreateControl::V->m_req = AttachObjCreateControl::REQ::create;
//   AttachObjCreateControl::V->m_obj_name = "food_apple";
//   AttachObjCreateControl::V->m_reqcb = [this] { m_prop = AttachObjCreateControl::V->m_attach_obj; };
#include <functional>
#include <map>
#include <string>

#include "engine/Component.h"
#include "engine/Node.h"
#include "engine/Routine.h"
#include "framework/StateStepper.h"
#include "util/EnumInfo.h"

#define ATTACHOBJCREATECONTROL_REQ_VALUES(X) X(none, 0) X(create, 1) X(giveback, 2) X(destroy_all, 3)

class AttachObjCreateControl : public engine::Component, public StateStepper<AttachObjCreateControl> {
public:
    using StateOwner = AttachObjCreateControl;
    ENUM_CLASS(REQ, ATTACHOBJCREATECONTROL_REQ_VALUES);

    // The error text of a prop package that yields nothing.
    static constexpr const char* kLoadError = "{6B404D91-EC86-4E42-ACD2-6730B7FD8117}";
    static constexpr const char* kMaterialFolder = "Cage/v003/pg_material";
    static constexpr const char* kTextureFolder = "ham_obj_texture";

    static inline AttachObjCreateControl* V = nullptr;

    ~AttachObjCreateControl() override;
    void Awake() override;
    void Update() override { Step(); }

    REQ m_req = REQ::none;
    std::string m_obj_name;
    std::function<void()> m_reqcb;
    engine::Ref<engine::Node> m_attach_obj;
    std::map<std::string, engine::Ref<engine::Node>> m_cache;
    engine::Ref<engine::Node> m_cache_root;
    bool m_bDone_createobj = false;

    static std::string PropPath(const std::string& name) { return "ham_obj_model/" + name + ".fbx"; }

private:
    void S_START(bool bFirst);
    void S_INIT(bool bFirst);
    void S_WAIT_REQ(bool bFirst);
    void S_CHECK_CACHE(bool bFirst);
    void S_CREATE_OBJ(bool bFirst);
    void S_GET_FROM_CACHE(bool bFirst);
    void S_GIVEBACK_OBJ(bool bFirst);
    void S_CLEAR_CACHE(bool bFirst);
    void S_ERROR(bool bFirst);
    void S_REQCB(bool bFirst);

    engine::Routine CreateObj(std::string name);
    // Gives the prop's first renderer the packaged material of the prop's name, keeping its texture.
    static void SwapMaterial(engine::Node* inst, const std::string& name);
};

ENUM_INFO(AttachObjCreateControl::REQ, ATTACHOBJCREATECONTROL_REQ_VALUES)
