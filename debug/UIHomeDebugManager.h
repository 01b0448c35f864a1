#pragma once
// The home debug host of the application scene: when it starts it puts the eight home debug
// panels on its node and switches each off (nothing switches one on in this system). The message
// lists and the saved language, which a home debug host may also load, are loaded once by the
// boot scene already, before any screen exists.
#include <array>
#include <map>
#include <string>
#include <vector>

#include "debug/UIHomeDebug.h"
#include "engine/Component.h"
#include "engine/Object.h"

class UIHomeDebugManager : public engine::Component {
public:
    void Start() override;

    // The panels while the host starts; empty afterwards.
    std::vector<engine::Ref<UIHomeDebug>> homeDebugList;
    // The panels by menu name.
    std::map<std::string, engine::Ref<UIHomeDebug>> homeDebugDic;
    std::string currentMode;
    // The state of the host's own open and close button, which this system does not draw.
    int isView = 1;
    static constexpr std::array<const char*, 2> stView{"OPEN", "CLOSE"};

    // Switches the panel of that name on when it is off and off when it is on; then touch on the
    // stage is allowed while "STATUS" or no panel is on. Nothing calls it in this system.
    void RefleshDebugMenu(const std::string& mode);

private:
    bool AnyPanelOn() const;
    bool PanelOn(const std::string& name) const;
};
