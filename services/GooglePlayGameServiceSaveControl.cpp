/*
 * Carries out one saved-game request at a time as a state machine that Update steps. S_WAITREQ
 * turns the caller's mode into a state, and S_REQCB hands control back once m_err holds the
 * result. Saving and loading share RunTimed, which starts a chain of service callbacks and then
 * polls m_done and the deadline. The callbacks never change state themselves: they go on to the
 * next service call or record a result through Finish. m_generation ties each callback to its
 * request, so an answer to an ended request is dropped.
 */
#include "services/GooglePlayGameServiceSaveControl.h"

#include <stdexcept>
#include <utility>

#include "engine/AtomicFile.h"
#include "engine/Engine.h"
#include "framework/Debug.h"
#include "model/PlayerPrefsUtil.h"
#include "model/SaveValueForm.h"

using engine::SavedGames;
using engine::SavedGameStatus;
using engine::StatusName;

namespace {

// Each text begins the m_err of one failing step, and its marker tells apart steps that share the
// same first line. The Threw texts are followed by an exception's message, kOpenSaveFailed by the
// name of the status the service answered with.
const char* const kOpenSaveThrew = "save error\n{0396541F-6768-4BD3-A8B4-9C796F2EC004}\n";
const char* const kCommitThrew = "save error\n{7E295880-F07C-4320-86AA-02167AC4036A}\n";
const char* const kOpenLoadThrew = "load error\n{D8305711-60E4-4E0F-BB83-9899CCABA98D}\n";
const char* const kReadThrew = "load error\n{57B1B552-56D7-4D3B-AD9E-E293C715A120}";
const char* const kListThrew = "OpenUI Error\n{3076C043-F9D0-4D04-B9A6-FD546B03E154}\n";
const char* const kOpenSaveFailed = "save error\n{80765586-5A7A-4CF5-A118-588FC67A5E14}\n";

// Walks the bytes one code point at a time: the lead byte gives the number n of continuation bytes
// and the top bits of the value. E3 81 82 has n = 2 and starts with 3, then becomes 0xC1 and
// finally 0x3042.
bool IsUtf8(const std::vector<unsigned char>& b) {
    for (size_t i = 0; i < b.size();) {
        const unsigned char c = b[i];
        if (c < 0x80) {
            ++i;
            continue;
        }
        size_t n = 0;
        unsigned cp = 0;
        if ((c & 0xE0) == 0xC0) n = 1, cp = c & 0x1F;
        else if ((c & 0xF0) == 0xE0) n = 2, cp = c & 0x0F;
        else if ((c & 0xF8) == 0xF0) n = 3, cp = c & 0x07;
        else return false;
        // The sequence needs n bytes after the lead byte, so a text cut off in the middle of a
        // character fails here, before the loop could read past the end.
        if (b.size() - i <= n) return false;
        for (size_t k = 1; k <= n; ++k) {
            if ((b[i + k] & 0xC0) != 0x80) return false;
            cp = (cp << 6) | (b[i + k] & 0x3F);
        }
        // Overlong forms, surrogates and values past U+10FFFF are no UTF-8.
        static constexpr unsigned kLeast[] = {0, 0x80, 0x800, 0x10000};
        // kLeast is indexed by n. C0 80 decodes to 0 with n = 1, which is below 0x80, so this
        // overlong form is refused.
        if (cp < kLeast[n] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
        i += n + 1;
    }
    return true;
}

// Keeps the current save file's text beside it, so a restore can be undone by hand.
void KeepPreviousSave() {
    const auto previous = PlayerPrefsUtil::LoadPersistent();
    if (!previous || previous->empty()) return;
    std::string error;
    // A failed copy is only logged, and the restore that follows still goes ahead.
    if (engine::WriteFileAtomically(PlayerPrefsUtil::PERSISTENT_FILE() +
                                        GooglePlayGameServiceSaveControl::BEFORE_RESTORE_SUFFIX,
                                    *previous, true, error) == engine::AtomicWrite::Failed)
        Debug::Log("The save before the restore could not be kept: " + error);
}

}  // namespace

GooglePlayGameServiceSaveControl::~GooglePlayGameServiceSaveControl() {
    // V may already point to another instance that ran S_INITIALIZE later, so it is cleared only
    // when it is this one.
    if (V == this) V = nullptr;
}

void GooglePlayGameServiceSaveControl::Start() { m_nextfunc = ST(S_START); }

void GooglePlayGameServiceSaveControl::Update() { Step(); }

double GooglePlayGameServiceSaveControl::RealTime() { return engine::Engine::Current().realtimeSinceStartup(); }

// The text may be used only when the result is 0: it stays untouched on 1, but on 2 and 3 it has
// already been overwritten.
int GooglePlayGameServiceSaveControl::CheckCloudText(const std::vector<unsigned char>& bytes, std::string& text) {
    if (!IsUtf8(bytes)) return 1;
    text.assign(bytes.begin(), bytes.end());
    if (text.empty()) return 2;
    const auto key = PlayerPrefsUtil::SaveKey();
    // A missing save key leaves the table empty and so ends in 3, just like a text that cannot be
    // read with the key.
    const auto table = key ? PlayerPrefsUtil::ReadSaveText(*key, text) : std::nullopt;
    if (!table) return 3;
    for (const auto& [k, v] : *table)
        if (!SaveValueForm::Fits(k, v)) return 3;
    return 0;
}

void GooglePlayGameServiceSaveControl::S_START(bool) { GoNow(ST(S_INITIALIZE)); }

// Clears the request fields, so a request placed before this state has run is lost.
void GooglePlayGameServiceSaveControl::S_INITIALIZE(bool) {
    V = this;
    m_mode = MODE::none;
    m_reqcb = nullptr;
    GoNextFrame(ST(S_WAITREQ));
}

void GooglePlayGameServiceSaveControl::S_WAITREQ(bool) {
    // The callback is the signal that a request exists; m_mode alone starts nothing. No state
    // resets m_mode after a request, so the caller has to set it for each one.
    if (!m_reqcb) return;  // nothing to do yet
    m_err.clear();
    switch (m_mode) {
        case MODE::OpenUI: return GoNextFrame(ST(S_OPENUI));
        case MODE::Save: return GoNextFrame(ST(S_SAVE));
        case MODE::Load: return GoNextFrame(ST(S_LOAD));
        case MODE::SSInit: return GoNextFrame(ST(S_SSInit));
        case MODE::SSSave: return GoNextFrame(ST(S_SSSave));
        case MODE::SSLoad: return GoNextFrame(ST(S_SSLoad));
        default: return GoNextFrame(ST(S_ERROR));
    }
}

void GooglePlayGameServiceSaveControl::S_OPENUI(bool bFirst) {
    if (bFirst) {
        m_openui_done = false;
        // The new number makes callbacks of earlier requests stale. It is raised, and
        // m_openui_done cleared, before ShowList, so even a callback made during that call counts.
        const unsigned gen = ++m_generation;
        engine::Ref<GooglePlayGameServiceSaveControl> self(this);
        try {
            SavedGames* svc = SavedGames::Current();
            // Thrown into the handler below, so a missing service ends the request in the same way
            // as a list that fails to open.
            if (!svc) throw std::runtime_error("no saved-games service");
            svc->ShowList({LIST_TITLE, LIST_MAX, false, true}, [self, gen](bool selected) {
                if (!self || self->m_generation != gen) return;
                self->m_err = selected ? "ok selected!" : "Open UI Error";
                self->m_openui_done = true;
            });
        } catch (const std::exception& e) {
            m_err = std::string(kListThrew) + e.what();
            m_openui_done = true;
        }
    }
    // Unlike the states run by RunTimed, this one has no deadline: it stays until the list answers
    // or opening it throws.
    if (!m_openui_done) return;
    GoNextFrame(ST(S_REQCB));
}

// Must run before the start step, which may call Finish at once; clearing m_done afterwards would
// lose that result. At 100 s on the real-time clock the deadline becomes 130 s.
void GooglePlayGameServiceSaveControl::BeginTimed() {
    m_done = false;
    m_timer = static_cast<float>(RealTime() + TIMEOUT);
    ++m_generation;
}

// Only records the result. RunTimed sees m_done in the same call or at a later step and then
// leaves the state.
void GooglePlayGameServiceSaveControl::Finish(const std::string& err) {
    m_err = err;
    m_done = true;
}

bool GooglePlayGameServiceSaveControl::TimedOut() { return RealTime() >= m_timer; }

// The first call starts the request and every call checks it, so an immediate failure such as
// "auth error" goes on without waiting. A result that is already in wins over a deadline passed in
// the same frame.
void GooglePlayGameServiceSaveControl::RunTimed(bool bFirst, void (GooglePlayGameServiceSaveControl::*start)(const std::string&),
                                                const char* name) {
    if (bFirst) {
        BeginTimed();
        (this->*start)(name);
    }
    if (!m_done && !TimedOut()) return;  // nothing to do yet
    if (!m_done) {
        ++m_generation;  // a late answer finds the request ended
        m_err = "timeout";
    }
    GoNextFrame(ST(S_REQCB));
}

void GooglePlayGameServiceSaveControl::S_SSSave(bool bFirst) { RunTimed(bFirst, &GooglePlayGameServiceSaveControl::StartSave, cCloudSaveName); }
void GooglePlayGameServiceSaveControl::S_SSLoad(bool bFirst) { RunTimed(bFirst, &GooglePlayGameServiceSaveControl::StartLoad, cCloudSaveName); }
void GooglePlayGameServiceSaveControl::S_SAVE(bool bFirst) { RunTimed(bFirst, &GooglePlayGameServiceSaveControl::StartSave, cTestSaveName); }
void GooglePlayGameServiceSaveControl::S_LOAD(bool bFirst) { RunTimed(bFirst, &GooglePlayGameServiceSaveControl::StartLoad, cTestSaveName); }

// First half of a save: opens the game by name and leaves the commit to OnSaveOpened. The
// generation is copied here, after BeginTimed has raised it, and travels with the callbacks.
void GooglePlayGameServiceSaveControl::StartSave(const std::string& name) {
    SavedGames* svc = SavedGames::Current();
    if (!svc || !svc->IsSignedIn()) return Finish("auth error");
    const unsigned gen = m_generation;
    engine::Ref<GooglePlayGameServiceSaveControl> self(this);
    try {
        svc->Open(name, engine::SavedGameSource::ReadNetworkOnly, engine::ConflictPolicy::UseMostRecentlySaved,
                  [self, gen](SavedGameStatus s, const engine::SavedGameMetadata& game) {
                      if (self) self->OnSaveOpened(gen, s, game);
                  });
    } catch (const std::exception& e) {
        Finish(std::string(kOpenSaveThrew) + e.what());
    }
}

void GooglePlayGameServiceSaveControl::OnSaveOpened(unsigned gen, SavedGameStatus s, const engine::SavedGameMetadata& game) {
    if (gen != m_generation) return;
    if (s != SavedGameStatus::Success) return Finish(std::string(kOpenSaveFailed) + StatusName(s));
    // The save text is read when the game has opened, not when the request was made, so a change
    // made in between is included.
    const std::string text = PlayerPrefsUtil::CUR_SAVEVAL.value_or("");
    engine::Ref<GooglePlayGameServiceSaveControl> self(this);
    try {
        SavedGames::Current()->Commit(game, std::vector<unsigned char>(text.begin(), text.end()), [self, gen](SavedGameStatus c) {
            if (!self || self->m_generation != gen) return;
            self->Finish(c == SavedGameStatus::Success ? std::string("Success") : std::string("save error ") + StatusName(c));
        });
    } catch (const std::exception& e) {
        Finish(std::string(kCommitThrew) + e.what());
    }
}

// First half of a load; OnLoadOpened then asks for the data and OnRead checks and applies it.
// PlayerPrefsUtil::Save runs before anything else, even when the request then ends in "auth
// error".
void GooglePlayGameServiceSaveControl::StartLoad(const std::string& name) {
    PlayerPrefsUtil::Save();
    SavedGames* svc = SavedGames::Current();
    if (!svc || !svc->IsSignedIn()) return Finish("auth error");
    const unsigned gen = m_generation;
    engine::Ref<GooglePlayGameServiceSaveControl> self(this);
    try {
        svc->Open(name, engine::SavedGameSource::ReadNetworkOnly, engine::ConflictPolicy::UseUnmerged,
                  [self, gen](SavedGameStatus s, const engine::SavedGameMetadata& game) {
                      if (self) self->OnLoadOpened(gen, s, game);
                  });
    } catch (const std::exception& e) {
        Finish(std::string(kOpenLoadThrew) + e.what());
    }
}

void GooglePlayGameServiceSaveControl::OnLoadOpened(unsigned gen, SavedGameStatus s, const engine::SavedGameMetadata& game) {
    if (gen != m_generation) return;
    if (s != SavedGameStatus::Success) return Finish(std::string("error ") + StatusName(s));
    engine::Ref<GooglePlayGameServiceSaveControl> self(this);
    try {
        SavedGames::Current()->Read(game, [self, gen](SavedGameStatus r, const std::vector<unsigned char>& bytes) {
            if (self) self->OnRead(gen, r, bytes);
        });
    } catch (const std::exception& e) {
        Finish(std::string(kReadThrew) + e.what());
    }
}

void GooglePlayGameServiceSaveControl::OnRead(unsigned gen, SavedGameStatus s, const std::vector<unsigned char>& bytes) {
    if (gen != m_generation) return;
    if (s != SavedGameStatus::Success) return Finish(std::string("error ") + StatusName(s));
    std::string text;
    // The checks come first, so rejected data neither touches the running game nor replaces the
    // kept copy. Bytes that are no UTF-8 are reported as "error #1".
    if (const int error = CheckCloudText(bytes, text)) return Finish("error #" + std::to_string(error));
    // Has to come before the apply step, since it keeps the save as it was before the cloud text
    // takes over.
    KeepPreviousSave();
    Finish(PlayerPrefsUtil::apply_to_game_from_cloud(text) ? "Success" : "error #3");
}

void GooglePlayGameServiceSaveControl::S_SSInit(bool) { GoNextFrame(ST(S_REQCB)); }

void GooglePlayGameServiceSaveControl::S_REQCB(bool) {
    // The member is emptied before the call, so the callback can place the next request in m_reqcb
    // and S_WAITREQ will find it. m_err has to be read before that request starts, because
    // S_WAITREQ clears it.
    auto cb = std::exchange(m_reqcb, nullptr);
    if (cb) cb();
    GoNextFrame(ST(S_WAITREQ));
}

void GooglePlayGameServiceSaveControl::S_ERROR(bool) {
    // The caller would wait for ever: the error is shown and the request answered with it.
    Debug::LogError(ERROR_TEXT);
    m_err = ERROR_TEXT;
    GoNextFrame(ST(S_REQCB));
}

void GooglePlayGameServiceSaveControl::S_END(bool) {}
