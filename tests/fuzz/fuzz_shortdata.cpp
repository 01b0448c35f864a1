// The short import of the save data and its packed album flags: a received text is applied only
// when every entry fits, and flags that unpack pack again to flags that unpack the same.
#include "model/LogicUtil.h"
#include "model/PlayerPrefsUtil.h"
#include "model/SettingsSaves.h"
#include "tests/fuzz/FuzzWorld.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text = fuzz::Text(data, size);
    fuzz::World();
    if (const auto dic = PlayerPrefsUtil::Decompress_eventdic(text)) {
        const auto again = PlayerPrefsUtil::Decompress_eventdic(PlayerPrefsUtil::Compress_eventdic(*dic));
        if (!again) fuzz::Finding("packed flags do not unpack");
        for (const auto& [motion, item] : *dic)
            if (!again->contains(motion) || again->at(motion) != item) fuzz::Finding("flags change in a round trip");
    }
    // A receiving table with a few entries of each form; a refused text leaves it as it was.
    PlayerPrefsUtil::ResetTable();
    PlayerPrefsUtil::SetString(SettingsSaves::COIN_KEY, "10");
    PlayerPrefsUtil::SetString(SettingsSaves::NAME_KEY, "Hamu");
    PlayerPrefsUtil::SetString(SettingsSaves::DATE_KEY, "2026-01-02 03:04:05");
    PlayerPrefsUtil::SetString(SettingsSaves::MISSIONDATA_KEY, "[m]\na=1");
    const auto before = PlayerPrefsUtil::table();
    if (!PlayerPrefsUtil::Restore_shortdata(text) && PlayerPrefsUtil::table() != before)
        fuzz::Finding("a refused short text changed the table");
    PlayerPrefsUtil::ResetTable();
    return 0;
}
