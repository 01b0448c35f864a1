// The tutorial script: loading it in each language, the checks on a bad file, and the packaged
// script's own contents.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "data/Lang.h"
#include "engine/Engine.h"
#include "engine/Resources.h"
#include "engine/UiTemplate.h"
#include "model/G.h"
#include "tests/support/TestWorld.h"
#include "tutorial/TutorialTextRead.h"
#include "tutorial/UITutoControl.h"
#include "util/EnumUtil.h"
#include "util/HierarchyUtility.h"

namespace {

// Feeds hand-made script files to the reader, then checks the packaged script against what the
// screen needs. The first fixture writes a file below a temporary resource root, loads it in a
// given language and collects the error lines; Line() and List() build its content with texts that
// reveal their language and index. A script is expected to hold 135 lines, and a shorter one is
// reported but still used. The second fixture leaves the resource root alone and reads the real
// list and the real screen template.
constexpr const char* kPath = "TutorialText/test_list.ini";

// One line with every member, its texts marked by language and index.
std::string Line(int i, bool withKorean = true, const std::string& pos = "") {
    const std::string n = std::to_string(i);
    std::string s = "{\"txt_jp\":\"jp" + n + "\",\"board_jp\":\"window_a_02jp\",\"txt_en\":\"en" + n +
                    "\",\"board_en\":\"window_c_01en\",\"txt_sc\":\"sc" + n + "\",\"board_sc\":\"window_e_01sc\",\"txt_tc\":\"tc" +
                    n + "\",\"board_tc\":\"window_f_01tc\",";
    if (withKorean) s += "\"txt_k\":\"k" + n + "\",\"board_k\":\"window_g_01k\",";
    s += "\"icon_pos\":\"" + pos + "\",\"icon_type\":\"Eat\",\"window_type\":\"" + std::string(i % 2 ? "Button" : "Tap") + "\"}";
    return s;
}

// The array spans several lines between two @@@ marks, the form in which the file holds a long
// value; commas go before each line but the first, as JSON allows none after the last.
std::string List(int count, bool withKorean = true) {
    std::string s = "data=@@@\n[\n";
    for (int i = 0; i < count; ++i) s += (i ? ",\n" : "") + Line(i, withKorean);
    return s + "\n]\n@@@\n";
}

class TextList : public TestWorld {
protected:
    void SetUp() override {
        TestWorld::SetUp();
        root = TempDir("resources");
        // Sends resource lookups to the temporary folder, so kPath finds the test's file and not a
        // packaged one.
        engine().resources().SetRoot(root);
        engine().log().Subscribe([this](const std::string& m, const std::string&, engine::LogType t) {
            if (t == engine::LogType::Error) errors.push_back(m);
        });
    }
    void TearDown() override {
        G::set_language(Lang::JP);
        TestWorld::TearDown();
    }
    void Write(const std::string& text) {
        // The folder is made at each write because the test of bad files removes it between cases.
        std::filesystem::create_directories(std::filesystem::path(root) / "TutorialText");
        std::ofstream(std::filesystem::path(root) / kPath, std::ios::binary) << text;
    }
    // Starts from an empty list and names the language outright, so the result does not depend on
    // the program's current one.
    static std::vector<TutorialItem> Load(Lang lang) {
        std::vector<TutorialItem> list;
        TutorialTextRead::setTutorialItem(list, kPath, lang);
        return list;
    }

    std::string root;
    std::vector<std::string> errors;
};

}  // namespace

TEST_F(TextList, EachLanguageTakesItsOwnTextAndGuideKeyAndEveryLanguageTheMarkerAndWindow) {
    // With 135 lines the list is long enough to raise no error, as the check at the end confirms.
    Write(List(135));
    struct Case {
        Lang lang;
        const char* text;
        const char* guide;
    };
    // NONE has no text and no guide key of its own, yet it still yields 135 lines with marker and
    // window filled in.
    for (const Case& c : {Case{Lang::JP, "jp7", "window_a_02jp"}, Case{Lang::ENG, "en7", "window_c_01en"},
                          Case{Lang::SC, "sc7", "window_e_01sc"}, Case{Lang::TC, "tc7", "window_f_01tc"},
                          Case{Lang::K, "k7", "window_g_01k"}, Case{Lang::NONE, "", ""}}) {
        const std::vector<TutorialItem> list = Load(c.lang);
        ASSERT_EQ(list.size(), 135u) << EnumUtil::ToString(c.lang);
        EXPECT_EQ(list[7], (TutorialItem{c.text, c.guide, "Eat", "Button"})) << EnumUtil::ToString(c.lang);
        EXPECT_EQ(list[8].window, "Tap");
    }
    EXPECT_TRUE(errors.empty());
}

TEST_F(TextList, ALineWithoutKoreanGivesAnEmptyKoreanLineThatKeepsItsMarkerAndWindow) {
    Write(List(135, false));
    const std::vector<TutorialItem> list = Load(Lang::K);
    ASSERT_EQ(list.size(), 135u);
    // The line is kept with empty text, not skipped, so that the lines after it do not move to
    // other indexes.
    EXPECT_EQ(list[3], (TutorialItem{"", "", "Eat", "Button"}));
    EXPECT_EQ(Load(Lang::ENG)[3].text, "en3");
}

