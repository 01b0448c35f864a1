/*
 * Serves prop requests one at a time through a state machine: it waits for m_reqcb, branches on
 * m_req, and ends by calling the callback. Callers therefore have m_req and m_obj_name filled in
 * by the time m_reqcb is set. Loaded props are cached by name below an inactive root, so a
 * repeated create skips the loading. The result in m_attach_obj is the cached node itself, so two
 * requests for one name yield the same node.
 */
#include "stage/AttachObjCreateControl.h"

#include <memory>
#include <utility>
#include <vector>

#include "engine/Engine.h"
#include "engine/Material.h"
#include "engine/Renderer.h"
#include "engine/assets/ObjectTemplate.h"
#include "framework/Debug.h"
#include "stage/ModelUtil.h"

AttachObjCreateControl::~AttachObjCreateControl() {
    if (V == this) V = nullptr;
}

void AttachObjCreateControl::Awake() { m_nextfunc = ST(S_START); }

void AttachObjCreateControl::S_START(bool) { GoNextFrame(ST(S_INIT)); }

// V is set only here, so it marks the point from which requests are accepted; a callback stored
// earlier is cleared.
void AttachObjCreateControl::S_INIT(bool) {
    V = this;
    m_reqcb = nullptr;
    m_cache.clear();
    engine::Node* root = engine::Node::Create("cache root", node());
    root->SetActive(false);
    m_cache_root = root;
    GoNextFrame(ST(S_WAIT_REQ));
}

void AttachObjCreateControl::S_WAIT_REQ(bool) {
    if (!m_reqcb) return;
    switch (m_req) {
        case REQ::create: GoNextFrame(ST(S_CHECK_CACHE)); break;
        case REQ::giveback: GoNextFrame(ST(S_GIVEBACK_OBJ)); break;
        case REQ::destroy_all: GoNextFrame(ST(S_CLEAR_CACHE)); break;
        default: GoNextFrame(ST(S_ERROR)); break;
    }
}

// A cached prop whose node has since been destroyed counts as missing and is loaded again. An
// empty name is never looked up.
void AttachObjCreateControl::S_CHECK_CACHE(bool) {
    auto it = m_obj_name.empty() ? m_cache.end() : m_cache.find(m_obj_name);
    const bool cached = it != m_cache.end() && it->second;
    GoNextFrame(cached ? ST(S_GET_FROM_CACHE) : ST(S_CREATE_OBJ));
}

void AttachObjCreateControl::S_CREATE_OBJ(bool bFirst) {
    if (bFirst) {
        // Cleared before the routine starts, or the flag left from the previous load would end
        // this state at once.
        m_bDone_createobj = false;
        StartRoutine(CreateObj(m_obj_name));
    }
    if (m_bDone_createobj) GoNextFrame(ST(S_GET_FROM_CACHE));
}

// After a failed load there is no entry, so m_attach_obj ends up empty and the callback still
// runs; the caller has to test it.
void AttachObjCreateControl::S_GET_FROM_CACHE(bool) {
    auto it = m_obj_name.empty() ? m_cache.end() : m_cache.find(m_obj_name);
    m_attach_obj = it != m_cache.end() ? it->second : engine::Ref<engine::Node>();
    GoNextFrame(ST(S_REQCB));
}

// Takes back every cached prop, not just the one in m_obj_name.
void AttachObjCreateControl::S_GIVEBACK_OBJ(bool) {
    for (auto& [name, obj] : m_cache)
        if (engine::Node* n = obj.get()) n->SetParent(m_cache_root.get(), false);
    GoNextFrame(ST(S_REQCB));
}

void AttachObjCreateControl::S_CLEAR_CACHE(bool) {
    // A lent prop is not below the cache root: it goes with whatever holds it.
    if (engine::Node* root = m_cache_root.get()) {
        // The children are gathered first, so the index loop does not depend on when Destroy
        // unlinks them.
        std::vector<engine::Node*> parked;
        for (int i = 0; i < root->childCount(); ++i) parked.push_back(root->GetChild(i));
        for (engine::Node* n : parked) engine::Node::Destroy(n);
    }
    // Lent props are forgotten too, so the next create loads a new node for their name.
    m_cache.clear();
    GoNextFrame(ST(S_REQCB));
}

void AttachObjCreateControl::S_ERROR(bool) {
    engine::Engine::Current().log().Info("AttachObjCreateControl: nothing to do for this request");
    GoNextFrame(ST(S_REQCB));
}

void AttachObjCreateControl::S_REQCB(bool) {
    // Taken out first, so a request written inside the callback is kept.
    if (auto cb = std::exchange(m_reqcb, nullptr)) cb();
    GoNextFrame(ST(S_WAIT_REQ));
}

// Puts the prop's own texture on the packaged material of the same name. If the renderer, texture
// or material is missing, the prop keeps the material it came with.
void AttachObjCreateControl::SwapMaterial(engine::Node* inst, const std::string& name) {
    auto* r = inst->GetComponentInChildren<engine::Renderer>(true);
    auto cur = r ? r->sharedMaterial() : nullptr;
    if (!cur || !cur->mainTexture()) return;
    auto packaged = engine::Material::Find(std::string(kMaterialFolder) + "/" + name);
    if (!packaged) return;
    packaged->SetMainTexture(cur->mainTexture());
    r->SetMaterial(packaged);
}

// The name is taken by value because the routine uses it again after waiting, when a caller's
// string could be gone.
engine::Routine AttachObjCreateControl::CreateObj(std::string name) {
    auto out = std::make_shared<std::shared_ptr<engine::Object>>();
    co_await ModelUtil::Load(PropPath(name), out);
    auto tmpl = std::dynamic_pointer_cast<engine::ObjectTemplate>(*out);
    if (!tmpl) {
        Debug::LogError(std::string(kLoadError));
        // Set on failure too; S_CREATE_OBJ would otherwise wait forever.
        m_bDone_createobj = true;
        co_return;
    }
    engine::Node* inst = tmpl->Instantiate(m_cache_root.get());
    SwapMaterial(inst, name);
    // The prop is cached before its materials are set up, but the flag is raised only afterwards,
    // so the request is not answered with a half-prepared prop.
    m_cache[name] = inst;
    co_await ModelUtil::Setup_materials_co(inst, kMaterialFolder, kTextureFolder, "", this);
    m_bDone_createobj = true;
}
