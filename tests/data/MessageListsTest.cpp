// The packaged message lists: every identifier's text in the five languages.
#include <set>
#include <string>
#include <vector>

#include "data/TID.h"
#include "data/TP.h"
#include "tests/support/TestWorld.h"
#include "util/EnumInfo.h"

namespace {

// Each value, cast to a number, is also the index of its list in TP::jsonList.
constexpr ::Lang kLangs[] = {::Lang::JP, ::Lang::ENG, ::Lang::SC, ::Lang::TC, ::Lang::K};

// Both ends count, so eight identifiers are exempt from the checks on empty texts and
// placeholders.
bool IsReserved(int id) { return id >= 385 && id <= 392; }

// Every identifier has its entry in every list.
int IdCount() { return static_cast<int>(EnumInfo<TID>::byValue.size()); }

// The marks the text provider fills: __P0__ ... __P9__, __NAME__, __ATOB__, __ITEM__.
std::set<std::string> Placeholders(const std::string& text) {
    // A set keeps which marks occur but not how often or where, so a translation may move or
    // repeat a mark and still match.
    std::vector<std::string> marks = {"__NAME__", "__ATOB__", "__ITEM__"};
    // Builds __P0__ to __P9__; the closing underscores keep __P1__ from matching inside a longer
    // number such as __P10__.
    for (char d = '0'; d <= '9'; ++d) marks.push_back(std::string("__P") + d + "__");
    std::set<std::string> out;
    for (const auto& m : marks)
        if (text.find(m) != std::string::npos) out.insert(m);
    return out;
}

std::string NameOf(int id) {
    for (const auto& e : EnumInfo<TID>::byValue)
        if (e.value == id) return std::string(e.name);
    // An empty name means that no identifier has this number.
    return {};
}

int IdOf(const std::string& name) {
    for (const auto& e : EnumInfo<TID>::byValue)
        if (e.name == name) return e.value;
    // Callers must test for -1 before using the result as an index, because the cast to size_t
    // would turn it into a huge number.
    return -1;
}

} // namespace

class MessageLists : public TestWorld {
protected:
    // Text reads TP::jsonList directly, so the lists have to be created before each test body
    // runs.
    void SetUp() override {
        TestWorld::SetUp();
        TP::CreateList();
    }
    // The identifier's number is the position in the list and is not checked. The reference points
    // into the list and stays valid as long as that list is unchanged.
    const std::string& Text(::Lang l, int id) { return (*TP::jsonList[static_cast<size_t>(l)])[static_cast<size_t>(id)].message; }
};

TEST_F(MessageLists, EveryListHoldsEveryIdentifierWithTheSamePlaceholders) {
    ASSERT_EQ(TP::jsonList.size(), 5u);
    // A list may be longer than the enumeration but not shorter, since the loop below indexes it
    // with numbers from 0 to the count less one. The assertion ends the test before such an
    // access.
    for (const auto l : kLangs) ASSERT_GE(TP::jsonList[static_cast<size_t>(l)]->size(), static_cast<size_t>(IdCount()));
    for (int id = 0; id < IdCount(); ++id) {
        const std::string name = NameOf(id);
        // The Japanese text sets which marks the other four languages must contain.
        const auto marks = Placeholders(Text(::Lang::JP, id));
        for (const auto l : kLangs) {
            const std::string& t = Text(l, id);
            if (IsReserved(id)) continue;
            EXPECT_FALSE(t.empty()) << name << " in list " << static_cast<int>(l);
            // A text equal to its identifier's name counts as not filled in.
            EXPECT_NE(t, name) << name;
            EXPECT_EQ(Placeholders(t), marks) << name << " in list " << static_cast<int>(l);
        }
    }
}

