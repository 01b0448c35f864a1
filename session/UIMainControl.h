#pragma once
// The main flow machine of the session: it runs the whole time the application is up. At start
// it asks the content server for the version text in the background, clears the package cache on
// a new build, opens the asset loader, loads the extra-texture list, fits the safe area, creates
// every screen once, shows the logo (first run) or keeps the splash cover (later starts), asks
// for an update or the terms when due, and enters the tutorial or the title; from the title it
// starts the game, builds the stage and enters home. The home loop takes over at S_PREPARE_INPUT.
//
// Every waiting state has one bool flag: cleared on the first call, set by the callback of the
// request it wrote (Raise), polled on later calls. States move with GoNextFrame (the next state
// is entered at the next update) or GoNow (it runs within this update).
//
// ==== Index ====
// The class is written in files by phase; every file and this header mark their phases with one
// banner form, `// ==== <phase> ====` (grep -n '// ==== ' session/UIMainControl*):
//   UIMainControl.cpp          helpers, version check, extra textures / safe area / panels / fonts,
//                              screens (the creation chain, window opens, accessors), update notice
//   UIMainControlStartup.cpp   states: start-up, title / tutorial entry / game start, stage set-up
//                              and entry to home
//   UIMainControlHome.cpp      home loop (arming, dispatch, return to home), advertisement /
//                              rewarded mail / missions rule / home marks, tear-down and game over
//   UIMainControlBranches.cpp  the feature branches entered from the home dispatch
// A new branch (cafe, friends, sub-cages, growth, ceremony, options, debug menu) goes into
// UIMainControlBranches.cpp or a file of its own named UIMainControl<Branch>.cpp, with its chain
// added below; never back into UIMainControl.cpp.
//
// Chains of states: A → B moves on, (A | B) is a choice, [A → B] a detour taken when it applies,
// "…" continues as the chain named.
//   Start-up: S_START → S_START_CHECK_UPDATE → S_CHECK_START_PATTERN → (first run: S_OFF_SPLASH →
//     S_SET_SOUNDVOLUME → S_Logo | later: S_SET_SOUNDVOLUME1 → S_FORCE_LOG → S_HIDEALL) →
//     S_CHECKVERSION → S_LOADCACHE1 → S_EXTRA_TEX_LIST → S_SafeAreaAdjuster → S_CREATE_UITITLE2 → …
//     (UIMAINCONTROL_CREATION_CHAIN; S_CREATE_GROWTH → S_CREATE_BACKUP → S_CREATE_TUTOWIN) … →
//     S_CREATE_WARNWIN → S_PANEL_INIT → S_FONT_INIT → S_ZOOMONOFFSTART → S_CREATE_EVENT →
//     S_OFF_SPLASH1 → S_FIRST_AD_LOAD → S_CHECK_NEWVERSIO → [S_MSG_NEEDUPDATE (yes: → S_JUMP_TO_STORE →
//     S_MSG_NEEDUPDATE)] → S_CHECK_TUTO2 → S_IS_UPDATE_TOS → [S_SHOW_UPDATE] → S_CHECK_TUTO →
//     (tutorial: S_PARAM_INIT | S_TITLE2)
//   Title: S_TITLE2 → S_SETUP_STAGE2 → S_TITLE3 → (option: S_SHOWOPT → S_TITLE2 | S_TITLE_START_TUTO →
//     (play: S_FORCE_AI → S_RESERVE_TIPS → S_DATASAVE | S_TITLE_START_TUTO1 → S_PARAM_INIT))
//   Tutorial entry: S_PARAM_INIT → S_SIG_MESSAGE → S_SETUI_TUTO → S_TUTO_FLOW → (pet backed: S_TITLE2 |
//     S_DATASAVE)
//   Game start: S_DATASAVE → S_SIG_MESSAG2 → S_UPDATESHOW_ON → S_FADEOUTALL
//   Stage entry: S_FADEOUTALL → S_SHOW_LOADING → S_MOVCMD_CLREXEC → S_SETUP_STAGE1 → S_RESUME_TOILET →
//     S_HIDE3D → S_SET_PARAM → S_HIDE_LOADING → S_SHOW_UIHOME1 → S_CHECK_TUTO1 → [S_TUTO2] →
//     S_HAM_CAMERA → S_FADEUI_IN → S_FADEINALL → S_CHEC_UPDATESHOW → (S_UPDATE_SHOW → S_SETBGM1 |
//     S_SETBGM) → S_ASK_AIPLAY → [S_CALL_AIPLAY → S_CHECK_RGROUP → (group a: S_GAMEOVER |
//     S_CHECK_DESTROY → (destroy signal: S_FADEOUT | S_NEWICON))] → S_NEWICON → S_CHECK_CMDDONE →
//     [S_MOVESTART1] → S_PARAM_CALC_START → S_IS_LONGFADE → [S_WAIT] → S_SHOW_UPDATEBTN → S_FADE3D_IN3 →
//     S_SHOWERR_IF_TYPERROR → S_SET_LOCALPUSH1 → S_CAMTELOP1 → S_FUREAI_TUTOON → [S_DELALLTOILET] →
//     S_PREPARE_INPUT
//   Home loop: S_PREPARE_INPUT → S_ENABLE_TOUCH_CONTROL → S_SHOW_TIPS_IF → S_ADBANNER_ON →
//     S_CHECK_REQUEST_FLG → [S_CHECKADLIMIT → (S_MSG_FROM_SHOP1 → S_INTERSTATIAL1 | S_SKIPMSG1)] →
//     S_GAMEPLAY → Dispatch: a branch below
//   Return to home: S_BACKTO_UIHOME → (destroy signal: S_FADEOUT | S_SHOW_UIHOME → S_PARAM_CALC_START1 →
//     S_CHECK_NEW_MISSION → S_PREPARE_INPUT)
// Branches, in the dispatch order (each ends at S_BACKTO_UIHOME unless another end is named):
//   Destroy signal: S_FADEOUT → tear-down (below)
//   Away-time check (not allowed any more): S_NEED_AI_PLAY → (S_GAMEPLAY | S_AI_START_FALSE → S_PARAM_CALC_START3 →
//     S_CALL_AIPLAY → … stage entry)
//   Camera (Button_Camera): S_CAMERA → S_ADBANNER_OFF → S_SHOWTIPS → S_SCREENSHOT1 → S_REGISTOR_MISSION
//   Focus (Button_Focus): S_Focus
//   Food (Button_Eat): S_Food → S_ADBANNER_OFF1 → S_RESERVE_TIPS1 → S_HOME_LEAVE → S_HOME_DISABLE_TOUCH1 →
//     S_START_BGM_SHOP → S_CHECK_PLAYMODE → S_SHOW_UIFOOD → S_STOP_BGM_SHOP → S_CLOSE_UISHOP1
//   Touch (Button_Touch): S_TOUCH_CHECK1 → S_TOUCH_CHECK → [S_FUREAI_TUTO_PLUNGE1 → [(S_RESERVE_TIPS2 |
//     S_FUREAI_TUTO_PLUNGE) → S_TOUCH1 → S_FUREAI_TUTO_EXIT]]
//   Shop (Button_Shop): S_SHOP → S_ADBANNER_OFF3 → S_RESERVE_TIPS3 → S_HOME_LEAVE → S_HOME_DISABLE_TOUCH1 →
//     S_START_BGM_SHOP → S_CHECK_PLAYMODE → S_SHOW_UISHOP → S_BGM_SHOP_STOP → S_CLOSE_UISHOP
//   Special menu (Button_Special): S_SPECIAL → S_LEAVE_HOME1 → S_DISABLE_TOUCH2 → S_SHOW_SPECIAL → S_CLOSE_UISPECIAL →
//     [one of the menu's branches]
//     AR (Button_AR): S_AR_OMMIT
//     Album (Button_Album): S_ADBANNER_OFF6 → S_TIPSRESERVE3 → S_BGM_ALBUM_START → S_SHOW_ALBUM → S_BGM_ALBUM_STOP →
//       S_CLOSE_UIALBUM
//     Cafe (Button_Matching): S_START_MATCHING → S_ADBANNER_OFF8 → S_TIPSRESERVE1 → S_SHOW_CAFE
//     Friends (Button_Friend): S_START_FRIEND → S_ADBANNER_OFF9 → S_FADEOUT3 → S_TIPSRESERVE → S_FORCR_HAMCAM →
//       S_SHOW_FRIENDLIST → S_FADEIN1
//     Sub-cages (Button_Subcage): S_ADBANNER_OFF11 → S_FADEOUT4 → S_SHOW_SUBCAGE
//     Camera (Button_Camera): S_CAMERA1 → S_ADBANNER_OFF2 → S_SHOWTIPS1 → S_SCREENSHOT2 → S_REGISTOR_MISSION1
//   Mail (Button_Mail): S_MAIL → S_ADBANNER_OFF4 → S_AD_START → S_OFF_BLINK_MAIL → S_AD_CONTROL → S_AD_END1
//   Lucky mail (Button_Lucky): S_MAIL2 → S_ADBANNER_OFF5 → S_AD_START → … as Mail
//   Food time left (Button_FoodArea): S_FOOD_TIMELEFT
//   Window close (Button_WindowClose): S_WINDOW_CLOSE
//   Update notice (Button_ShowUpdate): S_START_UPDATEDLG → S_ADBANNER_OFF10 → S_UPDATE_SHOW1 →
//     S_AI_START_FALSE → … as the away-time check
//   Level window (Button_LevelArea): S_SHOW_LEVELWIN → S_LEVEL_WIN_DIALOG
//   Child days (Button_DayArea): S_CHILDDAYS
//   Missions (Button_Mission): S_MISSIONLIST → S_ADBANNER_OFF12 → S_SHOW_MISSIONLIST → S_CHECK_NEW_MISSION1
//   Mail offer (the away-time ad asks): S_BLINK_MAILBTN → S_WAIT_AWHILE
//   Stroking kick (a touch on the hamster): S_GO_FUREAI → S_TOUCH_CHECK → … as Touch
//   Animal switch (Button_Switch): S_CHECK_BYOKI → (sick: S_SW_BYOKIMSG | S_CHECK_MATCHTUTO → (guided cafe:
//     S_SW_CAFETUTOWARN | S_CHECK_BEFORE_SWITCH → (S_SWITCH_TUTORIAL → S_SWITCH_TUTORIAL1 (a page
//     each) → S_SWITCH_ASK | S_CONFIRM_SWITCH) → [S_SWITCH_ANIMALTYP → S_DESTROY_ALL]))
//   Options (Button_Option): S_ADBANNER_OFF13 → S_TIPSRESERVE4 → S_FADEOUTOP1 → S_SHOWOPT2 → S_HOME_ON1
//   Tear-down: (S_GAMEOVER →) S_FADEOUT → S_PARAM_CALC_START2 → S_DESTROY_MOVECMD → S_DESTROY_TOILET →
//     S_DESTROY_STAGE → (S_SIG_OFF1 → S_CHECK_RGROUP1 → (group a: S_SETFOR_GAMEOVER → S_TITLE2 |
//     S_FADEOUTALL) | back to game start: S_SIG_OFF2 → S_DATASAVE | S_FONT_INIT1 → S_SIG_OFF → S_TITLE2)
#include <functional>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "behaviour/EventGetTimiingItem.h"
#include "data/AnimalType.h"
#include "data/GADStress.h"
#include "data/PlayMode.h"
#include "engine/Node.h"
#include "engine/ui/Canvas.h"
#include "framework/StateManager.h"
#include "model/LogicLeaveControl.h"
#include "model/LogicUtil.h"
#include "session/TipsControl.h"
#include "util/Dictionary.h"
#include "util/TimeUtil.h"

