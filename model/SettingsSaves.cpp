/*
 * Gives typed access to the saved values of the game, each getter and setter translating between a
 * C++ type and the entry under one key. Access goes through PlayerPrefsUtil, directly or by way of
 * EnumUtil and DateTimeUtil, except for TIPS_ENABLE and SettingsSaves_temp, which use the current
 * engine's preferences and fall back to a default when there is no engine. Nothing is cached here,
 * so the store is the only shared state. Some getters also write: LANGUAGE, FONTTYPE, UUID and
 * DATE settle their value on the first read that finds none. Some setters do more than store, such
 * as those for notifications, closeness and the new-arrival group.
 */
#include "model/SettingsSaves.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <exception>

#include "engine/Engine.h"
#include "engine/PreferenceStore.h"
#include "model/DeviceLanguage.h"
#include "model/GameTime.h"
#include "model/GuidUtil.h"
#include "model/PlayerPrefsUtil.h"
#include "services/LocalPushApp.h"
#include "util/DateTimeUtil.h"
#include "util/EnumUtil.h"
#include "util/ParseUtil.h"
#include "util/StringUtil.h"

namespace {

using Text = SettingsSaves::Text;
using P = PlayerPrefsUtil;

// The optional is passed on as it is, so a caller must allow for a missing text before using it.
Text GetText(const char* key) { return P::GetString(key); }

// No value removes the entry, so that GetText finds nothing afterwards. An empty text is still a
// value and is written.
void SetText(const char* key, const Text& v) {
    if (v)
        P::SetString(key, *v);
    else
        P::DeleteKey(key);
}

// The type is deduced from the default, so the getters need not spell it out. The default belongs
// to the key and is not always a "none" member: a missing volume, for example, reads as
// Volume::v2.
template <class E>
E GetEnum(const char* key, E absent) {
    return EnumUtil::PlayerPrefsGet<E>(key, absent);
}

template <class E>
void SetEnum(const char* key, E v) {
    EnumUtil::PlayerPrefsSet(key, v);
}

// The stored date, or none when absent or unreadable.
std::optional<DateTime> StoredDate(const char* key) {
    // For callers that must know whether a date is really there; the GetDate functions below
    // always answer with some date.
    const Text text = P::GetString(key);
    if (!text || text->empty()) return std::nullopt;
    return DateTime::TryParse(*text, DateTimeKind::Unspecified);
}

DateTime GetDate(const char* key) { return DateTimeUtil::PlayerPrefsGet(key); }
DateTime GetDate(const char* key, const DateTime& absent) { return DateTimeUtil::PlayerPrefsGet(key, absent); }
void SetDate(const char* key, const DateTime& v) { DateTimeUtil::PlayerPrefsSet(key, v); }

// The smallest date stands for "no date" in both directions: SetOptionalDate writes it for an
// empty optional, and this turns it back into one. That date itself can therefore not be kept as a
// real value.
std::optional<DateTime> GetOptionalDate(const char* key) {
    const DateTime d = DateTimeUtil::PlayerPrefsGet(key);
    return d == DateTime::MinValue() ? std::nullopt : std::optional<DateTime>(d);
}

// Unlike SetText, this keeps the entry when there is no value, so the presence of the key does not
// show whether a date is set.
void SetOptionalDate(const char* key, const std::optional<DateTime>& v) {
    SetDate(key, v.value_or(DateTime::MinValue()));
}

// IsOne and NotZero agree on 0 and 1 but not on other numbers: a stored 2 is false for IsOne and
// true for NotZero. Swapping one for the other on a key would change how such an entry reads. The
// default is passed in as 1 or 0, so that a missing entry goes through the same comparison.
bool IsOne(const char* key, bool absent) { return P::GetInt(key, absent ? 1 : 0) == 1; }
bool NotZero(const char* key, bool absent) { return P::GetInt(key, absent ? 1 : 0) != 0; }
// Writes only 1 or 0, the two numbers that both tests above read alike.
void SetFlag(const char* key, bool v) { P::SetInt(key, v ? 1 : 0); }

// A truth value that may have no value, stored as one of three integer codes.
struct TriCodes {
    // The initialisers below rely on this order. The three codes must differ, or GetTri could not
    // tell the states apart.
    int empty, no, yes;
};
// The two sets use the same numbers for different states: a stored 1 is true under kFureaiCodes
// but false under kStatusCodes, and 0 is false under the first but no value under the second. A
// key must be read and written with the same set.
constexpr TriCodes kFureaiCodes{-1, 0, 1};
constexpr TriCodes kStatusCodes{0, 1, 2};

std::optional<bool> GetTri(const char* key, TriCodes c) {
    // A missing entry is given the code for "empty", which matches neither test below and so ends
    // as no value. A code outside the set ends the same way: with kStatusCodes, a stored 5 gives
    // no value.
    const int n = P::GetInt(key, c.empty);
    if (n == c.no) return false;
    if (n == c.yes) return true;
    return std::nullopt;
}

// The inverse of GetTri. Presence is tested before the value is looked at, so with kStatusCodes no
// value, false and true are written as 0, 1 and 2.
void SetTri(const char* key, std::optional<bool> v, TriCodes c) { P::SetInt(key, !v ? c.empty : (*v ? c.yes : c.no)); }

// A missing entry gives a span of zero, the same as a stored 0.
TimeSpan GetSeconds(const char* key) { return TimeSpan::FromSeconds(P::GetInt(key, 0)); }

void SetSeconds(const char* key, const TimeSpan& v) {
    // Whole seconds, truncated; held inside the int range, whose smallest value reads as absent.
    const double s = std::trunc(v.TotalSeconds());
    // The limits are applied while the number is still a double, because converting a double
    // outside the int range is undefined in C++. A span of 90.9 seconds is stored as 90, one of
    // -90.9 as -90, and one of 3000000000 seconds as 2147483647.
    P::SetInt(key, static_cast<int>(std::clamp(s, static_cast<double>(INT_MIN + 1), static_cast<double>(INT_MAX))));
}

// A device language without a case of its own gets English, so the result is never Lang::NONE.
// LANGUAGE relies on that to settle its value in one step.
Lang LangOfDevice() {
    switch (DeviceLanguage::Current()) {
        case DeviceLanguage::Kind::Japanese:
            return Lang::JP;
        case DeviceLanguage::Kind::Korean:
            return Lang::K;
        case DeviceLanguage::Kind::ChineseSimplified:
            return Lang::SC;
        case DeviceLanguage::Kind::ChineseTraditional:
            return Lang::TC;
        default:
            return Lang::ENG;
    }
}

// Depends on the device's language and not on the LANGUAGE setting, so a player who picks another
// game language does not change this answer. Japanese takes the default font along with the
// languages not listed.
FontType FontOfDevice() {
    switch (DeviceLanguage::Current()) {
        case DeviceLanguage::Kind::Korean:
        case DeviceLanguage::Kind::ChineseSimplified:
        case DeviceLanguage::Kind::ChineseTraditional:
            return FontType::System;
        default:
            return FontType::Default;
    }
}

}  // namespace

