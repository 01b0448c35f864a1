#pragma once
// The daily and repeating missions, kept in the key store (SettingsSaves::MISSIONDATA). Least
// form: only the reload that applying a loaded save calls; the records arrive with their own task.
class Mission {
public:
    // Rebuilds the mission list from the key store.
    void LoadSaveData();
};
