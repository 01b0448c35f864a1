/*
 * Checks the friend list on its way between the live list, its INI text and the key store. MakeIni
 * and ParseIni turn a list into text and back; Save and Load do the same between G::friend_list
 * and the stored setting. The tests cover order and numbering, empty and missing lists, a repeated
 * key, and names that contain the text format's own marker. Since the live list and the key store
 * are shared by all tests, the fixture resets both before and after each one.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "data/FriendList.h"
#include "model/G.h"
#include "model/LogicUtil.h"
#include "model/PlayerPrefsUtil.h"
#include "model/SettingsSaves.h"
#include "tests/support/TestWorld.h"
#include "util/IniUtil.h"

namespace {

// The two dates differ in every field but the year, so a mix-up of date and registdate would show
// when lists are compared. The skin is not set here.
FriendList::Item Friend(const std::string& name, HAMSTERTYPE type = HAMSTERTYPE::GOLDEN, Sex sex = Sex::MALE) {
    FriendList::Item f;
    f.type = type;
    f.sex = sex;
    f.name = name;
    f.date = DateTime(2024, 2, 3, 4, 5, 6, DateTimeKind::Utc);
    f.registdate = DateTime(2024, 6, 7, 8, 9, 10, DateTimeKind::Utc);
    return f;
}

std::vector<std::string> Names(const std::vector<FriendList::Item>& list) {
    std::vector<std::string> out;
    for (const auto& f : list) out.push_back(f.name);
    return out;
}

// A list text written by hand: one "key=record" block per entry.
std::string IniOf(const std::vector<std::pair<std::string, FriendList::Item>>& entries) {
    IniTable t;
    for (const auto& [key, item] : entries) t[key] = LogicUtil::Make_friend_info(item);
    return IniUtil::MakeOutput(t, "\n");
}

class FriendListTest : public TestWorld {
protected:
    void SetUp() override {
        TestWorld::SetUp();
        Reset();
    }
    // Reverse order of SetUp: the shared state is cleared first, then the base world is taken
    // down.
    void TearDown() override {
        Reset();
        TestWorld::TearDown();
    }
    static void Reset() {
        PlayerPrefsUtil::ResetTable();
        G::friend_list.reset();
    }
    // Error lines of the engine log from now on.
    std::vector<std::string>& ErrorLines() {
        // Subscribes on the first call only; a second subscription would record each error twice.
        if (!m_listening) {
            engine().log().Subscribe([this](const std::string& m, const std::string&, engine::LogType t) {
                if (t == engine::LogType::Error) m_errors.push_back(m);
            });
            m_listening = true;
        }
        return m_errors;
    }
    std::vector<std::string> m_errors;
    bool m_listening = false;
};

}  // namespace

TEST_F(FriendListTest, ThreeFriendsAreWrittenAsItem0To2AndReadBackInOrder) {
    const std::vector<FriendList::Item> list = {Friend("Mugi"), Friend("Azuki", HAMSTERTYPE::PANDA, Sex::FEMALE),
                                                Friend("Goma", HAMSTERTYPE::DJAN_NORMAL)};
    const std::string text = FriendList::MakeIni(list);
    const auto table = IniUtil::CreateHashtable(text);
    ASSERT_TRUE(table);
    std::vector<std::string> keys;
    for (const auto& [k, v] : *table) keys.push_back(k);
    EXPECT_EQ(keys, (std::vector<std::string>{"item_0", "item_1", "item_2"}));
    // Record texts are longer than 40 characters, so the writer puts each in a block.
    EXPECT_NE(text.find("@@@"), std::string::npos);

    const auto back = FriendList::ParseIni(text);
    ASSERT_TRUE(back);
    EXPECT_EQ(*back, list);
}

TEST_F(FriendListTest, EntriesComeInTheOrderOfTheirNumbersAndHighNumbersAreDropped) {
    const std::string text = IniOf({{"item_5", Friend("five")},
                                    {"item_2", Friend("two")},
                                    {"item_1000", Friend("thousand")},
                                    {"item_999", Friend("last")},
                                    {"nodigits", Friend("skipped")}});
    // The records come back as 2, 5, 999, whatever their order in the text. 999 is the highest
    // number read, 1000 is dropped, and a key without a number is skipped.
    const auto back = FriendList::ParseIni(text);
    ASSERT_TRUE(back);
    EXPECT_EQ(Names(*back), (std::vector<std::string>{"two", "five", "last"}));
}

TEST_F(FriendListTest, EmptySkinIsWrittenAsNoneAndReadBackEmpty) {
    const std::string text = FriendList::MakeIni({Friend("Mugi")});
    // The skin stands just before the name in the record, and an empty one is written as the word
    // none.
    EXPECT_NE(text.find(",none,Mugi"), std::string::npos) << text;
    const auto back = FriendList::ParseIni(text);
    ASSERT_TRUE(back);
    ASSERT_EQ(back->size(), 1u);
    EXPECT_EQ(back->front().skin, "");
}

TEST_F(FriendListTest, EmptyOrEntrylessTextGivesNone) {
    // An empty list and no list both write an empty text, so the text alone cannot tell them
    // apart.
    EXPECT_EQ(FriendList::MakeIni(std::vector<FriendList::Item>{}), "");
    EXPECT_EQ(FriendList::MakeIni(std::nullopt), "");
    EXPECT_FALSE(FriendList::ParseIni(std::nullopt));
    EXPECT_FALSE(FriendList::ParseIni(""));
    EXPECT_FALSE(FriendList::ParseIni("; only a comment\n"));
    // Keys without a value are skipped: the list exists but is empty.
    const auto skipped = FriendList::ParseIni("item_0= \n");
    ASSERT_TRUE(skipped);
    EXPECT_TRUE(skipped->empty());
}

TEST_F(FriendListTest, SaveStoresTheMarkerInItsStandInAndSavesTheKeyStore) {
    G::friend_list = std::vector<FriendList::Item>{Friend("Mugi"), Friend("Azuki")};
    // The counter may already stand above zero, so the test compares with its value just before
    // the call.
    const int saves = PlayerPrefsUtil::saveCount();
    FriendList::Save();
    EXPECT_EQ(PlayerPrefsUtil::saveCount(), saves + 1);
    const auto stored = SettingsSaves::FRIEND_LIST();
    ASSERT_TRUE(stored);
    // The block marker must not appear in the stored value; its replacement must.
    EXPECT_EQ(stored->find("@@@"), std::string::npos) << *stored;
    EXPECT_NE(stored->find("[[@_@_@]]"), std::string::npos) << *stored;
    // The key store is INI text itself: the stored value survives being written and read as an
    // entry of such a text, which a value holding "@@@" lines would not.
    IniTable store;
    store[SettingsSaves::FRIEND_LIST_KEY] = *stored;
    const auto reread = IniUtil::GetValue(SettingsSaves::FRIEND_LIST_KEY, IniUtil::MakeOutput(store, "\n"));
    ASSERT_TRUE(reread);
    SettingsSaves::set_FRIEND_LIST(*reread);

    // A copy, taken before the live list is reset, so that the loaded list has something to be
    // compared with.
    const auto saved = *G::friend_list;
    G::friend_list.reset();
    FriendList::Load();
    ASSERT_TRUE(G::friend_list);
    EXPECT_EQ(*G::friend_list, saved);
}

TEST_F(FriendListTest, SaveWithoutALiveListWritesNothing) {
    const int saves = PlayerPrefsUtil::saveCount();
    FriendList::Save();
    EXPECT_FALSE(SettingsSaves::FRIEND_LIST());
    // With no live list, Save neither sets the key nor saves the store.
    EXPECT_EQ(PlayerPrefsUtil::saveCount(), saves);
}

TEST_F(FriendListTest, LoadWithoutAStoredListLeavesTheLiveListAlone) {
    G::friend_list = std::vector<FriendList::Item>{Friend("Mugi")};
    FriendList::Load();
    ASSERT_TRUE(G::friend_list);
    EXPECT_EQ(Names(*G::friend_list), std::vector<std::string>{"Mugi"});

    // The same call from the other starting point: with nothing stored, a missing live list stays
    // missing.
    G::friend_list.reset();
    FriendList::Load();
    EXPECT_FALSE(G::friend_list);
}

TEST_F(FriendListTest, AStoredTextThatGivesNoListMakesTheLiveListEmpty) {
    G::friend_list = std::vector<FriendList::Item>{Friend("Mugi")};
    // An empty text that is stored differs from no stored text: Load acts on it, and as ParseIni
    // gives no list for it, the old friends are replaced by an empty list.
    SettingsSaves::set_FRIEND_LIST("");
    FriendList::Load();
    ASSERT_TRUE(G::friend_list);
    EXPECT_TRUE(G::friend_list->empty());
}

TEST_F(FriendListTest, AnEmptyLiveListSavesAndLoadsAsAnEmptyList) {
    G::friend_list = std::vector<FriendList::Item>{};
    FriendList::Save();
    // The key is present with an empty value. That is what lets Load bring back an empty list
    // here, where an absent key would leave the live list unset.
    EXPECT_EQ(SettingsSaves::FRIEND_LIST(), "");
    G::friend_list.reset();
    FriendList::Load();
    ASSERT_TRUE(G::friend_list);
    EXPECT_TRUE(G::friend_list->empty());
}

TEST_F(FriendListTest, AListWithAKeyTwiceCountsAsNoneWithAnErrorLine) {
    // The listener must be in place before the parse, as only lines logged after this call are
    // collected.
    auto& errors = ErrorLines();
    std::optional<std::vector<FriendList::Item>> read;
    // The repeated key is reported by an empty result and one error line, not by an exception
    // reaching the caller.
    ASSERT_NO_THROW(read = FriendList::ParseIni(std::string("item_0=1\nitem_0=2\n")));
    EXPECT_FALSE(read);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("The friend list does not read"), std::string::npos) << errors[0];

    // Load treats this text like the empty one: the live friend gives way to an empty list.
    G::friend_list = std::vector<FriendList::Item>{Friend("Mugi")};
    SettingsSaves::set_FRIEND_LIST(std::string("item_0=1\nitem_0=2\n"));
    ASSERT_NO_THROW(FriendList::Load());
    ASSERT_TRUE(G::friend_list);
    EXPECT_TRUE(G::friend_list->empty());
}

TEST_F(FriendListTest, EveryTypedNameSurvivesTheListTextAndTheKeyStore) {
    // The names hold what could clash with the format: the block marker alone, after a line break
    // or beside spaces, its stored replacement, both together, spaces before a line break, and a
    // percent sequence. The last is a plain name.
    const std::vector<std::string> names = {"abc\n@@@", "@@@", " @@@", "@@@ ", "[[@_@_@]]", "x[[@_@_@]]@@@y",
                                            "two  \nlines", "%40", "Mugi"};
    std::vector<FriendList::Item> list;
    for (const auto& n : names) list.push_back(Friend(n));
    std::string text;
    ASSERT_NO_THROW(text = FriendList::MakeIni(list));
    // First the text alone, without the marker replacement that Save adds.
    const auto direct = FriendList::ParseIni(text);
    ASSERT_TRUE(direct);
    EXPECT_EQ(Names(*direct), names);

    G::friend_list = list;
    FriendList::Save();
    // Clearing the table and the live list leaves only what was saved. The whole key store is then
    // loaded, and that brings the friend list back without a call to FriendList::Load here.
    PlayerPrefsUtil::ResetTable();
    G::friend_list.reset();
    PlayerPrefsUtil::Load();
    ASSERT_TRUE(G::friend_list);
    EXPECT_EQ(Names(*G::friend_list), names);
    EXPECT_TRUE(ErrorLines().empty());
}

TEST_F(FriendListTest, AListOfNamesTheTextHoldsIsWrittenAsBefore) {
    const std::vector<FriendList::Item> list = {Friend("Mugi"), Friend("Azuki")};
    IniTable plain;
    for (std::size_t i = 0; i < list.size(); ++i)
        plain["item_" + std::to_string(i)] = LogicUtil::Make_friend_info(list[i]);
    // Names that need no special treatment give exactly the text of a plain table of records, so
    // MakeIni adds nothing to it.
    EXPECT_EQ(FriendList::MakeIni(list), IniUtil::MakeOutput(plain, "\n"));
}