// --- Settings of the device and the game.

PlayMode SettingsSaves::PLAYMODE() { return GetEnum(PLAYMODE_KEY, PlayMode::TUTORIAL); }
void SettingsSaves::set_PLAYMODE(PlayMode v) { SetEnum(PLAYMODE_KEY, v); }

// The first read settles the language. NONE, whether missing or stored, is replaced by the
// device's language and saved, so a later change on the device has no effect until NONE is stored
// again.
Lang SettingsSaves::LANGUAGE() {
    Lang v = GetEnum(LANGUAGE_KEY, Lang::NONE);
    if (v == Lang::NONE) {
        v = LangOfDevice();
        SetEnum(LANGUAGE_KEY, v);
    }
    return v;
}
void SettingsSaves::set_LANGUAGE(Lang v) { SetEnum(LANGUAGE_KEY, v); }

// Settled on first read in the same way as LANGUAGE, with FontType::none as the mark for "not
// chosen yet". The two are settled separately, each when it is first asked for.
FontType SettingsSaves::FONTTYPE() {
    FontType v = GetEnum(FONTTYPE_KEY, FontType::none);
    if (v == FontType::none) {
        v = FontOfDevice();
        SetEnum(FONTTYPE_KEY, v);
    }
    return v;
}
void SettingsSaves::set_FONTTYPE(FontType v) { SetEnum(FONTTYPE_KEY, v); }

Volume SettingsSaves::VOLUME() { return GetEnum(VOLUME_KEY, Volume::v2); }
void SettingsSaves::set_VOLUME(Volume v) { SetEnum(VOLUME_KEY, v); }

GraphicQuality SettingsSaves::GRAPHICQUALITY() { return GetEnum(GRAPHICQUALITY_KEY, GraphicQuality::q3); }
void SettingsSaves::set_GRAPHICQUALITY(GraphicQuality v) { SetEnum(GRAPHICQUALITY_KEY, v); }

// A missing entry counts as enabled.
bool SettingsSaves::NOTIFICATION_ENABLE() { return IsOne(NOTIFICATION_ENABLE_KEY, true); }
void SettingsSaves::set_NOTIFICATION_ENABLE(bool v) {
    // An absent entry reads as the smallest int, so it always counts as a change.
    const int wanted = v ? 1 : 0;
    // Setting the value that is already stored ends here, so the push service is called only for a
    // change.
    if (P::GetInt(NOTIFICATION_ENABLE_KEY, INT_MIN) == wanted) return;
    // The entry is written before the push service is called, so anything that reads
    // NOTIFICATION_ENABLE during that call sees the new setting.
    P::SetInt(NOTIFICATION_ENABLE_KEY, wanted);
    if (v)
        LocalPushApp::SetPush(false);
    else
        LocalPushApp::CancelPush();
}

// Read straight from the engine's preferences, so the setter has to use the same route. With no
// current engine the answer is true, just as for a missing entry.
bool SettingsSaves::TIPS_ENABLE() {
    if (!engine::Engine::HasCurrent()) return true;
    return engine::Engine::Current().prefs().GetInt(TIPS_ENABLE_KEY, 1) == 1;
}
// Does nothing when there is no current engine; the getter then goes on answering true.
void SettingsSaves::set_TIPS_ENABLE(bool v) {
    if (engine::Engine::HasCurrent()) engine::Engine::Current().prefs().SetInt(TIPS_ENABLE_KEY, v ? 1 : 0);
}

Camera2Mode SettingsSaves::CAMERA_MODE() { return GetEnum(CAMERA_MODE_KEY, Camera2Mode::FREECAM); }
void SettingsSaves::set_CAMERA_MODE(Camera2Mode v) { SetEnum(CAMERA_MODE_KEY, v); }

