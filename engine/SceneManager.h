#pragma once
// Scenes by path: a registry from path to a builder. Loading replaces the non-persistent
// top-level nodes and arrives at the start of the next frame; persistent nodes survive.
#include <functional>
#include <map>
#include <optional>
#include <string>

namespace engine {

class Engine;

class SceneManager {
public:
    using Builder = std::function<void(Engine&)>;

    explicit SceneManager(Engine& e) : m_engine(e) {}
    void Register(const std::string& path, Builder b) { m_builders[path] = std::move(b); }
    bool IsRegistered(const std::string& path) const { return m_builders.count(path) != 0; }

    // Asks for the scene; false (with an error line) when no scene has that path.
    bool LoadScene(const std::string& path);
    const std::string& activeScene() const { return m_active; }
    bool loadPending() const { return m_pending.has_value(); }

    // Called by the frame loop at the start of a frame.
    void ProcessPendingLoad();

private:
    Engine& m_engine;
    std::map<std::string, Builder> m_builders;
    std::optional<std::string> m_pending;
    std::string m_active;
};

} // namespace engine
