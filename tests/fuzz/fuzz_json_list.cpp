// JSON lists of records: text that is no array of objects of the record's form fails with
// std::runtime_error.
#include "behaviour/AttachObjItem.h"
#include "behaviour/EventGetTimiingItem.h"
#include "behaviour/MotionDataItem.h"
#include "data/MessageListItem.h"
#include "tests/fuzz/FuzzWorld.h"
#include "util/JsonHelper.h"

namespace {
template <class T>
void Read(const std::string& text) {
    try {
        JsonHelper::ListFromJson<T>(text);
    } catch (const std::runtime_error&) {
    }
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text = fuzz::Text(data, size);
    Read<MessageListItem>(text);
    Read<EventGetTimiingItem>(text);
    Read<MotionDataItem>(text);
    Read<AttachObjItem>(text);
    return 0;
}