TutorialProgress SettingsSaves::TUTORIAL_PROGRESS() { return GetEnum(TUTORIAL_PROGRESS_KEY, TutorialProgress::FIRST); }
void SettingsSaves::set_TUTORIAL_PROGRESS(TutorialProgress v) { SetEnum(TUTORIAL_PROGRESS_KEY, v); }

Text SettingsSaves::VERSION_SAVE() { return GetText(VERSION_SAVE_KEY); }
void SettingsSaves::set_VERSION_SAVE(const Text& v) { SetText(VERSION_SAVE_KEY, v); }

// Kept as plain text although the name speaks of a date: nothing here parses it, and SaveValueForm
// counts it as free text.
Text SettingsSaves::EULA_TOS_DATE() { return GetText(EULA_TOS_DATE_KEY); }
void SettingsSaves::set_EULA_TOS_DATE(const Text& v) { SetText(EULA_TOS_DATE_KEY, v); }

// This entry uses -1 for no value, unlike the two status entries below, which use 0.
std::optional<bool> SettingsSaves::FUREAI_TUTO_DONE() { return GetTri(FUREAI_TUTO_DONE_KEY, kFureaiCodes); }
void SettingsSaves::set_FUREAI_TUTO_DONE(std::optional<bool> v) { SetTri(FUREAI_TUTO_DONE_KEY, v, kFureaiCodes); }

std::optional<bool> SettingsSaves::TUTORIAL_ADV_CAFE_STATUS() {
    return GetTri(TUTORIAL_ADV_CAFE_STATUS_KEY, kStatusCodes);
}
void SettingsSaves::set_TUTORIAL_ADV_CAFE_STATUS(std::optional<bool> v) {
    SetTri(TUTORIAL_ADV_CAFE_STATUS_KEY, v, kStatusCodes);
}
// Gives the bare code of the entry that TUTORIAL_ADV_CAFE_STATUS reads: 0 for no value, 1 for
// false, 2 for true. The setter below accepts other codes too, and the optional view reads those
// as no value.
int SettingsSaves::TUTORIAL_ADV_CAFE_STATUS_INT() { return P::GetInt(TUTORIAL_ADV_CAFE_STATUS_KEY, 0); }
void SettingsSaves::set_TUTORIAL_ADV_CAFE_STATUS_INT(int v) { P::SetInt(TUTORIAL_ADV_CAFE_STATUS_KEY, v); }

std::optional<bool> SettingsSaves::KOHAMU_EVENT_STATUS() { return GetTri(KOHAMU_EVENT_STATUS_KEY, kStatusCodes); }
void SettingsSaves::set_KOHAMU_EVENT_STATUS(std::optional<bool> v) { SetTri(KOHAMU_EVENT_STATUS_KEY, v, kStatusCodes); }
// The same entry as KOHAMU_EVENT_STATUS, seen as its bare code. The default 0 equals the "empty"
// code of kStatusCodes, so both views agree when nothing is stored.
int SettingsSaves::KOHAMU_EVENT_STATUS_INT() { return P::GetInt(KOHAMU_EVENT_STATUS_KEY, 0); }
void SettingsSaves::set_KOHAMU_EVENT_STATUS_INT(int v) { P::SetInt(KOHAMU_EVENT_STATUS_KEY, v); }

Text SettingsSaves::CAGENAME() { return GetText(CAGENAME_KEY); }
void SettingsSaves::set_CAGENAME(const Text& v) { SetText(CAGENAME_KEY, v); }

std::string SettingsSaves::EXTRA_CAGE_NAME() { return ""; }
void SettingsSaves::set_EXTRA_CAGE_NAME(const Text& v) { SetText(EXTRA_CAGE_NAME_KEY, v); }

// --- The current hamster.

AnimalType SettingsSaves::animalType() {
    // Stored by name and not by number, so members may be reordered freely, but renaming one makes
    // existing saves fall back to HAMSTER. A missing entry gives HAMSTER too.
    const Text text = P::GetString(animalType_KEY);
    return text ? EnumUtil::TryParse(*text, AnimalType::HAMSTER) : AnimalType::HAMSTER;
}
void SettingsSaves::set_animalType(AnimalType v) { P::SetString(animalType_KEY, EnumUtil::ToString(v)); }

Text SettingsSaves::NAME() { return GetText(NAME_KEY); }
void SettingsSaves::set_NAME(const Text& v) { SetText(NAME_KEY, v); }

Sex SettingsSaves::SEX() { return GetEnum(SEX_KEY, Sex::none); }
void SettingsSaves::set_SEX(Sex v) { SetEnum(SEX_KEY, v); }

std::string SettingsSaves::UUID() {
    const Text text = P::GetString(UUID_KEY);
    // An empty id counts as missing.
    if (text && !text->empty()) return *text;
    const std::string made = GuidUtil::NewGuid();
    // The new id is saved before it is returned, so later reads give the same one. Clearing the
    // entry through set_UUID makes the next read create another.
    P::SetString(UUID_KEY, made);
    return made;
}
void SettingsSaves::set_UUID(const Text& v) { SetText(UUID_KEY, v); }

DateTime SettingsSaves::DATE() {
    // A stored text that cannot be read as a date is treated like a missing one and is overwritten
    // with the current game time below.
    if (const auto stored = StoredDate(DATE_KEY)) return *stored;
    SetDate(DATE_KEY, GameTime::now());
    // Read back, so that this first read already answers what every later read will.
    return GetDate(DATE_KEY);
}
void SettingsSaves::set_DATE(const DateTime& v) { SetDate(DATE_KEY, v); }

