// The mission text in the key store: an unreadable text keeps the records read before the fault.
#include "model/Mission.h"
#include "model/PlayerPrefsUtil.h"
#include "model/SettingsSaves.h"
#include "tests/fuzz/FuzzWorld.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::World();
    PlayerPrefsUtil::ResetTable();
    SettingsSaves::set_MISSIONDATA(fuzz::Text(data, size));
    Mission missions;
    missions.LoadSaveData();
    if (missions.Size() > Mission::kMaxSections) fuzz::Finding("more records than the text is read for");
    missions.CreateSaveData();
    Mission again;
    again.LoadSaveData();
    if (again.Size() != missions.Size()) fuzz::Finding("written missions read back as another number");
    PlayerPrefsUtil::ResetTable();
    return 0;
}
