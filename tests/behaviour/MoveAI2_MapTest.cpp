/*
 * Checks how sheet cells become flags, groups and a route, and how a cell's text is read. Most
 * tests skip the component's frame loop and call the builders in the order a request does: sheet,
 * then flags, then groups, which get_next_odrflg walks and wraps. GetData reads a single cell by
 * row and column or by world point. One test steps the component to check the timing of a real
 * request.
 */
#include <gtest/gtest.h>

#include <climits>
#include <set>
#include <string>
#include <vector>

#include "behaviour/MoveAI2_MAP_Control.h"
#include "behaviour/MoveAI2_Map2Control.h"
#include "behaviour/ReadXlsIni.h"
#include "engine/Engine.h"
#include "tests/support/TestWorld.h"
#include "util/RandomUtil.h"

namespace {

using FLItem = MoveAI2_Map2Control::FLItem;

// A sheet whose cells hold the texts, at (row, col).
struct CellText {
    int row;
    int col;
    std::string val;
};
XlsSheet Sheet(const std::vector<CellText>& cells) {
    XlsSheet s;
    s.name = "F001";
    // data is optional, so it has to be created before cells are added; a sheet without cells
    // still has a list, only an empty one.
    s.data.emplace();
    for (const CellText& c : cells) s.data->push_back({XlsSheet::get_id(c.row, c.col), c.val});
    return s;
}

class MovementMap : public TestWorld {
protected:
    void SetUp() override {
        TestWorld::SetUp();
        m_map = engine::Node::Create("map")->AddComponent<MoveAI2_Map2Control>();
    }
    // The flag lists of the sheet, built as a request builds them.
    void Build(const std::vector<CellText>& cells) {
        m_map->m_map = Sheet(cells);
        m_map->m_fllist = MoveAI2_Map2Control::BuildFlags(m_map->m_map);
        m_map->m_fodrlist = MoveAI2_Map2Control::BuildGroups(m_map->m_fllist);
    }
    std::vector<std::string> GroupNames() const {
        std::vector<std::string> names;
        // A group has at least one flag and its flags share a name, so the first one names the
        // group.
        for (const auto& g : m_map->m_fodrlist) names.push_back(g.front().flg);
        return names;
    }
    MoveAI2_Map2Control* m_map = nullptr;
};

}  // namespace

TEST_F(MovementMap, FlagLinesGiveNameAttributeAndPoint) {
    struct Case {
        int row, col;
        const char* line;
        const char* flg;
        const char* attr;
        float x, z;
    };
    // Without a shift the point is x = 6.8 - 0.8 * col and z = -4.8 + 0.8 * row, so (13, 16) gives
    // -6.0 and 5.6. The attribute is put in upper case; F and B add and take 0.4 on z, L and R add
    // and take 0.4 on x, and other characters shift nothing. "#B@bl" at (5, 5) goes from 2.8, -0.8
    // to 3.2, -1.2. A bare "#" gives an empty name.
    const Case cases[] = {
        {0, 0, "#A@fr", "#A", "FR", 6.4f, -4.4f}, {0, 0, "#A", "#A", "", 6.8f, -4.8f},
        {0, 0, "#A@@B", "#A", "B", 6.8f, -5.2f},  {0, 0, "#A@X1", "#A", "X1", 6.8f, -4.8f},
        {0, 0, "#A@", "#A", "", 6.8f, -4.8f},     {0, 0, "#@l", "", "L", 7.2f, -4.8f},
        {0, 0, "#", "", "", 6.8f, -4.8f},         {5, 5, "#B@bl", "#B", "BL", 3.2f, -1.2f},
        {13, 16, "#Z", "#Z", "", -6.0f, 5.6f},
    };
    for (const Case& c : cases) {
        Build({{c.row, c.col, c.line}});
        ASSERT_EQ(m_map->m_fllist.size(), 1u) << c.line;
        const FLItem& f = m_map->m_fllist[0];
        EXPECT_EQ(f.orgname, c.line);
        EXPECT_EQ(f.flg, c.flg) << c.line;
        EXPECT_EQ(f.attr, c.attr) << c.line;
        EXPECT_EQ(f.row, c.row);
        EXPECT_EQ(f.col, c.col);
        EXPECT_FLOAT_EQ(f.pos.x, c.x) << c.line;
        EXPECT_EQ(f.pos.y, 0.0f);
        EXPECT_FLOAT_EQ(f.pos.z, c.z) << c.line;
    }
}

