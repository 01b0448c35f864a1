/*
 * Checks that a JSON array of objects turns into a vector of records in array order. For a type
 * defined here, a JsonFields function pairs member names with fields, and ListFromJson fills them
 * from the text. An absent member leaves its field as constructed, an unknown member is skipped,
 * and a value of the wrong kind fails the whole read with a runtime_error.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "data/MessageListItem.h"
#include "util/JsonHelper.h"

namespace {

struct Row {
    // The starting values differ from the ones in the JSON, so a field that was left alone can be
    // recognised.
    int i = -1;
    float f = -1.0f;
    double d = -1.0;
    bool b = false;
    std::string s = "init";
    std::vector<std::string> names;
};

// Has to share Row's namespace: the header with the template comes earlier, so this function can
// be found only through the type of its argument.
void JsonFields(JsonHelper::Fields& f, Row& t) {
    f("i", t.i);
    f("f", t.f);
    f("d", t.d);
    f("b", t.b);
    f("s", t.s);
    f("names", t.names);
}

}  // namespace

TEST(JsonHelper, EmptyArrayGivesAnEmptyList) { EXPECT_TRUE(JsonHelper::ListFromJson<MessageListItem>("[]").empty()); }

TEST(JsonHelper, MessagesInArrayOrderWithDefaultsAndExtraMembersIgnored) {
    const auto list = JsonHelper::ListFromJson<MessageListItem>(
        R"([{"message": "one", "priority": 2, "extra": [1, {"x": 0}]}, {"message": "two"}])");
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0].message, "one");
    EXPECT_EQ(list[0].priority, 2);
    EXPECT_EQ(list[1].message, "two");
    EXPECT_EQ(list[1].priority, 0);
}

TEST(JsonHelper, SpreadOverLinesReadsTheSame) {
    const auto one = JsonHelper::ListFromJson<MessageListItem>(R"([{"message":"a","priority":1},{"message":"b"}])");
    const auto many = JsonHelper::ListFromJson<MessageListItem>(
        "[\n  { \"message\" : \"a\",\r\n \"priority\" : 1 } ,\n\n"
        "  {\"message\":\"b\"}\n]\n");
    ASSERT_EQ(one.size(), many.size());
    for (size_t k = 0; k < one.size(); ++k) {
        EXPECT_EQ(one[k].message, many[k].message);
        EXPECT_EQ(one[k].priority, many[k].priority);
    }
}

TEST(JsonHelper, NumbersGoIntoIntegerAndFloatingFields) {
    const auto rows = JsonHelper::ListFromJson<Row>(
        R"([{"i": 7.9, "f": 2, "d": -0.25, "b": true, "s": "t\u2192", "names": ["x", "y"]}, {}])");
    ASSERT_EQ(rows.size(), 2u);
    // The fraction is dropped, not rounded: 7.9 gives 7.
    EXPECT_EQ(rows[0].i, 7);
    EXPECT_EQ(rows[0].f, 2.0f);
    EXPECT_EQ(rows[0].d, -0.25);
    EXPECT_TRUE(rows[0].b);
    // In the raw string the escape stays as six characters for the JSON reader to decode; here the
    // compiler turns it into the arrow.
    EXPECT_EQ(rows[0].s, "t\u2192");
    EXPECT_EQ(rows[0].names, (std::vector<std::string>{"x", "y"}));
    EXPECT_EQ(rows[1].i, -1);
    EXPECT_EQ(rows[1].s, "init");
}

TEST(JsonHelper, BadTextAndWrongTypesFail) {
    // 3000000000 is valid JSON but exceeds 2147483647, the largest 32-bit int. Such numbers fail
    // here instead of being cut to the limit.
    for (const char* text :
         {"", "{}", "[", "[1]", "null", "[{\"message\": 5}]", "[{\"priority\": \"high\"}]", "[{\"priority\": 1e20}]",
          "[{\"priority\": 3000000000}]", "[{\"priority\": null}]", "[{\"message\": \"a\"}] trailing"})
        EXPECT_THROW(JsonHelper::ListFromJson<MessageListItem>(text), std::runtime_error) << text;
    EXPECT_THROW(JsonHelper::ListFromJson<Row>(R"([{"names": "x"}])"), std::runtime_error);
    EXPECT_THROW(JsonHelper::ListFromJson<Row>(R"([{"b": 1}])"), std::runtime_error);
}
