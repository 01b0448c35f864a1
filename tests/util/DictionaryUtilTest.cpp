/*
 * Pins helpers that treat a dictionary as a numbered ring of keys: position of a key, key at a
 * position, and next and previous key with wrapping. Positions come from the container's own
 * iteration order, which is the order of adding for Dictionary and the sorted order for std::map.
 * Most lookups answer a missing key or dictionary with a neutral value, while GetFirstKey,
 * GetValue and SetValue throw when there is no dictionary.
 */
#include <gtest/gtest.h>

#include <map>
#include <stdexcept>
#include <string>

#include "util/Dictionary.h"
#include "util/DictionaryUtil.h"

namespace {
// Added in the order C, A, B: positions follow the order of adding, not the key order.
Dictionary<std::string, int> CAB() {
    Dictionary<std::string, int> d;
    d.insert_or_assign("C", 3);
    d.insert_or_assign("A", 1);
    d.insert_or_assign("B", 2);
    return d;
}
} // namespace

TEST(DictionaryUtil, PositionsFollowTheOrderOfAdding) {
    const auto d = CAB();
    EXPECT_EQ(DictionaryUtil::GetFirstKey(d), "C");
    EXPECT_EQ(DictionaryUtil::GetIndexFromKey(d, "A"), 1);
    // -1 marks a key that is not there, as 0 is a valid position.
    EXPECT_EQ(DictionaryUtil::GetIndexFromKey(d, "Z"), -1);
    EXPECT_EQ(DictionaryUtil::GetKeyByIndex(d, 2, std::string("fb")), "B");
    // Three entries have positions 0 to 2, so 3 is the first one past the end and gives the
    // fallback.
    EXPECT_EQ(DictionaryUtil::GetKeyByIndex(d, 3, std::string("fb")), "fb");
    EXPECT_EQ(DictionaryUtil::GetKeyByIndex(d, -1, std::string("fb")), "fb");
}

TEST(DictionaryUtil, NextAndPreviousKeysWrap) {
    Dictionary<std::string, int> d = {{"A", 1}, {"B", 2}, {"C", 3}};
    struct Case {
        std::string key;
        std::string next;
        std::string prev;
    };
    // After the last key comes the first and before the first the last. A missing key gives an
    // empty key, which a caller cannot tell from a real empty one.
    const Case cases[] = {{"A", "B", "C"}, {"B", "C", "A"}, {"C", "A", "B"}, {"missing", "", ""}};
    for (const Case& c : cases) {
        EXPECT_EQ(DictionaryUtil::GetNextKey(d, c.key), c.next) << c.key;
        EXPECT_EQ(DictionaryUtil::GetPrevKey(d, c.key), c.prev) << c.key;
    }
    const Dictionary<int, int> one = {{7, 70}};
    // With one entry the key is its own neighbour.
    EXPECT_EQ(DictionaryUtil::GetNextKey(one, 7), 7);
    // For int keys the answer for a missing key is 0, the default value of the key type.
    EXPECT_EQ(DictionaryUtil::GetPrevKey(one, 8), 0);
}

TEST(DictionaryUtil, AbsentDictionaries) {
    using D = Dictionary<std::string, int>;
    // The type is spelled out because it cannot be deduced from nullptr.
    EXPECT_EQ(DictionaryUtil::GetIndexFromKey<D>(nullptr, "A"), -1);
    EXPECT_EQ(DictionaryUtil::GetKeyByIndex<D>(nullptr, 0, "fb"), "fb");
    EXPECT_EQ(DictionaryUtil::GetNextKey<D>(nullptr, "A"), "");
    EXPECT_EQ(DictionaryUtil::GetPrevKey<D>(nullptr, "A"), "");
    EXPECT_THROW(DictionaryUtil::GetValue<D>(nullptr, "A", 0), std::invalid_argument);
    EXPECT_THROW(DictionaryUtil::SetValue<D>(nullptr, "A", 0), std::invalid_argument);
}

TEST(DictionaryUtil, GetFirstKeyOfAnEmptyOrAbsentDictionaryFails) {
    using D = Dictionary<std::string, int>;
    const D empty;
    // The cast gives both list items the same pointer type, without which the loop's list type
    // could not be deduced.
    for (const D* d : {&empty, static_cast<const D*>(nullptr)}) {
        try {
            DictionaryUtil::GetFirstKey(d);
            // FAIL ends the test by returning, not by throwing, so the catch below does not
            // swallow it.
            FAIL() << "no error";
        } catch (const std::runtime_error& e) {
            // The kind of error matters too: std::invalid_argument, thrown by GetValue for a
            // missing dictionary, is no runtime_error and would not be caught here.
            EXPECT_STREQ(e.what(), "Error GetFirstKey");
        }
    }
}

TEST(DictionaryUtil, SetValueReplacesOrAddsAndGetValueFallsBack) {
    auto d = CAB();
    DictionaryUtil::SetValue(d, "A", 10);
    DictionaryUtil::SetValue(d, "D", 4);
    EXPECT_EQ(DictionaryUtil::GetValue(d, "A", -1), 10);
    EXPECT_EQ(DictionaryUtil::GetValue(d, "D", -1), 4);
    EXPECT_EQ(DictionaryUtil::GetValue(d, "E", -1), -1);
    // Replacing keeps the position; a new key comes last.
    EXPECT_EQ(DictionaryUtil::GetIndexFromKey(d, "A"), 1);
    // C, A and B hold positions 0 to 2, so the new key D gets 3.
    EXPECT_EQ(DictionaryUtil::GetIndexFromKey(d, "D"), 3);
}

TEST(DictionaryUtil, WorksInTheKeyOrderOfAStandardMap) {
    std::map<std::string, int> m = {{"b", 2}, {"a", 1}};
    EXPECT_EQ(DictionaryUtil::GetFirstKey(m), "a");
    // b is the last key in sorted order, so the next one wraps to a, although b was listed first.
    EXPECT_EQ(DictionaryUtil::GetNextKey(m, std::string("b")), "a");
    DictionaryUtil::SetValue(m, "c", 3);
    EXPECT_EQ(DictionaryUtil::GetKeyByIndex(m, 2, std::string()), "c");
}
