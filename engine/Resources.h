#pragma once
// Packaged resources: texts and bytes read by path below the resources root.
//
// Paths use "/" and are relative to the root; "..", absolute paths and backslashes are refused
// with an error line. A path may omit its extension ("SettingIni/camera" finds camera.ini).
#include <optional>
#include <string>
#include <vector>

namespace engine {

class Log;

class Resources {
public:
    Resources(std::string root, Log& log, std::string builtRoot = DefaultBuiltRoot())
        : m_root(std::move(root)), m_builtRoot(std::move(builtRoot)), m_log(log) {}

    // The build tree's folder of generated resources (empty when the build names none).
    static std::string DefaultBuiltRoot();

    const std::string& root() const { return m_root; }
    const std::string& builtRoot() const { return m_builtRoot; }
    void SetRoot(std::string root) { m_root = std::move(root); }

    std::optional<std::string> LoadText(const std::string& path) const;
    std::optional<std::vector<unsigned char>> LoadBytes(const std::string& path) const;
    bool Exists(const std::string& path) const { return Resolve(path).has_value(); }
    // The file behind a resource path, or none when missing or refused.
    std::optional<std::string> Resolve(const std::string& path) const;
    // Whether a path stays inside the root; refusals write an error line.
    bool IsSafePath(const std::string& path) const;

private:
    static std::optional<std::string> ResolveIn(const std::string& root, const std::string& path);

    std::string m_root;
    std::string m_builtRoot;
    Log& m_log;
};

} // namespace engine