TEST_F(MovementMap, CellsAndWorldPointsMeetAtTheReferenceCorner) {
    const engine::Vec3 far = MoveAI2_MapGrammar::RefPoint(13, 16);
    EXPECT_EQ(far.x, -6.0f);  // single precision, exactly
    EXPECT_EQ(far.z, 5.6f);
    struct Case {
        float x, z;
        int row, col;
    };
    // A cell starts at its reference corner and runs towards smaller x and larger z. The corner of
    // (5, 5) is 2.8, -0.8, so x 2.7 is in column 5 and 2.9 in column 4, while z -0.9 falls back to
    // row 4.
    const Case cases[] = {
        {2.7f, -0.7f, 5, 5}, {2.9f, -0.7f, 5, 4},   {2.7f, -0.9f, 4, 5},   {2.75f, -0.75f, 5, 5},
        {6.5f, -4.5f, 0, 0}, {-6.1f, 5.7f, 13, 16}, {-5.9f, 5.7f, 13, 15},
    };
    for (const Case& c : cases) {
        // The sheet's only cell lies at the expected place, so reading K proves that the cell was
        // found and not just its numbers computed.
        m_map->m_map = Sheet({{c.row, c.col, "[K]"}});
        const auto item = m_map->GetData(engine::Vec3(c.x, 7.0f, c.z));  // y is ignored
        EXPECT_EQ(item.row, c.row) << c.x << "," << c.z;
        EXPECT_EQ(item.col, c.col) << c.x << "," << c.z;
        EXPECT_EQ(item.id, XlsSheet::get_id(c.row, c.col));
        EXPECT_EQ(item.typ, u'K');
    }
    // Points far off or no numbers find an empty cell and nothing overflows.
    for (float v : {1e30f, -1e30f, std::numeric_limits<float>::quiet_NaN()}) {
        // Converting such a value straight to int is undefined in C++, so it has to be dealt with
        // before a row or column is made from it.
        const auto item = m_map->GetData(engine::Vec3(v, 0.0f, v));
        EXPECT_FALSE(item.val);
        EXPECT_TRUE(item.flags.empty());
    }
}

TEST_F(MovementMap, TheGrammarReadsEveryKindOfLine) {
    struct Case {
        const char* text;
        std::vector<float> dir;
        std::vector<int> bias;
        std::u16string attr;
        float start, end;
        char16_t typ;
        std::optional<std::string> cmd;
        size_t flags;
    };
    // An arrow gives the angle, a digit after it the bias and the next character the attribute,
    // with 9 and a blank as defaults; in "→a" no digit comes first, so the letter is not taken. A
    // range needs both numbers, otherwise both ends stay -1. Of several commands the last one
    // counts. Blanks and carriage returns around a line are dropped.
    const Case cases[] = {
        {"↑3x", {0}, {3}, u"x", -1, -1, u' ', std::nullopt, 0},
        {"←", {270}, {9}, u" ", -1, -1, u' ', std::nullopt, 0},
        {"→a", {90}, {9}, u" ", -1, -1, u' ', std::nullopt, 0},
        {"↓7", {180}, {7}, u" ", -1, -1, u' ', std::nullopt, 0},
        {"12:34", {}, {}, u"", 12, 34, u' ', std::nullopt, 0},
        {"12:", {}, {}, u"", -1, -1, u' ', std::nullopt, 0},
        {"[W]", {}, {}, u"", -1, -1, u'W', std::nullopt, 0},
        {"$go", {}, {}, u"", -1, -1, u' ', "$go", 0},
        {"$a\n$b", {}, {}, u"", -1, -1, u' ', "$b", 0},
        {"#x\n$y", {}, {}, u"", -1, -1, u' ', "$y", 1},
        {"  ↑1z \r\n 3:4\r\n[T]\r", {0}, {1}, u"z", 3, 4, u'T', std::nullopt, 0},
    };
    for (const Case& c : cases) {
        m_map->m_map = Sheet({{2, 3, c.text}});
        const auto item = m_map->GetData(2, 3);
        // val keeps the raw text, including the blanks and line ends that the parsed fields leave
        // out.
        EXPECT_EQ(item.val, c.text);
        EXPECT_EQ(item.dir, c.dir) << c.text;
        EXPECT_EQ(item.dirbias, c.bias) << c.text;
        EXPECT_EQ(std::u16string(item.dirattr.begin(), item.dirattr.end()), c.attr) << c.text;
        EXPECT_EQ(item.start, c.start) << c.text;
        EXPECT_EQ(item.end, c.end) << c.text;
        EXPECT_EQ(item.typ, c.typ) << c.text;
        EXPECT_EQ(item.cmd, c.cmd) << c.text;
        EXPECT_EQ(item.flags.size(), c.flags) << c.text;
    }
    // The older map component reads the same grammar, without flags, by world point.
    auto* older = m_map->node()->AddComponent<MoveAI2_MAP_Control>();
    older->m_map = Sheet({{5, 5, "#f\r\n↑3x\r\n$go\r\n1:2"}});
    const auto item = older->GetData(engine::Vec3(2.7f, 0.0f, -0.7f));
    // 2.7, -0.7 lies in row 5, column 5, whose id is 500005.
    EXPECT_EQ(item.id, 500005);
    EXPECT_EQ(item.dir, std::vector<float>{0.0f});
    EXPECT_EQ(item.cmd, "$go");
    EXPECT_EQ(item.end, 2.0f);
}

