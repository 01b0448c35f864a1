/*
 * Sends each scene switch through one helper, which asks the current engine's scene manager for
 * the load, so an engine must exist before the first call.
 */
#include "session/AppScenenManager.h"

#include "engine/Engine.h"
#include "engine/SceneManager.h"

namespace {

void Load(const char* path) { engine::Engine::Current().scenes().LoadScene(path); }

}  // namespace

void AppScenenManager::goto_boot() { Load(BOOT); }
void AppScenenManager::goto_postboot() { Load(POSTBOOT); }
void AppScenenManager::goto_app() { Load(APP); }
void AppScenenManager::goto_game() { Load(GAME); }
void AppScenenManager::goto_modeldebug() { Load(MODELTEST); }
void AppScenenManager::goto_ar_si() { Load(AR_SI); }
void AppScenenManager::goto_ar_marker() { Load(AR_MARKER); }
void AppScenenManager::goto_ar_ground() { Load(AR_GROUND); }
