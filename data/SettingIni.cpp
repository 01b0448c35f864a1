/*
 * Reads typed settings from ini files in the resources. A reader names its file, section and key,
 * get turns them into text through Load, and the getint, getfloat and getvec3 helpers parse that
 * text with a fallback. Fallbacks cover a missing key or an unreadable value, whereas a missing
 * file throws from Load. The shop and cafe readers at the end walk whole sections, so they load
 * the table once and reuse it, and they throw when the section does not hold what they need.
 */
#include "data/SettingIni.h"

#include <stdexcept>

#include "data/HAMSTERTYPE_DATA.h"
#include "engine/Engine.h"
#include "engine/Resources.h"
#include "framework/Debug.h"
#include "model/G.h"
#include "model/PP.h"
#include "util/CsvUtil.h"
#include "util/DateTime.h"
#include "util/EnumUtil.h"
#include "util/ParseUtil.h"

namespace {

constexpr engine::Vec3 kZero{0.0f, 0.0f, 0.0f};
// Where a collider position or scale is not given.
constexpr engine::Vec3 kColliderFallback{0.0f, 0.0f, 2.0f};

// Each id is the whole text of a log line or an exception, so searching for it leads to the place
// that raised it.
constexpr const char* kCageNotFound = "{6A2CEC2D-00F5-45BA-B431-91FE1B810CD0}";
constexpr const char* kTooManyZeros = "{035A9376-5D1E-4A49-BEE8-64F03BEDF383}";
constexpr const char* kNoOfficialCount = "{7B359554-58EF-4194-AC08-57AFFE15D6F4}";
constexpr const char* kNoOfficialLine = "{9C82793F-1230-4B24-9909-6521DC4DB2E0}";
// Removals of "0" keys allowed before the shop order gives up.
constexpr int kMaxZeroRemovals = 99;

// The search resumes behind the inserted text, so a replacement that contains the searched text is
// not replaced again. from must not be empty: it would match at every position and the loop would
// not end.
std::string ReplaceAll(std::string text, const std::string& from, const std::string& to) {
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

// A field that is absent arrives here as empty text and is handled like any other unreadable date:
// the exception ends the reading of the whole list.
DateTime ParseCafeDate(const std::string& text) {
    const auto date = DateTime::TryParse(text);
    if (!date) throw std::runtime_error("Unreadable date in SettingIni/cafe.ini: \"" + text + "\"");
    return *date;
}

}  // namespace

// Builds the table anew on each call; a method that needs several keys of one file should load
// once and query that table.
std::optional<IniTable> SettingIni::Load(const std::string& file) {
    const std::string path = std::string(FOLDER) + file;
    const auto text = engine::Engine::Current().resources().LoadText(path);
    if (!text) throw std::runtime_error("Settings file not found: " + path);
    return IniUtil::CreateHashtable(*text);
}

std::optional<std::string> SettingIni::get(const std::string& file, const std::string& section,
                                           const std::string& key) {
    return IniUtil::GetValueFromHashtable(section, key, Load(file));
}

std::optional<std::string> SettingIni::get(const std::string& file, const std::string& key) {
    return IniUtil::GetValueFromHashtable(key, Load(file));
}

int SettingIni::getint(const std::string& file, const std::string& section, const std::string& key,
                       std::optional<int> fallback) {
    // Without a fallback the error value is INT_MIN, so a caller can tell a missing or unreadable
    // number from an ordinary 0 or -1.
    const int error = fallback.value_or(INT_MIN);
    const auto text = get(file, section, key);
    return text ? ParseUtil::ParseInt(*text, error) : error;
}

engine::Vec3 SettingIni::getvec3(const std::string& file, const std::string& section, const std::string& key,
                                 std::optional<engine::Vec3> fallback) {
    // A missing key is passed on as empty text, so the parser's fallback serves both a missing key
    // and an empty value.
    return ParseUtil::ParseVector3(get(file, section, key).value_or(""), fallback);
}

float SettingIni::getfloat(const std::string& file, const std::string& section, const std::string& key,
                           float fallback) {
    const auto text = get(file, section, key);
    return text ? ParseUtil::ParseFloat(*text, fallback) : fallback;
}

std::optional<std::string> SettingIni::cage(const std::string& section, const std::string& key) {
    return get(CAGE, section, key);
}
std::optional<std::string> SettingIni::camera_get(const std::string& section, const std::string& key) {
    return get(CAMERA, section, key);
}
std::optional<std::string> SettingIni::foodobj_get(const std::string& section, const std::string& key) {
    return get(FOODOBJ, section, key);
}
std::optional<std::string> SettingIni::friendship_get(const std::string& section, const std::string& key) {
    return get(FRIENDSHIP, section, key);
}
std::optional<std::string> SettingIni::build_get(const std::string& section, const std::string& key) {
    return get(BUILD, section, key);
}
std::optional<std::string> SettingIni::assetbundle_get(const std::string& key) { return get(ASSETBUNDLE, key); }
std::optional<std::string> SettingIni::mailblink_get(const std::string& key) { return get(MAILBLINK, key); }

// Cameras.

engine::Vec3 SettingIni::camera_tutorial_pos() { return getvec3(CAMERA, "tutorial", "pos", kZero); }
engine::Vec3 SettingIni::camera_tutorial_rot() { return getvec3(CAMERA, "tutorial", "rot", kZero); }
float SettingIni::camera_tutorial_fov() { return getfloat(CAMERA, "tutorial", "fov", 0.0f); }
engine::Vec3 SettingIni::camera_play_pos() { return getvec3(CAMERA, "play", "pos", kZero); }
engine::Vec3 SettingIni::camera_play_rot() { return getvec3(CAMERA, "play", "rot", kZero); }
engine::Vec3 SettingIni::camera_play_hampos() { return getvec3(CAMERA, "play", "hamcam_pos", kZero); }
float SettingIni::camera_play_fov() { return getfloat(CAMERA, "play", "fov", 0.0f); }

// The name of the current cage is the suffix of the side limits' keys: cage a reads right_pos_a
// and left_pos_a. A new cage therefore needs its own two keys, or both limits read as 0.
std::string SettingIni::CurrentCageName() { return EnumUtil::ToString(G::cage_id()); }

float SettingIni::camera_limit_rightpos() { return getfloat(CAMERA, "limit", "right_pos_" + CurrentCageName(), 0.0f); }
float SettingIni::camera_limit_leftpos() { return getfloat(CAMERA, "limit", "left_pos_" + CurrentCageName(), 0.0f); }
// The limits from here on are shared by all cages.
float SettingIni::camera_limit_rightrot() { return getfloat(CAMERA, "limit", "right_rot", 0.0f); }
float SettingIni::camera_limit_leftrot() { return getfloat(CAMERA, "limit", "left_rot", 0.0f); }
float SettingIni::camera_limit_toprot() { return getfloat(CAMERA, "limit", "top_rot", 0.0f); }
float SettingIni::camera_limit_underrot() { return getfloat(CAMERA, "limit", "under_rot", 0.0f); }
float SettingIni::camera_limit_maxfov() { return getfloat(CAMERA, "limit", "max_fov", 0.0f); }
float SettingIni::camera_limit_minfov() { return getfloat(CAMERA, "limit", "min_fov", 0.0f); }
float SettingIni::camera_limit_hamminfov() { return getfloat(CAMERA, "limit", "hammin_fov", 0.0f); }
float SettingIni::camera_ham_toplimit() { return getfloat(CAMERA, "limit", "hamcam_toplimit", 0.0f); }
float SettingIni::camera_ham_underlimit() { return getfloat(CAMERA, "limit", "hamcam_underlimit", 0.0f); }
engine::Vec3 SettingIni::camera_limit_limitpos_top() { return getvec3(CAMERA, "limit", "top_limitpos", kZero); }
engine::Vec3 SettingIni::camera_limit_limitpos_under() { return getvec3(CAMERA, "limit", "under_limitpos", kZero); }

// The stroking session.

PrimitiveType SettingIni::friendship_collider_type() {
    // A missing or unknown shape name falls back to a cube.
    return EnumUtil::TryParse(friendship_get("collider", "type").value_or(""), PrimitiveType::Cube);
}
engine::Vec3 SettingIni::friendship_collider_pos() { return getvec3(FRIENDSHIP, "collider", "pos", kColliderFallback); }
engine::Vec3 SettingIni::friendship_collider_scale() {
    return getvec3(FRIENDSHIP, "collider", "scale", kColliderFallback);
}
bool SettingIni::friendship_collider_debug() {
    return ParseUtil::ParseBool(friendship_get("collider", "debug").value_or(""), false);
}
std::optional<std::string> SettingIni::friendship_info_initanim() { return friendship_get("info", "initanim"); }
int SettingIni::friendship_info_minlen() { return getint(FRIENDSHIP, "info", "minlen", 100); }
float SettingIni::friendship_info_maxtime() { return getfloat(FRIENDSHIP, "info", "maxtime", 1.0f); }

int SettingIni::friendship_groupanim_size(GAD::RGroup g) {
    // -1 marks a group that has no readable size, which friendship_groupanim_get treats as absent;
    // a size of 0 is a group that exists but is empty.
    return getint(FRIENDSHIP, EnumUtil::ToString(g), "size", -1);
}

// Reads line n of a group as two animations, an emotion and an optional comment. False means that
// there is no such group or line, or that the line has fewer than three fields.
bool SettingIni::friendship_groupanim_get(GAD::RGroup g, int n, std::string& anim1, std::string& anim2, EmotionID& eid,
                                          std::string& comment) {
    // Cleared before the first return, so after a false result the caller holds empty texts and
    // unknown, not values of an earlier call.
    anim1.clear();
    anim2.clear();
    eid = EmotionID::unknown;
    comment.clear();
    if (friendship_groupanim_size(g) < 0) return false;
    // The index is not compared with the size: callers walk from 0 to size - 1.
    const auto line = friendship_get(EnumUtil::ToString(g), std::to_string(n));
    if (!line) return false;
    const std::vector<std::string> fields = CsvUtil::GetALineString(*line);
    if (fields.size() < 3) return false;
    anim1 = fields[0];
    anim2 = fields[1];
    // An emotion name that does not parse does not reject the line: the animations are still
    // delivered, with unknown as the emotion.
    eid = EnumUtil::TryParse_IgnoreCase<EmotionID>(fields[2]).value_or(EmotionID::unknown);
    if (fields.size() > 3) comment = fields[3];
    return true;
}

// Food props.

std::optional<std::string> SettingIni::foodobj_get_modelfbx(GAD::ITID id) {
    return foodobj_get("item", EnumUtil::ToString(id));
}
std::optional<std::string> SettingIni::foodobj_get_dishtex(GAD::ITID id) {
    return foodobj_get("dish", EnumUtil::ToString(id));
}

// Assets, version, terms.

int SettingIni::assetbundle_get_numof_animclips_set() {
    return ParseUtil::ParseInt(assetbundle_get("numof_animclips_set").value_or(""), 0);
}
int SettingIni::assetbundle_get_numof_animclips_set_child() {
    return ParseUtil::ParseInt(assetbundle_get("numof_animclips_set_child").value_or(""), 0);
}
int SettingIni::build_get_int(const std::string& section, const std::string& key) {
    // No fallback is passed, so a missing or unreadable value comes back as INT_MIN.
    return getint(BUILD, section, key);
}
std::optional<std::string> SettingIni::eula_tos_date_get() { return get(EULA, "tos_date"); }

// Shop.

CageID SettingIni::cage_getCageId(const std::string& itemId) {
    // The coin variant of an item stands for the same cage, so its marker is taken out before both
    // the id check and the comparison with item_id.
    const std::string id = ReplaceAll(itemId, "_coin", "");
    const auto item = EnumUtil::TryParse(id, GAD::ITID::none);
    if (item == GAD::ITID::none) {
        Debug::LogError(kCageNotFound);
        return CageID::a;
    }
    // The first cage in enum order whose item_id equals the id wins.
    for (const CageID cage : EnumUtil::GetValues<CageID>())
        if (SettingIni::cage(EnumUtil::ToString(cage), "item_id") == id) return cage;
    // A known item that belongs to no cage also gives cage a, but without the log line, so a
    // result of a does not prove a match.
    return CageID::a;
}

// The keys of a store section, ordered by their values; with bRemove_zero, keys whose value is "0"
// are left out.
std::vector<std::string> SettingIni::store_keys_by_sortingvalue(const std::string& section, bool bRemove_zero) {
    const auto table = Load(STORE);
    // Points into table, which therefore has to stay alive until the last look at the values
    // below.
    const IniCategory* category = nullptr;
    if (table) {
        const auto it = table->find(section);
        if (it != table->end()) category = IniUtil::CategoryOf(it->second);
    }
    if (!category) throw std::runtime_error("No section [" + section + "] in SettingIni/store.ini");

    std::vector<std::string> keys = HashUtil::KeyListBySortingValue(*category);
    if (!bRemove_zero) return keys;
    int removed = 0;
    // No increment in the header: erase already returns the next element, and a further step would
    // skip the key behind a removed one.
    for (auto it = keys.begin(); it != keys.end();) {
        // Compared as text, so only exactly "0" is removed; "00" or "0.0" stays.
        if (category->at(*it) != "0") {
            ++it;
            continue;
        }
        // Checked before the removal: 99 zero keys pass, and the hundredth throws.
        if (removed == kMaxZeroRemovals) throw std::runtime_error(kTooManyZeros);
        it = keys.erase(it);
        ++removed;
    }
    return keys;
}

// Cafe.

std::vector<FriendList::Item> SettingIni::cafe_get_official_hamsters() {
    // Without a current pp the djungarian section is read, as for any type other than HAMSTER.
    const bool golden = G::pp() && G::pp()->animal_type() == AnimalType::HAMSTER;
    const std::string section = golden ? "official" : "official-j";
    const auto table = Load(CAFE);
    const auto num = ParseUtil::ParseInt(IniUtil::GetValueFromHashtable(section, "num", table).value_or(""), -1);
    // A missing or unreadable count became -1 above and ends here; a count of 0 is valid and gives
    // an empty list.
    if (num < 0) throw std::runtime_error(kNoOfficialCount);

    std::vector<FriendList::Item> list;
    for (int i = 0; i < num; ++i) {
        // The ids must run from id_0 to id_(num - 1) without a gap. With num 3, a missing id_1
        // throws, while an id_3 is ignored.
        const auto line = IniUtil::GetValueFromHashtable(section, "id_" + std::to_string(i), table);
        if (!line || line->empty()) throw std::runtime_error(kNoOfficialLine);
        // Split without trimming: a blank in front of "M" makes a female. The name is the rest
        // behind the fourth comma, commas included.
        const std::string sex = CsvUtil::Get(*line, 0).value_or("");
        FriendList::Item item;
        item.sex = sex == "M" ? Sex::MALE : Sex::FEMALE;
        // The initial is case-sensitive: "A" is ALBINO, "a" is DJAN_NORMAL. An initial without a
        // row does not throw but leaves the type at -1, and an empty one gives NONE.
        item.type = HAMSTERTYPE_DATA::GetType_From_INITIAL(CsvUtil::Get(*line, 1).value_or(""));
        item.date = ParseCafeDate(CsvUtil::Get(*line, 2).value_or(""));
        item.registdate = ParseCafeDate(CsvUtil::Get(*line, 3).value_or(""));
        item.name = CsvUtil::GetAllRest(*line, 4).value_or("");
        list.push_back(std::move(item));
    }
    return list;
}
