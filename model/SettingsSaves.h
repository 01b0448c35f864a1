#pragma once
// The catalogue of every persistent value: one typed property per value, each over one entry of
// the key table (PlayerPrefsUtil). The keys and stored forms are the contents of the save text, so
// they are a file format. A getter reads the table anew on every call; a setter changes the table
// only, and nothing reaches storage before the next PlayerPrefsUtil::Save.
//
// Stored forms: integers and enumerations as decimal text (only animalType by name), dates as
// "yyyy-MM-dd HH:mm:ss" without a zone, floats as their shortest decimal text, truth values as
// 1 or 0, lists as comma-joined integers. A text property set to none removes its entry. Entries
// that no property names are loaded, saved and exported like all others.
#include <optional>
#include <string>
#include <vector>

#include "data/AnimalType.h"
#include "data/FontType.h"
#include "data/GAD.h"
#include "data/HAMSTERTYPE.h"
#include "data/Lang.h"
#include "data/PlayMode.h"
#include "data/Sex.h"
#include "model/Camera2Mode.h"
#include "model/GraphicQuality.h"
#include "model/KohamForm.h"
#include "model/TutorialProgress.h"
#include "model/Volume.h"
#include "util/DateTime.h"
#include "util/TimeSpan.h"

class SettingsSaves {
public:
    using Text = std::optional<std::string>;

    // The keys, by the tables of their owners.
    // Settings of the device and the game.
    static constexpr const char* PLAYMODE_KEY = "{AACCA4AB-0B88-4CEF-998D-6B84838EA492}";
    static constexpr const char* LANGUAGE_KEY = "{F59EA801-419A-447E-B92D-6563A9D99A85}";
    static constexpr const char* FONTTYPE_KEY = "{CD103AA2-D57A-900D-1D6F-08B12AFE67CA}";
    static constexpr const char* VOLUME_KEY = "{1D831558-5535-4561-8FCF-DADAF075E4E7}";
    static constexpr const char* GRAPHICQUALITY_KEY = "{F7555E41-4A82-444C-8921-E5BB116745E2}";
    static constexpr const char* NOTIFICATION_ENABLE_KEY = "{C5A3A030-2388-4C4E-B87A-94F3D1BEFBD5}";
    static constexpr const char* TIPS_ENABLE_KEY = "{D24D3CB6-6B80-49D7-9288-4069CC8E8936}";
    static constexpr const char* CAMERA_MODE_KEY = "{CAD5321B-A390-BC42-AA80-DF127A7BC2EE}";
    static constexpr const char* TUTORIAL_PROGRESS_KEY = "{AF563B3D-45AF-14DD-8491-7F1AAC98BF11}";
    static constexpr const char* VERSION_SAVE_KEY = "{FFB2AACD-03C7-4155-A887-EAAAD3FF2E9D}";
    static constexpr const char* EULA_TOS_DATE_KEY = "{0E621E84-C650-4A83-B8A8-CE2B508846CA}";
    static constexpr const char* FUREAI_TUTO_DONE_KEY = "{A857ED2C-AB1B-4119-B796-A5E4C17B056C}";
    static constexpr const char* TUTORIAL_ADV_CAFE_STATUS_KEY = "{6A8851F5-063D-4300-9B0E-5C2AA4E3D267}";
    static constexpr const char* KOHAMU_EVENT_STATUS_KEY = "{473D0F8D-5891-4F84-B874-02BD4FE13AD7}";
    static constexpr const char* CAGENAME_KEY = "{4EE24ECF-AFEE-4554-888D-E70D590CD21E}";
    static constexpr const char* EXTRA_CAGE_NAME_KEY = "{5BF9435F-151B-4A52-95A9-4E7B2E29A6AE}";

