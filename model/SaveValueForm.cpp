/*
 * Decides whether a text could stand as the stored value of a settings key. The key is looked up
 * in a table that is built once and gives its form, or free text when the key is not listed; the
 * value is then tried with the parser that belongs to that form. The parsed result is thrown away,
 * so nothing is stored or changed here. The ranges tested are those of the storage type, not of
 * the game: an enumeration or a truth value need only be a 32-bit integer.
 */
#include "model/SaveValueForm.h"

#include <climits>
#include <exception>
#include <map>
#include <optional>

#include "data/FriendList.h"
#include "debug/DebugSave.h"
#include "model/SettingsSaves.h"
#include "util/Base64.h"
#include "util/DateTime.h"
#include "util/IniUtil.h"
#include "util/ParseUtil.h"

namespace {

using F = SaveValueForm::Form;
using S = SettingsSaves;

// Every key whose value is not free text, by the catalogue's tables.
const std::map<std::string, F>& Forms() {
    // Filled on the first call and kept for the rest of the run. A setting added to the catalogue
    // with a value that is not free text needs a row here, or Of reports it as Text and Fits
    // accepts anything for it.
    static const std::map<std::string, F> forms = {
        // Settings of the device and the game.
        {S::PLAYMODE_KEY, F::Integer},
        {S::LANGUAGE_KEY, F::Integer},
        {S::FONTTYPE_KEY, F::Integer},
        {S::VOLUME_KEY, F::Integer},
        {S::GRAPHICQUALITY_KEY, F::Integer},
        {S::NOTIFICATION_ENABLE_KEY, F::Integer},
        {S::CAMERA_MODE_KEY, F::Integer},
        {S::TUTORIAL_PROGRESS_KEY, F::Integer},
        {S::FUREAI_TUTO_DONE_KEY, F::Integer},
        {S::TUTORIAL_ADV_CAFE_STATUS_KEY, F::Integer},
        {S::KOHAMU_EVENT_STATUS_KEY, F::Integer},
        // The current hamster.
        {S::SEX_KEY, F::Integer},
        {S::DATE_KEY, F::Date},
        {S::FIRST_HAMSTER_DATE_KEY, F::Date},
        {S::HAMTYPE_KEY, F::Integer},
        {S::COIN_KEY, F::Integer},
        {S::TICKET_KEY, F::Integer},
        {S::NUMOFPELLET_KEY, F::Integer},
        {S::NUMOFNORMALWATER_KEY, F::Integer},
        {S::CLOSENESS_KEY, F::Integer},
        {S::CLOSENESS_BEST_KEY, F::Integer},
        {S::CLOSENESSLEVEL_KEY, F::Integer},
        {S::HUNGER_KEY, F::Float},
        {S::THIRSTY_KEY, F::Float},
        {S::FOOD_KEY, F::Integer},
        {S::FOODTS_KEY, F::Date},
        {S::WATER_KEY, F::Integer},
        {S::WATERTS_KEY, F::Date},
        {S::SWEETS_KEY, F::Integer},
        {S::SWEETSTS_KEY, F::Date},
        {S::MEDICINE_KEY, F::Integer},
        {S::MEDICINETS_KEY, F::Date},
        {S::FOOD_STRESS_INDEX_KEY, F::Integer},
        {S::WATER_STRESS_INDEX_KEY, F::Integer},
        {S::DIRTY_STRESS_INDEX_KEY, F::Integer},
        {S::TOILETSINNUM_KEY, F::Integer},
        {S::FRIENDSHIPTS_KEY, F::Date},
        {S::SCREENCAPTS_KEY, F::Date},
        {S::ENDDAYS_KEY, F::Integer},
        {S::ENDTS_KEY, F::Date},
        {S::MAX_DAYS_KEY, F::Integer},
        {S::NUM_RUNAWAY_KEY, F::Integer},
        {S::NUMOF_ADULT_CEREMONY_KEY, F::Integer},
        {S::NUM_BIRTH_KEY, F::Integer},
        // The current baby.
        {S::CUR_KOHAM_SEX_KEY, F::Integer},
        {S::CUR_KOHAM_DATE_KEY, F::Date},
        {S::CUR_KOHAM_CHILDDATE_KEY, F::Date},
        {S::CUR_KOHAM_FORM_KEY, F::Integer},
        {S::CUR_ADULTCELEMONY_POSTPHONE_KEY, F::Integer},
        {S::ADULTCELEMONY_POSTONE_DATE_KEY, F::Date},
        {S::TOKITOMERU_ADDDAYS_KEY, F::Integer},
        // Clock and away time.
        {S::GAMETIMEINITDATE_KEY, F::Date},
        {S::GAMETIMETIMEZONE_KEY, F::Float},
        {S::LATESTTIMESTAMP_KEY, F::Date},
        {S::LATEST_GAMESTART_W_PRESENT_KEY, F::Date},
        {S::CALCMANPUKUTS_KEY, F::Date},
        {S::TOILETSINPOS_KEY, F::IntegerList},
        {S::LATEST_NEW_ARRIVAL_EVENT_GROUP_KEY, F::Integer},
        // Records stored as text.
        {S::EVENTGETLISTINI_KEY, F::Base64Ini},
        {S::EVENTGETLISTINI_CHILD_KEY, F::Base64Ini},
        {S::EVENTGETLISTINI_FAMILY_KEY, F::Base64Ini},
        {S::PPLIST_0_KEY, F::Base64Ini},
        {S::PPLIST_1_KEY, F::Base64Ini},
        {S::SUBCALGEDATA_KEY, F::Base64Ini},
        {S::SUBCAGE_ITEMMAX_KEY, F::Integer},
        {S::MISSIONDATA_KEY, F::Ini},
        {S::FRIEND_LIST_KEY, F::Ini},
        // Advertisements, gifts and one-time repairs.
        {S::REWARDADTS_KEY, F::Date},
        {S::ADVERTIZEMENTLIMIT_KEY, F::Date},
        {S::ANIVERSARY_ONE_YEAR_KEY, F::Integer},
        {S::V503APOLOGIZE_KEY, F::Integer},
        {S::R501_SKINRESTORE_KEY, F::Integer},
        // Cloud backup.
        {S::CLOUDSAVE_BACKUP_TIMESTAMP_KEY, F::Date},
        {S::CLOUDSAVE_TOTALDAYS_KEY, F::Seconds},
        {S::CLOUDSAVE_KOHAMDAYS_KEY, F::Seconds},
        // Pet hotel.
        {S::PETHOTEL_DATE_KEY, F::Date},
        // Development selectors.
        {DebugSave::AB2MODE_VAL_KEY, F::Integer},
        {DebugSave::TIME_VAL_KEY, F::Integer},
    };
    return forms;
}

// Both bounds are inclusive, and text that does not parse fails whatever the bounds are. With the
// int bounds, 2147483647 passes and 2147483648 does not.
bool IsInteger(std::string_view text, long long low, long long high) {
    const auto i = ParseUtil::TryParseInteger(text);
    return i && *i >= low && *i <= high;
}

// The parser reports malformed text by throwing, so it is run for its exception alone. How strict
// this test is depends entirely on what CreateHashtable refuses.
bool ReadsAsIni(const std::string& text) {
    try {
        IniUtil::CreateHashtable(text);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

bool IsIntegerList(const std::string& text) {
    // An empty list is a valid value; without this test the loop would hand IsInteger one empty
    // piece.
    if (text.empty()) return true;
    size_t start = 0;
    for (;;) {
        const size_t comma = text.find(',', start);
        // With no comma left, npos as the length takes the rest of the text. For "12,5" the first
        // piece starts at 0 with length 2, and the second starts at 3 and runs to the end. After a
        // trailing comma, start equals the size, which substr allows, and the last piece is empty.
        const std::string_view piece = std::string_view(text).substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        if (!IsInteger(piece, INT_MIN, INT_MAX)) return false;
        if (comma == std::string::npos) return true;
        start = comma + 1;
    }
}

// The text is taken by value, so the caller's string stays as it was. The pattern must not be
// empty, since an empty one is found at every position and the loop would never end.
std::string ReplaceAll(std::string text, const std::string& from, const std::string& to) {
    // The search goes on behind the inserted text, so a replacement that itself contains the
    // pattern is not replaced again.
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

// Both layers must hold, and the decoding has to come first because the INI parser works on its
// result. The decoded bytes become characters one for one, with no change of encoding.
bool IsBase64Ini(const std::string& text) {
    const auto bytes = Base64::Decode(text);
    return bytes && ReadsAsIni(std::string(bytes->begin(), bytes->end()));
}

}  // namespace

SaveValueForm::Form SaveValueForm::Of(const std::string& key) {
    // Both calls return the same map, so the iterator from find may be compared with its end. An
    // unknown key is not an error: it counts as Text.
    const auto it = Forms().find(key);
    return it == Forms().end() ? Form::Text : it->second;
}

bool SaveValueForm::Fits(Form form, const std::string& value) {
    switch (form) {
    case Form::Text:
        return true;
    case Form::Integer:
        return IsInteger(value, INT_MIN, INT_MAX);
    case Form::Seconds:
        return IsInteger(value, LLONG_MIN, LLONG_MAX);
    // The size of the number is not tested here. SettingsSaves::GAMETIMETIMEZONE, which turns such
    // a number into a time span, deals with one that is too large when it reads it.
    case Form::Float:
        return ParseUtil::TryParseFloat(value).has_value();
    // Uses the same parser and kind as StoredDate in SettingsSaves.cpp, so a text that fits here
    // can be read there.
    case Form::Date:
        return DateTime::TryParse(value, DateTimeKind::Unspecified).has_value();
    case Form::IntegerList:
        return IsIntegerList(value);
    // The marker lines of the friend list are turned back to their plain spelling before the
    // parse. Text without the encoded marker passes through unchanged, which lets the mission data
    // share this case.
    case Form::Ini:
        return ReadsAsIni(ReplaceAll(value, FriendList::INIMARK_ENC, FriendList::INIMARK));
    case Form::Base64Ini:
        return IsBase64Ini(value);
    }
    // Reached only by a number that is no member of Form, since each member returns inside the
    // switch. Such a form is refused.
    return false;
}
