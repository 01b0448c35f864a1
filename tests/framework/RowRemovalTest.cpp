// The row removal: only children named by one of the prefixes go, in one call, whatever their
// order among other children; a missing or empty parent is left alone; the bound holds.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Node.h"
#include "framework/RowRemoval.h"
#include "tests/support/TestWorld.h"

namespace {

using engine::Node;

class Rows : public TestWorld {
protected:
    // Lists the direct children in order, so a comparison covers both which rows are left and
    // their sequence.
    static std::vector<std::string> Names(const Node* parent) {
        std::vector<std::string> names;
        for (int i = 0; i < parent->childCount(); ++i) names.push_back(parent->GetChild(i)->name());
        return names;
    }
    const std::vector<std::string_view> prefixes{"button_SubcageItem_", "button_blank_"};
};

}  // namespace

// The rows to remove stand next to each other as well as between others, so skipping a child after
// a removal would show. The capital "Button_" names stay because case counts.
TEST_F(Rows, RemovesEveryPrefixedRowAndKeepsTheRest) {
    Node* parent = Node::Create("Content");
    for (const char* name : {"Button_SubcageItem", "button_SubcageItem_0", "button_blank_1", "Button_NotChildItem",
                             "button_SubcageItem_2", "other", "button_blank_3"})
        Node::Create(name, parent);
    // Child 5 is "other", which is kept. Its own child has a matching name and must survive, and
    // it must not be counted in the 4.
    Node::Create("button_blank_x", parent->GetChild(5));  // grandchildren are not rows
    EXPECT_EQ(RowRemoval::RemoveByPrefix(parent, prefixes), 4);
    EXPECT_EQ(Names(parent), (std::vector<std::string>{"Button_SubcageItem", "Button_NotChildItem", "other"}));
    EXPECT_EQ(parent->GetChild(2)->childCount(), 1);
    EXPECT_EQ(RowRemoval::RemoveByPrefix(parent, prefixes), 0) << "a second clearing finds nothing";
}

TEST_F(Rows, MissingOrEmptyParentRemovesNothing) {
    EXPECT_EQ(RowRemoval::RemoveByPrefix(nullptr, prefixes), 0);
    Node* empty = Node::Create("Content");
    EXPECT_EQ(RowRemoval::RemoveByPrefix(empty, prefixes), 0);
    // An empty prefix list is accepted too.
    EXPECT_EQ(RowRemoval::RemoveByPrefix(empty, {}), 0);
    EXPECT_EQ(RowRemoval::FirstRow(empty, prefixes), nullptr);
}

// Three near misses: a letter in front, a name shorter than the prefix, and different case.
TEST_F(Rows, NamesAreMatchedFromTheirStartOnly) {
    Node* parent = Node::Create("Content");
    Node::Create("xbutton_blank_0", parent);
    Node::Create("button_blan", parent);
    Node::Create("Button_Blank_0", parent);
    EXPECT_EQ(RowRemoval::RemoveByPrefix(parent, prefixes), 0);
    EXPECT_EQ(parent->childCount(), 3);
}

// The bound is 1001, so of the 1006 rows numbered 0 to 1005 the first 1001 go and 1001 to 1005
// stay.
TEST_F(Rows, OneClearingStopsAtTheBound) {
    Node* parent = Node::Create("Content");
    const int rows = RowRemoval::MAX_REMOVALS + 5;
    for (int i = 0; i < rows; ++i) Node::Create("button_blank_" + std::to_string(i), parent);
    EXPECT_EQ(RowRemoval::RemoveByPrefix(parent, prefixes), RowRemoval::MAX_REMOVALS);
    EXPECT_EQ(parent->childCount(), 5);
    EXPECT_EQ(parent->GetChild(0)->name(), "button_blank_1001") << "the first rows went first";
}
