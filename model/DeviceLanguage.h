#pragma once
// The device's system language, as the platform reports it: read from the process's locale
// environment (LC_ALL, then LC_MESSAGES, then LANG), the first one that is set and not empty.
#include <optional>
#include <string_view>

class DeviceLanguage {
public:
    enum class Kind { Other, Japanese, Korean, ChineseSimplified, ChineseTraditional, Chinese };

    static Kind Current();
    // Fixes the answer of Current (tests); none goes back to the environment.
    static void SetOverride(std::optional<Kind> kind) { s_override = kind; }

    // A locale name such as "ja_JP.UTF-8", "zh_TW", "zh-Hans" or "ko": Chinese counts as simplified
    // for the script Hans or the regions CN and SG, as traditional for Hant or TW, HK and MO, and
    // as Chinese without a script otherwise.
    static Kind FromLocaleName(std::string_view name);

private:
    static inline std::optional<Kind> s_override;
};