std::optional<DateTime> SettingsSaves::FIRST_HAMSTER_DATE() { return GetOptionalDate(FIRST_HAMSTER_DATE_KEY); }
void SettingsSaves::set_FIRST_HAMSTER_DATE(const std::optional<DateTime>& v) {
    SetOptionalDate(FIRST_HAMSTER_DATE_KEY, v);
}

Text SettingsSaves::PARENT_MALE() { return GetText(PARENT_MALE_KEY); }
void SettingsSaves::set_PARENT_MALE(const Text& v) { SetText(PARENT_MALE_KEY, v); }
Text SettingsSaves::PARENT_FEMALE() { return GetText(PARENT_FEMALE_KEY); }
void SettingsSaves::set_PARENT_FEMALE(const Text& v) { SetText(PARENT_FEMALE_KEY, v); }

// The default is a real type and not a "none" member, so a missing entry cannot be told from a
// stored GOLDEN. SEX above does keep the two apart.
HAMSTERTYPE SettingsSaves::HAMTYPE() { return GetEnum(HAMTYPE_KEY, HAMSTERTYPE::GOLDEN); }
void SettingsSaves::set_HAMTYPE(HAMSTERTYPE v) { SetEnum(HAMTYPE_KEY, v); }
Text SettingsSaves::HAMSKIN() { return GetText(HAMSKIN_KEY); }
void SettingsSaves::set_HAMSKIN(const Text& v) { SetText(HAMSKIN_KEY, v); }

// This and the three amounts after it are stored exactly as given, with no lower or upper limit.
// Code that spends from them has to check the balance first.
int SettingsSaves::COIN() { return P::GetInt(COIN_KEY, 0); }
void SettingsSaves::set_COIN(int v) { P::SetInt(COIN_KEY, v); }
int SettingsSaves::TICKET() { return P::GetInt(TICKET_KEY, 0); }
void SettingsSaves::set_TICKET(int v) { P::SetInt(TICKET_KEY, v); }
int SettingsSaves::NUMOFPELLET() { return P::GetInt(NUMOFPELLET_KEY, 0); }
void SettingsSaves::set_NUMOFPELLET(int v) { P::SetInt(NUMOFPELLET_KEY, v); }
int SettingsSaves::NUMOFNORMALWATER() { return P::GetInt(NUMOFNORMALWATER_KEY, 0); }
void SettingsSaves::set_NUMOFNORMALWATER(int v) { P::SetInt(NUMOFNORMALWATER_KEY, v); }

int SettingsSaves::CLOSENESS() { return P::GetInt(CLOSENESS_KEY, 0); }
// Also carries the best value along, which can only rise here: after setting 40 and then 25,
// CLOSENESS is 25 and CLOSENESS_BEST is 40. A missing best value counts as 0, so a negative
// closeness never becomes the best.
void SettingsSaves::set_CLOSENESS(int v) {
    P::SetInt(CLOSENESS_KEY, v);
    P::SetInt(CLOSENESS_BEST_KEY, std::max(P::GetInt(CLOSENESS_BEST_KEY, 0), v));
}
int SettingsSaves::CLOSENESS_BEST() { return P::GetInt(CLOSENESS_BEST_KEY, 0); }
// Writes the best value without comparing, as does SET_CLOSENESS_BSET below, so either can lower
// it. Neither touches CLOSENESS itself.
void SettingsSaves::set_CLOSENESS_BEST(int v) { P::SetInt(CLOSENESS_BEST_KEY, v); }
void SettingsSaves::SET_CLOSENESS_BSET(int n) { P::SetInt(CLOSENESS_BEST_KEY, n); }
int SettingsSaves::CLOSENESSLEVEL() { return P::GetInt(CLOSENESSLEVEL_KEY, 0); }
void SettingsSaves::set_CLOSENESSLEVEL(int v) { P::SetInt(CLOSENESSLEVEL_KEY, v); }

// No range is enforced for this value or for THIRSTY; a missing entry reads as 0.
float SettingsSaves::HUNGER() { return P::GetFloat(HUNGER_KEY, 0.0f); }
void SettingsSaves::set_HUNGER(float v) { P::SetFloat(HUNGER_KEY, v); }
float SettingsSaves::THIRSTY() { return P::GetFloat(THIRSTY_KEY, 0.0f); }
void SettingsSaves::set_THIRSTY(float v) { P::SetFloat(THIRSTY_KEY, v); }