    // The current hamster.
    static constexpr const char* animalType_KEY = "{1132B845-690A-49F7-B1D1-78B8689D8E32}";
    static constexpr const char* NAME_KEY = "{257478FC-688C-46B7-9C32-62A46CACDF88}";
    static constexpr const char* SEX_KEY = "{E3A105AA-06EE-42A6-A834-F841D1EDD17E}";
    static constexpr const char* UUID_KEY = "{6BF1416C-0539-4B1A-9901-2147C0DFED9E}";
    static constexpr const char* DATE_KEY = "{2B5914C0-9E83-4D25-938F-62292DBB4D34}";
    static constexpr const char* FIRST_HAMSTER_DATE_KEY = "{E1627A35-57AB-455C-9635-BA0ABECA5F5C}";
    static constexpr const char* PARENT_MALE_KEY = "{5B5824FC-A6EB-4042-8E87-ECD9D0F993C3}";
    static constexpr const char* PARENT_FEMALE_KEY = "{BCD887D2-982E-41F7-BD47-B54D81F5DADB}";
    static constexpr const char* HAMTYPE_KEY = "{A5572A62-1D70-8365-C986-36512AB0D7EE}";
    static constexpr const char* HAMSKIN_KEY = "{B96F40B9-1225-4808-B6AA-155D0D3B5AC6}";
    static constexpr const char* COIN_KEY = "{FD7A8D6E-FCEC-402C-8BDC-1B536A44A87A}";
    static constexpr const char* TICKET_KEY = "{836B7972-3DC1-494C-82DE-37217917780E}";
    static constexpr const char* NUMOFPELLET_KEY = "{1F478BE6-79C7-43D3-ABCB-50B3F340227D}";
    static constexpr const char* NUMOFNORMALWATER_KEY = "{44DA0A2B-F6E2-4EFD-8E34-3426B59B2C4A}";
    static constexpr const char* CLOSENESS_KEY = "{72DAB3A2-7512-4169-A081-35569506FBC1}";
    static constexpr const char* CLOSENESS_BEST_KEY = "{1DDA4564-0270-4846-85AD-86C156B37EDE}";
    static constexpr const char* CLOSENESSLEVEL_KEY = "{629659A0-AAA0-4D1F-816E-643058A444F2}";
    static constexpr const char* HUNGER_KEY = "{DF860041-52A3-4F0E-8D3A-910C61C0EE3B}";
    static constexpr const char* THIRSTY_KEY = "{F8C53062-5F49-462A-B885-9E2BEB0F9CD8}";
    static constexpr const char* FOOD_KEY = "{00ED2F96-B5A9-4415-B362-90E4BF05D4BC}";
    static constexpr const char* FOODTS_KEY = "{8EB3765E-F0F3-409C-9533-0F2E2DD3416F}";
    static constexpr const char* WATER_KEY = "{C59C6CEC-CAD8-49B1-8D8A-156FCBF5FB0A}";
    static constexpr const char* WATERTS_KEY = "{01925784-24C6-4A9B-8ABC-C8A34E39294C}";
    static constexpr const char* SWEETS_KEY = "{B5960C22-2F80-4786-B946-090239DCC7DF}";
    static constexpr const char* SWEETSTS_KEY = "{573CA633-F5C1-4334-827E-7BC152FC3B4C}";
    static constexpr const char* MEDICINE_KEY = "{8F62A66C-E522-46B1-BF63-446F689ACB59}";
    static constexpr const char* MEDICINETS_KEY = "{76DA2230-C26D-4533-AB98-937958E4C958}";
    static constexpr const char* FOOD_STRESS_INDEX_KEY = "{B0C20C3E-BCBE-4C2E-98F8-8DAA337A834A}";
    static constexpr const char* WATER_STRESS_INDEX_KEY = "{95DDAA07-7955-40C2-BAAF-BC5F3B7DE3FF}";
    static constexpr const char* DIRTY_STRESS_INDEX_KEY = "{8D66EDA7-BBBD-4154-958F-50A11A66DDB2}";
    static constexpr const char* TOILETSINNUM_KEY = "{866A4213-0F02-410C-AD7C-406753C8D193}";
    static constexpr const char* FRIENDSHIPTS_KEY = "{269BD1D6-75E9-4EF7-8022-8511B03D8707}";
    static constexpr const char* SCREENCAPTS_KEY = "{A23B9A00-32F6-4E97-BE4D-EBA8155A86D4}";
    static constexpr const char* ENDDAYS_KEY = "{7CF03FC4-FF44-4710-906F-37AECE7D2F8D}";
    static constexpr const char* ENDTS_KEY = "{B327C860-B426-46F2-8C04-52813D351499}";
    static constexpr const char* MAX_DAYS_KEY = "{779BFED0-A19A-4C10-94F6-10620714DC90}";
    static constexpr const char* NUM_RUNAWAY_KEY = "{707F5DE6-14FD-4E5F-BC77-FBC8EE798BF6}";
    static constexpr const char* NUMOF_ADULT_CEREMONY_KEY = "{6D73F34F-8E69-4B29-9A5F-1037F491D2CD}";
    static constexpr const char* NUM_BIRTH_KEY = "{D37C105A-EECD-425E-BF43-073AF0220A73}";

