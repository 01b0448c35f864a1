// The user-dirs file of the desktop, as the pictures folder is read from it: any text gives a
// folder under home, an absolute one or none; nothing throws.
#include <cstdlib>
#include <string>

#include "engine/device/PicturesFolder.h"
#include "tests/fuzz/FuzzWorld.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string home = "/home/player";
    const auto dir = engine::PicturesFolder::FromUserDirs(fuzz::Text(data, size), home);
    if (dir && dir->front() != '/') std::abort();
    return 0;
}
