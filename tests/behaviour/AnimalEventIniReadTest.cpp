/*
 * Checks how AnimalEventIniRead turns list files, a JSON array behind "data=", into records, and
 * how it counts the events that suit an animal. Most tests call OwnRoot to point the engine at an
 * empty resources folder and then write small lists there; the last one reads the packaged lists
 * and checks them against each other. OwnRoot must come before Write, which puts its files under
 * m_root. Counting for the current animal goes through the global PP::current, which BecomeAnimal
 * sets and the fixture clears before and after each test.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <stdexcept>
#include <string>

#include "behaviour/AnimalEventIniRead.h"
#include "engine/Resources.h"
#include "model/PP.h"
#include "model/PlayerPrefsUtil.h"
#include "tests/support/TestWorld.h"

namespace {

class EventListFiles : public TestWorld {
protected:
    void SetUp() override {
        TestWorld::SetUp();
        PlayerPrefsUtil::ResetTable();
        PP::current = nullptr;
    }
    void TearDown() override {
        // The pointer may refer to m_pp, which dies with the fixture.
        PP::current = nullptr;
        PlayerPrefsUtil::ResetTable();
        TestWorld::TearDown();
    }
    // Switches to a resources root of the test's own.
    void OwnRoot() {
        // While m_root is empty, the paths made in Write would begin at the root of the file
        // system.
        m_root = TempDir("res");
        engine().resources().SetRoot(m_root);
    }
    void Write(const std::string& path, const std::string& text) {
        // The folders are created first because an output stream does not create them. The stream
        // is a temporary and closes at once, so a reader sees the full text.
        std::filesystem::create_directories(std::filesystem::path(m_root + "/" + path).parent_path());
        std::ofstream(m_root + "/" + path) << text;
    }
    void WriteData(const std::string& path, const std::string& json) {
        // The first line makes the reader pass over a comment before it reaches the data.
        Write(path, "; test list\ndata=" + json + "\n");
    }
    void BecomeAnimal(AnimalType type) {
        PP::current = &m_pp;
        m_pp.set_animal_type(type);
    }

    std::string m_root;
    PP m_pp;
};

}  // namespace

TEST_F(EventListFiles, AnEmptyArrayGivesAnEmptyList) {
    OwnRoot();
    WriteData("EventInfo/list.ini", "[]");
    // An array without records is a valid list. It must not be treated like the unreadable files
    // further down, which throw.
    EXPECT_TRUE(AnimalEventIniRead::ReadListInfo("EventInfo/list.ini").empty());
    EXPECT_TRUE(AnimalEventIniRead::ReadCameraInfo("EventInfo/list.ini").empty());
    EXPECT_TRUE(AnimalEventIniRead::ReadSpecInfo("EventInfo/list.ini").empty());
    EXPECT_TRUE(AnimalEventIniRead::ReadAttachInfo("EventInfo/list.ini").empty());
}

TEST_F(EventListFiles, RecordsKeepArrayOrderAndMissingMembersKeepDefaults) {
    OwnRoot();
    WriteData("EventInfo/cam.ini",
              R"([{"name":"b","fade":2,"x":1.5,"cy":-2,"cfv":8.5,"dish":"有","firstmotion":"m","nextmotion":"#",)"
              R"("playtime":6,"extra":true},{"name":"a"}])");
    // The rows are written as b, then a, so a reader that sorted by name would be noticed. The
    // unknown member "extra" is ignored, and the second row has just a name, which leaves its
    // texts empty and its numbers 0.
    const auto rows = AnimalEventIniRead::ReadCameraInfo("EventInfo/cam.ini");
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].name, "b");
    EXPECT_EQ(rows[0].fade, 2);
    EXPECT_FLOAT_EQ(rows[0].x, 1.5f);
    EXPECT_FLOAT_EQ(rows[0].cy, -2.0f);
    EXPECT_FLOAT_EQ(rows[0].cfv, 8.5f);
    EXPECT_EQ(rows[0].dish, "有");
    EXPECT_EQ(rows[0].nextmotion, "#");
    EXPECT_FLOAT_EQ(rows[0].playtime, 6.0f);
    EXPECT_EQ(rows[1].name, "a");
    EXPECT_EQ(rows[1].firstmotion, "");
    EXPECT_FLOAT_EQ(rows[1].x, 0.0f);

    WriteData("EventInfo/ev.ini", R"([{"no":7,"motion":"e_x","si":true,"invalid_jun":true,"matching":1,)"
                                  R"("group":"group_04","event_e":"X"}])");
    const auto events = AnimalEventIniRead::ReadListInfo("EventInfo/ev.ini");
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].no, 7);
    EXPECT_EQ(events[0].motion, "e_x");
    EXPECT_TRUE(events[0].si);
    // invalid_ham is not in the file, so it stays false while its neighbour invalid_jun is read as
    // true.
    EXPECT_FALSE(events[0].invalid_ham);
    EXPECT_TRUE(events[0].invalid_jun);
    EXPECT_EQ(events[0].matching, 1);
    EXPECT_EQ(events[0].group, "group_04");
    EXPECT_EQ(events[0].event_e, "X");
    EXPECT_EQ(events[0].event_j, "");

    WriteData("EventInfo/spec.ini", R"([{"name":"e_x","album":1,"index":3}])");
    const auto specs = AnimalEventIniRead::ReadSpecInfo("EventInfo/spec.ini");
    ASSERT_EQ(specs.size(), 1u);
    EXPECT_EQ(specs[0].album, 1);
    EXPECT_EQ(specs[0].index, 3);
}

TEST_F(EventListFiles, AttachListsHoldFourSlotsEachWhateverTheSlotsHold) {
    OwnRoot();
    WriteData("EventInfo/attach.ini",
              R"([{"play_motion_name":"m","bone1":"weapon_R","object_name1":"seed","bone2":"#",)"
              R"("object_name2":"hat","bone3":"joint_Head","object_name3":"","bone4":"#","object_name4":"#"},)"
              R"({"play_motion_name":"n"}])");
    const auto rows = AnimalEventIniRead::ReadAttachInfo("EventInfo/attach.ini");
    ASSERT_EQ(rows.size(), 2u);
    // The reader passes the slots on as written. "#" and an empty text both stay, even where just
    // one half of a pair is filled, as in slot 2 with its bone "#" and its object "hat". Deciding
    // what such a slot means is left to the user of the list.
    EXPECT_EQ(rows[0].bone_list, (std::vector<std::string>{"weapon_R", "#", "joint_Head", "#"}));
    EXPECT_EQ(rows[0].object_list, (std::vector<std::string>{"seed", "hat", "", "#"}));
    // A row without slots still gets four empty texts, so code that goes through BONE_NUM slots
    // stays within the vector.
    EXPECT_EQ(rows[1].bone_list, (std::vector<std::string>{"", "", "", ""}));
    EXPECT_EQ(rows[1].object_list.size(), static_cast<std::size_t>(AttachObjItem::BONE_NUM));
}

TEST_F(EventListFiles, UnreadableListsFail) {
    OwnRoot();
    Write("EventInfo/nodata.ini", "other=[]\n");
    WriteData("EventInfo/nojson.ini", "[{\"name\":");
    WriteData("EventInfo/wrongtype.ini", R"([{"name":5}])");
    WriteData("EventInfo/noobjects.ini", "[1,2]");
    // The five files fail for different reasons: no file, no data entry, JSON cut short, a number
    // where a text belongs, and elements that are not objects. All of them must end in an
    // exception, since an empty list would look like a valid one.
    for (const char* path : {"EventInfo/missing.ini", "EventInfo/nodata.ini", "EventInfo/nojson.ini",
                             "EventInfo/wrongtype.ini", "EventInfo/noobjects.ini"})
        EXPECT_THROW(AnimalEventIniRead::ReadCameraInfo(path), std::runtime_error) << path;
}

TEST_F(EventListFiles, ValidityFollowsTheAnimalType) {
    EventGetTimiingItem both, notHam, notJun, neither;
    notHam.invalid_ham = true;
    notJun.invalid_jun = true;
    neither.invalid_ham = neither.invalid_jun = true;
    const std::vector<EventGetTimiingItem> list = {both, notHam, notJun, neither};
    // For a hamster, both and notJun remain; for a Jungarian, both and notHam.
    EXPECT_EQ(AnimalEventIniRead::CountValid(list, AnimalType::HAMSTER), 2);
    EXPECT_EQ(AnimalEventIniRead::CountValid(list, AnimalType::JUNGARIAN), 2);
    EXPECT_TRUE(AnimalEventIniRead::IsValidFor(notHam, AnimalType::JUNGARIAN));
    EXPECT_FALSE(AnimalEventIniRead::IsValidFor(notJun, AnimalType::JUNGARIAN));
    // Without a type no flag applies, so even the event that is barred for both animals counts.
    EXPECT_EQ(AnimalEventIniRead::CountValid(list, AnimalType::none), 4);
}

TEST_F(EventListFiles, CountsAreTakenPerListForTheCurrentAnimal) {
    OwnRoot();
    WriteData(AnimalEventIniRead::EVENT_LIST, R"([{"motion":"a"},{"motion":"b","invalid_ham":true},)"
                                              R"({"motion":"c","invalid_jun":true}])");
    WriteData(AnimalEventIniRead::EVENT_LIST_CHILD, R"([{"motion":"a-c","invalid_jun":true}])");
    WriteData(AnimalEventIniRead::EVENT_LIST_FAMILY, "[]");
    // Starting from -1 shows that the zeros below were really written.
    int p = -1, c = -1, f = -1;
    BecomeAnimal(AnimalType::JUNGARIAN);
    AnimalEventIniRead::CountListInfoAll_woInvlaid(p, c, f);
    // The Jungarian loses c and keeps a and b. The hamster loses b and keeps a and c, so both get
    // 2 from different events; the child list, 0 against 1, tells the two apart.
    EXPECT_EQ(p, 2);
    EXPECT_EQ(c, 0);
    EXPECT_EQ(f, 0);
    BecomeAnimal(AnimalType::HAMSTER);
    AnimalEventIniRead::CountListInfoAll_woInvlaid(p, c, f);
    EXPECT_EQ(p, 2);
    EXPECT_EQ(c, 1);
    BecomeAnimal(AnimalType::none);  // no type: nothing is left out
    AnimalEventIniRead::CountListInfoAll_woInvlaid(p, c, f);
    EXPECT_EQ(p, 3);
}

// The packaged lists: every event plays through a camera row of the right list and is listed
// in the album; numbers are unique; titles exist in every language.
TEST_F(EventListFiles, PackagedEventsHaveTheirCameraAndSpecRows) {
    std::vector<EventGetTimiingItem> parent, child, family;
    AnimalEventIniRead::ReadListInfoAll(parent, child, family);
    ASSERT_FALSE(parent.empty());
    ASSERT_FALSE(child.empty());
    ASSERT_FALSE(family.empty());
    const auto cams = AnimalEventIniRead::ReadCameraInfo(AnimalEventIniRead::CAMERA_INFO);
    const auto camsChild = AnimalEventIniRead::ReadCameraInfo(AnimalEventIniRead::CAMERA_INFO_CHILD);
    const auto specs = AnimalEventIniRead::ReadSpecInfo(AnimalEventIniRead::SPEC_INFO);
    auto hasRow = [](const std::vector<MotionDataItem>& rows, const std::string& name) {
        for (const auto& r : rows)
            if (r.name == name) return true;
        return false;
    };
    // The first row with the name decides. A name without a row counts as not in the album, just
    // like one whose album value is not 1.
    auto inAlbum = [&](const std::string& name) {
        for (const auto& s : specs)
            if (s.name == name) return s.album == 1;
        return false;
    };
    // The set is declared outside the loops, so a number used in two different lists is caught
    // too: insert reports false for a value already present.
    std::set<int> numbers;
    for (const auto* list : {&parent, &child, &family}) {
        for (const auto& e : *list) {
            // The name decides which camera list is searched, not the list the event came from. A
            // family event has no "-c" and is looked up among the parent's rows here; its child's
            // row is checked further down.
            const bool isChild = e.motion.find("-c") != std::string::npos;
            EXPECT_TRUE(hasRow(isChild ? camsChild : cams, e.motion)) << e.motion;
            EXPECT_TRUE(inAlbum(e.motion)) << e.motion;
            EXPECT_TRUE(numbers.insert(e.no).second) << e.no;
            for (const auto* title : {&e.event_j, &e.event_e, &e.event_sc, &e.event_tc, &e.event_k})
                EXPECT_FALSE(title->empty()) << e.motion;
        }
    }
    for (const auto& e : child) EXPECT_NE(e.motion.find("-c"), std::string::npos) << e.motion;
    for (const auto& e : family) {
        // Searching backwards from position 0 can match just the first character, so this asks
        // whether the name begins with f.
        EXPECT_EQ(e.motion.rfind('f', 0), 0u) << e.motion;
        // The child's part of a family event is the same name with "-c".
        EXPECT_TRUE(hasRow(camsChild, e.motion + "-c")) << e.motion;
    }
    auto hasFirst = [](const std::vector<MotionDataItem>& rows, const std::string& motion) {
        for (const auto& r : rows)
            if (r.firstmotion == motion) return true;
        return false;
    };
    // Attach rows refer to a motion and not to an event's name, so they are matched with
    // firstmotion. A row that matches neither camera list would hang its props on a motion that no
    // event starts with.
    for (const auto& a : AnimalEventIniRead::ReadAttachInfo(AnimalEventIniRead::ATTACH_INFO))
        EXPECT_TRUE(hasFirst(cams, a.play_motion_name) || hasFirst(camsChild, a.play_motion_name))
            << a.play_motion_name;
}
