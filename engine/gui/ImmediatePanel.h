#pragma once
// A component that draws with the immediate-mode layer: while it is enabled on an active node,
// the layer calls its OnGUI once per pass.
#include "engine/Component.h"
#include "engine/gui/ImmediateGui.h"

namespace engine {

class ImmediatePanel : public Component {
public:
    ~ImmediatePanel() override;
    void OnEnable() override;
    void OnDisable() override;

protected:
    // The panel's elements for this pass.
    virtual void OnGUI() = 0;
    ImmediateGui& gui() { return ImmediateGui::Get(); }

private:
    void Leave();
    ImmediateGui::PanelId m_panel = 0;
    ImmediateGui* m_host = nullptr;
};

}  // namespace engine
