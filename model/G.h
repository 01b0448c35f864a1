#pragma once
// The global hub of the session: the persistent root, the routine host, the current-UI stack
// and the error display. Main thread only.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/Animation.h"
#include "engine/Camera.h"
#include "engine/Component.h"
#include "engine/ConstInit.h"
#include "engine/Math.h"
#include "engine/Node.h"
#include "engine/Renderer.h"
#include "data/CageID.h"
#include "data/FontType.h"
#include "data/FriendList.h"
#include "data/GAD.h"
#include "data/HAMSTERTYPE.h"
#include "data/Lang.h"
#include "data/PlayMode.h"
#include "data/Sex.h"
#include "model/GHub.h"
#include "model/PPList.h"
#include "session/MsgCheckTiming.h"
#include "session/PlayUIMode.h"
#include "stage/DestroyMode.h"
#include "stage/StageType.h"
#include "tutorial/TutoAdvMode.h"
#include "util/DateTime.h"
#include "util/Dictionary.h"

class AdMobControl;
class AdMobInitializer;
class AnimalUnit;
class GP;
class Mission;
class PP;
class SP;
struct GuiSkin;

class G {
public:
    // The persistent root node "Static"; set by StaticObj when it starts.
    static inline engine::Ref<engine::Node> static_obj;
    // The first scene component on static_obj: host of routines that have no host of their own.
    static inline engine::Ref<engine::Component> mono;

    // The plain values with their defaults, reset together by ResetHub; the names below refer
    // into it, so callers read and write them as G's own.
    static HAM_CONSTINIT inline GHub hub;

    // The last name of the current-UI stack, or none when it is empty.
    static std::optional<std::string> current_ui();
    static void current_ui_push(const std::string& p) { s_current_ui.push_back(p); }
    static void current_ui_pop() { if (!s_current_ui.empty()) s_current_ui.pop_back(); }
    static const std::vector<std::string>& current_ui_list() { return s_current_ui; }
    // Empties the current-UI stack and pushes the name.
    static void current_ui_clrset(const std::string& p);

    // The user-interface language (SettingsSaves::LANGUAGE). Setting it first switches the
    // message list (TP::Lang) once the lists are loaded, then stores it; before they are loaded
    // the stored value is what TP::Lang selects later.
    static Lang language();
    static void set_language(Lang l);
    // The font of the screen texts (SettingsSaves::FONTTYPE).
    static FontType fonttype();
    static void set_fonttype(FontType f);
    // The breed and sex of the hamster being raised (PP::ham_type, PP::sex).
    static HAMSTERTYPE hamster_type();
    static void set_hamster_type(HAMSTERTYPE t);
    static Sex hamster_gender();
    static void set_hamster_gender(Sex s);
    // Tri-states: none idle or not yet offered, false waiting, true done.
    static std::optional<bool> tutoadv_cafe_status();
    static void set_tutoadv_cafe_status(std::optional<bool> v);
    static std::optional<bool> kohamu_event_status();
    static void set_kohamu_event_status(std::optional<bool> v);
    static std::optional<bool> fureai_tuto_done();
    static void set_fureai_tuto_done(std::optional<bool> v);

    // Login id of the online pet hotel, kept in the platform preference store ("PETHOTELLOGIN");
    // a non-empty id is also kept as the last one ("PETHOTELLOGINSAVED").
    static std::string m_login_id();
    static void set_m_login_id(const std::string& id);
    // A hamster is checked in at the online pet hotel ("PETINHOTELSP").
    static int m_pet_in_hotel_sp();
    static void set_m_pet_in_hotel_sp(int v);

    // Item id of the current cage (cage_id + item_cage_default); none outside the three cages.
    static GAD::ITID cage_item_id();
    // Shop item id of the current breed; none for NONE and for values outside the breeds.
    static GAD::ITID hamster_item_id();
    static GAD::ITID hamster_item_id(HAMSTERTYPE t);
    // Localized name of the current breed.
    static std::string hamster_type_str();
    // True once the stored ad-free limit (SettingsSaves::ADVERTIZEMENTLIMIT) has passed.
    static bool bAdvertisementLimitExpired();

