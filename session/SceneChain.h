#pragma once
// The scenes of the start-up chain and their builders: the first scene loads the boot scene on
// its fourth frame; the boot scene makes the persistent root "Static" with the root machine,
// the main flow's host and the error dialog; the post-boot scene loads the application scene
// one second after it arrives.
#include "engine/Engine.h"

class SceneChain {
public:
    static constexpr const char* FIRST = "Ham/Scenes/first";

    // Registers every scene of the chain with the engine.
    static void RegisterScenes(engine::Engine& e);
    // Loads the first scene; the chain runs from the next frame on.
    static void Begin(engine::Engine& e);
};