// Food, water, sweets and medicine each keep an item and a time in two separate entries. Setting
// the item does not stamp the time, so a caller that needs the two to agree must write both.
GAD::ITID SettingsSaves::FOOD() { return GetEnum(FOOD_KEY, GAD::ITID::none); }
void SettingsSaves::set_FOOD(GAD::ITID v) { SetEnum(FOOD_KEY, v); }
DateTime SettingsSaves::FOODTS() { return GetDate(FOODTS_KEY); }
void SettingsSaves::set_FOODTS(const DateTime& v) { SetDate(FOODTS_KEY, v); }
GAD::ITID SettingsSaves::WATER() { return GetEnum(WATER_KEY, GAD::ITID::none); }
void SettingsSaves::set_WATER(GAD::ITID v) { SetEnum(WATER_KEY, v); }
DateTime SettingsSaves::WATERTS() { return GetDate(WATERTS_KEY); }
void SettingsSaves::set_WATERTS(const DateTime& v) { SetDate(WATERTS_KEY, v); }
GAD::ITID SettingsSaves::SWEETS() { return GetEnum(SWEETS_KEY, GAD::ITID::none); }
void SettingsSaves::set_SWEETS(GAD::ITID v) { SetEnum(SWEETS_KEY, v); }
DateTime SettingsSaves::SWEETSTS() { return GetDate(SWEETSTS_KEY); }
void SettingsSaves::set_SWEETSTS(const DateTime& v) { SetDate(SWEETSTS_KEY, v); }
GAD::ITID SettingsSaves::MEDICINE() { return GetEnum(MEDICINE_KEY, GAD::ITID::none); }
void SettingsSaves::set_MEDICINE(GAD::ITID v) { SetEnum(MEDICINE_KEY, v); }
DateTime SettingsSaves::MEDICINETS() { return GetDate(MEDICINETS_KEY); }
void SettingsSaves::set_MEDICINETS(const DateTime& v) { SetDate(MEDICINETS_KEY, v); }

int SettingsSaves::FOOD_STRESS_INDEX() { return P::GetInt(FOOD_STRESS_INDEX_KEY, 0); }
void SettingsSaves::set_FOOD_STRESS_INDEX(int v) { P::SetInt(FOOD_STRESS_INDEX_KEY, v); }
int SettingsSaves::WATER_STRESS_INDEX() { return P::GetInt(WATER_STRESS_INDEX_KEY, 0); }
void SettingsSaves::set_WATER_STRESS_INDEX(int v) { P::SetInt(WATER_STRESS_INDEX_KEY, v); }
int SettingsSaves::DIRTY_STRESS_INDEX() { return P::GetInt(DIRTY_STRESS_INDEX_KEY, 0); }
void SettingsSaves::set_DIRTY_STRESS_INDEX(int v) { P::SetInt(DIRTY_STRESS_INDEX_KEY, v); }
// The count is an entry of its own and is not derived from the list in TOILETSINPOS; writing one
// leaves the other unchanged.
int SettingsSaves::TOILETSINNUM() { return P::GetInt(TOILETSINNUM_KEY, 0); }
void SettingsSaves::set_TOILETSINNUM(int v) { P::SetInt(TOILETSINNUM_KEY, v); }

DateTime SettingsSaves::FRIENDSHIPTS() { return GetDate(FRIENDSHIPTS_KEY); }
void SettingsSaves::set_FRIENDSHIPTS(const DateTime& v) { SetDate(FRIENDSHIPTS_KEY, v); }
DateTime SettingsSaves::SCREENCAPTS() { return GetDate(SCREENCAPTS_KEY); }
void SettingsSaves::set_SCREENCAPTS(const DateTime& v) { SetDate(SCREENCAPTS_KEY, v); }

// The smallest int is GetInt's own "absent", so this default holds for stored texts that do not
// read as well.
int SettingsSaves::ENDDAYS() { return P::GetInt(ENDDAYS_KEY, INT_MIN); }
// Since the getter answers the smallest int for "not set", every other number, 0 included, remains
// usable as a day count.
void SettingsSaves::set_ENDDAYS(int v) { P::SetInt(ENDDAYS_KEY, v); }
DateTime SettingsSaves::ENDTS() { return GetDate(ENDTS_KEY); }
void SettingsSaves::set_ENDTS(const DateTime& v) { SetDate(ENDTS_KEY, v); }
// Nothing here raises the maximum by itself, unlike CLOSENESS_BEST; the caller compares and then
// stores.
int SettingsSaves::MAX_DAYS() { return P::GetInt(MAX_DAYS_KEY, 0); }
void SettingsSaves::set_MAX_DAYS(int v) { P::SetInt(MAX_DAYS_KEY, v); }
int SettingsSaves::NUM_RUNAWAY() { return P::GetInt(NUM_RUNAWAY_KEY, 0); }
void SettingsSaves::set_NUM_RUNAWAY(int v) { P::SetInt(NUM_RUNAWAY_KEY, v); }
int SettingsSaves::NUMOF_ADULT_CEREMONY() { return P::GetInt(NUMOF_ADULT_CEREMONY_KEY, 0); }
void SettingsSaves::set_NUMOF_ADULT_CEREMONY(int v) { P::SetInt(NUMOF_ADULT_CEREMONY_KEY, v); }
int SettingsSaves::NUM_BIRTH() { return P::GetInt(NUM_BIRTH_KEY, 0); }
void SettingsSaves::set_NUM_BIRTH(int v) { P::SetInt(NUM_BIRTH_KEY, v); }

// --- The current baby.

