/*
 * Runs one saved-games job at a time as a routine that signs in, passes a request to
 * GooglePlayGameServiceSaveControl and waits frame by frame for its answer. Begin resets the
 * shared m_done and m_err, and Job fills m_err before it sets m_done, so a poller that sees true
 * can read the error at once.
 */
#include "services/CloudSave2Main.h"

#include <memory>

#include "engine/Engine.h"
#include "engine/SavedGames.h"

using engine::SavedGames;
using engine::SavedGameStatus;
using MODE = GooglePlayGameServiceSaveControl::MODE;

CloudSave2Main::~CloudSave2Main() {
    // A newer instance may have taken V in its Start; it must stay.
    if (V == this) V = nullptr;
}

void CloudSave2Main::Start() { V = this; }

void CloudSave2Main::Save() { Begin(MODE::SSSave); }
void CloudSave2Main::Load() { Begin(MODE::SSLoad); }
// Opens the saved-games list instead of sending a delete request. Only a failed sign-in or an
// absent machine leaves an error in m_err for this mode.
void CloudSave2Main::Delete() { Begin(MODE::OpenUI); }

void CloudSave2Main::Begin(MODE mode) {
    m_done = false;
    m_err.clear();
    StartRoutine(Job(mode));
}

engine::Routine CloudSave2Main::SignIn(std::string* error) {
    SavedGames* svc = SavedGames::Current();
    if (svc && svc->IsSignedIn()) co_return;
    // The status counts as Canceled until the completion comes.
    auto status = std::make_shared<std::optional<SavedGameStatus>>();
    // The callback holds its own share of status, so an answer that comes after the deadline, when
    // this routine has ended, still writes to live memory.
    if (svc) svc->SignIn([status](SavedGameStatus s) { *status = s; });
    else *status = SavedGameStatus::InternalError;
    engine::Engine& e = engine::Engine::Current();
    const double deadline = e.realtimeSinceStartup() + SIGNIN_TIMEOUT;
    while (!*status && e.realtimeSinceStartup() < deadline) co_await engine::NextFrame{};
    const SavedGameStatus s = status->value_or(SavedGameStatus::Canceled);
    if (s != SavedGameStatus::Success) *error = std::string(AUTH_FAILED) + engine::StatusName(s);
}

engine::Routine CloudSave2Main::Job(MODE mode) {
    std::string signInError;
    co_await SignIn(&signInError);
    if (!signInError.empty()) {
        m_err = signInError;
        m_done = true;
        co_return;
    }
    GooglePlayGameServiceSaveControl* machine = GooglePlayGameServiceSaveControl::V;
    if (!machine) {
        m_err = "no saved-games request machine";
        m_done = true;
        co_return;
    }
    auto answered = std::make_shared<bool>(false);
    machine->m_mode = mode;
    machine->m_reqcb = [answered] { *answered = true; };
    while (!*answered) co_await engine::NextFrame{};
    // The list's outcome is no error: what was deleted is gone either way.
    if (mode != MODE::OpenUI && GooglePlayGameServiceSaveControl::V && GooglePlayGameServiceSaveControl::V->m_err != "Success")
        m_err = GooglePlayGameServiceSaveControl::V->m_err;
    m_done = true;
}
