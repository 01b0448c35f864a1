/*
 * Checks the album side of LogicUtil: which events are open or played, how that record is stored
 * as text, and how partner and friend records turn into text and back. The fixture writes small
 * event lists into a resources root of its own before a test can start the event player, since the
 * list in use is reached through that player. Tests change the record through LogicUtil, then read
 * it back merged with the list, or straight from SettingsSaves to see what was stored. A test that
 * starts no player sees the stored record alone, which several tests use to keep the list out of
 * the result.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "behaviour/AnimalEventControl.h"
#include "behaviour/AnimalEventIniRead.h"
#include "engine/Engine.h"
#include "engine/Node.h"
#include "engine/PreferenceStore.h"
#include "engine/Resources.h"
#include "model/G.h"
#include "model/LogicUtil.h"
#include "model/Mission.h"
#include "model/PP.h"
#include "model/PlayerPrefsUtil.h"
#include "model/SettingsSaves.h"
#include "tests/support/TestWorld.h"
#include "util/Base64Util.h"
#include "util/IniUtil.h"

using AlbumType = LogicUtil::AlbumType;
using EventPlayedDic = LogicUtil::EventPlayedDic;
using EventPlayedItem = LogicUtil::EventPlayedItem;

namespace {

// Builds a list entry as JSON text by plain concatenation, so motion and group must not hold
// quotes or backslashes. The number is 1 in every entry, which leaves the motion name to tell
// entries apart. Event("e_cere1", "", 1) gives an entry with all three flags false, matching 1 and
// an empty group.
std::string Event(const std::string& motion, const std::string& group, int matching, bool si = false,
                  bool invalid_ham = false, bool invalid_jun = false) {
    // JSON wants the bare words true and false, while std::to_string on a bool would write 1 or 0.
    auto b = [](bool v) { return v ? std::string("true") : std::string("false"); };
    return "{\"no\":1,\"motion\":\"" + motion + "\",\"si\":" + b(si) + ",\"invalid_ham\":" + b(invalid_ham) +
           ",\"invalid_jun\":" + b(invalid_jun) + ",\"matching\":" + std::to_string(matching) + ",\"group\":\"" +
           group + "\"}";
}

// The parent list of the fixture: open events, ceremony events and one event per relation group.
const std::vector<std::string> kParent = {
    Event("e_open", "", 0),        Event("e_none", "none", 0),     Event("e_odd", "not_a_group", 0),
    Event("e_cere1", "", 1),       Event("e_cere2", "", 2),        Event("e_g01", "group_01", 0, true),
    Event("e_g02", "group_02", 0), Event("e_g03", "group_03", 0),  Event("e_g04", "group_04", 0),
    Event("e_gold", "", 0, false, false, true), Event("e_djan", "", 0, false, true, false),
};
// The "-c" ending is in no parent name, so a test can tell from a name alone that a child event
// has strayed into the parent record.
const std::vector<std::string> kChild = {Event("c_g01-c", "group_01", 0), Event("c_g02-c", "group_02", 0)};

// Closeness values inside a relation group (the shipped closeness table).
constexpr int kGroupB = -5999;
// Reaches groups 01 to 03 but not 04, which splits the fixture's group events into three that can
// be drawn and one that cannot.
constexpr int kGroup03 = 1;

// The comma goes in front of an item and is left out at index 0, so there is no trailing comma,
// which JSON does not allow. An empty vector gives "[]".
std::string JsonArray(const std::vector<std::string>& items) {
    std::string out = "[";
    for (std::size_t i = 0; i < items.size(); ++i) out += (i ? "," : "") + items[i];
    return out + "]";
}

// A fresh key table, a record view, and a resources root of the test's own holding the three
// event lists and the save settings.
class AlbumTest : public TestWorld {
protected:
    // The resources root is switched last, once savekey.ini and the three lists exist under it.
    // PP::current is cleared here because pp is a member and has been constructed before SetUp
    // runs, so a test starts from null whatever that construction did.
    void SetUp() override {
        TestWorld::SetUp();
        PlayerPrefsUtil::ResetTable();
        PP::current = nullptr;
        G::mission().Clear();
        m_root = TempDir("res");
        // copy_file does not create missing directories and would throw without this one.
        std::filesystem::create_directories(m_root + "/SettingIni");
        std::filesystem::copy_file(std::string(HAMSTER_RESOURCES_DIR) + "/SettingIni/savekey.ini",
                                   m_root + "/SettingIni/savekey.ini");
        WriteList("EventInfo/event_list_info.ini", kParent);
        WriteList("EventInfo/event_list_child_info.ini", kChild);
        WriteList("EventInfo/event_list_family_info.ini", {Event("f_open", "", 0)});
        engine().resources().SetRoot(m_root);
    }
    // The key table and PP::current are static and would carry over into the next test of the same
    // process. The mission list is static too, but it is emptied at the start of SetUp instead.
    void TearDown() override {
        PP::current = nullptr;
        PlayerPrefsUtil::ResetTable();
        TestWorld::TearDown();
    }

    // Takes a path relative to m_root and writes an INI text whose data key holds the whole JSON
    // array on one line. The parent directory is made first, since an ofstream creates none and
    // would fail without a word.
    void WriteList(const std::string& path, const std::vector<std::string>& items) {
        std::filesystem::create_directories(std::filesystem::path(m_root + "/" + path).parent_path());
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before anything can read it.
        std::ofstream(m_root + "/" + path) << "; fixture\ndata=" << JsonArray(items) << "\n";
    }

    // The event player, with the parent list installed once it has started.
    AnimalEventControl* StartPlayer() {
        auto* player = engine::Node::Create("EventPlayer")->AddComponent<AnimalEventControl>();
        // One step lets the component start; callers rely on the parent list being in use as soon
        // as this returns. The component belongs to its node, and a test that wants it gone
        // destroys the node.
        Step();
        return player;
    }

    // Whether the key table reached the preference store since the last call.
    bool SavedSinceLastCheck() {
        // A save is noticed by a change in the stored text, so saving an identical text would
        // count as no save, and empty text counts as none. Each call moves the baseline: two calls
        // in a row with no save between them give false the second time.
        const std::string now = engine().prefs().GetString(PlayerPrefsUtil::SAVEDATENAME);
        const bool saved = !now.empty() && now != m_lastSave;
        m_lastSave = now;
        return saved;
    }

    // SetUp clears the mission list, so this is the total since the test began, not since the last
    // call.
    int NewAlbumMissions() {
        int n = 0;
        for (const Mission::Item& item : G::mission().m_itemlist)
            if (item.mission_item == GAD::ITID::item_mission_newalbum) ++n;
        return n;
    }

    std::string m_root;
    // Baseline of SavedSinceLastCheck. It starts empty, so the first save of a test is reported.
    std::string m_lastSave;
    // Tests set closeness, animal type and the number of ceremonies through this object and expect
    // LogicUtil to see the values.
    PP pp;
};

// Collects the names whose v is true and ignores p. The result is a set, so a test can compare the
// open events as a whole without caring about their order.
std::set<std::string> Unlocked(const EventPlayedDic& dic) {
    std::set<std::string> out;
    for (const auto& [name, item] : dic)
        if (item.v) out.insert(name);
    return out;
}

}  // namespace

// ---- Reading and writing the album record ----

TEST_F(AlbumTest, OnlyEventsWithoutGroupAndCeremonyAreUnlockedOnFirstRead) {
    StartPlayer();
    const EventPlayedDic dic = LogicUtil::Get_event_played_dic(AlbumType::Parent);
    EXPECT_EQ(dic.size(), kParent.size());
    // The group "none" and a name that is no group at all count the same as an empty group, so
    // e_none and e_odd are open. The events with matching 1 and 2 and the four group events stay
    // shut. The animal type flags of e_gold and e_djan play no part here; they matter only when
    // album keys are listed.
    EXPECT_EQ(Unlocked(dic), (std::set<std::string>{"e_open", "e_none", "e_odd", "e_gold", "e_djan"}));
    for (const auto& [name, item] : dic) EXPECT_FALSE(item.p) << name;
    // Reading stores nothing.
    EXPECT_FALSE(SettingsSaves::EVENTGETLISTINI());
}

// The four entries cover every combination of the two flags, so swapped or merged flags would
// show. The last argument of the save decides whether the key table goes on to the preference
// store; with false the record is set in the table alone. The album types have separate keys,
// which is why the parent record stays unset after a child save.
TEST_F(AlbumTest, RecordTextRoundTripsThroughBase64Ini) {
    const EventPlayedDic dic = {{"e_a", {true, true}}, {"e_b", {true, false}}, {"e_c", {false, true}},
                                {"e_d", {false, false}}};
    LogicUtil::Save_event_played_dic(dic, AlbumType::Child, false);
    EXPECT_FALSE(SavedSinceLastCheck());
    EXPECT_FALSE(SettingsSaves::EVENTGETLISTINI());

    const auto ini = Base64Util::Decode(SettingsSaves::EVENTGETLISTINI_CHILD());
    ASSERT_TRUE(ini);
    // The flags are stored as capitalised words under a section named after the event. Only e_c
    // has p set without v, so it shows that the two keys are not mixed up.
    EXPECT_EQ(IniUtil::GetValue("e_c", "p", *ini), "True");
    EXPECT_EQ(IniUtil::GetValue("e_c", "v", *ini), "False");
    // No event player: the record is the stored one alone.
    EXPECT_EQ(LogicUtil::Get_event_played_dic(AlbumType::Child), dic);

    LogicUtil::Save_event_played_dic(dic, AlbumType::Family, true);
    EXPECT_TRUE(SavedSinceLastCheck());
    EXPECT_EQ(LogicUtil::Get_event_played_dic(AlbumType::Family), dic);
}

// Reading merges two sources: the stored entries are taken as they are, and the list adds the
// events the record does not name. e_open would be open on a first read, so finding it shut proves
// that the list does not override a stored entry. e_g03 comes from the list and is shut because it
// belongs to a group.
TEST_F(AlbumTest, StoredRecordKeepsItsFlagsAndListEventsFillTheGaps) {
    StartPlayer();
    LogicUtil::Save_event_played_dic({{"e_g04", {true, true}}, {"e_open", {false, false}}, {"gone", {true, false}}},
                                     AlbumType::Parent, false);
    const EventPlayedDic dic = LogicUtil::Get_event_played_dic(AlbumType::Parent);
    EXPECT_EQ(dic.at("e_g04"), (EventPlayedItem{true, true}));
    EXPECT_EQ(dic.at("e_open"), (EventPlayedItem{false, false}));  // the stored flags win
    EXPECT_EQ(dic.at("gone"), (EventPlayedItem{true, false}));     // no longer listed, still kept
    EXPECT_EQ(dic.at("e_g03"), (EventPlayedItem{false, false}));
}

// No player runs here, so the result holds nothing but the stored text. The whole word has to
// match: "truely" begins with "true" and still reads as false, as do "1" and "yes".
TEST_F(AlbumTest, StoredFlagsAreTrueOnlyForTrueInAnyCase) {
    struct Case {
        std::string stored;
        bool flag;
    };
    const Case cases[] = {{"True", true}, {"true", true}, {"TRUE", true}, {"False", false}, {"1", false},
                          {"yes", false}, {"truely", false}};
    for (const Case& c : cases) {
        SettingsSaves::set_EVENTGETLISTINI(Base64Util::Encode("[e_x]\nv=" + c.stored + "\np=" + c.stored + "\n"));
        const EventPlayedDic dic = LogicUtil::Get_event_played_dic(AlbumType::Parent);
        ASSERT_EQ(dic.count("e_x"), 1u) << c.stored;
        EXPECT_EQ(dic.at("e_x"), (EventPlayedItem{c.flag, c.flag})) << c.stored;
    }
    // A missing key is false; top-level entries are no events.
    SettingsSaves::set_EVENTGETLISTINI(Base64Util::Encode("top=True\n[e_y]\nv=True\n"));
    EXPECT_EQ(LogicUtil::Get_event_played_dic(AlbumType::Parent), (EventPlayedDic{{"e_y", {true, false}}}));
}

// Both texts fail, one at decoding and one at INI parsing, and both read as if nothing were
// stored: the eleven listed events appear with their starting flags. The second text would open
// e_g03 if its first section were accepted, so a shut e_g03 shows that the text is dropped as a
// whole.
TEST_F(AlbumTest, UnreadableStoredTextReadsAsNone) {
    StartPlayer();
    const std::optional<std::string> texts[] = {
        "not base64 at all!",
        Base64Util::Encode("[e_g03]\nv=True\n[e_g03]\nv=True\n"),  // a section twice is no INI text
    };
    for (const auto& text : texts) {
        SettingsSaves::set_EVENTGETLISTINI(text);
        const EventPlayedDic dic = LogicUtil::Get_event_played_dic(AlbumType::Parent);
        EXPECT_EQ(dic.size(), kParent.size()) << *text;
        EXPECT_FALSE(dic.at("e_g03").v) << *text;
    }
}

// Event names become INI section headers. A "]" would end the header early, and a line break would
// begin new lines: the third name would write a second [e_ok] section, and a repeated section
// makes the whole record unreadable. Such names are dropped one by one, so the good entry beside
// them survives.
TEST_F(AlbumTest, NamesTheIniTextCannotHoldAreLeftOut) {
    const EventPlayedDic dic = {{"e_ok", {true, false}}, {"bad]name", {true, true}},
                                {"x\n[e_ok]\nv", {true, true}}, {"a=b", {true, true}}, {"", {true, true}}};
    LogicUtil::Save_event_played_dic(dic, AlbumType::Parent, false);
    EXPECT_EQ(LogicUtil::Get_event_played_dic(AlbumType::Parent), (EventPlayedDic{{"e_ok", {true, false}}}));
}

// The value 7 stands for no album type. Reading gives an empty record although a parent record is
// stored, and writing goes nowhere: the parent record still holds just e_x, and no player adds
// listed events to the count.
TEST_F(AlbumTest, AnUnknownAlbumTypeHasNoRecord) {
    SettingsSaves::set_EVENTGETLISTINI(Base64Util::Encode("[e_x]\nv=True\n"));
    const auto odd = static_cast<AlbumType>(7);
    EXPECT_TRUE(LogicUtil::Get_event_played_dic(odd).empty());
    LogicUtil::Save_event_played_dic({{"e_z", {true, true}}}, odd, false);
    EXPECT_EQ(LogicUtil::Get_event_played_dic(AlbumType::Parent).size(), 1u);
}

// ---- The event list in use ----

TEST_F(AlbumTest, WithoutEventPlayerThereIsNoListInUse) {
    // Without a player nothing can hold the list, so this call has no effect. The lookups below
    // answer with false, an empty result or no value rather than failing.
    LogicUtil::set_event_get_timing_list(std::vector<EventGetTimiingItem>{{}});
    EXPECT_FALSE(LogicUtil::event_get_timing_list());
    EXPECT_TRUE(LogicUtil::Get_album_keys().empty());
    EXPECT_FALSE(LogicUtil::IsSI_event("e_g01"));
    EXPECT_FALSE(G::IsSI_event("e_g01"));
    // No value means there was no list to search. With a player running, a group without shut
    // events gives an empty vector instead, so a caller can tell the two apart.
    EXPECT_FALSE(LogicUtil::Get_peindig_approval_event_list(GAD::RGroup::group_01, AlbumType::Parent));
    EXPECT_TRUE(LogicUtil::Get_event_played_dic(AlbumType::Parent).empty());
}

TEST_F(AlbumTest, EventPlayerStartsWithTheParentListAndTakesAnother) {
    AnimalEventControl* player = StartPlayer();
    ASSERT_EQ(AnimalEventControl::V, player);
    ASSERT_TRUE(LogicUtil::event_get_timing_list());
    EXPECT_EQ(LogicUtil::event_get_timing_list()->size(), kParent.size());
    // e_g01 is the one parent entry built with si set. A name that is not in the list gives false,
    // the same answer as a listed event without the flag.
    EXPECT_TRUE(LogicUtil::IsSI_event("e_g01"));
    EXPECT_TRUE(G::IsSI_event("e_g01"));
    EXPECT_FALSE(LogicUtil::IsSI_event("e_g02"));
    EXPECT_FALSE(LogicUtil::IsSI_event("missing"));

    // The new list replaces the parent list outright, so the album keys shrink from the parent
    // events to this single name.
    EventGetTimiingItem only;
    only.motion = "c_only-c";
    LogicUtil::set_event_get_timing_list(std::vector<EventGetTimiingItem>{only});
    EXPECT_EQ(LogicUtil::Get_album_keys(), (std::vector<std::string>{"c_only-c"}));

    // The list in use goes away with the player. Immediate destruction lets the next lines check
    // this without running another step.
    engine::Node::DestroyImmediate(player->node());
    EXPECT_EQ(AnimalEventControl::V, nullptr);
    EXPECT_FALSE(LogicUtil::event_get_timing_list());
}

TEST_F(AlbumTest, AlbumKeysLeaveOutEventsOfTheOtherAnimalType) {
    StartPlayer();
    struct Case {
        AnimalType raised;
        const char* present;
        const char* absent;
    };
    // e_gold carries invalid_jun and e_djan carries invalid_ham, so either animal type loses
    // exactly one of the eleven events and keeps ten.
    const Case cases[] = {{AnimalType::HAMSTER, "e_gold", "e_djan"}, {AnimalType::JUNGARIAN, "e_djan", "e_gold"}};
    for (const Case& c : cases) {
        pp.set_animal_type(c.raised);
        const std::vector<std::string> keys = LogicUtil::Get_album_keys();
        EXPECT_EQ(keys.size(), kParent.size() - 1);
        EXPECT_EQ(keys.front(), "e_open");  // list order
        EXPECT_NE(std::find(keys.begin(), keys.end(), c.present), keys.end()) << c.present;
        EXPECT_EQ(std::find(keys.begin(), keys.end(), c.absent), keys.end()) << c.absent;
    }
}

TEST_F(AlbumTest, LockedEventsOfAGroup) {
    StartPlayer();
    EXPECT_EQ(LogicUtil::Get_peindig_approval_event_list(GAD::RGroup::group_03, AlbumType::Parent),
              (std::vector<std::string>{"e_g03"}));
    // Once approved, e_g03 is no longer shut and drops out of its group's list. The result is then
    // an empty vector, the same as for group_11, which has no event in the fixture.
    LogicUtil::Set_approved_event_dic("e_g03", AlbumType::Parent);
    EXPECT_EQ(LogicUtil::Get_peindig_approval_event_list(GAD::RGroup::group_03, AlbumType::Parent),
              std::vector<std::string>{});
    EXPECT_EQ(LogicUtil::Get_peindig_approval_event_list(GAD::RGroup::group_11, AlbumType::Parent),
              std::vector<std::string>{});
}

// ---- Unlocking ----

TEST_F(AlbumTest, ApprovingUnlocksAddsAndSaves) {
    StartPlayer();
    LogicUtil::Set_approved_event_dic("e_g04", AlbumType::Parent);
    EXPECT_TRUE(SavedSinceLastCheck());
    // This name is in no list and no record. Approving it adds an entry that is open and not
    // played, just as it does for the listed e_g04.
    LogicUtil::Set_approved_event_dic("extra", AlbumType::Parent);
    const EventPlayedDic dic = LogicUtil::Get_event_played_dic(AlbumType::Parent);
    EXPECT_EQ(dic.at("e_g04"), (EventPlayedItem{true, false}));
    EXPECT_EQ(dic.at("extra"), (EventPlayedItem{true, false}));
    // The events opened on reading were written with it.
    ASSERT_TRUE(SettingsSaves::EVENTGETLISTINI());
    const auto ini = Base64Util::Decode(SettingsSaves::EVENTGETLISTINI());
    EXPECT_EQ(IniUtil::GetValue("e_open", "v", *ini), "True");
}

TEST_F(AlbumTest, ChooseNewEventGivesNoneAtGroupBOrBelow) {
    StartPlayer();
    pp.set_closeness(kGroupB);
    // Guards the premise: if the closeness table moved -5999 into another group, the checks below
    // would no longer test the limit. The fixture still has shut group events at this point, so
    // getting none is down to the group and not to a lack of events.
    ASSERT_EQ(LogicUtil::GetRGroup(), GAD::RGroup::group_b);
    EXPECT_FALSE(LogicUtil::Choose_new_event());
    EXPECT_FALSE(SettingsSaves::EVENTGETLISTINI());
    EXPECT_FALSE(SavedSinceLastCheck());
}

TEST_F(AlbumTest, ChooseNewEventDrawsFromEveryGroupReached) {
    StartPlayer();
    pp.set_closeness(kGroup03);
    ASSERT_EQ(LogicUtil::GetRGroup(), GAD::RGroup::group_03);
    std::set<std::string> chosen;
    // Which of the three events a draw picks is left open, so the names are gathered in a set. A
    // draw opens the event it returns and so takes it out of the next draw; three draws therefore
    // use up e_g01, e_g02 and e_g03 in some order.
    for (int i = 0; i < 3; ++i) {
        const auto name = LogicUtil::Choose_new_event();
        ASSERT_TRUE(name) << i;
        chosen.insert(*name);
    }
    EXPECT_EQ(chosen, (std::set<std::string>{"e_g01", "e_g02", "e_g03"}));
    // group_04 is not reached yet: nothing is left to draw.
    EXPECT_FALSE(LogicUtil::Choose_new_event());
    const EventPlayedDic dic = LogicUtil::Get_event_played_dic(AlbumType::Parent);
    for (const char* name : {"e_g01", "e_g02", "e_g03"}) EXPECT_TRUE(dic.at(name).v) << name;
    EXPECT_FALSE(dic.at("e_g04").v);
}

TEST_F(AlbumTest, ChooseNewEventIgnoresTheListTheAlbumLeftInUse) {
    StartPlayer();
    pp.set_closeness(kGroup03);
    // The album's last tab was the child's: its list is still in use.
    LogicUtil::set_event_get_timing_list(AnimalEventIniRead::ReadListInfo(AnimalEventIniRead::EVENT_LIST_CHILD));
    const auto name = LogicUtil::Choose_new_event();
    ASSERT_TRUE(name);
    // rfind from position 0 can match only at the very start, so this is a prefix test. The child
    // names begin with "c_" and would fail it.
    EXPECT_EQ(name->rfind("e_g0", 0), 0u) << *name;
    // Reading the record merges in the list in use, so a child name here would mean that the draw
    // had left the child list installed or had written its events into the parent record.
    for (const auto& [motion, item] : LogicUtil::Get_event_played_dic(AlbumType::Parent))
        EXPECT_EQ(motion.find("-c"), std::string::npos) << motion;
}

TEST_F(AlbumTest, ChooseNewEventWithoutEventPlayerFindsNothing) {
    // This closeness is enough to draw three events when a player runs, so the missing list is the
    // one reason for getting none. Nothing is stored either.
    pp.set_closeness(kGroup03);
    EXPECT_FALSE(LogicUtil::Choose_new_event());
    EXPECT_FALSE(SettingsSaves::EVENTGETLISTINI());
}

TEST_F(AlbumTest, CeremoniesUnlockTheirEventsAndRecordTheMissionOnce) {
    StartPlayer();
    // An event opens here when its matching number is not above the count. With 1 that takes in
    // e_cere1 and the events with matching 0, but not e_cere2. The relation group is not
    // consulted: e_g04 opens although the test never sets a closeness.
    pp.set_num_of_adult_ceremony(1);
    LogicUtil::Set_approved_event_dic_matching(AlbumType::Parent);
    EXPECT_TRUE(SavedSinceLastCheck());
    EventPlayedDic dic = LogicUtil::Get_event_played_dic(AlbumType::Parent);
    EXPECT_FALSE(dic.at("e_cere2").v);
    // A count of 0 is reached too: the group events open with the ceremony event, and each one
    // newly opened records the mission; the events open from the start record none.
    EXPECT_EQ(Unlocked(dic), (std::set<std::string>{"e_open", "e_none", "e_odd", "e_gold", "e_djan", "e_cere1",
                                                    "e_g01", "e_g02", "e_g03", "e_g04"}));
    EXPECT_FALSE(dic.at("e_cere1").p);
    // The five are e_cere1 and the four group events. The other five open events were open before
    // the call and are not counted.
    EXPECT_EQ(NewAlbumMissions(), 5);

    // The same count again changes nothing; the next ceremony opens the next event.
    LogicUtil::Set_approved_event_dic_matching(AlbumType::Parent);
    EXPECT_EQ(NewAlbumMissions(), 5);
    // With 2 reached, e_cere2 is the single event still shut, so the mission count goes from 5 to
    // 6.
    pp.set_num_of_adult_ceremony(2);
    LogicUtil::Set_approved_event_dic_matching(AlbumType::Parent);
    dic = LogicUtil::Get_event_played_dic(AlbumType::Parent);
    EXPECT_TRUE(dic.at("e_cere2").v);
    EXPECT_EQ(NewAlbumMissions(), 6);
}

TEST_F(AlbumTest, CeremonyRuleKeepsThePlayedFlags) {
    StartPlayer();
    // Stores entries that are played but not open, a state that playing a shut event can produce.
    // The ceremony rule turns on the first flag and must leave the second alone, so {false, true}
    // becomes {true, true}.
    LogicUtil::Save_event_played_dic({{"e_g02", {false, true}}, {"e_cere1", {false, true}}}, AlbumType::Parent,
                                     false);
    pp.set_num_of_adult_ceremony(1);
    LogicUtil::Set_approved_event_dic_matching(AlbumType::Parent);
    const EventPlayedDic dic = LogicUtil::Get_event_played_dic(AlbumType::Parent);
    EXPECT_EQ(dic.at("e_g02"), (EventPlayedItem{true, true}));
    EXPECT_EQ(dic.at("e_cere1"), (EventPlayedItem{true, true}));
    EXPECT_EQ(dic.at("e_cere2"), (EventPlayedItem{false, false}));
}

TEST_F(AlbumTest, CeremonyRuleInstallsTheAlbumsList) {
    StartPlayer();
    // The call loads the list of the album it is given and leaves it in use, so later lookups
    // through the player see the child events until another list is set. The draw of a new event
    // has to cope with this.
    LogicUtil::Set_approved_event_dic_matching(AlbumType::Child);
    EXPECT_EQ(LogicUtil::Get_album_keys(), (std::vector<std::string>{"c_g01-c", "c_g02-c"}));
    EXPECT_EQ(LogicUtil::Get_event_played_dic(AlbumType::Child).size(), kChild.size());
}

TEST_F(AlbumTest, CeremonyRuleWithoutEventPlayerAddsEveryListedEvent) {
    pp.set_num_of_adult_ceremony(1);
    LogicUtil::Set_approved_event_dic_matching(AlbumType::Parent);
    const EventPlayedDic dic = LogicUtil::Get_event_played_dic(AlbumType::Parent);
    // Without a player the read adds nothing from a list, so all eleven entries come from the
    // stored record. The rule wrote every listed event itself, including e_cere2, which stays
    // shut.
    EXPECT_EQ(dic.size(), kParent.size());
    EXPECT_EQ(dic.at("e_cere2"), (EventPlayedItem{false, false}));
    EXPECT_EQ(dic.at("e_g03"), (EventPlayedItem{true, false}));
    EXPECT_EQ(Unlocked(dic).size(), kParent.size() - 1);
    // Every event added unlocked records the mission.
    EXPECT_EQ(NewAlbumMissions(), static_cast<int>(kParent.size()) - 1);
}

// ---- Playing ----

TEST_F(AlbumTest, OnlyTheFirstPlayEarnsTheAlbumCloseness) {
    StartPlayer();
    // The bonus is read from the table so that the test follows it. It has to be above 0, or the
    // first and second play would look the same.
    const int bonus = LogicUtil::GetClosenessByAct(GAD::EAct::album);
    ASSERT_GT(bonus, 0);
    pp.set_closeness(500);
    LogicUtil::Set_event_played_makeplayed_dic("e_open", AlbumType::Parent);
    EXPECT_EQ(pp.closeness(), 500 + bonus);
    EXPECT_TRUE(SavedSinceLastCheck());
    LogicUtil::Set_event_played_makeplayed_dic("e_open", AlbumType::Parent);
    EXPECT_EQ(pp.closeness(), 500 + bonus);
    EXPECT_TRUE(SavedSinceLastCheck());  // written and saved all the same
    EXPECT_EQ(LogicUtil::Get_event_played_dic(AlbumType::Parent).at("e_open"), (EventPlayedItem{true, true}));
}

TEST_F(AlbumTest, PlayingAnUnknownEventAddsItLockedAndPlayed) {
    const int bonus = LogicUtil::GetClosenessByAct(GAD::EAct::album);
    pp.set_closeness(0);
    // There is no record and no player, so the event is unknown. Playing it marks it as played and
    // earns the bonus, but does not open it.
    LogicUtil::Set_event_played_makeplayed_dic("e_new", AlbumType::Family);
    EXPECT_EQ(pp.closeness(), bonus);
    EXPECT_EQ(LogicUtil::Get_event_played_dic(AlbumType::Family), (EventPlayedDic{{"e_new", {false, true}}}));
}

// ---- Partner records ----

TEST_F(AlbumTest, PartnerRecordRoundTripKeepsCommasInTheName) {
    const DateTime born(2024, 2, 29, 23, 59, 58, DateTimeKind::Utc);
    const std::string text =
        LogicUtil::Make_spose_info(HAMSTERTYPE::NONE, Sex::FEMALE, born, "sp_t0004", "Kinako, the 2nd, jr.");
    // The fields are type, sex, date number, skin and name, divided by commas. The name comes last
    // and takes the rest of the text, which is why its own commas survive. The date's kind has no
    // field of its own; it travels inside the ToBinary number.
    EXPECT_EQ(text, "8,2," + std::to_string(born.ToBinary()) + ",sp_t0004,Kinako, the 2nd, jr.");
    HAMSTERTYPE type;
    Sex sex;
    DateTime date;
    std::string skin, name;
    ASSERT_TRUE(LogicUtil::Parse_spouse_info(text, type, sex, date, skin, name));
    EXPECT_EQ(type, HAMSTERTYPE::NONE);
    EXPECT_EQ(sex, Sex::FEMALE);
    EXPECT_EQ(date, born);
    EXPECT_EQ(date.Kind(), DateTimeKind::Utc);
    EXPECT_EQ(skin, "sp_t0004");
    EXPECT_EQ(name, "Kinako, the 2nd, jr.");
}

TEST_F(AlbumTest, PartnerRecordOfTheHubFields) {
    G::spouse_type = HAMSTERTYPE::DJAN_BLUE;
    G::spouse_sex = Sex::MALE;
    G::spouse_date = DateTime(2023, 7, 1, 0, 0, 0, DateTimeKind::Local);
    // A missing skin and an empty name are both written as "none", so the two can no longer be
    // told apart from a real "none" when the text is read back.
    G::spouse_skin = std::nullopt;
    G::spouse_name = "";
    const std::string text = G::Make_spouse_record_info();
    EXPECT_EQ(text, "11,1," + std::to_string(G::spouse_date.ToBinary()) + ",none,none");
    HAMSTERTYPE type;
    Sex sex;
    DateTime date;
    std::string skin, name;
    ASSERT_TRUE(G::Parse_spouse_record_info(text, type, sex, date, skin, name));
    EXPECT_EQ(type, HAMSTERTYPE::DJAN_BLUE);
    EXPECT_EQ(date.Kind(), DateTimeKind::Local);
    // A stored "none" stays "none".
    EXPECT_EQ(skin, "none");
    EXPECT_EQ(name, "none");
}

TEST_F(AlbumTest, UnreadablePartnerRecordsGiveTheFallbacks) {
    std::vector<std::string> errors;
    const int sub = engine().log().Subscribe([&](const std::string& m, const std::string&, engine::LogType t) {
        if (t == engine::LogType::Error) errors.push_back(m);
    });
    const std::string d = std::to_string(DateTime(2024, 1, 1, DateTimeKind::Utc).ToBinary());
    // In order: a type that is no number, an empty sex, a date that is no number, a number that
    // gives no date, a record without a name, one that stops after the sex, and a type too large
    // for a 32-bit int.
    const std::string texts[] = {
        "x,1," + d + ",s,n",       "1,,"  + d + ",s,n", "1,2,soon,s,n", "1,2,4611686018427387903,s,n",
        "1,2," + d + ",s",         "1,2",               "99999999999,2," + d + ",s,n",
    };
    for (const std::string& text : texts) {
        errors.clear();
        // The outputs start with values that differ from the fallbacks, so the checks prove that
        // all five are overwritten. That holds for late failures too: "1,2,soon,s,n" has a
        // readable type and sex, yet both end up as none.
        HAMSTERTYPE type = HAMSTERTYPE::GOLDEN;
        Sex sex = Sex::MALE;
        DateTime date(2020, 1, 1);
        std::string skin = "old", name = "old";
        EXPECT_FALSE(LogicUtil::Parse_spouse_info(text, type, sex, date, skin, name)) << text;
        EXPECT_EQ(type, HAMSTERTYPE::NONE) << text;
        EXPECT_EQ(sex, Sex::none) << text;
        EXPECT_EQ(date, DateTime::MinValue()) << text;
        EXPECT_EQ(skin, "none") << text;
        EXPECT_EQ(name, "none") << text;
        ASSERT_EQ(errors.size(), 1u) << text;
        EXPECT_EQ(errors[0].rfind("{54535F3D-4EB4-48DA-9C1C-DC11EFC108BA}", 0), 0u) << errors[0];
    }
    errors.clear();
    HAMSTERTYPE type;
    Sex sex;
    DateTime date;
    std::string skin, name;
    EXPECT_FALSE(LogicUtil::Parse_spouse_info("", type, sex, date, skin, name));
    EXPECT_TRUE(errors.empty());  // an empty record is no error
    // The handler refers to the local errors vector, so it has to be removed before the test
    // returns.
    engine().log().Unsubscribe(sub);
}

TEST_F(AlbumTest, SpouseSkinOnlyForBreedNone) {
    const DateTime born(2024, 1, 2, DateTimeKind::Utc);
    // Both records are made with the same skin argument, so any difference in what the lookups
    // return comes from the breed alone.
    const std::string none = LogicUtil::Make_spose_info(HAMSTERTYPE::NONE, Sex::MALE, born, "sp_t0001", "Hana");
    const std::string golden = LogicUtil::Make_spose_info(HAMSTERTYPE::GOLDEN, Sex::MALE, born, "sp_t0001", "Hana");
    EXPECT_EQ(LogicUtil::Get_spouse_skin(none), "sp_t0001");
    EXPECT_FALSE(LogicUtil::Get_spouse_skin(golden));
    EXPECT_FALSE(LogicUtil::Get_spouse_skin(""));

    // Changing the skin must leave the other fields as they were, so the result is compared with a
    // record built from scratch with the new skin. A record of another breed and an empty text
    // come back unchanged.
    EXPECT_EQ(LogicUtil::Get_spouse_info_mod_skin(none, "pb_t0002"),
              LogicUtil::Make_spose_info(HAMSTERTYPE::NONE, Sex::MALE, born, "pb_t0002", "Hana"));
    EXPECT_EQ(LogicUtil::Get_spouse_info_mod_skin(golden, "pb_t0002"), golden);
    EXPECT_EQ(LogicUtil::Get_spouse_info_mod_skin("", "pb_t0002"), "");
}

TEST(LogicUtilAlbum, ReverseSex) {
    EXPECT_EQ(LogicUtil::Reverse_sex(Sex::MALE), Sex::FEMALE);
    EXPECT_EQ(LogicUtil::Reverse_sex(Sex::FEMALE), Sex::MALE);
    // A value that is neither of the two sexes is returned as it came, even one outside the enum.
    EXPECT_EQ(LogicUtil::Reverse_sex(Sex::none), Sex::none);
    EXPECT_EQ(LogicUtil::Reverse_sex(static_cast<Sex>(9)), static_cast<Sex>(9));
}

// ---- Friend records ----

TEST(LogicUtilAlbum, FriendRecordCutsTheNameAtTheFirstComma) {
    FriendList::Item f;
    f.type = HAMSTERTYPE::PANDA;
    f.sex = Sex::MALE;
    f.date = DateTime(2024, 3, 2, 9, 0, 0, DateTimeKind::Utc);
    f.registdate = DateTime(2024, 4, 1, 10, 30, 0, DateTimeKind::Utc);
    f.locked = true;
    f.skin = "sp_t0003";
    f.name = "Mugi, the second";
    const std::string text = LogicUtil::Make_friend_info(f);
    EXPECT_NE(text.find(",sp_t0003,Mugi, the second"), std::string::npos) << text;
    // The writer puts the full name into the text, but this parser splits at each comma, so the
    // rest of the name becomes an extra field and is dropped. Partner records differ: their name
    // keeps its commas.
    const auto back = LogicUtil::Parse_friend_info(text);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->name, "Mugi");
    EXPECT_EQ(back->skin, "sp_t0003");
    EXPECT_TRUE(back->locked);
    EXPECT_EQ(back->registdate, f.registdate);

    // "none" in the skin and name fields reads back as empty, where a partner record would keep
    // the word. The extra field at the end does not make the record unreadable.
    const auto none = LogicUtil::Parse_friend_info("1,1,0,0,0,none,none,extra");
    ASSERT_TRUE(none);
    EXPECT_EQ(none->name, "");
    EXPECT_EQ(none->skin, "");
}
