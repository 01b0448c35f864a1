#pragma once
// The builders of the debug scenes (debug builds only): each scene makes what its tools call.
class DebugSceneBuilders {
public:
    // "dbgmenu": the debug menu, the package check (inactive) and the cloud-login panel.
    static void BuildDbgMenu();
    // "testscreens": the service test panels and components.
    static void BuildTestScreens();
    // The model test scene: the machine that shows the main hamster model.
    static void BuildModelTest();
};
