/*
 * Checks how event records are looked up by name or first motion, how records of one motion take
 * turns, how three event lists are joined into records, and how a record is applied to a model and
 * a camera. Lookup tests use small in-memory lists, while the join tests first write INI files
 * under a temporary resources root. The turn is kept in the engine's preference store, so one
 * lookup depends on those before it. The last test reads the packaged lists instead.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "behaviour/AnimalEventIniRead.h"
#include "data/PItemUtil.h"
#include "engine/Camera.h"
#include "engine/Engine.h"
#include "engine/Node.h"
#include "engine/PreferenceStore.h"
#include "engine/Resources.h"
#include "tests/support/TestWorld.h"

namespace {

PItem Item(const std::string& name, const std::string& first) {
    PItem p;
    p.name = name;
    p.firstmotion = first;
    return p;
}

class PItemUtilTest : public TestWorld {
protected:
    // The base set-up comes first because engine() is used right after it. Error-level messages
    // are gathered in m_errors, so a test can assert that a call logged none.
    void SetUp() override {
        TestWorld::SetUp();
        engine().log().Subscribe([this](const std::string& m, const std::string&, engine::LogType t) {
            if (t == engine::LogType::Error) m_errors.push_back(m);
        });
    }
    engine::PreferenceStore& prefs() { return engine().prefs(); }
    std::string Next(const std::string& motion, const std::vector<PItem>& list) {
        const auto p = PItemUtil::FindWithNext(motion, list);
        return p ? p->name : "(none)";
    }
    // m_root must be set before the first Write, which builds its paths from it. The child camera
    // list is an empty array, so these tests ask for HamsterGrowth::parent.
    void OwnEventLists(const std::string& cameras, const std::string& specs, const std::string& attach) {
        m_root = TempDir("res");
        engine().resources().SetRoot(m_root);
        Write(AnimalEventIniRead::CAMERA_INFO, cameras);
        Write(AnimalEventIniRead::CAMERA_INFO_CHILD, "[]");
        Write(AnimalEventIniRead::SPEC_INFO, specs);
        Write(AnimalEventIniRead::ATTACH_INFO, attach);
    }
    // A list is an INI file whose single key, data, holds the whole JSON array on one line. The
    // folders are made first because an ofstream does not create them.
    void Write(const std::string& path, const std::string& json) {
        std::filesystem::create_directories(std::filesystem::path(m_root + "/" + path).parent_path());
        std::ofstream(m_root + "/" + path) << "data=" << json << "\n";
    }

    std::string m_root;
    std::vector<std::string> m_errors;
};

// The turn of a motion is stored under a fixed prefix plus the motion. Reading it with the default
// -1 tells an absent key from a stored 0.
const std::string kKey = "FindWithNextPrefix_t_eat_03";

}  // namespace

// The stored number is the index of the record due next, counted among the matches alone: "x" lies
// between them and takes no turn. After "a" (index 0) the store holds 1; after "b" it wraps to 0.
TEST_F(PItemUtilTest, FindWithNextOverTwoStartsWithTheFirstAndAlternates) {
    const std::vector<PItem> list = {Item("a", "t_eat_03"), Item("x", "other"), Item("b", "t_eat_03")};
    EXPECT_FALSE(prefs().HasKey(kKey));
    EXPECT_EQ(Next("t_eat_03", list), "a");
    EXPECT_EQ(prefs().GetInt(kKey, -1), 1);
    EXPECT_EQ(Next("t_eat_03", list), "b");
    EXPECT_EQ(prefs().GetInt(kKey, -1), 0);
    EXPECT_EQ(Next("t_eat_03", list), "a");
}

// The results fit a first turn of 2, taken modulo the number of matches: 2 mod 3 picks index 2,
// "c", while with two matches 2 mod 2 picks index 0, "a". From there the turn wraps to 0 and
// counts up.
TEST_F(PItemUtilTest, FindWithNextOverThreeStartsWithTheThird) {
    const std::vector<PItem> list = {Item("a", "t_eat_03"), Item("b", "t_eat_03"), Item("c", "t_eat_03")};
    EXPECT_EQ(Next("t_eat_03", list), "c");
    EXPECT_EQ(Next("t_eat_03", list), "a");
    EXPECT_EQ(Next("t_eat_03", list), "b");
    EXPECT_EQ(Next("t_eat_03", list), "c");
}

// With one match there is nothing to alternate, so the key is neither created nor rewritten; even
// a stored 7, out of range for one record, stays.
TEST_F(PItemUtilTest, FindWithNextLeavesTheTurnAloneForASingleRecord) {
    const std::vector<PItem> list = {Item("only", "t_eat_03")};
    EXPECT_EQ(Next("t_eat_03", list), "only");
    EXPECT_FALSE(prefs().HasKey(kKey));
    prefs().SetInt(kKey, 7);
    EXPECT_EQ(Next("t_eat_03", list), "only");
    EXPECT_EQ(prefs().GetInt(kKey, -1), 7);
}

TEST_F(PItemUtilTest, TheTurnBelongsToTheMotionAndIsKeptInTheStore) {
    const std::vector<PItem> list = {Item("a", "t_eat_03"), Item("b", "t_eat_03")};
    const std::vector<PItem> other = {Item("c", "t_eat_03"), Item("d", "t_eat_03"), Item("e", "t_water_02"),
                                      Item("f", "t_water_02")};
    // This stores turn 1, which in the other list means its second match, "d"; that call wraps the
    // turn to 0.
    EXPECT_EQ(Next("t_eat_03", list), "a");
    // Another list of the same motion goes on with the same turn.
    EXPECT_EQ(Next("t_eat_03", other), "d");
    EXPECT_EQ(Next("t_water_02", other), "e");
    // A stored turn out of range, even a negative one, is brought into range.
    prefs().SetInt(kKey, -3);
    // In C++ -3 % 2 is -1; brought into range it becomes index 1, "b", and the turn saved next is
    // 0.
    EXPECT_EQ(Next("t_eat_03", list), "b");

    // The store was saved: a fresh store on the same file sees the turn.
    engine::PreferenceStore reopened(prefs().filePath());
    EXPECT_EQ(reopened.GetInt(kKey, -1), 0);
}

TEST_F(PItemUtilTest, LookupsFindNothingInAnAbsentListOrWithoutAMatch) {
    const std::vector<PItem> list = {Item("a", "m"), Item("b", "m"), Item("c", "n")};
    const std::optional<std::vector<PItem>> none;
    EXPECT_FALSE(PItemUtil::FindByName("a", none));
    EXPECT_FALSE(PItemUtil::Find("m", none));
    EXPECT_FALSE(PItemUtil::Collect("m", none));
    EXPECT_FALSE(PItemUtil::FindWithNext("m", none));
    EXPECT_FALSE(PItemUtil::FindWithRandom("m", none));
    EXPECT_FALSE(PItemUtil::FindWithNext("zzz", list));
    EXPECT_FALSE(PItemUtil::FindWithRandom("zzz", list));
    EXPECT_EQ(PItemUtil::FindByName("b", list)->name, "b");
    EXPECT_EQ(PItemUtil::Find("m", list)->name, "a");
    // Collect returns a plain vector for a plain list and an optional for an optional one. The
    // next line thus tells a present list without a match (empty vector) from an absent list (no
    // vector).
    EXPECT_EQ(PItemUtil::Collect("m", list).size(), 2u);
    EXPECT_TRUE(PItemUtil::Collect("zzz", std::optional(list))->empty());
    // The draw is random, so the loop checks that each result matches, not which of the two it is.
    // "n" has a single match, which fixes its result.
    for (int i = 0; i < 20; ++i) {
        const auto r = PItemUtil::FindWithRandom("m", list);
        ASSERT_TRUE(r);
        EXPECT_EQ(r->firstmotion, "m");
    }
    EXPECT_EQ(PItemUtil::FindWithRandom("n", list)->name, "c");
}

// A camera row finds its spec row by name and its attach row by comparing firstmotion with
// play_motion_name. "lonely" has no spec row and is dropped because the second argument is false,
// leaving m1, m2 and hidden in the order of the camera list.
TEST_F(PItemUtilTest, CreatePlayinfoJoinsTheThreeLists) {
    OwnEventLists(
        R"([{"name":"m1","x":1,"y":2,"z":3,"rx":10,"ry":20,"rz":30,"cx":4,"cy":5,"cz":6,"crx":7,"cry":180,)"
        R"("crz":0,"cfv":8.5,"dish":"有","firstmotion":"m","nextmotion":"n","playtime":6,"fade":1},)"
        R"({"name":"m2","firstmotion":"m"},{"name":"lonely","firstmotion":"l"},{"name":"hidden","firstmotion":"h"}])",
        R"([{"name":"m1","album":1,"index":4},{"name":"m2","album":0,"index":5},{"name":"m1","album":0,"index":9},)"
        R"({"name":"hidden","album":2,"index":6}])",
        R"([{"play_motion_name":"m","bone1":"weapon_R","object_name1":"seed","bone2":"#","object_name2":"hat",)"
        R"("bone3":"joint_Head","object_name3":"ribbon","bone4":"neck","object_name4":"#"},)"
        R"({"play_motion_name":"m","bone1":"other","object_name1":"other"}])");
    const auto list = PItemUtil::create_playinfo(HamsterGrowth::parent, false);
    ASSERT_EQ(list.size(), 3u);
    EXPECT_TRUE(m_errors.empty());  // the dropped row is reported on the silent log only

    const PItem& m1 = list[0];
    EXPECT_EQ(m1.name, "m1");
    EXPECT_EQ(m1.pos, engine::Vec3(1, 2, 3));
    EXPECT_EQ(m1.rot, engine::Vec3(10, 20, 30));
    EXPECT_EQ(m1.cpos, engine::Vec3(4, 5, 6));
    EXPECT_EQ(m1.crot, engine::Vec3(7, 180, 0));
    EXPECT_FLOAT_EQ(m1.cfov, 8.5f);
    // The spec list names m1 twice and the first row wins: album 1 and index 4, not 0 and 9.
    EXPECT_TRUE(m1.album);
    EXPECT_EQ(m1.index, 4);
    EXPECT_EQ(m1.dish, "有");
    EXPECT_EQ(m1.nextmotion, "n");
    EXPECT_FLOAT_EQ(m1.playtime, 6.0f);
    // Slot 2 has the bone "#", slot 4 the object "#": both stay empty.
    EXPECT_EQ(m1.attach_bone[0], "weapon_R");
    EXPECT_EQ(m1.attach_object[0], "seed");
    // A slot is filled as a pair: "hat" is discarded for want of a bone, and in slot 4 "neck" for
    // want of an object.
    EXPECT_FALSE(m1.attach_bone[1]);
    EXPECT_FALSE(m1.attach_object[1]);
    EXPECT_EQ(m1.attach_bone[2], "joint_Head");
    EXPECT_EQ(m1.attach_object[2], "ribbon");
    EXPECT_FALSE(m1.attach_bone[3]);
    EXPECT_FALSE(m1.attach_object[3]);

    // A variant of the same first motion takes the same (first) attach row.
    const PItem& m2 = list[1];
    EXPECT_FALSE(m2.album);
    EXPECT_EQ(m2.index, 5);
    EXPECT_EQ(m2.attach_object[0], "seed");

    // Only an album flag of exactly 1 counts.
    EXPECT_EQ(list[2].name, "hidden");
    EXPECT_FALSE(list[2].album);
    EXPECT_FALSE(list[2].attach_object[0]);
}

// Forcing keeps "X" with index 0 and album false in place of the missing spec values. The empty
// attach list drops no record in either mode.
TEST_F(PItemUtilTest, CreatePlayinfoKeepsRowsWithoutSpecOnlyWhenForced) {
    OwnEventLists(R"([{"name":"a","firstmotion":"a"},{"name":"X","firstmotion":"x"}])",
                  R"([{"name":"a","album":1,"index":2}])", "[]");
    const auto dropped = PItemUtil::create_playinfo(HamsterGrowth::parent, false);
    ASSERT_EQ(dropped.size(), 1u);
    EXPECT_EQ(dropped[0].name, "a");
    const auto forced = PItemUtil::create_playinfo(HamsterGrowth::parent, true);
    ASSERT_EQ(forced.size(), 2u);
    EXPECT_EQ(forced[1].name, "X");
    EXPECT_EQ(forced[1].index, 0);
    EXPECT_FALSE(forced[1].album);
    EXPECT_TRUE(m_errors.empty());
}

TEST_F(PItemUtilTest, CreatePlayinfoFailsForAMissingList) {
    OwnEventLists("[]", "[]", "[]");
    // The other lists are present and merely empty, so the removed file alone causes the failure,
    // even in forced mode.
    std::filesystem::remove(m_root + "/" + AnimalEventIniRead::ATTACH_INFO);
    EXPECT_THROW(PItemUtil::create_playinfo(HamsterGrowth::parent, true), std::runtime_error);
    // The attach file is still gone, yet the error is invalid_argument: the growth value is
    // rejected before that file can fail.
    EXPECT_THROW(PItemUtil::create_playinfo(static_cast<HamsterGrowth>(7), true), std::invalid_argument);
}

TEST_F(PItemUtilTest, SetParamPlacesModelAndCameraInWorldSpace) {
    engine::Node* parent = engine::Node::Create("parent");
    parent->SetPosition({10, 0, 0});
    engine::Node* model = engine::Node::Create("model", parent);
    engine::Node* camNode = engine::Node::Create("cam");
    auto* cam = camNode->AddComponent<engine::Camera>();

    // Without a record neither part is touched: the model stays at its parent's position and the
    // camera keeps its 60 degrees.
    PItemUtil::SetParam(model, cam, std::nullopt);
    EXPECT_EQ(model->position(), engine::Vec3(10, 0, 0));
    EXPECT_FLOAT_EQ(cam->fieldOfView, 60.0f);

    PItem p = Item("e", "e");
    p.pos = {1, 2, 3};
    p.rot = {0, 90, 0};
    p.cpos = {0, 5.76f, 9.83f};
    p.crot = {23.12f, 180, 0};
    p.cfov = 8.58f;
    // The parent stands at x = 10, so writing pos as a local position would put the model at world
    // x = 11 instead of 1.
    PItemUtil::SetParam(model, cam, p);
    const engine::Vec3 mp = model->position();
    EXPECT_NEAR(mp.x, 1, 1e-4);
    EXPECT_NEAR(mp.y, 2, 1e-4);
    EXPECT_NEAR(mp.z, 3, 1e-4);
    EXPECT_NEAR(model->eulerAngles().y, 90, 1e-3);
    EXPECT_NEAR(camNode->position().z, 9.83f, 1e-4);
    EXPECT_NEAR(camNode->eulerAngles().x, 23.12f, 1e-3);
    EXPECT_FLOAT_EQ(cam->fieldOfView, 8.58f);
    // An absent model leaves the camera's part to be done.
    p.cfov = 20;
    PItemUtil::SetParam(nullptr, cam, p);
    EXPECT_FLOAT_EQ(cam->fieldOfView, 20.0f);
}

// The packaged lists give the records that the eating scene and the event players look for.
TEST_F(PItemUtilTest, PackagedListsServeTheEatingScene) {
    const auto parent = PItemUtil::create_playinfo(HamsterGrowth::parent, true);
    const auto child = PItemUtil::create_playinfo(HamsterGrowth::child, true);
    for (const char* motion : {"t_eat_03", "t_eat_02", "t_water_02"})
        EXPECT_TRUE(PItemUtil::Find(motion, parent)) << motion;
    // FindWithNext needs at least two matches to alternate.
    EXPECT_GE(PItemUtil::Collect("t_eat_03", parent).size(), 2u);
    for (const char* motion : {"n_growth_01-b", "c_growth_01-c"}) EXPECT_TRUE(PItemUtil::Find(motion, child)) << motion;
    // The child's medicine drink is found by name and leads to the child's drinking motion.
    EXPECT_FALSE(PItemUtil::Find("c_water_01-c", child));
    const auto drink = PItemUtil::FindByName("c_water_01-c", child);
    ASSERT_TRUE(drink);
    EXPECT_EQ(drink->firstmotion, "f_water_01-c");
    // Every packaged camera row has a spec row: nothing is lost without bForce.
    EXPECT_EQ(PItemUtil::create_playinfo(HamsterGrowth::parent, false).size(), parent.size());
    EXPECT_EQ(PItemUtil::create_playinfo(HamsterGrowth::child, false).size(), child.size());
    // No placement is off the stage (x below -1000 would mean "no placement").
    for (const auto* list : {&parent, &child})
        for (const PItem& p : *list) {
            EXPECT_GT(p.pos.x, -1000.0f) << p.name;
            EXPECT_GT(p.cfov, 0.0f) << p.name;
        }
}
