#pragma once
// A value of SettingIni/debug.ini for the debug tools, or the shipped default when the file,
// the key or a readable file is missing: a broken settings file never stops a debug tool.
#include <exception>
#include <string>

#include "data/SettingIni.h"
#include "model/G.h"

struct DebugSetting {
    static std::string Get(const std::string& key, const std::string& fallback) {
        try {
            const auto value = SettingIni::get(G::kDebugIni, key);
            return value && !value->empty() ? *value : fallback;
        } catch (const std::exception&) {
            return fallback;
        }
    }
};
