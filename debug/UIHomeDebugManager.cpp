/*
 * Puts the panels on its own node, files them by menu name and switches them off; later a panel is
 * toggled by that name. Start has to run first, since the dictionary it fills is the only place
 * the toggle looks. Each toggle also recomputes the touch flag shared through G.
 */
#include "debug/UIHomeDebugManager.h"

#include "engine/Node.h"
#include "model/G.h"

void UIHomeDebugManager::Start() {
    homeDebugList = {node()->AddComponent<UIHomeDebugStatus>(),   node()->AddComponent<UIHomeDebugMotion>(),
                     node()->AddComponent<UIHomeDebugUI>(),       node()->AddComponent<UIHomeDebugCamera>(),
                     node()->AddComponent<UIHomeDebugSkybox>(),   node()->AddComponent<UIHomeDebugLightSettings>(),
                     node()->AddComponent<UIHomeDebugAIEditor>(), node()->AddComponent<UIHomeDebugMaterial>()};
    for (const auto& panel : homeDebugList) {
        homeDebugDic[panel->GetDebugMenuName()] = panel;
        panel->SetEnableComponent(false);
    }
    homeDebugList.clear();
    currentMode = "NONE";
}

bool UIHomeDebugManager::PanelOn(const std::string& name) const {
    const auto it = homeDebugDic.find(name);
    return it != homeDebugDic.end() && it->second && it->second->GetEnable();
}

bool UIHomeDebugManager::AnyPanelOn() const {
    for (const auto& [name, panel] : homeDebugDic)
        if (panel && panel->GetEnable()) return true;
    return false;
}

void UIHomeDebugManager::RefleshDebugMenu(const std::string& mode) {
    const auto it = homeDebugDic.find(mode);
    // An unknown name toggles nothing, yet the touch flag below is still recomputed.
    if (it != homeDebugDic.end() && it->second) it->second->SetEnableComponent(!it->second->GetEnable());
    // With only "MOTION" on, touch is off; switching "STATUS" on as well allows it again.
    G::touch_control_onoff = PanelOn("STATUS") || !AnyPanelOn();
}
