#pragma once
// The address of the information web site, which the album's share text carries.
#include <string>

class StoreUrl {
public:
    // A setting: the program may replace it at start-up.
    static inline std::string reg_url = "https://www.example.com/hamster/";

    static const std::string& url() { return reg_url; }
};
