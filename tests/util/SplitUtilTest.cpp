/*
 * Fixes how text is cut into pieces, either at commas outside brackets or at line ends with
 * trimming. Empty input differs: Split gives no value, SplitEOLTrim one empty piece.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "util/SplitUtil.h"

using Pieces = std::vector<std::string>;

TEST(SplitUtil, SplitsAtCommasOutsideBrackets) {
    struct Case {
        const char* text;
        Pieces pieces;
    };
    // A final comma opens no extra piece: "a,b," gives two.
    for (const Case& c :
         {Case{"a,(1,2),b", {"a", "(1,2)", "b"}}, Case{"a,,b", {"a", "", "b"}}, Case{"a,b,", {"a", "b"}},
          Case{"a,(b,c,d", {"a", "(b,c,d"}}, Case{"[x,{y,z}],w", {"[x,{y,z}]", "w"}},
          Case{"(a],b),c", {"(a],b)", "c"}},  // a closer not on top is ordinary text
          Case{"a)b,c", {"a)b", "c"}}, Case{",", {""}}, Case{"plain", {"plain"}}})
        EXPECT_EQ(SplitUtil::Split(c.text), c.pieces) << c.text;
    EXPECT_EQ(SplitUtil::Split(""), std::nullopt);
}

TEST(SplitUtil, SplitEOLTrimKeepsEmptyLines) {
    EXPECT_EQ(SplitUtil::SplitEOLTrim("a\r\n b \r\n\r\nc"), (Pieces{"a", "b", "", "c"}));
    // Here a final line feed does open one more, empty line.
    EXPECT_EQ(SplitUtil::SplitEOLTrim("x\n"), (Pieces{"x", ""}));
    EXPECT_EQ(SplitUtil::SplitEOLTrim(""), (Pieces{""}));
}
