#pragma once
// The saved-games request machine: opens the cloud's saved game, writes or reads its data,
// applies read data to the key table, or shows the saved-games list, each ended by its
// completion or a 30 s time-out on the real-time clock, and reports a text in m_err ("Success"
// for a save or load that worked). A caller writes m_mode, then m_reqcb.
//
//   start: S_START > S_INITIALIZE > S_WAITREQ
//   save:  S_WAITREQ > S_SSSave > S_REQCB > S_WAITREQ   (S_SAVE: the same on the game "TEST")
//   load:  S_WAITREQ > S_SSLoad > S_REQCB > S_WAITREQ   (S_LOAD: the same on the game "TEST")
//   list:  S_WAITREQ > S_OPENUI > S_REQCB > S_WAITREQ
//   other: S_WAITREQ > S_SSInit > S_REQCB; mode none: S_WAITREQ > S_ERROR > S_REQCB
#include <functional>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/SavedGames.h"
#include "framework/StateStepper.h"
#include "util/EnumInfo.h"

#define GOOGLEPLAYGAMESERVICESAVECONTROL_MODE_VALUES(X) \
    X(none, 0) X(OpenUI, 1) X(Save, 2) X(Load, 3) X(SSInit, 4) X(SSSave, 5) X(SSLoad, 6)

class GooglePlayGameServiceSaveControl : public engine::Component,
                                         public StateStepper<GooglePlayGameServiceSaveControl> {
public:
    using StateOwner = GooglePlayGameServiceSaveControl;
    using State = StateStepper<GooglePlayGameServiceSaveControl>::State;
    ENUM_CLASS(MODE, GOOGLEPLAYGAMESERVICESAVECONTROL_MODE_VALUES);

    static constexpr const char* cCloudSaveName = "Kivoral_savedata";
    static constexpr const char* cTestSaveName = "TEST";
    static constexpr float TIMEOUT = 30.0f;
    static constexpr const char* LIST_TITLE = "Select saved game";
    static constexpr int LIST_MAX = 5;
    static constexpr const char* ERROR_TEXT = "{F344AE5D-A1DB-4D1B-835C-81DFC2A4E13A}";
    // The previous save text, kept beside the save file before a restore replaces the table.
    static constexpr const char* BEFORE_RESTORE_SUFFIX = ".before-restore";

    static inline GooglePlayGameServiceSaveControl* V = nullptr;

    MODE m_mode = MODE::none;
    std::function<void()> m_reqcb;
    std::string m_err;
    bool m_openui_done = false;
    bool m_done = false;
    float m_timer = 0.0f;

    ~GooglePlayGameServiceSaveControl() override;
    void Start() override;
    void Update() override;

    void S_START(bool bFirst);
    void S_INITIALIZE(bool bFirst);
    void S_WAITREQ(bool bFirst);
    void S_OPENUI(bool bFirst);
    void S_SAVE(bool bFirst);
    void S_LOAD(bool bFirst);
    void S_SSInit(bool bFirst);
    void S_SSSave(bool bFirst);
    void S_SSLoad(bool bFirst);
    void S_REQCB(bool bFirst);
    void S_ERROR(bool bFirst);
    void S_END(bool bFirst);

    // The checks a downloaded text must pass before it replaces the key table: a save text
    // under the save key whose every value fits its key's form. The error number otherwise
    // (1: no UTF-8, 2: empty, 3: unreadable); 0 when it may be applied.
    static int CheckCloudText(const std::vector<unsigned char>& bytes, std::string& text);

private:
    static double RealTime();
    // Starts the timed request; false when it already ended (auth error, a start that threw).
    void BeginTimed();
    void Finish(const std::string& err);
    bool TimedOut();
    // The steps of a save or load on the named game; their completions hold the request's
    // generation, so an answer after the time-out changes nothing.
    void StartSave(const std::string& name);
    void StartLoad(const std::string& name);
    void OnSaveOpened(unsigned gen, engine::SavedGameStatus s, const engine::SavedGameMetadata& game);
    void OnLoadOpened(unsigned gen, engine::SavedGameStatus s, const engine::SavedGameMetadata& game);
    void OnRead(unsigned gen, engine::SavedGameStatus s, const std::vector<unsigned char>& bytes);
    void RunTimed(bool bFirst, void (GooglePlayGameServiceSaveControl::*start)(const std::string&), const char* name);

    unsigned m_generation = 0;
};