Text SettingsSaves::CUR_KOHAM_NAME() { return GetText(CUR_KOHAM_NAME_KEY); }
void SettingsSaves::set_CUR_KOHAM_NAME(const Text& v) { SetText(CUR_KOHAM_NAME_KEY, v); }
// The baby has entries of its own. When this one is missing the answer is Sex::none, with no
// fallback to the hamster's SEX.
Sex SettingsSaves::CUR_KOHAM_SEX() { return GetEnum(CUR_KOHAM_SEX_KEY, Sex::none); }
void SettingsSaves::set_CUR_KOHAM_SEX(Sex v) { SetEnum(CUR_KOHAM_SEX_KEY, v); }
DateTime SettingsSaves::CUR_KOHAM_DATE() { return GetDate(CUR_KOHAM_DATE_KEY); }
void SettingsSaves::set_CUR_KOHAM_DATE(const DateTime& v) { SetDate(CUR_KOHAM_DATE_KEY, v); }
DateTime SettingsSaves::CUR_KOHAM_CHILDDATE() { return GetDate(CUR_KOHAM_CHILDDATE_KEY); }
void SettingsSaves::set_CUR_KOHAM_CHILDDATE(const DateTime& v) { SetDate(CUR_KOHAM_CHILDDATE_KEY, v); }
Text SettingsSaves::CUR_KOHAM_SKIN() { return GetText(CUR_KOHAM_SKIN_KEY); }
void SettingsSaves::set_CUR_KOHAM_SKIN(const Text& v) { SetText(CUR_KOHAM_SKIN_KEY, v); }
// Independent of CUR_KOHAM_SKIN: setting the current skin does not update this entry, so the
// caller has to write it as well.
Text SettingsSaves::LATEST_KOHAM_SKIN() { return GetText(LATEST_KOHAM_SKIN_KEY); }
void SettingsSaves::set_LATEST_KOHAM_SKIN(const Text& v) { SetText(LATEST_KOHAM_SKIN_KEY, v); }
KohamForm SettingsSaves::CUR_KOHAM_FORM() { return GetEnum(CUR_KOHAM_FORM_KEY, KohamForm::none); }
void SettingsSaves::set_CUR_KOHAM_FORM(KohamForm v) { SetEnum(CUR_KOHAM_FORM_KEY, v); }
Text SettingsSaves::CUR_KOHAM_SPOUS() { return GetText(CUR_KOHAM_SPOUS_KEY); }
void SettingsSaves::set_CUR_KOHAM_SPOUS(const Text& v) { SetText(CUR_KOHAM_SPOUS_KEY, v); }
Text SettingsSaves::CUR_KOHAM_PARENT_MALE() { return GetText(CUR_KOHAM_PARENT_MALE_KEY); }
void SettingsSaves::set_CUR_KOHAM_PARENT_MALE(const Text& v) { SetText(CUR_KOHAM_PARENT_MALE_KEY, v); }
Text SettingsSaves::CUR_KOHAM_PARENT_FEMALE() { return GetText(CUR_KOHAM_PARENT_FEMALE_KEY); }
void SettingsSaves::set_CUR_KOHAM_PARENT_FEMALE(const Text& v) { SetText(CUR_KOHAM_PARENT_FEMALE_KEY, v); }
// Any stored number other than 0 counts as postponed; a missing entry does not.
bool SettingsSaves::CUR_ADULTCELEMONY_POSTPHONE() { return NotZero(CUR_ADULTCELEMONY_POSTPHONE_KEY, false); }
void SettingsSaves::set_CUR_ADULTCELEMONY_POSTPHONE(bool v) { SetFlag(CUR_ADULTCELEMONY_POSTPHONE_KEY, v); }
DateTime SettingsSaves::ADULTCELEMONY_POSTONE_DATE() {
    // The default is the game time at the moment of the call and is not saved, so without an entry
    // two reads can give two different dates. DATE, by contrast, keeps its first answer.
    return GetDate(ADULTCELEMONY_POSTONE_DATE_KEY, GameTime::now());
}
void SettingsSaves::set_ADULTCELEMONY_POSTONE_DATE(const DateTime& v) { SetDate(ADULTCELEMONY_POSTONE_DATE_KEY, v); }
int SettingsSaves::TOKITOMERU_ADDDAYS() { return P::GetInt(TOKITOMERU_ADDDAYS_KEY, 0); }
void SettingsSaves::set_TOKITOMERU_ADDDAYS(int v) { P::SetInt(TOKITOMERU_ADDDAYS_KEY, v); }

// --- Clock and away time.

std::optional<DateTime> SettingsSaves::GAMETIMEINITDATE() { return GetOptionalDate(GAMETIMEINITDATE_KEY); }
void SettingsSaves::set_GAMETIMEINITDATE(const std::optional<DateTime>& v) { SetOptionalDate(GAMETIMEINITDATE_KEY, v); }

TimeSpan SettingsSaves::GAMETIMETIMEZONE() {
    // A missing entry and an unusable one both end as a zero offset, so callers cannot tell either
    // from a stored 0.
    const float minutes = P::GetFloat(GAMETIMETIMEZONE_KEY, 0.0f);
    try {
        return TimeSpan::FromMinutes(minutes);
    } catch (const std::exception&) {
        return TimeSpan::Zero();  // no finite offset: a stored "inf" or a number beyond any span
    }
}
void SettingsSaves::set_GAMETIMETIMEZONE(const TimeSpan& v) {
    // A float holds whole minutes of this size exactly: an offset of five and a half hours is
    // stored as 330 and reads back as the same span. Finer parts of a minute may be rounded by the
    // cast.
    P::SetFloat(GAMETIMETIMEZONE_KEY, static_cast<float>(v.TotalMinutes()));
}

