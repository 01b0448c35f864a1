// Fuzzes the reader of the local-push schedule file: any bytes give a schedule or none, and a
// schedule that was read writes a text that reads back to the same notices.
#include <cstddef>
#include <cstdint>

#include "engine/LocalPushSchedule.h"
#include "tests/fuzz/FuzzWorld.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using engine::LocalPushSchedule;
    const auto read = LocalPushSchedule::Read(fuzz::Text(data, size));
    if (!read) return 0;
    const auto again = LocalPushSchedule::Read(LocalPushSchedule::Write(*read));
    if (!again || again->size() != read->size()) fuzz::Finding("a read schedule does not read back whole");
    for (const auto& [code, n] : *read) {
        const auto it = again->find(code);
        if (it == again->end() || it->second.dueUnix != n.dueUnix || it->second.afterSeconds != n.afterSeconds)
            fuzz::Finding("a notice changed on the way back");
    }
    return 0;
}
