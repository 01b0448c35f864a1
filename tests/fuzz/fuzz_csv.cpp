// The comma-separated line readers; they never fail.
#include "tests/fuzz/FuzzWorld.h"
#include "util/CsvUtil.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    // Read as signed, so negative indexes are tried too: 0xFF gives -1.
    const int index = static_cast<int8_t>(data[0]);
    const std::string text = fuzz::Text(data + 1, size - 1);
    const auto ints = CsvUtil::GetALine(text);
    const auto wide = CsvUtil::GetALineUInt64(text, 0);
    const auto fields = CsvUtil::GetALineString(text);
    // The three readers must split a text into the same number of fields, whatever the fields
    // hold.
    if (ints.size() != wide.size() || ints.size() != fields.size()) fuzz::Finding("the readers count other fields");
    // An index may give no field, which is accepted.
    const auto one = CsvUtil::Get(text, index);
    if (one && one->find(',') != std::string::npos) fuzz::Finding("a field holds the separator");
    CsvUtil::GetAllRest(text, index);
    CsvUtil::MakeALine(fields);
    return 0;
}
