#pragma once
// Typed getters over the packaged settings tables "SettingIni/<file>". Nothing is cached: every
// call loads and parses its file anew, so a getter always reflects the packaged file. A missing
// file makes its getters throw std::runtime_error; an absent section or key, or a value that does
// not read, gives the getter's fallback.
#include <climits>
#include <optional>
#include <string>
#include <vector>

#include "data/CageID.h"
#include "data/EmotionID.h"
#include "data/FriendList.h"
#include "data/GAD.h"
#include "data/PrimitiveType.h"
#include "engine/Math.h"
#include "util/IniUtil.h"

class SettingIni {
public:
    static constexpr const char* FOLDER = "SettingIni/";
    static constexpr const char* CAMERA = "camera.ini";
    static constexpr const char* FRIENDSHIP = "friendship.ini";
    static constexpr const char* STORE = "store.ini";
    static constexpr const char* CAGE = "cage.ini";
    static constexpr const char* FOODOBJ = "foodobj.ini";
    static constexpr const char* TOILET = "toilet.ini";
    static constexpr const char* ASSETBUNDLE = "assetbundle.ini";
    static constexpr const char* BUILD = "build.ini";
    static constexpr const char* MAILBLINK = "mailblink.ini";
    static constexpr const char* CAFE = "cafe.ini";
    static constexpr const char* EULA = "eula.ini";

    // General getters.
    // The value text; none when the section or the key is absent.
    static std::optional<std::string> get(const std::string& file, const std::string& section, const std::string& key);
    // A value outside any section.
    static std::optional<std::string> get(const std::string& file, const std::string& key);
    // The value as an integer; the fallback (INT_MIN without one) when absent or unreadable.
    static int getint(const std::string& file, const std::string& section, const std::string& key,
                      std::optional<int> fallback = std::nullopt);
    // The value as a 3-vector, "x,y,z" or "(x,y,z)": an unreadable component takes the
    // fallback's (NaN without one); fewer than three parts give the whole fallback.
    static engine::Vec3 getvec3(const std::string& file, const std::string& section, const std::string& key,
                                std::optional<engine::Vec3> fallback = std::nullopt);

    static std::optional<std::string> cage(const std::string& section, const std::string& key);
    static std::optional<std::string> camera_get(const std::string& section, const std::string& key);
    static std::optional<std::string> foodobj_get(const std::string& section, const std::string& key);
    static std::optional<std::string> friendship_get(const std::string& section, const std::string& key);
    static std::optional<std::string> build_get(const std::string& section, const std::string& key);
    static std::optional<std::string> assetbundle_get(const std::string& key);
    static std::optional<std::string> mailblink_get(const std::string& key);

    // Cameras (positions and rotations fall back to (0,0,0), numbers to 0).
    static engine::Vec3 camera_tutorial_pos();
    static engine::Vec3 camera_tutorial_rot();
    static float camera_tutorial_fov();
    static engine::Vec3 camera_play_pos();
    static engine::Vec3 camera_play_rot();
    static engine::Vec3 camera_play_hampos();
    static float camera_play_fov();
    // The pan limits of the current cage (G::cage_id): "right_pos_" / "left_pos_" + its name.
    static float camera_limit_rightpos();
    static float camera_limit_leftpos();
    static float camera_limit_rightrot();
    static float camera_limit_leftrot();
    static float camera_limit_toprot();
    static float camera_limit_underrot();
    static float camera_limit_maxfov();
    static float camera_limit_minfov();
    static float camera_limit_hamminfov();
    static float camera_ham_toplimit();
    static float camera_ham_underlimit();
    static engine::Vec3 camera_limit_limitpos_top();
    static engine::Vec3 camera_limit_limitpos_under();

    // The stroking session.
    static PrimitiveType friendship_collider_type();
    static engine::Vec3 friendship_collider_pos();
    static engine::Vec3 friendship_collider_scale();
    static bool friendship_collider_debug();
    static std::optional<std::string> friendship_info_initanim();
    static int friendship_info_minlen();
    static float friendship_info_maxtime();
    // The number of touch reactions of the relation group; -1 when absent.
    static int friendship_groupanim_size(GAD::RGroup g);
    // Reaction line n of the group: two clips, the emotion (unknown when the name is none) and
    // an optional comment. False when the group has a negative size or the line is absent or
    // has fewer than three fields; the results then keep their presets (empty, unknown).
    static bool friendship_groupanim_get(GAD::RGroup g, int n, std::string& anim1, std::string& anim2, EmotionID& eid,
                                         std::string& comment);

    // Food props of the eating scene, by item.
    static std::optional<std::string> foodobj_get_modelfbx(GAD::ITID id);
    static std::optional<std::string> foodobj_get_dishtex(GAD::ITID id);

    // Animation clip set counts of the adult and the child model; 0 when absent.
    static int assetbundle_get_numof_animclips_set();
    static int assetbundle_get_numof_animclips_set_child();

    static int build_get_int(const std::string& section, const std::string& key);
    static std::optional<std::string> eula_tos_date_get();

    // The cage that a shop item selects ("_coin" twins name the same cage); a for an item
    // without a cage, after an error line for an id that names no item.
    static CageID cage_getCageId(const std::string& itemId);
    // The keys of a shop section ordered by their values compared as text ("10" before "9");
    // with bRemove_zero the keys whose value is "0" are left out. Throws for a missing section.
    static std::vector<std::string> store_keys_by_sortingvalue(const std::string& section, bool bRemove_zero);
    // The cafe's official hamsters for the current animal type, in index order.
    static std::vector<FriendList::Item> cafe_get_official_hamsters();

private:
    // The parsed file; none for an empty one. Throws when the resource does not exist.
    static std::optional<IniTable> Load(const std::string& file);
    static float getfloat(const std::string& file, const std::string& section, const std::string& key, float fallback);
    static std::string CurrentCageName();
};
