/*
 * Hands m_path to the scene manager in Start(), so the path must be set before then.
 */
#include "debug/menu/DebugSceneLoader.h"

#include "engine/Engine.h"
#include "engine/SceneManager.h"

void DebugSceneLoader::Start() { engine::Engine::Current().scenes().LoadScene(m_path); }
