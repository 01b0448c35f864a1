#pragma once
// The build-time switches. Each is made on its first read and the same object afterwards; its
// value is the build's and never changes (DebugSaveKey). A reader tests m_use() and takes the
// live branch; the comment of a switch says what its value selects, "none" when nothing reads it.
#include "debug/DebugSaveKey.h"

class DebugPrimary {
public:
    // On: the log viewer's watermark flag follows the accelerometer's z above 0.8.
    static DebugSaveKey& USE_WATERMARK180();
    static DebugSaveKey& USE_CAMERADBGGUI();
    // Off: the home debug panels never count as active.
    static DebugSaveKey& USE_UIHOMEDBGUI();
    // Off: the normal title, and a preload that builds the stage.
    static DebugSaveKey& USE_UITITLEDBGUI();
    static DebugSaveKey& USE_PRAMDBGGUI();
    // Off: DebugParameter::bFixShow.
    static DebugSaveKey& USE_PRAMFIXSHOWDBGGUI();
    static DebugSaveKey& USE_DBGTERMGUI();
    static DebugSaveKey& USE_TERMFIXSHOWDBGGUI();
    // On: the main flow's AI flag follows G::b_ai_ok.
    static DebugSaveKey& USE_GAMEAIDEBUGSEQUENCE();
    static DebugSaveKey& USE_LOCALIZEDEBUG();
    // Off: the shop's hamster list stays visible.
    static DebugSaveKey& USE_HOMESHOPHAMCORNERDEBUG();
    static DebugSaveKey& USE_NAMECHANGEDEBUG();
    static DebugSaveKey& USE_HAMSTERBABYDEBUG();
    // Off: the album replays the chosen event.
    static DebugSaveKey& USE_FAMILYMOTIONDEBUG();
    // On: the home entry starts the everyday motion script.
    static DebugSaveKey& USE_HAMSTERMOVEATSTART();
    // On: the stage shows the version label.
    static DebugSaveKey& USE_VERSIONANDFPSSHOW();
    // Off: the logo and the tutorial wait their normal times.
    static DebugSaveKey& USE_TUTODBG_SAVETIME();
    static DebugSaveKey& USE_TUTODBG_SKIP_OP1();
    static DebugSaveKey& USE_TUTODBG_SKIP_OP2();
    static DebugSaveKey& USE_TUTODBG_NOPLAY();
    static DebugSaveKey& USE_FREECAMMODEONLY();
    static DebugSaveKey& USE_ALBUMDEBUGMODE();
    // On: the album camera goes on to its second done state.
    static DebugSaveKey& USE_ALBUMANGLEADJUST();
    // On: the model builder takes its clips from the clip-set packages.
    static DebugSaveKey& USE_ABSET_ANIMCLIPS();
    // Off: no detail message boxes after the away simulation.
    static DebugSaveKey& USE_DETAILMESSAGEBOX();
    static DebugSaveKey& USE_ADTEST_SAMPLE_OR_REGISTERED();
    // Off: banner requests create and destroy the banner view.
    static DebugSaveKey& USE_DISABLE_BANNER();
    static DebugSaveKey& USE_UNEXPECTED_BANNER();
    // Off: the reward-mail interval is not shortened.
    static DebugSaveKey& USE_SHORTEN_MAILAD_INTERVAL();
    // Off: no log line at state changes.
    static DebugSaveKey& USE_UI_STATEMACHINE_LOG();
    static DebugSaveKey& USE_MOVECMD_LOG_DIALOG();
    static DebugSaveKey& USE_MOVECMD_JUMP_W_YELD();
    // Off: the motion script's random step waits for its key.
    static DebugSaveKey& USE_MOVECMD_RANDOM_DEBUG();
    static DebugSaveKey& USE_MOVECMD_PRINTLOG_ENABLE();
    // Off: the shop loads "homeshopUI_Ham"; the tutorial skips the pet-hotel question.
    static DebugSaveKey& USE_PETHOTELSHOW();
    static DebugSaveKey& USE_REWARDAD_TEST2();
    // Forced off, with no entry name.
    static DebugSaveKey& USE_TOKYOGAMESHOW2019();
    // Off: an expired exchange code is refused.
    static DebugSaveKey& USE_IGNORE_QRCODE_TIMEOUT();
    static DebugSaveKey& USE_CALCLEAVE_AI_OFF();
    static DebugSaveKey& USE_DELETEALL_PANEL_PREFAB();
    // Off: no banner at the bottom of the home screen.
    static DebugSaveKey& USE_HOME_ADBANNER_ENABLE();
    // On: the home banner sits at the top and the header makes room for it.
    static DebugSaveKey& USE_HOMETOP_ADBANNER_ENABLE();
};
