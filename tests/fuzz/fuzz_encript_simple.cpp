// The log-line scramble and its pieces: a damaged text fails with std::runtime_error, a text
// without piece 0 gives none.
#include <algorithm>

#include "tests/fuzz/FuzzWorld.h"
#include "util/EncriptSimpleUtil.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2) return 0;
    // From 1 to 64, so a piece length of zero is not tried.
    const int pieceLength = 1 + data[0] % 64;
    const size_t passwordLength = std::min<size_t>(data[1] % 12, size - 2);
    const std::string password = fuzz::Text(data + 2, passwordLength);
    const std::string text = fuzz::Text(data + 2 + passwordLength, size - 2 - passwordLength);
    fuzz::World();
    try {
        EncriptSimpleUtil::Decript(text, password);
    } catch (const std::runtime_error&) {
    }
    // Run on arbitrary text just to see that they return; the results are not compared.
    EncriptSimpleUtil::collect_split_string(text);
    EncriptSimpleUtil::split_string(text, pieceLength);

    // Outside the try: a text scrambled here must read back, so an exception ends the run.
    const auto scrambled = EncriptSimpleUtil::Encript(text, password);
    const auto back = EncriptSimpleUtil::Decript(scrambled, password);
    // Compares only whether both texts are empty, not their contents.
    if (!back || back->empty() != text.empty()) fuzz::Finding("a scrambled text does not read back");
    // Joining is checked only up to kMaxPieces pieces. They are written one to a line, as a log
    // would hold them.
    if (const auto pieces = EncriptSimpleUtil::split_string(scrambled, pieceLength);
        pieces && static_cast<int>(pieces->size()) <= EncriptSimpleUtil::kMaxPieces) {
        std::string log;
        for (const auto& p : *pieces) log += p + "\n";
        if (EncriptSimpleUtil::collect_split_string(log) != scrambled) fuzz::Finding("the pieces do not join again");
    }
    return 0;
}
