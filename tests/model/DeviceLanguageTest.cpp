/*
 * Checks how a locale name becomes a language kind, first on names passed in directly, then
 * through the process environment and the override that goes before it.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "model/DeviceLanguage.h"

using Kind = DeviceLanguage::Kind;

// Both "_" and "-" separate the parts, and case does not matter. Chinese without a known region or
// script stays plain Chinese, and "jam" shows that the whole language part must match, not just
// its start.
TEST(DeviceLanguage, LocaleNamesGiveTheLanguageAndTheChineseScript) {
    const std::pair<const char*, Kind> cases[] = {
        {"ja_JP.UTF-8", Kind::Japanese},
        {"ja", Kind::Japanese},
        {"ko_KR.UTF-8", Kind::Korean},
        {"zh_CN.UTF-8", Kind::ChineseSimplified},
        {"zh-Hans", Kind::ChineseSimplified},
        {"zh_SG", Kind::ChineseSimplified},
        {"zh_TW.Big5", Kind::ChineseTraditional},
        {"zh-Hant-HK", Kind::ChineseTraditional},
        {"zh_HK", Kind::ChineseTraditional},
        {"zh", Kind::Chinese},
        {"zh_XX", Kind::Chinese},
        {"de_DE.UTF-8", Kind::Other},
        {"C", Kind::Other},
        {"", Kind::Other},
        {"JA_jp", Kind::Japanese},
        {"jam", Kind::Other},
    };
    for (const auto& [name, kind] : cases) EXPECT_EQ(DeviceLanguage::FromLocaleName(name), kind) << name;
}

TEST(DeviceLanguage, TheFirstSetLocaleVariableCounts) {
    ::setenv("LC_ALL", "", 1);
    ::setenv("LC_MESSAGES", "ko_KR.UTF-8", 1);
    ::setenv("LANG", "ja_JP.UTF-8", 1);
    // LC_ALL is set but empty, so it is passed over, and LC_MESSAGES comes before LANG.
    EXPECT_EQ(DeviceLanguage::Current(), Kind::Korean);
    ::setenv("LC_ALL", "zh_TW", 1);
    EXPECT_EQ(DeviceLanguage::Current(), Kind::ChineseTraditional);
    DeviceLanguage::SetOverride(Kind::Japanese);
    EXPECT_EQ(DeviceLanguage::Current(), Kind::Japanese);
    // Takes the override away again, so tests that run later do not get Japanese.
    DeviceLanguage::SetOverride(std::nullopt);
}
