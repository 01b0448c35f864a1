/*
 * Pins down the edge cases of small helpers: a value that falls back after one read, a digit
 * counter, mail links and adding a component at most once. The first tests use plain values, while
 * the component test runs on the TestWorld fixture because it creates a node. The mail tests share
 * a static opener hook, so whatever a test puts there has to be taken out again.
 */
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Node.h"
#include "tests/support/TestWorld.h"
#include "util/ComponentUtil.h"
#include "util/EmailUtil.h"
#include "util/IntUtil.h"
#include "util/ReadOnceValue.h"

TEST(ReadOnceValue, ReturnsToItsResetValueAfterOneRead) {
    // The 7 is what a read leaves behind, not the starting value: Peek gives 0 at first, then 3
    // after Set, and 7 once Get has handed out the 3.
    ReadOnceValue<int> v(7);
    EXPECT_EQ(v.Peek(), 0);
    v.Set(3);
    EXPECT_EQ(v.Peek(), 3);
    EXPECT_EQ(v.Get(), 3);
    EXPECT_EQ(v.Peek(), 7);
    EXPECT_EQ(v.Get(), 7);
    ReadOnceValue<std::string> s;
    s.Set("once");
    EXPECT_EQ(s.Get(), "once");
    EXPECT_EQ(s.Get(), "");
}

TEST(IntUtil, DigitCountsTheMinusSign) {
    struct Case {
        int num, digits;
    };
    // INT_MIN has ten digits plus the sign, and its positive counterpart does not fit in an int,
    // so negating first would overflow.
    for (const Case& c : {Case{0, 1}, Case{42, 2}, Case{-5, 2}, Case{INT_MIN, 11}, Case{INT_MAX, 10}})
        EXPECT_EQ(IntUtil::Digit(c.num), c.digits) << c.num;
}

TEST(EmailUtil, EscapesSubjectAndBodyByteForByte) {
    struct Case {
        const char* text;
        const char* escaped;
    };
    for (const Case& c : {Case{"A B+C", "A%20B%2bC"}, Case{"line\nnext", "line%0anext"},
                          Case{"\xE3\x81\x82", "%e3%81%82"},  // one Japanese character, three bytes
                          Case{"()*-._~az09", "()*-._~az09"}, Case{"a&b=c?d#e/f", "a%26b%3dc%3fd%23e%2ff"},
                          Case{"%", "%25"}, Case{"", ""}})
        EXPECT_EQ(EmailUtil::Escape(c.text), c.escaped) << c.text;
}

TEST(EmailUtil, SendHandsTheLinkToTheOpener) {
    std::vector<std::string> opened;
    EmailUtil::Send("a@b.c", "x", "y");  // no opener yet: nothing happens
    EmailUtil::UrlOpener = [&](const std::string& link) { opened.push_back(link); };
    EmailUtil::Send("support@example.com", "A B+C", "hello\nworld");
    // The lambda refers to the local vector, so leaving it installed would let a later Send write
    // to a dead object.
    EmailUtil::UrlOpener = nullptr;
    EXPECT_EQ(opened, (std::vector<std::string>{"mailto:support@example.com?subject=A%20B%2bC&body=hello%0aworld"}));
}

namespace {
class Probe : public engine::Component {};
}  // namespace

using ComponentUtilTest = TestWorld;

TEST_F(ComponentUtilTest, AddsAtMostOneComponent) {
    engine::Node* n = engine::Node::Create("n");
    Probe* a = ComponentUtil::AddComponentIfNotExist<Probe>(n);
    Probe* b = ComponentUtil::AddComponentIfNotExist<Probe>(n);
    EXPECT_EQ(a, b);
    EXPECT_EQ(n->GetComponents<Probe>().size(), 1u);
    // A destroyed component counts as none.
    engine::Component::Destroy(a);
    // No frame is stepped after Destroy, so the lookup has to discount the old component at once.
    Probe* c = ComponentUtil::AddComponentIfNotExist<Probe>(n);
    EXPECT_NE(c, a);
    EXPECT_EQ(n->GetComponent<Probe>(), c);
}