class UI2BtnwinControl;
class UIAgreementControl;
class UIAlbumControl;
class UICafeControl;
class UICameraControl;
class UIChildDaysWinControl;
class UIEndingControl;
class UIFoodControl;
class UIFriendlistControl;
class UIHomeControl;
class UILevelWinControl;
class UIMissionControl;
class UIMsgwinControl;
class UINewArrivalControl;
class UIOptionControl;
class UIReportControl;
class UISelectHamControl;
class UIShopControl;
class UISpecialControl;
class UISubcageControl;
class UITimeLeftControl;
class UITitle2Control;
class UITutoControl;
class UIUpdateShowControl;
class UIWarnwinControl;
class UIAdwinControl;

// The screen-creation chain in its fixed order: state, start and done operations, class name,
// creation flag, next state.
#define UIMAINCONTROL_CREATION_CHAIN(X)                                                                                   \
    X(S_CREATE_UITITLE2, uititle2_create_start, uititle2_create_done, "UITitle2Control", m_bCreateUITitle2Done,          \
      S_CREATE_UIHOME)                                                                                                    \
    X(S_CREATE_UIHOME, uihome_create_start, uihome_create_done, "UIHomeControl", m_bCreateUIHomeDone, S_LOADOPTIONS)      \
    X(S_LOADOPTIONS, uioption_create_start, uioption_create_done, "UIOptionControl", m_bCreateUIOptionDone,              \
      S_CREATE_UISHOP)                                                                                                    \
    X(S_CREATE_UISHOP, uishop_create_start, uishop_create_done, "UIShopControl", m_bCreateUIShopDone, S_CREATE_UIFOOD)    \
    X(S_CREATE_UIFOOD, uifood_create_start, uifood_create_done, "UIFoodControl", m_bCreateUIFoodDone, S_CREATE_UIAR)      \
    X(S_CREATE_UIAR, uiar_create_start, uiar_create_done, "UIARControl", m_bCreateUIARDone, S_CREATE_UISPECIAL)           \
    X(S_CREATE_UISPECIAL, uispecial_create_start, uispecial_create_done, "UISpecialControl", m_bCreateUISpecialDone,     \
      S_CREATE_UIALBUM)                                                                                                   \
    X(S_CREATE_UIALBUM, uialbum_create_start, uialbum_create_done, "UIAlbumControl", m_bCreateUIAlbumDone,               \
      S_CREATE_UICAMERA)                                                                                                  \
    X(S_CREATE_UICAMERA, uicamera_create_start, uicamera_create_done, "UICameraControl", m_bCreateUICameraDone,          \
      S_CREATE_ENDING)                                                                                                    \
    X(S_CREATE_ENDING, uiending_create_start, uiending_create_done, "UIEndingControl", m_bCreateUIEndingDone,            \
      S_CREATE_TUTO)                                                                                                      \
    X(S_CREATE_TUTO, uituto_create_start, uituto_create_done, "UITutoControl", m_bCreateUITutoDone, S_CREATE_TUTOIMG)     \
    X(S_CREATE_TUTOIMG, uitutoimg_create_start, uitutoimg_create_done, "UITutoImgControl", m_bCreateUITutoImgDone,       \
      S_CREATE_REPORT)                                                                                                    \
    X(S_CREATE_REPORT, uirepo_create_start, uirepo_create_done, "UIReportControl", m_bCreateUIRepDone,                   \
      S_CREATE_AGREEMENT)                                                                                                 \
    X(S_CREATE_AGREEMENT, uiagr_create_start, uiagr_create_done, "UIAgreementControl", m_bCrateUIAgreementDone,          \
      S_CREATE_TIMELEFTWIN)                                                                                               \
    X(S_CREATE_TIMELEFTWIN, uitimeleft_create_start, uitimeleft_create_done, "UITimeLeftControl",                        \
      m_bCreateUITimeleftDone, S_CREATE_LEVELWIN)                                                                         \
    X(S_CREATE_LEVELWIN, uilevelwin_create_start, uilevelwin_create_done, "UILevelWinControl", m_bCreateUILevelWinDone,  \
      S_CREATE_CHILDDYAS)                                                                                                 \
    X(S_CREATE_CHILDDYAS, uichilddays_create_start, uichilddays_create_done, "UIChildDaysWinControl",                    \
      m_bCreateUIChilddaysDone, S_CREATE_ADWIN)                                                                           \
    X(S_CREATE_ADWIN, uiadwin_create_start, uiadwin_create_done, "UIAdwinControl", m_bCreateUIAdwinDone,                 \
      S_CREATE_ADWIN2)                                                                                                    \
    X(S_CREATE_ADWIN2, uiadwin2_create_start, uiadwin2_create_done, "UIAdWin2Control", m_bCreateUIAdwin2Done,            \
      S_CREATE_UPDATESHOW)                                                                                                \
    X(S_CREATE_UPDATESHOW, uiupdateshow_create_start, uiupdateshow_done, "UIUpdateShowControl",                          \
      m_bCreateUIUpdateShowDone, S_CREATE_NEWARRIVAL)                                                                     \
    X(S_CREATE_NEWARRIVAL, uinewarrival_create_start, uinewarrival_create_done, "UINewArrivalControl",                   \
      m_bCreateUINewArrivalDone, S_CREATE_FRIENDLIST)                                                                     \
    X(S_CREATE_FRIENDLIST, uifriendlist_create_start, uifriendlist_create_done, "UIFriendlistControl",                   \
      m_bCreateUIFriendlistDone, S_CREATE_SUBCAGE)                                                                        \
    X(S_CREATE_SUBCAGE, uisubcage_create_start, uisubcage_create_done, "UISubcageControl", m_bCreateUISubcageDone,       \
      S_CREATE_MISSION)                                                                                                   \
    X(S_CREATE_MISSION, uimission_create_start, uimission_create_done, "UIMissionControl", m_bCreateUIMissionDone,       \
      S_CREATE_CAFE)                                                                                                      \
    X(S_CREATE_CAFE, uicafe_create_start, uicafe_create_done, "UICafeControl", m_bCreateUICafeDone, S_CREATE_BIRTH)       \
    X(S_CREATE_BIRTH, uibirth_create_start, uibirth_create_done, "UIBirthControl", m_bCreateUIBirthDone,                 \
      S_CREATE_FAREWELL1)                                                                                                 \
    X(S_CREATE_FAREWELL1, uifarewell_create_start, uifarewell_create_done, "UIFarewellControl", m_bCreateUIFarewellDone, \
      S_CREATE_GROWTH)                                                                                                    \
    X(S_CREATE_GROWTH, uigrowth_create_start, uigrowth_create_done, "UIGrowthControl", m_bCreateUIGrowthDone,            \
      S_CREATE_BACKUP)                                                                                                    \
    X(S_CREATE_TUTOWIN, uitutowin_create_start, uitutowin_create_done, "UITutoWinControl", m_bCreateUITutowinDone,       \
      S_CREATE_OENSANWIN)                                                                                                 \
    X(S_CREATE_OENSANWIN, uionesan_create_start, uionesan_create_done, "UIOnesanControl", m_bCreateUIOnesanDone,         \
      S_CREATE_MSGWIN)                                                                                                    \
    X(S_CREATE_MSGWIN, uimsgwin_create_start, uimsgwin_create_done, "UIMsgwinControl", m_bCreateUIMsgwinDone,            \
      S_CREATE_2BTNWIN)                                                                                                   \
    X(S_CREATE_2BTNWIN, ui2btnwin_create_start, ui2btnwin_create_done, "UI2BtnwinControl", m_bCreateUI2BtnwinDone,       \
      S_CREATE_WARNWIN)                                                                                                   \
    X(S_CREATE_WARNWIN, uiwarnwin_create_start, uiwarnwin_create_done, "UIWarnwinControl", m_bCreateUIWarnwinDone,       \
      S_PANEL_INIT)

