#include "session/AppScenenManager.h"

#include "engine/Engine.h"
#include "engine/SceneManager.h"

void AppScenenManager::goto_postboot() { engine::Engine::Current().scenes().LoadScene(POSTBOOT); }