    // The current baby.
    static constexpr const char* CUR_KOHAM_NAME_KEY = "{446590C8-5EDB-4B66-A277-5FD2786C67B7}";
    static constexpr const char* CUR_KOHAM_SEX_KEY = "{CE19C11A-C114-4CE6-AF70-194AAE49F929}";
    static constexpr const char* CUR_KOHAM_DATE_KEY = "{D013FDC9-1E3D-4469-81ED-AC7C648E6EF0}";
    static constexpr const char* CUR_KOHAM_CHILDDATE_KEY = "{FF445338-D771-4226-9E90-5317609BD221}";
    static constexpr const char* CUR_KOHAM_SKIN_KEY = "{32D28AE2-4E15-4022-AEFF-3DAEB9EA0099}";
    static constexpr const char* LATEST_KOHAM_SKIN_KEY = "{4B7FA42A-DAE1-487C-BAC2-23D90535D84C}";
    static constexpr const char* CUR_KOHAM_FORM_KEY = "{4447FF73-A9F7-429D-93CE-473CB38E93E4}";
    static constexpr const char* CUR_KOHAM_SPOUS_KEY = "{3BA07822-2849-4349-AB01-265FA1B5FCD9}";
    static constexpr const char* CUR_KOHAM_PARENT_MALE_KEY = "{F992C134-C0A4-403A-8D33-69571B647653}";
    static constexpr const char* CUR_KOHAM_PARENT_FEMALE_KEY = "{5311BF3E-7D6D-4DD9-8210-1DD7DBEBEA44}";
    static constexpr const char* CUR_ADULTCELEMONY_POSTPHONE_KEY = "{C66F0216-F0F8-46B6-9E47-363EAA90510C}";
    static constexpr const char* ADULTCELEMONY_POSTONE_DATE_KEY = "{C117A3FD-E075-4E85-A6E3-D63AA7D6667D}";
    static constexpr const char* TOKITOMERU_ADDDAYS_KEY = "{79DAADBA-E3EA-47F9-8664-31FB1BE68F84}";

    // Clock and away time.
    static constexpr const char* GAMETIMEINITDATE_KEY = "{4F3E7243-D4B2-47F7-90AB-F90683F29ADF}";
    static constexpr const char* GAMETIMETIMEZONE_KEY = "{3D95D7EA-5F33-4FAD-821C-4325CA46FA7D}";
    static constexpr const char* LATESTTIMESTAMP_KEY = "{13C66C65-566D-489D-844E-98F3C4D97BA9}";
    static constexpr const char* LATEST_GAMESTART_W_PRESENT_KEY = "{F6F2B4B2-D32B-4163-9229-197C4B2FC318}";
    static constexpr const char* CALCMANPUKUTS_KEY = "{80382169-1701-43E4-90E2-DE381AA8E4B4}";
    static constexpr const char* TOILETSINPOS_KEY = "{5AB812D0-2A71-41B7-85BE-D3C395F05E8A}";
    static constexpr const char* LATEST_NEW_ARRIVAL_EVENT_GROUP_KEY = "{6816F11A-A57F-405F-9E85-D524C65E2B63}";