class UIMainControl : public StateManager {
    HAM_MACHINE(UIMainControl)

    // ==== Construction, names and helpers ====
public:
    // Screen class names.
    static constexpr const char* UI_TITLE2_CONTROL = "UITitle2Control";
    static constexpr const char* UI_OPTION_CONTROL = "UIOptionControl";
    static constexpr const char* UI_HOME_CONTROL = "UIHomeControl";
    static constexpr const char* UI_SHOP_CONTROL = "UIShopControl";
    static constexpr const char* UI_FOOD_CONTROL = "UIFoodControl";
    static constexpr const char* UI_AR_CONTROL = "UIARControl";
    static constexpr const char* UI_SPECIAL_CONTROL = "UISpecialControl";
    static constexpr const char* UI_ALBUM_CONTROL = "UIAlbumControl";
    static constexpr const char* UI_CAMERA_CONTROL = "UICameraControl";
    static constexpr const char* UI_MSGWIN_CONTROL = "UIMsgwinControl";
    static constexpr const char* UI_WARNWIN_CONTROL = "UIWarnwinControl";
    static constexpr const char* UI_2BTNWIN_CONTROL = "UI2BtnwinControl";
    static constexpr const char* UI_ENDING_CONTROL = "UIEndingControl";
    static constexpr const char* UI_TUTO_CONTROL = "UITutoControl";
    static constexpr const char* UI_ADWIN_CONTROL = "UIAdwinControl";
    static constexpr const char* UI_ADWIN2_CONTROL = "UIAdWin2Control";
    static constexpr const char* UI_UPDATESHOW_CONTROL = "UIUpdateShowControl";
    static constexpr const char* UI_NEWARRIVAL_CONTROL = "UINewArrivalControl";
    static constexpr const char* UI_FRIENDLIST_CONTROL = "UIFriendlistControl";
    static constexpr const char* UI_SUBCAGE_CONTROL = "UISubcageControl";
    static constexpr const char* UI_REPORT_CONTROL = "UIReportControl";
    static constexpr const char* UI_TIMELEFT_CONTROL = "UITimeLeftControl";
    static constexpr const char* UI_LEVELWIN_CONTROL = "UILevelWinControl";
    static constexpr const char* UI_BIRTH_CONTROL = "UIBirthControl";
    static constexpr const char* UI_FAREWELL_CONTROL = "UIFarewellControl";
    static constexpr const char* UI_GROWTH_CONTROL = "UIGrowthControl";
    static constexpr const char* UI_BACKUP_CONTROL = "UIBackupControl";
    static constexpr const char* UI_LOGO_CONTROL = "UILogoControl";
    static constexpr const char* UI_DBGMENU_CONTROL = "UIDebugMenuControl";
    static constexpr const char* UI_TITLE_CONTROL = "UITitleControl";
    // Class names read from the classes themselves.
    static std::string UI_TUTOIMG_CONTROL();
    static std::string UI_SELHAM_CONTROL();
    static std::string UI_MISSION_CONTROL();
    static std::string UI_CHILDDAYS_CONTROL();
    static std::string UI_CAFE_CONTROL();
    static std::string UI_TUTOWIN_CONTROL();
    static std::string UI_ONESAN_CONTROL();
    static std::string UI_AGREEMENT_CONTROL();