TEST_F(MovementMap, CarriageReturnsReadLikePlainLineFeeds) {
    Build({{3, 3, "#A01@f\r\n→2q\r\n$cmd\r\n"}, {4, 4, "#A01@f\n→2q\n$cmd\n"}});
    const auto crlf = m_map->GetData(3, 3);
    const auto lf = m_map->GetData(4, 4);
    EXPECT_EQ(crlf.flags, lf.flags);
    EXPECT_EQ(crlf.dir, lf.dir);
    EXPECT_EQ(crlf.dirattr, lf.dirattr);
    EXPECT_EQ(crlf.cmd, lf.cmd);
    ASSERT_EQ(m_map->m_fllist.size(), 2u);
    // The two flags lie in different cells, so their attributes are compared and not their points.
    EXPECT_EQ(m_map->m_fllist[0].attr, m_map->m_fllist[1].attr);
}

TEST_F(MovementMap, GroupsFollowOrdinalNameOrderAndTheRouteWraps) {
    // Map order: row by row, column by column, lines in order; cells outside the grid are never read.
    Build({{0, 1, "#B"}, {0, 2, "#A\n#C"}, {1, 0, "#C@f"}, {14, 0, "#D"}, {0, 17, "#E"}});
    ASSERT_EQ(m_map->m_fllist.size(), 4u);
    EXPECT_EQ(m_map->m_fllist[0].flg, "#B");
    EXPECT_EQ(m_map->m_fllist[1].flg, "#A");
    EXPECT_EQ(m_map->m_fllist[2].flg, "#C");
    EXPECT_EQ(m_map->m_fllist[3].orgname, "#C@f");
    EXPECT_EQ(GroupNames(), (std::vector<std::string>{"#A", "#B", "#C"}));
    // "#C" and "#C@f" share the name before the "@", so they form one group.
    EXPECT_EQ(m_map->m_fodrlist[2].size(), 2u);

    // After #A comes #B; after any #C, after none, and after a name of no group: a random #A.
    EXPECT_EQ(m_map->get_next_odrflg(m_map->m_fodrlist[0][0])->flg, "#B");
    FLItem stranger;
    stranger.flg = "#Q";
    for (const std::optional<FLItem>& cur :
         {std::optional<FLItem>(m_map->m_fodrlist[2][0]), std::optional<FLItem>(m_map->m_fodrlist[2][1]),
          std::optional<FLItem>(), std::optional<FLItem>(stranger)})
        EXPECT_EQ(m_map->get_next_odrflg(cur)->flg, "#A");

    // Upper case before lower case, whatever the device's language; "#" alone sorts first.
    Build({{0, 0, "#a"}, {0, 1, "#B"}, {0, 2, "#"}});
    // Names compare by character code, where B is 66 and a is 97; the bare "#" has an empty name,
    // which comes before both.
    EXPECT_EQ(GroupNames(), (std::vector<std::string>{"", "#B", "#a"}));
}

