/*
 * Checks how a text is looked up by identifier or key and how its marks are filled in. The fixture
 * writes one list file per language into a temporary root, CreateList reads them, and Lang selects
 * the one that Get reads, so the calls must come in that order. TP, G and PP hold static state,
 * which SetUp puts back to a known start before each test. A failed lookup does not throw: it
 * returns the identifier's name and logs an error, which the fixture collects in errors.
 */
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <vector>

#include "data/TP.h"
#include "engine/Resources.h"
#include "model/G.h"
#include "model/PP.h"
#include "model/PlayerPrefsUtil.h"
#include "tests/support/TestWorld.h"
#include "util/EnumUtil.h"

namespace {
// The languages that have a list file; Lang::NONE has none and gets a test of its own.
const Lang kListLangs[] = {Lang::JP, Lang::ENG, Lang::SC, Lang::TC, Lang::K};
}

// Message lists written into a temporary resources root: entry i of language L is "L:i" unless
// the test gives a text of its own.
class TextProvider : public TestWorld {
protected:
    void SetUp() override {
        TestWorld::SetUp();
        root = TempDir("res");
        engine().resources().SetRoot(root);
        std::filesystem::create_directories(root + "/TextProvider");
        // Keeps the error lines alone, so that a test can show both that a failure was logged and
        // that a tolerated case stayed quiet.
        engine().log().Subscribe([this](const std::string& m, const std::string&, engine::LogType t) {
            if (t == engine::LogType::Error) errors.push_back(m);
        });
        // These are statics that outlive a test. Without the reset, the test that looks up a text
        // before loading would find the lists of an earlier one.
        TP::jsonList.clear();
        TP::messageList.reset();
        TP::lang = Lang::JP;
        TP::lastParseMessage.clear();
        PlayerPrefsUtil::ResetTable();
        G::set_language(Lang::JP);
        PP::current = nullptr;
    }
    void TearDown() override {
        // Some tests point this at a PP on their own stack, which is gone by now.
        PP::current = nullptr;
        std::error_code ec;
        std::filesystem::remove_all(root, ec);
        TestWorld::TearDown();
    }

    // The default of 969 entries covers identifiers 0 to 968, so update_v503 has the last one. An
    // entry's position is its identifier, and its priority is the position modulo 3, so entry 5
    // has priority 2.
    void WriteList(Lang l, const std::map<TID, std::string>& texts, int entries = 969) {
        nlohmann::json list = nlohmann::json::array();
        for (int i = 0; i < entries; ++i) {
            auto it = texts.find(static_cast<TID>(i));
            const std::string text = it != texts.end() ? it->second : EnumUtil::ToString(l) + ":" + std::to_string(i);
            list.push_back({{"message", text}, {"priority", i % 3}});
        }
        // The indented dump spans many lines, so the value is enclosed in @@@ marks instead of
        // ending with its first line.
        WriteFile(TP::ListPath(l), "; message list\ndata=@@@\n" + list.dump(1) + "\n@@@\n");
    }
    // The stream is a temporary, so the file is flushed and closed when the statement ends and can
    // be read at once.
    void WriteFile(const std::string& path, const std::string& text) { std::ofstream(root + "/" + path) << text; }
    // Every list, the same texts in each, and JP selected.
    void Load(const std::map<TID, std::string>& texts) {
        // CreateList throws if a list is missing, so all five are written even though JP alone is
        // read.
        for (Lang l : kListLangs) WriteList(l, texts);
        TP::CreateList();
        TP::Lang(Lang::JP);
    }

    std::string root;
    std::vector<std::string> errors;
};

TEST_F(TextProvider, NumberedMarksAreFilledInOrder) {
    Load({{TID::st_setting, "a __P0__ b __P1__ c __P0__"}, {TID::st_sound, "__P2__!"}, {TID::st_notice, "__P0__"}});
    EXPECT_EQ(TP::Get(TID::st_setting, {"x", "y"}), "a x b y c x");
    // Only the third argument is used; the first two are ignored.
    EXPECT_EQ(TP::Get(TID::st_sound, {"p", "q", "r"}), "r!");
    // An argument is searched for the marks of higher numbers after it was put in.
    EXPECT_EQ(TP::Get(TID::st_setting, {"__P1__", "y"}), "a y b y c y");
    // An empty argument still counts as given: it replaces the mark and reports nothing.
    EXPECT_EQ(TP::Get(TID::st_notice, {""}), "");
    EXPECT_TRUE(errors.empty());
    EXPECT_TRUE(TP::lastParseMessage.empty());
}

