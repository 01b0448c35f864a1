// Speed of the save-text cipher on a 64 KiB save text, and of our Rijndael-256 (the AES-instruction
// path and the table path) against libmcrypt's "rijndael-256" on the same data (key set-up and CBC
// over 64 KiB, in place), all in one run so the figures share the machine's load.
#include <benchmark/benchmark.h>
#include <mcrypt.h>
#include <openssl/evp.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <span>
#include <string>
#include <vector>

#include "util/Crypt.h"
#include "util/PasswordVerifier.h"
#include "util/Pbkdf2.h"
#include "util/Rijndael256.h"

namespace {

using Bytes = std::vector<unsigned char>;

constexpr size_t kSaveTextSize = 64 * 1024;
// Goes to Crypt only; the raw Rijndael-256 runs use kKey and kIv below.
const std::string kKeyText = "0123456789abcdef0123456789abcdef";

// An INI-like save text of exactly 64 KiB, Japanese included.
std::string SaveText() {
    std::string text;
    for (int i = 0; text.size() < kSaveTextSize; ++i)
        text += "key_" + std::to_string(i) + "=ハムスター" + std::to_string(i * 7) + "\n";
    // The loop ends at or just past 65,536 bytes, so this only trims the overshoot; the last line
    // may be cut anywhere, even inside a multi-byte character.
    text.resize(kSaveTextSize, 'x');
    return text;
}

// Repeatable filler from a linear congruential generator, so each run and both libraries see the
// same bytes. The top byte of the state is taken because the low bits of such a generator repeat
// after short periods. With seed 1 the first state is 1,015,568,748, which gives the byte 60.
Bytes Pattern(size_t n, unsigned seed) {
    Bytes b(n);
    for (auto& c : b) {
        seed = seed * 1664525u + 1013904223u;
        c = static_cast<unsigned char>(seed >> 24);
    }
    return b;
}

const Bytes kKey = Pattern(16, 1);
// One cipher block: Rijndael-256 works on 32-byte blocks, whatever the key length.
const Bytes kIv = Pattern(32, 2);
// 65,536 bytes are exactly 2,048 blocks of 32, so CBC needs no padding and can work in place.
const Bytes kPlain = Pattern(kSaveTextSize, 3);

// Owns one libmcrypt handle. Opening may fail without an exception, so ok() must be asked before
// Run.
class Mcrypt {
public:
    Mcrypt()
        : m_td(mcrypt_module_open(const_cast<char*>("rijndael-256"), nullptr, const_cast<char*>("cbc"), nullptr)) {}
    ~Mcrypt() {
        if (m_td != MCRYPT_FAILED) mcrypt_module_close(m_td);
    }
    // A copy would close the same handle a second time.
    Mcrypt(const Mcrypt&) = delete;
    Mcrypt& operator=(const Mcrypt&) = delete;
    bool ok() const { return m_td != MCRYPT_FAILED; }

