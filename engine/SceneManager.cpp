/*
 * Records a requested scene and builds it later; a second request before then replaces the first.
 */
#include "engine/SceneManager.h"

#include "engine/Engine.h"

namespace engine {

bool SceneManager::LoadScene(const std::string& path) {
    if (!IsRegistered(path)) {
        m_engine.log().Error("Scene '" + path + "' couldn't be loaded because it is not registered");
        return false;
    }
    m_pending = path;
    return true;
}

void SceneManager::ProcessPendingLoad() {
    if (!m_pending) return;
    const std::string path = *m_pending;
    // Cleared before the builder runs, so a LoadScene call made inside it stays pending for the
    // next time.
    m_pending.reset();
    m_engine.DestroySceneNodes();
    m_active = path;
    m_builders.at(path)(m_engine);
}

} // namespace engine
