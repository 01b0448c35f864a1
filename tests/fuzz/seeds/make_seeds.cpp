// Writes the seed inputs that come from the project's own writers into tests/fuzz/corpus/:
// cipher texts, Deflate output, record texts, a whole save text and a whole preference store.
// Run by make_corpus.sh.
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "data/FriendList.h"
#include "engine/PreferenceStore.h"
#include "family/UICafeControl.h"
#include "family/UIMatchingControl.h"
#include "model/LogicUtil.h"
#include "model/Mission.h"
#include "model/PP.h"
#include "model/PPList.h"
#include "model/PlayerPrefsUtil.h"
#include "model/SP.h"
#include "model/SettingsSaves.h"
#include "tests/fuzz/FuzzWorld.h"
#include "util/Base64.h"
#include "util/CompressUtil.h"
#include "util/Crypt.h"
#include "util/CryptAes.h"
#include "util/EncriptSimpleUtil.h"
#include "util/EncriptUtil.h"

namespace {

// Set once in main before the first seed is made, since Seed puts each path under it.
std::filesystem::path g_root;

// Writes one input to g_root/reader/name, making the folder when it is absent. Binary mode keeps
// line ends and zero bytes as they are, and a second run replaces the file instead of adding to
// it.
void Seed(const std::string& reader, const std::string& name, const std::string& bytes) {
    const auto folder = g_root / reader;
    std::filesystem::create_directories(folder);
    std::ofstream(folder / name, std::ios::binary | std::ios::trunc) << bytes;
}

std::string Bytes(const std::vector<unsigned char>& b) { return std::string(b.begin(), b.end()); }

// A length byte and the key in front of the text, as the cipher targets read their input.
std::string Keyed(const std::string& key, const std::string& text) {
    // The length goes into a single byte, so a key may have at most 255 characters; "k3y" gives
    // the bytes 3, k, 3, y and then the text.
    return std::string(1, static_cast<char>(key.size())) + key + text;
}

// The dates are fixed, so the item does not depend on the day the seeds are made.
FriendList::Item Friend(const std::string& name, bool locked) {
    FriendList::Item f;
    f.type = HAMSTERTYPE::GOLDEN;
    f.name = name;
    f.sex = Sex::FEMALE;
    f.date = DateTime(2023, 4, 1, 9, 30, 0, DateTimeKind::Utc);
    f.registdate = DateTime(2023, 5, 2, 18, 0, 0, DateTimeKind::Utc);
    f.locked = locked;
    return f;
}

void CipherSeeds() {
    const std::string key = "k3y";
    const std::string text = "{AACCA4AB-0B88-4CEF-998D-6B84838EA492}=1\n";
    Seed("crypt", "save_line", Keyed(key, Crypt::Encrypt(key, text)));
    Seed("encript_util", "code", Keyed("pw", EncriptUtil::EncryptString("PP code 0123", "pw")));
    using Qv::Driver::Crypt::CryptAes;
    // Round brackets make sixteen equal bytes; braces would make a list of two. AES-128 needs a
    // 16-byte key, and CBC an IV of one 16-byte block.
    const CryptAes::Bytes aesKey(16, 7), iv(16, 9);
    const auto cipher = CryptAes::encryptAes("hotel", aesKey, iv, CryptAes::Mode::AES_128_CBC);
    // Laid out as a zero byte, a byte of 16, the 16 key bytes, the 16 IV bytes and then the cipher
    // text as URL-form Base64.
    Seed("crypt_aes", "aes128", std::string(1, '\0') + std::string(1, 16) + Bytes(aesKey) + Bytes(iv) +
                                    CryptAes::toBase64UrlString(cipher));
    const auto scrambled = EncriptSimpleUtil::Encript(std::string("a log line to scramble"), "pwd").value();
    // The byte 3 in front of "pwd" is that password's length and must change with it.
    Seed("encript_simple", "scrambled", std::string(1, 20) + std::string(1, 3) + "pwd" + scrambled);
    std::string pieces;
    const auto split = EncriptSimpleUtil::split_string(scrambled, 12);
    // Every piece ends with a line feed, the last one too.
    for (const auto& p : split.value()) pieces += p + "\n";
    Seed("encript_simple", "pieces", std::string(1, 20) + std::string(1, 3) + "pwd" + pieces);
    const std::string deflateText = "deflate deflate deflate 0123456789";
    Seed("deflate", "text", Bytes(CompressUtil::Compress({deflateText.begin(), deflateText.end()})));
    Seed("base64", "text", Base64::Encode(std::string_view("any bytes \x01\x02\xff")));
}

void RecordSeeds() {
    // The two items differ in locked, and the second name holds a comma, so the list text has to
    // carry one inside a value.
    const std::vector<FriendList::Item> friends = {Friend("Momo", false), Friend("a name with a, comma", true)};
    Seed("friend_list", "list", FriendList::MakeIni(friends));
    Seed("partner_record", "friend", LogicUtil::Make_friend_info(friends[0]));
    Seed("partner_record", "partner",
         LogicUtil::Make_spose_info(HAMSTERTYPE::NONE, Sex::MALE, DateTime(2022, 1, 2), "skin_03", "Kuro, the second"));

    // Only the first slot is filled; the second keeps its defaults, so the roster text covers
    // both.
    std::vector<SP::Item> slots(2);
    slots[0].inuse = true;
    slots[0].uuid = "5d1f2c3e-0000-4000-8000-000000000001";
    slots[0].name = "Hana";
    slots[0].sex = Sex::FEMALE;
    slots[0].date = DateTime(2024, 2, 29, 0, 0, 0, DateTimeKind::Utc);
    const std::string roster = SP::MakeIni(slots);
    // The roster target takes its slot count from the first byte modulo 8: 2 gives two slots, the
    // size of the list written here.
    Seed("roster", "text", std::string(1, 2) + roster);
    Seed("roster", "stored", std::string(1, 2) + Base64::Encode(roster));

    PPList::Item record;
    record.name = "Mugi";
    record.uuid = "5d1f2c3e-0000-4000-8000-000000000002";
    record.ham_type = HAMSTERTYPE::GOLDEN;
    record.date = DateTime(2024, 1, 1, 8, 0, 0);
    record.friend_list = friends;
    record.TOILETSINPOS = std::vector<int>{1, 3};
    Seed("pp_record", "record", PPList::makeIni(record));

    // Clears the table so that nothing set earlier can reach the mission text.
    PlayerPrefsUtil::ResetTable();
    Mission missions;
    Mission::Item done = Mission::create_initial_item(GAD::ITID::item_mission_fw_d);
    done.timestamp = DateTime(2024, 3, 3, 7, 0, 0);
    done.animaltype = AnimalType::HAMSTER;
    missions.Register(done);
    missions.CreateSaveData();
    // Read only after CreateSaveData has run; an absent value would give an empty seed.
    Seed("missions", "text", SettingsSaves::MISSIONDATA().value_or(""));
}

void SaveTextSeeds() {
    // Starts from an empty table, so entries left by the record seeds stay out of this save text.
    PlayerPrefsUtil::ResetTable();
    SettingsSaves::set_PLAYMODE(PlayMode::PLAY);
    SettingsSaves::set_NAME(std::string("Mugi"));
    SettingsSaves::set_COIN(120);
    SettingsSaves::set_DATE(DateTime(2024, 1, 1, 8, 0, 0));
    SettingsSaves::set_FRIEND_LIST(FriendList::MakeIni(std::vector<FriendList::Item>{Friend("Momo", false)}));
    const std::string plain = PlayerPrefsUtil::MakeSaveText(*PlayerPrefsUtil::table());
    // Has to stay equal to kKey in fuzz_save_text.cpp, or the stored seed would not decipher
    // there.
    const std::string key = "0f1e2d3c4b5a69788796a5b4c3d2e1f0";  // the target's key
    // The target reads the first byte as two bits: bit 0 says the rest is plain text, bit 1 asks
    // for it to be applied to the game. So 1 is plain and loaded as INI, 0 is stored and only
    // read, and 3 is plain, enciphered by the target and then applied.
    Seed("save_text", "plain", std::string(1, 1) + plain);
    Seed("save_text", "stored", std::string(1, 0) + Crypt::Encrypt(key, plain));
    Seed("save_text", "applied_plain", std::string(1, 3) + plain);
    Seed("ini", "save_text", plain);
    PlayerPrefsUtil::ResetTable();
}

// A whole store file as the preference store writes it: one value of each kind.
void StoreSeeds() {
    const auto file = fuzz::ScratchFolder() / "seed-store.sqlite3";
    // A file left by an earlier run would be opened with its old values, so it goes first.
    std::filesystem::remove(file);
    {
        // The inner block destroys the store before its file is read back below.
        engine::PreferenceStore store(file.string());
        // The keys s, i and f are the ones the preference store target asks for, each with the
        // same kind of value.
        store.SetString("s", "text\nwith a line");
        store.SetInt("i", -7);
        store.SetFloat("f", 1.5f);
        store.Save();
    }
    std::ifstream in(file, std::ios::binary);
    // No leading byte here, because that target writes its whole input out as the store file.
    Seed("pref_store", "whole", std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()));
    std::filesystem::remove(file);
}

} // namespace