TEST_F(TextProvider, AShortArgumentListKeepsTheMarkAndWritesASilentLine) {
    Load({{TID::st_setting, "__P0__ and __P1__"}});
    EXPECT_EQ(TP::Get(TID::st_setting, {"x"}), "x and __P1__");
    // The shortage is recorded in lastParseMessage and not logged as an error; the marks that had
    // an argument are still filled.
    EXPECT_EQ(TP::lastParseMessage, "TP.GetParseMessage ERROR : Arguments are not valid. id=st_setting");
    EXPECT_EQ(TP::Get(TID::st_setting), "__P0__ and __P1__");
    EXPECT_TRUE(errors.empty());
}

TEST_F(TextProvider, NameAtobAndItemPlaceholders) {
    Load({{TID::NAME_seems_fine, "__NAME__ seems fine"},
          {TID::NAME_friendly_changed_ATOB, "__NAME__: __ATOB__"},
          {TID::you_give_ITEM, "You give __ITEM__ (__P0__)."},
          {TID::item_corn, "corn"},
          {TID::st_NONE, "nothing"}});
    PP pp;
    pp.set_name("Mochi");
    PP::current = &pp;
    EXPECT_EQ(TP::Get(TID::NAME_seems_fine), "Mochi seems fine");
    TP::CLSLVL_FROM = 3;
    TP::CLSLVL_TO = 4;
    // The escape takes exactly four hex digits, so this is the arrow U+2192 followed by the digit
    // 4.
    EXPECT_EQ(TP::Get(TID::NAME_friendly_changed_ATOB), "Mochi: 3\u21924");
    TP::ITEMID = GAD::ITID::item_corn;
    // The argument is put in for __P0__ first and its own __NAME__ is replaced afterwards, which
    // gives Mochi in the brackets.
    EXPECT_EQ(TP::Get(TID::you_give_ITEM, {"__NAME__"}), "You give corn (Mochi).");
    // Items without a text of their own show st_NONE.
    for (GAD::ITID id : {GAD::ITID::item_cage_sub, GAD::ITID::item_mission_fw_d, static_cast<GAD::ITID>(3)}) {
        TP::ITEMID = id;
        EXPECT_EQ(TP::Get(TID::you_give_ITEM, {"1"}), "You give nothing (1).");
    }
    EXPECT_TRUE(errors.empty());
}

TEST_F(TextProvider, AnItemTextWithANumberedMarkFails) {
    Load({{TID::you_get_ITEM, "got __ITEM__"}, {TID::item_pellet, "pellet __P0__"}});
    TP::ITEMID = GAD::ITID::item_pellet;
    // The mark stands in the item's text, and the argument x does not fill it. The whole lookup
    // fails and gives the identifier's name, with its __ITEM__ left in.
    EXPECT_EQ(TP::Get(TID::you_get_ITEM, {"x"}), "you_get__ITEM__");
    ASSERT_EQ(errors.size(), 1u);
    // A result of 0 from rfind with position 0 means that the line starts with this prefix; the
    // cause after it is left open.
    EXPECT_EQ(errors[0].rfind("Error at TP.Get(you_get__ITEM__) ", 0), 0u);
}

TEST_F(TextProvider, TheNameComesFromTheHubsRecord) {
    Load({{TID::NAME_seems_bad, "__NAME__ is unwell"}});
    // PP::current is null here, so the name is read from G::pp().
    EXPECT_EQ(TP::Get(TID::NAME_seems_bad), " is unwell");  // no name stored yet
    G::pp()->set_name("Mochi");
    EXPECT_EQ(TP::Get(TID::NAME_seems_bad), "Mochi is unwell");
    EXPECT_TRUE(errors.empty());
}

TEST_F(TextProvider, UnderNoneEveryLookupYieldsTheName) {
    Load({});
    TP::Lang(Lang::NONE);
    EXPECT_EQ(TP::Get(TID::st_setting), "st_setting");
    TP::ITEMID = GAD::ITID::item_corn;
    // The name you_give__ITEM__ serves as the text, and its mark is filled with the item's name
    // instead of a translated one.
    EXPECT_EQ(TP::Get(TID::you_give_ITEM), "you_give" + std::string("item_corn"));
    PP pp;
    pp.set_name("Mochi");
    PP::current = &pp;
    EXPECT_EQ(TP::Get(TID::NAME_seems_fine), "Mochiseems_fine");
    // The list selected before stays, unread.
    EXPECT_EQ(TP::messageList, TP::jsonList[0]);
    EXPECT_TRUE(errors.empty());
}

TEST_F(TextProvider, BeforeTheListsAreLoadedALookupYieldsTheNameAndShowsAnError) {
    EXPECT_EQ(TP::Get(TID::st_setting), "st_setting");
    // Unlike under Lang::NONE, the failed lookup returns the name with its mark unfilled.
    EXPECT_EQ(TP::Get(TID::NAME_seems_fine), "__NAME__seems_fine");
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_EQ(errors[0].rfind("Error at TP.Get(st_setting) ", 0), 0u);
    EXPECT_GT(errors[0].size(), std::string("Error at TP.Get(st_setting) ").size());
    // Selecting a language needs its list. The exception leaves the language as it was.
    EXPECT_THROW(TP::Lang(Lang::ENG), std::out_of_range);
    EXPECT_EQ(TP::lang, Lang::JP);
}

