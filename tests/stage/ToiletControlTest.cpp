#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "model/PlayerPrefsUtil.h"
#include "model/SettingsSaves.h"
#include "stage/ToiletControl.h"
#include "tests/support/TestWorld.h"

namespace {

using Mode = ToiletControl::Mode;

class Toilets : public TestWorld {
protected:
    void SetUp() override {
        TestWorld::SetUp();
        PlayerPrefsUtil::ResetTable();
        toilet = engine::Node::Create("Toilets")->AddComponent<ToiletControl>();
        m_sub = engine().log().Subscribe([this](const std::string& m, const std::string&, engine::LogType t) {
            if (t == engine::LogType::Warning) warnings.push_back(m);
        });
        Step();
    }
    void TearDown() override {
        engine().log().Unsubscribe(m_sub);
        PlayerPrefsUtil::ResetTable();
        TestWorld::TearDown();
    }
    // Asks and counts the frames until the answer (0: none within ten).
    int Ask(Mode m) {
        bool done = false;
        toilet->m_mode = m;
        toilet->m_reqcb = [&done] { done = true; };
        for (int i = 1; i <= 10; ++i) {
            Step();
            if (done) return i;
        }
        return 0;
    }

    ToiletControl* toilet = nullptr;
    std::vector<std::string> warnings;
    int m_sub = 0;
};

}  // namespace

TEST_F(Toilets, ThePackagedTableHoldsAPlaceForEveryDropping) {
    EXPECT_EQ(ToiletControl::V, toilet);
    EXPECT_GE(toilet->m_poslist.size(), 10u);
    EXPECT_EQ(toilet->m_poslist[0], engine::Vec3(-2.8f, 1.02f, 1.6f));
    EXPECT_EQ(ToiletControl::GetSaveNum(), 0);
    engine::Component::Destroy(toilet);
    Step();
    EXPECT_EQ(ToiletControl::V, nullptr);
}

TEST_F(Toilets, PlacesAreReadFromTheSettingsText) {
    struct Case {
        const char* name;
        const char* text;
        std::vector<engine::Vec3> places;
    };
    const std::vector<Case> cases = {
        {"two places", "[inf]\nsize=2\n[pos]\na0=1,2,3\na1=-1,0.5,2\n", {{1, 2, 3}, {-1, 0.5f, 2}}},
        {"a missing key is the origin", "[inf]\nsize=2\n[pos]\na1=4,5,6\n", {{0, 0, 0}, {4, 5, 6}}},
        {"a short value is the origin", "[inf]\nsize=1\n[pos]\na0=4,5\n", {{0, 0, 0}}},
        {"no size", "[pos]\na0=1,2,3\n", {}},
        {"a negative size", "[inf]\nsize=-3\n", {}},
        {"not a settings text", "[inf\nsize=\x01", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ToiletControl::ReadPositions(c.text), c.places);
    }
    // A count past any cage is cut, not allocated.
    EXPECT_EQ(ToiletControl::ReadPositions("[inf]\nsize=2147483647\n").size(), 1000u);
}

TEST_F(Toilets, AnAddTakesAFreePlaceAndIsAnsweredAtTheNextUpdate) {
    toilet->m_poslist = ToiletControl::ReadPositions("[inf]\nsize=3\n");
    SettingsSaves::set_TOILETSINPOS(std::vector<int>{1});
    EXPECT_EQ(Ask(Mode::add), 2);
    EXPECT_EQ(toilet->m_mode, Mode::none);
    EXPECT_FALSE(toilet->m_reqcb);
    EXPECT_EQ(Ask(Mode::add), 2);
    const auto saved = SettingsSaves::TOILETSINPOS();
    ASSERT_TRUE(saved);
    EXPECT_EQ(std::set<int>(saved->begin(), saved->end()), (std::set<int>{0, 1, 2}));
    EXPECT_EQ((*saved)[0], 1);  // the order of occupation
    EXPECT_TRUE(warnings.empty());

    // Every place taken: the warning, nothing added, and still an answer.
    EXPECT_EQ(Ask(Mode::add), 2);
    EXPECT_EQ(ToiletControl::GetSaveNum(), 3);
    EXPECT_EQ(warnings, std::vector<std::string>{ToiletControl::kNoMorePosition});
}

TEST_F(Toilets, ResumeAndDestroyKeepTheSavedPlaces) {
    SettingsSaves::set_TOILETSINPOS(std::vector<int>{4, 2});
    for (Mode m : {Mode::resume, Mode::destroy, Mode::none}) {
        SCOPED_TRACE(static_cast<int>(m));
        EXPECT_EQ(Ask(m), 2);
        EXPECT_EQ(SettingsSaves::TOILETSINPOS(), (std::optional<std::vector<int>>(std::vector<int>{4, 2})));
    }
}
