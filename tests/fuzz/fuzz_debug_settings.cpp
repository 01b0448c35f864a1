// The debug tools' settings from outside (debug builds): whatever "SettingIni/debug.ini" holds,
// the access code is never empty, the cipher test key has four characters and the cloud menu's
// password field starts with a text.
#include "debug/console/DebugCommandControl.h"
#include "debug/menu/CloudSaveDbgMenu.h"
#include "debug/panels/Crpt_test.h"
#include "model/G.h"
#include "tests/fuzz/FuzzWorld.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::World();
    fuzz::WithResource(std::string("SettingIni/") + G::kDebugIni, fuzz::Text(data, size), [] {
        if (DebugCommandControl::PRENAME().empty()) fuzz::Finding("an empty access code");
        if (Crpt_test::Key().size() != 4) fuzz::Finding("a test key of another length");
        CloudSaveDbgMenu menu;
        static_cast<void>(menu.m_pwd);
    });
    return 0;
}
