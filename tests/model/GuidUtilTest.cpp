/*
 * Draws 200 ids and checks each for the 36-character dashed layout in lower-case hex, for its
 * version and variant digits, and for repeats.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "model/GuidUtil.h"

TEST(GuidUtil, NewGuidsAreVersion4TextsAndDiffer) {
    auto isHex = [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); };
    std::set<std::string> seen;
    for (int i = 0; i < 200; ++i) {
        const std::string g = GuidUtil::NewGuid();
        ASSERT_EQ(g.size(), 36u) << g;
        for (size_t k = 0; k < g.size(); ++k) {
            if (k == 8 || k == 13 || k == 18 || k == 23)
                EXPECT_EQ(g[k], '-') << g;
            else
                EXPECT_TRUE(isHex(g[k])) << g;
        }
        EXPECT_EQ(g[14], '4') << "version 4";
        // The variant fixes the top two bits to 10, which leaves 8, 9, a or b.
        EXPECT_NE(std::string("89ab").find(g[19]), std::string::npos) << "RFC 4122 variant";
        seen.insert(g);
    }
    EXPECT_EQ(seen.size(), 200u);
}
