#pragma once
// The sub-cage roster, kept in the key store (SettingsSaves::SUBCALGEDATA). Least form: only the
// reload that applying a loaded save calls; the roster itself arrives with its own task.
class SP {
public:
    // Rebuilds the roster from the key store.
    void LoadSaveString();
};