    // Records stored as text, each the whole text of a record that its owner reads and writes as one piece.
    static constexpr const char* EVENTGETLISTINI_KEY = "{7EE46D95-F633-4DCB-9C69-195663AD3115}";
    static constexpr const char* EVENTGETLISTINI_CHILD_KEY = "{D59D2E80-9B73-4C6A-ABB7-7748336B3DB2}";
    static constexpr const char* EVENTGETLISTINI_FAMILY_KEY = "{AE9F17D6-9551-4A46-BCB4-63B7E92258F8}";
    static constexpr const char* PPLIST_0_KEY = "{CDAE36C1-E3A6-450D-A393-1DD275A1B68A}";
    static constexpr const char* PPLIST_1_KEY = "{844A5097-4BC4-4DFA-A5A4-7C9E530EABB5}";
    static constexpr const char* SUBCALGEDATA_KEY = "{AB48FD41-F5B3-4C61-BE04-29880ADDDFE5}";
    static constexpr const char* SUBCAGE_ITEMMAX_KEY = "{DB64E5CE-F20C-42A2-8BB1-83F412B7B8EA}";
    static constexpr const char* MISSIONDATA_KEY = "{52B911F6-E1A1-401B-B5BC-2ACFC079736B}";
    static constexpr const char* FRIEND_LIST_KEY = "{02FD470F-F9B8-4ADF-A8BC-E6700AB3E515}";
    static constexpr const char* SOLDOUTGOODS_KEY = "{48157D72-480C-4AF4-AA3E-BE33A85210CB}";

    // Advertisements, gifts and one-time repairs.
    static constexpr const char* REWARDADTS_KEY = "{D6C27465-A0A5-46EA-B285-73058CA3826D}";
    static constexpr const char* ADVERTIZEMENTLIMIT_KEY = "{402680BD-E571-48FA-934D-2B8CB1F14797}";
    static constexpr const char* ANIVERSARY_ONE_YEAR_KEY = "{44C40354-53EC-4289-8AC7-A046E54AB275}";
    static constexpr const char* V503APOLOGIZE_KEY = "{82FA1492-2AF4-426C-9F51-113C08E03A8F}";
    static constexpr const char* R501_SKINRESTORE_KEY = "{1082AEA4-7EDF-4959-A70C-AB956A474D11}";

    // Cloud backup.
    static constexpr const char* CLOUDSAVE_BACKUP_TIMESTAMP_KEY = "{71B662A0-A5EB-463A-A32D-F077CBC0F893}";
    static constexpr const char* CLOUDSAVE_TOTALDAYS_KEY = "{6241410C-1E56-4FCA-8DFF-0BFBCF7CD543}";
    static constexpr const char* CLOUDSAVE_KOHAMDAYS_KEY = "{CA9E25A6-39FA-4F0E-B02D-33154A59281B}";
    static constexpr const char* CLOUDSAVE_KOHAM_CHILDDAYS_KEY = "{CA9E25A6-39FA-4F0E-B02D-33154A59281B}";

    // Pet hotel.
    static constexpr const char* PETHOTEL_DATE_KEY = "{6E149130-73D0-48D8-BBDA-356577FDEC37}";
    static constexpr const char* PETHOTEL_ID_KEY = "{AFFE31E7-5576-4DF6-BC99-8E7D9CC0F45A}";
    static constexpr const char* PETHOTEL_PWD_KEY = "{E489BEE3-0E5E-4A60-A053-CCCE45228CB5}";

