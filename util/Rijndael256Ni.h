#pragma once
// Rijndael-256 on the processor's AES round instructions: the 256-bit state is two 128-bit
// halves, and before every round a byte blend and shuffle moves bytes between them so that the
// instruction's own 128-bit row shift lands each byte where Rijndael-256's shift (1, 3, 4) puts
// it. Round keys come in as bytes, 32 per round, cipher order for encryption and the equivalent
// inverse cipher's (InvMixColumns applied) for decryption, as Rijndael256 lays them out.
#include <cstddef>

class Rijndael256Ni {
public:
    static constexpr size_t kBlockSize = 32;
    static constexpr int kRounds = 14;
    static constexpr size_t kKeyBytes = kBlockSize * (kRounds + 1);

    // Whether this processor has the AES, SSSE3 and SSE4.1 instructions the path needs.
    static bool Available();

    static void EncryptBlock(const unsigned char* roundKeys, const unsigned char* in, unsigned char* out);
    static void DecryptBlock(const unsigned char* roundKeys, const unsigned char* in, unsigned char* out);

    // CBC over `blocks` whole blocks; in and out are the same buffer or do not overlap.
    static void EncryptCbc(const unsigned char* roundKeys, const unsigned char* iv, const unsigned char* in,
                           unsigned char* out, size_t blocks);
    static void DecryptCbc(const unsigned char* roundKeys, const unsigned char* iv, const unsigned char* in,
                           unsigned char* out, size_t blocks);
};
