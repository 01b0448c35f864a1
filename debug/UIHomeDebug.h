#pragma once
// The home debug panels: a base that enables and disables a panel and judges whether it may run,
// and one panel per debug topic. The host (UIHomeDebugManager) adds them all and switches them
// off before their first frame; nothing switches one on in this system, so no panel prepares or
// draws anything. Each panel's comment says what it works on when a debug build enables it.
#include <string>

#include "engine/Component.h"

class UIHomeDebug : public engine::Component {
public:
    // The panel's name in the host's menu.
    virtual std::string GetDebugMenuName() const { return "Unknown"; }
    // Enables or disables the panel (and what it manages).
    virtual void SetEnableComponent(bool flag) { SetEnabled(flag); }
    bool GetEnable() const { return enabled(); }
    // True only when the home debug switch is on, the debug menu scene is not active and the
    // home screen is on top; the switch is off in this system.
    static bool DebugMenuExecuteJudge();
};

// The hamster's status values.
class UIHomeDebugStatus : public UIHomeDebug {
public:
    std::string GetDebugMenuName() const override { return "STATUS"; }
};

// The motion specifications and the main model's clips, the dish and the wheel.
class UIHomeDebugMotion : public UIHomeDebug {
public:
    std::string GetDebugMenuName() const override { return "MOTION"; }
};

// The home screen's widgets.
class UIHomeDebugUI : public UIHomeDebug {
public:
    std::string GetDebugMenuName() const override { return "UI"; }
};

// A free camera over the cage.
class UIHomeDebugCamera : public UIHomeDebug {
public:
    std::string GetDebugMenuName() const override { return "CAMERA"; }
};

// The sky box's cube maps.
class UIHomeDebugSkybox : public UIHomeDebug {
public:
    std::string GetDebugMenuName() const override { return "SKYBOX"; }
};

// The scene's ambient colours.
class UIHomeDebugLightSettings : public UIHomeDebug {
public:
    std::string GetDebugMenuName() const override { return "LIGHT"; }
};

// The route editor of the hamster's motion commands, from a camera of its own.
class UIHomeDebugAIEditor : public UIHomeDebug {
public:
    std::string GetDebugMenuName() const override { return "CMDEDIT"; }
};

// The hamster's materials.
class UIHomeDebugMaterial : public UIHomeDebug {
public:
    std::string GetDebugMenuName() const override { return "MATERIAL"; }
};
