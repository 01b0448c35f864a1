// The packaged texts of the update notice and the new-arrival pages: in every language the page
// counts name only pages that exist, so no page falls back to another by accident.
#include <gtest/gtest.h>

#include <string>

#include "data/TP.h"
#include "tests/support/TestWorld.h"
#include "util/EnumUtil.h"
#include "util/ParseUtil.h"

namespace {

class NoticeTexts : public TestWorld {
protected:
    void SetUp() override {
        TestWorld::SetUp();
        TP::CreateList();
    }
    // Looks for the name among the TID identifiers, not for a text in the current language, so the
    // answer is the same in every language; only the counts can differ.
    static bool IsText(const std::string& name) { return EnumUtil::TryParse(EnumType::Of<TID>(), name).has_value(); }
};

}  // namespace

TEST_F(NoticeTexts, EveryLanguageCountsOnlyPagesThatExist) {
    for (Lang lang : {Lang::JP, Lang::ENG, Lang::SC, Lang::TC, Lang::K}) {
        SCOPED_TRACE(EnumUtil::ToString(lang));
        TP::Lang(lang);
        const auto updatePages = ParseUtil::TryParseInteger(TP::Get(TID::update_cont_num));
        ASSERT_TRUE(updatePages.has_value()) << TP::Get(TID::update_cont_num);
        EXPECT_GE(*updatePages, 1);
        EXPECT_LE(*updatePages, 13);
        // Checks one direction only: with a count of 3, update_cont_1 to update_cont_3 must exist,
        // but an update_cont_4 would not fail.
        for (int i = 1; i <= *updatePages; ++i) EXPECT_TRUE(IsText("update_cont_" + std::to_string(i))) << i;

        int groupsWithPages = 0;
        for (int g = 0; g <= static_cast<int>(GAD::RGroup::group_11); ++g) {
            const std::string group = EnumUtil::ToString(static_cast<GAD::RGroup>(g));
            const std::string countName = "na_" + group + "_released_msg_num";
            // A group without a count text is skipped. The total checked after the loop keeps a
            // mistake in the built name from skipping every group unnoticed.
            if (!IsText(countName)) continue;
            SCOPED_TRACE(group);
            ++groupsWithPages;
            const auto pages = ParseUtil::TryParseInteger(TP::Get(countName));
            ASSERT_TRUE(pages.has_value()) << TP::Get(countName);
            EXPECT_GE(*pages, 1);
            for (int i = 1; i <= *pages; ++i) EXPECT_TRUE(IsText("na_" + group + "_released_msg" + std::to_string(i))) << i;
            // Here the count must be exact: with 2 pages, msg1 and msg2 exist and msg3 must not.
            EXPECT_FALSE(IsText("na_" + group + "_released_msg" + std::to_string(*pages + 1)));
        }
        EXPECT_EQ(groupsWithPages, 8);  // group_04 to group_11
    }
}
