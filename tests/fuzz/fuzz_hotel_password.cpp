// The pet-hotel password the player types twice: the check never fails, accepts only texts of
// ASCII letters and digits typed alike, and an accepted password is stored in the derived form.
#include <algorithm>

#include "shop/UIShopControl.h"
#include "tests/fuzz/FuzzWorld.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    const size_t first = std::min<size_t>(data[0], size - 1);
    const std::string pwd = fuzz::Text(data + 1, first);
    const std::string again = fuzz::Text(data + 1 + first, size - 1 - first);
    fuzz::World();
    const bool ok = UIShopControl::CheckPassword(pwd, again);
    const bool alnum = !pwd.empty() && std::all_of(pwd.begin(), pwd.end(), [](unsigned char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
    });
    if (ok != (alnum && pwd == again)) fuzz::Finding("the password check disagrees with its rule");
    if (ok) {
        PasswordVerifier::s_iterations = 1;
        if (PasswordVerifier::Make(pwd).rfind("pbkdf2-sha256$1$", 0) != 0)
            fuzz::Finding("the stored form is not the derived one");
    }
    return 0;
}