    // The version text's folder below the content server (and below the resources without one),
    // the list of extra textures, the engine log lines and the preload's ordinary log line.
    static constexpr const char* VERINFO_PATH = "/appres/game_verinfo/";
    static constexpr const char* EXTRA_TEX_LIST = "ham_bg_extra/list.txt";
    static constexpr const char* LOG_CACHE_CLEARED = "vvv= VERSION DIFFERENCE!! THE CACHE WAS CLEARED!!";
    static constexpr const char* LOG_AD_PRELOADED = "{C14A4C65-8125-4409-9E43-3935D14F4CCB}";
    static constexpr const char* STORE_SETTING_FILE = "appstore.ini";

    // Every window's panel, appended once by the window.
    static inline std::vector<engine::Ref<engine::Node>> panel_list;
    static void ResetStatics();

    UIMainControl();

    // Steps the registered main flow machine once now (the home screen's press goes through in
    // the frame it arrived); nothing without one.
    static void ForceUpdate();
    // The away-time permission, kept in the hub.
    bool m_ai_ok() const;
    void set_m_ai_ok(bool b);

private:
    bool cpm(PlayMode mode) const;
    // A line in the engine log, when there is an engine.
    static void LogLine(const std::string& s);

    // ==== Version check ====
public:
    std::optional<std::string> m_latest_version;
    // Whether the server names a release other than this one (logs both versions).
    bool check_update_needs();
    // Applies an answer's values to the hub, in the order the log switch needs.
    void ApplyVersionText(const std::string& text);

private:
    // Starts the request (or reads the packaged text when no server is set).
    void check_update_start();
    // Opens the store page with the platform's link opener.
    void check_update_gostore();
    // The version text's file name: "version" + major, minor and patch numbers + ".txt".
    static std::string VersionFileName();