    // Checks a breed and skin pair against the animal type being raised: a pair of the other type
    // becomes that type's plain breed (GOLDEN or DJAN_NORMAL) with no skin, and the result is true.
    static bool makesure_hamtype_skin(HAMSTERTYPE type, const std::string& skin, HAMSTERTYPE& outType,
                                      std::string& outSkin);
    // Whether the album event is a special play (LogicUtil::IsSI_event).
    static bool IsSI_event(const std::string& name);
    // The partner record text of spouse_type, spouse_sex, spouse_date, spouse_skin and spouse_name
    // (LogicUtil::Make_spose_info).
    static std::string Make_spouse_record_info();
    // Reads a partner record text (LogicUtil::Parse_spouse_info).
    static bool Parse_spouse_record_info(const std::string& text, HAMSTERTYPE& type, Sex& sex, DateTime& date,
                                         std::string& skin, std::string& name);
    // Switches the engine log on when the hamster's name is the log-mode access code and debug
    // features are allowed (bDbg); off otherwise.
    static void force_log();
    // The settings file of the debug codes, under SettingIni/.
    static constexpr const char* kDebugIni = "debug.ini";
    // Logs "vvv=" + the text scrambled under the log-scramble password + "=vvv" ("??" when
    // scrambling fails); a failure while logging is swallowed.
    static void LogEnc(const std::string& s);

    // Signals and flags between components; their writers assign and their readers poll.
    // A tear-down request to the given depth; the main flow carries it out and resets it.
    static inline DestroyMode& sig_destroy = hub.sig_destroy;
    // The home feature now open; the main flow sets it, the message line follows it.
    static inline PlayUIMode& play_ui_mode = hub.play_ui_mode;
    // The step of the guided cafe tutorial.
    static inline TutoAdvMode& tutoadv_mode = hub.tutoadv_mode;
    static inline bool& touch_control_onoff = hub.touch_control_onoff;
    static inline bool& PlayInBG = hub.PlayInBG;
    static inline bool& sig_fontchange = hub.sig_fontchange;
    static inline bool& bleedchild = hub.bleedchild;
    static inline std::optional<std::string>& title_result = hub.title_result;
    static inline std::optional<std::string>& album_request_event = hub.album_request_event;
    static inline std::optional<std::string>& album_request_event_localizedtext = hub.album_request_event_localizedtext;
    static inline bool& bMoveCmdTargetChild = hub.bMoveCmdTargetChild;
    static inline bool& cage_request_longfade = hub.cage_request_longfade;
    static inline bool& b_ai_ok = hub.b_ai_ok;
    static inline bool& b_ai_play = hub.b_ai_play;
    static inline bool& request_interstation_on_uihome = hub.request_interstation_on_uihome;
    static inline bool& request_statemsg_skipping_inters = hub.request_statemsg_skipping_inters;
    static inline int& count_tasks_for_ints = hub.count_tasks_for_ints;
    static inline bool& tutoadv_disable_home_key = hub.tutoadv_disable_home_key;
    static inline int& tutoadv_counter = hub.tutoadv_counter;
    static inline bool& homekey_input_desable = hub.homekey_input_desable;
    static inline std::optional<bool>& fureai_begin = hub.fureai_begin;
    static inline std::optional<bool>& fureai_exit = hub.fureai_exit;
    static inline std::optional<bool>& fureai_plunge = hub.fureai_plunge;
    static inline bool& updateshow_btn_on = hub.updateshow_btn_on;
    static inline std::optional<bool>& QRScan_done = hub.QRScan_done;
    static inline std::optional<std::string>& QRScan_text = hub.QRScan_text;
    static inline HAMSTERTYPE& spouse_type = hub.spouse_type;
    static inline Sex& spouse_sex = hub.spouse_sex;
    static inline DateTime& spouse_date = hub.spouse_date;
    static inline std::optional<std::string>& spouse_skin = hub.spouse_skin;
    static inline std::optional<std::string>& spouse_name = hub.spouse_name;
    static inline double& food_limit_hours = hub.food_limit_hours;
    static inline double& food_limit_minutes = hub.food_limit_minutes;
    static inline double& water_limit_hours = hub.water_limit_hours;
    static inline double& water_limit_minutes = hub.water_limit_minutes;
    static inline float& skip_title_time = hub.skip_title_time;
    static inline bool& release_rapid_mode = hub.release_rapid_mode;
    static inline std::string& main_animal_playing = hub.main_animal_playing;
    static inline std::string& child_animal_playing = hub.child_animal_playing;
    static inline std::string& debug_camera_mode = hub.debug_camera_mode;
    static inline int& animal_count = hub.animal_count;

    // Switches from the server's version text.
    static inline bool& bDbg = hub.bDbg;
    static inline bool& bSTOP_SELL = hub.bSTOP_SELL;
    static inline float& mailblink_overwrite = hub.mailblink_overwrite;
    static inline float& reward_valid_time = hub.reward_valid_time;
    static inline bool& pethotel_enabled = hub.pethotel_enabled;
    static inline std::optional<std::string>& releaseVersion = hub.releaseVersion;
    static inline std::optional<std::string>& buildVersionWithSvnRev = hub.buildVersionWithSvnRev;

    // Exchange codes: validity in hours, and the reference points of expiry and birth date.
    static constexpr int QRScanLimitSpan = 120;
    static DateTime QRScan_ref_time() { return DateTime(2019, 9, 1); }
    static DateTime QRScan_date_ref() { return DateTime(2019, 1, 1); }

