/*
 * Drives a set of named switches, registered with a getter and a setter, and checks that turning
 * one on turns the others off. The fixture keeps the real states in a map that the callbacks read
 * and write, so a test can change them without the depo and then compare the whole map. SetUp
 * registers P, Q and R in that order, which decides the survivor when several are on.
 */
#include <gtest/gtest.h>

#include <map>
#include <stdexcept>
#include <string>

#include "util/ExclusionUtil.h"

class Exclusion : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* n : {"P", "Q", "R"}) {
            flags[n] = false;
            // The callbacks hold n as a pointer to a string literal, so it stays valid after the
            // loop ends.
            depo.Add(
                n, [this, n] { return flags[n]; }, [this, n](bool b) { flags[n] = b; });
        }
    }
    void SetAll(bool b) {
        for (auto& [n, f] : flags) f = b;
    }
    std::map<std::string, bool> flags;
    ExclusionUtil::Depo depo;
};

TEST_F(Exclusion, NormalizeKeepsOnlyTheLastSwitchThatWasOn) {
    SetAll(true);
    depo.Normalize();
    EXPECT_EQ(flags, (std::map<std::string, bool>{{"P", false}, {"Q", false}, {"R", true}}));
    flags = {{"P", true}, {"Q", true}, {"R", false}};
    depo.Normalize();
    EXPECT_EQ(flags, (std::map<std::string, bool>{{"P", false}, {"Q", true}, {"R", false}}));
}

TEST_F(Exclusion, NormalizeWithAllOffChangesNothing) {
    int writes = 0;
    depo.Add(
        "S", [] { return false; }, [&](bool) { ++writes; });
    depo.Normalize();
    EXPECT_EQ(writes, 0);
    EXPECT_EQ(flags, (std::map<std::string, bool>{{"P", false}, {"Q", false}, {"R", false}}));
}

TEST_F(Exclusion, SetOnSwitchesTheOthersOffAndSetOffTouchesOnlyOne) {
    SetAll(true);
    depo.set("Q", true);
    EXPECT_EQ(flags, (std::map<std::string, bool>{{"P", false}, {"Q", true}, {"R", false}}));
    // P goes on without the depo being told; switching Q off has to leave it alone.
    flags["P"] = true;
    depo.set("Q", false);
    EXPECT_EQ(flags, (std::map<std::string, bool>{{"P", true}, {"Q", false}, {"R", false}}));
    EXPECT_TRUE(depo.get("P"));
    EXPECT_FALSE(depo.get("unknown"));
}

TEST_F(Exclusion, UnknownAndDuplicateNamesFail) {
    SetAll(true);
    EXPECT_THROW(depo.set("X", true), std::out_of_range);
    // The reset before the failure has already switched everything off.
    EXPECT_EQ(flags, (std::map<std::string, bool>{{"P", false}, {"Q", false}, {"R", false}}));
    EXPECT_THROW(depo.Add(
                     "P", [] { return true; }, [](bool) {}),
                 std::invalid_argument);
    EXPECT_EQ(depo.m_dic.size(), 3u);
}