    // ==== Extra textures, safe area, panels, fonts, log mode ====
public:
    // The canvas of the screens' space (kept in m_canvas); null without one.
    engine::Canvas* find_canvas();

private:
    engine::Ref<engine::Canvas> m_canvas;
    bool m_getextexlist_done = false;
    bool m_adjuster_done = false;
    void getextexlist_start();
    void adjuster_start();
    void panel_init();
    void panel_hideAll();
    void text_init_localize();
    void force_log();

    // ==== Screens ====
public:
    // Screen accessors: looked up by class name on every read; null when not registered.
    UITitle2Control* m_uititle2sm() const;
    UIOptionControl* m_uioptionsm() const;
    UIHomeControl* m_uihomesm() const;
    UIShopControl* m_uishopsm() const;
    UIFoodControl* m_uifoodsm() const;
    UISpecialControl* m_uispecialsm() const;
    UIAlbumControl* m_uialbumsm() const;
    UICameraControl* m_uicamerasm() const;
    UIMsgwinControl* m_uimsgwinsm() const;
    UIEndingControl* m_uiendingsm() const;
    UITutoControl* m_uitutosm() const;
    UI2BtnwinControl* m_ui2btnwinsm() const;
    UIReportControl* m_uireposm() const;
    UIAdwinControl* m_uiadwinsm() const;
    UIWarnwinControl* m_uiwarnwinsm() const;
    UITimeLeftControl* m_uitimeleftsm() const;
    UIUpdateShowControl* m_uiupdtshowsm() const;
    UINewArrivalControl* m_uinewarrivalsm() const;
    UILevelWinControl* m_uilevelwinsm() const;
    UIFriendlistControl* m_uifriendlistsm() const;
    UICafeControl* m_uicafesm() const;
    UISubcageControl* m_uisubcagesm() const;
    UIMissionControl* m_uimissionsm() const;
    UIChildDaysWinControl* m_uichilddyassm() const;
    UISelectHamControl* m_selhamsm() const;
    UIAgreementControl* m_agrsm() const;

    // The terms window's open, with a flag of the flow's own.
    void uiagr_show_start();
    bool uiagr_show_done() const { return m_bShowUIAgreementDone; }

private:
#define UIMAINCONTROL_FLAG(state, start, done, cls, flag, next) bool flag = false;
    UIMAINCONTROL_CREATION_CHAIN(UIMAINCONTROL_FLAG)
#undef UIMAINCONTROL_FLAG
    bool m_bOpenUITimeleftDone = false;
    bool m_bOpenUIChilddaysDone = false;
    bool m_bShowUIAgreementDone = false;

    // Screen creation (the chain's table).
#define UIMAINCONTROL_CREATE_OPS(state, start, done, cls, flag, next) \
    void start();                                                   \
    bool done() const { return flag; }
    UIMAINCONTROL_CREATION_CHAIN(UIMAINCONTROL_CREATE_OPS)
#undef UIMAINCONTROL_CREATE_OPS
    void CreateScreen(const char* className, bool UIMainControl::*flag);
    // One creation state: start once, wait for the flag, then go on in the same frame.
    void CreationStep(bool bFirst, void (UIMainControl::*start)(), bool UIMainControl::*flag, const State& next);

    // Window opens with a flag of the flow's own.
    void uitimeleft_open();
    bool uitimeleft_open_done() const { return m_bOpenUITimeleftDone; }
    void uichilddays_open();
    bool uichilddays_open_done() const { return m_bOpenUIChilddaysDone; }

    // ==== Update notice ====
public:
    // Update notice once per release: whether this release differs from the one stored under
    // updateshow_key (empty when absent), recording this release.
    bool updateshow_need();
    // The same comparison without recording.
    bool updateshow_need_fetch() const;

private:
    std::string updateshow_key = "updateshow_version_key";
    bool m_updateshow_done = false;
    void updateshow_start();
    void updateshow_btn_show();

    // ==== States: start-up ====
public:
    // The album events by album, read once at start-up; the home's new mark reads them.
    std::map<LogicUtil::AlbumType, std::vector<EventGetTimiingItem>> event_dic;

