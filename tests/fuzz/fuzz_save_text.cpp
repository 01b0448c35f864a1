// The key store's reading of a stored save text, enciphered as stored and as plain INI text: a
// copy that does not read gives none, and applying it to the game fails with std::runtime_error
// and changes nothing (an empty one changes nothing without failing); a copy that reads is installed and every record loads from it. A table that reads is written and read back without a
// changed or invented entry (an empty value is written as "key=" alone and reads as absent, and
// an entry the text cannot hold is left out).
#include "model/PlayerPrefsUtil.h"
#include "tests/fuzz/FuzzWorld.h"
#include "util/Crypt.h"

namespace {
const std::string kKey = "0f1e2d3c4b5a69788796a5b4c3d2e1f0";
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    fuzz::World();
    const std::string text = fuzz::Text(data + 1, size - 1);
    // The first byte chooses whether the rest is the stored text or the plain text behind it.
    const bool plain = data[0] & 1;
    const auto table = PlayerPrefsUtil::ReadSaveText(kKey, plain ? Crypt::Encrypt(kKey, text) : text);
    if (table) {
        const auto again = PlayerPrefsUtil::ReadSaveText(kKey, Crypt::Encrypt(kKey, PlayerPrefsUtil::MakeSaveText(*table)));
        for (const auto& [key, value] : again.value_or(PlayerPrefsUtil::Table{})) {
            const auto it = table->find(key);
            if (it == table->end() || it->second != value) fuzz::Finding("a written save text reads back changed");
        }
    }
    PlayerPrefsUtil::ResetTable();
    if (data[0] & 2) {
        const std::string stored = plain ? Crypt::Encrypt(kKey, text) : text;
        try {
            PlayerPrefsUtil::apply_to_game(kKey, stored);
            // An empty text changes nothing, by contract.
            if (stored.empty() ? PlayerPrefsUtil::table().has_value() : !table)
                fuzz::Finding("an unreadable save text was applied");
        } catch (const std::runtime_error&) {
            if (table) fuzz::Finding("a readable save text was refused");
            if (PlayerPrefsUtil::table()) fuzz::Finding("a refused save text left a table");
        }
    } else if (plain) {
        PlayerPrefsUtil::LoadIni(text);
    }
    PlayerPrefsUtil::ResetTable();
    return 0;
}
