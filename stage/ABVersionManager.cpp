/*
 * Reads a remote and a local version list and merges them by package name into one map.
 * readVersionInfos fetches and parses both through FromJson, then hands them to addInfos, which
 * decides entry by entry which side wins. It is a coroutine that waits for the download, so the
 * map is complete only once isVersionInfosReady returns true.
 */
#include "stage/ABVersionManager.h"

#include <filesystem>
#include <limits>
#include <memory>
#include <nlohmann/json.hpp>
#include <utility>

#include "engine/FileUtil.h"
#include "util/WebRequestUtil.h"

namespace {

// A 32-bit unsigned field; false when it is present and no such number.
bool ReadU32(const nlohmann::json& o, const char* key, std::uint32_t& out) {
    // An absent key counts as success and leaves the caller's default in out.
    if (!o.contains(key)) return true;
    const auto& v = o[key];
    // Compared at 64 bits before narrowing: 4294967295 passes, while 4294967296 is refused instead
    // of wrapping to 0.
    if (!v.is_number_unsigned() || v.get<std::uint64_t>() > std::numeric_limits<std::uint32_t>::max()) return false;
    out = static_cast<std::uint32_t>(v.get<std::uint64_t>());
    return true;
}

bool ReadText(const nlohmann::json& o, const char* key, std::string& out) {
    if (!o.contains(key)) return true;
    if (!o[key].is_string()) return false;
    out = o[key].get<std::string>();
    return true;
}

}  // namespace

std::optional<ABVersionManager::ABVersionInfo> ABVersionManager::ABVersionInfo::FromJson(const std::string& text) {
    const nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
    if (!doc.is_object()) return std::nullopt;
    ABVersionInfo info;
    if (!ReadU32(doc, "version", info.version)) return std::nullopt;
    if (doc.contains("elements")) {
        if (!doc["elements"].is_array()) return std::nullopt;
        for (const auto& e : doc["elements"]) {
            // One bad element rejects the whole list, so a caller never gets part of one.
            if (!e.is_object()) return std::nullopt;
            Element el;
            if (!ReadText(e, "name", el.name) || !ReadU32(e, "size", el.size) || !ReadText(e, "md5", el.md5) ||
                !ReadU32(e, "version", el.version))
                return std::nullopt;
            info.elements.push_back(std::move(el));
        }
    }
    return info;
}

std::string ABVersionManager::combineUrl(const std::string& baseStr, const std::string& relativeStr) {
    // Looks only at the end of baseStr, so relativeStr should not start with a slash: "a/" and "b"
    // give "a/b", but "a" and "/b" give "a//b".
    if (!baseStr.empty() && baseStr.back() == '/') return baseStr + relativeStr;
    return baseStr + "/" + relativeStr;
}

void ABVersionManager::addInfos(const ABVersionInfo& info, Type type) {
    for (const ABVersionInfo::Element& e : info.elements) {
        const auto it = m_merged.find(e.name);
        // The absent case is tested first because it must not be dereferenced. Remote 2 against
        // local 2 ends local, and remote 3 against local 2 stays remote, whichever list is added
        // first.
        const bool replace = it == m_merged.end() || e.version > it->second.element.version ||
                             (e.version == it->second.element.version && type == Type::LOCAL);
        if (replace) m_merged[e.name] = Merged{e, type};
    }
}

engine::Routine ABVersionManager::readVersionInfos(std::string localPath, std::string remoteUrl) {
    // Cleared before the wait, so a second read does not show old results as ready.
    m_isReady = false;
    localVersionInfos = {};
    remoteVersionInfos = {};
    m_merged.clear();
    if (!remoteUrl.empty()) {
        // Stays without a value if the callback is not called, which tells a failed download from
        // an empty body.
        auto got = std::make_shared<std::optional<std::string>>();
        engine::RoutineHandle h = WebRequestUtil::GetTextFile(
            combineUrl(remoteUrl, kFileName), [got](const std::string& body) { *got = body; }, this);
        co_await h;
        if (*got)
            if (auto info = ABVersionInfo::FromJson(**got)) remoteVersionInfos = std::move(*info);
    }
    if (!localPath.empty()) {
        if (const auto text = engine::ReadWholeFile(std::filesystem::path(localPath) / kFileName))
            if (auto info = ABVersionInfo::FromJson(*text)) localVersionInfos = std::move(*info);
    }
    addInfos(remoteVersionInfos, Type::REMOTE);
    addInfos(localVersionInfos, Type::LOCAL);
    // Set even when both lists failed to load, so ready means finished, not that entries were
    // found.
    m_isReady = true;
}
