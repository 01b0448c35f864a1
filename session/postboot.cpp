/*
 * Takes a time limit at Start and calls goto_app from updates past it.
 */
#include "session/postboot.h"

#include "engine/Engine.h"
#include "session/AppScenenManager.h"

void postboot::Start() { m_limit = static_cast<float>(engine::Engine::Current().time()) + WAIT; }

void postboot::Update() {
    if (engine::Engine::Current().time() > m_limit) AppScenenManager::goto_app();
}