    bool Run(bool encrypt, Bytes& data) {
        // libmcrypt takes non-const pointers, so it gets copies and the shared constants stay
        // untouched.
        Bytes key = kKey, iv = kIv;
        // Done on every call: it restarts the CBC chain from the IV and puts the key set-up inside
        // the measured time, as Ours does by building its cipher anew.
        if (mcrypt_generic_init(m_td, key.data(), static_cast<int>(key.size()), iv.data()) < 0) return false;
        const int rc = encrypt ? mcrypt_generic(m_td, data.data(), static_cast<int>(data.size()))
                               : mdecrypt_generic(m_td, data.data(), static_cast<int>(data.size()));
        // Ends this initialisation but keeps the module open for the next Run; it comes before the
        // result is looked at, so a failed run is closed as well.
        mcrypt_generic_deinit(m_td);
        return rc == 0;
    }

private:
    MCRYPT m_td;
};

using Path = Rijndael256::Path;

// The counterpart of Mcrypt::Run: key set-up plus one CBC pass, with input and output in the same
// buffer.
void Ours(bool encrypt, Bytes& data, Path path = Path::Instructions) {
    const Rijndael256 cipher(kKey, path);
    const std::span<const unsigned char, 32> iv(kIv.data(), 32);
    if (encrypt)
        cipher.EncryptCbc(iv, data, data);
    else
        cipher.DecryptCbc(iv, data, data);
}

// Input for the decryption runs, ours and libmcrypt's alike; main has already checked that both
// produce this same ciphertext.
Bytes Cipher() {
    Bytes data = kPlain;
    Ours(true, data);
    return data;
}

void BM_CryptEncrypt(benchmark::State& state) {
    const std::string text = SaveText();
    for (auto _ : state) benchmark::DoNotOptimize(Crypt::Encrypt(kKeyText, text));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
}

void BM_CryptDecrypt(benchmark::State& state) {
    const std::string text = SaveText();
    const std::string enciphered = Crypt::Encrypt(kKeyText, text);
    for (auto _ : state) benchmark::DoNotOptimize(Crypt::Decrypt(kKeyText, enciphered));
    // Counts plain-text bytes, not the length of the enciphered text, so the rate compares
    // directly with BM_CryptEncrypt.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
}

template <bool kEncrypt, Path kPath>
void BM_Rijndael256Ours(benchmark::State& state) {
    // The cipher may settle on another path than the one asked for. Without this check, table
    // figures could appear under the instruction path's name.
    if (Rijndael256(kKey, kPath).path() != kPath) {
        state.SkipWithError("this processor has no AES instructions");
        return;
    }
    const Bytes source = kEncrypt ? kPlain : Cipher();
    Bytes work(source.size());
    for (auto _ : state) {
        // The cipher overwrites its buffer, so each round starts from a fresh copy. The copy is
        // timed, but the libmcrypt benchmark carries the same cost.
        std::memcpy(work.data(), source.data(), source.size());
        Ours(kEncrypt, work, kPath);
        benchmark::DoNotOptimize(work.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(source.size()));
}

template <bool kEncrypt>
void BM_Rijndael256Libmcrypt(benchmark::State& state) {
    Mcrypt mcrypt;
    if (!mcrypt.ok()) {
        state.SkipWithError("libmcrypt has no rijndael-256");
        return;
    }
    const Bytes source = kEncrypt ? kPlain : Cipher();
    Bytes work(source.size());
    for (auto _ : state) {
        std::memcpy(work.data(), source.data(), source.size());
        if (!mcrypt.Run(kEncrypt, work)) {
            state.SkipWithError("libmcrypt failed");
            // SkipWithError does not leave the loop by itself.
            return;
        }
        benchmark::DoNotOptimize(work.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(source.size()));
}

// The comparison means something only when both ciphers agree on the data.
bool SameResults() {
    Mcrypt mcrypt;
    Bytes theirs = kPlain;
    if (!mcrypt.ok() || !mcrypt.Run(true, theirs)) return false;
    // Each path must match libmcrypt's ciphertext and then turn it back into the plain bytes,
    // which covers both directions.
    for (Path path : {Path::Tables, Path::Instructions}) {
        Bytes ours = kPlain;
        Ours(true, ours, path);
        if (ours != theirs) return false;
        Ours(false, ours, path);
        if (ours != kPlain) return false;
    }
    // The save cipher is checked by a round trip only, not against libmcrypt.
    return Crypt::Decrypt(kKeyText, Crypt::Encrypt(kKeyText, SaveText())) == SaveText();
}

}  // namespace

// The key derivation of every save and load: 1,000 iterations of HMAC-SHA1 for a 32-byte key,
// ours beside the library's generic derivation.
void BM_Pbkdf2Sha1Ours(benchmark::State& state) {
    const std::vector<unsigned char> salt(16, 7);
    // SHA-1 yields 20 bytes, so a 32-byte key takes two output blocks of 1,000 iterations each.
    for (auto _ : state) benchmark::DoNotOptimize(Pbkdf2::HmacSha1("a pass phrase", salt, 1000, 32));
}

void BM_Pbkdf2Sha1OpenSsl(benchmark::State& state) {
    const std::vector<unsigned char> salt(16, 7);
    unsigned char out[32];
    for (auto _ : state) {
        // 13 is the length of the pass phrase without its terminating zero, and 16 that of the
        // salt; both must follow any change to those values, or the two derivations no longer do
        // the same work.
        PKCS5_PBKDF2_HMAC("a pass phrase", 13, salt.data(), 16, 1000, EVP_sha1(), 32, out);
        benchmark::DoNotOptimize(out);
    }
}

BENCHMARK(BM_Pbkdf2Sha1Ours)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Pbkdf2Sha1OpenSsl)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CryptEncrypt)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CryptDecrypt)->Unit(benchmark::kMicrosecond);
// The shared name prefix lists the three encryption variants together and lets one filter select
// them; decryption does the same below.
BENCHMARK(BM_Rijndael256Ours<true, Path::Instructions>)
    ->Name("BM_Rijndael256Encrypt/ours")
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Rijndael256Ours<true, Path::Tables>)
    ->Name("BM_Rijndael256Encrypt/ours_tables")
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Rijndael256Libmcrypt<true>)->Name("BM_Rijndael256Encrypt/libmcrypt")->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Rijndael256Ours<false, Path::Instructions>)
    ->Name("BM_Rijndael256Decrypt/ours")
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Rijndael256Ours<false, Path::Tables>)
    ->Name("BM_Rijndael256Decrypt/ours_tables")
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Rijndael256Libmcrypt<false>)->Name("BM_Rijndael256Decrypt/libmcrypt")->Unit(benchmark::kMicrosecond);

