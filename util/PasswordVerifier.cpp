/*
 * Turns a password into a salted PBKDF2 text and later checks a typed password against it. Make
 * draws a salt, derives the hash and joins the fields; Parse takes such a text apart again and
 * stands before both Check and RoundsOf, so the two agree on what is well made. MakeLater and
 * CheckLater wrap the same work in futures and choose the thread by the number of rounds.
 */
#include "util/PasswordVerifier.h"

#include <openssl/crypto.h>
#include <openssl/rand.h>

#include <stdexcept>
#include <string_view>
#include <vector>

#include "engine/Engine.h"
#include "engine/Resources.h"
#include "util/Base64.h"
#include "util/EncriptUtil.h"
#include "util/IniUtil.h"
#include "util/ParseUtil.h"
#include "util/Pbkdf2.h"

namespace {

constexpr size_t kSaltBytes = 16;
constexpr size_t kHashBytes = 32;

std::vector<unsigned char> RandomBytes(size_t n) {
    std::vector<unsigned char> out(n);
    if (n && RAND_bytes(out.data(), static_cast<int>(n)) != 1) throw std::runtime_error("The random generator failed.");
    return out;
}

// The text up to the next "$" of the form, taken off the front of rest; none without one.
std::optional<std::string_view> Field(std::string_view& rest) {
    // From "1000$abc$def" this returns "1000" and leaves "abc$def"; without a "$" the rest stays
    // untouched.
    const size_t at = rest.find('$');
    if (at == std::string_view::npos) return std::nullopt;
    const std::string_view f = rest.substr(0, at);
    rest.remove_prefix(at + 1);
    return f;
}

}  // namespace

int PasswordVerifier::Iterations() {
    if (s_iterations) return *s_iterations;
    // A missing engine, file or key and a number outside 1 to MAX_ITERATIONS all end at the
    // default: 0 is replaced, not clamped to 1.
    if (engine::Engine::HasCurrent())
        if (const auto text = engine::Engine::Current().resources().LoadText(std::string(EncriptUtil::kSettingsPath)))
            if (const auto v = IniUtil::GetValue(ITERATIONS_KEY, *text))
                if (const auto n = ParseUtil::TryParseInteger(*v); n && *n >= 1 && *n <= MAX_ITERATIONS)
                    return static_cast<int>(*n);
    return DEFAULT_ITERATIONS;
}

std::string PasswordVerifier::Make(const std::string& pwd) { return Make(pwd, Iterations()); }

std::string PasswordVerifier::Make(const std::string& pwd, int iterations) {
    const std::vector<unsigned char> salt = RandomBytes(kSaltBytes);
    const std::vector<unsigned char> hash = Pbkdf2::HmacSha256(pwd, salt, iterations, kHashBytes);
    return PREFIX + std::to_string(iterations) + "$" + Base64::Encode(salt) + "$" + Base64::Encode(hash);
}

namespace {

// The three fields of a stored form: rounds, salt and hash; none when it is not well made.
struct Parts {
    int rounds = 0;
    std::vector<unsigned char> salt;
    std::vector<unsigned char> hash;
};

std::optional<Parts> Parse(std::string_view rest) {
    if (rest.substr(0, std::string_view(PasswordVerifier::PREFIX).size()) != PasswordVerifier::PREFIX) return std::nullopt;
    rest.remove_prefix(std::string_view(PasswordVerifier::PREFIX).size());
    const auto rounds = Field(rest);
    const auto saltText = Field(rest);
    // With two fields taken off the front, the rest must be the hash alone; another "$" would mean
    // a fourth field.
    if (!rounds || !saltText || rest.find('$') != std::string_view::npos) return std::nullopt;
    // Digits only: the number parser would also take signs, blanks and fractions.
    if (rounds->empty() || rounds->size() > 9 || rounds->find_first_not_of("0123456789") != std::string_view::npos)
        return std::nullopt;
    Parts p;
    // At most nine digits, so 999999999 at the highest, which a 32-bit int holds: stoi cannot
    // overflow.
    p.rounds = std::stoi(std::string(*rounds));
    if (p.rounds < 1 || p.rounds > PasswordVerifier::MAX_ITERATIONS) return std::nullopt;
    auto salt = Base64::Decode(*saltText);
    auto hash = Base64::Decode(rest);
    // The hash length must be exact because Check compares kHashBytes bytes of it.
    if (!salt || salt->empty() || !hash || hash->size() != kHashBytes) return std::nullopt;
    p.salt = std::move(*salt);
    p.hash = std::move(*hash);
    return p;
}

}  // namespace

std::optional<int> PasswordVerifier::RoundsOf(const std::string& verifier) {
    const auto p = Parse(verifier);
    return p ? std::optional<int>(p->rounds) : std::nullopt;
}

bool PasswordVerifier::Check(const std::string& pwd, const std::string& verifier) {
    const auto p = Parse(verifier);
    if (!p) return false;
    // Salt and rounds come from the stored form, not from the setting, so forms made under another
    // setting still check.
    const std::vector<unsigned char> typed = Pbkdf2::HmacSha256(pwd, p->salt, p->rounds, kHashBytes);
    return CRYPTO_memcmp(typed.data(), p->hash.data(), kHashBytes) == 0;
}

std::future<std::string> PasswordVerifier::MakeLater(const std::string& pwd) {
    const int rounds = Iterations();
    auto f = std::async(OnWorker(rounds) ? std::launch::async : std::launch::deferred,
                        [pwd, rounds] { return Make(pwd, rounds); });
    // A deferred task runs only when waited for. Waiting here runs it on this thread, so a later
    // poll finds the future ready.
    if (!OnWorker(rounds)) f.wait();
    return f;
}

std::future<bool> PasswordVerifier::CheckLater(const std::string& pwd, const std::string& verifier) {
    // A malformed form counts as 0 rounds and is refused within the call, without a worker.
    const bool worker = OnWorker(RoundsOf(verifier).value_or(0));
    auto f = std::async(worker ? std::launch::async : std::launch::deferred,
                        [pwd, verifier] { return Check(pwd, verifier); });
    if (!worker) f.wait();
    return f;
}
