// Fuzzes the reader of a saved game's side file: any bytes give a side file or none, and one that
// was read writes a text that reads back the same.
#include <cstddef>
#include <cstdint>

#include "engine/SavedGameSideFile.h"
#include "tests/fuzz/FuzzWorld.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using engine::SavedGameSideFile;
    const auto read = SavedGameSideFile::Read(fuzz::Text(data, size));
    if (!read) return 0;
    const auto again = SavedGameSideFile::Read(read->Write());
    if (!again || again->savedUnix != read->savedUnix || again->byteCount != read->byteCount ||
        again->sha256 != read->sha256 || again->previousSha256 != read->previousSha256)
        fuzz::Finding("a read side file does not read back the same");
    return 0;
}