TEST_F(MessageLists, NamesThatCarryAPlaceholderHoldIt) {
    for (int id = 0; id < IdCount(); ++id) {
        const std::string name = NameOf(id);
        for (const char* mark : {"__NAME__", "__ATOB__", "__ITEM__"}) {
            // Some identifiers spell the mark in their own name, which promises that the text has
            // a place for it in each language.
            if (name.find(mark) == std::string::npos) continue;
            for (const auto l : kLangs) EXPECT_NE(Text(l, id).find(mark), std::string::npos) << name;
        }
    }
}

TEST_F(MessageLists, CountsOfNumberedFamiliesMatchWhatTheirReadersShow) {
    struct Family { const char* num; const char* member; int extra; };
    // extra: how much the count exceeds the texts (the stroking tutorial shows pages 1 to num - 1).
    const Family families[] = {
        {"update_cont_num", "update_cont_", 0},        {"lp_ok24_num", "lp_ok24_msg", 0},
        {"na_group_04_released_msg_num", "na_group_04_released_msg", 0},
        {"na_group_05_released_msg_num", "na_group_05_released_msg", 0},
        {"ph_ci_exp_num", "ph_ci_exp", 0},             {"ev_birth_num", "ev_birth_", 0},
        {"ev_birth_details_num", "ev_birth_details_", 0}, {"ev_growth_num", "ev_growth_", 0},
        {"ev_farewell_num", "ev_farewell_", 0},        {"ev_subcage_num", "ev_subcage_", 0},
        {"ev_subcageexp_num", "ev_subcageexp_", 0},    {"ev_postphone_num", "ev_postphone_", 0},
        {"mission_desc_num", "mission_desc_", 0},      {"switch_tuto_num", "switch_tuto_", 0},
        {"ftuto_intoro_num", "ftuto_intoro_", 1},      {"ftuto_begin_num", "ftuto_begin_", 1},
        {"ftuto_end_num", "ftuto_end_", 1},
    };
    for (const auto& f : families) {
        const int id = IdOf(f.num);
        // Stops at a misspelt or removed family before -1 is used as an index.
        ASSERT_GE(id, 0) << f.num;
        // The count is itself stored as a message text, so it has to be parsed. The Japanese value
        // is taken and the other lists must hold the same one.
        const int count = std::stoi(Text(::Lang::JP, id));
        for (const auto l : kLangs) EXPECT_EQ(Text(l, id), Text(::Lang::JP, id)) << f.num;
        int texts = 0;
        // Members are numbered from 1, and counting ends at the first number without an
        // identifier, so a gap hides all later members. With extra = 1, three texts require a
        // stored count of 4.
        while (IdOf(f.member + std::to_string(texts + 1)) >= 0) {
            for (const auto l : kLangs) EXPECT_FALSE(Text(l, IdOf(f.member + std::to_string(texts + 1))).empty());
            ++texts;
        }
        EXPECT_EQ(count, texts + f.extra) << f.num;
    }
}

TEST_F(MessageLists, SwitchingTheLanguageSwitchesTheWords) {
    // The same identifier is read before and after a switch, which shows that Get follows the
    // current language without creating the lists again.
    TP::Lang(::Lang::ENG);
    EXPECT_EQ(TP::Get(TID::g_yes), "Yes");
    TP::Lang(::Lang::JP);
    EXPECT_EQ(TP::Get(TID::g_yes), "はい");
}

TEST_F(MessageLists, TheShareErrorIsTranslatedFromTheJapaneseText) {
    const int id = static_cast<int>(TID::share_error);
    EXPECT_EQ(Text(::Lang::JP, id), "エラーが発生しました");
    // Japanese is left out because it is the text the others are compared with. A copy of it left
    // in another list would pass the check for empty texts but fail this one.
    for (const auto l : {::Lang::ENG, ::Lang::K, ::Lang::SC, ::Lang::TC}) {
        EXPECT_FALSE(Text(l, id).empty());
        EXPECT_NE(Text(l, id), Text(::Lang::JP, id)) << static_cast<int>(l);
    }
}