    // Reference size of the screen layout, and the banner space screens shift their tops by.
    static constexpr float BaseScreenWidth = 750.0f;
    static constexpr float BaseScreenHeight = 1334.0f;
    static inline float& ad_banner_height = hub.ad_banner_height;

    // The registered partners, owned here; screens change it in place and then call
    // FriendList::Save. An empty list at start.
    static inline std::optional<std::vector<FriendList::Item>>& friend_list = hub.friend_list;
    // The number of friends the screens allow.
    static inline int& friend_list_max = hub.friend_list_max;

    // The current cage, read from its stored name (SettingsSaves::CAGENAME); a when the name is
    // missing or names no cage. Setting it stores the cage's name.
    static CageID cage_id();
    static void set_cage_id(CageID id);

    // The record of the hamster being raised: the hub's own, never null (PP::current when set).
    static PP* pp();
    // The stored records of the two animal types, entry 0 the golden hamster and entry 1 the
    // djungarian (an entry may be empty); absent until loaded or first exchanged.
    static inline std::optional<std::vector<std::shared_ptr<PPList::Item>>>& pplist = hub.pplist;
    // Whether the current animal type is in its tutorial or in play (SettingsSaves::PLAYMODE);
    // TUTORIAL when nothing is stored.
    static PlayMode play_mode();
    static void set_play_mode(PlayMode m);

    // The values derived from the current record, the sub-cage roster and the missions: one each,
    // made on first use and kept for the run.
    static GP& gp();
    static SP& sp();
    static Mission& mission();
    // Set when a hamster's breed and coat disagreed and the breed was reset; the main flow clears
    // it and tells the player.
    static inline bool& error_hamtype_skin1 = hub.error_hamtype_skin1;

    // The UI camera: the screen host's camera (UIManager::V->m_camera); null without a manager.
    static engine::Camera* ui_cam();
    // The device's safe area: whether an unsafe margin is in force, the safe area's position and
    // size in pixels, and the device flag that grows bars by half the margin instead of a third.
    // Nothing sets them, so every safe-area adjustment stays off.
    static inline bool& isSafeArea = hub.isSafeArea;
    static inline engine::Vec2& safeAreaPos = hub.safeAreaPos;
    static inline engine::Vec2& safeAreaScale = hub.safeAreaScale;
    static inline bool& isXR = hub.isXR;

    // Every hub value back to its value at process start, and the records made on first use (the
    // hub's own PP, gp, sp, mission) made anew: a new run in the same process starts clean.
    static void ResetHub();

    // Shows the text in the error dialog, unless it contains "Screen position out of view".
    static void Error(const std::string& s);

    // Message line: forwards to MessageControl::V; without a live line they do nothing (the
    // getter answers false).
    static bool msg_onoff();
    static void set_msg_onoff(bool b);
    static void msg_reset();
    static void msg_set(MsgCheckTiming tm);
    static void msg_gamestart();

    // Whether the player must confirm the terms again: the accepted date differs from the packaged.
    static bool EULA_TOS_NEED_CONFIRM();
    // Whether the update notice is due for this release (the registered main flow's check, which
    // records nothing); false without a main flow.
    static bool need_updateshow();
    static bool force_specailskin_at_kohamevent() { return false; }

    // Scene objects: the stage code assigns them and clears them when it hides or destroys them.
    static inline engine::Ref<engine::Camera> main_cam;          // the game stage, when it starts
    static inline engine::Ref<engine::Node> main_cam_root;       // the game stage: the main camera rig
    static inline engine::Ref<engine::Camera> event_cam;         // the game stage: event scenes
    static inline engine::Ref<engine::Camera> cmdevent_cam;      // the game stage: scripted motion events
    static inline engine::Ref<engine::Camera> birthevent_cam;    // the game stage: birth and growth
    static inline engine::Ref<engine::Node> stage_root;          // the stage, when it starts
    static inline engine::Ref<engine::Node> cage_obj;            // the cage builder
    static inline engine::Ref<engine::Node> main_animal;         // the animal manager: the hamster in the cage
    static inline engine::Ref<engine::Node> event_animal;        // the animal manager: its event copy
    static inline engine::Ref<engine::Node> child_animal;        // the animal manager
    static inline engine::Ref<engine::Node> child_event_animal;  // the animal manager
    static inline engine::Ref<engine::Node> baby_animal;         // the animal manager
    static inline engine::Ref<engine::Node> baby_event_animal;   // the animal manager
    static inline engine::Ref<engine::Node> spouse_animal;       // the animal manager: matching and birth
    static inline engine::Ref<engine::Node> guest_animal;        // debug stages only
    // Texture suffix recorded for each material by the model builder.
    static inline Dictionary<std::string, std::string> material_texs;
    // Extra texture file names to their paths in the package folder; the main flow fills it.
    static inline std::optional<Dictionary<std::string, std::string>> m_exttexpath_dic;
    // Which stage is built; the stage request gate and the stage controller set it.
    static inline StageType& stage_type = hub.stage_type;
    // Screen width over the layout width, taken once on first use.
    static float WidthRev();