// A code the cafe's writer made, bare (as scanned) and in its text form (as pasted).
void ExchangeCodeSeeds() {
    // PP::current points at this object while the code is made and is cleared at the end, so later
    // seeds do not work on it.
    static PP pp;
    PP::current = &pp;
    pp.set_name("Mochi");
    pp.set_sex(Sex::MALE);
    UICafeControl cafe;
    const std::string code = cafe.qrstring().value_or("");
    // The first byte tells the forms apart: 0 for the bare code, 1 for the text form.
    Seed("exchange_code", "scanned", std::string(1, '\0') + code);
    Seed("exchange_code", "text-form", std::string(1, '\1') + UICafeControl::encode_qrtext_for_display_work(code));
    PP::current = nullptr;
}

// Works like ExchangeCodeSeeds, with the hamster type set as well; the text form comes from the
// cafe's encoder here too.
void MatchingCodeSeeds() {
    static PP pp;
    PP::current = &pp;
    pp.set_name("Kinako");
    pp.set_sex(Sex::FEMALE);
    pp.set_ham_type(HAMSTERTYPE::PANDA);
    UIMatchingControl screen;
    const std::string code = screen.qrstring().value_or("");
    Seed("matching_code", "scanned", std::string(1, '\0') + code);
    Seed("matching_code", "text-form", std::string(1, '\1') + UICafeControl::encode_qrtext_for_display_work(code));
    PP::current = nullptr;
}

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_seeds CORPUS_FOLDER\n");
        return 2;
    }
    // The folder and the fuzz world have to be ready before the first seed function runs.
    g_root = argv[1];
    fuzz::World();
    CipherSeeds();
    ExchangeCodeSeeds();
    MatchingCodeSeeds();
    RecordSeeds();
    SaveTextSeeds();
    StoreSeeds();
    return 0;
}
