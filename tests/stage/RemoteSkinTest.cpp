#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <string>
#include <vector>

#include "stage/RemoteSkin.h"
#include "tests/support/TestWorld.h"

namespace {

using H = HAMSTERTYPE;

class CoatSets : public TestWorld {
protected:
    void TearDown() override {
        RemoteSkin::m_lines.reset();
        TestWorld::TearDown();
    }
    static std::vector<std::string> Names(const RemoteSkin::FileAndPathSet& set) {
        std::vector<std::string> out;
        for (const auto& [name, line] : set) out.push_back(name);
        return out;
    }
};

}  // namespace

TEST_F(CoatSets, TheSetsFollowThePackagedListByTheParentsInitials) {
    struct Case {
        H father, mother;
        std::vector<std::string> names;
    };
    const std::vector<Case> cases = {
        {H::ALBINO, H::GOLDEN, {"ag_calico"}},  {H::GOLDEN, H::ALBINO, {}},
        {H::GOLDEN, H::TRICOLOR, {"gt_t0008"}}, {H::BANDED, H::KINKUMA, {"bk_mask"}},
        {H::GOLDEN, H::GOLDEN, {"sp_t0001"}},   {H::BANDED, H::BANDED, {"sp_t0008"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.father) * 10 + static_cast<int>(c.mother));
        EXPECT_EQ(Names(RemoteSkin::GetFileAndPathSet(c.father, c.mother)), c.names);
    }
    const auto set = RemoteSkin::GetFileAndPathSet(H::ALBINO, H::GOLDEN);
    ASSERT_EQ(set.size(), 1u);
    EXPECT_EQ(set[0].second, "skin/golden/ag_calico.png");
}

TEST_F(CoatSets, ANameListedTwiceIsKeptOnce) {
    RemoteSkin::m_lines = std::vector<std::string>{"a/gg_one.png", "", "b/gg_one.png", "c/gg_two.png", "gp_x.png"};
    EXPECT_EQ(Names(RemoteSkin::GetFileAndPathSet(H::GOLDEN, H::GOLDEN)),
              (std::vector<std::string>{"gg_one", "gg_two"}));
    EXPECT_EQ(RemoteSkin::GetFileAndPathSet(H::GOLDEN, H::GOLDEN)[0].second, "a/gg_one.png");
}

TEST_F(CoatSets, ARandomLineIsNeverAnEmptyOne) {
    RemoteSkin::m_lines = std::vector<std::string>{"", "x/one.png", "", "y/two.png"};
    std::set<std::string> seen;
    for (int i = 0; i < 200; ++i) {
        const auto line = RemoteSkin::GetSkinPathRandom();
        ASSERT_TRUE(line);
        seen.insert(*line);
    }
    EXPECT_EQ(seen, (std::set<std::string>{"x/one.png", "y/two.png"}));
    RemoteSkin::m_lines = std::vector<std::string>{"", "", ""};
    EXPECT_EQ(RemoteSkin::GetSkinPathRandom(), std::nullopt);
    RemoteSkin::m_lines = std::vector<std::string>{};
    EXPECT_EQ(RemoteSkin::GetSkinPathRandom(), std::nullopt);
}
