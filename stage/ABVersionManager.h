#pragma once
// A dormant reader of package version lists: it merges a server's and a local
// "version_info.json" so that the higher version of each package wins and the local copy wins a
// tie. Nothing in the game creates it or asks it for anything; it is kept for the tools.
//
//   {"version": 3, "elements": [{"name": "ham_bg_model/cage_a.fbx", "size": 1024,
//                                "md5": "…", "version": 2}]}
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Routine.h"

class ABVersionManager : public engine::Component {
public:
    static constexpr const char* kFileName = "version_info.json";

    enum class Type { LOCAL = 0, REMOTE = 1 };

    struct ABVersionInfo {
        struct Element {
            std::string name;
            std::uint32_t size = 0;
            std::string md5;
            std::uint32_t version = 0;
        };
        std::uint32_t version = 0;
        std::vector<Element> elements;

        // The list of a JSON text with these field names; none when the text is no JSON object,
        // a field has the wrong type or a number does not fit 32 bits unsigned. Missing fields
        // keep their defaults.
        static std::optional<ABVersionInfo> FromJson(const std::string& text);
    };

    struct Merged {
        ABVersionInfo::Element element;
        Type type = Type::LOCAL;
    };

    // Reads both lists (either may be skipped with an empty text) and merges them, the remote
    // one first; a list that fails to load stays empty. Runs on this component.
    engine::Routine readVersionInfos(std::string localPath, std::string remoteUrl);
    // Merges one list: an entry is replaced when absent, by a higher version, or by a local one
    // of the same version.
    void addInfos(const ABVersionInfo& info, Type type);
    // baseStr with one "/" before relativeStr.
    static std::string combineUrl(const std::string& baseStr, const std::string& relativeStr);

    std::map<std::string, Merged> getVersionInfos() const { return m_merged; }
    bool isVersionInfosReady() const { return m_isReady; }

    ABVersionInfo localVersionInfos;
    ABVersionInfo remoteVersionInfos;

private:
    bool m_isReady = false;
    std::map<std::string, Merged> m_merged;
};
