/*
 * Builds a switch's entry name and removes a stored entry of that name; the switch's value depends
 * on neither.
 */
#include "debug/DebugSaveKey.h"

#include "engine/Engine.h"
#include "engine/PreferenceStore.h"

namespace {

std::string UpperAscii(std::string s) {
    // Only a to z change, whatever the locale: "Abc_1" becomes "ABC_1".
    for (char& c : s)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return s;
}

}  // namespace

DebugSaveKey::DebugSaveKey(const std::string& keyWord, bool defState)
    : m_key("KEY_" + UpperAscii(keyWord)), m_defState(defState) {}

DebugSaveKey::DebugSaveKey(bool defState) : m_defState(defState) {}

void DebugSaveKey::ClearSaveData() const {
    if (m_key.empty() || !engine::Engine::HasCurrent()) return;
    engine::PreferenceStore& prefs = engine::Engine::Current().prefs();
    if (prefs.HasKey(m_key)) prefs.DeleteKey(m_key);
}