    void S_START(bool bFirst);
    void S_START_CHECK_UPDATE(bool bFirst);
    void S_CHECK_START_PATTERN(bool bFirst);
    void S_OFF_SPLASH(bool bFirst);
    void S_SET_SOUNDVOLUME(bool bFirst);
    void S_Logo(bool bFirst);
    void S_SET_SOUNDVOLUME1(bool bFirst);
    void S_FORCE_LOG(bool bFirst);
    void S_HIDEALL(bool bFirst);
    void S_CHECKVERSION(bool bFirst);
    void S_LOADCACHE1(bool bFirst);
    void S_EXTRA_TEX_LIST(bool bFirst);
    void S_SafeAreaAdjuster(bool bFirst);
#define UIMAINCONTROL_CREATE_STATE(state, start, done, cls, flag, next) void state(bool bFirst);
    UIMAINCONTROL_CREATION_CHAIN(UIMAINCONTROL_CREATE_STATE)
#undef UIMAINCONTROL_CREATE_STATE
    void S_CREATE_BACKUP(bool bFirst);
    void S_PANEL_INIT(bool bFirst);
    void S_FONT_INIT(bool bFirst);
    void S_ZOOMONOFFSTART(bool bFirst);
    void S_CREATE_EVENT(bool bFirst);
    void S_OFF_SPLASH1(bool bFirst);
    void S_FIRST_AD_LOAD(bool bFirst);
    void S_CHECK_NEWVERSIO(bool bFirst);
    void S_MSG_NEEDUPDATE(bool bFirst);
    void S_JUMP_TO_STORE(bool bFirst);
    void S_CHECK_TUTO2(bool bFirst);
    void S_IS_UPDATE_TOS(bool bFirst);
    void S_SHOW_UPDATE(bool bFirst);
    void S_CHECK_TUTO(bool bFirst);

private:
    bool m_cacheDone = false;
    // The loader (on the app scene, which may come later) has been given the start-up signal.
    bool m_cacheAsked = false;
    std::optional<std::string> m_S_MSG_NEEDUPDATE;
    void OffSplash();

    // ==== States: title, tutorial entry and game start ====
public:
    void S_TITLE2(bool bFirst);
    void S_SETUP_STAGE2(bool bFirst);
    void S_TITLE3(bool bFirst);
    void S_SHOWOPT(bool bFirst);
    void S_TITLE_START_TUTO(bool bFirst);
    void S_TITLE_START_TUTO1(bool bFirst);
    void S_FORCE_AI(bool bFirst);
    void S_RESERVE_TIPS(bool bFirst);
    void S_PARAM_INIT(bool bFirst);
    void S_SIG_MESSAGE(bool bFirst);
    void S_SETUI_TUTO(bool bFirst);
    void S_TUTO_FLOW(bool bFirst);
    void S_DATASAVE(bool bFirst);
    void S_SIG_MESSAG2(bool bFirst);
    void S_UPDATESHOW_ON(bool bFirst);

private:
    bool m_S_SETUP_STAGE2 = false;
    bool m_bTitle2Show_done = false;
    // The options' close, from the title and from home.
    bool m_bOptionShow_done = false;
    bool m_done_S_TUTO_FLOW = false;
    // Stages the state when no next state is staged and the title closed on its option button.
    void br_Setting(const State& s);

    // ==== States: stage set-up and entry to home ====
public:
    // The first entry to home after start-up, until the camera-mode text has shown.
    bool is_startup() const { return m_startup; }
    // The away-time calculation asked for on the entry to home has answered.
    bool aiplay_done() const { return m_bLCC; }

    void S_FADEOUTALL(bool bFirst);
    void S_SHOW_LOADING(bool bFirst);
    void S_MOVCMD_CLREXEC(bool bFirst);
    void S_SETUP_STAGE1(bool bFirst);
    void S_RESUME_TOILET(bool bFirst);
    void S_HIDE3D(bool bFirst);
    void S_SET_PARAM(bool bFirst);
    void S_HIDE_LOADING(bool bFirst);
    void S_SHOW_UIHOME1(bool bFirst);
    void S_CHECK_TUTO1(bool bFirst);
    void S_TUTO2(bool bFirst);
    void S_HAM_CAMERA(bool bFirst);
    void S_FADEUI_IN(bool bFirst);
    void S_FADEINALL(bool bFirst);
    void S_CHEC_UPDATESHOW(bool bFirst);
    void S_UPDATE_SHOW(bool bFirst);
    void S_SETBGM(bool bFirst);
    void S_SETBGM1(bool bFirst);
    void S_ASK_AIPLAY(bool bFirst);
    void S_CALL_AIPLAY(bool bFirst);
    void S_CHECK_RGROUP(bool bFirst);
    void S_CHECK_DESTROY(bool bFirst);
    void S_NEWICON(bool bFirst);
    void S_CHECK_CMDDONE(bool bFirst);
    void S_MOVESTART1(bool bFirst);
    void S_PARAM_CALC_START(bool bFirst);
    void S_IS_LONGFADE(bool bFirst);
    void S_WAIT(bool bFirst);
    void S_SHOW_UPDATEBTN(bool bFirst);
    void S_FADE3D_IN3(bool bFirst);
    void S_SHOWERR_IF_TYPERROR(bool bFirst);
    void S_SET_LOCALPUSH1(bool bFirst);
    void S_CAMTELOP1(bool bFirst);
    void S_FUREAI_TUTOON(bool bFirst);
    void S_DELALLTOILET(bool bFirst);

private:
    bool m_startup = false;
    bool m_bCmdStarted = false;
    TimeUtil::WaitSet m_ws;
    LogicLeaveControl::R m_rLLC = LogicLeaveControl::R::none;
    bool m_S_SETUP_STAGE1 = false;
    bool m_bS_RESUME_TOILET = false;
    bool m_bS_TUTO2 = false;
    bool m_bLLC = false;
    bool m_bLCC = false;
    bool m_S_SHOWERR_IF_TYPERROR = false;
    bool m_bS_DELALLTOILET = false;

