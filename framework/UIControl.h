#pragma once
// The list of screen templates (the template nodes the screens copy their panels from) and the
// start of the debug menu screens.
#include <functional>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Node.h"
#include "engine/ui/Canvas.h"

class UIControl : public engine::Component {
public:
    static inline UIControl* V = nullptr;

    std::vector<engine::Ref<engine::Node>> m_ui_prefabs;
    std::string m_firstMenuName;
    engine::Ref<engine::Node> m_firstMenu;
    std::function<void()> m_cb;

    // Stores itself, waits one frame and starts the first menu when the scene set one.
    void Awake() override;
    ~UIControl() override;

    // The first canvas in the first template of that name (the template node or below), or null.
    engine::Canvas* GetCanvasInPrefab(const std::string& prefabname) const;
    // Resolves m_firstMenuName to a node of the scene, stores the callback and starts the menu.
    void Kick(std::function<void()> cb);
    // Deactivates (activates) the node of that name, or the first menu for an empty name.
    void Hide(const std::string& name) { SetShown(name, false); }
    void Show(const std::string& name) { SetShown(name, true); }

private:
    engine::Routine FirstFrame();
    engine::Routine FirstMenu();
    void SetShown(const std::string& name, bool on);
};
