#pragma once
// The plain values of the global hub G with their process-start defaults, written here once:
// G keeps one of these and resets it by assigning a fresh one, and G's own names refer into it.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/FriendList.h"
#include "data/HAMSTERTYPE.h"
#include "data/Sex.h"
#include "engine/Math.h"
#include "model/PPList.h"
#include "session/PlayUIMode.h"
#include "stage/DestroyMode.h"
#include "stage/StageType.h"
#include "tutorial/TutoAdvMode.h"
#include "util/DateTime.h"

struct GHub {
    // Signals and flags between components; their writers assign and their readers poll.
    // A tear-down request to the given depth; the main flow carries it out and resets it.
    DestroyMode sig_destroy = DestroyMode::none;
    // The home feature now open; the main flow sets it, the message line follows it.
    PlayUIMode play_ui_mode = PlayUIMode::none;
    // The step of the guided cafe tutorial.
    TutoAdvMode tutoadv_mode = TutoAdvMode::none;
    bool touch_control_onoff = false;
    bool PlayInBG = false;
    bool sig_fontchange = false;
    bool bleedchild = false;
    std::optional<std::string> title_result;
    std::optional<std::string> album_request_event;
    std::optional<std::string> album_request_event_localizedtext;
    bool bMoveCmdTargetChild = false;
    bool cage_request_longfade = false;
    bool b_ai_ok = false;
    bool b_ai_play = false;
    bool request_interstation_on_uihome = false;
    bool request_statemsg_skipping_inters = false;
    int count_tasks_for_ints = 0;
    bool tutoadv_disable_home_key = false;
    int tutoadv_counter = 0;
    bool homekey_input_desable = false;
    std::optional<bool> fureai_begin;
    std::optional<bool> fureai_exit;
    std::optional<bool> fureai_plunge;
    bool updateshow_btn_on = false;
    std::optional<bool> QRScan_done;
    std::optional<std::string> QRScan_text;
    HAMSTERTYPE spouse_type = HAMSTERTYPE::GOLDEN;
    Sex spouse_sex = Sex::none;
    DateTime spouse_date;
    std::optional<std::string> spouse_skin;
    std::optional<std::string> spouse_name;
    double food_limit_hours = 0.0;
    double food_limit_minutes = 0.0;
    double water_limit_hours = 0.0;
    double water_limit_minutes = 0.0;
    float skip_title_time = 4.0f;
    bool release_rapid_mode = false;
    std::string main_animal_playing;
    std::string child_animal_playing;
    std::string debug_camera_mode = "ROTATE";
    int animal_count = 0;

    // Switches from the server's version text.
    bool bDbg = false;
    bool bSTOP_SELL = false;
    float mailblink_overwrite = 0.0f;
    float reward_valid_time = 30.0f;
    bool pethotel_enabled = false;
    std::optional<std::string> releaseVersion;
    std::optional<std::string> buildVersionWithSvnRev;

    // The banner space screens shift their tops by.
    float ad_banner_height = 0.0f;

    // The registered partners, owned here; screens change it in place and then call
    // FriendList::Save. An empty list at start.
    std::optional<std::vector<FriendList::Item>> friend_list = std::vector<FriendList::Item>{};
    // The number of friends the screens allow.
    int friend_list_max = 10;

    // The stored records of the two animal types, entry 0 the golden hamster and entry 1 the
    // djungarian (an entry may be empty); absent until loaded or first exchanged.
    std::optional<std::vector<std::shared_ptr<PPList::Item>>> pplist;
    // Set when a hamster's breed and coat disagreed and the breed was reset; the main flow clears
    // it and tells the player.
    bool error_hamtype_skin1 = false;

    // The device's safe area: whether an unsafe margin is in force, the safe area's position and
    // size in pixels, and the device flag that grows bars by half the margin instead of a third.
    // Nothing sets them, so every safe-area adjustment stays off.
    bool isSafeArea = false;
    engine::Vec2 safeAreaPos{0.0f};
    engine::Vec2 safeAreaScale{0.0f};
    bool isXR = false;

    // Which stage is built; the stage request gate and the stage controller set it.
    StageType stage_type = StageType::MODEL_DEBUG;

    bool operator==(const GHub&) const = default;
};