DateTime SettingsSaves::LATESTTIMESTAMP() { return GetDate(LATESTTIMESTAMP_KEY); }
void SettingsSaves::set_LATESTTIMESTAMP(const DateTime& v) { SetDate(LATESTTIMESTAMP_KEY, v); }
DateTime SettingsSaves::LATEST_GAMESTART_W_PRESENT() { return GetDate(LATEST_GAMESTART_W_PRESENT_KEY); }
void SettingsSaves::set_LATEST_GAMESTART_W_PRESENT(const DateTime& v) { SetDate(LATEST_GAMESTART_W_PRESENT_KEY, v); }
DateTime SettingsSaves::CALCMANPUKUTS() { return GetDate(CALCMANPUKUTS_KEY); }
void SettingsSaves::set_CALCMANPUKUTS(const DateTime& v) { SetDate(CALCMANPUKUTS_KEY, v); }

std::optional<std::vector<int>> SettingsSaves::TOILETSINPOS() {
    const Text text = P::GetString(TOILETSINPOS_KEY);
    // An empty text reads as no list, not as a list without elements.
    if (!text || text->empty()) return std::nullopt;
    return ParseUtil::ParseIntList(*text, INT_MIN);
}
void SettingsSaves::set_TOILETSINPOS(const std::optional<std::vector<int>>& v) {
    // Having no list removes the entry, which the getter then reports as no value.
    if (!v) {
        P::DeleteKey(TOILETSINPOS_KEY);
        return;
    }
    P::SetString(TOILETSINPOS_KEY, StringUtil::MakeStringList(*v));
}

GAD::RGroup SettingsSaves::LATEST_NEW_ARRIVAL_EVENT_GROUP() {
    return GetEnum(LATEST_NEW_ARRIVAL_EVENT_GROUP_KEY, GAD::RGroup::none);
}
// The stored group only moves forward, compared by number: with 5 stored, setting 3 or 5 changes
// nothing and setting 6 is saved. On a missing entry the comparison is with GAD::RGroup::none.
// This setter can therefore not be used to go back to an earlier group.
void SettingsSaves::set_LATEST_NEW_ARRIVAL_EVENT_GROUP(GAD::RGroup v) {
    if (static_cast<int>(v) > static_cast<int>(LATEST_NEW_ARRIVAL_EVENT_GROUP()))
        SetEnum(LATEST_NEW_ARRIVAL_EVENT_GROUP_KEY, v);
}

// --- Records stored as text.

Text SettingsSaves::EVENTGETLISTINI() { return GetText(EVENTGETLISTINI_KEY); }
// The record texts in this section are passed through untouched. Any Base64 or INI layer has to be
// in place before the call, and a getter hands back the text still encoded. Passing no value
// deletes the record.
void SettingsSaves::set_EVENTGETLISTINI(const Text& v) { SetText(EVENTGETLISTINI_KEY, v); }
Text SettingsSaves::EVENTGETLISTINI_CHILD() { return GetText(EVENTGETLISTINI_CHILD_KEY); }
void SettingsSaves::set_EVENTGETLISTINI_CHILD(const Text& v) { SetText(EVENTGETLISTINI_CHILD_KEY, v); }
Text SettingsSaves::EVENTGETLISTINI_FAMILY() { return GetText(EVENTGETLISTINI_FAMILY_KEY); }
void SettingsSaves::set_EVENTGETLISTINI_FAMILY(const Text& v) { SetText(EVENTGETLISTINI_FAMILY_KEY, v); }
Text SettingsSaves::PPLIST_0() { return GetText(PPLIST_0_KEY); }
void SettingsSaves::set_PPLIST_0(const Text& v) { SetText(PPLIST_0_KEY, v); }
Text SettingsSaves::PPLIST_1() { return GetText(PPLIST_1_KEY); }
void SettingsSaves::set_PPLIST_1(const Text& v) { SetText(PPLIST_1_KEY, v); }
Text SettingsSaves::SUBCALGEDATA() { return GetText(SUBCALGEDATA_KEY); }
void SettingsSaves::set_SUBCALGEDATA(const Text& v) { SetText(SUBCALGEDATA_KEY, v); }
// A stored 0 or negative number is lifted to 1 on reading, so callers can count on at least 1. The
// setter stores what it is given: after writing 0, the entry holds 0 and this returns 1.
int SettingsSaves::SUBCAGE_ITEMMAX() { return std::max(P::GetInt(SUBCAGE_ITEMMAX_KEY, 1), 1); }
void SettingsSaves::set_SUBCAGE_ITEMMAX(int v) { P::SetInt(SUBCAGE_ITEMMAX_KEY, v); }
// The table in SaveValueForm.cpp expects plain INI text for this entry and for FRIEND_LIST, not
// Base64 as for the event lists above.
Text SettingsSaves::MISSIONDATA() { return GetText(MISSIONDATA_KEY); }
void SettingsSaves::set_MISSIONDATA(const Text& v) { SetText(MISSIONDATA_KEY, v); }
Text SettingsSaves::FRIEND_LIST() { return GetText(FRIEND_LIST_KEY); }
void SettingsSaves::set_FRIEND_LIST(const Text& v) { SetText(FRIEND_LIST_KEY, v); }
// Has no row in the table of SaveValueForm.cpp, so any text is accepted for it there.
Text SettingsSaves::SOLDOUTGOODS() { return GetText(SOLDOUTGOODS_KEY); }
void SettingsSaves::set_SOLDOUTGOODS(const Text& v) { SetText(SOLDOUTGOODS_KEY, v); }

// --- Advertisements, gifts and one-time repairs.

