// Values the INI text cannot hold, carried through a table by encoding and a list entry.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "util/IniEscape.h"
#include "util/IniUtil.h"

namespace {

// Writes the table, reads it back and undoes the escape, as a record's writer and reader do.
IniTable ThroughText(IniTable table, std::string* text = nullptr) {
    // Escaping and unescaping change the table they are given. The parameter is a copy, so the
    // caller's table stays as it was.
    IniEscape::EscapeTable(table, "escaped");
    const std::string written = IniUtil::MakeOutput(table, "\n");
    if (text) *text = written;
    auto back = IniUtil::CreateHashtable(written).value_or(IniTable{});
    IniEscape::UnescapeTable(back, "escaped");
    return back;
}

}  // namespace

TEST(IniEscape, ValuesTheFormatCannotHoldComeBackByteForByte) {
    // Blank ends, a line reading "@@@" and empty first lines would be lost or misread in plain INI
    // text. The percent texts test the other direction: "%41" has to come back as "%41" and not as
    // "A".
    const std::vector<std::string> values = {
        "@@@", " @@@", "@@@ ", "a\n@@@\nb", "a\n  @@@  \nb", "line  \nend", "\n\nstarts late", "cr\r", " lead",
        "trail\t", "   ", "%", "%4", "%41", "%%41%", "a,b=c", "\xE3\x80\x80wide blank", "\xC2\xA0no-break",
        "broken \xC3%41", std::string(50, '@') + " long"};
    for (const std::string& v : values) {
        SCOPED_TRACE(v);
        const IniTable back = ThroughText(IniTable{{"item_1", v}, {"plain", "as before"}});
        EXPECT_EQ(IniUtil::GetValueFromHashtable("item_1", back), v);
        EXPECT_EQ(IniUtil::GetValueFromHashtable("plain", back), "as before");
        // Unescaping also takes its list entry out, so the caller gets back just the keys it put
        // in.
        EXPECT_FALSE(back.contains("escaped"));
    }
}

TEST(IniEscape, HeldValuesAreWrittenAsTheyAreAndNeedNoList) {
    const std::vector<std::string> values = {"plain", "100%41", "x@@@y", "@@@@", "a\nb", std::string(41, 'x'),
                                             "\xE3\x81\xAF\xE3\x82\x80 \xE3\x81\x99", "mid  blanks"};
    for (const std::string& v : values) {
        SCOPED_TRACE(v);
        ASSERT_TRUE(IniEscape::Holds(v));
        std::string text;
        const IniTable back = ThroughText(IniTable{{"k", v}}, &text);
        EXPECT_EQ(text, IniUtil::MakeOutput(IniTable{{"k", v}}, "\n")) << "byte-identical to the plain writer";
        EXPECT_EQ(IniUtil::GetValueFromHashtable("k", back), v);
    }
}

TEST(IniEscape, TheListNamesOnlyTheEncodedKeysAndReadersWithoutItSeeHeldValues) {
    IniTable table{{"a", "@@@"}, {"b", "kept"}, {"c,d", " x"}};
    IniEscape::EscapeTable(table, "escaped");
    // A comma separates the list items, so the one inside "c,d" is encoded as %2C. "b" is not
    // listed because its value was kept, which tells the decoder to leave it alone.
    EXPECT_EQ(IniUtil::GetValueFromHashtable("escaped", table), "a,c%2Cd");
    // In hex '@' is 40 and a blank is 20. In " x" just the leading blank is encoded, and x stays
    // readable.
    EXPECT_EQ(IniUtil::GetValueFromHashtable("a", table), "%40%40%40");
    EXPECT_EQ(IniUtil::GetValueFromHashtable("c,d", table), "%20x");
    EXPECT_EQ(IniUtil::GetValueFromHashtable("b", table), "kept");
    IniEscape::UnescapeTable(table, "escaped");
    EXPECT_EQ(table, (IniTable{{"a", "@@@"}, {"b", "kept"}, {"c,d", " x"}}));
}

TEST(IniEscape, AnExtraRuleEncodesMoreAndAnUnlistedValueIsNeverDecoded) {
    IniTable table{{"a", "[[@_@_@]]"}, {"b", "%41"}};
    IniEscape::EscapeTable(table, "escaped", [](const std::string& v) { return v.find("[[") != std::string::npos; });
    EXPECT_EQ(IniUtil::GetValueFromHashtable("a", table).value_or("").find('@'), std::string::npos);
    IniEscape::UnescapeTable(table, "escaped");
    EXPECT_EQ(table, (IniTable{{"a", "[[@_@_@]]"}, {"b", "%41"}}));
}

TEST(IniEscape, DecodeLeavesAPercentWithoutTwoHexDigits) {
    // A '%' is decoded when two hex digits follow, in either case, so %0a and %0A both give a line
    // feed. "%4g" has one hex digit and stays as it is.
    const struct {
        const char* in;
        const char* out;
    } cases[] = {{"%", "%"}, {"%4", "%4"}, {"%4g", "%4g"}, {"%41", "A"}, {"%0a%0A", "\n\n"}, {"x%", "x%"}};
    for (const auto& c : cases) EXPECT_EQ(IniEscape::Decode(c.in), c.out) << c.in;
}