TEST_F(TextList, TheIconPositionChangesNothingAndASecondLoadReplacesTheFirst) {
    // The two files differ in the position alone, 12,34 against none, and must give equal lists.
    std::string withPos = "data=@@@\n[" + Line(0, true, "12,34") + "]\n@@@\n";
    Write(withPos);
    const std::vector<TutorialItem> a = Load(Lang::ENG);
    Write("data=@@@\n[" + Line(0) + "]\n@@@\n");
    std::vector<TutorialItem> b = Load(Lang::ENG);
    EXPECT_EQ(a, b);
    // The list already holds one line, so a reader that appended would end with two.
    TutorialTextRead::setTutorialItem(b, kPath, Lang::ENG);
    EXPECT_EQ(b.size(), 1u);
    EXPECT_EQ(a, b);
}

TEST_F(TextList, AFileThatCannotBeReadGivesAnEmptyListAndOneErrorLineNamingIt) {
    struct Case {
        const char* what;
        std::string text;  // empty: no file
    };
    // The bad number stands in the Japanese text while English is asked for, so a wrong type in
    // any language's text refuses the whole file.
    for (const Case& c : {Case{"no file", ""}, Case{"no data", "other=1\n"}, Case{"no array", "data={\"txt_jp\":\"a\"}\n"},
                          Case{"a number", "data=[{\"txt_jp\":5}]\n"}, Case{"not json", "data=[{\n"}}) {
        // The folder is removed before each case; otherwise a file from the case before could be
        // read where none should exist.
        std::filesystem::remove_all(std::filesystem::path(root) / "TutorialText");
        if (!c.text.empty()) Write(c.text);
        errors.clear();
        // An old line is put in first, so an empty result shows that a failed load clears the list
        // instead of leaving it as it was.
        std::vector<TutorialItem> list = {TutorialItem{"old", "", "", ""}};
        TutorialTextRead::setTutorialItem(list, kPath, Lang::ENG);
        EXPECT_TRUE(list.empty()) << c.what;
        ASSERT_EQ(errors.size(), 1u) << c.what;
        EXPECT_NE(errors[0].find(kPath), std::string::npos) << c.what << ": " << errors[0];
    }
}

TEST_F(TextList, AShortListIsReportedAndKeptAndAnIndexPastItsEndReadsAsAnEmptyLine) {
    // One line short of 135: the error names the count found, and the 134 lines stay usable at
    // indexes 0 to 133.
    Write(List(134));
    const std::vector<TutorialItem> list = Load(Lang::ENG);
    EXPECT_EQ(list.size(), 134u);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("134"), std::string::npos) << errors[0];
    EXPECT_EQ(TutorialTextRead::ItemAt(list, 133).text, "en133");
    // Covers the first index past the end, one far beyond and a negative one; all three read as a
    // default line without touching the list's memory.
    for (int index : {134, 1000, -1}) EXPECT_EQ(TutorialTextRead::ItemAt(list, index), TutorialItem{}) << index;
    EXPECT_EQ(TutorialTextRead::ItemAt({}, 0), TutorialItem{});
}

// ---- The packaged script.

namespace {

class PackagedList : public TestWorld {
protected:
    void TearDown() override {
        G::set_language(Lang::JP);
        TestWorld::TearDown();
    }
};

// States which lines are answered by a tap: 0 to 16, 38, 39 and 122 onwards. Over the 135 lines
// checked this makes 32 tap lines and 103 button lines.
bool TapLine(int i) { return i <= 16 || i == 38 || i == 39 || i >= 122; }

}  // namespace

TEST_F(PackagedList, HoldsEveryLineTheFlowsSpeakInEveryLanguageWithItsWindowMode) {
    const std::vector<TutorialTextItem> raw = TutorialTextRead::ReadListInfo(TutorialTextRead::LIST_PATH);
    // Stops the test before the loop below, which indexes the list directly up to 134.
    ASSERT_GE(raw.size(), 135u);
    for (Lang lang : {Lang::JP, Lang::ENG, Lang::SC, Lang::TC, Lang::K}) {
        G::set_language(lang);
        std::vector<TutorialItem> list;
        // Called without path or language, it reads the packaged file in the language set just
        // above.
        TutorialTextRead::setTutorialItem(list);
        for (int i = 0; i < 135; ++i) {
            const TutorialItem& item = list[static_cast<size_t>(i)];
            EXPECT_FALSE(item.text.empty()) << EnumUtil::ToString(lang) << " line " << i;
            EXPECT_EQ(item.window, TapLine(i) ? "Tap" : "Button") << "line " << i;
            // A line may have no guide, but a key that is present must lead to a panel the
            // tutorial screen knows.
            if (!item.guidpath.empty())
                EXPECT_FALSE(UITutoControl::GuidePanelOf(item.guidpath).empty()) << "line " << i << ": " << item.guidpath;
        }
    }
}

TEST_F(PackagedList, EveryMarkerTypeHasItsNodeInTheTemplate) {
    engine::Node* holder = engine::Node::Create("Templates");
    // The template is built on its own under a bare node, so the names can be checked without
    // starting the screen.
    engine::Node* tmpl = engine::UiTemplate::Instantiate("tutorialUI", holder);
    ASSERT_NE(tmpl, nullptr);
    // A set, because many lines may share a marker type and one check for each type is enough.
    std::set<std::string> types;
    for (const TutorialTextItem& t : TutorialTextRead::ReadListInfo(TutorialTextRead::LIST_PATH))
        if (!t.icon_type.empty()) types.insert(t.icon_type);
    // Guards against a script whose types were not read, where the loop below would have nothing
    // to check; at least six are needed.
    EXPECT_GT(types.size(), 5u);
    // The node's name is the marker prefix followed by the type, so a type misspelt in the script
    // finds no node here.
    for (const std::string& type : types)
        EXPECT_NE(HierarchyUtility::FindGameObject(tmpl, UITutoControl::kMarkerParent + type), nullptr) << type;
}
