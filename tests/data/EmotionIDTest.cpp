/*
 * Pins the names and numbers of several shared enums, and the reading of an emotion from its name.
 * The tests go through EnumUtil for names and parsing and through casts for numbers, so a renamed,
 * added or reordered entry makes them fail.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/AppMode.h"
#include "data/EmotionID.h"
#include "data/FontType.h"
#include "data/HamsterGrowth.h"
#include "data/PlayMode.h"
#include "util/EnumUtil.h"

using Names = std::vector<std::string>;

TEST(EmotionID, NamesAndNumbersAreFixed) {
    EXPECT_EQ(EnumUtil::GetNames<EmotionID>(),
              (Names{"angry", "ase", "bikkuri", "fukigen", "happy", "ill", "love", "question", "surprise", "unknown"}));
    EXPECT_EQ(static_cast<int>(EmotionID::angry), 0);
    // With ten names in the list, the first at 0 and the last at 9 leave no gap in the numbering.
    EXPECT_EQ(static_cast<int>(EmotionID::unknown), 9);
}

TEST(EmotionID, ReadsByNameWithoutRegardToCase) {
    struct Case {
        const char* text;
        EmotionID expected;
    };
    const Case cases[] = {{"HAPPY", EmotionID::happy},
                          {"happy", EmotionID::happy},
                          {"Bikkuri", EmotionID::bikkuri},
                          {"UNKNOWN", EmotionID::unknown}};
    for (const Case& c : cases) EXPECT_EQ(EnumUtil::TryParse_IgnoreCase<EmotionID>(c.text), c.expected) << c.text;
    // A word that is no entry gives an empty optional, not some default such as unknown.
    EXPECT_FALSE(EnumUtil::TryParse_IgnoreCase<EmotionID>("smile").has_value());
}

TEST(SharedEnums, NumbersAreFixed) {
    EXPECT_EQ(EnumUtil::GetNames<FontType>(), (Names{"Default", "System", "none"}));
    EXPECT_EQ(static_cast<int>(FontType::none), 2);
    EXPECT_EQ(EnumUtil::GetNames<HamsterGrowth>(), (Names{"parent", "child"}));
    EXPECT_EQ(static_cast<int>(HamsterGrowth::child), 1);
    EXPECT_EQ(EnumUtil::GetNames<AppMode>(), (Names{"MODE_DEBUG", "MODE_RELEASE"}));
    EXPECT_EQ(EnumUtil::GetNames<PlayMode>(), (Names{"TUTORIAL", "PLAY"}));
    EXPECT_EQ(static_cast<int>(PlayMode::PLAY), 1);
}
