#pragma once
// The scenes of the start-up chain and their builders. The first scene holds `splash` and the
// kept splash cover; the boot scene makes the persistent root "Static" (the root machine, the
// main flow's host, the screens' scene data, the life-cycle and background logic, the error
// dialog) and the components `boot` and `PermissionBootstrap`; the post-boot scene holds
// `postboot`, the application scene `app`.
#include "engine/Engine.h"

class SceneChain {
public:
    static constexpr const char* FIRST = "Ham/Scenes/first";

    // Registers every scene of the chain with the engine.
    static void RegisterScenes(engine::Engine& e);
    // Sets the engine up (boot::Init) and loads the first scene; the chain runs from the next
    // frame on.
    static void Begin(engine::Engine& e);

    static void BuildFirst(engine::Engine& e);
    static void BuildBoot(engine::Engine& e);
    static void BuildPostBoot(engine::Engine& e);
    static void BuildApp(engine::Engine& e);
    // Marks the game's top-level nodes (stage, app, debug) to survive the next scene load, for a
    // trip to a scene of its own and back (the code scanner): the app scene's next build then
    // keeps them and makes them ordinary again.
    static void KeepGameAcrossNextLoad();
};