    // ==== Home loop: arming, dispatch and the return to home ====
public:
    // The last home button pressed and not yet dispatched.
    std::optional<std::string> m_input_key_val;
    // Stores a delivered button name unless the guided cafe holds the home keys.
    void OnHomeInput(const std::optional<std::string>& name);

    void S_PREPARE_INPUT(bool bFirst);
    void S_ENABLE_TOUCH_CONTROL(bool bFirst);
    void S_SHOW_TIPS_IF(bool bFirst);
    void S_ADBANNER_ON(bool bFirst);
    void S_CHECK_REQUEST_FLG(bool bFirst);
    void S_CHECKADLIMIT(bool bFirst);
    void S_MSG_FROM_SHOP1(bool bFirst);
    void S_INTERSTATIAL1(bool bFirst);
    void S_SKIPMSG1(bool bFirst);
    void S_GAMEPLAY(bool bFirst);
    void S_BACKTO_UIHOME(bool bFirst);
    void S_SHOW_UIHOME(bool bFirst);
    void S_PARAM_CALC_START1(bool bFirst);
    void S_CHECK_NEW_MISSION(bool bFirst);
    // The return check and its away-time path.
    void S_NEED_AI_PLAY(bool bFirst);
    void S_AI_START_FALSE(bool bFirst);
    void S_PARAM_CALC_START3(bool bFirst);

private:
    bool m_S_SHOW_TIPS_IF = false;
    bool m_S_MSG_FROM_SHOP1 = false;
    bool m_bS_NEED_AI_PLAY = false;
    LogicLeaveControl::R m_rS_NEED_AI_PLAY = LogicLeaveControl::R::none;
    // The away-time permission and the reward-mail timer's step.
    void ai_check();
    // Stages the first row of the dispatch table that holds (clearing a matched name); false
    // when none holds.
    bool Dispatch();

    // ==== Feature branches: food shop, shop, special menu and its features, options, update notice ====
public:
    // The button that closed the special menu.
    std::string m_special_input;
    // The guided cafe visit presses the special-menu button by itself.
    void tutoadv_input_control_gameplay();

    void S_Food(bool bFirst);
    void S_ADBANNER_OFF1(bool bFirst);
    void S_RESERVE_TIPS1(bool bFirst);
    void S_HOME_LEAVE(bool bFirst);
    void S_HOME_DISABLE_TOUCH1(bool bFirst);
    void S_START_BGM_SHOP(bool bFirst);
    void S_CHECK_PLAYMODE(bool bFirst);
    void S_SHOW_UIFOOD(bool bFirst);
    void S_STOP_BGM_SHOP(bool bFirst);
    void S_CLOSE_UISHOP1(bool bFirst);
    void S_SHOP(bool bFirst);
    void S_ADBANNER_OFF3(bool bFirst);
    void S_RESERVE_TIPS3(bool bFirst);
    void S_SHOW_UISHOP(bool bFirst);
    void S_BGM_SHOP_STOP(bool bFirst);
    void S_CLOSE_UISHOP(bool bFirst);
    void S_SPECIAL(bool bFirst);
    void S_LEAVE_HOME1(bool bFirst);
    void S_DISABLE_TOUCH2(bool bFirst);
    void S_SHOW_SPECIAL(bool bFirst);
    void S_CLOSE_UISPECIAL(bool bFirst);
    void S_AR_OMMIT(bool bFirst);
    void S_ADBANNER_OFF6(bool bFirst);
    void S_TIPSRESERVE3(bool bFirst);
    void S_BGM_ALBUM_START(bool bFirst);
    void S_SHOW_ALBUM(bool bFirst);
    void S_BGM_ALBUM_STOP(bool bFirst);
    void S_CLOSE_UIALBUM(bool bFirst);
    void S_START_MATCHING(bool bFirst);
    void S_ADBANNER_OFF8(bool bFirst);
    void S_TIPSRESERVE1(bool bFirst);
    void S_SHOW_CAFE(bool bFirst);
    void S_START_FRIEND(bool bFirst);
    void S_ADBANNER_OFF9(bool bFirst);
    void S_FADEOUT3(bool bFirst);
    void S_TIPSRESERVE(bool bFirst);
    void S_FORCR_HAMCAM(bool bFirst);
    void S_SHOW_FRIENDLIST(bool bFirst);
    void S_FADEIN1(bool bFirst);
    void S_ADBANNER_OFF11(bool bFirst);
    void S_FADEOUT4(bool bFirst);
    void S_SHOW_SUBCAGE(bool bFirst);
    void S_ADBANNER_OFF13(bool bFirst);
    void S_TIPSRESERVE4(bool bFirst);
    void S_FADEOUTOP1(bool bFirst);
    void S_SHOWOPT2(bool bFirst);
    void S_HOME_ON1(bool bFirst);
    void S_START_UPDATEDLG(bool bFirst);
    void S_ADBANNER_OFF10(bool bFirst);
    void S_UPDATE_SHOW1(bool bFirst);

private:
    bool m_bFood_done = false;
    bool m_bShop_done = false;
    bool m_bSpecial_done = false;
    bool m_bAlbum_done = false;
    bool m_uicafe_done = false;
    bool m_bFriendlistDone = false;
    bool m_subcage_done = false;
    // The life-cycle notice that the player leaves home; its answer is not needed.
    void leave_home();
    void reserve_tips(TipsControl::MODE mode);
    void cafe_start();
    void friendlist_start();
    void subcage_start();

    // ==== Feature branches: camera, camera mode, stroking, status windows and missions ====
public:
    // The coin table the capture reward reads (the shipped one; a test may give its own).
    std::span<const GAD::coin> m_coin_rows = GAD::m_coin;

