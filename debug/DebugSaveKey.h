#pragma once
// One build switch: its value is fixed when it is made. It carries the name of a preference entry
// but never reads it, and a write is accepted and ignored, so no run-time toggle changes a build.
#include <string>

class DebugSaveKey {
public:
    // A switch with a key word: its entry name is "KEY_" + the word in upper case.
    DebugSaveKey(const std::string& keyWord, bool defState);
    // A forced switch: no entry name.
    explicit DebugSaveKey(bool defState);

    DebugSaveKey(const DebugSaveKey&) = delete;
    DebugSaveKey& operator=(const DebugSaveKey&) = delete;

    // The preference entry name; empty for a forced switch.
    const std::string m_key;
    const bool m_defState;

    // The switch's value: always the value it was made with.
    bool m_use() const { return m_defState; }
    void set_m_use(bool) {}

    // Deletes the preference entry named m_key when there is one.
    void ClearSaveData() const;
};
