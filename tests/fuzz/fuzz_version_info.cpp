// The package version list reader; an unreadable list (none) is its documented outcome. Merging
// what it reads keeps one entry per name.
#include <set>

#include "stage/ABVersionManager.h"
#include "tests/fuzz/FuzzWorld.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const auto info = ABVersionManager::ABVersionInfo::FromJson(fuzz::Text(data, size));
    if (!info) return 0;
    ABVersionManager merger;
    merger.addInfos(*info, ABVersionManager::Type::REMOTE);
    merger.addInfos(*info, ABVersionManager::Type::LOCAL);
    std::set<std::string> names;
    for (const auto& e : info->elements) names.insert(e.name);
    const auto merged = merger.getVersionInfos();
    if (merged.size() != names.size()) fuzz::Finding("the merge lost or invented a name");
    for (const auto& [name, m] : merged)
        if (m.type != ABVersionManager::Type::LOCAL) fuzz::Finding("a tie did not go to the local list");
    return 0;
}
