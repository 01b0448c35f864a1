#pragma once
// The saved-games job runner: Save, Load and Delete each sign the player in (manually when the
// platform does not report a signed-in player; a sign-in that never completes ends after 30 s as
// Canceled) and then hand one request to the request machine. The caller polls m_done, then reads
// m_err (empty on success).
//
//   job: sign-in > GooglePlayGameServiceSaveControl (SSSave | SSLoad | OpenUI) > m_done
#include <optional>
#include <string>

#include "engine/Component.h"
#include "engine/Routine.h"
#include "services/GooglePlayGameServiceSaveControl.h"

class CloudSave2Main : public engine::Component {
public:
    static constexpr const char* AUTH_FAILED = "Authentication failed with status: ";
    static constexpr double SIGNIN_TIMEOUT = 30.0;

    static inline CloudSave2Main* V = nullptr;

    std::optional<bool> m_done;
    std::string m_err;

    ~CloudSave2Main() override;
    void Start() override;

    void Save();
    void Load();
    void Delete();

private:
    void Begin(GooglePlayGameServiceSaveControl::MODE mode);
    engine::Routine Job(GooglePlayGameServiceSaveControl::MODE mode);
    // The sign-in step: empty, or the sign-in error.
    engine::Routine SignIn(std::string* error);
};

// The other platform's saved-games control: nothing to do on this one.
class iOS_SaveControl : public engine::Component {
public:
    iOS_SaveControl() = default;
    void Start() override {}
    void Update() override {}
};
