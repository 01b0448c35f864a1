/*
 * Writes small ini tables into a resources root of its own, reads them back as sheets of cells and
 * checks both the answers and the error texts. A test calls Table before ReadData, because Table
 * also points the engine's resources at that root. Good tables are then looked up through
 * FindSheet and Get, while Fault turns the exception of a bad table into its message.
 */
#include <gtest/gtest.h>

#include <climits>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>

#include "behaviour/ReadXlsIni.h"
#include "engine/Resources.h"
#include "tests/support/TestWorld.h"

namespace {

class SheetTable : public TestWorld {
protected:
    // Writes the table as the packaged file "sheets.ini" of a resources root of the test's own.
    void Table(const std::string& text) {
        const std::string root = TempDir("res");
        // The stream is a temporary, so it is closed and its text written out at the end of this
        // statement, before anything reads the file.
        std::ofstream(root + "/sheets.ini", std::ios::binary) << text;
        engine().resources().SetRoot(root);
    }
    // Answers the message of the runtime_error, or an empty string if the table reads. An empty
    // answer fails the prefix check of the fault cases, so a bad table that is accepted does not
    // go unnoticed.
    std::string Fault(const std::string& text) {
        Table(text);
        try {
            ReadXlsIni::ReadData("sheets.ini");
        } catch (const std::runtime_error& e) {
            return e.what();
        }
        return "";
    }
};

}  // namespace

TEST_F(SheetTable, SectionsBecomeSheetsWithTheirSizesAndCellsInArrayOrder) {
    Table(
        "[S1]\nrow=14\ncol=17\ndata=[{\"id\":200003,\"val\":\"b\"},{\"id\":100002,\"val\":\"a\"}]\n"
        "[S2]\ndata=[]\n");
    const auto sheets = ReadXlsIni::ReadData("sheets.ini");
    ASSERT_EQ(sheets.size(), 2u);
    const XlsSheet* s1 = ReadXlsIni::FindSheet(sheets, "S1");
    const XlsSheet* s2 = ReadXlsIni::FindSheet(sheets, "S2");
    ASSERT_TRUE(s1 && s2);
    EXPECT_EQ(s1->maxrow, 14);
    EXPECT_EQ(s1->maxcol, 17);
    ASSERT_TRUE(s1->data);
    ASSERT_EQ(s1->data->size(), 2u);
    // The larger id stands first in the text, so a reader that sorted the cells by id would fail
    // here.
    EXPECT_EQ((*s1->data)[0].id, 200003);
    EXPECT_EQ((*s1->data)[1].val, "a");
    // Missing sizes read as 0.
    EXPECT_EQ(s2->maxrow, 0);
    EXPECT_EQ(s2->maxcol, 0);
    EXPECT_EQ(ReadXlsIni::FindSheet(sheets, "S3"), nullptr);
}

TEST_F(SheetTable, GetAnswersTheFirstOfEqualIdsAndNoneForAbsentCells) {
    Table("[S]\nrow=\ndata=[{\"id\":300004,\"val\":\"first\"},{\"id\":300004,\"val\":\"second\"}]\n[E]\nrow=1\n");
    const auto sheets = ReadXlsIni::ReadData("sheets.ini");
    const XlsSheet* s = ReadXlsIni::FindSheet(sheets, "S");
    ASSERT_TRUE(s);
    EXPECT_EQ(s->maxrow, 0);  // an empty value counts as missing
    // The id is the first number times 100000 plus the second: 3 * 100000 + 4 = 300004. Products
    // outside the int range stop at its ends: -30000 * 100000 is -3000000000, below INT_MIN.
    EXPECT_EQ(XlsSheet::get_id(3, 4), 300004);
    EXPECT_EQ(XlsSheet::get_id(INT_MAX, 0), INT_MAX);  // no overflow far off the grid
    EXPECT_EQ(XlsSheet::get_id(-30000, 0), INT_MIN);
    EXPECT_EQ(s->Get(3, 4), "first");
    EXPECT_EQ(s->Get(4, 3), std::nullopt);
    // A sheet without "data" has no cells at all.
    const XlsSheet* e = ReadXlsIni::FindSheet(sheets, "E");
    ASSERT_TRUE(e);
    EXPECT_FALSE(e->data);
    EXPECT_EQ(e->Get(0, 0), std::nullopt);
}

TEST_F(SheetTable, FaultsOfTheTableAreOneErrorNamingTheFile) {
    struct Case {
        const char* what;
        std::string text;
        const char* says;
    };
    const Case cases[] = {
        {"empty", "", "empty"},
        {"repeated section", "[S]\nrow=1\n[S]\nrow=2\n", "not a readable table"},
        {"repeated key", "[S]\nrow=1\nrow=2\n", "not a readable table"},
        {"row no integer", "[S]\nrow=1.5\n", "\"row\" is no integer"},
        {"col no integer", "[S]\ncol=x\n", "\"col\" is no integer"},
        {"row out of range", "[S]\nrow=99999999999\n", "\"row\" is no integer"},
        {"data no json", "[S]\ndata=[{\n", "\"data\" is no list of cells"},
        {"data no array", "[S]\ndata={\"id\":1,\"val\":\"a\"}\n", "\"data\" is no list of cells"},
        {"data of numbers", "[S]\ndata=[1,2]\n", "\"data\" is no list of cells"},
        {"cell without val", "[S]\ndata=[{\"id\":1}]\n", "\"data\" is no list of cells"},
        {"cell with text id", "[S]\ndata=[{\"id\":\"1\",\"val\":\"a\"}]\n", "\"data\" is no list of cells"},
    };
    for (const Case& c : cases) {
        const std::string fault = Fault(c.text);
        // Searching backwards from position 0 can match only at the start, so the message must
        // begin with the file name.
        EXPECT_EQ(fault.rfind("sheets.ini: ", 0), 0u) << c.what << ": " << fault;
        EXPECT_NE(fault.find(c.says), std::string::npos) << c.what << ": " << fault;
    }
    try {
        ReadXlsIni::ReadData("AI_Move/none.ini");
        ADD_FAILURE() << "a missing file reads";
    } catch (const std::runtime_error& e) {
        EXPECT_EQ(std::string(e.what()), "AI_Move/none.ini: not found");
    }
}

TEST_F(SheetTable, ACellTextWithCarriageReturnsKeepsThemForTheGrammar) {
    // The doubled backslashes put the JSON escapes into the file, not real line breaks, so the ini
    // value stays on one line. The JSON parser then makes them a carriage return and a line feed.
    Table("[S]\ndata=[{\"id\":1,\"val\":\"#A\\r\\n$go\"}]\n");
    const auto sheets = ReadXlsIni::ReadData("sheets.ini");
    ASSERT_EQ(sheets.size(), 1u);
    EXPECT_EQ(sheets[0].Get(0, 1), "#A\r\n$go");
}