TEST_F(MovementMap, TheNextFlagIsTheOneRandomUtilDrawsFromTheGroup) {
    Build({{0, 0, "#A@f"}, {0, 1, "#A@b"}, {0, 2, "#A@l"}, {3, 3, "#B"}});
    ASSERT_EQ(m_map->m_fodrlist[0].size(), 3u);
    std::set<std::string> seen;
    for (unsigned seed : {1u, 2u, 3u, 4u, 5u, 6u, 7u, 8u}) {
        engine().random().Seed(seed);
        const int index = RandomUtil::Mod(3);
        // The same seed is set again, so get_next_odrflg has to make exactly the one draw made
        // above; an extra draw before it could pick another flag.
        engine().random().Seed(seed);
        const auto next = m_map->get_next_odrflg(std::nullopt);
        ASSERT_TRUE(next);
        EXPECT_EQ(next->orgname, m_map->m_fodrlist[0][static_cast<size_t>(index)].orgname);
        seen.insert(next->orgname);
    }
    // Guards against a fixed choice that happens to agree with the draws.
    EXPECT_GT(seen.size(), 1u);
}

TEST_F(MovementMap, WithoutFlagsThereIsNoNextFlag) {
    Build({{1, 1, "$only"}});
    EXPECT_TRUE(m_map->m_fllist.empty());
    EXPECT_TRUE(m_map->m_fodrlist.empty());
    EXPECT_FALSE(m_map->get_next_odrflg(std::nullopt));
    // An absent sheet is treated like one without flags: no flags are built and the cell has no
    // text.
    m_map->m_map.reset();
    EXPECT_TRUE(MoveAI2_Map2Control::BuildFlags(m_map->m_map).empty());
    EXPECT_FALSE(m_map->GetData(1, 1).val);
}

TEST_F(MovementMap, ARequestBuildsTheListsAndCallsBackTwoFramesAfterItIsSeen) {
    Step(2);  // S_START, then S_WAIT
    m_map->m_map = Sheet({{4, 6, "#A01"}, {8, 11, "#A02"}});
    int calls = 0;
    m_map->m_reqcb = [&] { ++calls; };
    Step();  // S_WAIT sees it
    EXPECT_TRUE(m_map->m_fllist.empty());
    Step();  // S_CALC_FLAGS
    EXPECT_EQ(m_map->m_fodrlist.size(), 2u);
    EXPECT_EQ(calls, 0);
    Step();  // S_CALC00
    EXPECT_EQ(calls, 1);
    Step(3);
    EXPECT_EQ(calls, 1);
    // The callback is itself the request, so one left in place would start the work again.
    EXPECT_FALSE(m_map->m_reqcb);  // cleared when back in S_WAIT
}

TEST_F(MovementMap, ThePackagedMapIsARouteOnTheCageFloorInTheWholeGrammar) {
    const auto sheets = ReadXlsIni::ReadData("AI_Move/test.ini");
    const XlsSheet* sheet = ReadXlsIni::FindSheet(sheets, "F001");
    ASSERT_TRUE(sheet);
    Build({});
    m_map->m_map = *sheet;
    m_map->m_fllist = MoveAI2_Map2Control::BuildFlags(m_map->m_map);
    m_map->m_fodrlist = MoveAI2_Map2Control::BuildGroups(m_map->m_fllist);
    EXPECT_EQ(GroupNames(), (std::vector<std::string>{"#A01", "#A02", "#A03"}));
    bool attributes = false;
    for (const auto& group : m_map->m_fodrlist) {
        EXPECT_EQ(group.size(), 2u);
        for (const FLItem& f : group) {
            // Rows 3 to 9 and columns 5 to 12 put the unshifted points exactly on the limits
            // below: column 5 gives x 2.8 and row 3 gives z -2.4. A flag on the rim may therefore
            // shift inwards only.
            EXPECT_GE(f.row, 3);
            EXPECT_LE(f.row, 9);
            EXPECT_GE(f.col, 5);
            EXPECT_LE(f.col, 12);
            EXPECT_GE(f.pos.x, -2.8f);
            EXPECT_LE(f.pos.x, 2.8f);
            EXPECT_GE(f.pos.z, -2.4f);
            EXPECT_LE(f.pos.z, 2.4f);
            attributes = attributes || !f.attr.empty();
        }
    }
    EXPECT_TRUE(attributes);
    bool arrow = false, range = false, type = false, command = false;
    // Reads the whole grid, last row and column included, since each kind of line has to occur at
    // least once somewhere on the map.
    for (int row = 0; row <= 13; ++row)
        for (int col = 0; col <= 16; ++col) {
            const auto item = m_map->GetData(row, col);
            arrow = arrow || !item.dir.empty();
            // A start of -1 means the cell has no range.
            range = range || item.start >= 0;
            type = type || item.typ != u' ';
            command = command || item.cmd;
        }
    EXPECT_TRUE(arrow && range && type && command);
}
