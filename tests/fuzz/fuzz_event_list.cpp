// The packaged event lists, with the file's text from outside: a list without "data", or whose
// "data" is no JSON array of records, fails with std::runtime_error.
#include "behaviour/AnimalEventIniRead.h"
#include "tests/fuzz/FuzzWorld.h"

namespace {

template <class Reader>
void Read(const char* path, const std::string& text, Reader reader) {
    fuzz::WithResource(path, text, [&] {
        try {
            reader(path);
        } catch (const std::runtime_error&) {
        }
    });
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    fuzz::World();
    const std::string text = fuzz::Text(data + 1, size - 1);
    switch (data[0] % 4) {
    case 0: Read(AnimalEventIniRead::EVENT_LIST, text, AnimalEventIniRead::ReadListInfo); break;
    case 1: Read(AnimalEventIniRead::CAMERA_INFO, text, AnimalEventIniRead::ReadCameraInfo); break;
    case 2: Read(AnimalEventIniRead::SPEC_INFO, text, AnimalEventIniRead::ReadSpecInfo); break;
    default: Read(AnimalEventIniRead::ATTACH_INFO, text, AnimalEventIniRead::ReadAttachInfo); break;
    }
    return 0;
}