    // --- Settings of the device and the game.
    static PlayMode PLAYMODE();  // TUTORIAL when absent
    static void set_PLAYMODE(PlayMode v);
    // Absent or NONE: from the device language (Japanese JP, Korean K, simplified Chinese SC,
    // traditional Chinese TC, any other ENG), stored at this read.
    static Lang LANGUAGE();
    static void set_LANGUAGE(Lang v);
    // Absent or none: System for Korean and either Chinese script, Default otherwise, stored at
    // this read.
    static FontType FONTTYPE();
    static void set_FONTTYPE(FontType v);
    static Volume VOLUME();  // v2 when absent
    static void set_VOLUME(Volume v);
    static GraphicQuality GRAPHICQUALITY();  // q3 when absent
    static void set_GRAPHICQUALITY(GraphicQuality v);
    // True exactly when the stored integer is 1 (absent: true). Setting the value it already has
    // does nothing; otherwise it is stored and the local notices are rescheduled (true) or
    // cancelled (false).
    static bool NOTIFICATION_ENABLE();
    static void set_NOTIFICATION_ENABLE(bool v);
    // Kept in the platform preference store, not in the key table, so loading or restoring a save
    // leaves it alone. True exactly when the stored integer is 1 (absent: true).
    static bool TIPS_ENABLE();
    static void set_TIPS_ENABLE(bool v);
    static Camera2Mode CAMERA_MODE();  // FREECAM when absent
    static void set_CAMERA_MODE(Camera2Mode v);
    static TutorialProgress TUTORIAL_PROGRESS();  // FIRST when absent
    static void set_TUTORIAL_PROGRESS(TutorialProgress v);
    static Text VERSION_SAVE();
    static void set_VERSION_SAVE(const Text& v);
    static Text EULA_TOS_DATE();
    static void set_EULA_TOS_DATE(const Text& v);
    // Stored -1 empty, 0 false, 1 true; absent or any other integer reads empty.
    static std::optional<bool> FUREAI_TUTO_DONE();
    static void set_FUREAI_TUTO_DONE(std::optional<bool> v);
    // Stored 0 empty, 1 false, 2 true; absent or any other integer reads empty. The _INT forms
    // read (absent 0) and write the same entry as a plain integer.
    static std::optional<bool> TUTORIAL_ADV_CAFE_STATUS();
    static void set_TUTORIAL_ADV_CAFE_STATUS(std::optional<bool> v);
    static int TUTORIAL_ADV_CAFE_STATUS_INT();
    static void set_TUTORIAL_ADV_CAFE_STATUS_INT(int v);
    static std::optional<bool> KOHAMU_EVENT_STATUS();
    static void set_KOHAMU_EVENT_STATUS(std::optional<bool> v);
    static int KOHAMU_EVENT_STATUS_INT();
    static void set_KOHAMU_EVENT_STATUS_INT(int v);
    static Text CAGENAME();
    static void set_CAGENAME(const Text& v);
    // Always the empty text, whatever is stored: no extra cage is ever applied. The setter stores.
    static std::string EXTRA_CAGE_NAME();
    static void set_EXTRA_CAGE_NAME(const Text& v);

    // --- The current hamster.
    // Stored by name; HAMSTER when absent or not exactly "HAMSTER" or "JUNGARIAN".
    static AnimalType animalType();
    static void set_animalType(AnimalType v);
    static Text NAME();
    static void set_NAME(const Text& v);
    static Sex SEX();  // none when absent
    static void set_SEX(Sex v);
    // Absent or empty: a new GUID text, stored at this read.
    static std::string UUID();
    static void set_UUID(const Text& v);
    // Absent or unreadable: the current UTC time, stored at this read.
    static DateTime DATE();
    static void set_DATE(const DateTime& v);
    // Stored as a date, an empty value as the earliest date; the earliest date reads empty.
    static std::optional<DateTime> FIRST_HAMSTER_DATE();
    static void set_FIRST_HAMSTER_DATE(const std::optional<DateTime>& v);
    static Text PARENT_MALE();
    static void set_PARENT_MALE(const Text& v);
    static Text PARENT_FEMALE();
    static void set_PARENT_FEMALE(const Text& v);
    static HAMSTERTYPE HAMTYPE();  // GOLDEN when absent
    static void set_HAMTYPE(HAMSTERTYPE v);
    static Text HAMSKIN();
    static void set_HAMSKIN(const Text& v);
    static int COIN();
    static void set_COIN(int v);
    static int TICKET();
    static void set_TICKET(int v);
    static int NUMOFPELLET();
    static void set_NUMOFPELLET(int v);
    static int NUMOFNORMALWATER();
    static void set_NUMOFNORMALWATER(int v);
    // Setting it also raises CLOSENESS_BEST to the new value when that is larger.
    static int CLOSENESS();
    static void set_CLOSENESS(int v);
    // Only SET_CLOSENESS_BSET (and the setter) can lower it.
    static int CLOSENESS_BEST();
    static void set_CLOSENESS_BEST(int v);
    static void SET_CLOSENESS_BSET(int n);
    static int CLOSENESSLEVEL();
    static void set_CLOSENESSLEVEL(int v);
    static float HUNGER();
    static void set_HUNGER(float v);
    static float THIRSTY();
    static void set_THIRSTY(float v);
    static GAD::ITID FOOD();  // none when absent
    static void set_FOOD(GAD::ITID v);
    static DateTime FOODTS();  // the earliest date when absent, for every date without a default
    static void set_FOODTS(const DateTime& v);
    static GAD::ITID WATER();
    static void set_WATER(GAD::ITID v);
    static DateTime WATERTS();
    static void set_WATERTS(const DateTime& v);
    static GAD::ITID SWEETS();
    static void set_SWEETS(GAD::ITID v);
    static DateTime SWEETSTS();
    static void set_SWEETSTS(const DateTime& v);
    static GAD::ITID MEDICINE();
    static void set_MEDICINE(GAD::ITID v);
    static DateTime MEDICINETS();
    static void set_MEDICINETS(const DateTime& v);
    static int FOOD_STRESS_INDEX();
    static void set_FOOD_STRESS_INDEX(int v);
    static int WATER_STRESS_INDEX();
    static void set_WATER_STRESS_INDEX(int v);
    static int DIRTY_STRESS_INDEX();
    static void set_DIRTY_STRESS_INDEX(int v);
    static int TOILETSINNUM();
    static void set_TOILETSINNUM(int v);
    static DateTime FRIENDSHIPTS();
    static void set_FRIENDSHIPTS(const DateTime& v);
    static DateTime SCREENCAPTS();
    static void set_SCREENCAPTS(const DateTime& v);
    static int ENDDAYS();  // -2147483648 when absent
    static void set_ENDDAYS(int v);
    static DateTime ENDTS();
    static void set_ENDTS(const DateTime& v);
    static int MAX_DAYS();
    static void set_MAX_DAYS(int v);
    static int NUM_RUNAWAY();
    static void set_NUM_RUNAWAY(int v);
    static int NUMOF_ADULT_CEREMONY();
    static void set_NUMOF_ADULT_CEREMONY(int v);
    static int NUM_BIRTH();
    static void set_NUM_BIRTH(int v);

