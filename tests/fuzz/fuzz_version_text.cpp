// The server's version text, as the main flow applies it: every value reads or falls back to its
// default; nothing throws.
#include "session/UIMainControl.h"
#include "tests/fuzz/FuzzWorld.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::World();
    UIMainControl flow;
    flow.ApplyVersionText(fuzz::Text(data, size));
    (void)flow.check_update_needs();
    return 0;
}