    // The hamster the motion scripts drive: the child when bMoveCmdTargetChild, else the hamster.
    static engine::Node* moveCmdTarget_animal();
    // bMoveCmdTargetChild while the baby is in its child form.
    static bool bMoveCmdTargetChild_checked();
    // Unit components of the models; null when the model is absent.
    static AnimalUnit* main_animal_unit();
    static AnimalUnit* child_animal_unit();
    static AnimalUnit* event_animal_unit();
    // Whole-body control points; the zero vector when the model is absent.
    static engine::Vec3 main_animal_allctr_pos();
    static engine::Vec3 child_animal_allctr_pos();
    static engine::Vec3 target_animal_allctr_pos();
    // The anchors "object_Ctrl" with which motion events move props; null without one.
    static engine::Node* main_animal_objctr();
    static engine::Node* event_animal_objctr();
    // Head markers "col_head1" to "col_head3" under the hamster, kept until destroyed; n is 1..3.
    static engine::Node* main_animal_col_head(int n);
    static engine::Node* main_animal_col_head1() { return main_animal_col_head(1); }
    static engine::Node* main_animal_col_head2() { return main_animal_col_head(2); }
    static engine::Node* main_animal_col_head3() { return main_animal_col_head(3); }
    // The animation players of the hamster and of the child, found in the model's hierarchy;
    // null when the model is absent or carries none.
    static engine::Animation* main_sa();
    static engine::Animation* child_sa();
    // Skinned body renderers of the units; null when the model or its unit is absent.
    static engine::SkinnedMeshRenderer* main_animal_renderer();
    static engine::SkinnedMeshRenderer* event_animal_renderer();
    // The hamster's heading in degrees; setting it keeps the other two angles. 0 / nothing
    // without a hamster.
    static float main_animal_y();
    static void set_main_animal_y(float y);
    // Hooks run after the unit's per-frame update; an empty function removes it; nothing
    // without the model's unit.
    static void main_lateupdate_act(std::function<void()> act);
    static void event_lateupdate_act(std::function<void()> act);
    // Show or hide a model by all its renderers (it stays alive and in place). The getter tells
    // whether its first renderer is enabled; false, and the setter does nothing, without a
    // model or without renderers.
    static bool main_animal_renders_onoff();
    static void set_main_animal_renders_onoff(bool on);
    static bool child_animal_renders_onoff();
    static void set_child_animal_renders_onoff(bool on);
    static bool baby_animal_renders_onoff();
    static void set_baby_animal_renders_onoff(bool on);
    // The cage wheel's axle: "obj_wheel" under the cage, then "wheel_<cage name>1"; null when
    // there is no cage or no wheel.
    static engine::Node* cage_wheel_axis_obj();
    // The version label node "VersionInfo", or null.
    static engine::Node* Versioninfo();
    // The advertisement components on "AdMobInitializer", looked up once and again after they
    // are gone; null without them.
    static AdMobControl* admobc();
    static AdMobInitializer* admobi();
    // The skin of the immediate-mode debug screens, made on first use.
    static const GuiSkin& gui_skin();

    // Debug queries: the debug menu scene is active; the log overlay's buttons are showing (or
    // the menu is); the debug parameter panel is displayed.
    static bool DBG_isMenu();
    static bool DBG_isButtonEnabled();
    static bool DBG_isDisplayParamMenu();

private:
    // The renderers of one model, collected again when the model changed or they are gone.
    struct RenderCache {
        engine::Ref<engine::Node> source;
        std::vector<engine::Ref<engine::Renderer>> renders;
    };
    static std::vector<engine::Ref<engine::Renderer>>& Renders(RenderCache& cache, engine::Node* model);
    static bool RendersOn(RenderCache& cache, engine::Node* model);
    static void SetRendersOn(RenderCache& cache, engine::Node* model, bool on);

    static inline std::optional<float> s_widthRev;
    static inline RenderCache s_main_animal_renders;
    static inline RenderCache s_child_animal_renders;
    static inline RenderCache s_baby_animal_renders;
    static inline engine::Ref<engine::Node> s_main_animal_col_head[3];
    static inline engine::Ref<AdMobControl> s_admobc;
    static inline engine::Ref<AdMobInitializer> s_admobi;
    static inline std::vector<std::string> s_current_ui;
};
