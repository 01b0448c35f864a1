/*
 * Builds an id by drawing one random character at a time.
 */
#include "family/LoginIdMaker.h"

#include <cstring>

#include "util/RandomUtil.h"

std::string LoginIdMaker::Create(int n) {
    std::string id;
    if (n <= 0) return id;
    // The highest index: 26 for the 27 characters.
    const int last = static_cast<int>(std::strlen(LOGINCHARS)) - 1;
    id.reserve(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) id += LOGINCHARS[RandomUtil::GetInt(last)];
    return id;
}