TEST_F(TextProvider, KeysThatNameNoIdentifierComeBackUnchanged) {
    Load({{TID::st_setting, "Settings __P0__"}, {TID::ftuto_intoro_num, "4"}, {TID::st_sound, "many"}});
    EXPECT_EQ(TP::Get("st_setting", {"now"}), "Settings now");
    // Matching is by exact case and by the system's name, so the enumerator spelling
    // NAME_seems_fine fails too. The key none comes back as it is, although it names an
    // identifier.
    for (const char* key : {"none", "no_such_key", "", "ST_SETTING", "NAME_seems_fine"}) EXPECT_EQ(TP::Get(key), key);
    EXPECT_EQ(TP::GetInt("ftuto_intoro_num", -1), 4);
    // A text that is no number gives the caller's default, just as an unknown key does.
    EXPECT_EQ(TP::GetInt("st_sound", -1), -1);
    EXPECT_EQ(TP::GetInt("no_such_key", 7), 7);
    EXPECT_TRUE(errors.empty());
}

TEST_F(TextProvider, BreedNames) {
    Load({{TID::ham_mix, "mix"}, {TID::ham_golden, "golden"}, {TID::djan_chara, "chara"}, {TID::ham_banded, "banded"}});
    EXPECT_EQ(TP::GetHamsterType(HAMSTERTYPE::NONE), "mix");
    // A value outside the enumeration falls back to the mixed breed, as NONE does.
    EXPECT_EQ(TP::GetHamsterType(static_cast<HAMSTERTYPE>(99)), "mix");
    EXPECT_EQ(TP::GetHamsterType(HAMSTERTYPE::GOLDEN), "golden");
    EXPECT_EQ(TP::GetHamsterType(HAMSTERTYPE::BANDED), "banded");
    EXPECT_EQ(TP::GetHamsterType(HAMSTERTYPE::DJAN_CHARA), "chara");
    EXPECT_EQ(TP::GetHamsterType(HAMSTERTYPE::DJAN_WHITE), "JP:" + std::to_string(static_cast<int>(TID::djan_white)));
}

TEST_F(TextProvider, EachLanguageHasItsOwnListAndTheSavedOneIsTheDefault) {
    for (Lang l : kListLangs) WriteList(l, {});
    TP::CreateList();
    ASSERT_EQ(TP::jsonList.size(), 5u);
    for (Lang l : kListLangs) {
        TP::Lang(l);
        EXPECT_EQ(TP::Get(TID::st_setting), EnumUtil::ToString(l) + ":17");
    }
    G::set_language(Lang::SC);
    // Without an argument the language comes from G, which was just set to SC.
    TP::Lang();
    EXPECT_EQ(TP::lang, Lang::SC);
    EXPECT_EQ(TP::Get(TID::update_v503), "SC:968");
    EXPECT_EQ((*TP::messageList)[5].priority, 2);
}

TEST_F(TextProvider, AnIdentifierPastTheEndOfTheListFails) {
    // Twenty entries cover identifiers 0 to 19, so st_setting at 17 is found and update_v503 at
    // 968 is not.
    for (Lang l : kListLangs) WriteList(l, {}, 20);
    TP::CreateList();
    TP::Lang(Lang::ENG);
    EXPECT_EQ(TP::Get(TID::st_setting), "ENG:17");
    EXPECT_EQ(TP::Get(TID::update_v503), "update_v503");
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].rfind("Error at TP.Get(update_v503) ", 0), 0u);
}

TEST_F(TextProvider, CreateListFailsForAMissingOrBrokenList) {
    Load({{TID::st_setting, "loaded"}});
    const auto loaded = TP::jsonList;
    struct Case {
        const char* what;
        std::string kText;  // the text of the K list; empty: no file
    };
    for (const Case& c :
         {Case{"missing", ""}, Case{"no data", "other=1\n"}, Case{"not JSON", "data=[{\n"},
          Case{"no array", "data={\"message\":\"x\"}\n"}, Case{"wrong type", "data=[{\"message\":1}]\n"}}) {
        // The case without a file leaves nothing to remove for the next one; remove then returns
        // false and does not throw.
        std::filesystem::remove(root + "/" + TP::ListPath(Lang::K));
        if (!c.kText.empty()) WriteFile(TP::ListPath(Lang::K), c.kText);
        // The JSON library's exceptions do not derive from std::runtime_error, so CreateList has
        // to turn parse and type failures into one.
        EXPECT_THROW(TP::CreateList(), std::runtime_error) << c.what;
        // The lists loaded before stay.
        EXPECT_EQ(TP::jsonList, loaded) << c.what;
        EXPECT_EQ(TP::Get(TID::st_setting), "loaded");
    }
}
