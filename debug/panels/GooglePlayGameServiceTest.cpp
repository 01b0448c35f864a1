/*
 * Signs in to the saved-games service and posts requests to GooglePlayGameServiceSaveControl. Both
 * sign-in paths end in OnSignIn(), which turns the outcome into m_gps_msg, the text that the login
 * button shows. The sign-in starts with the component whether or not the panel is open, so the
 * message may already be settled when m_enabled is set. Requests go through two fields of the save
 * control, its mode and its callback.
 */
#include "debug/panels/GooglePlayGameServiceTest.h"

#include "debug/DebugLog.h"
#include "engine/Engine.h"
#include "services/GooglePlayGameServiceSaveControl.h"

namespace {

using Mode = GooglePlayGameServiceSaveControl::MODE;

// The saved-games request buttons, shown while no request runs.
struct RequestButton {
    const char* caption;
    Mode mode;
};
constexpr RequestButton kRequests[] = {
    {"Saved Game\nOpen UI\n", Mode::OpenUI},
    {"Social Saved Game\nSave\n", Mode::SSSave},
    {"Social Saved Game\nLoad\n", Mode::SSLoad},
};

}  // namespace

GooglePlayGameServiceTest::~GooglePlayGameServiceTest() {
    // Leaves V alone if another panel has replaced this one.
    if (V == this) V = nullptr;
}

void GooglePlayGameServiceTest::Start() {
    V = this;
    m_enabled = false;
    // Silent: the automatic sign-in never makes an account.
    if (engine::SavedGames* service = engine::SavedGames::Current()) {
        // The answer may come after the panel is gone, so the callback holds a reference and tests
        // it instead of using this directly.
        engine::Ref<GooglePlayGameServiceTest> self(this);
        service->SignInAutomatically(
            [self](engine::SavedGameStatus status, const std::string& name, const std::string& id) {
                if (GooglePlayGameServiceTest* panel = self.get())
                    panel->OnSignIn(status, name, id);
            });
    }
}

void GooglePlayGameServiceTest::OnSignIn(engine::SavedGameStatus status, const std::string& name,
                                         const std::string& id) {
    if (status == engine::SavedGameStatus::Success) {
        m_gps_msg = "Authentication succeeded.\nuser=" + name + "\nid=" + id;
        DebugLog::Silent("GooglePlayGameServiceTest: signed in");
    } else {
        m_gps_msg = std::string("Authentication failed: ") + engine::StatusName(status);
        DebugLog::Silent("GooglePlayGameServiceTest: sign-in failed");
    }
}

void GooglePlayGameServiceTest::ManualSignIn() {
    engine::SavedGames* service = engine::SavedGames::Current();
    if (!service) {
        // Without a service the press still gets a visible answer, a failure message; Start()
        // passes over the same case silently.
        OnSignIn(engine::SavedGameStatus::InternalError, "", "");
        return;
    }
    engine::Ref<GooglePlayGameServiceTest> self(this);
    service->SignIn([self](engine::SavedGameStatus status) {
        GooglePlayGameServiceTest* panel = self.get();
        if (!panel) return;
        if (status != engine::SavedGameStatus::Success) {
            panel->OnSignIn(status, "", "");
            return;
        }
        // The manual sign-in tells only its status: the account's name and id come from the
        // silent sign-in that follows.
        engine::SavedGames* again = engine::SavedGames::Current();
        // The service is fetched anew because this runs in a later callback, when the earlier
        // pointer need not hold.
        if (!again) return;
        again->SignInAutomatically(
            [self](engine::SavedGameStatus s, const std::string& name, const std::string& id) {
                if (GooglePlayGameServiceTest* p = self.get()) p->OnSignIn(s, name, id);
            });
    });
}

void GooglePlayGameServiceTest::Request(int mode) {
    GooglePlayGameServiceSaveControl* save = GooglePlayGameServiceSaveControl::V;
    if (!save) return;
    // The mode is set before the callback, because a set m_reqcb marks a request as pending.
    save->m_mode = static_cast<Mode>(mode);
    save->m_reqcb = [] { DebugLog::Silent("done"); };
}

std::string GooglePlayGameServiceTest::LoginCaption() const {
    return std::string(kServiceName) + "\nManual Login\n" + m_gps_msg;
}

void GooglePlayGameServiceTest::DrawPanel() {
    if (!m_enabled) return;
    if (gui().BeginArea("GooglePlayGameServiceTest", WholeScreen())) {
        gui().Button(kExplanation);
        if (gui().Button(kOff)) m_enabled = false;
        if (gui().Button(LoginCaption())) ManualSignIn();
        GooglePlayGameServiceSaveControl* save = GooglePlayGameServiceSaveControl::V;
        // While a callback is set, neither the last error nor the request buttons are drawn, so
        // this panel can't overwrite a pending request.
        if (save && !save->m_reqcb) {
            gui().Button("error=\n" + save->m_err);
            for (const RequestButton& r : kRequests)
                if (gui().Button(r.caption)) Request(static_cast<int>(r.mode));
        }
    }
    gui().EndArea();
}
