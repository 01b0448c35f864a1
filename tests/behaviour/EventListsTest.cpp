// The packaged event lists against their consumers: every name one list gives another can be
// found there, and every clip, prop and bone they name exists in the build's stand-in content.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "behaviour/AnimalEventIniRead.h"
#include "data/HamsterGrowth.h"
#include "data/PItemUtil.h"
#include "data/SettingIni.h"
#include "engine/AnimationClip.h"
#include "engine/assets/AssetPackage.h"
#include "engine/assets/ObjectTemplate.h"
#include "engine/assets/PackageFolders.h"
#include "tests/support/TestWorld.h"
#include "util/HierarchyUtility.h"

namespace {

// A lone "#" in a list column counts as no entry, so the tests below skip the lookup for it.
bool Empty(const std::string& s) { return s.empty() || s == "#"; }

// Each test gets freshly built parent and child record lists, so a test can change nothing that
// another one reads.
class EventLists : public TestWorld {
protected:
    void SetUp() override {
        TestWorld::SetUp();
        m_folders = std::make_unique<engine::PackageFolders>(engine::PackageFolders::Default(m_dataDir));
        parents = PItemUtil::create_playinfo(HamsterGrowth::parent, false);
        children = PItemUtil::create_playinfo(HamsterGrowth::child, false);
    }
    void TearDown() override {
        // Undoes SetUp in reverse: the folder lookup goes before the base world is torn down.
        m_folders.reset();
        TestWorld::TearDown();
    }
    // Gives null when the path can't be located among the packed folders, so callers have to test
    // the result before using it.
    std::shared_ptr<engine::AssetPackage> Open(const std::string& path) {
        auto file = m_folders->LocatePacked(path);
        return file ? engine::AssetPackage::OpenFile(*file, path) : nullptr;
    }
    // Pools the clips of the adult and baby sets into one set of names, so a clip counts as
    // present whichever package holds it. Set numbers start at 0: a count of 3 opens set0, set1
    // and set2.
    std::set<std::string> ClipNames() {
        std::set<std::string> names;
        const auto collect = [&](const std::string& path) {
            // A package that can't be located adds no names and raises no failure here; its clips
            // turn up as missing in the test that looks for them.
            if (auto pkg = Open(path))
                for (auto& c : pkg->LoadAllAssets<engine::AnimationClip>()) names.insert(c->name);
        };
        for (int n = 0; n < SettingIni::assetbundle_get_numof_animclips_set(); ++n)
            collect("ham_gold_animclips_set/set" + std::to_string(n));
        for (int n = 0; n < SettingIni::assetbundle_get_numof_animclips_set_child(); ++n)
            collect("ham_gold_animclips_set/set_baby" + std::to_string(n));
        return names;
    }
    // The stand-in model's node tree.
    engine::Node* Model(const std::string& path) {
        auto pkg = Open(path);
        // The model has to be the package's first asset. Any other asset type fails the cast and
        // gives null, just as an absent package does.
        auto tmpl = pkg ? std::dynamic_pointer_cast<engine::ObjectTemplate>(pkg->firstAsset()) : nullptr;
        return tmpl ? tmpl->Instantiate() : nullptr;
    }
    static bool Placed(const std::vector<PItem>& list, const std::string& name) {
        // A record parked left of x = -1000 counts as not placed, the same as a missing one. The
        // limit itself passes: -1000 is placed, -1000.5 is not.
        const auto item = PItemUtil::FindByName(name, list);
        return item && item->pos.x >= -1000.0f;
    }

    std::unique_ptr<engine::PackageFolders> m_folders;
    std::vector<PItem> parents;
    std::vector<PItem> children;
};

}  // namespace

TEST_F(EventLists, EverySpecRowNamesACameraRow) {
    std::set<std::string> rows;
    // Both camera lists go into one set, so a spec row may name a row of either.
    for (const char* list : {AnimalEventIniRead::CAMERA_INFO, AnimalEventIniRead::CAMERA_INFO_CHILD})
        for (const auto& r : AnimalEventIniRead::ReadCameraInfo(list)) rows.insert(r.name);
    const auto specs = AnimalEventIniRead::ReadSpecInfo(AnimalEventIniRead::SPEC_INFO);
    // An empty list would let the loop below pass without checking anything.
    ASSERT_FALSE(specs.empty());
    for (const auto& s : specs) EXPECT_TRUE(rows.count(s.name)) << s.name;
}

