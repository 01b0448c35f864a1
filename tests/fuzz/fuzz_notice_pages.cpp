// The page count of the update notice, read from the message lists: any text gives a count of
// at least one page.
#include "session/UIUpdateShowControl.h"
#include "tests/fuzz/FuzzWorld.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::World();
    if (UIUpdateShowControl::ReadPageCount(fuzz::Text(data, size)) < 1) fuzz::Finding("a page count below one page");
    return 0;
}