    // --- The current baby.
    static Text CUR_KOHAM_NAME();
    static void set_CUR_KOHAM_NAME(const Text& v);
    static Sex CUR_KOHAM_SEX();
    static void set_CUR_KOHAM_SEX(Sex v);
    static DateTime CUR_KOHAM_DATE();
    static void set_CUR_KOHAM_DATE(const DateTime& v);
    static DateTime CUR_KOHAM_CHILDDATE();
    static void set_CUR_KOHAM_CHILDDATE(const DateTime& v);
    static Text CUR_KOHAM_SKIN();
    static void set_CUR_KOHAM_SKIN(const Text& v);
    static Text LATEST_KOHAM_SKIN();
    static void set_LATEST_KOHAM_SKIN(const Text& v);
    static KohamForm CUR_KOHAM_FORM();
    static void set_CUR_KOHAM_FORM(KohamForm v);
    static Text CUR_KOHAM_SPOUS();
    static void set_CUR_KOHAM_SPOUS(const Text& v);
    static Text CUR_KOHAM_PARENT_MALE();
    static void set_CUR_KOHAM_PARENT_MALE(const Text& v);
    static Text CUR_KOHAM_PARENT_FEMALE();
    static void set_CUR_KOHAM_PARENT_FEMALE(const Text& v);
    // Any non-zero integer reads true (absent: false).
    static bool CUR_ADULTCELEMONY_POSTPHONE();
    static void set_CUR_ADULTCELEMONY_POSTPHONE(bool v);
    // Absent or unreadable: the game clock's now at this read (not stored).
    static DateTime ADULTCELEMONY_POSTONE_DATE();
    static void set_ADULTCELEMONY_POSTONE_DATE(const DateTime& v);
    static int TOKITOMERU_ADDDAYS();
    static void set_TOKITOMERU_ADDDAYS(int v);

    // --- Clock and away time.
    static std::optional<DateTime> GAMETIMEINITDATE();
    static void set_GAMETIMEINITDATE(const std::optional<DateTime>& v);
    // Stored as minutes in a float.
    static TimeSpan GAMETIMETIMEZONE();
    static void set_GAMETIMETIMEZONE(const TimeSpan& v);
    static DateTime LATESTTIMESTAMP();
    static void set_LATESTTIMESTAMP(const DateTime& v);
    static DateTime LATEST_GAMESTART_W_PRESENT();
    static void set_LATEST_GAMESTART_W_PRESENT(const DateTime& v);
    static DateTime CALCMANPUKUTS();
    static void set_CALCMANPUKUTS(const DateTime& v);
    // None for an absent or empty text; an item that is no number reads -2147483648.
    static std::optional<std::vector<int>> TOILETSINPOS();
    static void set_TOILETSINPOS(const std::optional<std::vector<int>>& v);
    // The setter stores only a group higher than the stored one (absent: none).
    static GAD::RGroup LATEST_NEW_ARRIVAL_EVENT_GROUP();
    static void set_LATEST_NEW_ARRIVAL_EVENT_GROUP(GAD::RGroup v);