TEST_F(EventLists, EveryEventHasAPlacedRecordInTheListItsNameSelects) {
    // The flag marks the family list, whose events need a child record besides their own.
    const std::pair<const char*, bool> lists[] = {{AnimalEventIniRead::EVENT_LIST, false},
                                                  {AnimalEventIniRead::EVENT_LIST_CHILD, false},
                                                  {AnimalEventIniRead::EVENT_LIST_FAMILY, true}};
    for (const auto& [path, family] : lists) {
        const auto events = AnimalEventIniRead::ReadListInfo(path);
        ASSERT_FALSE(events.empty()) << path;
        for (const auto& e : events) {
            // The suffix is searched anywhere in the name: "c_water_01-c" goes to the child
            // records, "t_eat_03" to the parent ones.
            const bool child = e.motion.find("-c") != std::string::npos;
            EXPECT_TRUE(Placed(child ? children : parents, e.motion)) << path << " " << e.motion;
            // A family event plays its child through the "-c" record.
            if (family) { EXPECT_TRUE(Placed(children, e.motion + "-c")) << path << " " << e.motion; }
        }
    }
}

TEST_F(EventLists, EveryMotionIsAStandInClip) {
    const std::set<std::string> clips = ClipNames();
    // One known clip shows that the packages were opened at all, before each row is checked
    // against the set.
    ASSERT_TRUE(clips.count("n_idle_01"));
    for (const char* list : {AnimalEventIniRead::CAMERA_INFO, AnimalEventIniRead::CAMERA_INFO_CHILD})
        for (const auto& r : AnimalEventIniRead::ReadCameraInfo(list)) {
            EXPECT_TRUE(clips.count(r.firstmotion)) << list << " " << r.name << " " << r.firstmotion;
            // The second motion is optional, while the first must exist in every row.
            if (!Empty(r.nextmotion)) { EXPECT_TRUE(clips.count(r.nextmotion)) << list << " " << r.name << " " << r.nextmotion; }
        }
}

TEST_F(EventLists, EveryPropIsAStandInPackageOnABoneOfTheStandInModel) {
    engine::Node* adult = Model("ham_gold_model/ham_gold_a.fbx");
    engine::Node* young = Model("ham_gold_model/ham_gold_child.fbx");
    engine::Node* baby = Model("ham_gold_model/ham_gold_baby.fbx");
    // All three trees are needed below, where each row picks its own as the root of the bone
    // search.
    ASSERT_TRUE(adult && young && baby);
    const auto rows = AnimalEventIniRead::ReadAttachInfo(AnimalEventIniRead::ATTACH_INFO);
    ASSERT_FALSE(rows.empty());
    for (const auto& r : rows)
        for (size_t i = 0; i < r.bone_list.size(); ++i) {
            // Bones and props are paired by index, so object_list must be at least as long as
            // bone_list. A pair lacking either half attaches nothing and is skipped.
            if (Empty(r.bone_list[i]) || Empty(r.object_list[i])) continue;
            const std::string& prop = r.object_list[i];
            EXPECT_NE(Open("ham_obj_model/" + prop + ".fbx"), nullptr) << r.play_motion_name << " " << prop;
            // The motion's suffix picks the model and "-c" is tried first: "c_water_01-c" takes
            // the young one, "n_growth_01-b" the baby, and a name with neither the adult.
            engine::Node* model = r.play_motion_name.find("-c") != std::string::npos   ? young
                                  : r.play_motion_name.find("-b") != std::string::npos ? baby
                                                                                         : adult;
            EXPECT_NE(HierarchyUtility::FindGameObject(model, r.bone_list[i]), nullptr)
                << r.play_motion_name << " " << r.bone_list[i];
        }
}

TEST_F(EventLists, TheEatingScenesRowsStay) {
    for (const char* name : {"t_eat_03", "t_eat_02", "t_water_02"}) EXPECT_TRUE(Placed(parents, name)) << name;
    // The "-b" record is looked up among the children too: babies have no list of their own here.
    for (const char* name : {"n_growth_01-b", "c_water_01-c", "c_growth_01-c"}) EXPECT_TRUE(Placed(children, name)) << name;
    const auto water = PItemUtil::FindByName("c_water_01-c", children);
    ASSERT_TRUE(water);
    // A record's name and its first clip can differ, so neither may be derived from the other.
    EXPECT_EQ(water->firstmotion, "f_water_01-c");
}
