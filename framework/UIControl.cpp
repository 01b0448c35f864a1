/*
 * Looks up screen templates by name and starts the first menu. Awake, after one frame, and Kick
 * both lead into FirstMenu, which waits until the menu is ready, starts it and then calls m_cb.
 */
#include "framework/UIControl.h"

#include "debug/UIEventMachineInterface.h"
#include "engine/Engine.h"
#include "util/HierarchyUtility.h"

namespace {

// The first node of that name in the whole scene, inactive top-level nodes included.
engine::Node* FindInScene(const std::string& name) {
    for (const auto& r : engine::Engine::Current().roots())
        if (engine::Node* n = HierarchyUtility::FindGameObject(r.get(), name)) return n;
    return nullptr;
}

} // namespace

void UIControl::Awake() {
    V = this;
    StartRoutine(FirstFrame());
}

UIControl::~UIControl() {
    // Another instance may have taken V since; its pointer must survive this one's end.
    if (V == this) V = nullptr;
}

engine::Routine UIControl::FirstFrame() {
    co_await engine::NextFrame{};
    if (m_firstMenu) co_await FirstMenu();
}

engine::Canvas* UIControl::GetCanvasInPrefab(const std::string& prefabname) const {
    // The first template with the name decides: if it holds no canvas the result is null, and
    // later ones are not tried.
    for (const auto& ref : m_ui_prefabs) {
        engine::Node* prefab = ref.get();
        if (prefab && prefab->name() == prefabname) return prefab->GetComponentInChildren<engine::Canvas>(true);
    }
    return nullptr;
}

void UIControl::Kick(std::function<void()> cb) {
    if (!m_firstMenuName.empty()) m_firstMenu = engine::Ref<engine::Node>(FindInScene(m_firstMenuName));
    m_cb = std::move(cb);
    StartRoutine(FirstMenu());
}

engine::Routine UIControl::FirstMenu() {
    UIEventMachineInterface* menu = nullptr;
    engine::Ref<engine::Component> menuHost;
    if (engine::Node* n = m_firstMenu.get())
        for (const auto& c : n->components())
            if (auto* m = dynamic_cast<UIEventMachineInterface*>(c.get()); m && c->IsAlive()) {
                menu = m;
                // The bare interface pointer cannot tell when its component is destroyed, so this
                // reference is kept beside it and tested before each use in the wait below.
                menuHost = engine::Ref<engine::Component>(c.get());
                break;
            }
    if (menu) {
        while (menuHost && !menu->IsReady()) co_await engine::NextFrame{};
        if (menuHost) menu->SetTarget_TemplateAndStart();
    }
    // Runs even when no menu was found or it died during the wait, so the caller still hears back.
    if (m_cb) m_cb();
}

void UIControl::SetShown(const std::string& name, bool on) {
    engine::Node* n = name.empty() ? m_firstMenu.get() : FindInScene(name);
    if (n) n->SetActive(on);
}