    // --- Records stored as text, each written and read whole by its owner.
    static Text EVENTGETLISTINI();
    static void set_EVENTGETLISTINI(const Text& v);
    static Text EVENTGETLISTINI_CHILD();
    static void set_EVENTGETLISTINI_CHILD(const Text& v);
    static Text EVENTGETLISTINI_FAMILY();
    static void set_EVENTGETLISTINI_FAMILY(const Text& v);
    static Text PPLIST_0();
    static void set_PPLIST_0(const Text& v);
    static Text PPLIST_1();
    static void set_PPLIST_1(const Text& v);
    static Text SUBCALGEDATA();
    static void set_SUBCALGEDATA(const Text& v);
    // Absent 1; a stored value below 1 reads 1.
    static int SUBCAGE_ITEMMAX();
    static void set_SUBCAGE_ITEMMAX(int v);
    static Text MISSIONDATA();
    static void set_MISSIONDATA(const Text& v);
    // The friend list INI text, every "@@@" written as "[[@_@_@]]"; none when never written.
    static Text FRIEND_LIST();
    static void set_FRIEND_LIST(const Text& v);
    static Text SOLDOUTGOODS();
    static void set_SOLDOUTGOODS(const Text& v);

    // --- Advertisements, gifts and one-time repairs.
    static DateTime REWARDADTS();
    static void set_REWARDADTS(const DateTime& v);
    static DateTime ADVERTIZEMENTLIMIT();
    static void set_ADVERTIZEMENTLIMIT(const DateTime& v);
    // Any non-zero integer reads true (absent: true).
    static bool ANIVERSARY_ONE_YEAR();
    static void set_ANIVERSARY_ONE_YEAR(bool v);
    // True exactly when the stored integer is 1 (absent: false).
    static bool V503APOLOGIZE();
    static void set_V503APOLOGIZE(bool v);
    static bool R501_SKINRESTORE();
    static void set_R501_SKINRESTORE(bool v);

    // --- Cloud backup.
    // Absent or unreadable: the game clock's now at this read (not stored).
    static DateTime CLOUDSAVE_BACKUP_TIMESTAMP();
    static void set_CLOUDSAVE_BACKUP_TIMESTAMP(const DateTime& v);
    // Stored as whole seconds, truncated toward zero. The two baby spans share one key, so the
    // later write wins.
    static TimeSpan CLOUDSAVE_TOTALDAYS();
    static void set_CLOUDSAVE_TOTALDAYS(const TimeSpan& v);
    static TimeSpan CLOUDSAVE_KOHAMDAYS();
    static void set_CLOUDSAVE_KOHAMDAYS(const TimeSpan& v);
    static TimeSpan CLOUDSAVE_KOHAM_CHILDDAYS();
    static void set_CLOUDSAVE_KOHAM_CHILDDAYS(const TimeSpan& v);

    // --- Pet hotel.
    static DateTime PETHOTEL_DATE();
    static void set_PETHOTEL_DATE(const DateTime& v);
    static Text PETHOTEL_ID();
    static void set_PETHOTEL_ID(const Text& v);
    static Text PETHOTEL_PWD();
    static void set_PETHOTEL_PWD(const Text& v);
};

// Two integers of the platform preference store that no flow reads or writes.
class SettingsSaves_temp {
public:
    static constexpr const char* TMP_VALUE_0_KEY = "TMP{8901CE74-ACA3-41F6-A0BA-A24FECE36758}";
    static constexpr const char* TMP_VALUE_1_KEY = "TMP{43DCD134-1F3D-4FAF-9662-B6569A60C791}";

    static int TMP_VALUE_0();  // 0 when absent
    static void set_TMP_VALUE_0(int v);
    static int TMP_VALUE_1();  // -1 when absent
    static void set_TMP_VALUE_1(int v);
};
