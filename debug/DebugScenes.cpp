/*
 * Plugs the debug tools into the application: components on a node, builders for the debug scenes
 * and a different post-boot scene. Short names go through PathOf, which finds nothing in a build
 * without the tools, so ReplaceAppFlow refuses there before it reaches the scene table.
 */
#include "debug/DebugScenes.h"

#include "engine/Engine.h"
#include "engine/Node.h"

#if HAMSTER_DEBUG_TOOLS
#include "debug/panels/GeneralGUIPanel.h"
#include "debug/panels/GooglePlayGameServiceTest.h"
#include "debug/menu/DebugSceneBuilders.h"
#include "debug/menu/DebugSceneLoader.h"
#include "engine/SceneManager.h"
#include "session/AppScenenManager.h"
#endif

bool DebugScenes::Enabled() {
#if HAMSTER_DEBUG_TOOLS
    return true;
#else
    return false;
#endif
}

void DebugScenes::AddAppTools([[maybe_unused]] engine::Node* debug) {
#if HAMSTER_DEBUG_TOOLS
    debug->AddComponent<GeneralGUIPanel>();
    debug->AddComponent<GooglePlayGameServiceTest>();
#endif
}

void DebugScenes::Register([[maybe_unused]] engine::Engine& e) {
#if HAMSTER_DEBUG_TOOLS
    e.scenes().Register(DBGMENU, [](engine::Engine&) { DebugSceneBuilders::BuildDbgMenu(); });
    e.scenes().Register(TESTSCREENS, [](engine::Engine&) { DebugSceneBuilders::BuildTestScreens(); });
    // This scene has no short name, so ReplaceAppFlow cannot start it.
    e.scenes().Register(AppScenenManager::MODELTEST, [](engine::Engine&) { DebugSceneBuilders::BuildModelTest(); });
#endif
}

std::string DebugScenes::PathOf([[maybe_unused]] const std::string& name) {
#if HAMSTER_DEBUG_TOOLS
    if (name == "dbgmenu") return DBGMENU;
    if (name == "testscreens") return TESTSCREENS;
#endif
    return {};
}

bool DebugScenes::ReplaceAppFlow([[maybe_unused]] engine::Engine& e, const std::string& name) {
    const std::string path = PathOf(name);
    if (path.empty()) return false;
#if HAMSTER_DEBUG_TOOLS
    // The path is captured by value because the builder can run after this call has returned and
    // its local is gone.
    e.scenes().Register(AppScenenManager::POSTBOOT, [path](engine::Engine&) {
        engine::Node::Create("postboot")->AddComponent<DebugSceneLoader>()->m_path = path;
    });
#endif
    return true;
}

std::vector<std::string> DebugScenes::Names() {
    if (!Enabled()) return {};
    // Keep in step with PathOf: a name listed only here would be offered and then refused.
    return {"dbgmenu", "testscreens"};
}