    void S_CAMERA(bool bFirst);
    void S_ADBANNER_OFF(bool bFirst);
    void S_SHOWTIPS(bool bFirst);
    void S_SCREENSHOT1(bool bFirst);
    void S_REGISTOR_MISSION(bool bFirst);
    void S_CAMERA1(bool bFirst);
    void S_ADBANNER_OFF2(bool bFirst);
    void S_SHOWTIPS1(bool bFirst);
    void S_SCREENSHOT2(bool bFirst);
    void S_REGISTOR_MISSION1(bool bFirst);
    void S_Focus(bool bFirst);
    void S_WINDOW_CLOSE(bool bFirst);
    void S_TOUCH_CHECK1(bool bFirst);
    void S_GO_FUREAI(bool bFirst);
    void S_TOUCH_CHECK(bool bFirst);
    void S_FUREAI_TUTO_PLUNGE1(bool bFirst);
    void S_FUREAI_TUTO_PLUNGE(bool bFirst);
    void S_RESERVE_TIPS2(bool bFirst);
    void S_TOUCH1(bool bFirst);
    void S_FUREAI_TUTO_EXIT(bool bFirst);
    void S_FOOD_TIMELEFT(bool bFirst);
    void S_SHOW_LEVELWIN(bool bFirst);
    void S_LEVEL_WIN_DIALOG(bool bFirst);
    void S_CHILDDAYS(bool bFirst);
    void S_MISSIONLIST(bool bFirst);
    void S_ADBANNER_OFF12(bool bFirst);
    void S_SHOW_MISSIONLIST(bool bFirst);
    void S_CHECK_NEW_MISSION1(bool bFirst);

private:
    bool m_S_SHOWTIPS = false;
    bool m_S_SHOWTIPS1 = false;
    bool m_bS_SCREENSHOT1 = false;
    bool m_bS_SCREENSHOT2 = false;
    bool m_bFriendDone = false;
    bool m_bLevelShow_done = false;
    bool m_missionlist_done = false;
    // The capture reward after each screenshot: coins always, closeness once a day.
    void calc_ss();
    void registor_mission_ss();
    void level_show_start();
    void missionlist_start();

    // ==== The switch to the other animal type ====
public:
    // The guide's page count and the page shown.
    int switch_tuto_num = 1;
    int switch_tuto_index = 1;

    void S_CHECK_BYOKI(bool bFirst);
    void S_SW_BYOKIMSG(bool bFirst);
    void S_CHECK_MATCHTUTO(bool bFirst);
    void S_SW_CAFETUTOWARN(bool bFirst);
    void S_CHECK_BEFORE_SWITCH(bool bFirst);
    void S_SWITCH_TUTORIAL(bool bFirst);
    void S_SWITCH_TUTORIAL1(bool bFirst);
    void S_SWITCH_ASK(bool bFirst);
    void S_CONFIRM_SWITCH(bool bFirst);
    void S_SWITCH_ANIMALTYP(bool bFirst);
    void S_DESTROY_ALL(bool bFirst);

private:
    // Answers: the page's (true for next), and the two questions' (true for NO).
    std::optional<bool> switch_tuto_ans;
    std::optional<bool> m_switch_ask;
    std::optional<bool> m_swith_answer;
    bool m_switch_byokimsg_done = false;
    bool m_switch_mtwarnmsg_done = false;
    // The animal type that is not live.
    static AnimalType other_animaltype();
    // The other animal has no record yet, or one still in the tutorial.
    static bool check_nextanimaltype_playmode_is_tutorial();
    void switch_animaltype();

    // ==== Advertisement, rewarded mail, missions rule and home marks ====
public:
    enum class MAILID { none = 0, pellet = 1, lucky = 2 };
    MAILID m_mail_id = MAILID::none;
    // The missions window's snapshot when it opened.
    struct MissionSnapshot {
        int closeness = 0;
        int coin = 0;
        int ticket = 0;
    };
    MissionSnapshot m_save;
    static constexpr const char* LOG_ALBUM_FLAG_MISSING = "{16B8A304-B44E-407F-8D25-82D363497E66}";

    void active_newicon();
    // Takes the snapshot of the values the missions rule compares.
    void missionlist_snapshot();
    // The missions rule after the window closed; received = rewards received in this visit.
    void missionlsit_checkresult(int received);

    void S_MAIL(bool bFirst);
    void S_MAIL2(bool bFirst);
    void S_ADBANNER_OFF4(bool bFirst);
    void S_ADBANNER_OFF5(bool bFirst);
    void S_AD_START(bool bFirst);
    void S_OFF_BLINK_MAIL(bool bFirst);
    void S_AD_CONTROL(bool bFirst);
    void S_AD_END1(bool bFirst);
    void S_BLINK_MAILBTN(bool bFirst);
    void S_WAIT_AWHILE(bool bFirst);

private:
    bool m_interst_done = false;
    float m_vol = 0.0f;
    bool m_addone = false;
    double m_S_WAIT_AWHILE = 0.0;
    bool m_dailymission_save = false;
    void adbanner_off();
    void adbanner_on();
    void interst_start();
    bool interst_done();
    void blink_mail();
    void blinkoff_mail();
    void active_mission_newicon();

    // ==== Tear-down and game over ====
public:
    void S_GAMEOVER(bool bFirst);
    void S_FADEOUT(bool bFirst);
    void S_PARAM_CALC_START2(bool bFirst);
    void S_DESTROY_MOVECMD(bool bFirst);
    void S_DESTROY_TOILET(bool bFirst);
    void S_DESTROY_STAGE(bool bFirst);
    void S_SIG_OFF1(bool bFirst);
    void S_CHECK_RGROUP1(bool bFirst);
    void S_SETFOR_GAMEOVER(bool bFirst);
    void S_SIG_OFF2(bool bFirst);
    void S_FONT_INIT1(bool bFirst);
    void S_SIG_OFF(bool bFirst);
    void S_END(bool bFirst);

private:
    bool bDestoryCmdDone = false;
    bool m_bToiletDone = false;
    bool m_stageDestroyDone = false;
};
