// The stand-in answer of the tutorial's name entry, with its setting's text from outside: the
// name is never empty and never past the name cap, whatever the file holds.
#include "model/PP.h"
#include "tests/fuzz/FuzzWorld.h"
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
    return 0;
}
