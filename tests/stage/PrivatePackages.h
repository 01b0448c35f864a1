#pragma once
// A packed folder of the test's own: $HAMSTER_PACKED_DIR points at it while the object lives,
// its package root holds the packages the test copies from the build's content or writes, and
// its trusted list names the packages the test trusts.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "engine/assets/PackageFolders.h"
#include "engine/assets/Sha256.h"

class PrivatePackages {
public:
    explicit PrivatePackages(const std::string& folder)
        : m_built(engine::PackageFolders::Default("").localRoot()), m_root(folder + "/ab2022/android") {
        if (const char* old = std::getenv("HAMSTER_PACKED_DIR")) m_oldEnv = old;
        std::filesystem::create_directories(m_root);
        ::setenv("HAMSTER_PACKED_DIR", folder.c_str(), 1);
        WriteList();
    }
    ~PrivatePackages() {
        if (m_oldEnv)
            ::setenv("HAMSTER_PACKED_DIR", m_oldEnv->c_str(), 1);
        else
            ::unsetenv("HAMSTER_PACKED_DIR");
    }
    PrivatePackages(const PrivatePackages&) = delete;
    PrivatePackages& operator=(const PrivatePackages&) = delete;

    const std::string& root() const { return m_root; }
    // The bytes of a package of the build's content.
    std::vector<unsigned char> Built(const std::string& path) const { return Read(m_built + "/" + path); }
    // Copies a package of the build's content, trusted unless told otherwise.
    void Copy(const std::string& path, bool trusted = true) { Write(path, Built(path), trusted); }
    void Write(const std::string& path, const std::vector<unsigned char>& bytes, bool trusted = true) {
        const std::string file = m_root + "/" + path;
        std::filesystem::create_directories(std::filesystem::path(file).parent_path());
        std::ofstream(file, std::ios::binary | std::ios::trunc)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        if (trusted) Trust(path, bytes);
    }
    void Remove(const std::string& path) { std::filesystem::remove(m_root + "/" + path); }
    // Lists the path with the size and hash of these bytes.
    void Trust(const std::string& path, const std::vector<unsigned char>& bytes) {
        m_list.push_back({{"path", path}, {"size", bytes.size()}, {"sha256", engine::Sha256Hex(bytes)}});
        WriteList();
    }

    static std::vector<unsigned char> Read(const std::string& file) {
        std::ifstream in(file, std::ios::binary);
        EXPECT_TRUE(in) << file;
        return std::vector<unsigned char>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

private:
    void WriteList() {
        nlohmann::json doc{{"packages", m_list}};
        std::ofstream(m_root + "/" + engine::PackageFolders::kPackageList, std::ios::trunc) << doc.dump(1);
    }

    std::string m_built;
    std::string m_root;
    std::optional<std::string> m_oldEnv;
    nlohmann::json m_list = nlohmann::json::array();
};
