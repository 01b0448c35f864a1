// The stand-in answers of the tutorial's sex choice and name entry, with their settings' text
// from outside: the sex is MALE or FEMALE, the name is never empty and never past the name cap,
// whatever the file holds.
#include "data/Sex.h"
#include "model/PP.h"
#include "tests/fuzz/FuzzWorld.h"
#include "tutorial/TutoFlow_Gender_Control.h"
#include "tutorial/TutoFlow_Naming_Control.h"
#include "util/Utf16.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::World();
    const std::string text = fuzz::Text(data, size);
    fuzz::WithResource(std::string("SettingIni/") + TutoFlow_Naming_Control::SETTING_FILE, text, [] {
        const std::string name = TutoFlow_Naming_Control::StandInName();
        if (name.empty()) fuzz::Finding("an empty stand-in name");
        if (Utf16::Length(name) > static_cast<size_t>(PP::kNameMaxLength)) fuzz::Finding("a name over the cap");
    });
    fuzz::WithResource(std::string("SettingIni/") + TutoFlow_Gender_Control::SETTING_FILE, text, [] {
        const Sex sex = TutoFlow_Gender_Control::StandInSex();
        if (sex != Sex::MALE && sex != Sex::FEMALE) fuzz::Finding("a stand-in sex that is neither");
    });
    return 0;
}
