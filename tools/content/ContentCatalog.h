#pragma once
// Every asset package of the game's content, written under the package root with the trusted
// list of all packages (path, size and SHA-256), and the packaged material files. The skin
// list, the food settings and the event props are read from the packaged resources so that
// every name they use gets its package.
#include <cstdint>
#include <string>
#include <vector>

namespace content {

struct PackageRecord {
    std::string path;
    std::uint64_t size = 0;
    std::string sha256;
};

class ContentCatalog {
public:
    ContentCatalog(std::string resourcesDir, std::string packageRoot);

    // Writes every package and the package list; false (with the reason) when a file fails.
    bool WriteAll(std::string& error);
    // Writes the packaged material files below `resourcesDir` (hamster and cage materials).
    bool WriteMaterials(const std::string& resourcesDir, std::string& error) const;

    const std::vector<PackageRecord>& records() const { return m_records; }

private:
    class Writer;
    std::string m_resources;
    std::string m_root;
    std::vector<PackageRecord> m_records;
};

}  // namespace content
