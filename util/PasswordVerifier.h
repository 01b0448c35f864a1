#pragma once
// The stored form of a pet-hotel password: "pbkdf2-sha256$" iterations "$" Base64 salt "$"
// Base64 hash (16 random salt bytes, 32 hash bytes), so the typed text itself is never kept.
// The shop's check-in and the hotel make it; the hotel's check-out checks a typed password
// against the form a transfer text carries.
//
// The rounds come from the setting "pethotel_pwd_iterations" of "SettingIni/crypt.ini" (default
// 600,000; s_iterations overrides it for tests). Making and checking cost the same, which at
// the default is several frames: callers run them off the frame loop.
#include <future>
#include <optional>
#include <string>

class PasswordVerifier {
public:
    static constexpr const char* PREFIX = "pbkdf2-sha256$";
    static constexpr const char* ITERATIONS_KEY = "pethotel_pwd_iterations";
    static constexpr int DEFAULT_ITERATIONS = 600000;
    // Rounds a stored form may ask for: a carried text naming more is refused rather than
    // holding the player up for minutes.
    static constexpr int MAX_ITERATIONS = 100000000;

    // The rounds used for new forms when set (tests lower it).
    static inline std::optional<int> s_iterations;
    static void ResetStatics() { s_iterations.reset(); }

    // A new stored form of the password under a fresh salt, with the rounds in force or the
    // given ones (the form to use off the main thread, where the setting is not read).
    static std::string Make(const std::string& pwd);
    static std::string Make(const std::string& pwd, int iterations);
    // True exactly when the stored form is well made and was made from this password. The
    // comparison takes the same time wherever the hashes differ.
    static bool Check(const std::string& pwd, const std::string& verifier);
    // Up to this many rounds a form costs well under a frame (33 ms); more are derived on a worker.
    static constexpr int INLINE_ROUNDS = 20000;
    // Make and Check as futures for a machine to poll: ready at once up to INLINE_ROUNDS (the
    // work is done in the call), else computed on a worker while the frame loop goes on. The
    // setting is read here, on the caller's thread.
    static std::future<std::string> MakeLater(const std::string& pwd);
    static std::future<bool> CheckLater(const std::string& pwd, const std::string& verifier);
    // Whether the futures of these rounds run on a worker (a loading indicator is due).
    static bool OnWorker(int rounds) { return rounds > INLINE_ROUNDS; }

    // The rounds a stored form names; none when it is not well made.
    static std::optional<int> RoundsOf(const std::string& verifier);
    // The rounds for new forms in force.
    static int Iterations();
};
