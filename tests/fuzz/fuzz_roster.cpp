// The sub-cage roster text, as the record holds it (INI text) and as the key store holds it
// (Base64 of that text): an unreadable text gives false or leaves the roster reset.
#include "model/PlayerPrefsUtil.h"
#include "model/SP.h"
#include "model/SettingsSaves.h"
#include "tests/fuzz/FuzzWorld.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    fuzz::World();
    const int slots = data[0] % 8;
    const std::string text = fuzz::Text(data + 1, size - 1);

    std::vector<SP::Item> list(static_cast<size_t>(slots));
    if (SP::MakeItemList(text, list)) {
        std::vector<SP::Item> again(list.size());
        if (!SP::MakeItemList(SP::MakeIni(list), again)) fuzz::Finding("a written roster does not read back");
    }

    PlayerPrefsUtil::ResetTable();
    SettingsSaves::set_SUBCAGE_ITEMMAX(slots);
    SP roster;
    roster.loadSaveString(text);
    if (roster.Size() > SP::kMaxSlots) fuzz::Finding("more sub-cages than a player can own");
    PlayerPrefsUtil::ResetTable();
    return 0;
}