// The pet hotel's password verifier: its making at check-in and its check at check-out, at the
// rounds of HAMSTER_BENCH_PWD_ITERATIONS (default 600,000, the shipped setting). Above one frame
// (33 ms) the hotel runs them on a worker under the loading indicator.
int VerifierRounds() {
    const char* env = std::getenv("HAMSTER_BENCH_PWD_ITERATIONS");
    const int n = env ? std::atoi(env) : 0;
    // atoi gives 0 for text that is not a number, so an unset, non-numeric, zero or negative
    // setting falls back to the default, while "1000" gives 1,000 rounds.
    return n > 0 ? n : PasswordVerifier::DEFAULT_ITERATIONS;
}

void BM_HotelVerifierMake(benchmark::State& state) {
    const int rounds = VerifierRounds();
    for (auto _ : state) benchmark::DoNotOptimize(PasswordVerifier::Make("hamster42", rounds));
    // Reported beside the time, since the figure means little without the number of rounds.
    state.counters["rounds"] = rounds;
}

void BM_HotelVerifierCheck(benchmark::State& state) {
    const int rounds = VerifierRounds();
    // Made once outside the loop, so only the check is timed.
    const std::string verifier = PasswordVerifier::Make("hamster42", rounds);
    for (auto _ : state) {
        if (!PasswordVerifier::Check("hamster42", verifier)) state.SkipWithError("the verifier does not check");
    }
    state.counters["rounds"] = rounds;
}

BENCHMARK(BM_HotelVerifierMake)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HotelVerifierCheck)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    // Comes before the benchmark flags are read, so a mismatch, or a libmcrypt without the cipher,
    // ends the program with 1 whichever benchmarks were selected.
    if (!SameResults()) {
        std::fprintf(stderr, "Rijndael-256 results differ from libmcrypt's: no comparison.\n");
        return 1;
    }
    benchmark::Initialize(&argc, argv);
    // Initialize removes the flags it knows from argv; anything left over is reported and stops
    // the run.
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
