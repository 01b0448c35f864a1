#pragma once
// Random player ids for the online back end: characters that cannot be taken for one another.
#include <string>

class LoginIdMaker {
public:
    // The digits 2 to 9 and the capitals without I, L, O, Q, V, W and Z.
    static constexpr const char* LOGINCHARS = "23456789ABCDEFGHJKMNPRSTUXY";

    // n characters drawn uniformly from LOGINCHARS; empty for n <= 0.
    static std::string Create(int n);
};
