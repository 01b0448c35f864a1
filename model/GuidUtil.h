#pragma once
// New GUID texts for the records' identities.
#include <string>

class GuidUtil {
public:
    // A random (version 4) GUID: 36 characters, lower-case hexadecimal digits in groups of
    // 8-4-4-4-12 joined by "-".
    static std::string NewGuid();
};