DateTime SettingsSaves::REWARDADTS() { return GetDate(REWARDADTS_KEY); }
void SettingsSaves::set_REWARDADTS(const DateTime& v) { SetDate(REWARDADTS_KEY, v); }
DateTime SettingsSaves::ADVERTIZEMENTLIMIT() { return GetDate(ADVERTIZEMENTLIMIT_KEY); }
void SettingsSaves::set_ADVERTIZEMENTLIMIT(const DateTime& v) { SetDate(ADVERTIZEMENTLIMIT_KEY, v); }
// A missing entry reads as true, the opposite of the two flags below. Code that needs to see false
// must have stored it beforehand.
bool SettingsSaves::ANIVERSARY_ONE_YEAR() { return NotZero(ANIVERSARY_ONE_YEAR_KEY, true); }
void SettingsSaves::set_ANIVERSARY_ONE_YEAR(bool v) { SetFlag(ANIVERSARY_ONE_YEAR_KEY, v); }
// Only a stored 1 reads as true, here and in R501_SKINRESTORE; a missing entry gives false, so
// each flag starts out unset.
bool SettingsSaves::V503APOLOGIZE() { return IsOne(V503APOLOGIZE_KEY, false); }
void SettingsSaves::set_V503APOLOGIZE(bool v) { SetFlag(V503APOLOGIZE_KEY, v); }
bool SettingsSaves::R501_SKINRESTORE() { return IsOne(R501_SKINRESTORE_KEY, false); }
void SettingsSaves::set_R501_SKINRESTORE(bool v) { SetFlag(R501_SKINRESTORE_KEY, v); }

// --- Cloud backup.

DateTime SettingsSaves::CLOUDSAVE_BACKUP_TIMESTAMP() {
    // With no backup recorded, the answer is the current game time and is not saved. The time
    // elapsed since the last backup then works out as about zero instead of a huge span.
    return GetDate(CLOUDSAVE_BACKUP_TIMESTAMP_KEY, GameTime::now());
}
void SettingsSaves::set_CLOUDSAVE_BACKUP_TIMESTAMP(const DateTime& v) { SetDate(CLOUDSAVE_BACKUP_TIMESTAMP_KEY, v); }
// Counted in seconds although the names of these three entries speak of days: two days are stored
// as 172800.
TimeSpan SettingsSaves::CLOUDSAVE_TOTALDAYS() { return GetSeconds(CLOUDSAVE_TOTALDAYS_KEY); }
void SettingsSaves::set_CLOUDSAVE_TOTALDAYS(const TimeSpan& v) { SetSeconds(CLOUDSAVE_TOTALDAYS_KEY, v); }
TimeSpan SettingsSaves::CLOUDSAVE_KOHAMDAYS() { return GetSeconds(CLOUDSAVE_KOHAMDAYS_KEY); }
void SettingsSaves::set_CLOUDSAVE_KOHAMDAYS(const TimeSpan& v) { SetSeconds(CLOUDSAVE_KOHAMDAYS_KEY, v); }
TimeSpan SettingsSaves::CLOUDSAVE_KOHAM_CHILDDAYS() { return GetSeconds(CLOUDSAVE_KOHAM_CHILDDAYS_KEY); }
void SettingsSaves::set_CLOUDSAVE_KOHAM_CHILDDAYS(const TimeSpan& v) { SetSeconds(CLOUDSAVE_KOHAM_CHILDDAYS_KEY, v); }

// --- Pet hotel.

DateTime SettingsSaves::PETHOTEL_DATE() { return GetDate(PETHOTEL_DATE_KEY); }
void SettingsSaves::set_PETHOTEL_DATE(const DateTime& v) { SetDate(PETHOTEL_DATE_KEY, v); }
Text SettingsSaves::PETHOTEL_ID() { return GetText(PETHOTEL_ID_KEY); }
// Passing no value removes the entry. The date above has no such form, because its setter takes a
// plain date.
void SettingsSaves::set_PETHOTEL_ID(const Text& v) { SetText(PETHOTEL_ID_KEY, v); }
Text SettingsSaves::PETHOTEL_PWD() { return GetText(PETHOTEL_PWD_KEY); }
void SettingsSaves::set_PETHOTEL_PWD(const Text& v) { SetText(PETHOTEL_PWD_KEY, v); }

// --- SettingsSaves_temp.

namespace {
// Takes the same direct route to the engine's preferences as TIPS_ENABLE. The default serves both
// for a missing entry and for a missing engine, so callers get the same answer in either case.
int TempInt(const char* key, int absent) {
    return engine::Engine::HasCurrent() ? engine::Engine::Current().prefs().GetInt(key, absent) : absent;
}
// Does nothing when no engine is current, so a value set at such a time is not kept for later.
void SetTempInt(const char* key, int v) {
    if (engine::Engine::HasCurrent()) engine::Engine::Current().prefs().SetInt(key, v);
}
}  // namespace

int SettingsSaves_temp::TMP_VALUE_0() { return TempInt(TMP_VALUE_0_KEY, 0); }
void SettingsSaves_temp::set_TMP_VALUE_0(int v) { SetTempInt(TMP_VALUE_0_KEY, v); }
// Defaults to -1, so a stored 0 differs from nothing stored; for TMP_VALUE_0 the two read alike.
int SettingsSaves_temp::TMP_VALUE_1() { return TempInt(TMP_VALUE_1_KEY, -1); }
void SettingsSaves_temp::set_TMP_VALUE_1(int v) { SetTempInt(TMP_VALUE_1_KEY, v); }
